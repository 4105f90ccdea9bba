// Las superficies: la imagen de 32 bits, sus copias de rectángulos (las de
// BitBlt, con máscara y el reflejo de una ventana en el lienzo), las cajas y
// líneas, el fondo y la rejilla de lo que ha cambiado. Las letras están en
// letras.cpp y el PNG en imagenes.cpp.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "plataforma/interno.h"

using namespace plataforma_interno;

namespace {

std::uint64_t generacion = 0;

ZEL_VECTORES void EnmascaraFila(Color* d, const Color* m, const Color* c, int n) {
  for (int i = 0; i < n; ++i) d[i] = (d[i] & m[i]) ^ c[i];
}

}  // namespace

namespace plataforma_interno {
void CuentaDibujo() { ++generacion; }
}  // namespace plataforma_interno

// --------------------------------------------------------------------------
// La rejilla de cambios

RejillaCambios::RejillaCambios(const RejillaCambios& otra)
    : ancho_(otra.ancho_), alto_(otra.alto_), palabras_(otra.palabras_), filas_(otra.filas_),
      bits_(otra.bits_) {
  ++generacion;
}

RejillaCambios& RejillaCambios::operator=(const RejillaCambios& otra) {
  ++generacion;
  ancho_ = otra.ancho_, alto_ = otra.alto_, palabras_ = otra.palabras_, filas_ = otra.filas_;
  bits_ = otra.bits_;
  selloSaliente = selloEntrante = 0;
  MarcaToda(SinTomar);
  return *this;
}

void RejillaCambios::Prepara(int ancho, int alto) {
  toda_ = true;
  ancho_ = ancho;
  alto_ = alto;
  palabras_ = (((ancho + (1 << BitsX) - 1) >> BitsX) + 63) / 64;
  filas_ = (alto + (1 << BitsY) - 1) >> BitsY;
  bits_.assign(static_cast<std::size_t>(NumPlanos) * filas_ * palabras_, ~0ULL);
}

void RejillaCambios::MarcaToda(unsigned planos) {
  if (planos & SinTomar) toda_ = true;
  const std::size_t plano = static_cast<std::size_t>(filas_) * palabras_;
  for (int p = 0; p < NumPlanos; ++p)
    if (planos & (1u << p)) std::fill_n(bits_.begin() + static_cast<long>(p * plano), plano, ~0ULL);
}

void RejillaCambios::Vacia(unsigned planos) {
  if (planos & SinTomar) toda_ = false, x0_ = y0_ = x1_ = y1_ = 0;
  const std::size_t plano = static_cast<std::size_t>(filas_) * palabras_;
  for (int p = 0; p < NumPlanos; ++p)
    if (planos & (1u << p)) std::fill_n(bits_.begin() + static_cast<long>(p * plano), plano, 0);
}

void RejillaCambios::Marca(int x, int y, int w, int h, unsigned planos) {
  ++generacion;
  if (w <= 0 || h <= 0) return;
  if ((planos & SinTomar) && !toda_) {
    if (x1_ <= x0_) {
      x0_ = x, y0_ = y, x1_ = x + w, y1_ = y + h;
    } else {
      x0_ = std::min(x0_, x), y0_ = std::min(y0_, y);
      x1_ = std::max(x1_, x + w), y1_ = std::max(y1_, y + h);
    }
  }
  const int bx0 = x >> BitsX, bx1 = (x + w - 1) >> BitsX;
  const int by0 = y >> BitsY, by1 = (y + h - 1) >> BitsY;
  const std::size_t plano = static_cast<std::size_t>(filas_) * palabras_;
  for (int p = bx0 >> 6; p <= bx1 >> 6; ++p) {
    const std::uint64_t m = BitsPalabra(p, bx0, bx1);
    for (int k = 0; k < NumPlanos; ++k) {
      if (!(planos & (1u << k))) continue;
      std::uint64_t* b = &bits_[k * plano + static_cast<std::size_t>(by0) * palabras_ + p];
      for (int by = by0; by <= by1; ++by, b += palabras_) *b |= m;
    }
  }
}

bool RejillaCambios::Toma(int& x, int& y, int& w, int& h) {
  if (toda_) {
    x = 0, y = 0, w = ancho_, h = alto_;
  } else {
    x = x0_, y = y0_, w = x1_ - x0_, h = y1_ - y0_;
  }
  Vacia(SinTomar);
  return w > 0 && h > 0;
}

// --------------------------------------------------------------------------
// La superficie

std::uint64_t Superficie::Generacion() { return generacion; }

bool Superficie::TomaCambios(int& x, int& y, int& w, int& h) {
  return cambios_.Toma(x, y, w, h) && ancho_ > 0 && alto_ > 0;
}

std::vector<Color>& Superficie::Pixeles() {
  ++generacion;
  EnsuciaToda();
  return px_;
}

void Superficie::EnsuciaToda() { cambios_.Prepara(ancho_, alto_); }

void Superficie::Ensucia(int x, int y, int w, int h) { cambios_.Marca(x, y, w, h); }

// El fondo en [x0, x1) × [y0, y1), ya recortado, solo en los bloques que
// pueden no ser fondo; los que quedan enteros dentro vuelven a serlo.
void Superficie::DevuelveFondo(int x0, int y0, int x1, int y1) {
  using R = RejillaCambios;
  constexpr int BX = 1 << R::BitsX, BY = 1 << R::BitsY;
  const int palabras = cambios_.Palabras();
  const int bx0 = x0 >> R::BitsX, bx1 = (x1 - 1) >> R::BitsX;
  // Bloques enteros dentro: el último de la fila cuenta entero si llega al
  // borde de la imagen.
  const int lx0 = (x0 + BX - 1) >> R::BitsX;
  const int lx1 = (x1 == ancho_ ? x1 + BX - 1 : x1) / BX - 1;
  const int by1 = (y1 - 1) >> R::BitsY;
  for (int by = y0 >> R::BitsY; by <= by1; ++by) {
    std::uint64_t* fila = cambios_.Fila(R::NoFondo, by);
    std::uint64_t* saliente = cambios_.Fila(R::Saliente, by);
    std::uint64_t* entrante = cambios_.Fila(R::Entrante, by);
    // Lo que se devuelve cambia.
    for (int p = bx0 >> 6; p <= bx1 >> 6; ++p) {
      const std::uint64_t m = fila[p] & R::BitsPalabra(p, bx0, bx1);
      saliente[p] |= m;
      entrante[p] |= m;
    }
    const int fy0 = std::max(y0, by * BY), fy1 = std::min(y1, by * BY + BY);
    // Cada tramo de bloques sucios seguidos, de una vez.
    for (int b = bx0; b <= bx1;) {
      int p = b >> 6;
      std::uint64_t w = fila[p] & (~0ULL << (b & 63));
      while (!w && ++p <= bx1 >> 6) w = fila[p];
      if (!w) break;
      const int inicio = p * 64 + std::countr_zero(w);
      if (inicio > bx1) break;
      std::uint64_t l = ~fila[p] & (~0ULL << (inicio & 63));
      while (!l && ++p < palabras) l = ~fila[p];
      const int fin = std::min(l ? p * 64 + std::countr_zero(l) : palabras * 64, bx1 + 1);
      const int tx0 = std::max(x0, inicio * BX), tx1 = std::min(x1, fin * BX);
      for (int y = fy0; y < fy1; ++y)
        FondoFila(&px_[static_cast<std::size_t>(y) * ancho_], y, tx0, tx1);
      cambios_.Marca(tx0, fy0, tx1 - tx0, fy1 - fy0, R::SinTomar);
      b = fin;
    }
    const bool filaEntera = fy0 == by * BY && (fy1 == by * BY + BY || fy1 == alto_);
    if (filaEntera && lx0 <= lx1)
      for (int p = lx0 >> 6; p <= lx1 >> 6; ++p) fila[p] &= ~R::BitsPalabra(p, lx0, lx1);
  }
}

Superficie::Superficie(int ancho, int alto, Color fondo) : colorFondo_(fondo) {
  Redimensiona(ancho, alto);
}

// Los píxeles [x0, x1) de la fila y como los deja Limpia: la imagen de fondo
// donde la hay y el color de fondo en el resto, por tramos y no píxel a píxel.
void Superficie::FondoFila(Color* fila, int y, int x0, int x1) const {
  if (x1 <= x0) return;
  int x = x0;
  if (!imagenFondo_.empty() && y < altoFondo_ && x < anchoFondo_) {
    const int hasta = std::min(x1, anchoFondo_);
    std::memcpy(fila + x, &imagenFondo_[static_cast<std::size_t>(y) * anchoFondo_ + x],
                static_cast<std::size_t>(hasta - x) * sizeof(Color));
    x = hasta;
  }
  std::fill(fila + x, fila + x1, colorFondo_);
}

void Superficie::Redimensiona(int ancho, int alto) {
  ++generacion;
  cambios_.MarcaToda(RejillaCambios::SinTomar);
  ancho = std::max(0, ancho);
  alto = std::max(0, alto);
  if (ancho == ancho_ && alto == alto_) return;
  std::vector<Color> nuevo(static_cast<std::size_t>(ancho) * alto);  // a cero
  // Con fondo negro liso lo nuevo ya está como debe.
  const bool fondoCero = imagenFondo_.empty() && colorFondo_ == 0;
  const int quedan = std::min(ancho, ancho_);
  for (int y = 0; y < alto; ++y) {
    Color* fila = &nuevo[static_cast<std::size_t>(y) * ancho];
    int x = 0;
    if (y < alto_) {
      std::memcpy(fila, &px_[static_cast<std::size_t>(y) * ancho_],
                  static_cast<std::size_t>(quedan) * sizeof(Color));
      x = quedan;
    }
    if (!fondoCero) FondoFila(fila, y, x, ancho);
  }
  px_.swap(nuevo);
  ancho_ = ancho;
  alto_ = alto;
  EnsuciaToda();
}

Color Superficie::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= ancho_ || y >= alto_) return 0;
  return px_[static_cast<std::size_t>(y) * ancho_ + x];
}

void Superficie::PonPixel(int x, int y, Color c) {
  ++generacion;
  int w = 1, h = 1;
  if (!Recorta(x, y, w, h)) return;
  Ensucia(x, y, 1, 1);
  px_[static_cast<std::size_t>(y) * ancho_ + x] = c & 0xFFFFFF;
}

void Superficie::PonRecorte(int x, int y, int w, int h) {
  conRecorte_ = true;
  rx0_ = x;
  ry0_ = y;
  rx1_ = x + std::max(0, w);
  ry1_ = y + std::max(0, h);
}

void Superficie::QuitaRecorte() { conRecorte_ = false; }

void Superficie::Recorte(int& x, int& y, int& w, int& h) const {
  x = 0, y = 0, w = ancho_, h = alto_;
  if (!conRecorte_) return;
  if (!Recorta(x, y, w, h)) w = h = 0;
}

// Ajusta el rectángulo a la imagen y al recorte; falso si queda vacío.
bool Superficie::Recorta(int& x, int& y, int& w, int& h) const {
  long x0 = x, y0 = y, x1 = static_cast<long>(x) + w, y1 = static_cast<long>(y) + h;
  long cx0 = 0, cy0 = 0, cx1 = ancho_, cy1 = alto_;
  if (conRecorte_) {
    cx0 = std::max<long>(cx0, rx0_);
    cy0 = std::max<long>(cy0, ry0_);
    cx1 = std::min<long>(cx1, rx1_);
    cy1 = std::min<long>(cy1, ry1_);
  }
  x0 = std::max(x0, cx0);
  y0 = std::max(y0, cy0);
  x1 = std::min(x1, cx1);
  y1 = std::min(y1, cy1);
  if (x1 <= x0 || y1 <= y0) return false;
  x = static_cast<int>(x0);
  y = static_cast<int>(y0);
  w = static_cast<int>(x1 - x0);
  h = static_cast<int>(y1 - y0);
  return true;
}

void Superficie::Copia(int dx, int dy, int w, int h, const Superficie& origen,
                       int sx, int sy, Rop rop) {
  ++generacion;
  if (w <= 0 || h <= 0) return;
  if (rop == Rop::DSTINVERT) {
    Invierte(dx, dy, w, h);
    return;
  }
  // Primero al origen: lo que cae fuera de él no se copia.
  long ox0 = std::max(0, sx), oy0 = std::max(0, sy);
  long ox1 = std::min<long>(origen.ancho_, static_cast<long>(sx) + w);
  long oy1 = std::min<long>(origen.alto_, static_cast<long>(sy) + h);
  if (ox1 <= ox0 || oy1 <= oy0) return;
  int nx = static_cast<int>(dx + (ox0 - sx)), ny = static_cast<int>(dy + (oy0 - sy));
  int nw = static_cast<int>(ox1 - ox0), nh = static_cast<int>(oy1 - oy0);
  int cx = nx, cy = ny, cw = nw, ch = nh;
  if (!Recorta(cx, cy, cw, ch)) return;
  Ensucia(cx, cy, cw, ch);
  int ax = static_cast<int>(ox0) + (cx - nx), ay = static_cast<int>(oy0) + (cy - ny);
  // Origen y destino pueden solaparse en la misma imagen: se copia aparte.
  std::vector<Color> tmp;
  const Color* src = origen.px_.data();
  int pitch = origen.ancho_;
  if (&origen == this) {
    tmp.resize(static_cast<std::size_t>(cw) * ch);
    for (int y = 0; y < ch; ++y)
      std::memcpy(&tmp[static_cast<std::size_t>(y) * cw],
                  &px_[static_cast<std::size_t>(ay + y) * ancho_ + ax],
                  static_cast<std::size_t>(cw) * sizeof(Color));
    src = tmp.data();
    pitch = cw;
    ax = ay = 0;
  }
  for (int y = 0; y < ch; ++y) {
    Color* d = &px_[static_cast<std::size_t>(cy + y) * ancho_ + cx];
    const Color* s = &src[static_cast<std::size_t>(ay + y) * pitch + ax];
    switch (rop) {
      case Rop::SRCCOPY:
        std::memcpy(d, s, static_cast<std::size_t>(cw) * sizeof(Color));
        break;
      case Rop::SRCAND:
        for (int i = 0; i < cw; ++i) d[i] &= s[i];
        break;
      case Rop::SRCINVERT:
        for (int i = 0; i < cw; ++i) d[i] ^= s[i];
        break;
      case Rop::DSTINVERT:
        break;
    }
  }
}

void Superficie::CopiaConMascara(int dx, int dy, int w, int h, const Superficie& origen,
                                 int xcara, int ycara, int xmasc, int ymasc) {
  ++generacion;
  // De una pasada cuando las dos piezas están enteras en el origen (el caso
  // de las hojas de dibujos); si no, como dos copias.
  auto dentro = [&origen, w, h](int x, int y) {
    return x >= 0 && y >= 0 && x + w <= origen.ancho_ && y + h <= origen.alto_;
  };
  if (w <= 0 || h <= 0 || &origen == this || !dentro(xcara, ycara) || !dentro(xmasc, ymasc)) {
    Copia(dx, dy, w, h, origen, xmasc, ymasc, Rop::SRCAND);
    Copia(dx, dy, w, h, origen, xcara, ycara, Rop::SRCINVERT);
    return;
  }
  int cx = dx, cy = dy, cw = w, ch = h;
  if (!Recorta(cx, cy, cw, ch)) return;
  Ensucia(cx, cy, cw, ch);
  const int ox = cx - dx, oy = cy - dy;
  for (int y = 0; y < ch; ++y) {
    Color* d = &px_[static_cast<std::size_t>(cy + y) * ancho_ + cx];
    const Color* m = &origen.px_[static_cast<std::size_t>(ymasc + oy + y) * origen.ancho_ + xmasc + ox];
    const Color* c = &origen.px_[static_cast<std::size_t>(ycara + oy + y) * origen.ancho_ + xcara + ox];
    EnmascaraFila(d, m, c, cw);
  }
}

void Superficie::Refleja(int dx, int dy, int w, int h, const Superficie& origen, int sx, int sy) {
  // Solo sin desplazamiento: los bloques de las dos imágenes son los mismos.
  if (&origen == this || w <= 0 || h <= 0 || dx != sx || dy != sy) {
    Copia(dx, dy, w, h, origen, sx, sy);
    return;
  }
  ++generacion;
  int cx = std::max(0, sx), cy = std::max(0, sy);
  int cw = static_cast<int>(std::min<long>(origen.ancho_, static_cast<long>(sx) + w) - cx);
  int ch = static_cast<int>(std::min<long>(origen.alto_, static_cast<long>(sy) + h) - cy);
  if (cw <= 0 || ch <= 0 || !Recorta(cx, cy, cw, ch)) return;
  const int x1 = cx + cw, y1 = cy + ch;
  auto copia = [&](int y, int xa, int xb) {
    const std::size_t i = static_cast<std::size_t>(y) * ancho_ + xa;
    std::memcpy(&px_[i], &origen.px_[static_cast<std::size_t>(y) * origen.ancho_ + xa],
                static_cast<std::size_t>(xb - xa) * sizeof(Color));
  };
  using R = RejillaCambios;
  R& mia = cambios_;
  R& suya = origen.cambios_;
  const bool igual = mia.selloEntrante != 0 && mia.selloEntrante == suya.selloSaliente &&
                     mia.reflejoX0 == cx && mia.reflejoY0 == cy && mia.reflejoX1 == x1 &&
                     mia.reflejoY1 == y1;
  if (igual) {
    constexpr int BX = 1 << R::BitsX, BY = 1 << R::BitsY;
    const int bx0 = cx >> R::BitsX, bx1 = (x1 - 1) >> R::BitsX;
    for (int by = cy >> R::BitsY; by <= (y1 - 1) >> R::BitsY; ++by) {
      const std::uint64_t* mio = mia.Fila(R::Entrante, by);
      const std::uint64_t* suyo = suya.Fila(R::Saliente, by);
      const int fy0 = std::max(cy, by * BY), fy1 = std::min(y1, by * BY + BY);
      // Cada tramo de bloques cambiados seguidos, de una vez.
      for (int p = bx0 >> 6; p <= bx1 >> 6; ++p) {
        std::uint64_t m = (mio[p] | suyo[p]) & R::BitsPalabra(p, bx0, bx1);
        while (m) {
          const int inicio = std::countr_zero(m);
          const int fin = std::countr_one(m >> inicio) + inicio;
          const int tx0 = std::max(cx, (p * 64 + inicio) * BX);
          const int tx1 = std::min(x1, (p * 64 + fin) * BX);
          for (int y = fy0; y < fy1; ++y) copia(y, tx0, tx1);
          m = fin == 64 ? 0 : m & (~0ULL << fin);
        }
      }
    }
  } else {
    for (int y = cy; y < y1; ++y) copia(y, cx, x1);
  }
  Ensucia(cx, cy, cw, ch);
  static std::uint64_t sellos = 0;
  mia.selloEntrante = suya.selloSaliente = ++sellos;
  mia.reflejoX0 = cx, mia.reflejoY0 = cy, mia.reflejoX1 = x1, mia.reflejoY1 = y1;
  mia.Vacia(R::Entrante);
  suya.Vacia(R::Saliente);
}

void Superficie::Invierte(int x, int y, int w, int h) {
  ++generacion;
  if (!Recorta(x, y, w, h)) return;
  Ensucia(x, y, w, h);
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      px_[static_cast<std::size_t>(j) * ancho_ + i] ^= 0xFFFFFF;
}

void Superficie::Caja(int x, int y, int w, int h, Color c) {
  ++generacion;
  if (!Recorta(x, y, w, h)) return;
  Ensucia(x, y, w, h);
  c &= 0xFFFFFF;
  for (int j = y; j < y + h; ++j)
    std::fill_n(&px_[static_cast<std::size_t>(j) * ancho_ + x], w, c);
}

void Superficie::Rectangulo(int x, int y, int w, int h, Color c, int grosor) {
  if (w <= 0 || h <= 0) return;
  int g = std::max(1, grosor);
  if (2 * g >= w || 2 * g >= h) {
    Caja(x, y, w, h, c);
    return;
  }
  Caja(x, y, w, g, c);
  Caja(x, y + h - g, w, g, c);
  Caja(x, y + g, g, h - 2 * g, c);
  Caja(x + w - g, y + g, g, h - 2 * g, c);
}

// Línea con sus dos extremos; con grosor, una pluma redonda centrada en ella.
void Superficie::Linea(int x1, int y1, int x2, int y2, Color c, int grosor) {
  int g = std::max(1, grosor);
  auto pluma = [&](int x, int y) {
    if (g == 1) {
      PonPixel(x, y, c);
    } else if (g <= 3) {
      Caja(x - g / 2, y - g / 2, g, g, c);
    } else {
      double centro = (g % 2) ? 0.0 : 0.5, r = g / 2.0;
      for (int j = -g / 2; j < g - g / 2; ++j)
        for (int i = -g / 2; i < g - g / 2; ++i) {
          double di = i + centro, dj = j + centro;
          if (di * di + dj * dj <= r * r) PonPixel(x + i, y + j, c);
        }
    }
  };
  // Extremos muy lejanos: se recorta el segmento al marco de la imagen para no
  // recorrer millones de puntos invisibles. Cerca, se recorre tal cual.
  long lx1 = x1, ly1 = y1, lx2 = x2, ly2 = y2;
  const long margen = 8192;
  auto lejos = [&](long v, long tam) { return v < -margen || v > tam + margen; };
  if (lejos(lx1, ancho_) || lejos(lx2, ancho_) || lejos(ly1, alto_) || lejos(ly2, alto_)) {
    double t0 = 0, t1 = 1, ddx = double(lx2 - lx1), ddy = double(ly2 - ly1);
    double xmin = -g - 1, xmax = ancho_ + g, ymin = -g - 1, ymax = alto_ + g;
    auto prueba = [&](double p, double q) {
      if (p == 0) return q >= 0;
      double r = q / p;
      if (p < 0) {
        if (r > t1) return false;
        if (r > t0) t0 = r;
      } else {
        if (r < t0) return false;
        if (r < t1) t1 = r;
      }
      return true;
    };
    if (!prueba(-ddx, lx1 - xmin) || !prueba(ddx, xmax - lx1) ||
        !prueba(-ddy, ly1 - ymin) || !prueba(ddy, ymax - ly1))
      return;
    long nx1 = std::lround(lx1 + t0 * ddx), ny1 = std::lround(ly1 + t0 * ddy);
    long nx2 = std::lround(lx1 + t1 * ddx), ny2 = std::lround(ly1 + t1 * ddy);
    lx1 = nx1, ly1 = ny1, lx2 = nx2, ly2 = ny2;
  }
  long dx = std::labs(lx2 - lx1), dy = -std::labs(ly2 - ly1);
  int sx = lx1 < lx2 ? 1 : -1, sy = ly1 < ly2 ? 1 : -1;
  long err = dx + dy;
  long x = lx1, y = ly1;
  for (;;) {
    if (x >= -g && y >= -g && x < ancho_ + g && y < alto_ + g)
      pluma(static_cast<int>(x), static_cast<int>(y));
    if (x == lx2 && y == ly2) break;
    long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Con otro fondo, lo que era fondo ya no lo es.
void Superficie::PonColorFondo(Color c) {
  if ((c & 0xFFFFFF) != colorFondo_) cambios_.MarcaToda(RejillaCambios::Todos & ~RejillaCambios::SinTomar);
  colorFondo_ = c & 0xFFFFFF;
}

void Superficie::PonImagenFondo(const Superficie& imagen) {
  imagenFondo_ = imagen.px_;
  anchoFondo_ = imagen.ancho_;
  altoFondo_ = imagen.alto_;
  cambios_.MarcaToda(RejillaCambios::Todos & ~RejillaCambios::SinTomar);
}

void Superficie::Limpia() {
  ++generacion;
  if (ancho_ > 0 && alto_ > 0) DevuelveFondo(0, 0, ancho_, alto_);
}

void Superficie::RestauraFondo(int x, int y, int w, int h) {
  ++generacion;
  if (Recorta(x, y, w, h)) DevuelveFondo(x, y, x + w, y + h);
}
