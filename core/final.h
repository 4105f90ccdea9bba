// Final de la mano, anotación y final de la partida.
#pragma once

#include <string>

#include "core/estado.h"

// Qué sigue tras el final de una mano.
enum class TrasMano {
  Revision,  // Cancelar: se revisa la mano con la grabadora y se vuelve a él
  Siguiente, // repartida la mano siguiente (o la repetida)
  Fin,       // partida terminada
};

// Lo que decidió la última mano anotada (para el simulador y las pruebas).
struct ResultadoMano {
  bool Domino = false;
  bool Repetida = false;  // empate con "Se repite la mano"
  int Pareja = 0;         // ganadora; 0 si se repite
  int Puntos = 0;
  int Decenas = 0;
};
extern ResultadoMano UltimoResultado;

// Segunda mitad de JuegaPartida: la mano de JugadorActual ha terminado.
TrasMano TerminaMano();
// Cancelar en un resultado: la grabadora se abre sobre la mano terminada.
void RetrocedeFinal();
// Verdadero si los totales (que recalcula) ya llegan a la meta.
bool PartidaDecidida();
// La pareja que ha ganado una partida decidida.
int ParejaVencedora();
// Final de la partida: los mensajes, el histórico si se quiere y la
// grabación de que ya no está pendiente.
void TerminaPartida();
// Recalcula TotalPareja1 y TotalPareja2 desde HistorialManos (tope 999).
void SumaTotales();
// Los totales de las manos 1..hasta, sin tocar el registro.
void TotalesHasta(int hasta, Entero& total1, Entero& total2);
// Decenas de unos puntos: hacia arriba, 0 para 0.
int DecenasDe(int puntos);
// Número con su hueco de signo, como en los resultados: " 25", "-3".
std::string TextoNumero(long n);
