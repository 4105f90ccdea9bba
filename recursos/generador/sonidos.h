#pragma once
#include <cstdint>
#include <map>
#include <vector>

// Imágenes WAV (PCM, mono, 8 bits sin signo) de los sonidos del juego, por número.
std::map<int, std::vector<std::uint8_t>> SintetizaSonidos();
// Duración en segundos y frecuencia de muestreo de cada sonido.
struct FichaSonido {
  int Numero;
  double Segundos;
  int Frecuencia;
};
const std::vector<FichaSonido>& TablaSonidos();
