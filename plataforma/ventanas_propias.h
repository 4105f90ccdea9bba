// El escritorio con ventanas propias: cada ventana visible de la plataforma
// es una ventana del sistema, en su sitio de la pantalla y a su tamaño, sin
// lienzo a pantalla completa detrás.
#pragma once

#include <SDL.h>

#include "plataforma/plataforma.h"

namespace plataforma_interno {

// Con SDL ya abierto: la pantalla de la plataforma es la de verdad, en
// píxeles de ventana (la escala, entera, que devuelve).
int IniciaVentanasPropias(double forzada);
void TerminaVentanasPropias();
// Crea, coloca, titula, apila y quita las ventanas del sistema según las
// de la plataforma, y pone en cada una lo que se ve de ella si ha cambiado
// (o en todas, si se fuerza).
void PresentaVentanasPropias(bool forzar);
// El punto de un evento de ratón en la ventana del sistema 'id', en la
// pantalla de la plataforma; apunta esa ventana como la del ratón. Falso si
// no es de ninguna ventana nuestra.
bool PuntoVentanaPropia(Uint32 id, int x, int y, int& px, int& py);
void EventoVentanaPropia(const SDL_WindowEvent& ev);
bool MinimizaVentanaPropia(Ventana* v);

}  // namespace plataforma_interno
