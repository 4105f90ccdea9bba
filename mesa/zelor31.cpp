// ZELORINA 3.1: el juego. Arranca la plataforma, pone la mesa como
// presentación y vive en sus eventos hasta que se sale por la puerta.
#include <cstdlib>
#include <string_view>

#include "core/azar.h"
#include "core/carpeta_datos.h"
#include "core/inicio.h"
#include "core/opciones.h"
#include "core/presentacion.h"
#include "mesa/logica/roces.h"
#include "mesa/presentacion_mesa.h"
#include "mesa/volcado.h"
#include "plataforma/plataforma.h"

int main(int argc, char** argv) {
  // "--ayuda [FICHERO]": solo el visor de ayuda, en una ventana suya del
  // escritorio, que al cerrarse termina el programa (el acceso de la ayuda
  // en el menú del escritorio). Sin fichero, la ayuda instalada con el juego.
  if (argc >= 2 && std::string_view(argv[1]) == "--ayuda") {
    IniciaPlataforma(ModoPantalla::AyudaSola, RocesDeLaLinea);
    AbreAyuda(argc >= 3 ? argv[2] : FicheroAyudaPorOmision(), 15, 0);
    TerminaPlataforma();
    return 0;
  }
  // La escala elegida en el juego (en su segundo fichero de ajustes), antes
  // de abrir la pantalla. La que se elige sola busca un lienzo donde la
  // línea de juego no pise las manos ni los botones.
  PonEscalaPreferida(EscalaGuardada(CarpetaDatosElegida()) / 10.0);
  IniciaPlataforma(ModoPantalla::Lienzo, RocesDeLaLinea);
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
