// Lo que cuesta dibujar la mesa: un repintado entero a media mano y el viaje
// de una ficha, sin pausas (Velocidad 100) y sin pantalla, en lienzos de
// 800×600, 1920×1080 y 2560×1440; y, para comparar, copiar el lienzo. Y lo
// que cuesta guardar una captura de la mesa, como las de las pruebas.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/estado.h"
#include "core/presentacion.h"
#include "mesa/logica/jugadas.h"
#include "mesa/logica/posiciones.h"
#include "mesa/mesa.h"
#include "mesa/presentacion_mesa.h"
#include "plataforma/plataforma.h"

namespace {

struct PresentacionBanco : PresentacionMesa {
  int ancho = 800, alto = 600;
  // Cada fotograma se compone como lo compone el escritorio: lo que cambia,
  // en un lienzo que dura.
  bool compone = false;
  long refrescos = 0;
  Superficie pantalla;
  void TamanoPantalla(int& a, int& h) override {
    a = ancho;
    h = alto;
  }
  void Refresca() override {
    ++refrescos;
    if (compone) ComponeCambios(pantalla);
  }
};

// Mesa del tamaño pedido con manos repartidas y una línea de 16 fichas que
// dobla esquinas, colocada por la propia lógica de la línea; la mesa se ve,
// como en el juego.
void PreparaPartida(PresentacionBanco& pres, int ancho, int alto) {
  static int anchoIniciado = 0, altoIniciado = 0;
  pres.ancho = ancho;
  pres.alto = alto;
  if (ancho != anchoIniciado || alto != altoIniciado) {
    IniciaGuion("espera 100000000\n", ancho, alto);
    anchoIniciado = ancho;
    altoIniciado = alto;
  }
  Pres = &pres;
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

// Los tamaños de lienzo que se miden.
void Tamanos(benchmark::internal::Benchmark* b) {
  b->Args({800, 600})->Args({1920, 1080})->Args({2560, 1440});
}

// Copiar el lienzo entero una vez: la velocidad de la memoria, la referencia.
void CopiaLienzo(benchmark::State& estado) {
  const std::size_t n = static_cast<std::size_t>(estado.range(0) * estado.range(1));
  std::vector<Color> a(n, 1), b(n, 2);
  for (auto _ : estado) {
    std::memcpy(b.data(), a.data(), n * sizeof(Color));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CopiaLienzo)->Apply(Tamanos)->Unit(benchmark::kMicrosecond);

// La mesa entera dibujada de nuevo y compuesta en el lienzo del escritorio,
// que dura lo que el programa.
void RepintadoEntero(benchmark::State& estado) {
  PresentacionBanco pres;
  PreparaPartida(pres, static_cast<int>(estado.range(0)), static_cast<int>(estado.range(1)));
  Mesa& m = LaMesa();
  Superficie pantalla;
  for (auto _ : estado) {
    m.Imagen.Limpia();
    DibujaBotones();
    for (int p = 1; p <= 4; ++p) DibujaMano(p);
    for (int k = 1; k <= Juego.NumJugada; ++k) DibujaFicha(k);
    ComponePantalla(pantalla, false);
    benchmark::DoNotOptimize(pantalla.Pixel(400, 300));
  }
}
BENCHMARK(RepintadoEntero)->Apply(Tamanos)->Unit(benchmark::kMicrosecond);

// Con estado.range(0) = 1 cada paso compone además la pantalla, como la ve
// el escritorio; un viaje son unas 25 etapas: «etapa» es lo que cuesta cada
// una (en segundos).
void ViajeDeUnaFicha(benchmark::State& estado) {
  PresentacionBanco pres;
  PreparaPartida(pres, static_cast<int>(estado.range(1)), static_cast<int>(estado.range(2)));
  pres.compone = estado.range(0) == 1;
  for (auto _ : estado) {
    // Del hueco 4 del jugador 4 al centro de la mesa: unas 25 etapas.
    Juego.MoverX = static_cast<Entero>(Juego.Mano4X + 44 * 3);
    Juego.MoverY = Juego.Mano4Y;
    Juego.DestinoX = Juego.Jugadas[8].X;
    Juego.DestinoY = Juego.Jugadas[8].Y;
    Juego.NumJugada = 8;
    MueveFicha(1);
    LaMesa().Pic_Mover.Oculta();
    pres.Refresca();
  }
  estado.counters["etapa"] = benchmark::Counter(
      static_cast<double>(pres.refrescos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ViajeDeUnaFicha)
    ->ArgsProduct({{0, 1}, {800}, {600}})
    ->ArgsProduct({{0, 1}, {1920}, {1080}})
    ->ArgsProduct({{0, 1}, {2560}, {1440}})
    ->Unit(benchmark::kMicrosecond);

void CapturaPng(benchmark::State& estado) {
  PresentacionBanco pres;
  PreparaPartida(pres, static_cast<int>(estado.range(0)), static_cast<int>(estado.range(1)));
  Superficie pantalla;
  ComponePantalla(pantalla, false);
  const std::string ruta = "banco_captura.png";
  for (auto _ : estado)
    if (!pantalla.GuardaPng(ruta)) estado.SkipWithError("no se puede escribir la captura");
  std::remove(ruta.c_str());
}
BENCHMARK(CapturaPng)->Apply(Tamanos)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
