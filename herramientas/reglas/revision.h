// Revisión de partidas enteras desde fuera: lee las líneas de
// `zelsim partidas ... --detalle` y rehace cada mano con sus propias reglas
// (herramientas/reglas/reglas.h): salidor, reparto, cada jugada, el final y el
// resultado de cada mano, y el final y la ganadora de la partida.
#pragma once

#include <string>
#include <vector>

namespace reglas {

struct Revision {
  long Partidas = 0, Manos = 0, Jugadas = 0;
  std::vector<std::string> Errores;  // cada uno dice partida, mano y jugada
};

// Revisa una línea de partida; la del resumen y las vacías se saltan. Una
// línea que no se entiende es un error.
void RevisaLinea(const std::string& linea, Revision& r);

// El resumen de la revisión en una línea JSON.
std::string JsonRevision(const Revision& r);

}  // namespace reglas
