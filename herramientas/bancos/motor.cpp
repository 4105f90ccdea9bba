// Velocidad del motor de reglas: manos enteras con el jugador automático a
// nivel 100 en los cuatro sitios, desde repartos al azar.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "motor/mano.h"

namespace {

// Repartos al azar, con el salidor del seis doble fuera de la primera mano.
std::vector<ManoBits> Repartos(int n, int nivel) {
  std::mt19937_64 azar(12345);
  std::vector<ManoBits> v;
  int fichas[28];
  for (int t = 0; t < 28; ++t) fichas[t] = t;
  for (int k = 0; k < n; ++k) {
    std::shuffle(fichas, fichas + 28, azar);
    int pintas[5][7][2] = {};
    int salidor = 1;
    for (int i = 0; i < 28; ++i) {
      const int j = i / 7 + 1, t = fichas[i];
      pintas[j][i % 7][0] = PintasFicha.Mayor[t];
      pintas[j][i % 7][1] = PintasFicha.Menor[t];
      if (t == NumeroFicha(6, 6)) salidor = j;
    }
    ManoBits m;
    m.NumMano = 2;
    for (int j = 1; j <= 4; ++j) m.Nivel[j] = static_cast<Entero>(nivel);
    motor::Reparte(m, pintas, salidor);
    motor::OrdenaSalida(m, static_cast<int>(azar() % 3) + 1);
    motor::Avanza(m);
    v.push_back(m);
  }
  return v;
}

void ManosEnElMotor(benchmark::State& estado) {
  const std::vector<ManoBits> repartos = Repartos(4096, static_cast<int>(estado.range(0)));
  std::size_t k = 0;
  long puntos = 0;
  for (auto _ : estado) {
    ManoBits m = repartos[k];
    k = (k + 1) & 4095;
    puntos += motor::JuegaHastaElFinal(m).Puntos;
  }
  benchmark::DoNotOptimize(puntos);
  estado.counters["manos/s"] = benchmark::Counter(static_cast<double>(estado.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(ManosEnElMotor)->Arg(100)->Arg(50)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
