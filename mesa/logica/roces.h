// Lo que la línea de juego pisa de la mesa según el tamaño de la pantalla.
#pragma once

#include <vector>

struct ZonaMesa {
  int X, Y, Ancho, Alto;
};
// Lo que la línea no debería tapar en la mesa de las posiciones calculadas:
// las cuatro manos (a la vista u ocultas) con sus nombres, la ficha elegida
// que asoma, el botón de continuar, la grabadora y los seis botones.
std::vector<ZonaMesa> ZonasOcupadas();

// Cuántas fichas, de media, de las doce primeras de cada extremo caen sobre
// una mano, un nombre, el botón de continuar, la grabadora o un botón de la
// barra en una mesa de ancho × alto: cada brazo dobla donde lo dicen sus
// límites y, según las fichas que lleve y cuáles son dobles, la esquina cae
// en un sitio u otro. 0 si ninguna de esas fichas roza nada. No cambia el
// registro del juego.
double RocesDeLaLinea(int ancho, int alto);
