// Punteros de ratón: dibujados aquí o leídos de los .cur de los recursos, y
// el que se ve en cada momento.
#include "plataforma/punteros.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/estandar.h"
#include "plataforma/eventos.h"
#include "recursos/recursos.h"

namespace plataforma_interno {

namespace {

// Turns pointer descriptions into alpha images with a hotspot, and decides which pointer applies
// at the current mouse position. PunteroVisible yields only a Puntero; ImagenPuntero converts such
// a value into pixels, from the text drawings and Prohibido here or from a CURSOR resource read by
// LeeCursor. The scaled overload builds on the unscaled one, and reads resources through
// LeeCursorPara to start from a better-sized image. Both overloads keep their results in static
// maps and hand out references into them, which later insertions leave valid.
const char* const kFlecha[] = {
    "X",          "XX",         "X.X",         "X..X",        "X...X",
    "X....X",     "X.....X",    "X......X",    "X.......X",   "X........X",
    "X.....XXXXX", "X..X..X",   "X.X X..X",    "XX  X..X",    "X    X..X",
    "     X..X",  "      X..X", "      X..X",  "       XX",
};
// La flecha con un signo de interrogación negro, con su halo blanco.
const char* const kFlechaAyuda[] = {
    "X             ......",   "XX           ..XXXX..", "X.X         ..XXXXXX..",
    "X..X        .XXX..XXX.", "X...X       .XX....XX.", "X....X      ......XXX.",
    "X.....X        ..XXX..", "X......X       .XXX..",  "X.......X      .XX..",
    "X........X     .XX.",    "X.....XXXXX    ....",    "X..X..X        .XX.",
    "X.X X..X       .XX.",    "XX  X..X       ....",    "X    X..X",
    "     X..X",              "      X..X",             "      X..X",
    "       XX",
};
const char* const kReloj[] = {
    "XXXXXXXXXXX", "X.........X", " X.......X", " X.X.X.X.X", "  X.X.X.X",
    "   X.X.X",    "    X.X",     "    X.X",    "   X...X",   "  X..X..X",
    " X...X...X",  " X..X.X..X",  "X.X.X.X.X.X", "XXXXXXXXXXX",
};

// Rows may differ in length: the image is as wide as the longest, and whatever a shorter row does
// not reach keeps its initial 0, fully transparent. hx and hy are in drawing cells, one pixel
// each.
Puntero32 DeDibujo(const char* const* filas, int n, int hx, int hy) {
  Puntero32 p;
  p.ok = true;
  p.hx = hx;
  p.hy = hy;
  int w = 0;
  for (int i = 0; i < n; ++i) w = std::max(w, static_cast<int>(std::strlen(filas[i])));
  p.img.Ancho = w;
  p.img.Alto = n;
  p.img.Px.assign(static_cast<std::size_t>(w) * n, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; filas[y][x]; ++x) {
      char c = filas[y][x];
      // X is opaque black and the dot opaque white; a space matches neither and stays transparent.
      if (c == 'X') p.img.Px[static_cast<std::size_t>(y) * w + x] = 0xFF000000u;
      if (c == '.') p.img.Px[static_cast<std::size_t>(y) * w + x] = 0xFFFFFFFFu;
    }
  return p;
}

Puntero32 Prohibido() {
  Puntero32 p;
  p.ok = true;
  const int n = 21;
  p.hx = p.hy = n / 2;
  p.img.Ancho = p.img.Alto = n;
  p.img.Px.assign(n * n, 0);
  // Centre in pixel coordinates: 21 / 2.0 - 0.5 = 10, the same pixel as the hotspot.
  double c = n / 2.0 - 0.5;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy);
      // dx - dy is near zero along the diagonal from top left to bottom right, which gives the
      // bar. Pixel (13, 7) has dx 3, dy -3 and r about 4.2, so it is neither ring nor bar and
      // stays transparent; (0, 7) has r about 10.4 and falls in the thin black rim.
      bool anillo = r <= 10 && r >= 6.5, raya = r < 7 && std::abs(dx - dy) < 2.2;
      if (anillo || raya) p.img.Px[static_cast<std::size_t>(y) * n + x] = 0xFFCC0000u;
      else if (r <= 10.8 && r > 10) p.img.Px[static_cast<std::size_t>(y) * n + x] = 0xFF000000u;
    }
  return p;
}

}  // namespace

// Un .cur: ICONDIR (tipo 2) con una entrada; su punto caliente está en la
// entrada y la imagen es PNG (o un DIB, que SDL_image sabe leer como CUR).
bool LeeCursor(const unsigned char* d, std::size_t tam, Puntero32& p) {
  auto u16 = [&](std::size_t o) { return static_cast<unsigned>(d[o] | (d[o + 1] << 8)); };
  auto u32 = [&](std::size_t o) {
    return static_cast<std::size_t>(d[o]) | (static_cast<std::size_t>(d[o + 1]) << 8) |
           (static_cast<std::size_t>(d[o + 2]) << 16) | (static_cast<std::size_t>(d[o + 3]) << 24);
  };
  // 22 bytes are the 6 of the header plus one 16-byte entry, so the fixed offsets read below are
  // in range once this passes. The null and size tests must come first, since u16 checks nothing.
  if (!d || tam < 22 || u16(0) != 0 || u16(2) != 2 || u16(4) < 1) return false;
  p.hx = static_cast<int>(u16(10));
  p.hy = static_cast<int>(u16(12));
  std::size_t bytes = u32(14), ofs = u32(18);
  // Testing ofs first keeps tam - ofs from wrapping around; adding ofs + bytes instead could
  // overflow where size_t is 32 bits.
  if (ofs >= tam || bytes > tam - ofs) return false;
  // A PNG is decoded from its own bytes alone, while the other format needs the whole file because
  // the CUR reader starts from the directory.
  if (bytes >= 8 && std::memcmp(d + ofs, "\x89PNG", 4) == 0)
    p.ok = DecodificaImagen(d + ofs, bytes, p.img);
  else
    p.ok = DecodificaImagen(d, tam, p.img, "CUR");
  return p.ok;
}

// La imagen del .cur que mejor sirve para un puntero de 'lado' píxeles: la
// menor que no se quede corta, o la mayor. Falso si el fichero no vale.
bool LeeCursorPara(const unsigned char* d, std::size_t tam, int lado, Puntero32& p) {
  auto u16 = [&](std::size_t o) { return static_cast<unsigned>(d[o] | (d[o + 1] << 8)); };
  if (!d || tam < 22 || u16(0) != 0 || u16(2) != 2 || u16(4) < 1) return false;
  // The declared count is capped to the entries that fit in the file; tam >= 22 guarantees at
  // least one.
  const std::size_t n = std::min<std::size_t>(u16(4), (tam - 6) / 16);
  std::size_t mejor = 0;
  int anchoMejor = -1;
  for (std::size_t i = 0; i < n; ++i) {
    // The width field is a single byte, in which 0 stands for 256.
    const int w = d[6 + 16 * i] ? d[6 + 16 * i] : 256;
    const bool basta = w >= lado, bastaba = anchoMejor >= lado;
    // For lado 48 and widths 32, 64, 96, 128, it takes 32, swaps it for 64 because that suffices,
    // and keeps 64. For lado 200 none suffices, so it climbs to 128. Equal widths keep the earlier
    // entry.
    if (anchoMejor < 0 || (basta && (!bastaba || w < anchoMejor)) || (!basta && !bastaba && w > anchoMejor))
      mejor = i, anchoMejor = w;
  }
  // La entrada elegida, como si fuera la única.
  std::vector<unsigned char> uno(d, d + tam);
  // Only the directory entry moves; the image data stays put, so the offset stored in the entry
  // remains correct in the copy.
  if (mejor != 0) std::copy_n(d + 6 + 16 * mejor, 16, uno.begin() + 6);
  uno[4] = 1;
  uno[5] = 0;
  return LeeCursor(uno.data(), uno.size(), p);
}

// Results are cached by pointer and exact scale, and scale 1 goes straight to the unscaled cache.
const Puntero32& ImagenPuntero(const Puntero& pt, double escala) {
  if (escala == 1) return ImagenPuntero(pt);
  static auto& escalados = *new std::map<std::pair<std::string, double>, Puntero32>;
  const std::string clave = pt.Tipo == TipoPuntero::Propio ? pt.Nombre : "#" + std::to_string(int(pt.Tipo));
  auto it = escalados.find({clave, escala});
  if (it != escalados.end()) return it->second;
  const Puntero32& base = ImagenPuntero(pt);
  const int lado = std::max(1, static_cast<int>(std::lround(32 * escala)));
  Puntero32 p;
  const Recurso* r = pt.Tipo == TipoPuntero::Propio ? BuscaRecurso("CURSOR", pt.Nombre) : nullptr;
  Puntero32 leido;
  // A resource that cannot be read makes the unscaled overload return the arrow's own cache entry,
  // so comparing addresses detects that fallback and sends it to the plain enlargement below.
  if (r && &base != &ImagenPuntero(Puntero::Estandar(TipoPuntero::Flecha)) &&
      LeeCursorPara(r->Datos, r->Tam, lado, leido) && leido.img.Ancho > 0) {
    // At scale 1.5 lado is 48; with a 64-pixel image k is 0.75, and a hotspot at 10 moves to 7.5,
    // rounded to 8. The height uses the same k to keep the proportions.
    const double k = double(lado) / leido.img.Ancho;
    p.ok = true;
    p.img = Remuestrea(leido.img, lado, std::max(1, static_cast<int>(std::lround(leido.img.Alto * k))));
    p.hx = static_cast<int>(std::lround(leido.hx * k));
    p.hy = static_cast<int>(std::lround(leido.hy * k));
  } else {
    p = base;
    p.img = EscalaImagen(base.img, escala);
    // Here the hotspot is truncated, not rounded: the hourglass's (5, 7) becomes (7, 10) at 1.5.
    p.hx = static_cast<int>(base.hx * escala);
    p.hy = static_cast<int>(base.hy * escala);
  }
  return escalados[{clave, escala}] = std::move(p);
}

const Puntero32& ImagenPuntero(const Puntero& pt) {
  // Nunca se libera, como el resto del estado de la plataforma.
  static auto& punteros = *new std::map<std::string, Puntero32>;
  std::string clave;
  switch (pt.Tipo) {
    case TipoPuntero::RelojArena: clave = "#reloj"; break;
    case TipoPuntero::Prohibido: clave = "#prohibido"; break;
    case TipoPuntero::Ayuda: clave = "#ayuda"; break;
    case TipoPuntero::Propio: clave = pt.Nombre; break;
    default: clave = "#flecha"; break;
  }
  auto it = punteros.find(clave);
  if (it != punteros.end()) return it->second;
  Puntero32 p;
  if (clave == "#flecha") {
    p = DeDibujo(kFlecha, 19, 0, 0);
  } else if (clave == "#reloj") {
    p = DeDibujo(kReloj, 14, 5, 7);
  } else if (clave == "#ayuda") {
    p = DeDibujo(kFlechaAyuda, 19, 0, 0);
  } else if (clave == "#prohibido") {
    p = Prohibido();
  } else if (const Recurso* r = BuscaRecurso("CURSOR", clave)) {
    LeeCursor(r->Datos, r->Tam, p);
  }
  // The fallback is not stored under the failed name, so the resource is looked up again on the
  // next call. It must return the arrow's entry itself, not a copy, because the scaled overload
  // compares addresses. The recursion ends there, as DeDibujo sets ok.
  if (!p.ok) return ImagenPuntero(Puntero::Estandar(TipoPuntero::Flecha));
  return punteros[clave] = std::move(p);
}

}  // namespace plataforma_interno

using namespace plataforma_interno;

// Goes from the strongest claim to the weakest: the screen-wide pointer, the window's help mode,
// the control's cursor, the window's cursor and finally the arrow. Defecto means no preference and
// passes the choice on to the next level. A negative rx skips all of this and gives the arrow.
Puntero PunteroVisible() {
  Estado& e = E();
  const Puntero flecha = Puntero::Estandar(TipoPuntero::Flecha);
  if (e.rx < 0) return flecha;
  if (PunteroPantalla() != TipoPuntero::Defecto) return Puntero::Estandar(PunteroPantalla());
  Ventana* v = nullptr;
  Control* c = nullptr;
  // While a live control holds the capture, it and its window decide the pointer even if the mouse
  // has moved off them; otherwise whatever lies under the mouse decides.
  if (e.capturado && Vive(e.capVentana, e.capControl)) {
    v = e.capVentana;
    c = e.capControl;
  } else {
    v = VentanaEn(e.rx, e.ry);
    c = v ? ControlEn(v, e.rx, e.ry) : nullptr;
  }
  if (v && v->EnModoAyuda()) return Puntero::Estandar(TipoPuntero::Ayuda);
  if (c && c->Cursor.Tipo != TipoPuntero::Defecto) return c->Cursor;
  if (v && v->Cursor.Tipo != TipoPuntero::Defecto) return v->Cursor;
  return flecha;
}

