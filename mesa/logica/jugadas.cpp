#include "mesa/logica/jugadas.h"

// Provisional: el resto de las jugadas llega con su rama.

void BuscaFicha(int a, int b, int jugador) {
  for (int s = 1; s <= 7; ++s) {
    int x = Juego.Fichas[1][s][jugador], y = Juego.Fichas[2][s][jugador];
    if ((x == a && y == b) || (x == b && y == a)) Juego.PosFicha = static_cast<Entero>(s);
  }
}

void AseguraJugadas(int n) {
  if (static_cast<int>(Juego.Jugadas.size()) <= n)
    Juego.Jugadas.resize(static_cast<std::size_t>(n) + 1);
}

void AplicaJugada() {}
void GrabaJugada() {}
void HaceJugada(int) {}
void DeshaceUltimaJugada() {}
void RehaceSiguienteJugada() {}
