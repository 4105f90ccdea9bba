// El pitido del sistema: un tono corto hecho aquí mismo, sin fichero.
#include <cmath>
#include <cstdint>
#include <vector>

#include "plataforma/estandar.h"

namespace {

std::vector<std::uint8_t> TonoWav() {
  constexpr int kFrecuencia = 22050, kMuestras = kFrecuencia * 15 / 100;  // 150 ms
  std::vector<std::uint8_t> w;
  w.reserve(44 + kMuestras);  // de una vez: g++ 12 ve un desbordamiento falso al crecer
  auto u32 = [&](std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) w.push_back(static_cast<std::uint8_t>(v >> s));
  };
  auto u16 = [&](unsigned v) {
    w.push_back(static_cast<std::uint8_t>(v));
    w.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto texto = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(t[i]));
  };
  texto("RIFF");
  u32(36 + kMuestras);
  texto("WAVE");
  texto("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kFrecuencia);
  u32(kFrecuencia);
  u16(1);
  u16(8);
  texto("data");
  u32(kMuestras);
  for (int i = 0; i < kMuestras; ++i) {
    // 880 Hz con entrada y salida suaves para que no chasque.
    double t = static_cast<double>(i) / kFrecuencia;
    double env = std::min({1.0, i / 220.0, (kMuestras - i) / 660.0});
    double v = std::sin(2 * M_PI * 880 * t) * env * 0.5;
    w.push_back(static_cast<std::uint8_t>(std::lround(128 + 127 * v)));
  }
  return w;
}

}  // namespace

void Pitido() {
  static const std::vector<std::uint8_t> tono = TonoWav();
  ReproduceWav(tono.data(), tono.size());
}
