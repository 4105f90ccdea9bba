/*
 * Clears both automatic replay flags, which block recorder keys, then attaches the table's
 * handlers.
 */
#include "mesa/interaccion.h"

#include "core/estado.h"
#include "mesa/mesa.h"

void ConectaInteraccion(Mesa& mesa) {
  Juego.RetrocesoAuto = false;
  Juego.AvanceAuto = false;
  ConectaRaton(mesa);
  ConectaBotones(mesa);
  ConectaPistas(mesa);
  ConectaGrabadora(mesa);
  ConectaTeclado(mesa);
}
