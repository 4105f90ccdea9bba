/*
 * Windowless behaviour: questions are answered yes, and Pres starts out pointing to one shared
 * do-nothing object.
 */
#include "core/presentacion.h"

#include "core/estado.h"

void Presentacion::Mensaje(const std::string&, const std::string&, int,
                           int tipo) {
  // Information boxes leave the previous answer untouched.
  if (tipo != 1) Juego.RespuestaSi = true;
}

Presentacion& PresentacionNula() {
  static Presentacion nula;
  return nula;
}

Presentacion* Pres = &PresentacionNula();
