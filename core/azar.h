// Azar del juego: reales uniformes en [0, 1).
#pragma once

#include <cstdint>

double Azar();
void SiembraAzar(std::uint64_t semilla);
// Siembra desde el reloj de la presentación (virtual y repetible sin
// pantalla), combinado con la semilla base.
void SiembraAzarReloj();
// Semilla base que se mezcla con el reloj (ZELORINA_SEMILLA, --semilla).
void PonSemillaBase(std::uint64_t semilla);
