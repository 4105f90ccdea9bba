/*
 * Fills buffers with kernel randomness and hands them out as a 64-bit number or as hexadecimal
 * text; a failed read throws, so no partly filled value is returned.
 */
#include "servidor/azar_seguro.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace {

void Llena(void* p, std::size_t n) {
  auto* b = static_cast<unsigned char*>(p);
  while (n > 0) {
    // It may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from where it stopped.
    const ssize_t r = getrandom(b, n, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("getrandom ha fallado");
    }
    b += r;
    n -= static_cast<std::size_t>(r);
  }
}

}  // namespace

std::uint64_t AzarSeguro64() {
  std::uint64_t v = 0;
  Llena(&v, sizeof v);
  return v;
}

std::string AzarSeguroHex(std::size_t bytes) {
  static const char cifras[] = "0123456789abcdef";
  std::string b(bytes, '\0'), t(2 * bytes, '0');
  Llena(b.data(), bytes);
  for (std::size_t i = 0; i < bytes; ++i) {
    // Unsigned, or bytes from 0x80 up could give a negative index.
    const auto c = static_cast<unsigned char>(b[i]);
    t[2 * i] = cifras[c >> 4];
    t[2 * i + 1] = cifras[c & 15];
  }
  return t;
}
