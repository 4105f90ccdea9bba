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
