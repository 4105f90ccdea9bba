/*
 * Holds the one global game record, steps the turn back and forth, and rebuilds the tile tally
 * from the hands.
 */
#include "core/estado.h"

RegistroJuego Juego;

void TurnoSiguiente() {
  Juego.JugadorActual = JugadorTras(Juego.JugadorActual, Juego.Sentido);
  ++Juego.NumJugada;
}

void TurnoAnterior() {
  Juego.JugadorActual = JugadorTras(Juego.JugadorActual, -Juego.Sentido);
  --Juego.NumJugada;
}

void GiraJugada() {
  Entero t = Juego.JugadaA;
  Juego.JugadaA = Juego.JugadaB;
  Juego.JugadaB = t;
}

void RecuentaFichas() {
  RecuentoFichas& r = Juego.Recuento;
  r = RecuentoFichas{};
  for (int i = 1; i <= 4; ++i)
    for (int s = 1; s <= 7; ++s) {
      const int a = Juego.Fichas[1][s][i], b = Juego.Fichas[2][s][i];
      if (!EsPinta(a) || !EsPinta(b)) continue;
      const int t = NumeroFicha(a, b);
      // Una ficha repetida (posición mal hecha) cuenta donde aparece primero.
      if (r.Dueno[t] != 0) continue;
      r.Dueno[t] = static_cast<Entero>(i);
      r.Mano[i] |= 1u << t;
      ++r.EnMano[a][i];
      // A double counts once in its suit: 3-3 adds one to suit 3, while 3-5 adds one to each suit.
      r.EnMano[b][i] = static_cast<Entero>(r.EnMano[b][i] + (b != a));
      r.Puntos[i] = static_cast<Entero>(r.Puntos[i] + a + b);
      // Each tile is first tallied as held; a placed one then moves to the table, which takes its
      // pips back out.
      if (Juego.Fichas[3][s][i] != 0) MueveEnRecuento(i, t, a, b, +1);
    }
}
