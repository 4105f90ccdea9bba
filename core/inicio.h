// Arranque, pausas y salida del programa.
#pragma once

#include <string>

void Main();
// Pausa de n unidades: n * (100 - Velocidad) / 50 milisegundos.
void Pausa(int n);
bool PreguntaAbandonar();
bool PreguntaSalir();
