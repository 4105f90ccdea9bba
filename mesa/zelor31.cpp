// ZELORINA 3.1: el juego. Arranca la plataforma, pone la mesa como
// presentación y vive en sus eventos hasta que se sale por la puerta.
#include <cstdlib>

#include "core/azar.h"
#include "core/inicio.h"
#include "core/presentacion.h"
#include "mesa/presentacion_mesa.h"
#include "mesa/volcado.h"
#include "plataforma/plataforma.h"

int main() {
  IniciaPlataforma();
  // ZELORINA_SEMILLA fija el azar de una sesión con guion; sin ella, el reloj.
  PonSemillaBase(SemillaAzar());
  Pres = &LaPresentacionMesa();
  AlVolcarEstado = [](const std::string& fichero) { VuelcaEstado(fichero); };
  AlCerrarPrograma = [] {
    TerminaPlataforma();
    std::exit(0);
  };
  if (!Main()) {
    TerminaPlataforma();
    return 1;
  }
  for (;;) EsperaEventos();
}
