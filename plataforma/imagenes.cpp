// Imágenes: PNG y cursores leídos con SDL_image, las capturas en PNG y las
// imágenes de los recursos para ventanas y controles.
#include <SDL_image.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <string>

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
  if (ancho_ <= 0 || alto_ <= 0) return false;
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
  return SDL_RWclose(rw) == 0 && escrito;
}

// Una imagen que falta deja la superficie vacía: lo que se copie de ella se
// recorta y la ventana sigue funcionando, aunque le falten dibujos.
void CargaImagen(Superficie& s, const char* nombre) {
  if (const Recurso* r = BuscaRecurso("IMAGEN", nombre))
    s.CargaPng(r->Datos, r->Tam);
}

void CargaImagen(CajaImagen& c, const char* nombre) {
  CargaImagen(c.Imagen, nombre);
  c.ConTransparente = true;
  c.Transparente = ColorRGB(255, 0, 255);
  c.Ancho = c.Imagen.Ancho() ? c.Imagen.Ancho() : 32;
  c.Alto = c.Imagen.Alto() ? c.Imagen.Alto() : 32;
}

const Superficie& ImagenRecurso(const std::string& nombre) {
  // Nunca se libera, como el resto del estado de la plataforma.
  static auto& leidas = *new std::map<std::string, Superficie>;
  auto it = leidas.find(nombre);
  if (it == leidas.end()) {
    it = leidas.emplace(nombre, Superficie()).first;
    CargaImagen(it->second, nombre.c_str());
  }
  return it->second;
}

void PintaPuertaSalir(CajaDibujo& boton) {
  boton.Imagen.Copia(0, 0, 50, 50, ImagenRecurso("Pic_BmpSalir"), 0, 0);
}
