/*
 * Draws the two light edges before the two dark ones, so the dark lines win where they meet.
 */
#include "dialogos/marco.h"

void DibujaMarcoRealzado(Superficie& s, int ancho, int alto) {
  const Color blanco = ColorRGB(255, 255, 255), oscuro = ColorRGB(128, 128, 128);
  const int W = ancho, H = alto;
  s.Linea(1, 1, W - 1, 1, blanco, 2);
  s.Linea(1, 1, 1, H - 1, blanco, 2);
  s.Linea(W - 1, H - 1, W - 1, 1, oscuro, 2);
  s.Linea(W - 1, H - 1, 1, H - 1, oscuro, 2);
}
