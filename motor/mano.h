// El motor de reglas: una mano en un estado compacto, sin línea dibujada, sin
// presentación y sin el registro del juego, para jugar manos enteras en
// simulación. Lleva lo que las reglas de la mano y el jugador automático leen,
// con los mismos nombres que el registro, y se pone y se juega igual que el
// juego: con las mismas manos, el jugador automático elige aquí lo mismo.
#pragma once

#include <cstdint>

#include "motor/eleccion.h"
#include "motor/fichas.h"

struct ManoBits {
  RecuentoFichas Recuento;
  Entero SaberPalo[7][5] = {};
  Entero NumFichas[5] = {};
  Entero Companero[5] = {0, 3, 4, 1, 2};
  Entero Sentido = 1;
  Entero Nivel[5] = {};
  Entero OrdenPalos[8][5] = {};
  Entero CuentaPalo[7][5] = {};
  Entero Extremos[3] = {0, SinPinta, SinPinta};
  Entero FichasExtremo[3] = {};
  Entero NumJugada = 0;
  Entero NumMano = 1;
  Entero PrimeraMano = 1;
  Entero TurnoSalida = 1;
  Entero PuntosGanador = 1;
  Entero EmpateGana = 1;
  Entero Salidor = 0;
  Entero JugadorActual = 0;
  // De la jugada 1 y de la 2: lo que la memoria y la elección miran después.
  Entero SalidaA = 0, SalidaB = 0;
  Entero SegundaLado = 0, SegundaB = 0;
  // Las fichas de cada mano en el orden de sus huecos 1..7 (-1 vacío) y las
  // que la mano guarda con la pinta menor primero: deciden los empates y cómo
  // se pone la salida.
  signed char Huecos[5][8] = {};
  std::uint32_t Giradas[5] = {};
};

// Lo que las reglas del jugador automático leen de una mano compacta.
inline void SalidaDe(const ManoBits& m, int& a, int& b) {
  a = m.SalidaA;
  b = m.SalidaB;
}
inline bool HuecoDe(const ManoBits& m, int j, int s, int& a, int& b) {
  const int t = m.Huecos[j][s];
  if (t < 0 || ((m.Recuento.Mano[j] >> t) & 1u) == 0) return false;
  const bool girada = (m.Giradas[j] >> t) & 1u;
  a = girada ? PintasFicha.Menor[t] : PintasFicha.Mayor[t];
  b = girada ? PintasFicha.Mayor[t] : PintasFicha.Menor[t];
  return true;
}
inline bool GiradaEnMano(const ManoBits& m, int j, int t) { return (m.Giradas[j] >> t) & 1u; }

// Cómo acabó una mano.
struct FinDeMano {
  bool Acabada = false;
  bool Domino = false;
  bool Repetida = false;  // cierre empatado con "Se repite la mano"
  int Pareja = 0;         // ganadora (1: jugadores 2 y 4; 2: 1 y 3); 0 si se repite
  int Puntos = 0;
  int Decenas = 0;
};

namespace motor {

// Una mano recién repartida: huecos[j][s-1] es la ficha (pinta A, pinta B
// como la guarda la mano) del hueco s del jugador j. Hace la cuenta de cada
// mano y el orden de sus pintas como el reparto, con el turno antes del
// salidor. Sin el sorteo de las dos primeras pintas del salidor:
// OrdenaSalida.
void Reparte(ManoBits& m, const int (&pintas)[5][7][2], int salidor);
// El desempate de las dos primeras pintas del salidor, con el sorteo r de
// 1 a 3 que el reparto saca.
void OrdenaSalida(ManoBits& m, int r);

// El siguiente en el sentido del juego: NumJugada + 1 (lo primero de cada
// vuelta del bucle).
inline void Avanza(ManoBits& m) {
  m.JugadorActual = JugadorTras(m.JugadorActual, m.Sentido);
  ++m.NumJugada;
}

// La jugada de JugadorActual: pintas a-b (a la que casa), lado 1 o 2, 9 para
// pasar; como la pone la mesa, con su lado corregido si los extremos son
// iguales, y con lo que la memoria de los jugadores aprende de ella.
void Juega(ManoBits& m, int a, int b, int lado, bool conEleccion);
// Tras la jugada: dominó, cierre o nada.
FinDeMano MiraFin(const ManoBits& m);

// La jugada que el jugador automático elige para JugadorActual a su nivel.
inline eleccion::Resultado Elige(const ManoBits& m) { return eleccion::Elige(m, m.JugadorActual); }

// Juega la mano hasta el final con el jugador automático en los cuatro
// sitios, desde la jugada de JugadorActual (la mano está en su turno: tras
// Avanza).
FinDeMano JuegaHastaElFinal(ManoBits& m);

}  // namespace motor
