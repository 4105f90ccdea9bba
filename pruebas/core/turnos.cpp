/*
 * Steps the global Juego forward and back, checking player and play number after each move.
 */
#include <gtest/gtest.h>

#include "core/estado.h"

// TurnoAnterior deshace TurnoSiguiente exactamente, también en las vueltas.
TEST(Turnos, SiguienteYAnteriorConVuelta) {
  struct Caso {
    Entero sentido, desde, siguiente;
  };
  // Sentido 1 wraps from 4 to 1 and -1 from 1 to 4; the other rows don't wrap.
  const Caso casos[] = {{1, 4, 1}, {1, 1, 2}, {-1, 1, 4}, {-1, 3, 2}};
  for (const Caso& c : casos) {
    Juego = RegistroJuego{};
    Juego.Sentido = c.sentido;
    Juego.JugadorActual = c.desde;
    Juego.NumJugada = 5;
    TurnoSiguiente();
    EXPECT_EQ(Juego.JugadorActual, c.siguiente);
    EXPECT_EQ(Juego.NumJugada, 6);
    TurnoAnterior();
    EXPECT_EQ(Juego.JugadorActual, c.desde);
    EXPECT_EQ(Juego.NumJugada, 5);
  }
}
