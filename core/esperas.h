// Esperas de la persona desde la lógica y el botón Continuar: las usan el
// bucle de juego, el reparto y el final de la mano, sin depender del bucle.
#pragma once

#include <string>

// Excepción con la que una espera del propio bucle de una partida lo
// abandona para siempre cuando se pide una nueva; la recoge el marco que lo
// conduce (ComienzaPartida). Solo la lanzan las esperas del bucle, cuando la
// plataforma ya ha vuelto: nunca cruza un manejador de eventos ni la
// plataforma, que quedarían a medias (una modal abierta, un temporizador en
// curso, la marcha de la grabadora puesta).
struct PartidaAbandonada {};

// Partidas en marcha: 0 o 1. La partida nueva no se anida en la espera de la
// vieja: la espera sale con PartidaAbandonada hasta el marco del bucle que la
// conduce, que empieza la nueva en el mismo nivel de la pila.
extern int Conductores;

// Verdadero mientras hay una partida en marcha, reparto incluido.
bool BucleEnMarcha();
// Verdadero si se ha pedido una partida nueva que el bucle aún no ha visto.
bool PartidaNuevaPendiente();

// Atiende los eventos pendientes desde un manejador (un sonido, la marcha
// de la grabadora) y vuelve siempre. Falso si hay una partida nueva
// pendiente: quien atendía deja lo que hacía, en orden, y el bucle la
// empieza en su próxima espera.
bool AtiendeEventos();

// Las esperas del bucle de juego (y del reparto, que corre en él): salen con
// PartidaAbandonada si se ha pedido una partida nueva.
// Atiende una vez los eventos pendientes.
void AtiendeEventosDelBucle();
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
