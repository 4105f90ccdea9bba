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

// Where the mask is white and the drawing black, the background stays: (d & 0xFFFFFF) ^ 0. Where
// the mask is black, the drawing's colour replaces it: 0 ^ c.
ZEL_VECTORES void EnmascaraFila(Color* d, const Color* m, const Color* c, int n) {
  for (int i = 0; i < n; ++i) d[i] = (d[i] & m[i]) ^ c[i];
}

// A escala la máscara es la transparencia del borde suavizado y la cara va
// premultiplicada sobre negro: destino · máscara + cara, canal a canal. Con
// máscaras de blanco y negro y caras negras fuera es lo mismo que AND y XOR.
ZEL_VECTORES void MezclaMascaraFila(Color* d, const Color* m, const Color* c, int n) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t r = 0;
    for (int s = 0; s <= 16; s += 8) {
      const std::uint32_t x = ((d[i] >> s) & 255) * ((m[i] >> s) & 255) + 127;
      const std::uint32_t v = ((x * 0x8081u) >> 23) + ((c[i] >> s) & 255);
      r |= (v > 255 ? 255 : v) << s;
    }
    d[i] = r;
  }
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

double EscalaPantalla() { return EscalaDibujo().Valor(); }

std::uint64_t Superficie::Generacion() { return generacion; }

int Superficie::EnX(int x) const {
  if (Unidad()) return rejilla_.FX + (x - rejilla_.DX);
  return rejilla_.FX + Redondea(static_cast<long long>(x) - rejilla_.DX, num_, den_);
}

int Superficie::EnY(int y) const {
  if (Unidad()) return rejilla_.FY + (y - rejilla_.DY);
  return rejilla_.FY + Redondea(static_cast<long long>(y) - rejilla_.DY, num_, den_);
}

bool Superficie::AFisico(int& x, int& y, int& w, int& h) const {
  if (w <= 0 || h <= 0) return false;
  const int x0 = EnX(x), y0 = EnY(y);
  const int x1 = EnX(static_cast<int>(std::min<long>(static_cast<long>(x) + w, 1L << 30)));
  const int y1 = EnY(static_cast<int>(std::min<long>(static_cast<long>(y) + h, 1L << 30)));
  x = x0, y = y0, w = x1 - x0, h = y1 - y0;
  return w > 0 && h > 0;
}

bool Superficie::TomaCambios(int& x, int& y, int& w, int& h) {
  return cambios_.Toma(x, y, w, h) && anchoF_ > 0 && altoF_ > 0;
}

std::vector<Color>& Superficie::Pixeles() {
  ++generacion;
  EnsuciaToda();
  return px_;
}

void Superficie::EnsuciaToda() {
  original_.reset();
  cambios_.Prepara(anchoF_, altoF_);
}

void Superficie::Ensucia(int x, int y, int w, int h) {
  original_.reset();
  cambios_.Marca(x, y, w, h);
}

const std::vector<Color>* Superficie::PiezaA(int x, int y, int w, int h, int dw, int dh) const {
  if (!original_ || dw <= 0 || dh <= 0) return nullptr;
  const DibujoOriginal& o = *original_;
  const int k = o.K;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || (x + w) * k > o.Img.Ancho || (y + h) * k > o.Img.Alto)
    return nullptr;
  const std::array<int, 6> clave{x, y, w, h, dw, dh};
  auto it = o.Piezas.find(clave);
  if (it != o.Piezas.end()) return &it->second;
  // Solo la pieza: lo de al lado en la hoja no se mezcla con ella.
  ImagenAlfa pieza;
  pieza.Ancho = w * k;
  pieza.Alto = h * k;
  pieza.Px.resize(static_cast<std::size_t>(pieza.Ancho) * pieza.Alto);
  for (int j = 0; j < pieza.Alto; ++j)
    std::copy_n(&o.Img.Px[static_cast<std::size_t>(y * k + j) * o.Img.Ancho + x * k], pieza.Ancho,
                &pieza.Px[static_cast<std::size_t>(j) * pieza.Ancho]);
  const ImagenAlfa r = Remuestrea(pieza, dw, dh);
  std::vector<Color> px(r.Px.size());
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = Mezcla(o.Fondo, r.Px[i]);
  return &o.Piezas.emplace(clave, std::move(px)).first->second;
}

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
  const int lx1 = (x1 == anchoF_ ? x1 + BX - 1 : x1) / BX - 1;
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
        FondoFila(&px_[static_cast<std::size_t>(y) * anchoF_], y, tx0, tx1);
      cambios_.Marca(tx0, fy0, tx1 - tx0, fy1 - fy0, R::SinTomar);
      b = fin;
    }
    const bool filaEntera = fy0 == by * BY && (fy1 == by * BY + BY || fy1 == altoF_);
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
    // The background image sits at the top left and is not repeated. If it is 100 wide, a request
    // for columns 80 to 149 copies 80 to 99 from it and fills the rest with the colour.
    const int hasta = std::min(x1, anchoFondo_);
    std::memcpy(fila + x, &imagenFondo_[static_cast<std::size_t>(y) * anchoFondo_ + x],
                static_cast<std::size_t>(hasta - x) * sizeof(Color));
    x = hasta;
  }
  std::fill(fila + x, fila + x1, colorFondo_);
}

// La rejilla y los píxeles de verdad de una imagen de ancho × alto del diseño,
// colocada en (colX_, colY_), a la escala de la pantalla de ahora.
void Superficie::Prepara(int ancho, int alto) {
  const Fraccion e = EscalaDibujo();
  num_ = e.Num;
  den_ = e.Den;
  rejilla_ = {};
  if (!Unidad()) {
    rejilla_.DX = -colX_;
    rejilla_.FX = -Redondea(colX_, num_, den_);
    rejilla_.DY = -colY_;
    rejilla_.FY = -Redondea(colY_, num_, den_);
  }
  ancho_ = ancho;
  alto_ = alto;
  anchoF_ = std::max(0, EnX(ancho));
  altoF_ = std::max(0, EnY(alto));
}

void Superficie::Redimensiona(int ancho, int alto) {
  ++generacion;
  cambios_.MarcaToda(RejillaCambios::SinTomar);
  ancho = std::max(0, ancho);
  alto = std::max(0, alto);
  const Fraccion e = EscalaDibujo();
  const bool otraEscala = e.Num != num_ || e.Den != den_;
  const int anchoViejo = anchoF_, altoViejo = altoF_;
  if (ancho == ancho_ && alto == alto_ && !otraEscala) return;
  Prepara(ancho, alto);
  if (anchoF_ == anchoViejo && altoF_ == altoViejo && !otraEscala && px_.size() ==
      static_cast<std::size_t>(anchoF_) * altoF_) {
    EnsuciaToda();
    return;
  }
  std::vector<Color> nuevo(static_cast<std::size_t>(anchoF_) * altoF_);  // a cero
  // Con fondo negro liso lo nuevo ya está como debe. Dibujado a otra escala,
  // nada se conserva.
  const bool fondoCero = imagenFondo_.empty() && colorFondo_ == 0;
  const int quedan = otraEscala ? 0 : std::min(anchoF_, anchoViejo);
  const int filasQuedan = otraEscala ? 0 : altoViejo;
  for (int y = 0; y < altoF_; ++y) {
    Color* fila = &nuevo[static_cast<std::size_t>(y) * anchoF_];
    int x = 0;
    if (y < filasQuedan && quedan > 0) {
      std::memcpy(fila, &px_[static_cast<std::size_t>(y) * anchoViejo],
                  static_cast<std::size_t>(quedan) * sizeof(Color));
      x = quedan;
    }
    if (!fondoCero) FondoFila(fila, y, x, anchoF_);
  }
  px_.swap(nuevo);
  EnsuciaToda();
}

void Superficie::ColocaEn(int x, int y) {
  if (x == colX_ && y == colY_) return;
  colX_ = x;
  colY_ = y;
  if (Unidad()) return;
  // Otra rejilla: los mismos píxeles, quizá uno más o uno menos por lado.
  const int w = ancho_, h = alto_;
  ancho_ = -1;
  Redimensiona(w, h);
}

Color Superficie::Pixel(int x, int y) const {
  if (!Unidad()) {
    if (x < 0 || y < 0 || x >= ancho_ || y >= alto_) return 0;
    x = EnX(x);
    y = EnY(y);
  }
  if (x < 0 || y < 0 || x >= anchoF_ || y >= altoF_) return 0;
  return px_[static_cast<std::size_t>(y) * anchoF_ + x];
}

void Superficie::PonPixel(int x, int y, Color c) {
  ++generacion;
  int w = 1, h = 1;
  if (!Unidad()) {
    if (AFisico(x, y, w, h)) CajaFisica(x, y, w, h, c);
    return;
  }
  if (!Recorta(x, y, w, h)) return;
  Ensucia(x, y, 1, 1);
  px_[static_cast<std::size_t>(y) * anchoF_ + x] = c & 0xFFFFFF;
}

void Superficie::PonRecorte(int x, int y, int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  conRecorte_ = true;
  rx0_ = EnX(x);
  ry0_ = EnY(y);
  rx1_ = EnX(x + w);
  ry1_ = EnY(y + h);
}

void Superficie::QuitaRecorte() { conRecorte_ = false; }

void Superficie::Recorte(int& x, int& y, int& w, int& h) const {
  x = 0, y = 0, w = ancho_, h = alto_;
  if (!conRecorte_) return;
  int fx = 0, fy = 0, fw = anchoF_, fh = altoF_;
  if (!Recorta(fx, fy, fw, fh)) {
    w = h = 0;
    return;
  }
  // Del píxel de verdad al del diseño en que cae.
  auto vuelve = [](int f, int num, int den, int d, int o) {
    long long v = (static_cast<long long>(f - o) * den) / num + d;
    return static_cast<int>(v);
  };
  if (Unidad()) {
    x = fx - rejilla_.FX + rejilla_.DX, y = fy - rejilla_.FY + rejilla_.DY, w = fw, h = fh;
    return;
  }
  x = vuelve(fx, num_, den_, rejilla_.DX, rejilla_.FX);
  y = vuelve(fy, num_, den_, rejilla_.DY, rejilla_.FY);
  w = vuelve(fx + fw, num_, den_, rejilla_.DX, rejilla_.FX) - x;
  h = vuelve(fy + fh, num_, den_, rejilla_.DY, rejilla_.FY) - y;
}

Superficie::RecorteGuardado Superficie::GuardaRecorte() const {
  return {rx0_, ry0_, rx1_, ry1_, conRecorte_};
}

void Superficie::VuelveRecorte(const RecorteGuardado& r) {
  rx0_ = r.X0, ry0_ = r.Y0, rx1_ = r.X1, ry1_ = r.Y1;
  conRecorte_ = r.Con;
}

void Superficie::EstrechaRecorte(int x, int y, int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  const int x0 = EnX(x), y0 = EnY(y), x1 = EnX(x + w), y1 = EnY(y + h);
  if (!conRecorte_) {
    conRecorte_ = true;
    rx0_ = x0, ry0_ = y0, rx1_ = x1, ry1_ = y1;
    return;
  }
  rx0_ = std::max(rx0_, x0), ry0_ = std::max(ry0_, y0);
  rx1_ = std::max(rx0_, std::min(rx1_, x1)), ry1_ = std::max(ry0_, std::min(ry1_, y1));
}

// Ajusta el rectángulo (de verdad) a la imagen y al recorte; falso si queda
// vacío.
bool Superficie::Recorta(int& x, int& y, int& w, int& h) const {
  long x0 = x, y0 = y, x1 = static_cast<long>(x) + w, y1 = static_cast<long>(y) + h;
  long cx0 = 0, cy0 = 0, cx1 = anchoF_, cy1 = altoF_;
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
  if (Unidad() && origen.Unidad()) return CopiaFisica(dx, dy, w, h, origen, sx, sy, rop);
  int fdx = dx, fdy = dy, fdw = w, fdh = h, fsx = sx, fsy = sy, fsw = w, fsh = h;
  const bool hayDestino = AFisico(fdx, fdy, fdw, fdh);
  const bool hayOrigen = origen.AFisico(fsx, fsy, fsw, fsh);
  if (!hayDestino || !hayOrigen) return;
  if (fdw == fsw && fdh == fsh) return CopiaFisica(fdx, fdy, fdw, fdh, origen, fsx, fsy, rop);
  // Un píxel más o menos: la pieza, remuestreada a su sitio del dibujo.
  if (const std::vector<Color>* pieza = origen.PiezaA(sx, sy, w, h, fdw, fdh)) {
    int cx = fdx, cy = fdy, cw = fdw, ch = fdh;
    if (!Recorta(cx, cy, cw, ch)) return;
    Ensucia(cx, cy, cw, ch);
    for (int y = cy; y < cy + ch; ++y) {
      Color* d = &px_[static_cast<std::size_t>(y) * anchoF_ + cx];
      const Color* o = &(*pieza)[static_cast<std::size_t>(y - fdy) * fdw + (cx - fdx)];
      switch (rop) {
        case Rop::SRCCOPY: std::memcpy(d, o, static_cast<std::size_t>(cw) * sizeof(Color)); break;
        case Rop::SRCAND: for (int i = 0; i < cw; ++i) d[i] &= o[i]; break;
        case Rop::SRCINVERT: for (int i = 0; i < cw; ++i) d[i] ^= o[i]; break;
        case Rop::DSTINVERT: break;
      }
    }
    return;
  }
  CopiaProxima(fdx, fdy, fdw, fdh, origen, fsx, fsy, fsw, fsh, rop);
}

// En píxeles de verdad, los dos rectángulos del mismo tamaño.
void Superficie::CopiaFisica(int dx, int dy, int w, int h, const Superficie& origen, int sx,
                             int sy, Rop rop) {
  // Primero al origen: lo que cae fuera de él no se copia.
  long ox0 = std::max(0, sx), oy0 = std::max(0, sy);
  long ox1 = std::min<long>(origen.anchoF_, static_cast<long>(sx) + w);
  long oy1 = std::min<long>(origen.altoF_, static_cast<long>(sy) + h);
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
  int pitch = origen.anchoF_;
  if (&origen == this) {
    tmp.resize(static_cast<std::size_t>(cw) * ch);
    for (int y = 0; y < ch; ++y)
      std::memcpy(&tmp[static_cast<std::size_t>(y) * cw],
                  &px_[static_cast<std::size_t>(ay + y) * anchoF_ + ax],
                  static_cast<std::size_t>(cw) * sizeof(Color));
    src = tmp.data();
    pitch = cw;
    ax = ay = 0;
  }
  for (int y = 0; y < ch; ++y) {
    Color* d = &px_[static_cast<std::size_t>(cy + y) * anchoF_ + cx];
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

namespace {

// Para cada una de las n muestras del destino, la más próxima de las m del
// origen que empiezan en o, por su centro.
std::vector<int> Proximas(int n, int o, int m) {
  std::vector<int> r(static_cast<std::size_t>(std::max(0, n)));
  for (int i = 0; i < n; ++i)
    r[static_cast<std::size_t>(i)] = o + static_cast<int>((2LL * i + 1) * m / (2LL * n));
  return r;
}

}  // namespace

// En píxeles de verdad, con rectángulos de tamaños distintos: cada píxel del
// destino toma el más próximo del origen.
void Superficie::CopiaProxima(int dx, int dy, int dw, int dh, const Superficie& origen, int sx,
                              int sy, int sw, int sh, Rop rop) {
  int cx = dx, cy = dy, cw = dw, ch = dh;
  if (!Recorta(cx, cy, cw, ch)) return;
  const std::vector<int> cols = Proximas(dw, sx, sw), filas = Proximas(dh, sy, sh);
  const Superficie* fuente = &origen;
  Superficie copia;
  if (&origen == this) {
    copia = origen;
    fuente = &copia;
  }
  bool algo = false;
  for (int y = cy; y < cy + ch; ++y) {
    const int fy = filas[static_cast<std::size_t>(y - dy)];
    if (fy < 0 || fy >= fuente->altoF_) continue;
    const Color* s = &fuente->px_[static_cast<std::size_t>(fy) * fuente->anchoF_];
    Color* d = &px_[static_cast<std::size_t>(y) * anchoF_];
    for (int x = cx; x < cx + cw; ++x) {
      const int fx = cols[static_cast<std::size_t>(x - dx)];
      if (fx < 0 || fx >= fuente->anchoF_) continue;
      algo = true;
      switch (rop) {
        case Rop::SRCCOPY: d[x] = s[fx]; break;
        case Rop::SRCAND: d[x] &= s[fx]; break;
        case Rop::SRCINVERT: d[x] ^= s[fx]; break;
        case Rop::DSTINVERT: break;
      }
    }
  }
  if (algo) Ensucia(cx, cy, cw, ch);
}

void Superficie::CopiaConMascara(int dx, int dy, int w, int h, const Superficie& origen,
                                 int xcara, int ycara, int xmasc, int ymasc) {
  ++generacion;
  if (!Unidad() || !origen.Unidad()) {
    // A escala: de una pasada con la mezcla cuando las dos piezas caen en
    // rectángulos de verdad del mismo tamaño que el destino.
    int fdx = dx, fdy = dy, fdw = w, fdh = h;
    int fxc = xcara, fyc = ycara, fwc = w, fhc = h, fxm = xmasc, fym = ymasc, fwm = w, fhm = h;
    if (!AFisico(fdx, fdy, fdw, fdh) || !origen.AFisico(fxc, fyc, fwc, fhc) ||
        !origen.AFisico(fxm, fym, fwm, fhm))
      return;
    const int ancho = std::min({fdw, fwc, fwm}), alto = std::min({fdh, fhc, fhm});
    auto dentro = [&origen, ancho, alto](int x, int y) {
      return x >= 0 && y >= 0 && x + ancho <= origen.anchoF_ && y + alto <= origen.altoF_;
    };
    if (&origen == this || !dentro(fxc, fyc) || !dentro(fxm, fym)) {
      Copia(dx, dy, w, h, origen, xmasc, ymasc, Rop::SRCAND);
      Copia(dx, dy, w, h, origen, xcara, ycara, Rop::SRCINVERT);
      return;
    }
    int cx = fdx, cy = fdy, cw = fdw, ch = fdh;
    if (!Recorta(cx, cy, cw, ch)) return;
    // Un píxel de más o de menos en un lado: las dos piezas remuestreadas a
    // su sitio del dibujo o, sin él, el píxel más próximo, fila a fila.
    if (fdw != fwc || fdh != fhc || fdw != fwm || fdh != fhm) {
      const std::vector<Color>* cara = origen.PiezaA(xcara, ycara, w, h, fdw, fdh);
      const std::vector<Color>* masc = cara ? origen.PiezaA(xmasc, ymasc, w, h, fdw, fdh) : nullptr;
      if (cara && masc) {
        Ensucia(cx, cy, cw, ch);
        for (int y = cy; y < cy + ch; ++y) {
          const std::size_t i = static_cast<std::size_t>(y - fdy) * fdw + (cx - fdx);
          MezclaMascaraFila(&px_[static_cast<std::size_t>(y) * anchoF_ + cx], &(*masc)[i], &(*cara)[i], cw);
        }
        return;
      }
    }
    const std::vector<int> cols = Proximas(fdw, 0, ancho), filas = Proximas(fdh, 0, alto);
    Ensucia(cx, cy, cw, ch);
    const bool igual = fdw == ancho;
    std::vector<Color> m(static_cast<std::size_t>(cw)), c(static_cast<std::size_t>(cw));
    for (int y = cy; y < cy + ch; ++y) {
      const int f = filas[static_cast<std::size_t>(y - fdy)];
      const Color* mf = &origen.px_[static_cast<std::size_t>(fym + f) * origen.anchoF_ + fxm];
      const Color* cf = &origen.px_[static_cast<std::size_t>(fyc + f) * origen.anchoF_ + fxc];
      Color* d = &px_[static_cast<std::size_t>(y) * anchoF_ + cx];
      if (igual) {
        MezclaMascaraFila(d, mf + (cx - fdx), cf + (cx - fdx), cw);
        continue;
      }
      for (int i = 0; i < cw; ++i) {
        const int k = cols[static_cast<std::size_t>(cx - fdx + i)];
        m[static_cast<std::size_t>(i)] = mf[k];
        c[static_cast<std::size_t>(i)] = cf[k];
      }
      MezclaMascaraFila(d, m.data(), c.data(), cw);
    }
    return;
  }
  // De una pasada cuando las dos piezas están enteras en el origen (el caso
  // de las hojas de dibujos); si no, como dos copias.
  auto dentro = [&origen, w, h](int x, int y) {
    return x >= 0 && y >= 0 && x + w <= origen.anchoF_ && y + h <= origen.altoF_;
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
    Color* d = &px_[static_cast<std::size_t>(cy + y) * anchoF_ + cx];
    const Color* m = &origen.px_[static_cast<std::size_t>(ymasc + oy + y) * origen.anchoF_ + xmasc + ox];
    const Color* c = &origen.px_[static_cast<std::size_t>(ycara + oy + y) * origen.anchoF_ + xcara + ox];
    EnmascaraFila(d, m, c, cw);
  }
}

void Superficie::Refleja(int dx, int dy, int w, int h, const Superficie& origen, int sx, int sy) {
  if (&origen == this || w <= 0 || h <= 0) return Copia(dx, dy, w, h, origen, sx, sy);
  if (!Unidad() || !origen.Unidad()) {
    int fdx = dx, fdy = dy, fdw = w, fdh = h, fsx = sx, fsy = sy, fsw = w, fsh = h;
    if (!AFisico(fdx, fdy, fdw, fdh) || !origen.AFisico(fsx, fsy, fsw, fsh)) return;
    if (fdw != fsw || fdh != fsh || num_ != origen.num_ || den_ != origen.den_)
      return Copia(dx, dy, w, h, origen, sx, sy);
    dx = fdx, dy = fdy, sx = fsx, sy = fsy, w = fdw, h = fdh;
  }
  // Solo sin desplazamiento: los bloques de las dos imágenes son los mismos.
  if (dx != sx || dy != sy) {
    CopiaFisica(dx, dy, w, h, origen, sx, sy, Rop::SRCCOPY);
    ++generacion;
    return;
  }
  ++generacion;
  int cx = std::max(0, sx), cy = std::max(0, sy);
  int cw = static_cast<int>(std::min<long>(origen.anchoF_, static_cast<long>(sx) + w) - cx);
  int ch = static_cast<int>(std::min<long>(origen.altoF_, static_cast<long>(sy) + h) - cy);
  if (cw <= 0 || ch <= 0 || !Recorta(cx, cy, cw, ch)) return;
  const int x1 = cx + cw, y1 = cy + ch;
  auto copia = [&](int y, int xa, int xb) {
    const std::size_t i = static_cast<std::size_t>(y) * anchoF_ + xa;
    std::memcpy(&px_[i], &origen.px_[static_cast<std::size_t>(y) * origen.anchoF_ + xa],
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
  if (!Unidad() && !AFisico(x, y, w, h)) return;
  if (!Recorta(x, y, w, h)) return;
  Ensucia(x, y, w, h);
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      px_[static_cast<std::size_t>(j) * anchoF_ + i] ^= 0xFFFFFF;
}

void Superficie::CajaFisica(int x, int y, int w, int h, Color c) {
  ++generacion;
  if (!Recorta(x, y, w, h)) return;
  Ensucia(x, y, w, h);
  c &= 0xFFFFFF;
  for (int j = y; j < y + h; ++j)
    std::fill_n(&px_[static_cast<std::size_t>(j) * anchoF_ + x], w, c);
}

void Superficie::Caja(int x, int y, int w, int h, Color c) {
  if (!Unidad() && !AFisico(x, y, w, h)) return ++generacion, void();
  CajaFisica(x, y, w, h, c);
}

void Superficie::Rectangulo(int x, int y, int w, int h, Color c, int grosor) {
  if (w <= 0 || h <= 0) return;
  int g = std::max(1, grosor);
  // When the two borders meet or overlap there is no interior left, and a solid box is enough:
  // thickness 3 in a width of 5, for example.
  if (2 * g >= w || 2 * g >= h) {
    Caja(x, y, w, h, c);
    return;
  }
  Caja(x, y, w, g, c);
  Caja(x, y + h - g, w, g, c);
  // The sides leave out the rows already painted. With 10 × 6 and thickness 2, the top takes rows
  // 0 and 1, the bottom 4 and 5, and the sides only 2 and 3.
  Caja(x, y + g, g, h - 2 * g, c);
  Caja(x + w - g, y + g, g, h - 2 * g, c);
}

// Línea con sus dos extremos; con grosor, una pluma redonda centrada en ella.
void Superficie::Linea(int x1, int y1, int x2, int y2, Color c, int grosor) {
  if (Unidad()) return LineaFisica(x1, y1, x2, y2, c, grosor);
  ++generacion;
  const int g = std::max(1, grosor);
  if (x1 == x2 || y1 == y2) {
    // Recta a lo largo o a lo ancho: la caja que cubren las plumas de sus
    // puntos, a escala (hasta 3, la pluma es un cuadrado; más, casi).
    const int x0 = std::min(x1, x2) - g / 2, y0 = std::min(y1, y2) - g / 2;
    int x = x0, y = y0;
    int w = std::abs(x2 - x1) + g, h = std::abs(y2 - y1) + g;
    if (AFisico(x, y, w, h)) CajaFisica(x, y, w, h, c);
    return;
  }
  // Inclinada: la misma línea entre los centros de sus extremos en los
  // píxeles de verdad, con la pluma a escala.
  const int gf = std::max(1, Redondea(g, num_, den_));
  auto centroX = [&](int v) { return (EnX(v) + EnX(v + 1) - 1) / 2; };
  auto centroY = [&](int v) { return (EnY(v) + EnY(v + 1) - 1) / 2; };
  LineaFisica(centroX(x1), centroY(y1), centroX(x2), centroY(y2), c, gf);
}

// La línea de la pluma redonda de grosor g, en píxeles de verdad.
void Superficie::LineaFisica(int x1, int y1, int x2, int y2, Color c, int grosor) {
  int g = std::max(1, grosor);
  auto pluma = [&](int x, int y) {
    if (g == 1) {
      CajaFisica(x, y, 1, 1, c);
    } else if (g <= 3) {
      CajaFisica(x - g / 2, y - g / 2, g, g, c);
    } else {
      double centro = (g % 2) ? 0.0 : 0.5, r = g / 2.0;
      for (int j = -g / 2; j < g - g / 2; ++j)
        for (int i = -g / 2; i < g - g / 2; ++i) {
          double di = i + centro, dj = j + centro;
          if (di * di + dj * dj <= r * r) CajaFisica(x + i, y + j, 1, 1, c);
        }
    }
  };
  // Extremos muy lejanos: se recorta el segmento al marco de la imagen para no
  // recorrer millones de puntos invisibles. Cerca, se recorre tal cual.
  long lx1 = x1, ly1 = y1, lx2 = x2, ly2 = y2;
  const long margen = 8192;
  auto lejos = [&](long v, long tam) { return v < -margen || v > tam + margen; };
  if (lejos(lx1, anchoF_) || lejos(lx2, anchoF_) || lejos(ly1, altoF_) || lejos(ly2, altoF_)) {
    double t0 = 0, t1 = 1, ddx = double(lx2 - lx1), ddy = double(ly2 - ly1);
    double xmin = -g - 1, xmax = anchoF_ + g, ymin = -g - 1, ymax = altoF_ + g;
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
    if (x >= -g && y >= -g && x < anchoF_ + g && y < altoF_ + g)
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
  // Tal cual, salvo que la imagen se dibujara a otra escala, o que sea del
  // tamaño de esta pero en otra rejilla (la de un control en su sitio, con
  // un píxel más o menos): entonces, la más próxima, a los píxeles de esta.
  const bool mismaEscala = imagen.num_ == num_ && imagen.den_ == den_;
  const bool otraRejilla = imagen.ancho_ == ancho_ && imagen.alto_ == alto_ &&
                           (imagen.anchoF_ != anchoF_ || imagen.altoF_ != altoF_);
  if (mismaEscala && !otraRejilla) {
    imagenFondo_ = imagen.px_;
    anchoFondo_ = imagen.anchoF_;
    altoFondo_ = imagen.altoF_;
  } else {
    Superficie a;
    a.num_ = num_, a.den_ = den_, a.rejilla_ = rejilla_;
    a.ancho_ = imagen.ancho_, a.alto_ = imagen.alto_;
    a.anchoF_ = std::max(0, a.EnX(a.ancho_) - a.EnX(0)), a.altoF_ = std::max(0, a.EnY(a.alto_) - a.EnY(0));
    a.px_.assign(static_cast<std::size_t>(a.anchoF_) * a.altoF_, 0);
    a.cambios_.Prepara(a.anchoF_, a.altoF_);
    a.CopiaProxima(0, 0, a.anchoF_, a.altoF_, imagen, 0, 0, imagen.anchoF_, imagen.altoF_,
                   Rop::SRCCOPY);
    imagenFondo_ = std::move(a.px_);
    anchoFondo_ = a.anchoF_;
    altoFondo_ = a.altoF_;
  }
  cambios_.MarcaToda(RejillaCambios::Todos & ~RejillaCambios::SinTomar);
}

void Superficie::Limpia() {
  ++generacion;
  if (anchoF_ > 0 && altoF_ > 0) DevuelveFondo(0, 0, anchoF_, altoF_);
}

void Superficie::RestauraFondo(int x, int y, int w, int h) {
  ++generacion;
  if (!Unidad() && !AFisico(x, y, w, h)) return;
  if (Recorta(x, y, w, h)) DevuelveFondo(x, y, x + w, y + h);
}

namespace plataforma_interno {

void AccesoSuperficie::InvierteFisico(Superficie& s, int x, int y, int w, int h) {
  CuentaDibujo();
  if (!s.Recorta(x, y, w, h)) return;
  s.Ensucia(x, y, w, h);
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) s.px_[static_cast<std::size_t>(j) * s.anchoF_ + i] ^= 0xFFFFFF;
}

void AccesoSuperficie::PintaConClave(Superficie& s, int x, int y, int w, int h,
                                     const Superficie& img, Color clave) {
  CuentaDibujo();
  w = std::min(w, img.anchoF_), h = std::min(h, img.altoF_);
  int cx = x, cy = y, cw = w, ch = h;
  if (!s.Recorta(cx, cy, cw, ch)) return;
  s.Ensucia(cx, cy, cw, ch);
  for (int j = cy; j < cy + ch; ++j) {
    const Color* o = &img.px_[static_cast<std::size_t>(j - y) * img.anchoF_];
    Color* d = &s.px_[static_cast<std::size_t>(j) * s.anchoF_];
    for (int i = cx; i < cx + cw; ++i)
      if (o[i - x] != clave) d[i] = o[i - x];
  }
}

void AccesoSuperficie::MezclaFisica(Superficie& s, int x, int y, const ImagenAlfa& img) {
  CuentaDibujo();
  int cx = x, cy = y, cw = img.Ancho, ch = img.Alto;
  if (!s.Recorta(cx, cy, cw, ch)) return;
  s.Ensucia(cx, cy, cw, ch);
  for (int j = cy; j < cy + ch; ++j)
    for (int i = cx; i < cx + cw; ++i) {
      Color& d = s.px_[static_cast<std::size_t>(j) * s.anchoF_ + i];
      d = Mezcla(d, img.Px[static_cast<std::size_t>(j - y) * img.Ancho + (i - x)]);
    }
}

}  // namespace plataforma_interno
