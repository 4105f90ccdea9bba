// Lo que escribe zelsim partidas, sin el resumen de tiempos, para las pruebas.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "herramientas/zelsim/simulador.h"

using Ajustes = std::vector<std::pair<std::string, std::vector<std::string>>>;

inline std::string SalidaPartidas(long partidas, std::uint64_t semilla, bool detalle,
                                  bool verifica, const Ajustes& a) {
  OpcionesPartidas o;
  o.Partidas = partidas;
  o.Semilla = semilla;
  o.Detalle = detalle;
  o.Verifica = verifica;
  o.Ajustes = a;
  std::ostringstream s;
  JuegaPartidas(o, &s);
  return s.str();
}
