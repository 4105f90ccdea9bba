// Los blancos entre palabras. La letra proporcional pone cada letra a su
// avance, pero algunas pintan más allá (la A, la W, las cursivas) y otras
// empiezan antes (la j): junto a un blanco de tres o cuatro píxeles el
// hueco sin tinta se queda en uno o dos y «ZELORINA se» se lee
// «ZELORINAse». Ese blanco se ensancha lo que le falta para verse como los
// demás; el resto del texto se pinta como lo pone la letra.
#include <algorithm>
#include <map>
#include <tuple>

#include "plataforma/interno.h"
#include "plataforma/texto.h"

namespace {

using namespace plataforma_interno;

// Tinta que cuenta como letra: lo más tenue del suavizado se ve como hueco.
constexpr unsigned TintaVisible = 40;

// Columnas sin tinta visible entre las dos letras de «a», n blancos y «b»,
// pintadas solas: con el ajuste de la letra los avances son enteros y se
// pintan igual en cualquier sitio del texto. -1 si no se pueden pintar.
int HuecoPintado(TTF_Font* t, char32_t a, int n, char32_t b) {
  const std::string izquierda = CodificaUtf8(a);
  const std::string par = izquierda + std::string(static_cast<std::size_t>(n), ' ') + CodificaUtf8(b);
  int corte = 0, alto = 0;
  if (TTF_SizeUTF8(t, izquierda.c_str(), &corte, &alto) != 0) return -1;
  SDL_Surface* r = TTF_RenderUTF8_Blended(t, par.c_str(), SDL_Color{0, 0, 0, 255});
  if (!r) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(r, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(r);
  if (!s) return -1;
  std::vector<unsigned> columna(static_cast<std::size_t>(s->w), 0);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* fila = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) +
                                                             static_cast<std::size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      columna[static_cast<std::size_t>(x)] = std::max(columna[static_cast<std::size_t>(x)], fila[x] >> 24);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  const int w = static_cast<int>(columna.size());
  int l = std::min(corte, w) - 1;
  while (l >= 0 && columna[static_cast<std::size_t>(l)] < TintaVisible) --l;
  int d = l + 1;
  while (d < w && columna[static_cast<std::size_t>(d)] < TintaVisible) ++d;
  return d - l - 1;
}

}  // namespace

namespace plataforma_interno {

std::vector<HuecoBlanco> HuecosBlancos(TTF_Font* t, std::string_view texto) {
  std::vector<HuecoBlanco> r;
  // En la de paso fijo cada carácter ocupa su celda: las columnas cuadran.
  if (!t || TTF_FontFaceIsFixedWidth(t) || texto.find(' ') == std::string_view::npos) return r;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, blanco = 0;
  if (TTF_GlyphMetrics32(t, U' ', &minx, &maxx, &miny, &maxy, &blanco) != 0 || blanco <= 0) return r;
  // Lo que falta en cada par de letras con n blancos en medio, por letra.
  static auto* faltan = new std::map<std::tuple<TTF_Font*, char32_t, int, char32_t>, int>;
  // Un blanco nunca es parte de un carácter de varios bytes: se buscan por
  // bytes y se leen las letras de los lados.
  for (std::size_t i = texto.find_first_not_of(' '); i != std::string_view::npos;) {
    const std::size_t b = texto.find(' ', i);
    if (b == std::string_view::npos) break;
    const std::size_t d = texto.find_first_not_of(' ', b);
    if (d == std::string_view::npos) break;  // los del final no separan nada
    std::size_t c = b - 1;
    while (c > i && (static_cast<unsigned char>(texto[c]) & 0xC0) == 0x80) --c;
    const char32_t a = DecodificaUtf8(texto.substr(c, b - c)).front();
    const char32_t z = DecodificaUtf8(texto.substr(d, 4)).front();
    const int n = static_cast<int>(d - b);
    auto [it, nuevo] = faltan->try_emplace({t, a, n, z}, 0);
    if (nuevo) {
      // Un hueco de tres cuartos del blanco ya se lee como blanco.
      const int minimo = (3 * n * blanco + 3) / 4, hueco = HuecoPintado(t, a, n, z);
      it->second = hueco < 0 ? 0 : std::max(0, minimo - hueco);
    }
    if (it->second > 0) r.push_back({b, it->second});
    i = d;
  }
  return r;
}

}  // namespace plataforma_interno
