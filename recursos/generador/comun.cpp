/*
 * Turns finished drawings with alpha into the forms the sheets need: a face with its mask, a
 * magenta-keyed image, or an opaque one. PonEnmascarado takes positions in unscaled units, while
 * the two converters work on the drawing's real pixel size, so the scale is not applied to it a
 * second time.
 */
#include "recursos/generador/comun.h"

#include <cmath>

void PonEnmascarado(Imagen& hoja, const Imagen& obj, int cx, int cy, int mx, int my) {
  const int k = Escala();
  // Pon works in real pixels and obj already has its scaled size, so only the positions need
  // multiplying.
  cx *= k, cy *= k, mx *= k, my *= k;
  for (int y = 0; y < obj.Alto; ++y)
    for (int x = 0; x < obj.Ancho; ++x) {
      const std::uint8_t* p = obj.En(x, y);
      float a = p[3] / 255.0f;
      if (k > 1) {
        // A más escala, el borde suavizado: la máscara es lo que deja ver del
        // fondo y la cara, el dibujo sobre negro (el juego mezcla las dos).
        auto v = [&](int c) { return static_cast<int>(std::lround(p[c] * a)); };
        const int m = static_cast<int>(std::lround((1 - a) * 255));
        hoja.Pon(cx + x, cy + y, v(0), v(1), v(2));
        hoja.Pon(mx + x, my + y, m, m, m);
      } else if (a >= 0.5f) {
        // With alpha 128, a is about 0.502 and a channel of 200 is stored as 100 under a black
        // mask; alpha 127 falls to the other branch and leaves the background visible.
        hoja.Pon(cx + x, cy + y, static_cast<int>(std::lround(p[0] * a)),
                 static_cast<int>(std::lround(p[1] * a)), static_cast<int>(std::lround(p[2] * a)));
        hoja.Pon(mx + x, my + y, 0, 0, 0);
      } else {
        hoja.Pon(cx + x, cy + y, 0, 0, 0);
        hoja.Pon(mx + x, my + y, 255, 255, 255);
      }
    }
}

Imagen ConMagenta(const Imagen& obj, Rgba perfil) {
  Imagen im = Imagen::Pixeles(obj.Ancho, obj.Alto, Paleta::Magenta);
  for (int y = 0; y < obj.Alto; ++y)
    for (int x = 0; x < obj.Ancho; ++x) {
      const std::uint8_t* p = obj.En(x, y);
      float a = p[3] / 255.0f;
      if (a < 0.5f) continue;
      auto v = [&](int k, float c) { return static_cast<int>(std::lround(p[k] * a + c * 255 * (1 - a))); };
      int r = v(0, perfil.r), g = v(1, perfil.g), b = v(2, perfil.b);
      if (r == 255 && g == 0 && b == 255) g = 1;  // nunca el color transparente
      im.Pon(x, y, r, g, b);
    }
  return im;
}

Imagen SobreFondo(const Imagen& obj, Rgba fondo) {
  Imagen im = Imagen::Pixeles(obj.Ancho, obj.Alto, fondo);
  im.Compone(obj, 0, 0);
  return im;
}

void Relieve(Imagen& im, int x, int y, int w, int h, bool hundido, Rgba claro, Rgba oscuro) {
  Rgba a = hundido ? oscuro : claro, b = hundido ? claro : oscuro;
  im.Rellena(x, y, w, 1, a);
  im.Rellena(x, y, 1, h, a);
  // Painted after the light pair, so the top right and bottom left corners end up in colour b.
  im.Rellena(x, y + h - 1, w, 1, b);
  im.Rellena(x + w - 1, y, 1, h, b);
}
