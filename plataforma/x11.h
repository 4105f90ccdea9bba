// Lo que la plataforma necesita de Xlib directamente (x11.cpp).
#pragma once

namespace plataforma_interno {

// Antes de abrir SDL: el aviso de despertar que SDL manda a una ventana que
// se acaba de cerrar no termina el programa.
void ToleraDespertarPerdido();

}  // namespace plataforma_interno
