// Lo que debe cumplir `zelsim mano` con cualquier posición: un objeto JSON o
// un error que nombra una línea del texto; nunca otra excepción ni un cuelgue.
#pragma once

#include <sstream>
#include <string>

#include "herramientas/zelsim/guion.h"

inline std::string CompruebaMano(const std::string& texto) {
  std::istringstream entrada(texto);
  try {
    const std::string r = ResuelveGuion(entrada);
    if (r.size() < 2 || r.front() != '{' || r.back() != '}') return "la salida no es un objeto";
  } catch (const ErrorGuion& e) {
    int lineas = 0;
    for (char c : texto) lineas += c == '\n';
    if (e.Linea < 1 || e.Linea > lineas + 2) return "el error nombra una línea que no hay";
  }
  return "";
}
