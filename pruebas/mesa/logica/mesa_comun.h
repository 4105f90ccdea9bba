// Utilidades de las pruebas de la lógica de la mesa.
#pragma once

#include "core/estado.h"

// Disposición de la mesa a 800×600.
inline void Disposicion800() {
  RegistroJuego& J = Juego;
  J.AnchoPantalla = 800;
  J.AltoPantalla = 600;
  J.Mano1Y = J.Mano3Y = 164;
  J.Mano1YFin = J.Mano3YFin = 437;
  J.Mano1XFin = 39;
  J.Mano2X = 265;
  J.Mano2XFin = 536;
  J.Mano3X = 760;
  J.Mano4X = 246;
  J.Mano4XFin = 555;
  J.Mano4Y = 523;
  J.RejillaX = 273;
  J.RejillaY = 109;
}

inline void PonFicha(int jugador, int hueco, int a, int b, int marca = 0) {
  Juego.Fichas[1][hueco][jugador] = static_cast<Entero>(a);
  Juego.Fichas[2][hueco][jugador] = static_cast<Entero>(b);
  Juego.Fichas[3][hueco][jugador] = static_cast<Entero>(marca);
}

// Reparto fijo: el jugador p tiene las fichas 7(p-1) .. 7p-1 del juego en
// orden (0-0, 1-0, 1-1, 2-0, ...).
inline void RepartoFijo() {
  int k = 0, p = 1, s = 1;
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= a; ++b) {
      PonFicha(p, s, a, b);
      if (++s > 7) { s = 1; ++p; }
      ++k;
    }
  for (int j = 1; j <= 4; ++j) Juego.NumFichas[j] = 7;
}

// Turno de la persona (jugador 4) en plena mano, con el bucle esperando su
// jugada.
inline void TurnoPersona() {
  RegistroJuego& J = Juego;
  for (int p = 1; p <= 4; ++p) J.TipoJuego[p] = 1;
  J.TipoJuego[4] = 2;
  J.JugadorActual = 4;
  J.PartidaPendiente = true;
  J.ManoEnCurso = true;
  J.NumMano = 2;
  J.NumJugada = 5;
  J.FichasPuestas = 1;
  J.Sentido = 1;
  J.ModoRaton = 0;
  J.EsperaTurno = true;
  J.EsperaContinuar = true;
}
