#include "servidor/maquina.h"

#include "core/estado.h"
#include "reglas/jugadas.h"

// PROVISIONAL, hasta que llegue el jugador que juega limpio: una elección
// que solo mira la mano propia y los extremos (la ficha que más pintas
// suelta, el doble antes a igualdad). No es el jugador automático de la
// partida local, que lee las cuatro manos y aquí no puede jugar.
EleccionMaquina EligeMaquina(int jugador, int /*nivel*/) {
  EleccionMaquina e;
  int mejor = -1;
  for (int s = 1; s <= 7; ++s) {
    if (!FichaJugable(jugador, s)) continue;
    const int a = Juego.Fichas[1][s][jugador], b = Juego.Fichas[2][s][jugador];
    const int valor = 2 * (a + b) + (a == b);
    if (valor <= mejor) continue;
    mejor = valor;
    e.pasa = false;
    e.a = a;
    e.b = b;
    // Por el extremo 1 si casa; si no, el 2.
    const bool salida = Juego.NumJugada == 1;
    e.lado = salida || a == Juego.Extremos[1] || b == Juego.Extremos[1] ? 1 : 2;
  }
  return e;
}
