/*
 * Keeps an image in memory as 0xRRGGBB pixels and draws on it: boxes, lines, text, copies between
 * images, and PNG in and out. A drawing method clips its rectangle with Recorta, records it with
 * Ensucia and then writes the pixels. That record feeds a pending rectangle, handed over by
 * TomaCambios, and bit maps of 16 × 8 blocks, with which DevuelveFondo and Refleja touch only what
 * needs it. The bit maps are sized from the image, so a change of size must be followed by
 * EnsuciaToda. Fonts, text widths and painted texts are kept in tables shared by the whole
 * process.
 */
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "plataforma/interno.h"

using namespace plataforma_interno;

namespace {

const char* const kCarpetaLetras = "/usr/share/fonts/truetype/liberation/";

// Las caras de Windows se sustituyen por sus gemelas métricas Liberation.
std::string FicheroLetra(const Fuente& f) {
  std::string cara = f.Cara;
  for (char& c : cara) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only faces with courier in the name, in any case, get the monospaced family. For example,
  // Courier New in bold gives LiberationMono-Bold.ttf, and any unknown face falls to
  // LiberationSans.
  std::string base =
      (cara.find("courier") != std::string::npos) ? "LiberationMono" : "LiberationSans";
  const char* estilo = f.Negrita ? (f.Cursiva ? "-BoldItalic" : "-Bold")
                                 : (f.Cursiva ? "-Italic" : "-Regular");
  return std::string(kCarpetaLetras) + base + estilo + ".ttf";
}

int PixelesLetra(double puntos) {
  // Points to pixels at 96 per inch: 12 points are 16 pixels, and 10 points are 13.33, rounded to
  // 13. The minimum of 1 keeps a tiny or zero size from reaching the font library.
  return std::max(1, static_cast<int>(std::lround(puntos * 96.0 / 72.0)));
}

// Orden de las claves de tres campos con el texto al final, que se pueden
// buscar con el texto en un string_view, sin copiarlo.
struct OrdenClave {
  using is_transparent = void;
  // A template because the two sides may hold the text as std::string or as string_view; both
  // orders must agree or a search would miss stored keys.
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
    if (std::get<1>(a) != std::get<1>(b)) return std::get<1>(a) < std::get<1>(b);
    return std::string_view(std::get<2>(a)) < std::string_view(std::get<2>(b));
  }
};

}  // namespace

namespace plataforma_interno {

// Looks first by description and only then by file name. Two faces replaced by the same file at
// the same size share one TTF_Font, and with it the entries of the text tables, which use the
// pointer as key. Returns null if the library or the font cannot be opened.
TTF_Font* FuenteTtf(const Fuente& f) {
  // Nunca se libera: las letras abiertas viven lo que el programa.
  static auto* cache = new std::map<std::tuple<std::string, int>, TTF_Font*>;
  // Cada texto pide su letra: por su descripción, sin armar el fichero.
  using Descripcion = std::tuple<int, int, std::string>;
  static auto* vistas = new std::map<Descripcion, TTF_Font*, OrdenClave>;
  // The library is started on the first call only, and a failure is remembered, so later calls
  // return null at once.
  static bool iniciado = false, fallo = false;
  if (!iniciado) {
    iniciado = true;
    fallo = TTF_Init() != 0;
  }
  if (fallo) return nullptr;
  const int px = PixelesLetra(f.Puntos);
  // Bold counts 1 and italic 2, so the four styles are 0 to 3.
  const int estilo = f.Negrita + 2 * f.Cursiva;
  const auto vista = vistas->find(std::tuple<int, int, std::string_view>{px, estilo, f.Cara});
  if (vista != vistas->end()) return vista->second;
  std::string fichero = FicheroLetra(f);
  auto clave = std::make_tuple(fichero, px);
  auto it = cache->find(clave);
  TTF_Font* t = nullptr;
  if (it != cache->end()) {
    t = it->second;
  } else {
    t = TTF_OpenFont(fichero.c_str(), px);
    if (t) TTF_SetFontHinting(t, TTF_HINTING_NORMAL);
    (*cache)[clave] = t;
  }
  // A null result is stored as well, so a font that could not be opened is not looked for on disk
  // for each text.
  vistas->emplace(Descripcion{px, estilo, f.Cara}, t);
  return t;
}

bool DecodificaImagen(const void* datos, std::size_t tam, ImagenAlfa& img,
                      const char* tipo) {
  if (!datos || tam == 0 || tam > 0x7fffffff) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(datos, static_cast<int>(tam));
  if (!rw) return false;
  // The 1 makes SDL_image close rw whether it succeeds or not, so no path here has to free it.
  SDL_Surface* s = tipo ? IMG_LoadTyped_RW(rw, 1, tipo) : IMG_Load_RW(rw, 1);
  if (!s) return false;
  // One fixed format, with alpha in the top byte, lets the rest of the code treat each pixel as a
  // 32-bit 0xAARRGGBB number.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!c) return false;
  img.Ancho = c->w;
  img.Alto = c->h;
  img.Px.assign(static_cast<std::size_t>(c->w) * c->h, 0);
  SDL_LockSurface(c);
  // Row by row, because SDL may pad its rows: pitch can be greater than four times the width.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&img.Px[static_cast<std::size_t>(y) * c->w],
                static_cast<const char*>(c->pixels) + static_cast<std::size_t>(y) * c->pitch,
                static_cast<std::size_t>(c->w) * 4);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return true;
}

}  // namespace plataforma_interno

// --------------------------------------------------------------------------

namespace {
// One counter for all the images. Methods raise it before clipping, so a new value does not prove
// that a pixel changed.
std::uint64_t generacion = 0;

// Los bucles de píxeles de las fichas y las letras, también en AVX2 donde la
// hay: el programa elige al arrancar.
#if defined(__x86_64__)
#define ZEL_VECTORES __attribute__((target_clones("avx2", "default")))
#else
#define ZEL_VECTORES
#endif

// Where the mask is white and the drawing black, the background stays: (d & 0xFFFFFF) ^ 0. Where
// the mask is black, the drawing's colour replaces it: 0 ^ c.
ZEL_VECTORES void EnmascaraFila(Color* d, const Color* m, const Color* c, int n) {
  for (int i = 0; i < n; ++i) d[i] = (d[i] & m[i]) ^ c[i];
}

// Mezcla, sin ramas: con alfa 255 da lo mismo, con 0 se queda el fondo tal
// cual, y x / 255 es (x · 0x8081) >> 23 para todo x < 2¹⁶.
ZEL_VECTORES void MezclaFila(Color* d, const std::uint32_t* argb, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t a = argb[i] >> 24, f = d[i], c = argb[i];
    std::uint32_t r = 0;
    for (int s = 0; s <= 16; s += 8) {
      // The 127 rounds to the nearest value. White at alpha 128 over black gives 255 · 128 + 127 =
      // 32767, which divided by 255 is 128. The largest sum is 65152, below 2¹⁶, as the
      // multiplication trick requires.
      const std::uint32_t x = ((c >> s) & 255) * a + ((f >> s) & 255) * (255 - a) + 127;
      r |= ((x * 0x8081u) >> 23) << s;
    }
    d[i] = a ? r : f;
  }
}

}  // namespace

// The pending rectangle of the source is not taken over; the copy only counts as a change.
MarcaCambios::MarcaCambios(const MarcaCambios&) { ++generacion; }
MarcaCambios& MarcaCambios::operator=(const MarcaCambios&) {
  ++generacion;
  // The other mark's rectangle would not describe what changed here, so the whole image is given
  // as changed.
  Toda = true;
  return *this;
}

// Keeps a single rectangle that surrounds all the changes, with X1 and Y1 exclusive. Adding 10 ×
// 10 at (0, 0) and then 10 × 10 at (100, 50) leaves 110 × 60 from the corner, including the
// untouched part between them.
void MarcaCambios::Anade(int x, int y, int w, int h) {
  ++generacion;
  if (Toda || w <= 0 || h <= 0) return;
  // X1 <= X0 means nothing is pending, so the first rectangle is taken as it is and not joined to
  // the empty one at the origin.
  if (X1 <= X0) {
    X0 = x, Y0 = y, X1 = x + w, Y1 = y + h;
    return;
  }
  X0 = std::min(X0, x);
  Y0 = std::min(Y0, y);
  X1 = std::max(X1, x + w);
  Y1 = std::max(Y1, y + h);
}

std::uint64_t Superficie::Generacion() { return generacion; }

// Hands over the pending changes and forgets them: a second call with nothing drawn in between
// returns false. There is therefore room for only one consumer per image.
bool Superficie::TomaCambios(int& x, int& y, int& w, int& h) {
  if (marca_.Toda) {
    x = 0, y = 0, w = ancho_, h = alto_;
  } else {
    x = marca_.X0, y = marca_.Y0, w = marca_.X1 - marca_.X0, h = marca_.Y1 - marca_.Y0;
  }
  marca_.Toda = false;
  marca_.X0 = marca_.Y0 = marca_.X1 = marca_.Y1 = 0;
  return w > 0 && h > 0 && ancho_ > 0 && alto_ > 0;
}

// The caller may write anywhere, so everything is marked beforehand. Writes made through a
// reference kept after the marks have been consumed go unrecorded; ask for it again before each
// batch.
std::vector<Color>& Superficie::Pixeles() {
  ++generacion;
  marca_.Toda = true;
  EnsuciaToda();
  return px_;
}

namespace {

// Bloques de lo que puede no ser fondo: 16 × 8 píxeles.
constexpr int kBitsBloqueX = 4, kBitsBloqueY = 3;

// Los bits de los bloques [b0, b1] que caen en la palabra p.
std::uint64_t BitsPalabra(int p, int b0, int b1) {
  // Starts with all 64 bits and trims those below b0 in its first word and those above b1 in its
  // last. For blocks 3 to 5 and p = 0, bits 3, 4 and 5 remain. The word p must lie between b0 >> 6
  // and b1 >> 6.
  std::uint64_t m = ~0ULL;
  if (p == b0 >> 6) m &= ~0ULL << (b0 & 63);
  if (p == b1 >> 6) m &= ~0ULL >> (63 - (b1 & 63));
  return m;
}

}  // namespace

// Sets all three bit maps: sucio_ holds blocks that may differ from the background, nuevo_ those
// changed since this image was last the origin in Refleja, and propio_ those changed since it was
// last the destination. It reads ancho_ and alto_, so they must be up to date before the call.
void Superficie::EnsuciaToda() {
  // Both divisions round up: 800 pixels are 50 blocks and one word per row, while 1920 are 120
  // blocks and two words.
  palabrasSucio_ = (((ancho_ + (1 << kBitsBloqueX) - 1) >> kBitsBloqueX) + 63) / 64;
  const int filas = (alto_ + (1 << kBitsBloqueY) - 1) >> kBitsBloqueY;
  sucio_.assign(static_cast<std::size_t>(filas) * palabrasSucio_, ~0ULL);
  nuevo_ = sucio_;
  propio_ = sucio_;
}

// Expects a rectangle that is not empty and already clipped by Recorta: the indices are not
// checked here, and a negative one would fall outside the bit maps.
void Superficie::Ensucia(int x, int y, int w, int h) {
  marca_.Anade(x, y, w, h);
  // The last pixel, not the end, chooses the last block: x = 30 and w = 4 reach pixel 33 and so
  // mark blocks 1 and 2.
  const int bx0 = x >> kBitsBloqueX, bx1 = (x + w - 1) >> kBitsBloqueX;
  const int by1 = (y + h - 1) >> kBitsBloqueY;
  for (int by = y >> kBitsBloqueY; by <= by1; ++by) {
    const std::size_t i = static_cast<std::size_t>(by) * palabrasSucio_;
    for (int p = bx0 >> 6; p <= bx1 >> 6; ++p) {
      const std::uint64_t m = BitsPalabra(p, bx0, bx1);
      sucio_[i + p] |= m;
      nuevo_[i + p] |= m;
      propio_[i + p] |= m;
    }
  }
}

// El fondo en [x0, x1) × [y0, y1), ya recortado, solo en los bloques sucios;
// los que quedan enteros dentro vuelven a estar limpios.
void Superficie::DevuelveFondo(int x0, int y0, int x1, int y1) {
  constexpr int BX = 1 << kBitsBloqueX, BY = 1 << kBitsBloqueY;
  const int bx0 = x0 >> kBitsBloqueX, bx1 = (x1 - 1) >> kBitsBloqueX;
  // Bloques enteros dentro: el último de la fila cuenta entero si llega al
  // borde de la imagen.
  const int lx0 = (x0 + BX - 1) >> kBitsBloqueX;
  // In an image 100 wide, x1 = 100 gives block 6, which only has pixels 96 to 99 but is complete.
  // With x1 = 90 it gives 4, because block 5 is only partly covered.
  const int lx1 = (x1 == ancho_ ? x1 + BX - 1 : x1) / BX - 1;
  const int by1 = (y1 - 1) >> kBitsBloqueY;
  for (int by = y0 >> kBitsBloqueY; by <= by1; ++by) {
    const std::size_t i = static_cast<std::size_t>(by) * palabrasSucio_;
    std::uint64_t* fila = &sucio_[i];
    // Lo que se devuelve cambia.
    for (int p = bx0 >> 6; p <= bx1 >> 6; ++p) {
      // Clean blocks already show the background, so only dirty ones are noted as changed. This
      // must be done before their bits are cleared further down.
      const std::uint64_t m = fila[p] & BitsPalabra(p, bx0, bx1);
      nuevo_[i + p] |= m;
      propio_[i + p] |= m;
    }
    const int fy0 = std::max(y0, by * BY), fy1 = std::min(y1, by * BY + BY);
    // Cada tramo de bloques sucios seguidos, de una vez.
    for (int b = bx0; b <= bx1;) {
      int p = b >> 6;
      // Blocks before b are masked out, and then whole empty words are skipped until one with a
      // dirty block turns up.
      std::uint64_t w = fila[p] & (~0ULL << (b & 63));
      while (!w && ++p <= bx1 >> 6) w = fila[p];
      if (!w) break;
      const int inicio = p * 64 + std::countr_zero(w);
      if (inicio > bx1) break;
      // The complement turns clean blocks into ones, so the same search finds where the dirty run
      // ends.
      std::uint64_t l = ~fila[p] & (~0ULL << (inicio & 63));
      while (!l && ++p < palabrasSucio_) l = ~fila[p];
      // With bits 4, 5 and 6 set, inicio is 4 and fin is 7, that is, pixels 64 to 111. If no clean
      // block follows, the run goes on to the end of the row, cut at the last block requested.
      const int fin = std::min(l ? p * 64 + std::countr_zero(l) : palabrasSucio_ * 64, bx1 + 1);
      const int tx0 = std::max(x0, inicio * BX), tx1 = std::min(x1, fin * BX);
      for (int y = fy0; y < fy1; ++y)
        FondoFila(&px_[static_cast<std::size_t>(y) * ancho_], y, tx0, tx1);
      marca_.Anade(tx0, fy0, tx1 - tx0, fy1 - fy0);
      b = fin;
    }
    // A block is clean only if all its rows were repainted. At the bottom edge the rows that exist
    // are enough, as the last block may be cut by the image.
    const bool filaEntera = fy0 == by * BY && (fy1 == by * BY + BY || fy1 == alto_);
    // A narrow rectangle may contain no whole block, in which case lx0 exceeds lx1 and the bits
    // stay set.
    if (filaEntera && lx0 <= lx1)
      for (int p = lx0 >> 6; p <= lx1 >> 6; ++p) fila[p] &= ~BitsPalabra(p, lx0, lx1);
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

void Superficie::Redimensiona(int ancho, int alto) {
  ++generacion;
  marca_.Toda = true;
  ancho = std::max(0, ancho);
  alto = std::max(0, alto);
  // With the same size the pixels and block maps are kept, although the image has already been
  // marked as changed.
  if (ancho == ancho_ && alto == alto_) return;
  std::vector<Color> nuevo(static_cast<std::size_t>(ancho) * alto);  // a cero
  // Con fondo negro liso lo nuevo ya está como debe.
  const bool fondoCero = imagenFondo_.empty() && colorFondo_ == 0;
  // The top left part that fits in both sizes is kept. Going from 100 to 150 columns copies 0 to
  // 99 and gives 100 to 149 the background.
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
  // The old width and height are needed by the loop above to find the old rows, so they change
  // only now, and EnsuciaToda comes after them to size the bit maps.
  px_.swap(nuevo);
  ancho_ = ancho;
  alto_ = alto;
  EnsuciaToda();
}

Color Superficie::Pixel(int x, int y) const {
  // Reading outside the image gives black instead of failing; the clip rectangle has no effect on
  // reads.
  if (x < 0 || y < 0 || x >= ancho_ || y >= alto_) return 0;
  return px_[static_cast<std::size_t>(y) * ancho_ + x];
}

void Superficie::PonPixel(int x, int y, Color c) {
  ++generacion;
  int w = 1, h = 1;
  if (!Recorta(x, y, w, h)) return;
  Ensucia(x, y, 1, 1);
  // The top byte is dropped so that pixels stay as 0xRRGGBB.
  px_[static_cast<std::size_t>(y) * ancho_ + x] = c & 0xFFFFFF;
}

void Superficie::PonRecorte(int x, int y, int w, int h) {
  // Replaces the previous clip, without intersecting the two. A negative size becomes zero, and
  // with an empty clip the drawing methods paint nothing.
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
  // Recorta leaves its arguments alone when nothing remains, so the size has to be set to zero
  // here.
  if (!Recorta(x, y, w, h)) w = h = 0;
}

// Ajusta el rectángulo a la imagen y al recorte; falso si queda vacío.
bool Superficie::Recorta(int& x, int& y, int& w, int& h) const {
  // Works in long, which on 64-bit Linux can hold x + w without overflow. In an image 100 wide, x
  // = -5 with w = 20 becomes x = 0 with w = 15. When the result is false the arguments keep their
  // values.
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
  // Inverting the destination does not use the origin, so it must not be limited by the origin's
  // size.
  if (rop == Rop::DSTINVERT) {
    Invierte(dx, dy, w, h);
    return;
  }
  // Primero al origen: lo que cae fuera de él no se copia.
  long ox0 = std::max(0, sx), oy0 = std::max(0, sy);
  long ox1 = std::min<long>(origen.ancho_, static_cast<long>(sx) + w);
  long oy1 = std::min<long>(origen.alto_, static_cast<long>(sy) + h);
  if (ox1 <= ox0 || oy1 <= oy0) return;
  // What is cut from the origin's left or top moves the destination by the same amount: with sx =
  // -3 and dx = 10, column 0 of the origin goes to column 13.
  int nx = static_cast<int>(dx + (ox0 - sx)), ny = static_cast<int>(dy + (oy0 - sy));
  int nw = static_cast<int>(ox1 - ox0), nh = static_cast<int>(oy1 - oy0);
  int cx = nx, cy = ny, cw = nw, ch = nh;
  if (!Recorta(cx, cy, cw, ch)) return;
  Ensucia(cx, cy, cw, ch);
  // The clip may have moved the start again, from nx to cx, and the origin has to advance by the
  // same amount to stay aligned.
  int ax = static_cast<int>(ox0) + (cx - nx), ay = static_cast<int>(oy0) + (cy - ny);
  // Origen y destino pueden solaparse en la misma imagen: se copia aparte.
  std::vector<Color> tmp;
  const Color* src = origen.px_.data();
  int pitch = origen.ancho_;
  // Without the separate copy, moving a region down by one row would read rows that had just been
  // overwritten.
  if (&origen == this) {
    tmp.resize(static_cast<std::size_t>(cw) * ch);
    for (int y = 0; y < ch; ++y)
      std::memcpy(&tmp[static_cast<std::size_t>(y) * cw],
                  &px_[static_cast<std::size_t>(ay + y) * ancho_ + ax],
                  static_cast<std::size_t>(cw) * sizeof(Color));
    src = tmp.data();
    pitch = cw;
    // The temporary holds only the clipped piece, so reading starts at its corner and its rows are
    // cw wide.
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
  // Copia trims each piece against the origin on its own, and it also handles an image copied onto
  // itself. The mask goes first: the AND clears the shape's place and the XOR then puts the
  // drawing in it.
  if (w <= 0 || h <= 0 || &origen == this || !dentro(xcara, ycara) || !dentro(xmasc, ymasc)) {
    Copia(dx, dy, w, h, origen, xmasc, ymasc, Rop::SRCAND);
    Copia(dx, dy, w, h, origen, xcara, ycara, Rop::SRCINVERT);
    return;
  }
  int cx = dx, cy = dy, cw = w, ch = h;
  if (!Recorta(cx, cy, cw, ch)) return;
  Ensucia(cx, cy, cw, ch);
  // What the clip removed on the left and top is skipped equally in the mask and in the drawing,
  // so both stay aligned.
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
  // Origin and destination use the same coordinates, so a single rectangle is cut first to the
  // origin and then, in Recorta, to this image and its clip.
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
  // The two stamps agree only if the last reflection into this image came from that origin and the
  // origin has not been reflected elsewhere since, which would have emptied its nuevo_. The
  // rectangle must match too, because outside it nothing was copied.
  const bool igual = reflejo_.Valor != 0 && reflejo_.Valor == origen.reflejada_.Valor &&
                     reflejoX0_ == cx && reflejoY0_ == cy && reflejoX1_ == x1 && reflejoY1_ == y1;
  if (igual) {
    constexpr int BX = 1 << kBitsBloqueX, BY = 1 << kBitsBloqueY;
    const int bx0 = cx >> kBitsBloqueX, bx1 = (x1 - 1) >> kBitsBloqueX;
    for (int by = cy >> kBitsBloqueY; by <= (y1 - 1) >> kBitsBloqueY; ++by) {
      const std::uint64_t* mio = &propio_[static_cast<std::size_t>(by) * palabrasSucio_];
      const std::uint64_t* suyo = &origen.nuevo_[static_cast<std::size_t>(by) * origen.palabrasSucio_];
      const int fy0 = std::max(cy, by * BY), fy1 = std::min(y1, by * BY + BY);
      // Cada tramo de bloques cambiados seguidos, de una vez.
      for (int p = bx0 >> 6; p <= bx1 >> 6; ++p) {
        // Two kinds of block must be copied: those drawn on here since the last time, to cover
        // what was added, and those the origin has changed. The rest are already equal.
        std::uint64_t m = (mio[p] | suyo[p]) & BitsPalabra(p, bx0, bx1);
        while (m) {
          const int inicio = std::countr_zero(m);
          // For bits 2, 3, 5 and 6, the first run goes from 2 to 4, that is, pixels 32 to 63 in
          // word 0; the next turn takes 5 and 6.
          const int fin = std::countr_one(m >> inicio) + inicio;
          const int tx0 = std::max(cx, (p * 64 + inicio) * BX);
          const int tx1 = std::min(x1, (p * 64 + fin) * BX);
          for (int y = fy0; y < fy1; ++y) copia(y, tx0, tx1);
          // Shifting a 64-bit value by 64 is undefined, so a run that reaches the end of the word
          // is handled apart.
          m = fin == 64 ? 0 : m & (~0ULL << fin);
        }
      }
    }
  } else {
    for (int y = cy; y < y1; ++y) copia(y, cx, x1);
  }
  // The whole rectangle is marked, even if few blocks were copied. This also sets propio_, so it
  // has to come before the clearing below.
  Ensucia(cx, cy, cw, ch);
  static std::uint64_t sellos = 0;
  // A fresh number for each reflection breaks any earlier pairing of either image, and 0 is left
  // to mean never reflected.
  reflejo_.Valor = origen.reflejada_.Valor = ++sellos;
  reflejoX0_ = cx, reflejoY0_ = cy, reflejoX1_ = x1, reflejoY1_ = y1;
  std::fill(propio_.begin(), propio_.end(), 0);
  std::fill(origen.nuevo_.begin(), origen.nuevo_.end(), 0);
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
  int g = std::max(1, grosor);
  auto pluma = [&](int x, int y) {
    if (g == 1) {
      PonPixel(x, y, c);
    } else if (g <= 3) {
      Caja(x - g / 2, y - g / 2, g, g, c);
    } else {
      // An even pen has its centre between pixels, hence the half. With g = 4 the offsets go from
      // -1.5 to 1.5 and the corner, 4.5 against a squared radius of 4, is left out, which rounds
      // the pen.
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
    // t0 and t1 bound the visible part of the segment, from 0 at the first end to 1 at the second,
    // and each edge narrows them. In an image 100 wide with thickness 1, a horizontal line from x
    // = -10000 to 10000 is reduced to x = -2 to 101.
    double t0 = 0, t1 = 1, ddx = double(lx2 - lx1), ddy = double(ly2 - ly1);
    double xmin = -g - 1, xmax = ancho_ + g, ymin = -g - 1, ymax = alto_ + g;
    auto prueba = [&](double p, double q) {
      // A segment parallel to this edge never crosses it: it is entirely inside or entirely
      // outside.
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
  // Bresenham's method, with dy kept negative so one error term serves both axes. From (0, 0) to
  // (4, 2), err starts at 2 and the points are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
  long dx = std::labs(lx2 - lx1), dy = -std::labs(ly2 - ly1);
  int sx = lx1 < lx2 ? 1 : -1, sy = ly1 < ly2 ? 1 : -1;
  long err = dx + dy;
  long x = lx1, y = ly1;
  for (;;) {
    if (x >= -g && y >= -g && x < ancho_ + g && y < alto_ + g)
      pluma(static_cast<int>(x), static_cast<int>(y));
    // Checked after painting and before moving on, so the last point is included and a line with
    // equal ends paints one point.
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

namespace {

// Textos ya medidos y pintados, por letra, color y texto: la letra cuesta lo
// que cien copias del mismo rectángulo y la mesa vuelve a poner los mismos
// nombres y cifras en cada repintado. Se vacía entera si crece demasiado.
struct TextoPintado {
  int Ancho = 0, Alto = 0;
  std::vector<std::uint32_t> Argb;  // vacío: no se pudo pintar
  // Por fila, las columnas [primera, última] con algo de tinta: el resto es
  // transparente y no se mezcla.
  std::vector<std::pair<int, int>> Tinta;
};
using ClaveTexto = std::tuple<TTF_Font*, Color, std::string>;
// Para buscar sin copiar el texto.
using ClaveVista = std::tuple<TTF_Font*, Color, std::string_view>;
constexpr std::size_t MaximoTextos = 1024;

template <typename Valor>
std::map<ClaveTexto, Valor, OrdenClave>& Memoria() {
  static auto* m = new std::map<ClaveTexto, Valor, OrdenClave>;
  // Emptying happens on asking for the table, before the search. A reference obtained from it is
  // therefore good only until the next request for the table of the same type.
  if (m->size() > MaximoTextos) m->clear();
  return *m;
}

// Ensancha los blancos que las letras de al lado invaden (blancos.cpp):
// columnas vacías donde acaba la tinta de lo que va antes del blanco.
void AbreHuecos(TTF_Font* t, const std::string& texto, TextoPintado& p) {
  const std::vector<HuecoBlanco> huecos = HuecosBlancos(t, texto);
  if (huecos.empty()) return;
  int extra = 0;
  for (const HuecoBlanco& h : huecos) extra += h.Extra;
  const int ancho = p.Ancho + extra;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(ancho) * p.Alto, 0);
  int desde = 0, desp = 0;  // columnas de p ya copiadas y lo que se corren
  auto copia = [&](int hasta) {
    // Keeps the measured column within what is left to copy, so an odd measurement cannot move
    // backwards or pass the edge.
    hasta = std::clamp(hasta, desde, p.Ancho);
    for (int j = 0; j < p.Alto; ++j)
      std::copy_n(&p.Argb[static_cast<std::size_t>(j) * p.Ancho + desde], hasta - desde,
                  &px[static_cast<std::size_t>(j) * ancho + desde + desp]);
    desde = hasta;
  };
  for (const HuecoBlanco& h : huecos) {
    int w = desde, alto = 0;
    // The width of the text before the blank tells at which column the painted image is to be
    // opened.
    TTF_SizeUTF8(t, texto.substr(0, h.Antes).c_str(), &w, &alto);
    copia(w);
    // Shifts add up. With 50 columns and blanks of 2 at column 10 and 3 at column 30, columns 10
    // to 29 move to 12 to 31, and 30 to 49 move to 35 to 54, for a total of 55.
    desp += h.Extra;
  }
  copia(p.Ancho);
  p.Ancho = ancho;
  p.Argb = std::move(px);
}

const TextoPintado& PintaTexto(TTF_Font* t, std::string_view texto, Color c) {
  auto& memoria = Memoria<TextoPintado>();
  if (auto visto = memoria.find(ClaveVista{t, c, texto}); visto != memoria.end()) return visto->second;
  // The entry is created before painting, so a text that fails stays as an empty image and is not
  // tried again while the table keeps it.
  auto it = memoria.try_emplace(ClaveTexto{t, c, std::string(texto)}).first;
  TextoPintado& p = it->second;
  SDL_Color col{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                static_cast<Uint8>(c), 255};
  SDL_Surface* r = TTF_RenderUTF8_Blended(t, std::get<2>(it->first).c_str(), col);
  if (!r) return p;
  SDL_Surface* a = SDL_ConvertSurfaceFormat(r, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(r);
  if (!a) return p;
  p.Ancho = a->w;
  p.Alto = a->h;
  p.Argb.resize(static_cast<std::size_t>(a->w) * a->h);
  SDL_LockSurface(a);
  for (int j = 0; j < a->h; ++j)
    std::memcpy(&p.Argb[static_cast<std::size_t>(j) * a->w],
                static_cast<const char*>(a->pixels) + static_cast<std::size_t>(j) * a->pitch,
                static_cast<std::size_t>(a->w) * 4);
  SDL_UnlockSurface(a);
  SDL_FreeSurface(a);
  // Must come before the ink columns are computed, because it changes the width and moves the
  // pixels.
  AbreHuecos(t, std::get<2>(it->first), p);
  // A last column of -1 marks a row without ink; in Texto it gives an empty range and the row is
  // skipped.
  p.Tinta.assign(static_cast<std::size_t>(p.Alto), {0, -1});
  for (int j = 0; j < p.Alto; ++j)
    for (int i = 0; i < p.Ancho; ++i)
      if (p.Argb[static_cast<std::size_t>(j) * p.Ancho + i] >> 24) {
        auto& t = p.Tinta[static_cast<std::size_t>(j)];
        if (t.second < 0) t.first = i;
        t.second = i;
      }
  return p;
}

}  // namespace

int Superficie::AnchoTexto(std::string_view texto, const Fuente& f) {
  if (texto.empty()) return 0;
  TTF_Font* t = FuenteTtf(f);
  // Without a font, half the pixel height is estimated per byte: 10 bytes at 12 points give 10 ·
  // 16 / 2 = 80.
  if (!t) return static_cast<int>(texto.size()) * PixelesLetra(f.Puntos) / 2;
  auto& memoria = Memoria<int>();
  // Width does not depend on colour, so 0 is used in that field of the key and all colours share
  // the measurement.
  auto it = memoria.find(ClaveVista{t, 0, texto});
  if (it == memoria.end()) {
    // -1 means it could not be measured. It stays stored, and those texts use the estimate below.
    it = memoria.try_emplace(ClaveTexto{t, 0, std::string(texto)}, -1).first;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(t, std::get<2>(it->first).c_str(), &w, &h) == 0) {
      // Adds the same widening that AbreHuecos applies when painting, so the measured and painted
      // widths follow the same rule.
      for (const HuecoBlanco& b : HuecosBlancos(t, texto)) w += b.Extra;
      it->second = w;
    }
  }
  if (it->second < 0) return static_cast<int>(texto.size()) * PixelesLetra(f.Puntos) / 2;
  return it->second;
}

int Superficie::AltoTexto(const Fuente& f) {
  TTF_Font* t = FuenteTtf(f);
  if (!t) return PixelesLetra(f.Puntos) + PixelesLetra(f.Puntos) / 4;
  return TTF_FontHeight(t);
}

void Superficie::Texto(int x, int y, std::string_view texto, const Fuente& f,
                       Color c, bool opaco, Color fondo) {
  ++generacion;
  if (texto.empty()) return;
  // The box goes under the text and is painted even if the font is missing, with the estimated
  // size.
  if (opaco) Caja(x, y, AnchoTexto(texto, f), AltoTexto(f), fondo);
  TTF_Font* t = FuenteTtf(f);
  if (!t) return;
  const TextoPintado& p = PintaTexto(t, texto, c & 0xFFFFFF);
  if (p.Argb.empty()) return;
  int cx = x, cy = y, cw = p.Ancho, ch = p.Alto;
  if (!Recorta(cx, cy, cw, ch)) return;
  Ensucia(cx, cy, cw, ch);
  for (int j = 0; j < ch; ++j) {
    // Row of the painted text that falls on this row of the image, after skipping what the clip
    // removed above.
    const int fuente = cy - y + j;
    const std::uint32_t* fila = &p.Argb[static_cast<std::size_t>(fuente) * p.Ancho];
    Color* d = &px_[static_cast<std::size_t>(cy + j) * ancho_];
    const auto [primera, ultima] = p.Tinta[static_cast<std::size_t>(fuente)];
    // d points to the start of the image row, so these are image columns. With x = 10 and ink in
    // columns 2 to 7, columns 12 to 17 are blended, less whatever the clip removes.
    const int desde = std::max(cx, x + primera), hasta = std::min(cx + cw, x + ultima + 1);
    if (hasta > desde) MezclaFila(d + desde, fila + (desde - x), hasta - desde);
  }
}

// Con otro fondo, lo que era fondo ya no lo es.
void Superficie::PonColorFondo(Color c) {
  // The pixels are not repainted here: marking all blocks dirty makes the next Limpia or
  // RestauraFondo reach them. The comparison needs the old colour, so it goes before the
  // assignment.
  if ((c & 0xFFFFFF) != colorFondo_) EnsuciaToda();
  colorFondo_ = c & 0xFFFFFF;
}

void Superficie::PonImagenFondo(const Superficie& imagen) {
  // The pixels are copied, so later drawing on that image does not alter the background. An empty
  // image leaves only the background colour.
  imagenFondo_ = imagen.px_;
  anchoFondo_ = imagen.ancho_;
  altoFondo_ = imagen.alto_;
  EnsuciaToda();
}

void Superficie::Limpia() {
  ++generacion;
  // Covers the whole image regardless of the clip, unlike RestauraFondo. DevuelveFondo needs a
  // rectangle that is not empty, hence the check.
  if (ancho_ > 0 && alto_ > 0) DevuelveFondo(0, 0, ancho_, alto_);
}

void Superficie::RestauraFondo(int x, int y, int w, int h) {
  ++generacion;
  if (Recorta(x, y, w, h)) DevuelveFondo(x, y, x + w, y + h);
}

bool Superficie::CargaPng(const void* datos, std::size_t tam) {
  ++generacion;
  marca_.Toda = true;
  ImagenAlfa img;
  // If decoding fails, the size and pixels remain as they were, though the image is already marked
  // as changed.
  if (!DecodificaImagen(datos, tam, img)) return false;
  ancho_ = img.Ancho;
  alto_ = img.Alto;
  EnsuciaToda();
  px_.resize(img.Px.size());
  // Lo transparente de un PNG queda sobre el color de fondo.
  for (std::size_t i = 0; i < px_.size(); ++i) px_[i] = Mezcla(colorFondo_, img.Px[i]);
  return true;
}

bool Superficie::CargaPngFichero(const std::string& ruta) {
  SDL_RWops* rw = SDL_RWFromFile(ruta.c_str(), "rb");
  if (!rw) return false;
  Sint64 tam = SDL_RWsize(rw);
  // A negative size means SDL could not tell it. The upper limit, 256 MiB, is checked before
  // reserving memory.
  if (tam <= 0 || tam > (1 << 28)) {
    SDL_RWclose(rw);
    return false;
  }
  std::vector<unsigned char> datos(static_cast<std::size_t>(tam));
  std::size_t leidos = SDL_RWread(rw, datos.data(), 1, datos.size());
  SDL_RWclose(rw);
  if (leidos != datos.size()) return false;
  return CargaPng(datos.data(), datos.size());
}

namespace {

void BloquePng(std::vector<unsigned char>& o, const char* tipo, const unsigned char* datos,
               std::size_t n) {
  // PNG writes its numbers with the most significant byte first.
  auto be = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<unsigned char>(v >> s));
  };
  be(static_cast<std::uint32_t>(n));
  const std::size_t inicio = o.size();
  o.insert(o.end(), tipo, tipo + 4);
  if (n) o.insert(o.end(), datos, datos + n);
  // The checksum covers the type and the data but not the length, so it starts at inicio and spans
  // n + 4 bytes.
  be(static_cast<std::uint32_t>(crc32(0, o.data() + inicio, static_cast<uInt>(n + 4))));
}

}  // namespace

// Sin alfa, sin filtros y con la compresión más rápida: las capturas son de
// las pruebas, que hacen cientos, y de ellas cuentan los píxeles (la
// compresión por omisión se llevaba la mayor parte de una partida grabada).
bool Superficie::GuardaPng(const std::string& ruta) const {
  if (ancho_ <= 0 || alto_ <= 0) return false;
  // Three bytes per pixel plus one at the front of each row for its filter type, 0 for none: 800
  // pixels take 2401 bytes.
  const std::size_t fila = static_cast<std::size_t>(ancho_) * 3 + 1;
  std::vector<unsigned char> crudo(fila * static_cast<std::size_t>(alto_));
  for (int y = 0; y < alto_; ++y) {
    unsigned char* o = crudo.data() + fila * static_cast<std::size_t>(y);
    *o++ = 0;
    const Color* p = px_.data() + static_cast<std::size_t>(y) * ancho_;
    for (int x = 0; x < ancho_; ++x, o += 3) {
      o[0] = static_cast<unsigned char>(p[x] >> 16);
      o[1] = static_cast<unsigned char>(p[x] >> 8);
      o[2] = static_cast<unsigned char>(p[x]);
    }
  }
  // The worst-case size, to reserve the buffer; compress2 replaces tam with the real one, which is
  // what goes into the IDAT block.
  uLongf tam = compressBound(static_cast<uLong>(crudo.size()));
  std::vector<unsigned char> z(tam);
  if (compress2(z.data(), &tam, crudo.data(), static_cast<uLong>(crudo.size()), Z_BEST_SPEED) != Z_OK)
    return false;
  const auto w = static_cast<std::uint32_t>(ancho_), h = static_cast<std::uint32_t>(alto_);
  const unsigned char cabecera[13] = {
      static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
      static_cast<unsigned char>(w >> 8),  static_cast<unsigned char>(w),
      static_cast<unsigned char>(h >> 24), static_cast<unsigned char>(h >> 16),
      static_cast<unsigned char>(h >> 8),  static_cast<unsigned char>(h),
      8, 2, 0, 0, 0};  // 8 bits por canal, RGB
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  png.reserve(png.size() + tam + 64);
  BloquePng(png, "IHDR", cabecera, sizeof cabecera);
  BloquePng(png, "IDAT", z.data(), tam);
  BloquePng(png, "IEND", nullptr, 0);
  SDL_RWops* rw = SDL_RWFromFile(ruta.c_str(), "wb");
  if (!rw) return false;
  const bool escrito = SDL_RWwrite(rw, png.data(), 1, png.size()) == png.size();
  // The close goes first in the condition so that it runs even after a failed write, and its own
  // failure also counts, since pending data may be written at that point.
  return SDL_RWclose(rw) == 0 && escrito;
}
