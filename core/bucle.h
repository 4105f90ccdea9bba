// Bucle de juego y abandono de una partida por otra (las esperas, en esperas.h).
#pragma once

#include "core/esperas.h"

// Orden de partida nueva ya aceptada por la persona (PreguntaAbandonar).
// Sin partida en marcha, juega la nueva aquí mismo; con una en marcha, pide
// su abandono y vuelve: la espera en curso sale con PartidaAbandonada y la
// partida nueva empieza en el mismo nivel de la pila.
void ComienzaPartida();
// La partida guardada al arrancar: RepartoMano y JuegaPartida, con el mismo
// abandono limpio que una nueva (Main la llama tras su mensaje).
void ContinuaPartida();
// Bucle de la partida tras su primer reparto; vuelve cuando termina.
void JuegaPartida();
