// Arranque, pausas y salida del programa.
#pragma once

#include <string>

// Falso si otro programa usa ya la carpeta de datos: se avisa y no se toca
// nada, y el programa debe terminar.
bool Main();
// Pausa de n unidades: n * (100 - Velocidad) / 50 milisegundos.
void Pausa(int n);
bool PreguntaAbandonar();
bool PreguntaSalir();
