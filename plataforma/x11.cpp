// Aparte del resto, porque las cabeceras de Xlib definen macros (None, Bool,
// Status...) que chocan con las nuestras.
#include "plataforma/x11.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace plataforma_interno {

namespace {

XErrorHandler anterior = nullptr;

// SDL (2.26) despierta su espera de eventos mandando, por una conexión
// aparte, un mensaje a la última ventana creada. Si esa ventana se cierra
// enseguida (un diálogo que se va con la tecla que despertó la espera), el
// servidor puede atender el cierre antes que el mensaje y contestar
// BadWindow. El error llega al cerrar esa conexión, al salir, y el
// manejador de Xlib termina entonces el programa con estado 1: el
// instalador acabaría en fallo tras instalar. El mensaje ya no hacía falta.
int ManejaErrorX(Display* pantalla, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return anterior ? anterior(pantalla, error) : 0;
}

}  // namespace

// SDL se queda con el manejador que encuentra, pasa a él los errores que no
// son suyos y lo vuelve a poner al cerrar, antes de cerrar esa conexión.
void ToleraDespertarPerdido() {
  if (!anterior) anterior = XSetErrorHandler(ManejaErrorX);
}

}  // namespace plataforma_interno
