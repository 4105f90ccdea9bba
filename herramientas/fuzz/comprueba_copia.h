// Lo que debe cumplir la copia que expande con cualquier fichero de origen:
// sin fallos de memoria, lo escrito es lo anunciado, y una copia que falla
// no deja nada con el nombre instalado ni temporales por medio.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "instalar/copia.h"

// Devuelve una descripción del primer fallo, o vacío si todo está bien.
// 'carpeta' debe existir y estar vacía; queda vacía.
inline std::string CompruebaCopia(const std::string& contenido, const std::filesystem::path& carpeta) {
  namespace fs = std::filesystem;
  const fs::path origen = carpeta / "ORIGEN._", destino = carpeta / "DESTINO";
  std::ofstream(origen, std::ios::binary) << contenido;
  const long long r = CopiaExpandida(origen.string(), destino.string());
  std::string fallo;
  std::error_code e;
  if (r >= 0) {
    std::ifstream f(destino, std::ios::binary);
    const std::string escrito{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    if (!f.is_open()) fallo = "bien pero sin destino";
    else if (static_cast<long long>(escrito.size()) != r) fallo = "los bytes no son los escritos";
    else if (contenido.size() >= 8 && std::memcmp(contenido.data(), FirmaSzdd, 8) == 0) {
      if (contenido.size() < 14) {
        fallo = "cabecera corta aceptada";
      } else {
        std::uint32_t largo = 0;
        for (int i = 3; i >= 0; --i) largo = largo << 8 | static_cast<unsigned char>(contenido[10 + i]);
        if (escrito.size() != largo) fallo = "longitud distinta de la cabecera";
      }
    } else if (escrito != contenido) {
      fallo = "sin firma pero no se copió tal cual";
    }
  } else if (fs::exists(destino, e)) {
    fallo = "falló y dejó el destino";
  }
  fs::remove(origen, e);
  fs::remove(destino, e);
  if (fallo.empty() && !fs::is_empty(carpeta, e)) fallo = "quedan temporales";
  for (const auto& x : fs::directory_iterator(carpeta, e)) fs::remove(x.path(), e);
  return fallo;
}
