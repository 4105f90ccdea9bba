#include "honesto/valor.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "motor/azar.h"

namespace limpio {

namespace {

// Cómo se reparten los tantos de una mano: manos del motor con el automático
// a nivel 100 en las cuatro sillas, desde repartos al azar que siempre son
// los mismos. frecuencia[t]: manos que la pareja ganadora se lleva t tantos;
// repetidas: las que se repiten.
struct Reparto {
  std::vector<double> frecuencia;
  double repetidas = 0;
};

Reparto Mide(int sistemaAnotacion, int puntosGanador, int empateGana) {
  constexpr int Manos = 4000;
  azar::Generador g(0x5A1E5EEDull + 131u * static_cast<unsigned>(puntosGanador) +
              7u * static_cast<unsigned>(empateGana));
  Reparto r;
  r.frecuencia.assign(200, 0);
  int fichas[28];
  for (int t = 0; t < 28; ++t) fichas[t] = t;
  for (int k = 0; k < Manos; ++k) {
    for (int t = 27; t > 0; --t) std::swap(fichas[t], fichas[g.Menor(static_cast<unsigned>(t + 1))]);
    int pintas[5][7][2] = {};
    for (int i = 0; i < 28; ++i) {
      pintas[i / 7 + 1][i % 7][0] = PintasFicha.Mayor[fichas[i]];
      pintas[i / 7 + 1][i % 7][1] = PintasFicha.Menor[fichas[i]];
    }
    ManoBits m;
    m.NumMano = 2;
    m.PuntosGanador = static_cast<Entero>(puntosGanador);
    m.EmpateGana = static_cast<Entero>(empateGana);
    for (int i = 1; i <= 4; ++i) m.Nivel[i] = 100;
    motor::Reparte(m, pintas, static_cast<int>(g.Menor(4)) + 1);
    motor::OrdenaSalida(m, static_cast<int>(g.Menor(3)) + 1);
    motor::Avanza(m);
    const FinDeMano f = motor::JuegaHastaElFinal(m);
    if (f.Repetida) {
      r.repetidas += 1;
      continue;
    }
    const int t = std::min(199, sistemaAnotacion == 2 ? f.Puntos : f.Decenas);
    r.frecuencia[static_cast<std::size_t>(t)] += 1;
  }
  for (double& x : r.frecuencia) x /= Manos;
  r.repetidas /= Manos;
  return r;
}

}  // namespace

TablaPartida::TablaPartida(int sistemaAnotacion, int puntosGanador, int empateGana, int meta)
    : sistema_(sistemaAnotacion), meta_(std::max(1, meta)) {
  // Con metas grandes la tabla va de paso_ en paso_ tantos: unas 150 filas.
  paso_ = std::max(1, (meta_ + 149) / 150);
  lado_ = (meta_ + paso_ - 1) / paso_ + 1;
  const Reparto r = Mide(sistemaAnotacion, puntosGanador, empateGana);
  // Los tantos de una mano en pasos, y cuánto pesa cada salto.
  std::vector<std::pair<int, double>> saltos;
  for (std::size_t t = 0; t < r.frecuencia.size(); ++t)
    if (r.frecuencia[t] > 0) {
      const int s = static_cast<int>((t + static_cast<std::size_t>(paso_) / 2) / static_cast<std::size_t>(paso_));
      saltos.push_back({s, r.frecuencia[t] / 2});  // la mitad para cada pareja
    }
  gana_.assign(static_cast<std::size_t>(lado_ * lado_), 0);
  auto G = [&](int a, int b) -> double {
    if (a <= 0) return 1;
    if (b <= 0) return 0;
    return gana_[static_cast<std::size_t>(a * lado_ + b)];
  };
  for (int a = 1; a < lado_; ++a)
    for (int b = 1; b < lado_; ++b) {
      // Una mano de 0 tantos deja igual: se cuenta como repetida.
      double x = 0, quieto = r.repetidas;
      for (const auto& [s, p] : saltos) {
        if (s == 0) {
          quieto += 2 * p;
          continue;
        }
        x += p * G(a - s, b) + p * G(a, b - s);
      }
      gana_[static_cast<std::size_t>(a * lado_ + b)] = quieto < 1 ? x / (1 - quieto) : 0.5;
    }
}

double TablaPartida::Gana(int nos, int ellos) const {
  if (nos <= 0) return 1;
  if (ellos <= 0) return 0;
  const int a = std::min(lado_ - 1, (nos + paso_ - 1) / paso_);
  const int b = std::min(lado_ - 1, (ellos + paso_ - 1) / paso_);
  return gana_[static_cast<std::size_t>(a * lado_ + b)];
}

double TablaPartida::Vale(const FinDeMano& f, int pareja, int nos, int ellos) const {
  if (f.Repetida || f.Pareja == 0) return Gana(nos, ellos);
  const int t = Tantos(f);
  return f.Pareja == pareja ? Gana(nos - t, ellos) : Gana(nos, ellos - t);
}

const TablaPartida& TablaDe(int sistemaAnotacion, int puntosGanador, int empateGana, int meta) {
  // Nunca se liberan: un hilo que piensa puede seguir leyendo una tabla
  // mientras el programa sale.
  static std::mutex* const cerrojo = new std::mutex;
  static auto* const tablas =
      new std::map<std::tuple<int, int, int, int>, std::unique_ptr<TablaPartida>>;
  const std::lock_guard<std::mutex> cierre(*cerrojo);
  auto& t = (*tablas)[{sistemaAnotacion, puntosGanador, empateGana, meta}];
  if (!t) t = std::make_unique<TablaPartida>(sistemaAnotacion, puntosGanador, empateGana, meta);
  return *t;
}

}  // namespace limpio
