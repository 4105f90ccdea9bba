#include "core/azar.h"

#include <cstring>

#include "core/presentacion.h"

namespace {

// xoshiro256** sembrado con splitmix64: rápido, de buena calidad y con la
// misma secuencia en cualquier máquina para una semilla dada.
std::uint64_t estado[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull,
                           0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
std::uint64_t semillaBase = 0;

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rota(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t Siguiente() {
  const std::uint64_t resultado = Rota(estado[1] * 5, 7) * 9;
  const std::uint64_t t = estado[1] << 17;
  estado[2] ^= estado[0];
  estado[3] ^= estado[1];
  estado[1] ^= estado[2];
  estado[0] ^= estado[3];
  estado[2] ^= t;
  estado[3] = Rota(estado[3], 45);
  return resultado;
}

}  // namespace

double Azar() {
  // 53 bits altos: todos los valores son múltiplos exactos de 2^-53 < 1.
  return static_cast<double>(Siguiente() >> 11) * 0x1.0p-53;
}

void SiembraAzar(std::uint64_t semilla) {
  std::uint64_t x = semilla;
  for (auto& e : estado) e = SplitMix(x);
}

void SiembraAzarReloj() {
  const double reloj = Pres->Reloj();
  std::uint64_t bits = 0;
  std::memcpy(&bits, &reloj, sizeof bits);
  // Se mezcla también el estado actual: con un reloj parado (sin pantalla)
  // dos repartos seguidos no repiten las mismas fichas, y con la misma
  // semilla base la partida entera se repite igual.
  std::uint64_t x = bits ^ Rota(Siguiente(), 23);
  SiembraAzar(SplitMix(x) ^ semillaBase);
}

void PonSemillaBase(std::uint64_t semilla) { semillaBase = semilla; }
