// Punteros de ratón: los dibujados (flecha, reloj, ayuda, prohibido) y los
// .cur de los recursos, ya como imagen con alfa y punto caliente.
#pragma once

#include "plataforma/interno.h"

namespace plataforma_interno {

struct Puntero32 {
  bool ok = false;
  ImagenAlfa img;
  int hx = 0, hy = 0;
};

// Lee un .cur (ICONDIR de tipo 2 con una imagen PNG o DIB); falso si no se
// puede.
bool LeeCursor(const unsigned char* d, std::size_t tam, Puntero32& p);

// La imagen de un puntero, leída una vez; la flecha si el recurso falta o
// no se puede leer.
const Puntero32& ImagenPuntero(const Puntero& pt);
// La misma a 'escala', con su punto caliente: los de los recursos, de la
// imagen del .cur más cercana por arriba (los hay de 32, 64, 96 y 128) y
// remuestreada; los dibujados aquí, ampliados.
const Puntero32& ImagenPuntero(const Puntero& pt, double escala);

}  // namespace plataforma_interno
