/*
 * Decodes and encodes UTF-8. Decoding, counting and offsets all step through LeeUtf8, so they
 * agree on where characters start, even in broken text. Each read advances i by at least one byte,
 * which ends their loops.
 */
#include "base/utf8.h"

namespace {

bool Continuacion(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

char32_t LeeUtf8(std::string_view s, std::size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t largo = 0;
  char32_t cp = 0;
  if (c < 0x80) { largo = 1; cp = c; }
  else if ((c & 0xE0) == 0xC0) { largo = 2; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { largo = 3; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { largo = 4; cp = c & 0x07; }
  // A stray continuation byte leaves largo at 0. The length check comes before the loop reads s[i
  // + k].
  bool valido = largo > 0 && i + largo <= s.size();
  for (std::size_t k = 1; valido && k < largo; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if (!Continuacion(d)) valido = false;
    else cp = (cp << 6) | (d & 0x3F);
  }
  // La forma más corta de cada valor es la única válida.
  if (valido && ((largo == 2 && cp < 0x80) || (largo == 3 && cp < 0x800) ||
                 (largo == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                 (cp >= 0xD800 && cp <= 0xDFFF)))
    valido = false;
  if (!valido) {
    // Only the first byte is consumed; the rest are read again: a final E2 82 counts as two
    // characters.
    ++i;
    return c;
  }
  i += largo;
  return cp;
}

void AnadeUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string CodificaUtf8(char32_t c) {
  std::string r;
  AnadeUtf8(r, c);
  return r;
}

std::vector<char32_t> DecodificaUtf8(std::string_view s) {
  std::vector<char32_t> r;
  for (std::size_t i = 0; i < s.size();) r.push_back(LeeUtf8(s, i));
  return r;
}

std::size_t CuentaCaracteres(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) LeeUtf8(s, i);
  return n;
}

// Zero or negative n gives 0. Cutting s here never splits a valid sequence.
std::size_t DesplazamientoUtf8(std::string_view s, int n) {
  std::size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) LeeUtf8(s, i);
  return i;
}
