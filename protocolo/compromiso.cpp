/*
 * Writes a deal of the 28 dominoes as one canonical text, reads it back, and binds it to a salt
 * through SHA-256. CompruebaRevelado hashes the revealed salt and text first, then parses the
 * text, and finally compares one seat's hand with the one the client holds. The functions share no
 * state, and the checks report failure as false or as a reason in Spanish.
 */
#include "protocolo/compromiso.h"

#include <algorithm>
#include <string>

#include "base/sha256.h"

namespace protocolo {

namespace {

// Numbers the tiles 0 to 27 whichever end comes first: 3-5 and 5-3 both give 15 + 3 = 18, and 6-6
// gives 21 + 6 = 27.
int Numero(int a, int b) {
  const int m = std::max(a, b);
  return m * (m + 1) / 2 + std::min(a, b);
}

}  // namespace

std::string TextoReparto(const Reparto& r) {
  std::string t;
  for (int j = 1; j <= 4; ++j) {
    std::array<std::array<int, 2>, 7> mano = r.fichas[static_cast<std::size_t>(j)];
    for (auto& f : mano)
      if (f[0] < f[1]) std::swap(f[0], f[1]);
    std::sort(mano.begin(), mano.end(),
              [](const auto& x, const auto& y) { return Numero(x[0], x[1]) < Numero(y[0], y[1]); });
    if (j > 1) t += ';';
    t += static_cast<char>('0' + j);
    t += ':';
    for (std::size_t k = 0; k < 7; ++k) {
      if (k) t += ',';
      t += static_cast<char>('0' + mano[k][0]);
      t += '-';
      t += static_cast<char>('0' + mano[k][1]);
    }
  }
  return t;
}

bool LeeReparto(std::string_view texto, Reparto& r) {
  // "j:a-b" con siete fichas, cuatro veces: 4 * (2 + 7 * 3 + 6) + 3 bytes.
  if (texto.size() != 4 * 29 + 3) return false;
  std::uint32_t vistas = 0;
  std::size_t i = 0;
  // The exact length checked above covers every index used in these loops. The hands are stored
  // while reading, so r may be half filled when the result is false.
  for (int j = 1; j <= 4; ++j) {
    if (j > 1 && texto[i++] != ';') return false;
    if (texto[i++] != static_cast<char>('0' + j) || texto[i++] != ':') return false;
    for (std::size_t k = 0; k < 7; ++k) {
      if (k && texto[i++] != ',') return false;
      const int a = texto[i] - '0', b = texto[i + 2] - '0';
      if (texto[i + 1] != '-' || a < 0 || a > 6 || b < 0 || b > 6) return false;
      i += 3;
      // One bit per tile, so 2-5 after 5-2 counts as a repeat.
      const std::uint32_t bit = 1u << Numero(a, b);
      if (vistas & bit) return false;
      vistas |= bit;
      r.fichas[static_cast<std::size_t>(j)][k] = {a, b};
    }
  }
  return vistas == (1u << 28) - 1;
}

std::string Compromiso(std::string_view sal, std::string_view textoReparto) {
  std::string datos;
  datos.reserve(sal.size() + 1 + textoReparto.size());
  datos.append(sal).append(1, ':').append(textoReparto);
  return Sha256Hex(datos);
}

std::string CompruebaRevelado(std::string_view compromiso, std::string_view sal,
                              std::string_view textoReparto, int asiento,
                              const std::array<std::array<int, 2>, 7>& manoPropia) {
  if (Compromiso(sal, textoReparto) != compromiso)
    return "el reparto revelado no es el comprometido al empezar la mano";
  Reparto r;
  if (!LeeReparto(textoReparto, r)) return "el reparto revelado no es un reparto completo";
  if (asiento < 1 || asiento > 4) return "";
  // The received hand may hold the same tiles in another order or turned round, so both hands are
  // compared as text.
  Reparto propia;
  propia.fichas[static_cast<std::size_t>(asiento)] = manoPropia;
  Reparto revelada;
  revelada.fichas[static_cast<std::size_t>(asiento)] = r.fichas[static_cast<std::size_t>(asiento)];
  // Se comparan las dos manos en su forma canónica (el resto va a cero).
  if (TextoReparto(propia) != TextoReparto(revelada))
    return "el reparto revelado no da a este asiento las fichas que recibió";
  return "";
}

}  // namespace protocolo
