// La jugada del ordenador en un asiento de una mesa en red: la de un asiento
// sin persona, la de un plazo vencido y la de un asiento abandonado. Solo ve
// lo que vería una persona en esa silla.
#pragma once

struct EleccionMaquina {
  bool pasa = true;
  int a = 0, b = 0;
  int lado = 1;
};

// La jugada del jugador al que toca (JugadorActual), a su nivel.
EleccionMaquina EligeMaquina(int jugador, int nivel);
