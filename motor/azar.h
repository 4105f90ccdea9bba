// Un generador de azar con estado propio: xoshiro256** sembrado con
// splitmix64, rápido, de buena calidad y con la misma secuencia en cualquier
// máquina para una semilla dada. El azar del juego (core/azar.h) da sus pasos
// con el mismo paso sobre su estado de siempre.
#pragma once

#include <cstdint>

namespace azar {

inline std::uint64_t Rota(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Un paso de xoshiro256** sobre el estado e.
inline std::uint64_t Paso(std::uint64_t* e) {
  const std::uint64_t resultado = Rota(e[1] * 5, 7) * 9;
  const std::uint64_t t = e[1] << 17;
  e[2] ^= e[0];
  e[3] ^= e[1];
  e[1] ^= e[2];
  e[0] ^= e[3];
  e[2] ^= t;
  e[3] = Rota(e[3], 45);
  return resultado;
}

// splitmix64: avanza x y da el siguiente número, bien mezclado.
inline std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Un generador con su propio estado.
class Generador {
 public:
  explicit Generador(std::uint64_t semilla) {
    for (auto& e : estado_) e = azar::SplitMix(semilla);
  }
  std::uint64_t Siguiente() { return azar::Paso(estado_); }
  // Entero uniforme en 0..n-1 (n > 0), sin sesgo que se note para n pequeños:
  // los 32 bits altos por n.
  unsigned Menor(unsigned n) {
    return static_cast<unsigned>(((Siguiente() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
  }
  // Real uniforme en [0, 1).
  double Real() { return static_cast<double>(Siguiente() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t estado_[4];
};

}  // namespace azar
