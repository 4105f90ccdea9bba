// Motor de escritorio sobre SDL: la ventana, el lienzo escalado en ella, la
// traducción de los eventos de SDL y el puntero del sistema.
#pragma once

#include <SDL.h>

namespace plataforma_interno {

// Abre la ventana (pantalla completa o ZELORINA_VENTANA; con ventanas
// propias, ninguna hasta que se muestre una) y el sonido; sin pantalla
// utilizable, termina el programa con un mensaje. El lienzo de ancho x
// alto; 0 x 0, el que da la pantalla (con ventanas propias, siempre).
void IniciaEscritorio(int ancho, int alto);
void TerminaEscritorio();
// Atiende la cola de SDL y los temporizadores; verdadero si hubo algo.
bool AtiendeEscritorio();
// Pone el lienzo en la ventana si algo cambió (o si se fuerza).
void Presenta(bool forzar);
// Bloquea en la cola hasta un evento, el próximo temporizador o ms_max.
void EsperaEscritorio(int ms_max);
// Duerme sin atender la cola, que se sigue bombeando.
void DuermeEscritorio(int ms);
// El icono del programa (de los recursos, si está) para una ventana.
void PonIcono(SDL_Window* w);

}  // namespace plataforma_interno
