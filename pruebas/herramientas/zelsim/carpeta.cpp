// El simulador no guarda nada: tampoco toca lo que haya en la carpeta desde
// la que se lanza, aunque sea la carpeta de datos de una sesión del juego.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/guardado.h"
#include "core/historico.h"
#include "pruebas/herramientas/zelsim/partidas_prueba.h"

namespace {

namespace fs = std::filesystem;

std::string Lee(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(Carpeta, LasPartidasSimuladasDejanLaCarpetaActualComoEstaba) {
  std::string plantilla = (fs::temp_directory_path() / "zelsimcarpeta.XXXXXX").string();
  ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
  const fs::path dir = plantilla, antes = fs::current_path();
  // El apunte de una partida que otra sesión anota en este momento.
  const std::string apunte = "120\n2025\t1\t2\n";
  std::ofstream(dir / NombreApunte, std::ios::binary) << apunte;
  fs::current_path(dir);
  SalidaPartidas(3, 7, false, false, {});
  EsperaEncargos();
  fs::current_path(antes);
  EXPECT_EQ(Lee(dir / NombreApunte), apunte);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

}  // namespace
