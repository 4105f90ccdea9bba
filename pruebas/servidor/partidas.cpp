#include <set>

#include "pruebas/servidor/comun.h"

using namespace prueba;

namespace {

// Una partida corta por regla que cambia el juego (y la de por defecto).
std::vector<std::pair<std::string, protocolo::Reglas>> JuegosDeReglas() {
  std::vector<std::pair<std::string, protocolo::Reglas>> v;
  auto con = [&](const std::string& n, auto cambia) {
    protocolo::Reglas r;
    r.PuntosPartida = 8;
    cambia(r);
    v.push_back({n, r});
  };
  con("defecto", [](auto&) {});
  con("inverso", [](auto& r) { r.SentidoJuego = 2; });
  con("cinco_dobles", [](auto& r) { r.CincoDobles = 2; });
  con("sorteo", [](auto& r) { r.PrimeraMano = 2; });
  con("unidades", [](auto& r) { r.SistemaAnotacion = 2, r.PuntosPartida = 60; });
  con("pareja_perdedora", [](auto& r) { r.PuntosGanador = 2; });
  con("empate_salio", [](auto& r) { r.EmpateGana = 2; });
  con("empate_no_salio", [](auto& r) { r.EmpateGana = 3, r.EmpateSale = 2; });
  con("empate_corre", [](auto& r) { r.EmpateSale = 2; });
  con("ganadora", [](auto& r) { r.TurnoSalida = 2; });
  con("perdedora", [](auto& r) { r.TurnoSalida = 3; });
  con("elegir", [](auto& r) { r.TurnoSalida = 4; });
  return v;
}

// Las fichas [a, b] que nombra un marco, en cualquier sitio de su JSON.
void Fichas(const Json& j, std::vector<std::pair<int, int>>& v) {
  if (j.is_array() && j.size() == 2 && j[0].is_number_integer() && j[1].is_number_integer()) {
    const int a = j[0], b = j[1];
    if (a >= 0 && a <= 6 && b >= 0 && b <= 6) v.push_back({std::max(a, b), std::min(a, b)});
    return;
  }
  // Los extremos, las cuentas y los totales son números, no fichas.
  if (j.is_object()) {
    for (const auto& [k, e] : j.items())
      if (k != "extremos" && k != "cuentas" && k != "totales" && k != "historial") Fichas(e, v);
  } else if (j.is_array()) {
    for (const Json& e : j) Fichas(e, v);
  }
}

// Ningún marco que recibe un asiento nombra, antes de revelarse la mano, una
// ficha que no sea suya o no esté ya en la mesa.
void CompruebaOculto(const carga::Bot& b) {
  std::set<std::pair<int, int>> propias, publicas;
  for (const std::string& t : b.Marcos()) {
    const Json j = Json::parse(t);
    const std::string tipo = j.value("tipo", "");
    if (tipo == "fin_mano" || tipo == "mano_anulada") {
      propias.clear();
      publicas.clear();
      continue;
    }
    if (tipo == "mano") {
      propias.clear();
      publicas.clear();
      std::vector<std::pair<int, int>> v;
      Fichas(j.at("fichas"), v);
      propias.insert(v.begin(), v.end());
      continue;
    }
    if (tipo == "jugada" && j.at("ficha").is_array()) {
      const int a = j["ficha"][0], b2 = j["ficha"][1];
      publicas.insert({std::max(a, b2), std::min(a, b2)});
    }
    std::vector<std::pair<int, int>> v;
    Fichas(j, v);
    for (const auto& f : v)
      EXPECT_TRUE(propias.count(f) || publicas.count(f))
          << "el asiento " << b.Asiento() << " ve la ficha " << f.first << "-" << f.second
          << " antes de tiempo en " << t;
  }
}

}  // namespace

// Mesas de cuatro jugadores de red, una por regla, a la vez en un servidor:
// cada jugada, cada reparto y el final son los de la partida local con las
// mismas semillas; ningún asiento ve fichas ajenas antes de tiempo y cada uno
// comprueba el compromiso de cada mano.
TEST(Servidor, PartidasEnterasComoLasLocalesYSinVerFichasAjenas) {
  Carpeta dir;
  ProcesoServidor srv(dir.dir, {"--datos", (dir.dir / "d").string(), "--sin-sincronizar"});
  boost::asio::io_context io;
  std::vector<MesaEnJuego> mesas;
  const auto juegos = JuegosDeReglas();
  for (const auto& [nombre, r] : juegos)
    mesas.push_back(NuevaMesa(io, r, srv.Destino(), srv.Destino(), {}, true));
  ASSERT_TRUE(JuegaHastaElFinal(io, mesas, 120s)) << "alguna partida no ha acabado";
  for (std::size_t k = 0; k < mesas.size(); ++k) {
    SCOPED_TRACE(juegos[k].first);
    const MesaEnJuego& m = mesas[k];
    const auto diario = LeeDiario(Fichero(dir.dir / "d" / (m.mesa->codigo + ".diario")));
    ComparaConLocal(m, diario, true);
    for (const auto& b : m.Todos()) {
      CompruebaOculto(*b);
      // Ningún rechazo en una partida limpia (el cierre de la mesa acabada
      // no lo es).
      for (const Json& e : b->Errores()) EXPECT_EQ(e.at("motivo"), "la mesa se ha cerrado");
    }
  }
}

// Clientes hostiles en una partida en juego: cada abuso se rechaza con su
// motivo y la partida sigue hasta el final como la local.
TEST(Servidor, ClientesHostilesRechazadosYLaPartidaSigue) {
  Carpeta dir;
  ProcesoServidor srv(dir.dir, {"--datos", (dir.dir / "d").string(), "--sin-sincronizar"});
  boost::asio::io_context io;
  protocolo::Reglas r;
  r.PuntosPartida = 4;
  std::vector<MesaEnJuego> mesas{NuevaMesa(io, r, srv.Destino(), srv.Destino())};
  MesaEnJuego& m = mesas[0];
  auto mesa = m.mesa;
  // En el primer turno del asiento 1, el 2 juega por él (fuera de turno y con
  // el token del 1), el 1 juega una ficha que no tiene y una que no casa;
  // tras la jugada, el 1 la repite.
  bool hechos = false;
  Json repetida;
  m.creador->antesDeRecibir = [&](carga::Bot& b, const Json& j) {
    const std::string t = j.value("tipo", "");
    if (t == "turno" && j.at("jugador") == 1 && !hechos && j.at("jugada") > 1 && m.invitados->size() == 3) {
      hechos = true;
      const int n = j.at("jugada");
      auto& dos = (*m.invitados)[0];
      const std::string& t1 = mesa->tokens[1];
      const std::string& t2 = mesa->tokens[2];
      auto jugada = [&](const std::string& token, int a, int bb) {
        return Json{{"tipo", "jugar"}, {"token", token}, {"jugada", n}, {"ficha", {a, bb}}}.dump();
      };
      const Json& jug = j.at("jugables");
      const int a = jug.empty() ? 0 : jug[0][0].get<int>(), bb = jug.empty() ? 0 : jug[0][1].get<int>();
      dos->EnviaCrudo(jugada(t2, a, bb));  // no es su turno
      dos->EnviaCrudo(jugada(t1, a, bb));  // el token de otro
      // Una ficha que no puede poner: la primera que no está entre las jugables.
      std::set<std::pair<int, int>> jugables;
      for (const Json& f : jug) jugables.insert({f[0].get<int>(), f[1].get<int>()});
      int x = 0, y = 0;
      while (jugables.count({x, y}) || jugables.count({y, x})) (y < 6 ? ++y : (y = 0, ++x));
      b.EnviaCrudo(jugada(t1, x, y));
      b.EnviaCrudo(R"({"tipo":"jugar","token":")" + t1 + "\",\"jugada\":" + std::to_string(n) + "}");
      b.EnviaCrudo("{no es json");
      b.EnviaCrudo(std::string(5000, ' '));
      // La buena la manda el propio jugador al atender el turno, después.
      repetida = Json::parse(jugada(t1, a, bb));
    }
    if (t == "jugada" && !repetida.is_null() && j.at("jugada") == repetida.at("jugada")) {
      b.EnviaCrudo(repetida.dump());  // la misma jugada otra vez
      repetida = Json();
    }
  };
  ASSERT_TRUE(JuegaHastaElFinal(io, mesas, 60s));
  const auto diario = LeeDiario(Fichero(dir.dir / "d" / (mesa->codigo + ".diario")));
  ComparaConLocal(m, diario, true);
  std::multiset<std::string> motivos;
  for (const auto& b : m.Todos())
    for (const Json& e : b->Errores()) motivos.insert(e.at("motivo").get<std::string>());
  auto hay = [&](const std::string& trozo) {
    for (const std::string& x : motivos)
      if (x.find(trozo) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(hay("no es su turno"));
  EXPECT_TRUE(hay("el token no es el de su asiento"));
  EXPECT_TRUE(hay("falta el campo"));
  EXPECT_TRUE(hay("no está en su mano") || hay("no se puede poner ahora"))
      << testing::PrintToString(motivos);
  EXPECT_TRUE(hay("no es JSON"));
  EXPECT_TRUE(hay("demasiado largo"));
  EXPECT_TRUE(hay("ya está hecha") || hay("no se espera ninguna jugada") || hay("no es su turno"));
}

// Conexiones abusivas aparte: inundación, marco enorme y binario, sin saludo,
// versión distinta y a medio abrir. Las que abusan se cierran; la mesa que
// juega al lado acaba como la local.
TEST(Servidor, ConexionesAbusivasCerradasSinParaLasMesas) {
  Carpeta dir;
  ProcesoServidor srv(dir.dir, {"--datos", (dir.dir / "d").string(), "--sin-sincronizar"});
  boost::asio::io_context io;
  protocolo::Reglas r;
  r.PuntosPartida = 4;
  std::vector<MesaEnJuego> mesas{NuevaMesa(io, r, srv.Destino(), srv.Destino())};
  // Dos a medio abrir: una TCP que nunca saluda y otra que no lee nada.
  boost::asio::ip::tcp::socket mudo(io);
  mudo.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(srv.puerto)});
  struct Abuso {
    std::string nombre;
    std::function<void(carga::Bot&)> hace;
    bool cerrada;
    int version = protocolo::Version;
  };
  const std::vector<Abuso> abusos = {
      {"inundación", [](carga::Bot& b) { for (int i = 0; i < 400; ++i) b.EnviaCrudo(R"({"tipo":"hola","version":1})"); }, true},
      {"marco enorme", [](carga::Bot& b) { b.EnviaCrudo(std::string(100000, 'x')); }, true},
      {"versión distinta", [](carga::Bot&) {}, true, 99},
      {"binario", [](carga::Bot& b) { b.EnviaBinario(R"({"tipo":"hola","version":1})"); }, false},
      {"mensajes malos seguidos", [](carga::Bot& b) { for (int i = 0; i < 15; ++i) b.EnviaCrudo("[]"); }, true},
      {"unirse sin mesa", [](carga::Bot& b) {
         b.EnviaCrudo(R"({"tipo":"unirse","codigo":"ZZZZZZ","nombre":"X","asiento":1})"); }, false},
  };
  std::vector<std::shared_ptr<carga::Bot>> malos;
  std::vector<bool> cerradas(abusos.size(), false);
  for (std::size_t k = 0; k < abusos.size(); ++k) {
    carga::Papel p;
    p.vuelve = false;
    p.codigo = "ZZZZZZ";
    p.token = "0123456789abcdef0123456789abcdef";  // un volver que fallará
    p.version = abusos[k].version;
    auto mesa = std::make_shared<carga::Mesa>();
    auto b = std::make_shared<carga::Bot>(io, nullptr, srv.Destino(), p, mesa);
    b->alRecibir = [&, k, hecho = false](carga::Bot& bot, const Json& j) mutable {
      if (j.value("tipo", "") == "hola" && !hecho) {
        hecho = true;
        abusos[k].hace(bot);
      }
    };
    malos.push_back(b);
    b->Arranca();
  }
  ASSERT_TRUE(JuegaHastaElFinal(io, mesas, 60s));
  io.run_for(500ms);
  const auto diario = LeeDiario(Fichero(dir.dir / "d" / (mesas[0].mesa->codigo + ".diario")));
  ComparaConLocal(mesas[0], diario, true);
  for (std::size_t k = 0; k < abusos.size(); ++k) {
    SCOPED_TRACE(abusos[k].nombre);
    EXPECT_EQ(!malos[k]->Conectado(), abusos[k].cerrada);
    EXPECT_FALSE(malos[k]->Errores().empty());
  }
}
