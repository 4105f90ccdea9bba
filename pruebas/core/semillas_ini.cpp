// Repite en cada prueba las semillas del fuzzer del fichero de ajustes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/presentacion.h"
#include "herramientas/fuzz/comprueba_ini.h"

// Feeds the raw bytes of each seed file to CompruebaIni, which must return an empty string, with
// the null presentation installed in Pres beforehand.
TEST(SemillasIni, TodasQuedanEnRangoYSeReleenIgual) {
  Pres = &PresentacionNula();
  const std::filesystem::path dir =
      std::filesystem::path(ZEL_RAIZ) / "herramientas/fuzz/semillas/ini";
  int leidas = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream f(e.path(), std::ios::binary);
    const std::string s{std::istreambuf_iterator<char>(f), {}};
    EXPECT_EQ(CompruebaIni(s), "") << e.path().filename();
    ++leidas;
  }
  // With an empty directory the loop body never runs, so the test would pass unchecked.
  EXPECT_GT(leidas, 0) << "sin semillas en " << dir;
}
