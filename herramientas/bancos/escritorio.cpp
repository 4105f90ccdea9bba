// Lo que cuesta un fotograma en el escritorio: el primero (del arranque de
// la plataforma a la mesa en la pantalla, con sus imágenes leídas), la mesa
// dibujada entera de nuevo, y lo que cambia de la mesa compuesto, escalado y
// presentado, con un píxel, con la mesa entera y con una ficha que viaja. Se
// corre bajo Xvfb en cada tamaño de pantalla (escritorio.sh); el tamaño del
// lienzo y la escala salen en la etiqueta.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/estado.h"
#include "core/presentacion.h"
#include "herramientas/bancos/partida.h"
#include "reglas/posiciones.h"
#include "mesa/logica/roces.h"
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
  // Con el lienzo que elige el juego (el que no roza la línea de juego).
  IniciaPlataforma(ModoPantalla::Lienzo, RocesDeLaLinea);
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

void Etiqueta(benchmark::State& estado) {
  char etiqueta[80];
  std::snprintf(etiqueta, sizeof etiqueta, "lienzo %dx%d a %.4g", AnchoPantalla(), AltoPantalla(),
                EscalaPantalla());
  estado.SetLabel(etiqueta);
}

// La memoria residente del proceso, en MB.
double MemoriaMB() {
  std::ifstream f("/proc/self/statm");
  long paginas = 0, residentes = 0;
  f >> paginas >> residentes;
  return residentes * 4096.0 / (1024 * 1024);
}

// Del arranque de la plataforma a la mesa en la pantalla, una vez (la
// primera vuelta lee y prepara las imágenes): cada proceso mide uno, y
// escritorio.sh lo corre varias veces. «MB», la memoria residente entonces, y
// «MBantes», la de antes de arrancar.
void PrimerFotograma(benchmark::State& estado) {
  for (auto _ : estado) {
    const double antes = MemoriaMB();
    const auto t0 = std::chrono::steady_clock::now();
    PreparaMesaVista();
    Refresca();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    estado.SetIterationTime(s);
    estado.counters["MB"] = MemoriaMB();
    estado.counters["MBantes"] = antes;
  }
  Etiqueta(estado);
}
BENCHMARK(PrimerFotograma)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// La mesa a media mano dibujada entera de nuevo (el mármol, los botones, las
// cuatro manos y las fichas de la línea) y llevada a la pantalla.
void RepintadoEntero(benchmark::State& estado) {
  PreparaMesaVista();
  PonPartidaBanco();
  Refresca();
  Mesa& m = LaMesa();
  for (auto _ : estado) {
    m.Imagen.Limpia();
    DibujaBotones();
    for (int p = 1; p <= 4; ++p) DibujaMano(p);
    for (int k = 1; k <= Juego.NumJugada; ++k) DibujaFicha(k);
    Refresca();
  }
  Etiqueta(estado);
}
BENCHMARK(RepintadoEntero)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Cada vuelta cambia un píxel de la mesa: el escritorio compone ese trozo, lo
// escala y lo presenta, como tras una ficha que viaja o un dibujo que se anima.
void Fotograma(benchmark::State& estado) {
  PreparaMesaVista();
  Mesa& m = LaMesa();
  int i = 0;
  for (auto _ : estado) {
    m.Imagen.PonPixel(400, 300, (++i & 1) ? ColorRGB(255, 0, 0) : ColorRGB(0, 0, 255));
    Refresca();
  }
  Etiqueta(estado);
}
BENCHMARK(Fotograma)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Cada vuelta cambia la mesa entera (se invierte): la pantalla entera se
// compone, escala y presenta.
void FotogramaEntero(benchmark::State& estado) {
  PreparaMesaVista();
  Mesa& m = LaMesa();
  for (auto _ : estado) {
    m.Imagen.Invierte(0, 0, m.Imagen.Ancho(), m.Imagen.Alto());
    Refresca();
  }
  Etiqueta(estado);
}
BENCHMARK(FotogramaEntero)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Cuenta las etapas de un viaje: cada Refresca compone, escala y presenta.
struct PresentacionCuenta : PresentacionMesa {
  long refrescos = 0;
  void Refresca() override {
    ++refrescos;
    PresentacionMesa::Refresca();
  }
};

// Una ficha que viaja de la mano al centro de la mesa con las manos y una
// línea de fichas puestas. «etapa» es la CPU del juego por etapa: dibujarla,
// componer, escalar y enviar lo que cambia.
void FotogramaDeViaje(benchmark::State& estado) {
  PreparaMesaVista();
  PresentacionCuenta pres;
  Pres = &pres;
  PonPartidaBanco();
  Refresca();
  pres.refrescos = 0;
  for (auto _ : estado) ViajaFichaBanco();
  estado.counters["etapa"] = benchmark::Counter(
      static_cast<double>(pres.refrescos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Etiqueta(estado);
  Pres = &LaPresentacionMesa();
}
BENCHMARK(FotogramaDeViaje)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
