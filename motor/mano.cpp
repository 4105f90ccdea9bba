#include "motor/mano.h"

namespace motor {

namespace {

Entero E(int v) { return static_cast<Entero>(v); }

// Suma a la memoria de un jugador sobre una pinta (9 = sin pinta: nada).
void SumaSaber(ManoBits& m, int pinta, int jugador, int cantidad) {
  if (!EsPinta(pinta)) return;
  m.SaberPalo[pinta][jugador] = E(m.SaberPalo[pinta][jugador] + cantidad);
}

int DecenasDe(int puntos) { return puntos <= 0 ? 0 : (puntos - 1) / 10 + 1; }

}  // namespace

void Reparte(ManoBits& m, const int (&pintas)[5][7][2], int salidor) {
  m.Recuento = RecuentoFichas{};
  for (int j = 1; j <= 4; ++j) {
    m.NumFichas[j] = 0;
    m.Giradas[j] = 0;
    m.Huecos[j][0] = -1;
    for (int s = 1; s <= 7; ++s) {
      const int a = pintas[j][s - 1][0], b = pintas[j][s - 1][1];
      if (!EsPinta(a) || !EsPinta(b)) {
        m.Huecos[j][s] = -1;
        continue;
      }
      const int t = NumeroFicha(a, b);
      m.Huecos[j][s] = static_cast<signed char>(t);
      if (a < b) m.Giradas[j] |= 1u << t;
      DaEnRecuento(m.Recuento, j, t, a, b);
      ++m.NumFichas[j];
    }
    for (int p = 0; p <= 6; ++p) {
      m.CuentaPalo[p][j] = m.Recuento.EnMano[p][j];
      m.SaberPalo[p][j] = 0;
    }
    // Pintas de más a menos frecuentes; a igual cuenta, la más alta primero.
    for (int p = 0; p <= 6; ++p) {
      const int c = m.CuentaPalo[p][j];
      int antes = 0;
      for (int q = 0; q <= 6; ++q) {
        const int d = m.CuentaPalo[q][j];
        antes += (d > c) | ((d == c) & (q > p));
      }
      m.OrdenPalos[antes + 1][j] = E(p);
    }
  }
  m.Extremos[1] = m.Extremos[2] = SinPinta;
  m.FichasExtremo[1] = m.FichasExtremo[2] = 0;
  m.NumJugada = 0;
  m.Salidor = E(salidor);
  // Sin la vuelta: el primer paso del bucle lo lleva al salidor.
  m.JugadorActual = E(salidor - m.Sentido);
  m.SalidaA = m.SalidaB = 0;
  m.SegundaLado = m.SegundaB = 0;
}

void OrdenaSalida(ManoBits& m, int r) {
  const int s = m.Salidor;
  if (s < 1 || s > 4) return;
  auto iguales = [&] {
    return m.CuentaPalo[m.OrdenPalos[1][s]][s] == m.CuentaPalo[m.OrdenPalos[2][s]][s];
  };
  auto cambia = [&] {
    const Entero t = m.OrdenPalos[1][s];
    m.OrdenPalos[1][s] = m.OrdenPalos[2][s];
    m.OrdenPalos[2][s] = t;
  };
  if (iguales() && r == 1) cambia();
  if (iguales() && m.Recuento.Dueno[eleccion::NumeroDoble(m.OrdenPalos[1][s])] != s) cambia();
}

void Juega(ManoBits& m, int a, int b, int lado, bool conEleccion) {
  const int j = m.JugadorActual;
  if (lado == SinPinta) {
    // El que pasa no tiene ninguna de las dos pintas abiertas.
    const int e1 = m.Extremos[1], e2 = m.Extremos[2];
    SumaSaber(m, e1, j, -6);
    if (e2 != e1) SumaSaber(m, e2, j, -6);
    if (m.NumJugada == 2) m.SegundaLado = m.SegundaB = SinPinta;
    return;
  }
  if (m.NumJugada == 1) {
    lado = 1;  // la salida abre siempre por el extremo 1
  } else {
    // Con extremos iguales va al brazo más corto, con la pinta que casa delante.
    if (m.Extremos[1] == m.Extremos[2]) lado = m.FichasExtremo[1] < m.FichasExtremo[2] ? 1 : 2;
    if (a != m.Extremos[lado]) {
      const int t = a;
      a = b;
      b = t;
    }
  }
  m.NumFichas[j] = E(m.NumFichas[j] - 1);
  m.FichasExtremo[lado] = E(m.FichasExtremo[lado] + 1);
  m.Extremos[lado] = E(b);
  const int t = NumeroFicha(a, b);
  if (m.Recuento.Dueno[t] == j && !((m.Recuento.Mesa >> t) & 1u))
    MueveEnRecuento(m.Recuento, j, t, a, b, +1);

  if (m.NumJugada == 1) {
    // La salida abre los dos extremos y enseña las dos pintas.
    m.Extremos[2] = E(a);
    m.SalidaA = E(a);
    m.SalidaB = E(b);
    m.SaberPalo[a][j] = 4;
    m.SaberPalo[b][j] = 4;
    // La salida obligada del seis doble no dice nada más del jugador.
    if (m.NumMano == 1 && m.PrimeraMano == 1) return;
    SumaSaber(m, a, j, 3);
    SumaSaber(m, b, j, 3);
    return;
  }
  if (m.NumJugada == 2) {
    m.SegundaLado = E(lado);
    m.SegundaB = E(b);
  }
  // Tercera jugada sobre la pinta del doble de salida en vez de la que abrió
  // el segundo: al tercero le falta, o no le conviene, esa otra pinta.
  if (m.NumJugada == 3 && m.SalidaA == m.SalidaB && m.SegundaLado != SinPinta && a == m.SalidaA)
    SumaSaber(m, m.SegundaB, j, -2);
  if (!conEleccion) return;
  // Un doble suma 1 a su pinta; otra ficha, -2 a la tapada y 3 a la abierta.
  if (a == b) {
    SumaSaber(m, a, j, 1);
  } else {
    SumaSaber(m, a, j, -2);
    SumaSaber(m, b, j, 3);
  }
}

FinDeMano MiraFin(const ManoBits& m) {
  FinDeMano f;
  const int j = m.JugadorActual;
  const bool domino = m.NumFichas[j] == 0;
  const int e = m.Extremos[1];
  const bool cierre = e == m.Extremos[2] && EsPinta(e) && m.Recuento.Puestas[e] == 7;
  if (!domino && !cierre) return f;
  f.Acabada = true;
  f.Domino = domino;
  const Entero* p = m.Recuento.Puntos;
  const int s1 = p[2] + p[4], s2 = p[1] + p[3];
  int ganadora;
  if (domino) {
    ganadora = ParejaDe(j);
  } else if (s1 != s2) {
    ganadora = s1 < s2 ? 1 : 2;
  } else if (m.EmpateGana == 2) {
    ganadora = ParejaDe(m.Salidor);
  } else if (m.EmpateGana == 3) {
    ganadora = 3 - ParejaDe(m.Salidor);
  } else {
    f.Repetida = true;
    return f;
  }
  int puntos = s1 + s2;
  if (domino && m.PuntosGanador == 2) puntos = ganadora == 1 ? s2 : s1;
  f.Pareja = ganadora;
  f.Puntos = puntos;
  f.Decenas = DecenasDe(puntos);
  return f;
}

FinDeMano JuegaHastaElFinal(ManoBits& m) {
  for (;;) {
    const eleccion::Resultado r = Elige(m);
    Juega(m, r.A, r.B, r.Lado, r.ConEleccion);
    const FinDeMano f = MiraFin(m);
    if (f.Acabada) return f;
    Avanza(m);
  }
}

}  // namespace motor
