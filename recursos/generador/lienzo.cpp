/*
 * Draws smoothed shapes and text, holds the resulting pixels and encodes them as PNG. A shape is a
 * function giving the distance from a point to its edge, negative inside, and shapes are combined
 * by wrapping one function in another. Lienzo evaluates them on a grid of S×S samples per pixel,
 * blending premultiplied colours, and Reduce averages the samples into an Imagen with plain alpha,
 * ready for CodificaPng. The global scale links it all: a Lienzo keeps the one in force when it is
 * built, while Imagen reads the current one in each scaled operation, so set it before drawing.
 */
#include "recursos/generador/lienzo.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

Rgba Col(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
Rgba Mezcla(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
// The target colour copies c.a, so only the colour moves and the transparency stays the same.
Rgba Aclara(Rgba c, float t) { return Mezcla(c, {1, 1, 1, c.a}, t); }
Rgba Oscurece(Rgba c, float t) { return Mezcla(c, {0, 0, 0, c.a}, t); }
float Limita(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Goes from 0 at a to 1 at b, with no slope at either end. a and b must differ, since their
// difference is the divisor.
float Suave(float a, float b, float x) {
  float t = Limita((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

Sdf Circulo(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
Sdf Elipse(float cx, float cy, float rx, float ry) {
  // Aproximación suficiente para bordes de un par de píxeles.
  return [=](float x, float y) {
    float nx = (x - cx) / rx, ny = (y - cy) / ry;
    float k = std::hypot(nx, ny);
    // At the centre the gradient is zero and the quotient below means nothing; the depth there is
    // the smaller radius.
    if (k < 1e-6f) return -std::min(rx, ry);
    float gx = nx / rx, gy = ny / ry;
    float g = std::hypot(gx, gy);
    return (k - 1) * k / (g * k > 1e-6f ? g * k : 1e-6f);
  };
}
// The half sizes are cut by radio and the distance is then reduced by it, so the box keeps its
// outer size and only the corners are rounded. radio must not exceed half the shorter side.
Sdf Caja(float x0, float y0, float x1, float y1, float radio) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - radio,
        hy = (y1 - y0) / 2 - radio;
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float fuera = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // Outside the inner box the first term counts; inside it that term is 0 and the second gives
    // the negative distance to the nearest side.
    return fuera + std::min(std::max(qx, qy), 0.0f) - radio;
  };
}
Sdf Capsula(float ax, float ay, float bx, float by, float r) {
  return [=](float x, float y) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float l = dx * dx + dy * dy;
    // If both ends coincide the capsule becomes a circle, without dividing by zero.
    float h = l > 0 ? Limita((px * dx + py * dy) / l) : 0.0f;
    return std::hypot(px - dx * h, py - dy * h) - r;
  };
}
Sdf Poligono(std::vector<std::pair<float, float>> p) {
  return [p](float x, float y) {
    float d = 1e9f;
    bool dentro = false;
    std::size_t n = p.size();
    // j starts at the last vertex, so the outline closes by itself and the first point need not be
    // repeated. With no vertices the distance stays at 1e9 and nothing is painted.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      float ax = p[j].first, ay = p[j].second, bx = p[i].first, by = p[i].second;
      float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
      float l = ex * ex + ey * ey;
      float h = l > 0 ? Limita((wx * ex + wy * ey) / l) : 0.0f;
      d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
      // Each edge crossed to the right of the point flips inside and outside. Comparing with > on
      // both ends counts a shared vertex once and leaves out horizontal edges, for which ey would
      // be zero.
      if (((ay > y) != (by > y)) && (x < ax + (y - ay) * ex / ey)) dentro = !dentro;
    }
    return dentro ? -d : d;
  };
}
Sdf Union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// An empty list gives 1e9 everywhere, a shape that covers nothing.
Sdf Union(std::vector<Sdf> v) {
  return [v](float x, float y) {
    float d = 1e9f;
    for (const Sdf& s : v) d = std::min(d, s(x, y));
    return d;
  };
}
Sdf UnionSuave(Sdf a, Sdf b, float k) {
  return [=](float x, float y) {
    float da = a(x, y), db = b(x, y);
    // When the distances differ by k or more, this is a plain union. When they are equal, h is 0.5
    // and the result drops by k / 4: with k = 1.5 the joint swells by 0.375. k must be positive.
    float h = Limita(0.5f + 0.5f * (db - da) / k);
    return db + (da - db) * h - k * h * (1 - h);
  };
}
Sdf Interseccion(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf Resta(Sdf a, Sdf b) {
  // Negating b swaps its inside and outside, so what remains is the part of a outside b.
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Engorda(Sdf a, float r) {
  return [=](float x, float y) { return a(x, y) - r; };
}
Sdf Contorno(Sdf a, float grosor) {
  // The line is centred on the edge: a thickness of 0.7 puts 0.35 on each side.
  return [=](float x, float y) { return std::fabs(a(x, y)) - grosor / 2; };
}
Sdf Rota(Sdf a, float cx, float cy, float grados) {
  // The shape is turned by turning the query point the opposite way, hence the minus sign. With y
  // pointing down, a positive angle looks clockwise.
  float c = std::cos(-grados * 3.14159265f / 180), s = std::sin(-grados * 3.14159265f / 180);
  return [=](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return a(cx + dx * c - dy * s, cy + dx * s + dy * c);
  };
}
Sdf Desplaza(Sdf a, float dx, float dy) {
  return [=](float x, float y) { return a(x - dx, y - dy); };
}
Sdf Espejo(Sdf a, float eje) {
  return [=](float x, float y) { return a(2 * eje - x, y); };
}
Sdf Arco(float cx, float cy, float r, float desde, float hasta, float grosor) {
  const float pi = 3.14159265f;
  float a0 = desde * pi / 180, a1 = hasta * pi / 180;
  float ax = cx + r * std::cos(a0), ay = cy + r * std::sin(a0);
  float bx = cx + r * std::cos(a1), by = cy + r * std::sin(a1);
  return [=](float x, float y) {
    float ang = std::atan2(y - cy, x - cx);
    // Measures the angle from the start of the arc and brings it into one turn, because atan2
    // jumps at 180 degrees. For an arc from 190 to 330, a point at 270 arrives as -90, gives -280
    // and ends as 80, within the sweep of 140.
    float t = ang - a0;
    while (t < 0) t += 2 * pi;
    while (t >= 2 * pi) t -= 2 * pi;
    if (t <= a1 - a0) return std::fabs(std::hypot(x - cx, y - cy) - r) - grosor / 2;
    // Outside the sweep the nearer end counts, which gives the arc round tips. hasta must be
    // greater than desde.
    return std::min(std::hypot(x - ax, y - ay), std::hypot(x - bx, y - by)) - grosor / 2;
  };
}

namespace {
// Real pixels per drawing unit, shared by images, canvases and text measuring.
int escala = 1;
}  // namespace

int Escala() { return escala; }
void PonEscala(int k) { escala = k < 1 ? 1 : k; }

// w and h come in drawing units and are scaled here; Rellena scales by itself, so it gets them
// unscaled. Px is sized from Ancho and Alto, which must therefore stay declared before it.
Imagen::Imagen(int w, int h, Rgba f)
    : Ancho(w * escala), Alto(h * escala), Px(static_cast<std::size_t>(Ancho) * Alto * 4) {
  Rellena(0, 0, w, h, f);
}

Imagen Imagen::Pixeles(int w, int h, Rgba f) {
  const int k = escala;
  // With the scale at 1, both the constructor and its Rellena take w and h as real pixels. The
  // previous scale is put back before returning.
  escala = 1;
  Imagen im(w, h, f);
  escala = k;
  return im;
}
// Takes real pixels, unlike Rellena, Copia and Compone. It replaces the pixel without blending and
// ignores points outside, but does not clamp the channels: they must arrive within 0 to 255.
void Imagen::Pon(int x, int y, int r, int g, int b, int a) {
  if (x < 0 || y < 0 || x >= Ancho || y >= Alto) return;
  std::uint8_t* p = En(x, y);
  p[0] = static_cast<std::uint8_t>(r);
  p[1] = static_cast<std::uint8_t>(g);
  p[2] = static_cast<std::uint8_t>(b);
  p[3] = static_cast<std::uint8_t>(a);
}
void Imagen::Compone(const Imagen& s, int dx, int dy) {
  dx *= escala;
  dy *= escala;
  for (int y = 0; y < s.Alto; ++y)
    for (int x = 0; x < s.Ancho; ++x) {
      int tx = x + dx, ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= Ancho || ty >= Alto) continue;
      const std::uint8_t* q = s.En(x, y);
      std::uint8_t* p = En(tx, ty);
      float a = q[3] / 255.0f, ad = p[3] / 255.0f;
      // Source over destination with plain alpha, so the mix is divided by the resulting alpha. A
      // 200 at half alpha over an opaque 100 gives about 150, still opaque; if both are fully
      // transparent, the colour is set to 0 to avoid dividing by zero.
      float ao = a + ad * (1 - a);
      for (int k = 0; k < 3; ++k) {
        float v = ao > 0 ? (q[k] * a + p[k] * ad * (1 - a)) / ao : 0;
        p[k] = static_cast<std::uint8_t>(std::lround(Limita(v, 0, 255)));
      }
      p[3] = static_cast<std::uint8_t>(std::lround(ao * 255));
    }
}
// Overwrites the alpha too, where Compone would blend. The rectangle and both positions are in
// drawing units, and pixels outside either image are skipped.
void Imagen::Copia(const Imagen& s, int sx, int sy, int w, int h, int dx, int dy) {
  const int k = escala;
  sx *= k, sy *= k, w *= k, h *= k, dx *= k, dy *= k;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int ux = sx + x, uy = sy + y, tx = dx + x, ty = dy + y;
      if (ux < 0 || uy < 0 || ux >= s.Ancho || uy >= s.Alto) continue;
      if (tx < 0 || ty < 0 || tx >= Ancho || ty >= Alto) continue;
      std::copy_n(s.En(ux, uy), 4, En(tx, ty));
    }
}
void Imagen::Rellena(int x0, int y0, int w, int h, Rgba c) {
  const int k = escala;
  x0 *= k, y0 *= k, w *= k, h *= k;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      Pon(x, y, static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.a * 255)));
}

Lienzo::Lienzo(int w, int h, Rgba f)
    : w_(w), h_(h), k_(escala), m_(static_cast<std::size_t>(w) * h * S * S * k_ * k_ * 4) {
  for (std::size_t i = 0; i < m_.size(); i += 4) {
    // Samples are stored with the colour already multiplied by alpha, the form that Mezcla and
    // Reduce expect.
    m_[i] = f.r * f.a;
    m_[i + 1] = f.g * f.a;
    m_[i + 2] = f.b * f.a;
    m_[i + 3] = f.a;
  }
}

// i counts samples, not floats. With premultiplied colour, painting over is a plain weighted sum
// with no division.
void Lienzo::Mezcla(std::size_t i, Rgba c, float cob) {
  float a = Limita(c.a * cob);
  if (a <= 0) return;
  float* p = &m_[i * 4];
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

void Lienzo::Pinta(const Sdf& forma, Rgba c) {
  Pinta(forma, [c](float, float) { return c; });
}

namespace {

// A más escala hay muchas más muestras: las de un bloque que queda lejos de
// la forma (su distancia en el centro pasa con holgura de la mitad de su
// diagonal más lo que alcanza el dibujo) no se miran una a una. A escala 1
// se miran todas, como siempre.
constexpr int kBloque = 8;
constexpr float kHolgura = 1.0f;  // píxeles del dibujo, por las formas aproximadas

template <class Muestra>
void RecorreMuestras(int k, int anchoM, int altoM, int M, const Sdf& forma, float alcance,
                     const Muestra& muestra) {
  if (k == 1) {
    for (int j = 0; j < altoM; ++j)
      for (int i = 0; i < anchoM; ++i) muestra(i, j);
    return;
  }
  // Half the diagonal of a block in drawing units, rounded slightly up. With M = 16 it is 8 ×
  // 0.7072 / 16, about 0.354.
  const float radio = kBloque * 0.7072f / M;
  for (int bj = 0; bj < altoM; bj += kBloque)
    for (int bi = 0; bi < anchoM; bi += kBloque) {
      const int i1 = std::min(anchoM, bi + kBloque), j1 = std::min(altoM, bj + kBloque);
      const float cx = (bi + i1) * 0.5f / M, cy = (bj + j1) * 0.5f / M;
      // Relies on forma not overstating the distance by more than kHolgura. A shape that did so
      // would lose whole blocks at scales above 1 while looking right at scale 1.
      if (forma(cx, cy) > alcance + radio + kHolgura) continue;
      for (int j = bj; j < j1; ++j)
        for (int i = bi; i < i1; ++i) muestra(i, j);
    }
}

}  // namespace

void Lienzo::Pinta(const Sdf& forma, const Pintura& p) {
  const int M = S * k_, W = w_ * M;
  RecorreMuestras(k_, W, h_ * M, M, forma, 0.5f / M, [&](int i, int j) {
    float x = (i + 0.5f) / M, y = (j + 0.5f) / M;
    float d = forma(x, y);
    // Coverage falls from 1 to 0 across one sample: 0.5 right on the edge and 0 from half a sample
    // outside, which is the reach given to RecorreMuestras.
    float cob = Limita(0.5f - d * M);
    if (cob <= 0) return;
    Mezcla(static_cast<std::size_t>(j) * W + i, p(x, y), cob);
  });
}

void Lienzo::PintaCampo(const Sdf& forma, const std::function<Rgba(float, float, float)>& f,
                        float margen) {
  const int M = S * k_, W = w_ * M;
  RecorreMuestras(k_, W, h_ * M, M, forma, margen, [&](int i, int j) {
    float x = (i + 0.5f) / M, y = (j + 0.5f) / M;
    float d = forma(x, y);
    // The whole band up to margen outside the edge is painted at full coverage, so any fading has
    // to come from the alpha that f returns.
    if (d > margen) return;
    Mezcla(static_cast<std::size_t>(j) * W + i, f(d, x, y), 1.0f);
  });
}

void Lienzo::Sombra(const Sdf& forma, float dx, float dy, float difuso, float alfa) {
  Sdf f = Desplaza(forma, dx, dy);
  // The shadow has its full alfa from difuso inside the edge, half on the edge and none at difuso
  // outside, so a larger margin would add nothing. Call it before painting the shape, or it will
  // darken it.
  PintaCampo(
      f, [=](float d, float, float) { return Rgba{0, 0, 0, alfa * (1 - Suave(-difuso, difuso, d))}; },
      difuso);
}

void Lienzo::Llena(const Pintura& p) {
  // A distance this negative gives full coverage to every sample and never lets a block be
  // skipped.
  Pinta([](float, float) { return -1e9f; }, p);
}

namespace {
std::map<std::pair<std::string, int>, TTF_Font*> cache;
bool iniciado = false;

// Opens each name and size once; the cache owns the font, so callers must not close it. If the
// library or the font cannot be loaded, the program ends with code 1.
TTF_Font* Fuente(const std::string& nombre, int px) {
  if (!iniciado) {
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
      std::exit(1);
    }
    iniciado = true;
  }
  auto k = std::make_pair(nombre, px);
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  std::string ruta = "/usr/share/fonts/truetype/liberation/Liberation" + nombre + ".ttf";
  TTF_Font* f = TTF_OpenFont(ruta.c_str(), px);
  if (!f) {
    std::fprintf(stderr, "no se abre %s: %s\n", ruta.c_str(), TTF_GetError());
    std::exit(1);
  }
  // Glyphs are drawn on the sample grid, not on the final pixels, so fitting them to it would only
  // distort their outlines.
  TTF_SetFontHinting(f, TTF_HINTING_NONE);
  cache[k] = f;
  return f;
}
}  // namespace

void CierraFuentes() {
  // Fonts are closed before the library shuts down. Emptying the cache and clearing the flag lets
  // a later Fuente start again from nothing.
  for (auto& [k, f] : cache) TTF_CloseFont(f);
  cache.clear();
  if (iniciado) TTF_Quit();
  iniciado = false;
}

float Lienzo::AnchoTexto(const std::string& t, const std::string& fuente, float px) {
  int w = 0, h = 0;
  // Uses the current scale, as there is no canvas to ask; the width matches what Texto draws if
  // the canvas was built at that same scale.
  const int M = S * escala;
  TTF_SizeUTF8(Fuente(fuente, static_cast<int>(std::lround(px * M))), t.c_str(), &w, &h);
  return static_cast<float>(w) / M;
}

void Lienzo::Texto(const std::string& t, const std::string& fuente, float px, float x, float y,
                   Rgba c, int alineado) {
  Texto(t, fuente, px, x, y, [c](float, float) { return c; }, alineado);
}

void Lienzo::Texto(const std::string& t, const std::string& fuente, float px, float x, float y,
                   const Pintura& p, int alineado) {
  const int M = S * k_;
  TTF_Font* f = Fuente(fuente, static_cast<int>(std::lround(px * M)));
  // Rendered in white because only its alpha is used; the colour comes from p.
  SDL_Surface* s0 = TTF_RenderUTF8_Blended(f, t.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s0) return;
  // This format puts alpha in the top 8 bits of each 32-bit value, where the loop below reads it.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(s0, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s0);
  int ox = static_cast<int>(std::lround(x * M));
  // With 1 the text is centred on x, with 2 it ends there, and otherwise it starts there. y is the
  // top of the rendered text, not its baseline.
  if (alineado == 1) ox -= s->w / 2;
  if (alineado == 2) ox -= s->w;
  int oy = static_cast<int>(std::lround(y * M));
  const int W = w_ * M, H = h_ * M;
  for (int j = 0; j < s->h; ++j) {
    // Rows are located by pitch, since a surface may have padding at the end of each one.
    const auto* fila = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                             static_cast<std::size_t>(j) * s->pitch);
    for (int i = 0; i < s->w; ++i) {
      int tx = ox + i, ty = oy + j;
      if (tx < 0 || ty < 0 || tx >= W || ty >= H) continue;
      float a = static_cast<float>(fila[i] >> 24) / 255.0f;
      if (a <= 0) continue;
      Mezcla(static_cast<std::size_t>(ty) * W + tx, p((tx + 0.5f) / M, (ty + 0.5f) / M), a);
    }
  }
  SDL_FreeSurface(s);
}

Imagen Lienzo::Reduce() const {
  // The size already includes the canvas's scale, so Pixeles is used to keep it from being applied
  // again.
  Imagen im = Imagen::Pixeles(w_ * k_, h_ * k_);
  const int W = w_ * k_ * S;
  for (int y = 0; y < h_ * k_; ++y)
    for (int x = 0; x < w_ * k_; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < S; ++j)
        for (int i = 0; i < S; ++i) {
          const float* p = &m_[(static_cast<std::size_t>(y * S + j) * W + (x * S + i)) * 4];
          for (int k = 0; k < 4; ++k) acc[k] += p[k];
        }
      for (float& v : acc) v /= S * S;
      // The average is still premultiplied, so empty samples do not darken the edge. If half the
      // samples are opaque red and half empty, the averages are 0.5 for red and alpha, and the
      // pixel comes out as 255, 0, 0 with alpha 128.
      float a = acc[3];
      std::uint8_t* q = im.En(x, y);
      for (int k = 0; k < 3; ++k)
        q[k] = static_cast<std::uint8_t>(std::lround(Limita(a > 0 ? acc[k] / a : 0) * 255));
      q[3] = static_cast<std::uint8_t>(std::lround(Limita(a) * 255));
    }
  return im;
}

namespace {
std::uint32_t Crc(const std::uint8_t* d, std::size_t n, std::uint32_t c = 0) {
  return static_cast<std::uint32_t>(crc32(c, d, static_cast<uInt>(n)));
}
// Appends a PNG chunk: length, type, data and checksum. The length counts only the data, while the
// checksum covers type and data, which is why ini is taken after writing the length.
void Bloque(std::vector<std::uint8_t>& o, const char* tipo, const std::vector<std::uint8_t>& d) {
  auto be = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<std::uint8_t>(v >> s));
  };
  be(static_cast<std::uint32_t>(d.size()));
  std::size_t ini = o.size();
  o.insert(o.end(), tipo, tipo + 4);
  o.insert(o.end(), d.begin(), d.end());
  be(Crc(&o[ini], o.size() - ini));
}
int Paeth(int a, int b, int c) {
  // Chooses the neighbour closest to a + b - c, with ties going to a and then b, the order a
  // decoder also follows. For 100, 110 and 105 the estimate is 105, so c is chosen.
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}
}  // namespace

std::vector<std::uint8_t> CodificaPng(const Imagen& im, bool alfa) {
  const int bpp = alfa ? 4 : 3;
  const std::size_t fila = static_cast<std::size_t>(im.Ancho) * bpp;
  // The row above the first one counts as zeros, as the PNG filters require.
  std::vector<std::uint8_t> crudo, previa(fila, 0), actual(fila);
  for (int y = 0; y < im.Alto; ++y) {
    for (int x = 0; x < im.Ancho; ++x)
      for (int k = 0; k < bpp; ++k) actual[static_cast<std::size_t>(x) * bpp + k] = im.En(x, y)[k];
    // Filtro de menor suma absoluta, como hacen los codificadores habituales.
    std::vector<std::uint8_t> mejor;
    long mejor_suma = -1;
    for (int f = 0; f < 5; ++f) {
      std::vector<std::uint8_t> o(fila + 1);
      o[0] = static_cast<std::uint8_t>(f);
      long suma = 0;
      for (std::size_t i = 0; i < fila; ++i) {
        int a = i >= static_cast<std::size_t>(bpp) ? actual[i - bpp] : 0;
        int b = previa[i];
        int c = i >= static_cast<std::size_t>(bpp) ? previa[i - bpp] : 0;
        // Filters 0 to 4 are none, left, above, average and Paeth. They work with the byte of the
        // same channel in the neighbouring pixel, hence the step of bpp.
        int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : Paeth(a, b, c);
        auto v = static_cast<std::uint8_t>(actual[i] - pred);
        o[i + 1] = v;
        // The difference wraps modulo 256 and is weighed as a signed value: 250 counts as 6. Small
        // sums tend to compress better.
        suma += v < 128 ? v : 256 - v;
      }
      if (mejor_suma < 0 || suma < mejor_suma) {
        mejor_suma = suma;
        mejor = std::move(o);
      }
    }
    crudo.insert(crudo.end(), mejor.begin(), mejor.end());
    // Keeps the unfiltered row, because predictions are made from original bytes and not from
    // filtered ones.
    previa = actual;
  }
  // tam goes in as the worst-case size and comes back as the number of bytes written, to which z
  // is then trimmed.
  uLongf tam = compressBound(static_cast<uLong>(crudo.size()));
  std::vector<std::uint8_t> z(tam);
  compress2(z.data(), &tam, crudo.data(), static_cast<uLong>(crudo.size()), 9);
  z.resize(tam);

  std::vector<std::uint8_t> o = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  auto be = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
  };
  be(static_cast<std::uint32_t>(im.Ancho));
  be(static_cast<std::uint32_t>(im.Alto));
  // 8 bits per channel and colour type 6 with alpha or 2 without; the zeros are the standard
  // compression and filter methods and no interlacing.
  ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(alfa ? 6 : 2), 0, 0, 0});
  Bloque(o, "IHDR", ihdr);
  Bloque(o, "IDAT", z);
  Bloque(o, "IEND", {});
  return o;
}
