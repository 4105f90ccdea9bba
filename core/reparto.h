// Preparación de cada mano: reparto, estadísticas, cinco dobles, salidor y
// línea de juego vacía.
#pragma once

void RepartoMano();
// Reparto al azar de las 28 fichas, 7 por jugador, con la pinta mayor en A,
// y su recuento (Juego.Recuento) con todas en la mano.
void RepartoAleatorio();
// Jugador p llevado a 1..4 dando las vueltas que hagan falta.
int JugadorEnMesa(int p);
