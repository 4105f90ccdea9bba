// Lo que la plataforma necesita de Xlib directamente (x11.cpp).
#pragma once

#include <SDL.h>

namespace plataforma_interno {

// Antes de abrir SDL: el aviso de despertar que SDL manda a una ventana que
// se acaba de cerrar no termina el programa.
void ToleraDespertarPerdido();

// Sin gestor de ventanas, nadie da el teclado a nadie: cuando se cierra la
// ventana que lo tenía (la de otra copia del programa que dice que está en
// uso y se va), se queda en ninguna. Si es así, la ventana lo toma; con
// gestor, o con el teclado en otra ventana, no hace nada. Verdadero si lo
// tomó.
bool RecuperaTecladoPerdido(SDL_Window* ventana);

}  // namespace plataforma_interno
