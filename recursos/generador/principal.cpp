// Generador de los recursos del juego: dibuja las imágenes, sintetiza los
// sonidos, arma los cursores y copia la ayuda a la carpeta de datos.
// Uso: zel_generador CARPETA_DESTINO [CARPETA_MUESTRAS]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "recursos/generador/comun.h"
#include "recursos/generador/muestras.h"
#include "recursos/generador/sonidos.h"

namespace fs = std::filesystem;

// Las hojas se dibujan a 1, 2, 3 y 4 veces su tamaño.
constexpr int kEscalaMayor = 4;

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

// Cursor .cur con una entrada por tamaño (32×32 la primera, la que leen
// quienes solo leen una), cada una con su punto activo a su escala y un PNG
// como imagen.
std::vector<std::uint8_t> Cur(const std::vector<Imagen>& tamanos, int hx, int hy) {
  std::vector<std::vector<std::uint8_t>> pngs;
  for (const Imagen& im : tamanos) pngs.push_back(CodificaPng(im, true));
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
  u16(static_cast<unsigned>(tamanos.size()));
  std::uint32_t desde = 6 + 16 * static_cast<std::uint32_t>(tamanos.size());
  for (std::size_t i = 0; i < tamanos.size(); ++i) {
    const Imagen& im = tamanos[i];
    const int k = im.Ancho / tamanos[0].Ancho;
    o.push_back(static_cast<std::uint8_t>(im.Ancho));
    o.push_back(static_cast<std::uint8_t>(im.Alto));
    o.push_back(0);
    o.push_back(0);
    u16(static_cast<unsigned>(hx * k));
    u16(static_cast<unsigned>(hy * k));
    u32(static_cast<std::uint32_t>(pngs[i].size()));
    u32(desde);
    desde += static_cast<std::uint32_t>(pngs[i].size());
  }
  for (const auto& png : pngs) o.insert(o.end(), png.begin(), png.end());
  return o;
}

// Las imágenes del juego a una escala: el mármol, las fichas, los mandos, las
// ventanas y los indicadores.
Imagenes DibujaJuego(Rgba medio) {
  Imagenes im;
  im["Marmol"] = DibujaMarmol();
  DibujaFichas(im, medio);
  DibujaVario(im);
  DibujaVentanas(im);
  DibujaIndicadores(im);
  return im;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s CARPETA_DESTINO [CARPETA_MUESTRAS]\n", argv[0]);
    return 2;
  }
  fs::path dest = argv[1];
  Imagen marmol = DibujaMarmol();
  // Color medio del mármol para el fondo de las caras pequeñas, el de escala
  // 1 en todas.
  double s[3] = {0, 0, 0};
  for (int y = 0; y < marmol.Alto; ++y)
    for (int x = 0; x < marmol.Ancho; ++x)
      for (int k = 0; k < 3; ++k) s[k] += marmol.En(x, y)[k];
  double n = static_cast<double>(marmol.Ancho) * marmol.Alto;
  Rgba medio = Col(static_cast<int>(s[0] / n), static_cast<int>(s[1] / n), static_cast<int>(s[2] / n));
  Imagenes im = DibujaJuego(medio);
  for (auto& [nombre, imagen] : im) {
    bool alfa = nombre.rfind("Icono", 0) == 0;
    Escribe(dest / "imagen" / (nombre + ".png"), CodificaPng(imagen, alfa));
  }
  // Cursores de 32, 64, 96 y 128 píxeles en cada fichero.
  std::map<std::string, std::vector<Imagen>> tamanosCursor;
  for (int k = 1; k <= kEscalaMayor; ++k) {
    PonEscala(k);
    for (auto& [nombre, imagen] : DibujaCursores()) tamanosCursor[nombre].push_back(imagen);
  }
  PonEscala(1);
  std::map<std::string, Imagen> cursores;
  for (auto& [nombre, tamanos] : tamanosCursor) {
    cursores[nombre] = tamanos[0];
    Escribe(dest / "cursor" / (nombre + ".cur"), Cur(tamanos, 12, 1));
  }
  std::map<int, std::vector<std::uint8_t>> wavs = SintetizaSonidos();
  for (auto& [num, wav] : wavs) Escribe(dest / "sonido" / (std::to_string(num) + ".wav"), wav);
  fs::path textos = fs::path(ZEL_FUENTES_GENERADOR) / "textos";
  for (const char* f : {"ZELOR31.HLP", "ZELOR31.CNT"}) Escribe(dest / "ayuda" / f, Lee(textos / f));
  // Para el instalador, que no lleva nada más del juego que los iconos.
  Escribe(dest / "instalar" / "Picture2.png", CodificaPng(DibujaInstalador(), false));
  // Las mismas imágenes a 2, 3 y 4 veces, para las pantallas grandes (los
  // iconos del escritorio ya tienen sus tamaños). Cada escala en su proceso.
  std::vector<pid_t> hijos;
  for (int k = 2; k <= kEscalaMayor; ++k) {
    const pid_t h = fork();
    if (h < 0) {
      std::perror("fork");
      return 1;
    }
    if (h > 0) {
      hijos.push_back(h);
      continue;
    }
    PonEscala(k);
    const std::string sufijo = "@" + std::to_string(k);
    for (auto& [nombre, imagen] : DibujaJuego(medio))
      if (nombre.rfind("Icono", 0) != 0)
        Escribe(dest / "imagen" / (nombre + sufijo + ".png"), CodificaPng(imagen, false));
    Escribe(dest / "instalar" / ("Picture2" + sufijo + ".png"), CodificaPng(DibujaInstalador(), false));
    CierraFuentes();
    std::fflush(nullptr);
    _exit(0);
  }
  bool fallo = false;
  for (pid_t h : hijos) {
    int estado = 0;
    if (waitpid(h, &estado, 0) != h || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) fallo = true;
  }
  if (fallo) {
    std::fprintf(stderr, "no se han podido dibujar las escalas mayores\n");
    return 1;
  }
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
