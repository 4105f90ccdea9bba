// El jugador que juega limpio: elige su jugada con la vista de su silla
// (motor/vista.h) y nada más. Reparte de muchas maneras las fichas que no ve
// entre las otras tres manos, de acuerdo con lo que se ha visto (cuántas
// tiene cada uno, los pases y lo que suelen jugar los automáticos), juega
// cada candidata hasta el final de la mano en cada reparto con el jugador
// automático del motor y se queda con la de mejor resultado esperado para su
// pareja: la probabilidad de ganar la partida con los tanteos de ahora.
#pragma once

#include <atomic>
#include <cstdint>

#include "motor/fichas.h"
#include "motor/vista.h"

// Lo que puede pensar una decisión: repartos que prueba (cada uno con todas
// las candidatas), y un tope de reloj que guarda la espera de la persona.
struct Presupuesto {
  int Muestras = 0;              // 0: los de por defecto
  double TopeSegundos = 0;       // 0: sin tope de reloj
  // Si alguien lo pone a verdadero, la decisión acaba con lo pensado.
  const std::atomic<bool>* Parar = nullptr;
};

// Repartos de una decisión por defecto.
int MuestrasPorDefecto();
// Los de una silla a ese nivel (0..100): el nivel da más o menos tiempo
// para pensar, con todos los repartos a 100 y la cuarta parte a 50.
int MuestrasDeNivel(int nivel);
// El tope de reloj por defecto de una decisión en la mesa.
constexpr double TopePorDefecto = 0.15;

// Lo que se estima de una candidata.
struct Estimacion {
  Entero A = SinPinta, B = SinPinta, Lado = SinPinta;
  double Valor = 0;     // probabilidad estimada de ganar la partida
  double GanaMano = 0;  // de ganar la mano (un empate que se repite, la mitad)
  double Puntos = 0;    // tantos esperados de la mano: los propios menos los contrarios
};

struct EleccionLimpia {
  Entero A = SinPinta, B = SinPinta, Lado = SinPinta;  // 9: pasa
  int NumCandidatas = 0;
  Estimacion Candidatas[14];
  int Muestras = 0;       // repartos probados
  int Elegida = -1;       // candidata elegida; -1 sin elección
  double Segundos = 0;    // lo que tardó
};

// La jugada de la silla de la vista, que es la que juega. Con la misma
// vista, el mismo presupuesto y la misma semilla, la misma jugada, sea cual
// sea el reparto de las fichas que no ve.
EleccionLimpia EligeLimpia(const VistaPublica& vista, const Presupuesto& presupuesto,
                           std::uint64_t semilla);

// Una semilla para la decisión de esta vista, mezclada con la de la partida.
std::uint64_t SemillaDeVista(const VistaPublica& vista, std::uint64_t semillaPartida);
