// Las semillas de un objetivo de fuzz pasan en cada prueba por la misma
// comprobación que el fuzzer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

inline void RepiteSemillas(const std::string& objetivo,
                           const std::function<std::string(const std::string&)>& comprueba) {
  const std::filesystem::path dir =
      std::filesystem::path(ZEL_RAIZ) / "herramientas/fuzz/semillas" / objetivo;
  int leidas = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream f(e.path(), std::ios::binary);
    const std::string s{std::istreambuf_iterator<char>(f), {}};
    EXPECT_EQ(comprueba(s), "") << e.path().filename();
    ++leidas;
  }
  EXPECT_GT(leidas, 0) << "sin semillas en " << dir;
}
