// Uso: zel_ini_defecto CARPETA_VACIA
// El juego, al no encontrar su fichero de ajustes, toma los valores por
// defecto y lo escribe: aquí se hace lo mismo, por el mismo camino.
#include <cstdio>
#include <filesystem>

#include "core/estado.h"
#include "core/ini.h"
#include "core/presentacion.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s CARPETA_VACIA\n", argv[0]);
    return 2;
  }
  const std::filesystem::path ini = std::filesystem::path(argv[1]) / "ZELOR31.INI";
  if (std::filesystem::exists(ini)) {
    std::fprintf(stderr, "%s ya existe: la carpeta debe estar vacía\n", ini.c_str());
    return 2;
  }
  Pres = &PresentacionNula();
  Juego.DirPrograma = argv[1];
  CargaIni();
  if (!std::filesystem::exists(ini)) {
    std::fprintf(stderr, "no se ha podido escribir %s\n", ini.c_str());
    return 1;
  }
  return 0;
}
