/*
 * Counts, converts and wraps UTF-8 text, keeping no state between calls. A byte of the form
 * 10xxxxxx continues the character before it, and counting, offsets and decoding all rest on that
 * test. PartirLineas takes widths from Superficie and uses the count and the offsets to cut a long
 * word between characters. CadenaJson works on single bytes, since the ones it escapes are all
 * ASCII.
 */
#include "plataforma/texto.h"

#include <cstdio>

namespace {
bool Continuacion(unsigned char c) { return (c & 0xC0) == 0x80; }
}

std::size_t CuentaCaracteres(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if (!Continuacion(c)) ++n;
  return n;
}

std::size_t DesplazamientoUtf8(std::string_view s, int n) {
  std::size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    // The first byte is taken whatever it is, so the loop advances even on a stray continuation
    // byte. For "ñu", n = 1 gives 2; n of zero or less gives 0.
    ++i;
    while (i < s.size() && Continuacion(static_cast<unsigned char>(s[i]))) ++i;
  }
  return i;
}

// Picks the shortest form by range and spreads the bits six per trailing byte: U+00F1 becomes C3
// B1, from F1 >> 6 = 3 and F1 & 3F = 31.
std::string CodificaUtf8(char32_t c) {
  std::string r;
  if (c < 0x80) {
    r += static_cast<char>(c);
  } else if (c < 0x800) {
    r += static_cast<char>(0xC0 | (c >> 6));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    r += static_cast<char>(0xE0 | (c >> 12));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    r += static_cast<char>(0xF0 | (c >> 18));
    r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  }
  return r;
}

std::vector<char32_t> DecodificaUtf8(std::string_view s) {
  std::vector<char32_t> r;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // n is the number of trailing bytes, read from the high bits of the lead byte; -1 marks a byte
    // that cannot start a character.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    bool bien = n >= 0;
    char32_t v = n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    if (n == 0) v = c;
    for (int k = 1; bien && k <= n; ++k) {
      if (i + k >= s.size() || !Continuacion(static_cast<unsigned char>(s[i + k]))) {
        bien = false;
        break;
      }
      v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Más allá de U+10FFFF no hay caracteres: el byte vale por sí solo.
    if (v > 0x10FFFF) bien = false;
    // Only the lead byte is consumed on failure, so the bytes after it are decoded afresh: C3 41
    // gives U+00C3 and then "A".
    if (!bien) {
      r.push_back(c);
      ++i;
    } else {
      r.push_back(v);
      i += static_cast<std::size_t>(n) + 1;
    }
  }
  return r;
}

std::vector<std::string> PartirLineas(std::string_view texto, const Fuente& f, int ancho) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (true) {
    std::size_t fin = texto.find('\n', i);
    std::string_view parrafo = texto.substr(i, fin == std::string_view::npos ? std::string_view::npos : fin - i);
    if (!parrafo.empty() && parrafo.back() == '\r') parrafo.remove_suffix(1);
    // Ajuste por palabras.
    std::string linea;
    std::size_t j = 0;
    bool alguna = false;
    while (j <= parrafo.size()) {
      std::size_t esp = parrafo.find(' ', j);
      std::string_view palabra = parrafo.substr(j, esp == std::string_view::npos ? std::string_view::npos : esp - j);
      // 'alguna' tells the first word from an empty one already taken, so leading and repeated
      // spaces survive.
      std::string prueba = linea.empty() && !alguna ? std::string(palabra) : linea + " " + std::string(palabra);
      if (ancho > 0 && (alguna || !linea.empty()) && Superficie::AnchoTexto(prueba, f) > ancho) {
        r.push_back(linea);
        linea = std::string(palabra);
      } else {
        linea = prueba;
      }
      alguna = true;
      // Una palabra sola que no cabe se corta por caracteres.
      while (ancho > 0 && CuentaCaracteres(linea) > 1 && Superficie::AnchoTexto(linea, f) > ancho) {
        int n = static_cast<int>(CuentaCaracteres(linea));
        // n is at least 2 here, so k stays at 1 or more and each pass shortens the line. With
        // 10-pixel letters and ancho 50, twelve letters split into 5, 5 and 2.
        int k = n - 1;
        while (k > 1 && Superficie::AnchoTexto(linea.substr(0, DesplazamientoUtf8(linea, k)), f) > ancho) --k;
        r.push_back(linea.substr(0, DesplazamientoUtf8(linea, k)));
        linea = linea.substr(DesplazamientoUtf8(linea, k));
      }
      if (esp == std::string_view::npos) break;
      j = esp + 1;
    }
    // Runs for empty paragraphs too: empty text gives one empty line, and a final LF adds another.
    r.push_back(linea);
    if (fin == std::string_view::npos) break;
    i = fin + 1;
  }
  return r;
}

std::string CadenaJson(std::string_view s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      r += b;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r + "\"";
}
