// Aparte del resto, porque las cabeceras de Xlib definen macros (None, Bool,
// Status...) que chocan con las nuestras.
#include "plataforma/x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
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

namespace {

// Un gestor de ventanas que siga las normas de freedesktop se anuncia en la
// raíz con _NET_SUPPORTING_WM_CHECK.
bool HayGestor(Display* d) {
  const Atom marca = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (marca == 0) return false;
  Atom tipo = 0;
  int formato = 0;
  unsigned long n = 0, resto = 0;
  unsigned char* datos = nullptr;
  const bool hay = XGetWindowProperty(d, DefaultRootWindow(d), marca, 0, 1, False, XA_WINDOW,
                                      &tipo, &formato, &n, &resto, &datos) == Success &&
                   datos && n == 1;
  if (datos) XFree(datos);
  return hay;
}

}  // namespace

bool RecuperaTecladoPerdido(SDL_Window* ventana) {
  if (!ventana || (SDL_GetWindowFlags(ventana) & SDL_WINDOW_INPUT_FOCUS)) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(ventana, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  Window foco = 0;
  int vuelta = 0;
  XGetInputFocus(d, &foco, &vuelta);
  if (foco != None || HayGestor(d)) return false;
  SDL_SetWindowInputFocus(ventana);
  return true;
}

}  // namespace plataforma_interno
