// Jugadas y línea de juego: aplicar, grabar, hacer y deshacer una jugada.
#pragma once

#include "core/estado.h"

// Aplica JugadaA, JugadaB, JugadaLado de JugadorActual como jugada NumJugada.
void AplicaJugada();
// Guarda el registro de la jugada NumJugada con los valores actuales.
void GrabaJugada();
// modo 1 aplica hacia delante Jugadas[NumJugada]; 2 la deshace.
void HaceJugada(int modo);
// Si el jugador ha de salir con el seis doble: en la primera mano, con "Sale
// el Seis Doble" y un turno de salida que no se elige en cada mano, si de
// verdad lo tiene (el salidor puede venir de otra regla si los ajustes
// cambian a media mano).
bool SaleConSeisDoble(int jugador);
// Si la ficha de ese hueco de ese jugador se puede poner ahora: está en la
// mano y casa con la línea (en la salida, la que manden las reglas).
bool FichaJugable(int jugador, int hueco);
// PosFicha = hueco de la mano de jugador con la ficha a-b (en cualquier
// orden, puesta o no); sin cambio si no está.
void BuscaFicha(int a, int b, int jugador);
// Asegura sitio en Jugadas para el índice n (la lista crece, nunca desborda).
void AmpliaJugadas(int n);
inline void AseguraJugadas(int n) {
  if (n >= 0 && static_cast<std::size_t>(n) >= Juego.Jugadas.size()) AmpliaJugadas(n);
}
