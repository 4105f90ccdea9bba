/*
 * Plays whole games of the real program with random input and counts what goes wrong.
 * JuegaTormenta derives settings and table size from a seed, writes them as ZELOR31.INI in a
 * temporary folder and hands the game one chunk of generated input whenever its script runs out.
 * PresentacionTormenta runs the checks while the game waits, plays and closes hands, and the storm
 * ends by an exception thrown from the input hook. Since the table can be created once per
 * process, Tormentas forks a child per seed. The child sends its figures as text through a pipe,
 * and the parent adds what the exit status tells.
 */
#include "herramientas/tormenta/tormenta.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/azar.h"
#include "core/estado.h"
#include "core/guardado.h"
#include "core/inicio.h"
#include "herramientas/tormenta/comprobacion.h"
#include "herramientas/tormenta/generador.h"
#include "mesa/mesa.h"
#include "mesa/presentacion_mesa.h"
#include "mesa/volcado.h"
#include "plataforma/plataforma.h"

namespace fs = std::filesystem;

namespace {

// Sin una jugada en tantas órdenes, la partida se ha atascado.
constexpr long OrdenesSinAvance = 3000;

struct Tamano {
  int ancho, alto;
};

// Los ajustes de la tormenta: el ZELOR31.INI con que arranca y el tamaño de
// la mesa.
std::string AjustesDe(std::uint64_t semilla, Tamano& mesa) {
  // The sequence of draws is part of the result: adding, dropping or moving a call to entre shifts
  // the later values, so old seeds would play different storms.
  std::mt19937_64 a(semilla * 0x9E3779B97F4A7C15ull + 17);
  auto entre = [&](int x, int y) { return std::uniform_int_distribution<int>(x, y)(a); };
  // 800x600 is listed twice and so comes out in two draws of six.
  static const Tamano mesas[] = {{640, 480}, {800, 600}, {800, 600}, {1024, 768}, {1366, 768}, {1280, 1024}};
  mesa = mesas[entre(0, 5)];
  static const char* const nombres[] = {"Ana", "Bartolomé", "Maximiliano", "Dolores", "Íñigo",
                                         "Zoë", "J", "Pepa Luz", "Ñandú"};
  std::string l = "";
  for (int p = 1; p <= 4; ++p) l += std::string("\"") + nombres[entre(0, 8)] + "\",";
  for (int p = 1; p <= 4; ++p) l += std::to_string(entre(0, 100)) + ",";
  // Index 0 is unused; players 1 to 4 start as 1, 1, 1, 2. A draw below 55 keeps that, 55 to 69
  // gives 1, 2, 1, 2, and 70 to 79 makes all four 1. From 80 to 89 each is drawn apart, and from
  // 90 on exactly one random player is 2.
  int tipo[5] = {0, 1, 1, 1, 2};
  const int r = entre(0, 99);
  if (r >= 55 && r < 70) tipo[2] = 2;
  if (r >= 70 && r < 80) tipo[4] = 1;
  if (r >= 80 && r < 90)
    for (int p = 1; p <= 4; ++p) tipo[p] = entre(1, 2);
  if (r >= 90) {
    tipo[4] = 1;
    tipo[entre(1, 4)] = 2;
  }
  l += std::to_string(entre(0, 99) < 35 ? 1 : 2) + "," + std::to_string(entre(1, 2)) + "," +
       std::to_string(entre(1, 2)) + "," + std::to_string(entre(0, 99) < 60 ? 1 : 2) + ",";
  // Depends on tipo being final: a player of type 2 gets a 2 here in 80 of 100 draws, the others
  // get a 1 in 75 of 100.
  for (int p = 1; p <= 4; ++p)
    l += std::to_string(tipo[p] == 2 ? (entre(0, 99) < 80 ? 2 : 1) : (entre(0, 99) < 75 ? 1 : 2)) + ",";
  for (int p = 1; p <= 4; ++p) l += std::to_string(tipo[p]) + ",";
  l += std::to_string(entre(0, 99) < 15 ? 2 : 1) + ",";  // reparto a mano
  for (int k = 0; k < 4; ++k) l += std::to_string(entre(1, 2)) + ",";
  l += std::to_string(entre(1, 3)) + "," + std::to_string(entre(1, 2)) + "," +
       std::to_string(entre(1, 4)) + "," + std::to_string(entre(1, 2)) + "\r\n";
  // The second draw is made only if the first fails: 40 % give 1 to 3, about 40 % (0.60 x 0.66)
  // give 4 to 15, and the remaining 20 % give 16 to 40.
  const int puntos = entre(0, 99) < 40 ? entre(1, 3) : entre(0, 99) < 66 ? entre(4, 15) : entre(16, 40);
  // Half the storms run at 100, a quarter at 80 to 99 and a quarter at 0 to 79.
  const int vel = entre(0, 99) < 50 ? 100 : entre(0, 99) < 50 ? entre(80, 99) : entre(0, 79);
  // Both lines end in \r\n; JuegaTormenta relies on that to cut the text in two.
  l += std::to_string(puntos) + "," + std::to_string(vel) + ",#FALSE#,0,0,0\r\n";
  return l;
}

// La mesa del juego con las comprobaciones en sus esperas y jugadas.
class PresentacionTormenta : public PresentacionMesa {
 public:
  Comprobador comprobador;
  // Neither pointer is owned. Both must be set before the game runs, since Anota uses them without
  // testing for null.
  CifrasTormenta* cifras = nullptr;
  const Generador* generador = nullptr;

  void EsperaEventos() override {
    // Checks before the base class waits, so that the state is examined as the game left it and
    // not after new input.
    Anota(Momento::Espera, "espera");
    PresentacionMesa::EsperaEventos();
  }
  void JugadaHecha() override {
    // The base class goes first here and in ManoDecidida, so the check sees the state after its
    // handling.
    PresentacionMesa::JugadaHecha();
    Anota(Momento::Jugada, "tras la jugada");
  }
  void ManoDecidida() override {
    PresentacionMesa::ManoDecidida();
    Anota(Momento::FinMano, "al decidirse la mano");
  }

 private:
  void Anota(Momento m, const char* momento) {
    for (const std::string& e : comprobador.Comprueba(m)) {
      // La pantalla de la primera, para mirarla.
      if (cifras->Violaciones == 0) {
        // Taken only while the count is still zero, so later violations do not overwrite the
        // picture. The relative name lands in the storm's folder, which is the current one during
        // play.
        Superficie pantalla;
        ComponePantalla(pantalla, true);
        pantalla.GuardaPng("violacion.png");
      }
      ++cifras->Violaciones;
      const std::string t = "mano " + std::to_string(Juego.NumMano) + ", jugada " +
                            std::to_string(Juego.NumJugada) + ", " + momento + ", orden " +
                            std::to_string(generador->Eventos()) + ": " + e;
      bool repetida = false;
      // Compares only what follows the first ": ". The text before it (hand, play, moment, order)
      // has no such pair, so the same failure at hand 2 and at hand 7 is kept once.
      for (const std::string& p : cifras->Primeras)
        repetida |= p.substr(p.find(": ") + 2) == e;
      // The list stops at 12 texts, while Violaciones goes on counting the repeated and the left
      // out.
      if (!repetida && cifras->Primeras.size() < 12) cifras->Primeras.push_back(t);
    }
  }
};

// Gathers the flags that tell what the game is waiting for, so that a stalled storm can be placed
// from the report alone.
std::string EstadoAtascado() {
  const RegistroJuego& J = Juego;
  auto b = [](bool v) { return v ? "sí" : "no"; };
  return std::string("sin avanzar en ") + std::to_string(OrdenesSinAvance) + " órdenes: mano " +
         std::to_string(J.NumMano) + ", jugada " + std::to_string(J.NumJugada) + ", jugador " +
         std::to_string(J.JugadorActual) + ", partida " + b(J.PartidaPendiente) + ", en curso " +
         b(J.ManoEnCurso) + ", EsperaContinuar " + b(J.EsperaContinuar) + ", EsperaLado " +
         b(J.EsperaLado) + ", EsperaSalidor " + b(J.EsperaSalidor) + ", reparto a mano " +
         b(J.RepartoManual) + ", grabadora " + b(J.ListaGrabadoraVisible) + ", modal " +
         (VentanaModal() ? VentanaModal()->Nombre : std::string("ninguna"));
}

}  // namespace

CifrasTormenta JuegaTormenta(std::uint64_t semilla, int manos) {
  // La mesa vive desde que se crea: una tormenta ha de empezar con ella.
  if (MesaCreada()) throw std::logic_error("la mesa ya estaba creada en este proceso");
  CifrasTormenta c;
  c.Semilla = semilla;
  Tamano mesa{};
  const std::string ini = AjustesDe(semilla, mesa);
  const std::string linea1 = ini.substr(0, ini.find('\r'));
  // Takes what lies between the first \n and the last \r. For "a\r\nb\r\n" these are at 2 and 4,
  // so one character is taken: "b".
  const std::string linea2 = ini.substr(ini.find('\n') + 1, ini.rfind('\r') - ini.find('\n') - 1);
  c.Ajustes = std::to_string(mesa.ancho) + "x" + std::to_string(mesa.alto) + " " + linea1 + " " + linea2;
  const fs::path antes = fs::current_path();
  const fs::path dir = fs::temp_directory_path() /
                       ("zelorina-tormenta-" + std::to_string(semilla) + "-" + std::to_string(::getpid()));
  // The name joins seed and process number, which keeps storms running at once apart. A leftover
  // folder of the same name is emptied so that old files do not mix in.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::current_path(dir);
  std::ofstream(dir / "ZELOR31.INI", std::ios::binary) << ini;
  // La entrada entera queda escrita como guion: con la misma semilla, los
  // ajustes y la mesa, zelor31 la repite (ZELORINA_GUION).
  std::ofstream guion(dir / "guion.txt");
  guion << "# ZELORINA_SEMILLA=" << semilla << " ZELORINA_PANTALLA=" << mesa.ancho << "x"
        << mesa.alto << ", con ZELOR31.INI:\n# " << linea1 << "\n# " << linea2 << "\n";

  Generador generador(semilla);
  // Static because Pres still points to it after this function returns.
  static PresentacionTormenta pres;
  pres.cifras = &c;
  pres.generador = &generador;
  long jugadasAntes = 0, ordenSinAvance = 0;
  // Para seguir un fallo: ZELORINA_TORMENTA_VUELCA=desde-hasta vuelca el
  // registro en la carpeta tras cada trozo de esas órdenes.
  long volcadoDesde = 1, volcadoHasta = 0;
  // The starting range 1 to 0 is empty, so nothing is dumped without the variable. "200-260"
  // covers those orders; "200" alone leaves the upper end at 0, and the range stays empty.
  if (const char* v = std::getenv("ZELORINA_TORMENTA_VUELCA"))
    std::sscanf(v, "%ld-%ld", &volcadoDesde, &volcadoHasta);
  AlVolcarEstado = [](const std::string& f) { VuelcaEstado(f); };
  // El final de la tormenta sale de la espera en que esté el juego, sin
  // cerrar la mesa (que grabaría y terminaría el programa).
  struct FinTormenta {};
  // Supplies the next chunk of input, or throws FinTormenta to unwind from whatever depth the game
  // is waiting at. Reaching the wanted hands is tested before the stall, so a finished storm is
  // not reported as stuck.
  AlAcabarseGuion = [&]() -> std::string {
    if (pres.comprobador.ManosAcabadas() >= manos) throw FinTormenta{};
    const long hechas = pres.comprobador.Jugadas();
    // Only a new play restarts the stall count. If the last one was noticed at order 5000, the
    // storm is given up once the count passes 8000.
    if (hechas != jugadasAntes) {
      jugadasAntes = hechas;
      ordenSinAvance = generador.Eventos();
    }
    if (generador.Eventos() - ordenSinAvance > OrdenesSinAvance) {
      c.Atasco = EstadoAtascado();
      throw FinTormenta{};
    }
    std::string t = generador.Trozo();
    // The count is read after taking the chunk, and the dump goes at its end under that number,
    // such as v250.json. It is added before writing to guion, so that a replay makes the same
    // dump.
    if (volcadoDesde <= generador.Eventos() && generador.Eventos() <= volcadoHasta)
      t += "vuelca v" + std::to_string(generador.Eventos()) + ".json\n";
    guion << t;
    return t;
  };
  if (auto error = IniciaGuion("", mesa.ancho, mesa.alto)) throw std::runtime_error(*error);
  PonSemillaBase(semilla);
  Pres = &pres;
  AlCerrarPrograma = nullptr;
  try {
    // Main and the wait loop are both inside the try, because the hook may throw in either. The
    // loop has no exit other than an exception.
    Main();
    for (;;) EsperaEventos();
  } catch (const FinTormenta&) {
  } catch (const FinDelPrograma&) {
    // Even an orderly end of the program counts as a violation, since the storm had not reached
    // its goal.
    ++c.Violaciones;
    c.Primeras.push_back("el programa terminó antes de acabar la tormenta");
  } catch (const std::exception& e) {
    ++c.Violaciones;
    c.Primeras.push_back(std::string("excepción: ") + e.what());
  }
  // The hook captures local variables by reference, so it must be gone before they are.
  AlAcabarseGuion = nullptr;
  guion.close();
  c.Manos = pres.comprobador.ManosAcabadas();
  c.Eventos = generador.Eventos();
  c.Comprobaciones = pres.comprobador.Comprobaciones();
  c.Lienzos = pres.comprobador.Lienzos();
  // El juego graba en segundo plano: la carpeta se deja cuando ha acabado.
  EsperaEncargos();
  // The old working directory is restored first, so that the process is not standing in the folder
  // it is about to delete.
  fs::current_path(antes);
  std::error_code error;
  // The folder survives only if there is something to look into. Using error_code keeps a failed
  // deletion from throwing away the figures.
  if (c.Limpia())
    fs::remove_all(dir, error);
  else
    c.Carpeta = dir.string();
  return c;
}

namespace {

// Lo que el hijo cuenta al padre, una cosa por línea.
std::string Serializa(const CifrasTormenta& c) {
  // Writes a key, a space and the value, so each value has to fit on one line. The seed is not
  // sent, as Lanza has already set it in the parent.
  std::ostringstream o;
  o << "ajustes " << c.Ajustes << "\nmanos " << c.Manos << "\neventos " << c.Eventos
    << "\ncomprobaciones " << c.Comprobaciones << "\nlienzos " << c.Lienzos << "\nviolaciones "
    << c.Violaciones << "\natasco " << c.Atasco << "\ncarpeta " << c.Carpeta << "\n";
  for (const std::string& p : c.Primeras) o << "v " << p << "\n";
  return o.str();
}

// Reverses Serializa; lines with an unknown key are ignored. Violaciones is added to what the
// parent already holds, while the other figures are replaced.
void Deserializa(const std::string& t, CifrasTormenta& c) {
  std::istringstream in(t);
  for (std::string l; std::getline(in, l);) {
    const std::size_t e = l.find(' ');
    // Cuts at the first space only, so the value keeps its own spaces. A line without any is all
    // key with an empty value.
    const std::string k = l.substr(0, e), v = e == std::string::npos ? "" : l.substr(e + 1);
    if (k == "ajustes") c.Ajustes = v;
    else if (k == "manos") c.Manos = std::stol(v);
    else if (k == "eventos") c.Eventos = std::stol(v);
    else if (k == "comprobaciones") c.Comprobaciones = std::stol(v);
    else if (k == "lienzos") c.Lienzos = std::stol(v);
    else if (k == "violaciones") c.Violaciones += std::stol(v);
    else if (k == "atasco") c.Atasco = v;
    else if (k == "carpeta") c.Carpeta = v;
    else if (k == "v") c.Primeras.push_back(v);
  }
}

// A running child as the parent sees it. fd is the reading end of its pipe, open until Recoge
// closes it, and salida grows piece by piece until it can be parsed whole.
struct Hijo {
  pid_t pid = -1;
  int fd = -1;
  std::string salida;
  CifrasTormenta cifras;
  std::chrono::steady_clock::time_point inicio;
};

Hijo Lanza(std::uint64_t semilla, int manos) {
  int tubo[2];
  if (::pipe(tubo) != 0) throw std::runtime_error("sin tubería para la tormenta");
  // Empties the stdio buffers before the fork; otherwise the child would inherit pending text and
  // could print it a second time.
  std::fflush(nullptr);
  Hijo h;
  h.cifras.Semilla = semilla;
  h.inicio = std::chrono::steady_clock::now();
  h.pid = ::fork();
  if (h.pid < 0) throw std::runtime_error("no se puede lanzar la tormenta");
  // The child never returns to the caller: it ends in _exit, which skips the exit handlers and
  // static destructors copied from the parent.
  if (h.pid == 0) {
    ::close(tubo[0]);
    CifrasTormenta c;
    try {
      c = JuegaTormenta(semilla, manos);
    } catch (const std::exception& e) {
      // Nothing was returned, so c still holds its defaults; one violation keeps it from passing
      // as a clean storm.
      c.Violaciones = 1;
      c.Primeras = {std::string("no arranca: ") + e.what()};
    }
    const std::string t = Serializa(c);
    for (std::size_t hecho = 0; hecho < t.size();) {
      // write may take fewer bytes than asked for, so the loop goes on from where it stopped.
      const ssize_t n = ::write(tubo[1], t.data() + hecho, t.size() - hecho);
      if (n <= 0) break;
      hecho += static_cast<std::size_t>(n);
    }
    ::close(tubo[1]);
    ::_exit(0);
  }
  ::close(tubo[1]);
  // The parent has closed its writing end by now. If it kept it, reading would not reach the end
  // when the child finishes.
  h.fd = tubo[0];
  return h;
}

// El hijo ha terminado (o se le ha terminado): sus cifras, con lo que le pasó.
void Recoge(Hijo& h, bool vencido) {
  ::close(h.fd);
  // Must come before waitpid, which would otherwise block on a child that is hung.
  if (vencido) ::kill(h.pid, SIGKILL);
  int estado = 0;
  ::waitpid(h.pid, &estado, 0);
  Deserializa(h.salida, h.cifras);
  std::string fallo;
  // Tested first because a child killed for being late also shows up as ended by a signal.
  if (vencido)
    fallo = "no acabó a tiempo (¿un bucle que no espera?)";
  else if (WIFSIGNALED(estado))
    fallo = "el juego murió con la señal " + std::to_string(WTERMSIG(estado));
  else if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
    fallo = "el juego salió con " + std::to_string(WEXITSTATUS(estado));
  else if (h.salida.empty())
    fallo = "el juego acabó sin dar cuentas";
  if (!fallo.empty()) {
    ++h.cifras.Violaciones;
    h.cifras.Primeras.push_back(fallo);
  }
}

}  // namespace

void Tormentas(const std::vector<std::uint64_t>& semillas, int manos, int trabajos,
               int segundos, const std::function<void(const CifrasTormenta&)>& alAcabar) {
  std::vector<Hijo> vivos;
  std::size_t siguiente = 0;
  while (siguiente < semillas.size() || !vivos.empty()) {
    // At least one child is allowed even if trabajos is 0 or negative; with none the outer loop
    // would not advance.
    while (siguiente < semillas.size() && static_cast<int>(vivos.size()) < std::max(1, trabajos))
      vivos.push_back(Lanza(semillas[siguiente++], manos));
    // Rebuilt in each round so that fds[i] belongs to vivos[i]. The 500 ms limit on poll lets the
    // deadline be checked when no child writes.
    std::vector<pollfd> fds;
    for (const Hijo& h : vivos) fds.push_back({h.fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), 500);
    // Goes backwards so that erasing entry i does not move those still to be visited, which would
    // break the match with fds.
    for (std::size_t i = vivos.size(); i-- > 0;) {
      Hijo& h = vivos[i];
      bool acabado = false;
      // POLLHUP counts as well, so that a closed pipe is read: any remaining data comes out first,
      // at most 4096 bytes a round, and then a 0 marks the end.
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        char b[4096];
        const ssize_t n = ::read(h.fd, b, sizeof b);
        if (n > 0)
          h.salida.append(b, static_cast<std::size_t>(n));
        else
          acabado = true;
      }
      const bool vencido =
          !acabado && std::chrono::steady_clock::now() - h.inicio > std::chrono::seconds(segundos);
      if (acabado || vencido) {
        Recoge(h, vencido);
        // Runs in the parent, in the order the storms finish and not in that of the seeds.
        alAcabar(h.cifras);
        vivos.erase(vivos.begin() + static_cast<long>(i));
      }
    }
  }
}
