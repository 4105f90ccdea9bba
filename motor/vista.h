// Lo que sabe quien se sienta en una silla de la mesa, y nada más: su mano,
// las jugadas hechas (quién, qué ficha, por qué extremo; los pases), cuántas
// fichas le quedan a cada uno, los tanteos, la meta y las reglas, y quién
// juega en cada silla. El jugador que juega limpio no recibe otra cosa.
#pragma once

#include <cstdint>
#include <type_traits>

#include "motor/fichas.h"

// Una jugada tal como se ve en la mesa: la ficha con la pinta que casa
// primero (FichaA) y la que queda abierta (FichaB); Lado 9 es un pase, y un
// pase enseña que quien pasa no tiene ninguna de las dos pintas abiertas.
struct JugadaVista {
  Entero Jugador = 0;
  Entero FichaA = SinPinta;
  Entero FichaB = SinPinta;
  Entero Lado = SinPinta;
  bool operator==(const JugadaVista&) const = default;
};

// Una mano tiene como mucho 28 fichas y, entre dos, tres pases.
constexpr int MaxJugadasVista = 112;

struct VistaPublica {
  Entero Asiento = 0;  // la silla que mira (y la que juega ahora)

  // Su mano en el orden de sus huecos, con las fichas ya puestas (9, 9 en un
  // hueco vacío) y el orden de sus pintas de salida, de más a menos
  // frecuentes como lo lleva su mano.
  Entero Mano[7][2] = {};
  Entero OrdenPalos[8] = {};

  // Las jugadas de la mano, en orden (la primera es la salida).
  Entero NumJugadas = 0;
  JugadaVista Jugadas[MaxJugadasVista];

  Entero NumFichas[5] = {};  // las que le quedan a cada jugador
  Entero Salidor = 0;
  Entero Sentido = 1;        // +1 directo, -1 inverso
  Entero NumMano = 1;        // la mano de la partida (1, la primera)

  // Las reglas que cambian el juego o la cuenta.
  Entero PrimeraMano = 1;
  Entero TurnoSalida = 1;
  Entero CincoDobles = 1;
  Entero SistemaAnotacion = 1;
  Entero PuntosGanador = 1;
  Entero EmpateGana = 1;
  Entero EmpateSale = 1;
  Entero PuntosPartida = 30;

  // Tanteos de la partida antes de esta mano (pareja 1: jugadores 2 y 4).
  Entero TotalPareja1 = 0;
  Entero TotalPareja2 = 0;
  Entero UltimaParejaGanadora = 0;

  // Quién juega en cada silla, como lo enseña la ventana de personalizar:
  // automático o persona, qué jugador automático y a qué nivel.
  Entero TipoJuego[5] = {};
  Entero ClaseJugador[5] = {};  // 1 ve todas las fichas, 2 juega limpio
  Entero Nivel[5] = {};

  bool operator==(const VistaPublica&) const = default;
};
// Todo son enteros de 16 bits, sin huecos entre campos: la vista se puede
// resumir byte a byte.
static_assert(std::has_unique_object_representations_v<VistaPublica>);

// Las dos clases de jugador automático.
constexpr Entero VeTodas = 1;
constexpr Entero JuegaLimpio = 2;
