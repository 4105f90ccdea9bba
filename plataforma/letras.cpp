// Las letras: la de cada cara, tamaño y estilo, abierta una sola vez, y los
// textos ya medidos y pintados, que la mesa vuelve a poner en cada repintado.
#include <algorithm>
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
  std::string base =
      (cara.find("courier") != std::string::npos) ? "LiberationMono" : "LiberationSans";
  const char* estilo = f.Negrita ? (f.Cursiva ? "-BoldItalic" : "-Bold")
                                 : (f.Cursiva ? "-Italic" : "-Regular");
  return std::string(kCarpetaLetras) + base + estilo + ".ttf";
}

int PixelesLetra(double puntos) {
  return std::max(1, static_cast<int>(std::lround(puntos * 96.0 / 72.0)));
}

// Orden de las claves de tres campos con el texto al final, que se pueden
// buscar con el texto en un string_view, sin copiarlo.
struct OrdenClave {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
    if (std::get<1>(a) != std::get<1>(b)) return std::get<1>(a) < std::get<1>(b);
    return std::string_view(std::get<2>(a)) < std::string_view(std::get<2>(b));
  }
};

}  // namespace

namespace plataforma_interno {

TTF_Font* FuenteTtf(const Fuente& f, int ppp) {
  // Nunca se libera: las letras abiertas viven lo que el programa.
  static auto* cache = new std::map<std::tuple<std::string, int, int>, TTF_Font*>;
  // Cada texto pide su letra: por su descripción, sin armar el fichero.
  using Descripcion = std::tuple<int, int, std::string>;
  static auto* vistas = new std::map<Descripcion, TTF_Font*, OrdenClave>;
  static bool iniciado = false, fallo = false;
  if (!iniciado) {
    iniciado = true;
    fallo = TTF_Init() != 0;
  }
  if (fallo) return nullptr;
  const int px = PixelesLetra(f.Puntos);
  // El estilo y los puntos por pulgada, juntos en la clave de la vista.
  const int estilo = f.Negrita + 2 * f.Cursiva + 4 * (ppp == 72 ? 0 : ppp);
  const auto vista = vistas->find(std::tuple<int, int, std::string_view>{px, estilo, f.Cara});
  if (vista != vistas->end()) return vista->second;
  std::string fichero = FicheroLetra(f);
  auto clave = std::make_tuple(fichero, px, ppp);
  auto it = cache->find(clave);
  TTF_Font* t = nullptr;
  if (it != cache->end()) {
    t = it->second;
  } else {
    // A escala, el mismo tamaño del diseño a más puntos por pulgada: la letra
    // crece en proporción exacta, también entre dos tamaños enteros.
    t = ppp == 72 ? TTF_OpenFont(fichero.c_str(), px)
                  : TTF_OpenFontDPI(fichero.c_str(), px, static_cast<unsigned>(ppp),
                                    static_cast<unsigned>(ppp));
    if (t) TTF_SetFontHinting(t, TTF_HINTING_NORMAL);
    (*cache)[clave] = t;
  }
  vistas->emplace(Descripcion{px, estilo, f.Cara}, t);
  return t;
}

}  // namespace plataforma_interno

namespace {

// La tinta de un texto sobre la imagen, sin ramas: con alfa 255 da lo mismo,
// con 0 se queda el fondo tal cual, y x / 255 es (x · 0x8081) >> 23 para todo
// x < 2¹⁶.
ZEL_VECTORES void MezclaFila(Color* d, const std::uint32_t* argb, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t a = argb[i] >> 24, f = d[i], c = argb[i];
    std::uint32_t r = 0;
    for (int s = 0; s <= 16; s += 8) {
      const std::uint32_t x = ((c >> s) & 255) * a + ((f >> s) & 255) * (255 - a) + 127;
      r |= ((x * 0x8081u) >> 23) << s;
    }
    d[i] = a ? r : f;
  }
}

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
    hasta = std::clamp(hasta, desde, p.Ancho);
    for (int j = 0; j < p.Alto; ++j)
      std::copy_n(&p.Argb[static_cast<std::size_t>(j) * p.Ancho + desde], hasta - desde,
                  &px[static_cast<std::size_t>(j) * ancho + desde + desp]);
    desde = hasta;
  };
  for (const HuecoBlanco& h : huecos) {
    int w = desde, alto = 0;
    TTF_SizeUTF8(t, texto.substr(0, h.Antes).c_str(), &w, &alto);
    copia(w);
    desp += h.Extra;
  }
  copia(p.Ancho);
  p.Ancho = ancho;
  p.Argb = std::move(px);
}

const TextoPintado& PintaTexto(TTF_Font* t, std::string_view texto, Color c) {
  auto& memoria = Memoria<TextoPintado>();
  if (auto visto = memoria.find(ClaveVista{t, c, texto}); visto != memoria.end()) return visto->second;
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
  AbreHuecos(t, std::get<2>(it->first), p);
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
  if (!t) return static_cast<int>(texto.size()) * PixelesLetra(f.Puntos) / 2;
  auto& memoria = Memoria<int>();
  auto it = memoria.find(ClaveVista{t, 0, texto});
  if (it == memoria.end()) {
    it = memoria.try_emplace(ClaveTexto{t, 0, std::string(texto)}, -1).first;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(t, std::get<2>(it->first).c_str(), &w, &h) == 0) {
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
  CuentaDibujo();
  if (texto.empty()) return;
  if (opaco) Caja(x, y, AnchoTexto(texto, f), AltoTexto(f), fondo);
  TTF_Font* t = FuenteTtf(f, Unidad() ? 72 : std::max(1, Redondea(72, num_, den_)));
  x = EnX(x);
  y = EnY(y);
  if (!t) return;
  const TextoPintado& p = PintaTexto(t, texto, c & 0xFFFFFF);
  if (p.Argb.empty()) return;
  int cx = x, cy = y, cw = p.Ancho, ch = p.Alto;
  if (!Recorta(cx, cy, cw, ch)) return;
  Ensucia(cx, cy, cw, ch);
  for (int j = 0; j < ch; ++j) {
    const int fuente = cy - y + j;
    const std::uint32_t* fila = &p.Argb[static_cast<std::size_t>(fuente) * p.Ancho];
    Color* d = &px_[static_cast<std::size_t>(cy + j) * anchoF_];
    const auto [primera, ultima] = p.Tinta[static_cast<std::size_t>(fuente)];
    const int desde = std::max(cx, x + primera), hasta = std::min(cx + cw, x + ultima + 1);
    if (hasta > desde) MezclaFila(d + desde, fila + (desde - x), hasta - desde);
  }
}
