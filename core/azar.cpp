#include "core/azar.h"

#include <cstring>

#include "core/presentacion.h"

namespace {

std::uint64_t semillaBase = 0;

using azar::SplitMix;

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
std::uint64_t SemillaBase() { return semillaBase; }
