// Lo que debe cumplir el lector de guiones con cualquier texto: un error que
// nombra una línea que existe, o órdenes en rango que acaban en una sola Fin.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "plataforma/guion.h"

inline std::string CompruebaGuion(const std::string& texto) {
  using plataforma_interno::Orden;
  std::vector<Orden> ordenes;
  if (const auto error = plataforma_interno::LeeGuion(texto, "g", ordenes)) {
    const std::size_t p = error->find(", línea ");
    if (error->rfind("Error en el guion g", 0) != 0 || p == std::string::npos)
      return "error sin guion ni línea";
    long lineas = 1;
    for (char c : texto) lineas += c == '\n';
    const long n = std::strtol(error->c_str() + p + 9, nullptr, 10);
    if (n < 1 || n > lineas) return "el error nombra una línea que no hay";
    return "";
  }
  if (ordenes.empty() || ordenes.back().tipo != Orden::Fin) return "no acaba en Fin";
  for (std::size_t k = 0; k < ordenes.size(); ++k) {
    const Orden& o = ordenes[k];
    if (o.tipo == Orden::Fin && k + 1 != ordenes.size()) return "Fin antes del final";
    if (o.ms < 0) return "espera negativa";
    if (o.boton != 1 && o.boton != 2) return "botón fuera de rango";
    for (char32_t c : o.teclas)
      if (c == 0 || c > 0x10FFFF) return "tecla fuera de Unicode";
    if ((o.tipo == Orden::Captura || o.tipo == Orden::Vuelca) && o.fichero.empty())
      return "captura sin fichero";
  }
  return "";
}
