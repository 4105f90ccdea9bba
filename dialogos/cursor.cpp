/*
 * Looks up a pointer by its resource name and makes it the cursor of a control or window.
 */
#include "dialogos/cursor.h"

#include "plataforma/plataforma.h"

void PonCursor(Control& control, std::string_view nombre) {
  control.Cursor = Puntero::DeRecurso(nombre);
}

void PonCursor(Ventana& ventana, std::string_view nombre) {
  ventana.Cursor = Puntero::DeRecurso(nombre);
}
