// Posición dada como texto: se reproduce con el bucle real y se dice qué
// elige el jugador automático a continuación, o cómo acabó la mano.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>

// Guion incorrecto; linea es la línea culpable (la última + 1 si falta algo).
struct ErrorGuion : std::runtime_error {
  int Linea;
  ErrorGuion(int linea, const std::string& m) : std::runtime_error(m), Linea(linea) {}
};

// Objeto JSON con el resultado; lanza ErrorGuion.
std::string ResuelveGuion(std::istream& entrada);
