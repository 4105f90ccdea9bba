// Recursos incrustados en el programa al compilar, como el original los
// guardaba entre sus recursos: se buscan por tipo y por nombre o número, sin
// distinguir mayúsculas.
//
// Tipos: "ZEP_SOUND" (imágenes WAV, nombres "1".."17"), "CURSOR" (ficheros
// .cur con PNG dentro: "MANOINDICE", ...), "IMAGEN" (PNG: "Pic_Dibujos", ...),
// "AYUDA" ("ZELOR31.HLP", "ZELOR31.CNT").
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

struct Recurso {
  std::string_view Tipo;
  std::string_view Nombre;
  const unsigned char* Datos;
  std::size_t Tam;
};

// nullptr si no existe.
const Recurso* BuscaRecurso(std::string_view tipo, std::string_view nombre);
std::span<const Recurso> TodosRecursos();
