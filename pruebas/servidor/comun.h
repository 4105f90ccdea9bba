// Lo que comparten las pruebas del servidor: servidores de verdad en
// procesos propios (en loopback, con puerto libre), mesas de cuatro
// jugadores WebSocket y la comprobación contra la partida local, que juega el
// bucle del juego con las mismas semillas y las mismas jugadas.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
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
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/azar.h"
#include "core/bucle.h"
#include "core/estado.h"
#include "core/final.h"
#include "core/presentacion.h"
#include "core/vista_juego.h"
#include "honesto/jugador.h"
#include "herramientas/carga/bot.h"
#include "herramientas/zelsim/simulador.h"
#include "reglas/jugadas.h"
#include "protocolo/compromiso.h"
#include "servidor/compartido.h"
#include "servidor/diario.h"
#include "servidor/redis.h"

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
            "--fin-ms", "300", "--tope-maquina", "0"};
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
    args[2] = "127.0.0.1:" + std::to_string(puerto);
  }
  void Senal(int s) {
    if (pid <= 0) return;
    ::kill(pid, s);
    int st;
    ::waitpid(pid, &st, 0);
    pid = -1;
  }
  ~ProcesoServidor() { Senal(SIGKILL); }
  carga::Destino Destino() const { return carga::Destino{"127.0.0.1", puerto, tls}; }
  bool tls = false;
  // Los procesos de mesa que tiene ahora.
  std::vector<pid_t> Hijos() const {
    std::vector<pid_t> v;
    std::ifstream f("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (pid_t p; f >> p;) v.push_back(p);
    return v;
  }
};

// Un puerto de loopback libre ahora, por debajo de los que el sistema da a
// las conexiones salientes: un Redis que vuelve a él no lo encuentra tomado
// por una de ellas. Quien lo use puede perderlo: se reintenta.
inline int PuertoLibre() {
  static std::uint32_t x = static_cast<std::uint32_t>(::getpid()) * 2654435761u;
  for (int intento = 0; intento < 100; ++intento) {
    x = x * 1664525u + 1013904223u;
    const int p = 20000 + static_cast<int>((x >> 8) % 12000);
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(p));
    const bool libre = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    if (libre) return p;
  }
  return 0;
}

inline std::string Programa(const std::string& nombre) {
  const char* path = std::getenv("PATH");
  std::string todo = path ? path : "/usr/bin:/bin";
  for (std::size_t i = 0; i <= todo.size();) {
    const std::size_t k = std::min(todo.find(':', i), todo.size());
    const fs::path p = fs::path(todo.substr(i, k - i)) / nombre;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
    i = k + 1;
  }
  return "";
}

// Un redis-server de las pruebas, en loopback y en su carpeta, con el
// diario de Redis sincronizado en cada orden: se mata con kill -9 o se para
// y vuelve en el mismo puerto con lo que tenía.
struct ProcesoRedis {
  std::string programa = Programa("redis-server");
  fs::path dir;
  int puerto = 0;
  pid_t pid = -1;

  explicit ProcesoRedis(const fs::path& d) : dir(d / "redis") {
    if (programa.empty()) return;
    fs::create_directories(dir);
    for (int intento = 0; intento < 5 && pid < 0; ++intento) {
      puerto = PuertoLibre();
      Arranca();
    }
  }
  bool Hay() const { return !programa.empty(); }
  void Arranca() {
    pid = Lanza({programa, "--port", std::to_string(puerto), "--bind", "127.0.0.1", "--dir",
                 dir.string(), "--appendonly", "yes", "--appendfsync", "always", "--save", "",
                 "--logfile", (dir / "redis.log").string(), "--daemonize", "no"});
    for (int i = 0; i < 200; ++i) {
      Redis r("127.0.0.1", puerto);
      if (r.Orden({"PING"}).texto == "PONG") return;
      int st;
      if (::waitpid(pid, &st, WNOHANG) == pid) break;
      std::this_thread::sleep_for(25ms);
    }
    Senal(SIGKILL);
  }
  void Senal(int s) {
    if (pid <= 0) return;
    ::kill(pid, s);
    int st;
    ::waitpid(pid, &st, 0);
    pid = -1;
  }
  ~ProcesoRedis() { Senal(SIGKILL); }
  std::string Direccion() const { return "127.0.0.1:" + std::to_string(puerto); }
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

// Una mesa: el 1 la crea en `crea` y los demás se unen en `une` (otro
// servidor, con Redis), salvo los asientos que el creador da al ordenador.
// Los que vuelven prueban `otros`.
inline MesaEnJuego NuevaMesa(boost::asio::io_context& io, const protocolo::Reglas& reglas,
                             carga::Destino crea, carga::Destino une,
                             std::vector<carga::Destino> otros = {}, bool marcos = false,
                             std::vector<carga::Papel::Maquina> maquinas = {},
                             boost::asio::ssl::context* tls = nullptr) {
  MesaEnJuego m;
  m.reglas = reglas;
  m.mesa = std::make_shared<carga::Mesa>();
  m.mesa->personas = 4 - static_cast<int>(maquinas.size());
  carga::Papel c;
  c.asiento = 1;
  c.creador = true;
  c.reglas = reglas;
  c.guardaMarcos = marcos;
  c.otros = otros;
  c.maquinas = maquinas;
  m.creador = std::make_shared<carga::Bot>(io, tls, crea, c, m.mesa);
  auto mesa = m.mesa;
  auto bots = m.invitados;
  m.creador->alRecibir = [&io, une, otros, marcos, mesa, bots, maquinas, tls](carga::Bot&,
                                                                            const Json& j) {
    if (j.value("tipo", "") != "sentado" || !bots->empty()) return;
    for (int s = 2; s <= 4; ++s) {
      if (std::any_of(maquinas.begin(), maquinas.end(), [s](const auto& q) { return q.asiento == s; }))
        continue;
      carga::Papel p;
      p.asiento = s;
      p.guardaMarcos = marcos;
      p.otros = otros;
      auto b = std::make_shared<carga::Bot>(io, tls, une, p, mesa);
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
// El diario de una mesa en Redis.
inline std::vector<Json> DiarioEnRedis(const ProcesoRedis& r, const std::string& codigo) {
  Redis c("127.0.0.1", r.puerto);
  std::string texto;
  for (const std::string& l : c.Orden({"LRANGE", ClaveDiario(codigo), "0", "-1"}).lista) texto += l;
  return LeeDiario(texto);
}
// El diario de una mesa en la carpeta de datos, o en su archivo si la mesa
// ya se cerró (pasa de una a otra de una vez).
inline std::vector<Json> DiarioDe(const fs::path& datos, const std::string& codigo) {
  const fs::path archivado = datos / "archivo" / (codigo + ".diario");
  const std::string vivo = Fichero(datos / (codigo + ".diario"));
  return LeeDiario(fs::exists(archivado) ? Fichero(archivado) : vivo);
}

// La partida local con las semillas del diario: en cada turno, la política
// de los bots o, en las jugadas que el diario da al ordenador, el jugador que
// juega limpio con la vista de esa silla, a los repartos de su asiento y con
// la semilla de la partida. Sus jugadas, repartos y resultados, para
// compararlos con los de la red.
struct PartidaLocal {
  std::vector<Json> jugadas;   // {mano, jugada, jugador, ficha|null, lado}
  std::vector<std::string> repartos;
  std::vector<Json> resultados;  // {pareja, puntos, decenas}
  int total1 = 0, total2 = 0, ganadora = 0;
  int deMaquina = 0;  // jugadas que eligió el que juega limpio
};

struct SillaLocal {
  bool maquina = false;
  int nivel = 50, muestras = 0;
};

// La vista de la silla que juega como la ve la mesa: el registro lleva los
// cuatro asientos a mano, la lista de asientos dice quién es el ordenador.
inline VistaPublica VistaLocal(int j, const SillaLocal sillas[5]) {
  VistaPublica v = VistaDelAsiento(j);
  for (int i = 1; i <= 4; ++i) {
    v.TipoJuego[i] = sillas[i].maquina ? 1 : 2;
    v.ClaseJugador[i] = sillas[i].maquina ? JuegaLimpio : 0;
    v.Nivel[i] = static_cast<Entero>(sillas[i].maquina ? sillas[i].nivel : 0);
  }
  return v;
}

inline PartidaLocal JuegaLocal(const std::vector<Json>& diario, const protocolo::Reglas& r) {
  PartidaLocal p;
  std::uint64_t semilla = 0;
  std::vector<std::uint64_t> azar;
  SillaLocal sillas[5];
  std::vector<bool> porMaquina;  // de cada jugada del diario: la hizo el ordenador
  for (const Json& d : diario) {
    if (d.at("r") == "empieza") semilla = std::stoull(d.at("semilla").get<std::string>());
    if (d.at("r") == "azar") azar.push_back(std::stoull(d.at("v").get<std::string>()));
    if (d.at("r") == "maquina")
      sillas[d.at("asiento").get<int>()] = {true, d.at("nivel").get<int>(), d.value("muestras", 0)};
    if (d.at("r") == "jugada") porMaquina.push_back(d.at("o") == "m");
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
    const std::vector<bool>* porMaquina;
    const SillaLocal* sillas;
    std::uint64_t semilla = 0;
    std::size_t k = 0;
    int lado = 1;
    double Reloj() override {
      const std::uint64_t v = k < azar->size() ? (*azar)[k] : 0;
      ++k;
      return 1.0 + static_cast<double>(v) * 0x1.0p-52;
    }
    // La ficha a-b en la mano de j, por su extremo: la jugada a mano.
    static void Pon(int j, int a, int b) {
      for (int s = 1; s <= 7; ++s) {
        const int x = Juego.Fichas[1][s][j], y = Juego.Fichas[2][s][j];
        if (Juego.Fichas[3][s][j] == 0 && ((x == a && y == b) || (x == b && y == a))) {
          Juego.JugadaManual = true;
          Juego.FichaPulsada = static_cast<Entero>(s);
          Juego.JugadaPulsada = Juego.NumJugada;
          return;
        }
      }
      ADD_FAILURE() << "el que juega limpio elige una ficha que no tiene";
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
        const int j = J.JugadorActual;
        const std::size_t n = p->jugadas.size();
        const bool maquina = n < porMaquina->size() ? (*porMaquina)[n] : sillas[j].maquina;
        if (maquina) {
          const VistaPublica v = VistaLocal(j, sillas);
          const SillaLocal& s = sillas[j];
          Presupuesto pr;
          pr.Muestras = s.muestras > 0 ? s.muestras : MuestrasDeNivel(s.nivel);
          const EleccionLimpia e = EligeLimpia(v, pr, SemillaDeVista(v, semilla));
          ++p->deMaquina;
          if (e.NumCandidatas > 0) {
            Pon(j, e.A, e.B);
            lado = e.Lado == 2 ? 2 : 1;
          }
          J.EsperaContinuar = false;
          return;
        }
        // La política de los bots: la jugable con más pintas, la primera a
        // igualdad; por el extremo 1 si casa.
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
      if (tipo != 2) return;
      // Con cinco dobles, los bots siguen y el ordenador vuelve a repartir.
      if (titulo == "Jugador con cinco dobles") {
        int s = 1;
        while (s < 4 && Juego.NumDobles[s] <= 4) ++s;
        Juego.RespuestaSi = !sillas[s].maquina;
        return;
      }
      Juego.RespuestaSi = titulo != "Histórico de partidas jugadas";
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
  local.porMaquina = &porMaquina;
  local.sillas = sillas;
  local.semilla = semilla;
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
  std::set<int> maquinas;
  int deMaquina = 0;
  for (const Json& d : diario) {
    if (d.at("r") == "maquina") maquinas.insert(d.at("asiento").get<int>());
    if (d.at("r") != "jugada") continue;
    delDiario.push_back(d);
    deMaquina += d.at("o") == "m";
    // Un asiento del ordenador lo juega siempre el ordenador.
    if (maquinas.count(d.at("j").get<int>())) {
      EXPECT_EQ(d.at("o"), "m") << d.dump();
    }
  }
  ASSERT_EQ(delDiario.size(), l.jugadas.size());
  EXPECT_EQ(deMaquina, l.deMaquina);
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
