// Lo que cuesta un fotograma en el escritorio: la mesa compuesta, subida a
// la pantalla, escalada y presentada. Se corre bajo Xvfb en cada tamaño de
// pantalla (escritorio.sh); el tamaño y la escala salen en la etiqueta.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/estado.h"
#include "core/presentacion.h"
#include "mesa/logica/posiciones.h"
#include "mesa/mesa.h"
#include "mesa/presentacion_mesa.h"
#include "plataforma/plataforma.h"

namespace {

// La mesa del principio de una partida: manos a la vista y los botones.
void PreparaMesaVista() {
  static bool hecha = false;
  if (hecha) return;
  hecha = true;
  unsetenv("ZELORINA_GUION");
  IniciaPlataforma();
  Pres = &LaPresentacionMesa();
  Juego = RegistroJuego{};
  Juego.Velocidad = 100;
  Juego.Sonido = 2;
  for (int p = 1; p <= 4; ++p) {
    Juego.FichasJugador[p] = 2;
    Juego.Nombres[p] = "Jugador" + std::to_string(p);
  }
  int n = 0;
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= a; ++b, ++n) {
      Juego.Fichas[1][n / 4 + 1][n % 4 + 1] = static_cast<Entero>(a);
      Juego.Fichas[2][n / 4 + 1][n % 4 + 1] = static_cast<Entero>(b);
    }
  Pres->CargaMesa();
  CalculaPosiciones();
  PreparaMesa();
  Juego.ManoEnCurso = true;
  for (int p = 1; p <= 4; ++p) DibujaMano(p);
  LaMesa().Muestra();
}

// Cada vuelta cambia un píxel de la mesa: el escritorio compone la pantalla
// entera, la sube y la presenta escalada, como tras cualquier dibujo.
void Fotograma(benchmark::State& estado) {
  PreparaMesaVista();
  Mesa& m = LaMesa();
  int i = 0;
  for (auto _ : estado) {
    m.Imagen.PonPixel(400, 300, (++i & 1) ? ColorRGB(255, 0, 0) : ColorRGB(0, 0, 255));
    Refresca();
  }
  char etiqueta[80];
  std::snprintf(etiqueta, sizeof etiqueta, "lienzo %dx%d", AnchoPantalla(), AltoPantalla());
  estado.SetLabel(etiqueta);
}
BENCHMARK(Fotograma)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
