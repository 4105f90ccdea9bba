// Azar del juego: reales uniformes en [0, 1).
#pragma once

#include <cstdint>

#include "motor/azar.h"

// Un solo estado para todo el juego, con el paso de motor/azar.h. En la
// cabecera para que el reparto, que tira unas 250 veces por mano, no pague
// una llamada por número.
namespace azar {
// El estado de un programa recién empezado, antes de ninguna siembra.
inline constexpr std::uint64_t EstadoInicial[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull,
                                                   0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
inline std::uint64_t Estado[4] = {EstadoInicial[0], EstadoInicial[1], EstadoInicial[2],
                                  EstadoInicial[3]};

inline std::uint64_t Siguiente() { return Paso(Estado); }
}  // namespace azar

// 53 bits altos: todos los valores son múltiplos exactos de 2^-53 < 1.
// (Con signo, la conversión a real es una sola instrucción; el valor cabe.)
inline double Azar() {
  return static_cast<double>(static_cast<std::int64_t>(azar::Siguiente() >> 11)) * 0x1.0p-53;
}

void SiembraAzar(std::uint64_t semilla);
// Siembra desde el reloj de la presentación (virtual y repetible sin
// pantalla), combinado con la semilla base.
void SiembraAzarReloj();
// Semilla base que se mezcla con el reloj (ZELORINA_SEMILLA, --semilla).
void PonSemillaBase(std::uint64_t semilla);
std::uint64_t SemillaBase();
