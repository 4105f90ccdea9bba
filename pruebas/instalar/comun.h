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

#include "base/sha256.h"
#include "instalar/copia.h"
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

// Pone en la lista de sumas del disco la línea de un archivo instalado con
// ese contenido (quitando la que tuviera).
inline void PonSuma(const fs::path& disco, const std::string& nombre, const std::string& contenido) {
  const fs::path lista = disco / ListaSumas;
  std::istringstream antes(LeeTodo(lista));
  std::string texto;
  for (std::string l; std::getline(antes, l);)
    if (l.size() < nombre.size() + 2 || l.compare(l.size() - nombre.size() - 2, std::string::npos,
                                                  "  " + nombre) != 0)
      texto += l + "\n";
  texto += Sha256Hex(contenido) + "  " + std::to_string(contenido.size()) + "  " + nombre + "\n";
  fs::remove(lista);  // el disco de las sesiones va enlazado
  EscribeTodo(lista, texto);
}

// Posiciones de los bytes literales de un comprimido SZDD (tras la cabecera
// de 14 bytes, cada byte de control dice con sus bits, del más bajo al más
// alto, si lo que sigue es un literal o una referencia de dos bytes):
// cambiarlos da otro contenido de la misma longitud.
inline std::vector<std::size_t> LiteralesSzdd(const std::string& s) {
  std::vector<std::size_t> r;
  for (std::size_t i = 14; i < s.size();) {
    const unsigned char control = static_cast<unsigned char>(s[i++]);
    for (int bit = 0; bit < 8 && i < s.size(); ++bit) {
      if (control & (1 << bit)) r.push_back(i++);
      else i += 2;
    }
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
