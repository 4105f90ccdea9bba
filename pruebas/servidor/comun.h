// Lo que comparten las pruebas del servidor: servidores de verdad en
// procesos propios (en loopback, con puerto libre), mesas de cuatro
// jugadores WebSocket y la comprobación contra la partida local, que juega el
// bucle del juego con las mismas semillas y las mismas jugadas.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/azar.h"
#include "core/bucle.h"
#include "core/estado.h"
#include "core/final.h"
#include "core/presentacion.h"
#include "herramientas/carga/bot.h"
#include "herramientas/zelsim/simulador.h"
#include "reglas/jugadas.h"
#include "protocolo/compromiso.h"
#include "servidor/diario.h"

extern char** environ;

namespace prueba {

namespace fs = std::filesystem;
using carga::Json;
using namespace std::chrono_literals;

inline const std::string Servidor = std::string(ZEL_BINARIOS) + "/servidor/zelservidor";
inline const std::string Carga = std::string(ZEL_BINARIOS) + "/herramientas/carga/zelcarga";

struct Carpeta {
  fs::path dir;
  Carpeta() {
    char p[] = "/tmp/zelmesas.XXXXXX";
    dir = ::mkdtemp(p) ? p : "";
  }
  ~Carpeta() {
    std::error_code e;
    fs::remove_all(dir, e);
  }
};

inline pid_t Lanza(const std::vector<std::string>& args, const std::string& salida = "") {
  std::vector<char*> v;
  std::vector<std::string> a = args;
  for (std::string& s : a) v.push_back(s.data());
  v.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!salida.empty())
    posix_spawn_file_actions_addopen(&fa, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  posix_spawn(&pid, a[0].c_str(), &fa, nullptr, v.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Un zelservidor en su proceso. Se para (SIGTERM) o se mata (SIGKILL); el
// destructor lo mata si sigue.
struct ProcesoServidor {
  pid_t pid = -1;
  int puerto = 0;
  std::vector<std::string> args;
  fs::path listo;

  ProcesoServidor(const fs::path& dir, std::vector<std::string> extra, int puertoFijo = 0) {
    listo = dir / ("listo." + std::to_string(::getpid()) + "." + std::to_string(Cuenta()++));
    args = {Servidor, "--escucha", "127.0.0.1:" + std::to_string(puertoFijo), "--listo", listo.string(),
            "--fin-ms", "300"};
    args.insert(args.end(), extra.begin(), extra.end());
    Arranca();
  }
  static int& Cuenta() {
    static int n = 0;
    return n;
  }
  void Arranca() {
    std::error_code e;
    fs::remove(listo, e);
    pid = Lanza(args);
    for (int i = 0; i < 400 && !fs::exists(listo); ++i) std::this_thread::sleep_for(25ms);
    std::ifstream f(listo);
    f >> puerto;
    ASSERT_GT(puerto, 0) << "el servidor no ha empezado a escuchar";
    // Al volver a arrancar, en el mismo puerto.
    for (std::string& a : args)
      if (a.rfind("127.0.0.1:", 0) == 0) a = "127.0.0.1:" + std::to_string(puerto);
  }
  void Senal(int s) {
    if (pid <= 0) return;
    ::kill(pid, s);
    int st;
    ::waitpid(pid, &st, 0);
    pid = -1;
  }
  ~ProcesoServidor() { Senal(SIGKILL); }
  carga::Destino Destino() const { return carga::Destino{"127.0.0.1", puerto, false}; }
};

struct MesaEnJuego {
  std::shared_ptr<carga::Mesa> mesa;
  std::shared_ptr<carga::Bot> creador;
  // Los otros tres, que se lanzan al sentarse el creador.
  std::shared_ptr<std::vector<std::shared_ptr<carga::Bot>>> invitados =
      std::make_shared<std::vector<std::shared_ptr<carga::Bot>>>();
  protocolo::Reglas reglas;
  std::vector<std::shared_ptr<carga::Bot>> Todos() const {
    std::vector<std::shared_ptr<carga::Bot>> v{creador};
    v.insert(v.end(), invitados->begin(), invitados->end());
    return v;
  }
};

// Cuatro jugadores en una mesa: el 1 la crea en `crea` y los demás se unen
// en `une` (otro servidor, con Redis). Los que vuelven prueban `otros`.
inline MesaEnJuego NuevaMesa(boost::asio::io_context& io, const protocolo::Reglas& reglas,
                             carga::Destino crea, carga::Destino une,
                             std::vector<carga::Destino> otros = {}, bool marcos = false) {
  MesaEnJuego m;
  m.reglas = reglas;
  m.mesa = std::make_shared<carga::Mesa>();
  m.mesa->personas = 4;
  carga::Papel c;
  c.asiento = 1;
  c.creador = true;
  c.reglas = reglas;
  c.guardaMarcos = marcos;
  c.otros = otros;
  m.creador = std::make_shared<carga::Bot>(io, nullptr, crea, c, m.mesa);
  auto mesa = m.mesa;
  auto bots = m.invitados;
  m.creador->alRecibir = [&io, une, otros, marcos, mesa, bots](carga::Bot&, const Json& j) {
    if (j.value("tipo", "") != "sentado" || !bots->empty()) return;
    for (int s = 2; s <= 4; ++s) {
      carga::Papel p;
      p.asiento = s;
      p.guardaMarcos = marcos;
      p.otros = otros;
      auto b = std::make_shared<carga::Bot>(io, nullptr, une, p, mesa);
      bots->push_back(b);
      b->Arranca();
    }
  };
  m.creador->Arranca();
  return m;
}

// Corre el io hasta que todas las mesas acaban (o vence el plazo), con
// `cada` llamado entre vuelta y vuelta.
inline bool JuegaHastaElFinal(boost::asio::io_context& io, const std::vector<MesaEnJuego>& mesas,
                              std::chrono::seconds plazo, const std::function<void()>& cada = {}) {
  const auto fin = std::chrono::steady_clock::now() + plazo;
  while (std::chrono::steady_clock::now() < fin) {
    io.run_for(20ms);
    if (io.stopped()) io.restart();
    bool todas = true;
    for (const MesaEnJuego& m : mesas) todas = todas && m.mesa->acabada;
    if (todas) return true;
    if (cada) cada();
  }
  return false;
}

// Los registros del diario de una mesa (alone: su fichero).
inline std::vector<Json> LeeDiario(const std::string& texto) {
  std::vector<Json> v;
  for (const std::string& r : LeeTextoDiario(texto)) v.push_back(Json::parse(r));
  return v;
}
inline std::string Fichero(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// La partida local con las semillas del diario y la política de los bots:
// sus jugadas, repartos y resultados, para compararlos con los de la red.
struct PartidaLocal {
  std::vector<Json> jugadas;   // {mano, jugada, jugador, ficha|null, lado}
  std::vector<std::string> repartos;
  std::vector<Json> resultados;  // {pareja, puntos, decenas}
  int total1 = 0, total2 = 0, ganadora = 0;
};

inline PartidaLocal JuegaLocal(const std::vector<Json>& diario, const protocolo::Reglas& r) {
  PartidaLocal p;
  std::uint64_t semilla = 0;
  std::vector<std::uint64_t> azar;
  for (const Json& d : diario) {
    if (d.at("r") == "empieza") semilla = std::stoull(d.at("semilla").get<std::string>());
    if (d.at("r") == "azar") azar.push_back(std::stoull(d.at("v").get<std::string>()));
  }
  PreparaRegistro();
  auto pon = [](const char* n, int v) { PonAjuste(n, {std::to_string(v)}); };
  pon("SentidoJuego", r.SentidoJuego);
  pon("CincoDobles", r.CincoDobles);
  pon("PrimeraMano", r.PrimeraMano);
  pon("SistemaAnotacion", r.SistemaAnotacion);
  pon("PuntosGanador", r.PuntosGanador);
  pon("EmpateGana", r.EmpateGana);
  pon("EmpateSale", r.EmpateSale);
  pon("TurnoSalida", r.TurnoSalida);
  pon("PuntosPartida", r.PuntosPartida);
  PonAjuste("TipoJuego", {"2"});
  PonAjuste("PausaJugadas", {"2"});
  PonAjuste("Velocidad", {"100"});
  struct Local : Presentacion {
    PartidaLocal* p;
    const std::vector<std::uint64_t>* azar;
    std::size_t k = 0;
    int lado = 1;
    double Reloj() override {
      const std::uint64_t v = k < azar->size() ? (*azar)[k] : 0;
      ++k;
      return 1.0 + static_cast<double>(v) * 0x1.0p-52;
    }
    void EsperaEventos() override {
      RegistroJuego& J = Juego;
      if (J.EsperaSalidor) {
        J.JugadorRaton = static_cast<Entero>(J.NumMano % 4 + 1);
        J.EsperaSalidor = false;
      } else if (J.EsperaLado) {
        J.JugadaLado = static_cast<Entero>(lado);
        J.EsperaLado = false;
      } else if (J.EsperaContinuar && J.EsperaTurno && J.ManoEnCurso) {
        // La política de los bots: la jugable con más pintas, la primera a
        // igualdad; por el extremo 1 si casa.
        const int j = J.JugadorActual;
        int mejor = -1, hueco = 0;
        for (int s = 1; s <= 7; ++s)
          if (FichaJugable(j, s) && J.Fichas[1][s][j] + J.Fichas[2][s][j] > mejor) {
            mejor = J.Fichas[1][s][j] + J.Fichas[2][s][j];
            hueco = s;
          }
        if (hueco) {
          const int a = J.Fichas[1][hueco][j], b = J.Fichas[2][hueco][j];
          lado = (J.Extremos[1] == 9 || a == J.Extremos[1] || b == J.Extremos[1]) ? 1 : 2;
          J.JugadaManual = true;
          J.FichaPulsada = static_cast<Entero>(hueco);
          J.JugadaPulsada = J.NumJugada;
        }
        J.EsperaContinuar = false;
      } else {
        J.EsperaContinuar = false;
      }
    }
    void Mensaje(const std::string& titulo, const std::string&, int, int tipo) override {
      if (tipo == 2) Juego.RespuestaSi = titulo != "Histórico de partidas jugadas";
    }
    void DibujaNombres() override {
      protocolo::Reparto r;
      for (int q = 1; q <= 4; ++q)
        for (int s = 1; s <= 7; ++s)
          r.fichas[static_cast<std::size_t>(q)][static_cast<std::size_t>(s - 1)] = {
              Juego.Fichas[1][s][q], Juego.Fichas[2][s][q]};
      p->repartos.push_back(protocolo::TextoReparto(r));
    }
    void JugadaHecha() override {
      const Jugada& r = Juego.Jugadas[static_cast<std::size_t>(Juego.NumJugada)];
      const bool pasa = r.Lado == 9;
      p->jugadas.push_back({{"mano", Juego.NumMano},
                            {"jugada", Juego.NumJugada},
                            {"jugador", r.Jugador},
                            {"ficha", pasa ? Json(nullptr) : Json::array({r.FichaA, r.FichaB})},
                            {"lado", pasa ? 0 : r.Lado}});
    }
  } local;
  local.p = &p;
  local.azar = &azar;
  Presentacion* antes = Pres;
  Pres = &local;
  std::memcpy(azar::Estado, azar::EstadoInicial, sizeof azar::Estado);
  PonSemillaBase(semilla);
  ComienzaPartida();
  Pres = antes;
  p.total1 = Juego.TotalPareja1;
  p.total2 = Juego.TotalPareja2;
  p.ganadora = Juego.UltimaParejaGanadora;
  return p;
}

// Lo que vio la red contra la partida local: cada jugada recibida es la de
// la partida local en su mano y número; los repartos revelados, los suyos;
// el final, el mismo. Con `entera`, además, no falta ninguna.
inline void ComparaConLocal(const MesaEnJuego& m, const std::vector<Json>& diario, bool entera) {
  ASSERT_TRUE(m.mesa->acabada);
  EXPECT_EQ(m.mesa->fallo, "");
  const PartidaLocal l = JuegaLocal(diario, m.reglas);
  // El diario tiene cada jugada una vez, en orden: las de la partida local.
  std::vector<Json> delDiario;
  for (const Json& d : diario)
    if (d.at("r") == "jugada") delDiario.push_back(d);
  ASSERT_EQ(delDiario.size(), l.jugadas.size());
  for (std::size_t k = 0; k < l.jugadas.size(); ++k) {
    const Json& a = delDiario[k];
    const Json& b = l.jugadas[k];
    EXPECT_EQ(a.at("j"), b.at("jugador")) << k;
    EXPECT_EQ(a.at("n"), b.at("jugada")) << k;
    if (b.at("ficha").is_null()) {
      EXPECT_EQ(a.at("a"), 9) << k;
    } else {
      EXPECT_TRUE((a.at("a") == b["ficha"][0] && a.at("b") == b["ficha"][1]) ||
                  (a.at("a") == b["ficha"][1] && a.at("b") == b["ficha"][0]))
          << k;
    }
  }
  // Una mano repetida tras un empate lleva el mismo número: vale cualquiera
  // de las jugadas con esa mano y ese número.
  std::multimap<std::pair<int, int>, Json> porNumero;
  for (const Json& j : l.jugadas)
    porNumero.emplace(std::pair<int, int>(j.at("mano").get<int>(), j.at("jugada").get<int>()), j);
  std::size_t vistas = 0;
  for (const Json& j : m.mesa->jugadas) {
    const auto [a, b] =
        porNumero.equal_range(std::pair<int, int>(j.at("_mano").get<int>(), j.at("jugada").get<int>()));
    bool igual = false;
    for (auto it = a; it != b; ++it)
      igual = igual || (j.at("jugador") == it->second.at("jugador") &&
                        j.at("ficha") == it->second.at("ficha") && j.at("lado") == it->second.at("lado"));
    EXPECT_TRUE(igual) << "jugada recibida que no es la de la partida local: " << j.dump();
    ++vistas;
  }
  if (entera) {
    EXPECT_EQ(vistas, l.jugadas.size());
  }
  // Los repartos revelados al acabar cada mano son los de la partida local.
  for (const Json& f : m.mesa->finesMano) {
    const std::string rep = f.at("reparto");
    EXPECT_NE(std::find(l.repartos.begin(), l.repartos.end(), rep), l.repartos.end()) << rep;
  }
  EXPECT_EQ(m.mesa->finPartida.at("totales")[0], l.total1);
  EXPECT_EQ(m.mesa->finPartida.at("totales")[1], l.total2);
  EXPECT_EQ(m.mesa->finPartida.at("ganadora"), l.ganadora);
}

}  // namespace prueba
