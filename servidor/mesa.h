// El proceso de una mesa: la partida entera con el bucle del juego y su
// propio registro (un proceso por mesa, así que un fallo en una no toca a
// las demás). Lo que el bucle espera de una persona lo espera aquí del
// enlace con el proceso principal, con plazo; lo que cuenta lo escribe en su
// diario antes de que ningún asiento lo vea.
#pragma once

#include <memory>
#include <string>

#include "servidor/diario.h"

struct OpcionesMesa {
  std::string codigo;
  int fd = -1;             // enlace con el principal
  int graciaMs = 60000;    // lo que se guarda un asiento sin conexión
  int esperaFinMs = 30000; // lo que sigue la mesa acabada la partida
  std::unique_ptr<Diario> diario;
};

// Corre la mesa hasta que acaba. 0 si acabó bien; otro valor si el diario no
// se pudo seguir o se perdió el arriendo.
int EjecutaMesa(OpcionesMesa o);
