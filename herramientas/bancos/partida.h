// La mesa de los bancos de dibujo, a media mano: manos repartidas y a la
// vista y una línea de 16 fichas que dobla esquinas, colocada por la propia
// lógica de la línea; la mesa se ve, como en el juego. Y el viaje de una
// ficha de la mano al centro.
#pragma once

#include <string>

#include "core/estado.h"
#include "reglas/jugadas.h"
#include "reglas/posiciones.h"
#include "mesa/mesa.h"

// Con la plataforma ya arrancada y Pres puesto.
inline void PonPartidaBanco() {
  Juego = RegistroJuego{};
  Juego.Velocidad = 100;
  Juego.Sonido = 2;
  Juego.Sentido = 1;
  Juego.FichasPuestas = 2;
  for (int p = 1; p <= 4; ++p) {
    Juego.FichasJugador[p] = 2;
    Juego.Nombres[p] = "Jugador" + std::to_string(p);
  }
  CalculaPosiciones();
  PreparaMesa();
  int n = 0;
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= a; ++b, ++n) {
      const int p = n % 4 + 1, s = n / 4 + 1;
      Juego.Fichas[1][s][p] = static_cast<Entero>(a);
      Juego.Fichas[2][s][p] = static_cast<Entero>(b);
    }
  AseguraJugadas(40);
  for (int k = 1; k <= 16; ++k) {
    Jugada& r = Juego.Jugadas[static_cast<std::size_t>(k)];
    r.Jugador = static_cast<Entero>((k - 1) % 4 + 1);
    r.FichaA = static_cast<Entero>(k % 7);
    r.FichaB = static_cast<Entero>((k * 3) % 7);
    r.Lado = static_cast<Entero>(k % 2 + 1);
    r.X = static_cast<Entero>(150 + 37 * k);
    r.Y = static_cast<Entero>(200 + (k % 3) * 40);
    r.Ancho = 77;
    r.Alto = 40;
    r.Dibujo = k % 2 ? 474 : 395;
    r.PuntoAX = r.X;
    r.PuntoAY = r.Y;
    r.PuntoBX = static_cast<Entero>(r.X + 37);
    r.PuntoBY = r.Y;
  }
  Juego.NumJugada = 16;
  Juego.ManoEnCurso = true;
  LaMesa().Muestra();
}

// Del hueco 4 del jugador 4 al centro de la mesa: unas 25 etapas, cada una
// con su Refresca.
inline void ViajaFichaBanco() {
  Juego.MoverX = static_cast<Entero>(Juego.Mano4X + 44 * 3);
  Juego.MoverY = Juego.Mano4Y;
  Juego.DestinoX = Juego.Jugadas[8].X;
  Juego.DestinoY = Juego.Jugadas[8].Y;
  Juego.NumJugada = 8;
  MueveFicha(1);
  LaMesa().Pic_Mover.Oculta();
}
