// La vista de una silla, sacada del registro del juego: la única entrada del
// jugador que juega limpio.
#pragma once

#include "motor/vista.h"

// Lo que sabe la silla asiento en el turno de JugadorActual (antes de su
// jugada): las jugadas 1..NumJugada-1 y su propia mano.
VistaPublica VistaDelAsiento(int asiento);
