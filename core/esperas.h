// Esperas de la persona desde la lógica y el botón Continuar: las usan el
// bucle de juego, el reparto y el final de la mano, sin depender del bucle.
#pragma once

#include <string>

// Excepción con la que una espera abandona para siempre el bucle de una
// partida cuando se pide una nueva; la recoge ComienzaPartida.
struct PartidaAbandonada {};

// Partidas en marcha: 0 o 1. La partida nueva no se anida en la espera de la
// vieja: la espera sale con PartidaAbandonada hasta el marco del bucle que la
// conduce, que empieza la nueva en el mismo nivel de la pila.
extern int Conductores;

// Verdadero mientras hay una partida en marcha, reparto incluido.
bool BucleEnMarcha();

// Atiende los eventos pendientes desde la lógica; sale con
// PartidaAbandonada si entretanto se pidió una partida nueva.
void AtiendeEventos();
// Espera, atendiendo eventos, mientras la bandera siga verdadera.
void EsperaMientras(const bool& bandera);

void MuestraContinuar(const std::string& texto);
// Acaba la espera de Continuar y, antes, lo que la persona tuviera entre
// manos (SueltaManoPersona).
void OcultaContinuar();
// Lo que acaba una espera, una mano o una partida acaba antes el arrastre de
// orden (la ficha vuelve a su hueco) y los modos del botón derecho.
void SueltaManoPersona();
// Acaba el arrastre de orden sin suelta: la ficha vuelve a su hueco como
// estaba. Devuelve el jugador de esa mano, 0 si no había arrastre.
int DevuelveArrastreOrden();
