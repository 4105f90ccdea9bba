#include "core/azar.h"

#include <cstring>

#include "core/presentacion.h"

namespace {

std::uint64_t semillaBase = 0;

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void SiembraAzar(std::uint64_t semilla) {
  std::uint64_t x = semilla;
  for (auto& e : azar::Estado) e = SplitMix(x);
}

void SiembraAzarReloj() {
  const double reloj = Pres->Reloj();
  std::uint64_t bits = 0;
  std::memcpy(&bits, &reloj, sizeof bits);
  // Se mezcla también el estado actual: con un reloj parado (sin pantalla)
  // dos repartos seguidos no repiten las mismas fichas, y con la misma
  // semilla base la partida entera se repite igual.
  std::uint64_t x = bits ^ azar::Rota(azar::Siguiente(), 23);
  SiembraAzar(SplitMix(x) ^ semillaBase);
}

void PonSemillaBase(std::uint64_t semilla) { semillaBase = semilla; }
