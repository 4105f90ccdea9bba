// La mano del juego en el estado compacto del motor de reglas.
#pragma once

#include "motor/mano.h"

// La mano en curso del registro del juego, tal como está: lo que las reglas
// de la mano y el jugador automático leen, con los huecos de cada mano.
// hechas: las jugadas ya hechas (NumJugada - 1 en el turno de JugadorActual,
// NumJugada justo después de hacerla); las de después no se miran.
ManoBits ManoDelJuego(int hechas);
