// Repartos de las fichas que no se ven, de acuerdo con la vista, y la mano
// del motor que sale de cada uno, con la mano jugada hasta la jugada de ahora.
#pragma once

#include <cstdint>

#include "motor/azar.h"
#include "motor/mano.h"
#include "motor/vista.h"

namespace limpio {

// Cuánto se cree que una jugada vista la haría el jugador automático con el
// reparto probado: un reparto en el que no la habría hecho pesa menos, por
// cada jugada, según quién la hizo.
struct Modelo {
  double FalloAutomatico = 0.3;   // un automático que ve todas las fichas
  double FalloLimpio = 0.5;       // uno que juega limpio
  double FalloPersona = 0.7;      // una persona
  int NivelSimulado = 100;        // nivel de todos en las partidas simuladas
  bool NivelesDeLaMesa = false;   // o el de cada automático que ve todas
};

// Lo que se sabe de las manos que no se ven, sacado de la vista una vez por
// decisión.
struct Conocimiento {
  int yo = 0;
  std::uint32_t puestas[5] = {};  // las que cada uno ya ha jugado
  std::uint32_t desconocidas = 0;
  std::uint32_t prohibidas[5] = {};  // las que no puede tener: pasó con sus pintas
  bool topeDobles[5] = {};  // con cinco dobles el automático no habría jugado la mano
  int e1 = SinPinta, e2 = SinPinta;  // los extremos de ahora
  // Reparto uniforme entre los repartos posibles: ficha a ficha, cada silla
  // con el número de repartos que quedan si se la lleva.
  int n = 0;
  int ficha[21] = {};
  int silla[3] = {};
  int cupo[3] = {};
  double cuentas[22][8][8] = {};
  bool posible = false;  // algún reparto cumple todo
};

void Prepara(const VistaPublica& v, Conocimiento& k);

// Las fichas sin poner de cada silla en un reparto al azar que cumple lo
// sabido (las de la silla de la vista, las suyas).
void Reparte(const VistaPublica& v, const Conocimiento& k, azar::Generador& g, std::uint32_t manos[5]);

// La mano del motor para un reparto, jugada hasta el turno de la silla de la
// vista, y cuánto pesa según lo que los demás jugaron. Falso si la vista no
// se puede jugar con ese reparto.
bool Construye(const VistaPublica& v, const Conocimiento& k, const std::uint32_t manos[5],
               const Modelo& modelo, azar::Generador& g, ManoBits& m, double& peso);

}  // namespace limpio
