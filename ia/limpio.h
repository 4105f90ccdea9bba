// El jugador que juega limpio en el juego: lo que ve su silla, sacado del
// registro, y su jugada puesta donde la pone el jugador automático.
#pragma once

#include "honesto/jugador.h"

// Cuánto piensa cada decisión de cada silla (1..4); el simulador lo cambia.
extern Presupuesto PresupuestoAsiento[5];

// La jugada de JugadorActual con su vista. Tras EligeJugada, que deja
// NumOpciones y ConEleccion para la memoria de los demás: cambia solo
// JugadaA, JugadaB y JugadaLado. Devuelve lo estimado de cada candidata.
EleccionLimpia EligeJugadaLimpia();

// La última decisión del que juega limpio en la mesa, y cuántas van.
const EleccionLimpia& UltimaEleccionLimpia();
long EleccionesLimpias();

// Verdadero si la silla es automática y juega limpio.
bool JuegaLimpioElAsiento(int asiento);
