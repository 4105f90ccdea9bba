#include "honesto/mundos.h"

#include <bit>

namespace limpio {

namespace {

constexpr std::uint32_t Todas = (1u << 28) - 1;

// Cuántas candidatas tiene j ahora: con dos o más ha elegido, salvo con su
// última ficha, que va por su primera pinta (lo que el juego anota).
bool ConEleccion(const ManoBits& m, int j) {
  if (m.NumJugada == 1) return false;
  const int e1 = m.Extremos[1], e2 = m.Extremos[2];
  if (!EsPinta(e1) || !EsPinta(e2)) return false;
  const int n = m.Recuento.EnMano[e1][j] + (e1 != e2 ? m.Recuento.EnMano[e2][j] : 0);
  return n > 1 && (n > 2 || m.NumFichas[j] != 1);
}

double Fallo(const VistaPublica& v, const Modelo& modelo, int i) {
  if (v.TipoJuego[i] == 2) return modelo.FalloPersona;
  return v.ClaseJugador[i] == JuegaLimpio ? modelo.FalloLimpio : modelo.FalloAutomatico;
}

}  // namespace

void Prepara(const VistaPublica& v, Conocimiento& k) {
  k = Conocimiento{};
  const int yo = k.yo = v.Asiento;
  std::uint32_t mias = 0;
  for (int s = 0; s < 7; ++s)
    if (EsPinta(v.Mano[s][0]) && EsPinta(v.Mano[s][1]))
      mias |= 1u << NumeroFicha(v.Mano[s][0], v.Mano[s][1]);
  // Los extremos de cada momento, para saber qué dice cada pase.
  int e1 = SinPinta, e2 = SinPinta;
  std::uint32_t vistas = mias;
  for (int n = 0; n < v.NumJugadas; ++n) {
    const JugadaVista& r = v.Jugadas[n];
    const int i = r.Jugador;
    if (i < 1 || i > 4) continue;
    if (r.Lado == SinPinta) {
      if (EsPinta(e1)) k.prohibidas[i] |= BitsFichas.Pinta[e1];
      if (EsPinta(e2)) k.prohibidas[i] |= BitsFichas.Pinta[e2];
      continue;
    }
    if (!EsPinta(r.FichaA) || !EsPinta(r.FichaB)) continue;
    const std::uint32_t bit = 1u << NumeroFicha(r.FichaA, r.FichaB);
    k.puestas[i] |= bit;
    vistas |= bit;
    if (n == 0) {
      e1 = r.FichaB;
      e2 = r.FichaA;
    } else if (r.Lado == 1) {
      e1 = r.FichaB;
    } else {
      e2 = r.FichaB;
    }
  }
  k.e1 = e1;
  k.e2 = e2;
  k.desconocidas = Todas & ~vistas;
  // Con "Puede devolverlas" un automático con cinco dobles o más habría
  // pedido repartir de nuevo.
  for (int i = 1; i <= 4; ++i)
    k.topeDobles[i] = i != yo && v.CincoDobles == 2 && v.TipoJuego[i] != 2;

  int total = 0, c = 0;
  for (int i = 1; i <= 4; ++i) {
    if (i == yo) continue;
    k.silla[c] = i;
    k.cupo[c] = v.NumFichas[i] < 0 ? 0 : v.NumFichas[i] > 7 ? 7 : v.NumFichas[i];
    total += k.cupo[c++];
  }
  for (std::uint32_t m = k.desconocidas; m != 0 && k.n < 21; m &= m - 1) k.ficha[k.n++] = std::countr_zero(m);
  if (c != 3 || total != k.n || std::popcount(k.desconocidas) != k.n) return;

  // cuentas[f][a][b]: repartos de las fichas f.. con a y b sitios libres en
  // las dos primeras sillas (la tercera, lo que quede).
  auto cabe = [&](int f, int s) { return ((k.prohibidas[k.silla[s]] >> k.ficha[f]) & 1u) == 0; };
  k.cuentas[k.n][0][0] = 1;
  for (int f = k.n - 1; f >= 0; --f) {
    const int quedan = k.n - f;
    for (int a = 0; a <= k.cupo[0] && a <= quedan; ++a)
      for (int b = 0; b <= k.cupo[1] && a + b <= quedan; ++b) {
        const int r = quedan - a - b;
        if (r > k.cupo[2]) continue;
        double x = 0;
        if (a > 0 && cabe(f, 0)) x += k.cuentas[f + 1][a - 1][b];
        if (b > 0 && cabe(f, 1)) x += k.cuentas[f + 1][a][b - 1];
        if (r > 0 && cabe(f, 2)) x += k.cuentas[f + 1][a][b];
        k.cuentas[f][a][b] = x;
      }
  }
  k.posible = k.cuentas[0][k.cupo[0]][k.cupo[1]] > 0;
}

void Reparte(const VistaPublica& v, const Conocimiento& k, azar::Generador& g, std::uint32_t manos[5]) {
  for (int i = 0; i <= 4; ++i) manos[i] = 0;
  for (int s = 0; s < 7; ++s) {
    const int a = v.Mano[s][0], b = v.Mano[s][1];
    if (!EsPinta(a) || !EsPinta(b)) continue;
    const std::uint32_t bit = 1u << NumeroFicha(a, b);
    if (!(k.puestas[k.yo] & bit)) manos[k.yo] |= bit;
  }
  int a = k.cupo[0], b = k.cupo[1];
  if (!k.posible) {
    // Una vista que no cuadra: se reparte sin mirar los pases.
    int libres[3] = {k.cupo[0], k.cupo[1], k.cupo[2]};
    for (int f = 0; f < k.n; ++f) {
      int s;
      do s = static_cast<int>(g.Menor(3));
      while (libres[s] == 0 && libres[0] + libres[1] + libres[2] > 0);
      if (libres[s] == 0) break;
      --libres[s];
      manos[k.silla[s]] |= 1u << k.ficha[f];
    }
    return;
  }
  for (int f = 0; f < k.n; ++f) {
    const int quedan = k.n - f, r = quedan - a - b;
    const std::uint32_t bit = 1u << k.ficha[f];
    const double p0 = (a > 0 && !(k.prohibidas[k.silla[0]] & bit)) ? k.cuentas[f + 1][a - 1][b] : 0;
    const double p1 = (b > 0 && !(k.prohibidas[k.silla[1]] & bit)) ? k.cuentas[f + 1][a][b - 1] : 0;
    const double p2 = (r > 0 && !(k.prohibidas[k.silla[2]] & bit)) ? k.cuentas[f + 1][a][b] : 0;
    const double x = g.Real() * (p0 + p1 + p2);
    int s = x < p0 ? 0 : x < p0 + p1 ? 1 : 2;
    // Por si el redondeo cae en una silla sin repartos.
    if (s == 2 && p2 == 0) s = p1 > 0 ? 1 : 0;
    if (s == 1 && p1 == 0) s = p0 > 0 ? 0 : 2;
    if (s == 0) --a;
    if (s == 1) --b;
    manos[k.silla[s]] |= bit;
  }
}

bool Construye(const VistaPublica& v, const Conocimiento& k, const std::uint32_t manos[5],
               const Modelo& modelo, azar::Generador& g, ManoBits& m, double& peso) {
  peso = 1;
  const int yo = k.yo;
  for (int i = 1; i <= 4; ++i)
    if (k.topeDobles[i] && std::popcount((manos[i] | k.puestas[i]) & BitsDobles) > 4) return false;
  // Las manos de la salida: la propia en el orden de sus huecos; las otras,
  // que no se ven, por número de ficha.
  int pintas[5][7][2];
  for (int i = 1; i <= 4; ++i) {
    if (i == yo) {
      for (int s = 0; s < 7; ++s) {
        pintas[i][s][0] = v.Mano[s][0];
        pintas[i][s][1] = v.Mano[s][1];
      }
      continue;
    }
    std::uint32_t t = manos[i] | k.puestas[i];
    for (int s = 0; s < 7; ++s) {
      if (t == 0) {
        pintas[i][s][0] = pintas[i][s][1] = SinPinta;
        continue;
      }
      const int f = std::countr_zero(t);
      t &= t - 1;
      pintas[i][s][0] = PintasFicha.Mayor[f];
      pintas[i][s][1] = PintasFicha.Menor[f];
    }
  }
  m = ManoBits{};
  m.Sentido = v.Sentido;
  m.NumMano = v.NumMano;
  m.PrimeraMano = v.PrimeraMano;
  m.TurnoSalida = v.TurnoSalida;
  m.PuntosGanador = v.PuntosGanador;
  m.EmpateGana = v.EmpateGana;
  for (int i = 1; i <= 4; ++i) m.Nivel[i] = v.Nivel[i];
  motor::Reparte(m, pintas, v.Salidor);
  // El desempate de la salida del salidor se sortea; el propio se sabe.
  if (v.Salidor != yo) motor::OrdenaSalida(m, static_cast<int>(g.Menor(3)) + 1);
  if (yo >= 1 && yo <= 4)
    for (int r = 1; r <= 7; ++r) m.OrdenPalos[r][yo] = v.OrdenPalos[r];

  motor::Avanza(m);
  for (int n = 0; n < v.NumJugadas; ++n) {
    const JugadaVista& r = v.Jugadas[n];
    const int j = m.JugadorActual;
    if (r.Jugador != j) return false;
    bool eleccion;
    if (j != yo && (n == 0 || ConEleccion(m, j))) {
      // Lo que habría jugado el automático con este reparto.
      const eleccion::Resultado e = motor::Elige(m);
      eleccion = e.ConEleccion;
      const bool igual = r.Lado == SinPinta
                             ? e.Lado == SinPinta
                             : e.A == r.FichaA && e.B == r.FichaB &&
                                   (e.Lado == r.Lado || m.Extremos[1] == m.Extremos[2] || n == 0);
      if (!igual) peso *= Fallo(v, modelo, j);
    } else {
      eleccion = ConEleccion(m, j);
    }
    if (r.Lado != SinPinta) {
      const int t = NumeroFicha(r.FichaA, r.FichaB);
      if (!EsPinta(r.FichaA) || !EsPinta(r.FichaB) || m.Recuento.Dueno[t] != j) return false;
    }
    motor::Juega(m, r.FichaA, r.FichaB, r.Lado, eleccion);
    motor::Avanza(m);
  }
  if (m.JugadorActual != yo) return false;
  for (int i = 1; i <= 4; ++i)
    m.Nivel[i] = static_cast<Entero>(modelo.NivelesDeLaMesa && i != yo && v.TipoJuego[i] != 2 &&
                                             v.ClaseJugador[i] != JuegaLimpio
                                         ? v.Nivel[i]
                                         : modelo.NivelSimulado);
  return true;
}

}  // namespace limpio
