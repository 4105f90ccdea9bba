// Imágenes: PNG y cursores leídos con SDL_image, las capturas en PNG y las
// imágenes de los recursos para ventanas y controles.
#include <SDL_image.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "plataforma/interno.h"
#include "recursos/recursos.h"

using namespace plataforma_interno;

namespace plataforma_interno {

bool DecodificaImagen(const void* datos, std::size_t tam, ImagenAlfa& img,
                      const char* tipo) {
  if (!datos || tam == 0 || tam > 0x7fffffff) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(datos, static_cast<int>(tam));
  if (!rw) return false;
  SDL_Surface* s = tipo ? IMG_LoadTyped_RW(rw, 1, tipo) : IMG_Load_RW(rw, 1);
  if (!s) return false;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!c) return false;
  img.Ancho = c->w;
  img.Alto = c->h;
  img.Px.assign(static_cast<std::size_t>(c->w) * c->h, 0);
  SDL_LockSurface(c);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&img.Px[static_cast<std::size_t>(y) * c->w],
                static_cast<const char*>(c->pixels) + static_cast<std::size_t>(y) * c->pitch,
                static_cast<std::size_t>(c->w) * 4);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return true;
}

}  // namespace plataforma_interno

bool Superficie::CargaPng(const void* datos, std::size_t tam) {
  CuentaDibujo();
  cambios_.MarcaToda(RejillaCambios::SinTomar);
  ImagenAlfa img;
  if (!DecodificaImagen(datos, tam, img)) return false;
  if (!EscalaDibujo().Unidad() || !Unidad()) {
    AccesoSuperficie::PonDibujo(*this, img, 1, false);
    return true;
  }
  ancho_ = anchoF_ = img.Ancho;
  alto_ = altoF_ = img.Alto;
  rejilla_ = {};
  EnsuciaToda();
  px_.resize(img.Px.size());
  // Lo transparente de un PNG queda sobre el color de fondo.
  for (std::size_t i = 0; i < px_.size(); ++i) px_[i] = Mezcla(colorFondo_, img.Px[i]);
  return true;
}

namespace plataforma_interno {

void AccesoSuperficie::PonDibujo(Superficie& s, const ImagenAlfa& img, int k, bool conClave) {
  k = std::max(1, k);
  s.Prepara(img.Ancho / k, img.Alto / k);
  s.EnsuciaToda();
  ImagenAlfa a;
  const ImagenAlfa* fuente = &img;
  if (s.anchoF_ != img.Ancho || s.altoF_ != img.Alto) {
    if (conClave) {
      // El color transparente no se mezcla con el dibujo: cuenta como vacío
      // y, remuestreado, lo que queda casi vacío vuelve a serlo.
      ImagenAlfa sinClave = img;
      for (std::uint32_t& p : sinClave.Px)
        if ((p & 0xFFFFFF) == ColorTransparente) p = 0;
      a = Remuestrea(sinClave, s.anchoF_, s.altoF_);
      for (std::uint32_t& p : a.Px) {
        if ((p >> 24) < 128) p = 0xFF000000u | ColorTransparente;
        else if ((p & 0xFFFFFF) == ColorTransparente) p = 0xFFFF01FFu;
        else p |= 0xFF000000u;
      }
    } else {
      a = Remuestrea(img, s.anchoF_, s.altoF_);
    }
    fuente = &a;
  }
  s.px_.resize(static_cast<std::size_t>(s.anchoF_) * s.altoF_);
  for (std::size_t i = 0; i < s.px_.size() && i < fuente->Px.size(); ++i)
    s.px_[i] = Mezcla(s.colorFondo_, fuente->Px[i]);
  // Remuestreada, guarda el dibujo del que sale para sus piezas.
  if (fuente != &img && !conClave) {
    auto o = std::make_shared<DibujoOriginal>();
    o->Img = img;
    o->K = k;
    o->Fondo = s.colorFondo_;
    s.original_ = std::move(o);
  }
}

}  // namespace plataforma_interno

bool Superficie::CargaPngFichero(const std::string& ruta) {
  SDL_RWops* rw = SDL_RWFromFile(ruta.c_str(), "rb");
  if (!rw) return false;
  Sint64 tam = SDL_RWsize(rw);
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
  auto be = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<unsigned char>(v >> s));
  };
  be(static_cast<std::uint32_t>(n));
  const std::size_t inicio = o.size();
  o.insert(o.end(), tipo, tipo + 4);
  if (n) o.insert(o.end(), datos, datos + n);
  be(static_cast<std::uint32_t>(crc32(0, o.data() + inicio, static_cast<uInt>(n + 4))));
}

}  // namespace

// Sin alfa, sin filtros y con la compresión más rápida: las capturas son de
// las pruebas, que hacen cientos, y de ellas cuentan los píxeles (la
// compresión por omisión se llevaba la mayor parte de una partida grabada).
bool Superficie::GuardaPng(const std::string& ruta) const {
  if (anchoF_ <= 0 || altoF_ <= 0) return false;
  const std::size_t fila = static_cast<std::size_t>(anchoF_) * 3 + 1;
  std::vector<unsigned char> crudo(fila * static_cast<std::size_t>(altoF_));
  for (int y = 0; y < altoF_; ++y) {
    unsigned char* o = crudo.data() + fila * static_cast<std::size_t>(y);
    *o++ = 0;
    const Color* p = px_.data() + static_cast<std::size_t>(y) * anchoF_;
    for (int x = 0; x < anchoF_; ++x, o += 3) {
      o[0] = static_cast<unsigned char>(p[x] >> 16);
      o[1] = static_cast<unsigned char>(p[x] >> 8);
      o[2] = static_cast<unsigned char>(p[x]);
    }
  }
  uLongf tam = compressBound(static_cast<uLong>(crudo.size()));
  std::vector<unsigned char> z(tam);
  if (compress2(z.data(), &tam, crudo.data(), static_cast<uLong>(crudo.size()), Z_BEST_SPEED) != Z_OK)
    return false;
  const auto w = static_cast<std::uint32_t>(anchoF_), h = static_cast<std::uint32_t>(altoF_);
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
  return SDL_RWclose(rw) == 0 && escrito;
}

namespace {

// Los dibujos de los recursos están a escala 1 ("Pic_Dibujos") y a 2, 3 y 4
// veces ("Pic_Dibujos@2"...): se toma el más pequeño que no se quede corto,
// o el mayor que haya, y se lleva a la escala de la pantalla.
void CargaRecurso(Superficie& s, const char* nombre, bool conClave) {
  const Fraccion f = EscalaDibujo();
  const Recurso* base = BuscaRecurso("IMAGEN", nombre);
  if (f.Unidad()) {
    if (base) s.CargaPng(base->Datos, base->Tam);
    return;
  }
  const Recurso* elegido = base;
  int k = 1;
  for (int v = 2; v <= 4; ++v) {
    const Recurso* r = BuscaRecurso("IMAGEN", std::string(nombre) + "@" + std::to_string(v));
    if (!r) continue;
    elegido = r;
    k = v;
    if (v * f.Den >= f.Num) break;
  }
  if (!elegido) return;
  CuentaDibujo();
  ImagenAlfa img;
  if (!DecodificaImagen(elegido->Datos, elegido->Tam, img)) return;
  AccesoSuperficie::PonDibujo(s, img, k, conClave);
}

}  // namespace

// Una imagen que falta deja la superficie vacía: lo que se copie de ella se
// recorta y la ventana sigue funcionando, aunque le falten dibujos.
void CargaImagen(Superficie& s, const char* nombre) { CargaRecurso(s, nombre, false); }

void CargaImagen(CajaImagen& c, const char* nombre) {
  CargaRecurso(c.Imagen, nombre, true);
  c.ConTransparente = true;
  c.Transparente = ColorRGB(255, 0, 255);
  c.Ancho = c.Imagen.Ancho() ? c.Imagen.Ancho() : 32;
  c.Alto = c.Imagen.Alto() ? c.Imagen.Alto() : 32;
}

const Superficie& ImagenRecurso(const std::string& nombre) {
  // Nunca se libera, como el resto del estado de la plataforma.
  // Por nombre y escala: las pruebas arrancan la plataforma a varias.
  static auto& leidas = *new std::map<std::tuple<std::string, int, int>, Superficie>;
  const Fraccion f = EscalaDibujo();
  const auto clave = std::make_tuple(nombre, f.Num, f.Den);
  auto it = leidas.find(clave);
  if (it == leidas.end()) {
    it = leidas.emplace(clave, Superficie()).first;
    CargaImagen(it->second, nombre.c_str());
  }
  return it->second;
}

void PintaPuertaSalir(CajaDibujo& boton) {
  boton.Imagen.Copia(0, 0, 50, 50, ImagenRecurso("Pic_BmpSalir"), 0, 0);
}
