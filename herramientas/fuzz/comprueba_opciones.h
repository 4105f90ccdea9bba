// Lo que debe cumplir el registro tras leer cualquier fichero de ajustes
// segundo: todo en rango, lo escrito acotado y, releído, escrito igual y sin
// avisos.
#pragma once

#include <string>

#include "core/estado.h"
#include "core/opciones.h"

// Devuelve una descripción del primer fallo, o vacío si todo está bien.
inline std::string CompruebaOpciones(const std::string& contenido) {
  Juego = RegistroJuego{};
  InterpretaOpciones(contenido);
  auto fuera = [](int v) { return v != VeTodas && v != JuegaLimpio; };
  for (int i = 1; i <= 4; ++i)
    if (fuera(Juego.ClaseJugador[i])) return "ClaseJugador";
  if (fuera(Juego.ClaseTutor)) return "ClaseTutor";
  const std::string escrito = TextoOpciones();
  if (escrito.size() > contenido.size() + 400) return "la escritura crece";
  for (unsigned char c : escrito)
    if ((c < 0x20 && c != '\n') || c == 0x7f) return "control en lo escrito";
  Juego = RegistroJuego{};
  if (!InterpretaOpciones(escrito).empty()) return "lo escrito no se entiende";
  if (TextoOpciones() != escrito) return "la relectura cambia el fichero";
  return "";
}
