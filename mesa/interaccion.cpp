#include "mesa/mesa.h"

// Provisional: los manejadores de ratón, botones, teclas, pistas y grabadora
// llegan con su rama, que sustituye este fichero.
void ConectaInteraccion(Mesa&) {}
