// Jugador automático: elige la jugada de JugadorActual por su nivel.
// No guarda nada entre llamadas ni tira del azar: la misma posición y el mismo
// nivel dan siempre la misma jugada.
#pragma once

#include "core/estado.h"

// Deja la jugada en JugadaA, JugadaB, JugadaLado (9 = pasa), NumOpciones y
// ConEleccion. Con PeticionTutor juega a nivel 100 sin tocar Nivel.
void EligeJugada();

// Recuento de la pinta p visto desde JugadorActual. Deja PuestasPalo y
// SumaPuntos(1..2) en Juego y el resto en las variables de abajo.
void AnalizaPalo(int p);
// Jugador que tiene la ficha a-b, puesta o no (0 si nadie); FichaYaPuesta
// dice si ya está en la mesa.
int BuscaDueno(int a, int b);
// 1 cuando la ficha a-b es de JugadorActual o de su compañero, si no 2.
int LadoDueno(int a, int b);

// Resultados de la última AnalizaPalo y de BuscaDueno.
namespace ia {
extern bool DoblePuesto;
extern Entero ParejaDoble;  // no se borra: solo vale si el doble no está puesto
extern Entero EnMano[5];
extern Entero PaloVisto[7];
extern bool FichaYaPuesta;
}  // namespace ia

// Puntuación que EligeJugada daría a la candidata (tapado, abierto) de
// JugadorActual en la posición actual, a su Nivel.
int PuntuaCandidata(int tapado, int abierto);
