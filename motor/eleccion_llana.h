// La versión llana de la puntuación del jugador automático que ve todas las
// fichas: cada regla tal como se dice, con los recuentos de una pinta hechos
// ficha a ficha y las sumas de puntos en coma flotante, sin tablas ni
// atajos. La rápida (motor/eleccion.h) debe dar siempre lo mismo: lo
// comprueban las pruebas, en miles de posiciones de partidas.
#pragma once

#include <cmath>

#include "motor/eleccion.h"

namespace eleccion_llana {

// Recuentos de la pinta p vistos desde j: lo que sale de mirarla.
struct Analisis {
  int puestas = 0;            // fichas con p en la mesa
  bool doblePuesto = false;
  int parejaDoble = 0;        // lado que tiene el doble de p sin poner (1 el de j)
  int enMano[5] = {};         // fichas con p sin poner, por jugador
  bool visto[7] = {};         // pintas que están junto a p en una ficha de la mesa
  float suma[3] = {};         // puntos sin poner de cada lado
};

template <class P>
bool DeSuLado(const P& J, int jugador, int j) {
  return jugador == j || jugador == J.Companero[j];
}

template <class P>
Analisis Analiza(const P& J, int p, int j) {
  Analisis a;
  for (int t = 0; t < 28; ++t) {
    const int dueno = J.Recuento.Dueno[t];
    if (dueno < 1 || dueno > 4) continue;
    const int x = PintasFicha.Mayor[t], y = PintasFicha.Menor[t];
    const bool puesta = (J.Recuento.Mesa >> t) & 1u;
    const int lado = DeSuLado(J, dueno, j) ? 1 : 2;
    const bool lleva = x == p || y == p;
    if (lleva && puesta) {
      ++a.puestas;
      if (x != p) a.visto[x] = true;
      if (y != p) a.visto[y] = true;
      if (x == y) {
        a.doblePuesto = true;
        a.visto[p] = true;
      }
    }
    if (lleva && !puesta) {
      if (x == y) a.parejaDoble = lado;
      ++a.enMano[dueno];
    }
    if (!puesta) a.suma[lado] += static_cast<float>(x + y);
  }
  return a;
}

template <class P>
int Dueno(const P& J, int a, int b) {
  return J.Recuento.Dueno[NumeroFicha(a, b)];
}
template <class P>
bool Puesta(const P& J, int a, int b) {
  return (J.Recuento.Mesa >> NumeroFicha(a, b)) & 1u;
}
// 1 cuando la ficha es de j o de su compañero; 2 si es de otro o de nadie.
template <class P>
int LadoDueno(const P& J, int a, int b, int j) {
  const int d = Dueno(J, a, b);
  return d != 0 && DeSuLado(J, d, j) ? 1 : 2;
}

// El cierre de una pinta: seis puestas con el doble, o cinco sin él.
inline bool Cierra(const Analisis& a) {
  return (a.puestas == 6 && a.doblePuesto) || (a.puestas == 5 && !a.doblePuesto);
}

// Un estimado: con las sumas de su análisis menos lo que se quita, a favor
// cuando lo propio queda por debajo de lo contrario más el margen.
inline int Estima(const Analisis& a, float quita1, float quita2, int margen, int cambio) {
  return a.suma[1] - quita1 < a.suma[2] - quita2 + static_cast<float>(margen) ? cambio : -cambio;
}
inline void Quita(float q[3], int lado, float puntos) { q[lado] += puntos; }

template <class P>
int Puntua(const P& J, int j, int X, int Y) {
  const int N = J.Nivel[j], C = J.Companero[j];
  const int corredor = J.NumFichas[C] < J.NumFichas[j] ? C : j;
  const int apoyo = J.Companero[corredor];
  const int siguiente = JugadorTrasLlano(j, J.Sentido);
  int rival1 = siguiente, rival2 = J.Companero[siguiente];
  if (J.NumFichas[rival2] < J.NumFichas[rival1] && N > 20) {
    const int t = rival1;
    rival1 = rival2;
    rival2 = t;
  }
  const int margen = static_cast<int>(std::lround(3 + (100 - N) / 5.0));
  const int e1 = J.Extremos[1], e2 = J.Extremos[2];
  const bool doble = X == Y;
  const int queda = X == e1 ? e2 : e1;
  auto S = [&J](int p, int q) { return static_cast<int>(J.SaberPalo[p][q]); };
  int sa = 0, sb = 0;
  SalidaDe(J, sa, sb);
  const bool salidaDoble = sa == sb;

  // El rango de la abierta en el orden de la mano de salida.
  int rango = 7;
  for (int r = 7; r >= 1; --r)
    if (J.OrdenPalos[r][j] == Y) rango = r;
  int p = 12 - rango;
  if (!doble) p += -6 * S(X, corredor) - 2 * S(X, apoyo) + 2 * S(X, rival1) + S(X, rival2);
  p += 6 * S(Y, corredor) + 2 * S(Y, apoyo) - 2 * S(Y, rival1) - S(Y, rival2);
  if (doble) p += 15;
  const Analisis ax = Analiza(J, X, j), ay = Analiza(J, Y, j);
  if (doble && N > 40 && ax.puestas == 3) p += 20;
  if (doble && N > 40 && ax.puestas == 5 && ax.enMano[j] == 1) p += 90;
  if (ay.enMano[j] == 1) p -= 10;
  if (J.NumJugada == 2 && ax.enMano[j] == 1) p -= 15;
  if (!(J.NumMano == 1 && J.PrimeraMano == 1)) {
    if (doble && J.NumJugada == 3 && salidaDoble && N > 60) p -= 35;
    if (!doble && J.NumJugada == 3 && Dueno(J, Y, sa) == j && X != sa && N > 80) p -= 15;
    if (!doble && J.NumJugada == 3 && !salidaDoble && Dueno(J, Y, sb) == j && X != sb && N > 80)
      p -= 15;
    if (!doble && j == J.Salidor && J.NumFichas[j] == 6 && !salidaDoble &&
        (queda == sa || queda == sb) && Y == queda && N > 60)
      p += 20;
  }
  if (e1 != e2 && ay.puestas > 2 && queda == Y && ay.enMano[j] > 1) p += 40;
  if (doble && N > 60 && ax.puestas == 5 && ax.enMano[j] == 1) p += 90;
  if (doble && N > 80 && ax.puestas == 4 && ax.enMano[j] == 2) p += 600;
  if (doble && N > 70 && ax.puestas == 4 && ax.enMano[j] == 3) p += 600;
  if (N > 40 && ax.puestas == 5 && ax.enMano[j] == 2) p += doble ? -200 : -700;
  if (N > 95 && J.NumFichas[siguiente] == 1) {
    int a, b;
    eleccion::UltimaFicha(J, siguiente, a, b);
    if (a == Y) p -= 160;
    if (b == Y) p -= 160;
  }
  // Cerrar la abierta.
  if ((ay.puestas == 6 && ay.doblePuesto) || (ay.puestas == 5 && !ay.doblePuesto && !doble)) {
    float q[3] = {};
    Quita(q, 1, static_cast<float>(X + Y));
    if (!Puesta(J, Y, Y)) Quita(q, ay.parejaDoble, static_cast<float>(2 * Y));
    p += Estima(ay, q[1], q[2], margen, 600);
  }
  // Tapar una pinta cerrada.
  if (N > 40 && ((ax.puestas == 6 && ax.doblePuesto) || (ax.puestas == 5 && !ax.doblePuesto && !doble))) {
    if (ax.puestas == 6)
      p -= 400;
    else if (ax.parejaDoble == 1)
      p -= 400;
    else if (ax.parejaDoble == 2)
      p += 70;
  }
  if (ay.puestas == 5 && !ay.doblePuesto && ay.enMano[j] == 2 && J.NumFichas[j] == 2)
    p += doble ? -500 : 2000;
  if (N > 95 && J.NumFichas[C] == 1) {
    int p1, p2;
    eleccion::UltimaFicha(J, C, p1, p2);
    for (int q : {p1, p2}) {
      if (!EsPinta(q)) continue;
      const Analisis aq = Analiza(J, q, j);
      if (Y == q) p += aq.puestas > 3 && p1 != p2 ? 200 : 40;
      if (Dueno(J, Y, q) == siguiente && !Puesta(J, Y, q)) p += 20;
    }
  }
  if (e1 != e2 && N > 80) {
    const Analisis aq = Analiza(J, queda, j);
    if (!aq.visto[Y] && Cierra(aq)) {
      float q[3] = {};
      Quita(q, 1, static_cast<float>(X + Y));
      Quita(q, LadoDueno(J, Y, queda, j), static_cast<float>(Y + queda));
      if (!Puesta(J, queda, queda)) Quita(q, LadoDueno(J, queda, queda, j), static_cast<float>(2 * queda));
      p += Estima(aq, q[1], q[2], margen, 50);
    }
    if (!ay.visto[queda] && Cierra(ay)) {
      float q[3] = {};
      Quita(q, 1, static_cast<float>(X + Y));
      Quita(q, LadoDueno(J, queda, Y, j), static_cast<float>(queda + Y));
      if (!Puesta(J, Y, Y)) Quita(q, LadoDueno(J, Y, Y, j), static_cast<float>(2 * Y));
      p += Estima(ay, q[1], q[2], margen, 50);
    }
  }
  return p;
}

// La jugada después de la salida, llana: todas las candidatas en el orden de
// la mano, la primera de las de más puntos.
template <class P>
eleccion::Resultado EligeSeguida(const P& J, int j) {
  eleccion::Resultado r;
  const int e1 = J.Extremos[1], e2 = J.Extremos[2];
  if (!EsPinta(e1) || !EsPinta(e2)) return r;
  eleccion::Candidata c[15];
  int n = eleccion::CandidatasEnOrden(J, j, e1, e2, c);
  if (n == 2 && J.NumFichas[j] == 1) n = 1;
  r.Opciones = static_cast<Entero>(n);
  if (n == 0) return r;
  int mejor = 0;
  if (n > 1) {
    r.ConEleccion = true;
    int puntos = 0;
    for (int k = 0; k < n; ++k) {
      const int q = Puntua(J, j, c[k].Tapado, c[k].Abierto);
      if (k == 0 || q > puntos) {
        puntos = q;
        mejor = k;
      }
    }
  }
  r.A = static_cast<Entero>(c[mejor].Tapado);
  r.B = static_cast<Entero>(c[mejor].Abierto);
  r.Lado = r.A == e2 ? 2 : 1;
  return r;
}

}  // namespace eleccion_llana
