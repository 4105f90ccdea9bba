// Lo que cuesta dibujar la mesa: un repintado entero a media mano y el viaje
// de una ficha, sin pausas (Velocidad 100) y sin pantalla, en lienzos de
// 800×600, 1920×1080 y 2560×1440; y, para comparar, copiar el lienzo. Y lo
// que cuesta guardar una captura de la mesa, como las de las pruebas, y
// escalar a la pantalla la zona de una ficha que viaja.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <cstring>
#include <string>
#include <vector>

#include "core/estado.h"
#include "core/presentacion.h"
#include "herramientas/bancos/partida.h"
#include "mesa/mesa.h"
#include "mesa/presentacion_mesa.h"
#include "plataforma/escala.h"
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

// La mesa de los bancos en un lienzo del tamaño pedido.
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
  PonPartidaBanco();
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

// Escalar a la pantalla una zona de 120×80 del lienzo, la de una ficha que
// viaja, con el lienzo y la escala de 800×600, 1920×1080 y 2560×1440
// (ancho, alto y escala en milésimas). «pixel», lo que cuesta cada uno de la
// pantalla.
void EscalaDeUnaZona(benchmark::State& estado) {
  const int ancho = static_cast<int>(estado.range(0)), alto = static_cast<int>(estado.range(1));
  const double escala = static_cast<double>(estado.range(2)) / 1000;
  std::mt19937 azar(1);
  std::vector<std::uint32_t> lienzo(static_cast<std::size_t>(ancho) * alto);
  for (std::uint32_t& p : lienzo) p = azar() & 0xFFFFFF;
  const int dw = static_cast<int>(std::lround(ancho * escala));
  const int dh = static_cast<int>(std::lround(alto * escala));
  plataforma_interno::Ampliacion a;
  a.Prepara(ancho, alto, dw, dh, escala);
  std::vector<std::uint32_t> pantalla(static_cast<std::size_t>(dw) * dh);
  int x0, y0, x1, y1;
  a.Alcance(400, 300, 120, 80, x0, y0, x1, y1);
  for (auto _ : estado) {
    a.Zona(lienzo.data(), x0, y0, x1, y1, pantalla.data() + static_cast<std::size_t>(y0) * dw + x0, dw);
    benchmark::DoNotOptimize(pantalla.data());
    benchmark::ClobberMemory();
  }
  estado.counters["pixel"] = benchmark::Counter(
      static_cast<double>(x1 - x0) * (y1 - y0),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(EscalaDeUnaZona)
    ->Args({800, 600, 1000})
    ->Args({1365, 768, 1406})
    ->Args({1280, 720, 2000})
    ->Unit(benchmark::kMicrosecond);

// Con estado.range(0) = 1 cada paso compone además la pantalla, como la ve
// el escritorio; un viaje son unas 25 etapas: «etapa» es lo que cuesta cada
// una (en segundos).
void ViajeDeUnaFicha(benchmark::State& estado) {
  PresentacionBanco pres;
  PreparaPartida(pres, static_cast<int>(estado.range(1)), static_cast<int>(estado.range(2)));
  pres.compone = estado.range(0) == 1;
  for (auto _ : estado) {
    ViajaFichaBanco();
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
