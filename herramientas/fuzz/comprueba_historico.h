// Lo que debe cumplir la lectura de cualquier histórico: nombres limpios y
// acotados, y las partidas leídas, escritas de nuevo, se releen iguales y
// sin líneas dañadas.
#pragma once

#include <string>

#include "core/historico.h"

inline std::string CompruebaHistorico(const std::string& contenido) {
  const std::vector<EntradaHistorico> leidas = InterpretaHistorico(contenido);
  std::string escrito;
  for (const EntradaHistorico& e : leidas) {
    for (const std::string& n : {e.Ganadores[0], e.Ganadores[1], e.Perdedores[0], e.Perdedores[1]}) {
      if (n.size() > 36) return "nombre largo";
      for (unsigned char c : n)
        if (c < 0x20) return "control en un nombre";
    }
    escrito += LineaHistorico(e);
  }
  int danadas = -1;
  if (InterpretaHistorico(escrito, &danadas) != leidas) return "la relectura cambia las partidas";
  if (danadas != 0) return "lo escrito tiene líneas dañadas";
  return "";
}
