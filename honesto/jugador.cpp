/*
 * Picks a domino move for one seat by simulation, using only what that seat can see. EligeLimpia
 * turns the view into a limpio::Conocimiento, lists the playable candidates and, when there is a
 * real choice, deals the hidden tiles many times. Each deal becomes an engine hand with a weight,
 * and every candidate is played to the end on its own copy of it. The weighted averages decide the
 * move. The knowledge must be prepared before listing candidates or dealing, since both read it.
 */
#include "honesto/jugador.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "honesto/mundos.h"
#include "honesto/valor.h"
#include "motor/azar.h"
#include "motor/mano.h"

int MuestrasPorDefecto() { return 2000; }

// The level is clamped to 0..100 and squared: 50 gives 2000 * 0.25 = 500 samples, and 0 gives the
// floor of 4.
int MuestrasDeNivel(int nivel) {
  const double n = nivel < 0 ? 0 : nivel > 100 ? 1 : nivel / 100.0;
  return std::max(4, static_cast<int>(std::lround(MuestrasPorDefecto() * n * n)));
}

namespace {

// Las candidatas de la silla, en el orden de su mano, como las cuenta el
// jugador automático: hueco a hueco, primero la pinta de arriba.
int Candidatas(const VistaPublica& v, const limpio::Conocimiento& k, Estimacion c[14]) {
  const int yo = v.Asiento;
  int n = 0;
  auto sinPoner = [&](int s, int& a, int& b) {
    a = v.Mano[s][0];
    b = v.Mano[s][1];
    return EsPinta(a) && EsPinta(b) && !((k.puestas[yo] >> NumeroFicha(a, b)) & 1u);
  };
  if (v.NumJugadas == 0) {
    bool seis = false;
    for (int s = 0; s < 7; ++s) seis |= v.Mano[s][0] == 6 && v.Mano[s][1] == 6;
    // A forced opening leaves a single candidate, so EligeLimpia answers without simulating.
    if (SaleObligadoConSeisDoble(v.NumMano, v.PrimeraMano, v.TurnoSalida, seis)) {
      c[0].A = c[0].B = 6;
      c[0].Lado = 1;
      return 1;
    }
    for (int s = 0; s < 7; ++s) {
      int a, b;
      if (!sinPoner(s, a, b)) continue;
      c[n].A = static_cast<Entero>(a);
      c[n].B = static_cast<Entero>(b);
      c[n].Lado = 1;
      ++n;
    }
    return n;
  }
  const int e1 = k.e1, e2 = k.e2;
  if (!EsPinta(e1) || !EsPinta(e2)) return 0;
  for (int s = 0; s < 7; ++s) {
    int a, b;
    if (!sinPoner(s, a, b)) continue;
    for (int vez = 0; vez < 2; ++vez) {
      // x is the pip that joins the table and y the one left open. With ends 5 and 3, tile 5-3
      // gives 5-3 on side 1 and 3-5 on side 2. A double is tried once, and if both ends are equal
      // the move is listed only for side 2.
      const int x = vez == 0 ? a : b, y = vez == 0 ? b : a;
      if ((vez == 1 && a == b) || (x != e1 && x != e2)) continue;
      c[n].A = static_cast<Entero>(x);
      c[n].B = static_cast<Entero>(y);
      c[n].Lado = static_cast<Entero>(x == e2 ? 2 : 1);
      ++n;
    }
  }
  // La última ficha que cabe en los dos extremos va por su primera pinta:
  // las dos dan el dominó.
  if (n == 2 && v.NumFichas[yo] == 1) n = 1;
  return n;
}

}  // namespace

EleccionLimpia EligeLimpia(const VistaPublica& v, const Presupuesto& p, std::uint64_t semilla) {
  using Reloj = std::chrono::steady_clock;
  const Reloj::time_point inicio = Reloj::now();
  EleccionLimpia r;
  const int yo = v.Asiento;
  if (yo < 1 || yo > 4) return r;
  limpio::Conocimiento k;
  limpio::Prepara(v, k);
  const int n = r.NumCandidatas = Candidatas(v, k, r.Candidatas);
  if (n == 0) return r;  // pasa
  r.Elegida = 0;
  if (n > 1) {
    const limpio::TablaPartida& tabla =
        limpio::TablaDe(v.SistemaAnotacion, v.PuntosGanador, v.EmpateGana, v.PuntosPartida);
    const int pareja = ParejaDe(yo);
    // Points each pair still needs, which is how the table is indexed.
    const int nos = v.PuntosPartida - (pareja == 1 ? v.TotalPareja1 : v.TotalPareja2);
    const int ellos = v.PuntosPartida - (pareja == 1 ? v.TotalPareja2 : v.TotalPareja1);
    const limpio::Modelo modelo;
    const int muestras = p.Muestras > 0 ? p.Muestras : MuestrasPorDefecto();
    azar::Generador g(semilla);
    double peso = 0, valor[14] = {}, gana[14] = {}, puntos[14] = {};
    // Un reparto que no se puede jugar no cuenta; tras muchos, se deja.
    for (int intentos = 0; r.Muestras < muestras && intentos < 4 * muestras + 64; ++intentos) {
      // The stop flag and the clock count only after one valid deal, so an early stop still has an
      // estimate to choose by.
      if (r.Muestras > 0) {
        if (p.Parar && p.Parar->load(std::memory_order_relaxed)) break;
        if (p.TopeSegundos > 0 &&
            std::chrono::duration<double>(Reloj::now() - inicio).count() > p.TopeSegundos)
          break;
      }
      std::uint32_t manos[5];
      limpio::Reparte(v, k, g, manos);
      ManoBits mundo;
      double w;
      // A rejected deal spends an attempt but not a sample: with 2000 samples the loop gives up
      // after 8064 attempts.
      if (!limpio::Construye(v, k, manos, modelo, g, mundo, w)) continue;
      ++r.Muestras;
      peso += w;
      for (int c = 0; c < n; ++c) {
        const Estimacion& e = r.Candidatas[c];
        // All candidates start from the same deal, so their differences come from the move and not
        // from luck; the copy keeps mundo intact for the next one.
        ManoBits m = mundo;
        motor::Juega(m, e.A, e.B, e.Lado, v.NumJugadas > 0);
        // The tile just played may end the hand, so this is checked before passing the turn.
        FinDeMano f = motor::MiraFin(m);
        if (!f.Acabada) {
          motor::Avanza(m);
          f = motor::JuegaHastaElFinal(m);
        }
        valor[c] += w * tabla.Vale(f, pareja, nos, ellos);
        gana[c] += w * (f.Repetida ? 0.5 : f.Pareja == pareja ? 1.0 : 0.0);
        puntos[c] += w * (f.Pareja == pareja ? f.Puntos : -f.Puntos);
      }
    }
    // If no deal was valid, the estimates stay at zero and the first candidate stands.
    if (peso > 0) {
      for (int c = 0; c < n; ++c) {
        Estimacion& e = r.Candidatas[c];
        e.Valor = valor[c] / peso;
        e.GanaMano = gana[c] / peso;
        e.Puntos = puntos[c] / peso;
        // The strict comparison leaves ties with the earlier candidate.
        if (e.Valor > r.Candidatas[r.Elegida].Valor) r.Elegida = c;
      }
    }
  }
  const Estimacion& e = r.Candidatas[r.Elegida];
  r.A = e.A;
  r.B = e.B;
  r.Lado = e.Lado;
  r.Segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
  return r;
}

std::uint64_t SemillaDeVista(const VistaPublica& v, std::uint64_t semillaPartida) {
  unsigned char bytes[sizeof v];
  std::memcpy(bytes, &v, sizeof v);
  std::uint64_t h = 1469598103934665603ull;
  // Multiplying after each byte makes the result depend on the position of the bytes as well as
  // their values.
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  std::uint64_t x = h ^ azar::Rota(semillaPartida, 29);
  return azar::SplitMix(x);
}
