// Bucle de juego, esperas de la persona y abandono de una partida por otra.
#pragma once

#include <string>

// Excepción con la que una espera abandona para siempre el bucle de una
// partida cuando se pide una nueva; la recoge ComienzaPartida.
struct PartidaAbandonada {};

// Orden de partida nueva ya aceptada por la persona (PreguntaAbandonar).
// Sin partida en marcha, juega la nueva aquí mismo; con una en marcha, pide
// su abandono y vuelve: la espera en curso sale con PartidaAbandonada y la
// partida nueva empieza en el mismo nivel de la pila.
void ComienzaPartida();
// La partida guardada al arrancar: RepartoMano y JuegaPartida, con el mismo
// abandono limpio que una nueva (Main la llama tras su mensaje).
void ContinuaPartida();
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

// Bucle de la partida tras su primer reparto; vuelve cuando termina.
void JuegaPartida();
