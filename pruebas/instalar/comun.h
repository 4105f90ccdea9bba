// Piezas de las pruebas del instalador: carpetas de unidad temporales, un
// guion para las ventanas modales y lo que vuelcan.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "instalar/progreso.h"
#include "plataforma/estandar.h"
#include "plataforma/unidades.h"

namespace fs = std::filesystem;

inline std::string LeeTodo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void EscribeTodo(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

// El texto como aparece en un volcado JSON.
inline std::string EnJson(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r;
}

// Carpetas A: (disco) y C: (casa) propias de la prueba, y los volcados de
// las ventanas que pide el guion.
struct ConUnidades : ::testing::Test {
  fs::path raiz;
  fs::path disco, casa;
  std::vector<std::string> volcados;
  void SetUp() override {
    const auto* i = ::testing::UnitTest::GetInstance()->current_test_info();
    raiz = fs::temp_directory_path() /
           ("zel_instalar_" + std::string(i->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(raiz);
    disco = raiz / "disco";
    casa = raiz / "casa";
    fs::create_directories(disco);
    fs::create_directories(casa);
    ASSERT_FALSE(IniciaUnidades("A=" + disco.string() + ";C=" + casa.string()));
    AlVolcarEstado = [this](const std::string&) { volcados.push_back(VuelcaVentanas()); };
  }
  void TearDown() override {
    CierraProgreso();
    TerminaPlataforma();
    AlVolcarEstado = nullptr;
    PonPunteroPantalla(TipoPuntero::Defecto);
    fs::remove_all(raiz);
  }
  // Arranca el motor sin pantalla con un guion para lo que se abra después.
  void Guion(const std::string& g) {
    volcados.clear();
    auto e = IniciaGuion(g, 800, 600);
    ASSERT_FALSE(e) << *e;
  }
};
