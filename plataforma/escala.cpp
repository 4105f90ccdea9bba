#include "plataforma/escala.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plataforma_interno {

namespace {

constexpr double AltoIdeal = 768, AltoMinimo = 700, AltoMaximo = 850;
// Por debajo, la mesa pasaría a su disposición pequeña.
constexpr double AnchoMinimo = 800, AltoMinimoLienzo = 600;

// La mayor escala que deja ver el lienzo entero en la pantalla: entera si
// cabe una, si no la fracción que lo encoge.
double EscalaQueCabe(int aw, int ah, int cw, int ch) {
  const double f = std::min(double(aw) / cw, double(ah) / ch);
  return f >= 1 ? std::floor(f) : f;
}

}  // namespace

Lienzo EligeLienzo(int aw, int ah, double forzada, int cw, int ch) {
  aw = std::max(1, aw);
  ah = std::max(1, ah);
  Lienzo l;
  if (cw > 0 && ch > 0) {
    l.Ancho = cw;
    l.Alto = ch;
    l.Escala = EscalaQueCabe(aw, ah, cw, ch);
    if (forzada > 0) l.Escala = std::min(forzada, std::min(double(aw) / cw, double(ah) / ch));
    return l;
  }
  double s = 1;
  if (forzada > 0) {
    s = forzada;
  } else {
    const int k = static_cast<int>(std::lround(ah / AltoIdeal));
    if (k >= 1 && ah / k >= AltoMinimo && ah / k <= AltoMaximo)
      s = k;
    else
      s = ah / AltoIdeal;
  }
  s = std::max(1.0, std::min({s, aw / AnchoMinimo, ah / AltoMinimoLienzo}));
  l.Escala = s;
  l.Ancho = static_cast<int>(std::lround(aw / s));
  l.Alto = static_cast<int>(std::lround(ah / s));
  if (l.Exacta()) {
    l.Ancho = aw / static_cast<int>(s);
    l.Alto = ah / static_cast<int>(s);
  }
  return l;
}

int EscalaVentanas(int altoPantalla, double forzada) {
  if (forzada > 0) return std::max(1, static_cast<int>(forzada));
  return std::max(1, altoPantalla / 900);
}

double LeeEscala(const char* texto) {
  if (!texto || !*texto) return 0;
  // Solo cifras y un punto: strtod también tomaría blancos, hexadecimal e "inf".
  int puntos = 0;
  for (const char* c = texto; *c; ++c) {
    if (*c == '.') ++puntos;
    else if (*c < '0' || *c > '9') return -1;
  }
  if (puntos > 1 || *texto == '.') return -1;
  char* fin = nullptr;
  const double v = std::strtod(texto, &fin);
  if (fin == texto || *fin != 0 || !(v >= 1 && v <= 8)) return -1;
  return v;
}

ImagenAlfa EscalaImagen(const ImagenAlfa& img, double escala) {
  const int k = std::max(1, static_cast<int>(std::ceil(escala - 1e-9)));
  ImagenAlfa g;
  g.Ancho = img.Ancho * k;
  g.Alto = img.Alto * k;
  g.Px.resize(static_cast<std::size_t>(g.Ancho) * g.Alto);
  for (int y = 0; y < g.Alto; ++y)
    for (int x = 0; x < g.Ancho; ++x)
      g.Px[static_cast<std::size_t>(y) * g.Ancho + x] =
          img.Px[static_cast<std::size_t>(y / k) * img.Ancho + x / k];
  if (escala >= k || img.Ancho == 0 || img.Alto == 0) return g;
  ImagenAlfa r;
  r.Ancho = std::max(1, static_cast<int>(std::lround(img.Ancho * escala)));
  r.Alto = std::max(1, static_cast<int>(std::lround(img.Alto * escala)));
  r.Px.resize(static_cast<std::size_t>(r.Ancho) * r.Alto);
  const double fx = double(g.Ancho) / r.Ancho, fy = double(g.Alto) / r.Alto;
  auto muestra = [&](int x, int y, int canal) {
    x = std::clamp(x, 0, g.Ancho - 1);
    y = std::clamp(y, 0, g.Alto - 1);
    const std::uint32_t p = g.Px[static_cast<std::size_t>(y) * g.Ancho + x];
    const double a = (p >> 24) / 255.0;
    return canal == 24 ? a : a * ((p >> canal) & 255);
  };
  for (int y = 0; y < r.Alto; ++y)
    for (int x = 0; x < r.Ancho; ++x) {
      const double sx = (x + 0.5) * fx - 0.5, sy = (y + 0.5) * fy - 0.5;
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      const double tx = sx - x0, ty = sy - y0;
      auto bilineal = [&](int canal) {
        return (muestra(x0, y0, canal) * (1 - tx) + muestra(x0 + 1, y0, canal) * tx) * (1 - ty) +
               (muestra(x0, y0 + 1, canal) * (1 - tx) + muestra(x0 + 1, y0 + 1, canal) * tx) * ty;
      };
      const double a = bilineal(24);
      std::uint32_t v = static_cast<std::uint32_t>(std::lround(a * 255)) << 24;
      if (a > 0)
        for (int canal : {16, 8, 0})
          v |= static_cast<std::uint32_t>(std::clamp(std::lround(bilineal(canal) / a), 0L, 255L))
               << canal;
      r.Px[static_cast<std::size_t>(y) * r.Ancho + x] = v;
    }
  return r;
}

}  // namespace plataforma_interno
