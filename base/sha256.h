// SHA-256 de un texto, para comprobar que algo llegó entero: lo que se
// expande del disco de distribución o el reparto que una mesa en red se
// compromete a no cambiar. Sobre libcrypto de OpenSSL, la de Debian.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using Resumen256 = std::array<std::uint8_t, 32>;

Resumen256 Sha256(std::string_view datos);
// Los 32 bytes en 64 cifras hexadecimales en minúscula, como sha256sum.
std::string Sha256Hex(std::string_view datos);
std::string EnHex(const Resumen256& r);

// Para datos que llegan por partes (un fichero grande, leído a trozos).
class Sha256Progresivo {
 public:
  Sha256Progresivo();
  ~Sha256Progresivo();
  Sha256Progresivo(const Sha256Progresivo&) = delete;
  Sha256Progresivo& operator=(const Sha256Progresivo&) = delete;
  void Anade(const void* datos, std::size_t n);
  Resumen256 Termina();

 private:
  void* ctx_;
};
