// Generador de los recursos del juego: dibuja las imágenes, sintetiza los
// sonidos, arma los cursores y copia la ayuda a la carpeta de datos.
// Uso: zel_generador CARPETA_DESTINO [CARPETA_MUESTRAS]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "recursos/generador/comun.h"
#include "recursos/generador/muestras.h"
#include "recursos/generador/sonidos.h"

namespace fs = std::filesystem;

namespace {
void Escribe(const fs::path& ruta, const std::vector<std::uint8_t>& d) {
  fs::create_directories(ruta.parent_path());
  std::ofstream f(ruta, std::ios::binary);
  f.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
  if (!f) {
    std::fprintf(stderr, "no se puede escribir %s\n", ruta.c_str());
    std::exit(1);
  }
}

std::vector<std::uint8_t> Lee(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "falta %s\n", ruta.c_str());
    std::exit(1);
  }
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Cursor .cur: una entrada de 32×32 con el punto activo en sus campos y un
// PNG como imagen.
std::vector<std::uint8_t> Cur(const Imagen& im, int hx, int hy) {
  std::vector<std::uint8_t> png = CodificaPng(im, true);
  std::vector<std::uint8_t> o;
  auto u16 = [&](unsigned v) {
    o.push_back(static_cast<std::uint8_t>(v));
    o.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) o.push_back(static_cast<std::uint8_t>(v >> s));
  };
  u16(0);
  u16(2);
  u16(1);
  o.push_back(static_cast<std::uint8_t>(im.Ancho));
  o.push_back(static_cast<std::uint8_t>(im.Alto));
  o.push_back(0);
  o.push_back(0);
  u16(static_cast<unsigned>(hx));
  u16(static_cast<unsigned>(hy));
  u32(static_cast<std::uint32_t>(png.size()));
  u32(22);
  o.insert(o.end(), png.begin(), png.end());
  return o;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s CARPETA_DESTINO [CARPETA_MUESTRAS]\n", argv[0]);
    return 2;
  }
  fs::path dest = argv[1];
  Imagenes im;
  Imagen marmol = DibujaMarmol();
  im["Marmol"] = marmol;
  // Color medio del mármol para el fondo de las caras pequeñas.
  double s[3] = {0, 0, 0};
  for (int y = 0; y < marmol.Alto; ++y)
    for (int x = 0; x < marmol.Ancho; ++x)
      for (int k = 0; k < 3; ++k) s[k] += marmol.En(x, y)[k];
  double n = static_cast<double>(marmol.Ancho) * marmol.Alto;
  Rgba medio = Col(static_cast<int>(s[0] / n), static_cast<int>(s[1] / n), static_cast<int>(s[2] / n));
  DibujaFichas(im, medio);
  DibujaVario(im);
  DibujaVentanas(im);
  DibujaIndicadores(im);
  for (auto& [nombre, imagen] : im) {
    bool alfa = nombre.rfind("Icono", 0) == 0;
    Escribe(dest / "imagen" / (nombre + ".png"), CodificaPng(imagen, alfa));
  }
  std::map<std::string, Imagen> cursores = DibujaCursores();
  for (auto& [nombre, imagen] : cursores) Escribe(dest / "cursor" / (nombre + ".cur"), Cur(imagen, 12, 1));
  std::map<int, std::vector<std::uint8_t>> wavs = SintetizaSonidos();
  for (auto& [num, wav] : wavs) Escribe(dest / "sonido" / (std::to_string(num) + ".wav"), wav);
  fs::path textos = fs::path(ZEL_FUENTES_GENERADOR) / "textos";
  for (const char* f : {"ZELOR31.HLP", "ZELOR31.CNT"}) Escribe(dest / "ayuda" / f, Lee(textos / f));
  // Para el instalador, que no lleva nada más del juego que los iconos.
  Escribe(dest / "instalar" / "Picture2.png", CodificaPng(DibujaInstalador(), false));
  // Para el menú del escritorio que arma el instalador: icono con nombre propio.
  Escribe(dest / "escritorio" / "zelorina.png", CodificaPng(im.at("Icono256"), true));
  Escribe(dest / "escritorio" / "zelorina-48.png", CodificaPng(im.at("Icono48"), true));
  // Para el paquete: el icono en cada tamaño del tema hicolor.
  for (auto& [lado, icono] : DibujaIconosEscritorio()) {
    const std::string t = std::to_string(lado);
    Escribe(dest / "iconos" / (t + "x" + t + ".png"), CodificaPng(icono, true));
  }
  if (argc >= 3) {
    HazMuestras(argv[2], im, cursores);
    HazMuestrasSonido(argv[2], wavs);
  }
  CierraFuentes();
  return 0;
}
