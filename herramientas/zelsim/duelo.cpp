/*
 * Measures which of two kinds of player wins more by playing each double with the same deals and
 * swapped seats. JuegaDuelo tries the settings, forks the processes, waits for them all and then
 * reads what they left in a temporary folder. JuegaParte plays one process's share and writes
 * lines marked P for a game and A or B for a decision time. PresDuelo makes the deals match by
 * setting the random state when the game asks for the clock. TextoDuelo turns the totals into a
 * readable summary and a JSON line.
 */
#include "herramientas/zelsim/duelo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/azar.h"
#include "core/bucle.h"
#include "core/estado.h"
#include "herramientas/zelsim/simulador.h"
#include "core/limpio.h"

namespace {

// Lo de una partida, tal como lo manda un proceso al que reúne.
struct Partida {
  long doble = 0;
  int vez = 0;
  bool ganaA = false;
  long manos = 0, tantosA = 0, tantosB = 0;
};

// Cada reparto sale de la partida doble, del número de mano y de cuántas
// veces se ha repartido ese número en la partida (una mano repetida tras un
// empate, o con cinco dobles, se reparte de nuevo): las dos partidas de una
// doble tienen los mismos repartos, se juegue como se juegue.
struct PresDuelo : PresSinMesa {
  std::uint64_t semilla = 0;
  long doble = 0;
  std::vector<int> repartos[2];
  int vez = 0;
  long decisiones = 0;
  // Index 0 is unused. An entry is null for a seat whose decisions are not timed.
  std::vector<float>* tiempos[5] = {};  // por silla, los de quien juega limpio

  // Gives no time: it uses the call to refill the random state, and the count of deals is right
  // only if the game asks once per deal.
  double Reloj() override {
    // The number of the hand about to be dealt; the floor of 0 keeps a negative number from
    // turning into a huge index.
    const std::size_t mano = static_cast<std::size_t>(std::max(0, Juego.NumMano + 1));
    if (repartos[vez].size() <= mano) repartos[vez].resize(mano + 1, 0);
    // The deal count takes the low 8 bits, the hand the next 16 and the double those above, so
    // they do not overlap below 256 deals and 65536 hands. Double 3, hand 2, first deal gives
    // 50331648 + 512 + 0, mixed into the seed. vez is left out on purpose: with it the two games
    // would get different deals.
    std::uint64_t x = semilla ^ (static_cast<std::uint64_t>(doble) << 24) ^
                      (static_cast<std::uint64_t>(mano) << 8) ^
                      static_cast<std::uint64_t>(repartos[vez][mano]++);
    for (auto& e : azar::Estado) e = azar::SplitMix(x);
    return 0;
  }
  void JugadaHecha() override {
    // With the count unchanged, this play came without a new clean choice, and the last one
    // recorded would be timed twice.
    if (EleccionesLimpias() == decisiones) return;
    decisiones = EleccionesLimpias();
    const EleccionLimpia& e = UltimaEleccionLimpia();
    const int j = Juego.JugadorActual;
    if (e.NumCandidatas > 1 && j >= 1 && j <= 4 && tiempos[j])
      tiempos[j]->push_back(static_cast<float>(e.Segundos));
  }
};

// A clean player is set to level 100 whatever x.Nivel says. The number of samples is only noted in
// muestras, which the caller passes on once the four seats are filled.
void PonJugador(const JugadorDuelo& x, int silla, int (&muestras)[5]) {
  Juego.TipoJuego[silla] = 1;
  Juego.ClaseJugador[silla] = x.Limpio ? JuegaLimpio : VeTodas;
  Juego.Nivel[silla] = static_cast<Entero>(x.Limpio ? 100 : x.Nivel);
  muestras[silla] = x.Muestras;
}

// Juega las dobles del proceso (las de número k con k % procesos == resto) y
// escribe lo de cada una en el fichero.
void JuegaParte(const OpcionesDuelo& o, int resto, const std::string& fichero) {
  PreparaRegistro();
  for (const auto& [nombre, valores] : o.Ajustes) PonAjuste(nombre, valores);
  Juego.Velocidad = 100;
  // A snapshot with the settings applied. Each game starts from a copy, so scores and flags of one
  // do not leak into the next.
  RegistroJuego base = Juego;
  base.HistorialManos.clear();
  PonSemillaBase(o.Semilla);
  PresDuelo pres;
  // Depends on the duel's seed alone, so a given double gets the same deals however many processes
  // share the work.
  pres.semilla = azar::Rota(o.Semilla, 17) ^ 0xD0B1Eull;
  Presentacion* antes = Pres;
  Pres = &pres;
  std::vector<float> tiemposA, tiemposB;
  std::ofstream f(fichero);
  // With 4 processes, number 1 plays doubles 1, 5, 9 and so on. Procesos must be at least 1 or d
  // would not advance; JuegaDuelo sees to it.
  for (long d = resto; d < o.Dobles; d += o.Procesos) {
    pres.doble = d;
    // Both counters restart with the double, so that its two games count their deals from the same
    // point.
    pres.repartos[0].clear();
    pres.repartos[1].clear();
    for (int vez = 0; vez < 2; ++vez) {
      pres.vez = vez;
      std::vector<RegistroMano> manos;
      // The history is taken out before the assignment and put back after it, so that copying base
      // does not replace it with an empty one.
      manos.swap(Juego.HistorialManos);
      Juego = base;
      Juego.HistorialManos.swap(manos);
      // Primero A en las sillas 2 y 4 (pareja 1), luego en la 1 y la 3.
      int muestras[5] = {};
      for (int s = 1; s <= 4; ++s) {
        // In the first game A is pair 1. In the second both comparisons turn, so A gets the seats
        // whose pair is not 1.
        const bool deA = (ParejaDe(s) == 1) == (vez == 0);
        PonJugador(deA ? o.A : o.B, s, muestras);
        pres.tiempos[s] = (deA ? o.A : o.B).Limpio ? (deA ? &tiemposA : &tiemposB) : nullptr;
      }
      PonPresupuestos(muestras);
      ComienzaPartida();
      Partida p;
      p.doble = d;
      p.vez = vez;
      const int parejaA = vez == 0 ? 1 : 2;
      p.ganaA = Juego.UltimaParejaGanadora == parejaA;
      p.manos = Juego.NumMano;
      // Hands are numbered from 1 in the history. Points belong to pairs 1 and 2, so they go to A
      // or B according to where A sat in this game.
      for (int m = 1; m <= Juego.NumMano; ++m) {
        const RegistroMano& h = Juego.HistorialManos[static_cast<std::size_t>(m)];
        (parejaA == 1 ? p.tantosA : p.tantosB) += h.PuntosP1;
        (parejaA == 1 ? p.tantosB : p.tantosA) += h.PuntosP2;
      }
      // JuegaDuelo reads these fields back in this same order; the two must change together.
      f << "P " << p.doble << ' ' << p.vez << ' ' << p.ganaA << ' ' << p.manos << ' ' << p.tantosA
        << ' ' << p.tantosB << '\n';
    }
  }
  for (float t : tiemposA) f << "A " << t << '\n';
  for (float t : tiemposB) f << "B " << t << '\n';
  Pres = antes;
}

// Sorts its own copy and takes one element without interpolating. With 10 values, 0.5 gives index
// 5, and 1.0 would give 10, which is cut to 9, the maximum. An empty list gives 0.
double Cuantil(std::vector<float> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
  return v[k];
}

}  // namespace

std::string JugadorDuelo::Nombre() const {
  if (Limpio)
    return "juega limpio (" + std::to_string(Muestras > 0 ? Muestras : MuestrasPorDefecto()) +
           " repartos)";
  return "ve todas las fichas (nivel " + std::to_string(Nivel) + ")";
}

// "limpio:50" gives 50 samples and "todas" alone keeps level 100. j is untouched if the class is
// unknown, but it may already be reset when the number is the part that fails.
bool LeeJugadorDuelo(const std::string& t, JugadorDuelo& j) {
  const std::size_t dos = t.find(':');
  const std::string clase = t.substr(0, dos), numero = dos == std::string::npos ? "" : t.substr(dos + 1);
  // At most six digits, so stoi cannot overflow. An empty number, as in "limpio:", does not pass.
  const bool cifras = !numero.empty() && numero.size() < 7 &&
                      numero.find_first_not_of("0123456789") == std::string::npos;
  if (clase == "limpio") {
    j = JugadorDuelo{};
    j.Limpio = true;
    if (dos == std::string::npos) return true;
    // Zero is refused here because in Muestras it stands for the default number; a level of 0
    // below is accepted.
    if (!cifras || std::stoi(numero) < 1) return false;
    j.Muestras = std::stoi(numero);
    return true;
  }
  if (clase == "todas") {
    j = JugadorDuelo{};
    if (dos == std::string::npos) return true;
    if (!cifras || std::stoi(numero) > 100) return false;
    j.Nivel = std::stoi(numero);
    return true;
  }
  return false;
}

ResultadoDuelo JuegaDuelo(const OpcionesDuelo& o) {
  // Los ajustes se prueban antes de repartir el trabajo.
  PreparaRegistro();
  for (const auto& [nombre, valores] : o.Ajustes) PonAjuste(nombre, valores);

  const auto t0 = std::chrono::steady_clock::now();
  const int procesos = std::max(1, o.Procesos);
  // A writable array, since mkdtemp replaces the XXXXXX in place.
  char plantilla[] = "/tmp/zelduelo.XXXXXX";
  if (!::mkdtemp(plantilla)) throw ErrorEntrada("no se puede crear una carpeta temporal");
  const std::string carpeta = plantilla;
  std::vector<pid_t> hijos;
  for (int k = 0; k < procesos; ++k) {
    OpcionesDuelo parte = o;
    parte.Procesos = procesos;
    const std::string fichero = carpeta + "/" + std::to_string(k);
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Exceptions are caught inside the child so that they do not unwind into its copy of the
      // parent's code; the exit code carries the failure instead.
      int codigo = 0;
      try {
        JuegaParte(parte, k, fichero);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "zelsim: proceso %d: %s\n", k, e.what());
        codigo = 1;
      }
      // _exit does not empty the stdio buffers, so the error message is flushed first.
      std::fflush(nullptr);
      ::_exit(codigo);
    }
    if (pid < 0) throw ErrorEntrada("no se puede crear otro proceso");
    hijos.push_back(pid);
  }
  bool fallo = false;
  // Waits for all the children even after one has failed, so that none is still writing when the
  // files are read and deleted.
  for (pid_t h : hijos) {
    int estado = 0;
    ::waitpid(h, &estado, 0);
    fallo |= !WIFEXITED(estado) || WEXITSTATUS(estado) != 0;
  }
  ResultadoDuelo r;
  // Games won by A in each double: 0, 1 or 2.
  std::vector<int> porDoble(static_cast<std::size_t>(o.Dobles), 0);
  long tantosA = 0, tantosB = 0;
  for (int k = 0; k < procesos; ++k) {
    const std::string fichero = carpeta + "/" + std::to_string(k);
    std::ifstream f(fichero);
    std::string linea;
    while (std::getline(f, linea)) {
      std::istringstream l(linea);
      char tipo;
      l >> tipo;
      if (tipo == 'P') {
        Partida p;
        l >> p.doble >> p.vez >> p.ganaA >> p.manos >> p.tantosA >> p.tantosB;
        ++r.Partidas;
        r.GanadasA += p.ganaA;
        r.Manos += p.manos;
        tantosA += p.tantosA;
        tantosB += p.tantosB;
        if (p.doble >= 0 && p.doble < o.Dobles) porDoble[static_cast<std::size_t>(p.doble)] += p.ganaA;
      } else {
        float t;
        l >> t;
        (tipo == 'A' ? r.TiemposA : r.TiemposB).push_back(t);
      }
    }
    ::unlink(fichero.c_str());
  }
  ::rmdir(carpeta.c_str());
  // Thrown only now, when the temporary files are already removed.
  if (fallo) throw ErrorEntrada("un proceso del duelo ha fallado");
  r.Dobles = o.Dobles;
  // Cada doble es una medida (0, 1/2 o 1): las dos partidas de una doble no
  // son independientes.
  double media = 0, var = 0;
  // With 4 doubles won 2, 1, 1 and 0 times the mean is 0.5 and the variance (0.25 + 0.25) / 3 =
  // 0.167. The margin is then 1.96 x sqrt(0.167 / 4), about 0.40, and the interval 0.10 to 0.90.
  for (int x : porDoble) media += x / 2.0;
  media /= static_cast<double>(std::max<long>(1, o.Dobles));
  for (int x : porDoble) var += (x / 2.0 - media) * (x / 2.0 - media);
  // Divides by n - 1, as for a sample. With a single double the divisor is held at 1 and the
  // variance is 0, so the interval shrinks to the mean.
  var /= static_cast<double>(std::max<long>(1, o.Dobles - 1));
  const double e = 1.959964 * std::sqrt(var / static_cast<double>(std::max<long>(1, o.Dobles)));
  r.TasaA = media;
  // The limits are not cut to the range 0 to 1, so few doubles may give one outside it.
  r.ICBajo = media - e;
  r.ICAlto = media + e;
  r.TantosPorManoA = r.Manos ? static_cast<double>(tantosA) / static_cast<double>(r.Manos) : 0;
  r.TantosPorManoB = r.Manos ? static_cast<double>(tantosB) / static_cast<double>(r.Manos) : 0;
  r.Segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

std::string TextoDuelo(const OpcionesDuelo& o, const ResultadoDuelo& r) {
  char b[2048];
  std::string t;
  std::snprintf(b, sizeof b,
                "duelo de %ld partidas dobles (%ld partidas, %ld manos) en %d procesos, semilla %llu\n"
                "  A: %s\n  B: %s\n"
                "  partidas ganadas por A: %ld de %ld: %.2f %% (IC del 95 %%: %.2f a %.2f)\n"
                "  tantos por mano: A %.2f, B %.2f\n",
                r.Dobles, r.Partidas, r.Manos, o.Procesos,
                static_cast<unsigned long long>(o.Semilla), o.A.Nombre().c_str(),
                o.B.Nombre().c_str(), r.GanadasA, r.Partidas, 100 * r.TasaA, 100 * r.ICBajo,
                100 * r.ICAlto, r.TantosPorManoA, r.TantosPorManoB);
  t += b;
  for (int k = 0; k < 2; ++k) {
    const std::vector<float>& v = k == 0 ? r.TiemposA : r.TiemposB;
    // A pair with no timed decisions gets no line, which also avoids dividing by zero in the mean.
    if (v.empty()) continue;
    double suma = 0;
    for (float x : v) suma += x;
    std::snprintf(b, sizeof b,
                  "  decisiones con elección de %c: %zu; ms por decisión: mediana %.2f, p99 %.2f, "
                  "máx %.2f, media %.2f\n",
                  k == 0 ? 'A' : 'B', v.size(), 1000 * Cuantil(v, 0.5), 1000 * Cuantil(v, 0.99),
                  1000 * Cuantil(v, 1.0), 1000 * suma / static_cast<double>(v.size()));
    t += b;
  }
  // Rates stay as fractions here, while the text above gives percentages. The times are those of A
  // alone, and 0 if it has none.
  std::snprintf(b, sizeof b,
                "{\"duelo\":{\"dobles\":%ld,\"partidas\":%ld,\"ganadas_a\":%ld,\"tasa_a\":%.5f,"
                "\"ic_bajo\":%.5f,\"ic_alto\":%.5f,\"manos\":%ld,\"tantos_mano_a\":%.3f,"
                "\"tantos_mano_b\":%.3f,\"mediana_ms_a\":%.3f,\"p99_ms_a\":%.3f,\"segundos\":%.1f}}\n",
                r.Dobles, r.Partidas, r.GanadasA, r.TasaA, r.ICBajo, r.ICAlto, r.Manos,
                r.TantosPorManoA, r.TantosPorManoB, 1000 * Cuantil(r.TiemposA, 0.5),
                1000 * Cuantil(r.TiemposA, 0.99), r.Segundos);
  t += b;
  return t;
}
