// Generador pseudoaleatorio propio: la misma semilla da siempre los mismos
// dibujos y sonidos, en cualquier máquina.
#pragma once
#include <cstdint>

class Azar {
 public:
  explicit Azar(std::uint64_t semilla) : s_(semilla * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t Siguiente() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  double Real() { return static_cast<double>(Siguiente() >> 11) / 9007199254740992.0; }  // [0,1)
  double Signo() { return Real() * 2 - 1; }

 private:
  std::uint64_t s_;
};

// Valor fijo por celda de una rejilla, en [0, 1).
inline double Celda(std::int64_t x, std::int64_t y, std::uint64_t semilla) {
  std::uint64_t h = static_cast<std::uint64_t>(x) * 0x8DA6B343ull ^
                    static_cast<std::uint64_t>(y) * 0xD8163841ull ^ semilla * 0xCB1AB31Full;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return static_cast<double>(h >> 11) / 9007199254740992.0;
}
