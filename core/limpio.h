// El jugador que juega limpio en el juego: lo que ve su silla, sacado del
// registro, y su jugada puesta donde la pone el jugador automático.
#pragma once

#include "honesto/jugador.h"

// Cuánto piensa cada decisión de cada silla (1..4); el simulador lo cambia.
extern Presupuesto PresupuestoAsiento[5];

// La jugada de JugadorActual con su vista. Tras EligeJugada, que deja
// NumOpciones y ConEleccion para la memoria de los demás: cambia solo
// JugadaA, JugadaB y JugadaLado. Devuelve lo estimado de cada candidata.
EleccionLimpia EligeJugadaLimpia();

// La última decisión del que juega limpio en la mesa, y cuántas van.
const EleccionLimpia& UltimaEleccionLimpia();
long EleccionesLimpias();

// El consejo del tutor que juega limpio para JugadorActual, con lo que ve su
// silla y todo el presupuesto: la jugada en JugadaA, JugadaB y JugadaLado y
// lo estimado de cada candidata.
EleccionLimpia ConsejoLimpio();

// La jugada del que juega limpio pensada mientras la mesa sigue: empieza
// antes de la animación de pensar del otro jugador automático (que el bucle
// pide igual, para la memoria de los demás) y se recoge después. Con una
// presentación que piensa aparte, en otro hilo y con el tope de reloj;
// la espera del final atiende los eventos de la mesa.
class PensamientoLimpio {
 public:
  PensamientoLimpio() = default;
  PensamientoLimpio(const PensamientoLimpio&) = delete;
  PensamientoLimpio& operator=(const PensamientoLimpio&) = delete;
  // Si se sale antes de Termina (una partida nueva), el hilo para y se
  // espera.
  ~PensamientoLimpio();
  // Empieza a pensar la jugada de JugadorActual con su vista.
  void Empieza();
  // Espera a que acabe y pone la jugada en JugadaA, JugadaB y JugadaLado.
  EleccionLimpia Termina();

 private:
  struct Hilo;
  Hilo* hilo_ = nullptr;
  EleccionLimpia hecha_;
};

// Verdadero si la silla es automática y juega limpio.
bool JuegaLimpioElAsiento(int asiento);
