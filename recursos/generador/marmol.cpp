// Mármol rosa grisáceo de 320×200 que se repite sin costura: todo el ruido
// sale de rejillas cuyo periodo divide exactamente al dibujo.
#include <cmath>

#include "recursos/generador/azar.h"
#include "recursos/generador/comun.h"

namespace {
constexpr int W = 320, H = 200;

double Ruido(double x, double y, int px, int py, std::uint64_t semilla) {
  // x, y en celdas; la rejilla se pliega con periodo (px, py).
  double fx = std::floor(x), fy = std::floor(y);
  double tx = x - fx, ty = y - fy;
  auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
  auto v = [&](std::int64_t a, std::int64_t b) {
    return Celda(((a % px) + px) % px, ((b % py) + py) % py, semilla);
  };
  double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  double a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
  double b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
  return a + (b - a) * sy;
}

double Fbm(double x, double y, std::uint64_t semilla, int octavas) {
  double suma = 0, amp = 0.5, total = 0;
  int px = 8, py = 5;
  for (int o = 0; o < octavas; ++o) {
    suma += amp * Ruido(x / W * px, y / H * py, px, py, semilla + o);
    total += amp;
    amp *= 0.5;
    px *= 2, py *= 2;
  }
  return suma / total;
}
}  // namespace

Imagen DibujaMarmol() {
  Imagen im(W, H);
  const double pi = 3.14159265358979;
  const int k = Escala();
  for (int py = 0; py < H * k; ++py)
    for (int px = 0; px < W * k; ++px) {
      // El centro del píxel, en el dibujo: a más escala, el mismo mármol más
      // fino (el ruido no tiene costuras en ninguna).
      const double x = k == 1 ? px : (px + 0.5) / k - 0.5, y = k == 1 ? py : (py + 0.5) / k - 0.5;
      double n = Fbm(x, y, 11, 6);
      double m = Fbm(x, y, 23, 5);
      // Vetas diagonales deformadas por el ruido; las frecuencias son enteras
      // en ambos ejes para que casen los bordes.
      double u = 2 * pi * (2.0 * x / W + 1.0 * y / H) + 7.0 * n;
      double veta = std::pow(1 - std::fabs(std::sin(u)), 3.5) * (0.45 + 0.55 * Fbm(x, y, 71, 3));
      double u2 = 2 * pi * (1.0 * x / W - 2.0 * y / H) + 9.0 * m;
      double veta2 = std::pow(1 - std::fabs(std::sin(u2)), 8.0);
      double nube = Fbm(x, y, 41, 4);
      double grano = Fbm(x, y, 57, 6);
      double r = 206 + 20 * (nube - 0.5) + 10 * (grano - 0.5);
      double g = 184 + 18 * (nube - 0.5) + 9 * (grano - 0.5);
      double b = 184 + 14 * (nube - 0.5) + 9 * (grano - 0.5);
      // Vetas grises oscuras y alguna clara.
      r += -34 * veta + 16 * veta2;
      g += -30 * veta + 18 * veta2;
      b += -22 * veta + 18 * veta2;
      auto c = [](double v) { return static_cast<int>(std::lround(v < 0 ? 0 : v > 255 ? 255 : v)); };
      im.Pon(px, py, c(r), c(g), c(b));
    }
  return im;
}
