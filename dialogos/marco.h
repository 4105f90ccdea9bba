// Aspecto común de los diálogos.
#pragma once

#include "plataforma/plataforma.h"

// Marco realzado de 2 píxeles de una ventana de ancho × alto: blanco arriba
// y a la izquierda, gris oscuro abajo y a la derecha.
void DibujaMarcoRealzado(Superficie& s, int ancho, int alto);
