/*
 * Hashes bytes through one OpenSSL context that each object holds from constructor to destructor.
 * Data goes in by successive Anade calls, in order, and Termina closes the sum, so nothing may be
 * added after it.
 */
#include "base/sha256.h"

#include <openssl/evp.h>

#include <new>

Sha256Progresivo::Sha256Progresivo() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_ || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_sha256(), nullptr) != 1)
    throw std::bad_alloc();
}

Sha256Progresivo::~Sha256Progresivo() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void Sha256Progresivo::Anade(const void* datos, std::size_t n) {
  EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), datos, n);
}

Resumen256 Sha256Progresivo::Termina() {
  Resumen256 r{};
  unsigned int n = 0;
  EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), r.data(), &n);
  return r;
}

Resumen256 Sha256(std::string_view datos) {
  Sha256Progresivo s;
  s.Anade(datos.data(), datos.size());
  return s.Termina();
}

std::string EnHex(const Resumen256& r) {
  static const char cifras[] = "0123456789abcdef";
  std::string s;
  s.reserve(64);
  // High half first: byte 0x0A gives "0a", keeping its leading zero.
  for (std::uint8_t b : r) {
    s += cifras[b >> 4];
    s += cifras[b & 15];
  }
  return s;
}

std::string Sha256Hex(std::string_view datos) { return EnHex(Sha256(datos)); }
