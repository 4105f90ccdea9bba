// La jugada del ordenador en un asiento de una mesa en red: la de un asiento
// sin persona, la de un plazo vencido y la de un asiento abandonado. Juega el
// jugador que juega limpio con la vista de esa silla, nada más.
#pragma once

#include <cstdint>

#include "motor/vista.h"

struct EleccionMaquina {
  bool pasa = true;
  int a = 0, b = 0;
  int lado = 1;
  int muestras = 0;  // repartos que probó
};

// Quién se sienta en cada silla, como lo ve la mesa: el ordenador (con su
// nivel o sus repartos por decisión) o una persona.
struct SillaMaquina {
  bool maquina = false;
  int nivel = 50;
  int muestras = 0;  // 0: los de su nivel
};

// Repartos por decisión de una silla: los pedidos o los de su nivel.
int MuestrasDeSilla(const SillaMaquina& s);

// La vista de la silla de JugadorActual, con quién se sienta en cada silla
// tal como lo enseña la lista de asientos (el registro de la mesa lleva las
// cuatro a mano, porque la mesa decide cada turno).
VistaPublica VistaDeMaquina(int jugador, const SillaMaquina sillas[5]);

// La jugada de JugadorActual, a los repartos de su silla y con la semilla de
// la partida (la del diario: la misma mesa reanudada elige lo mismo). Con
// `topeSegundos` > 0, un tope de reloj por decisión.
EleccionMaquina EligeMaquina(int jugador, const SillaMaquina sillas[5], std::uint64_t semilla,
                             double topeSegundos);
