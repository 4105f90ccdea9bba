/*
 * Builds the quoted text byte by byte at the end of the caller's string.
 */
#include "base/json.h"

std::string CadenaJson(std::string_view s) {
  std::string r;
  AnadeCadenaJson(r, s);
  return r;
}

void AnadeCadenaJson(std::string& r, std::string_view s) {
  static constexpr char Hex[] = "0123456789abcdef";
  r += '"';
  // Unsigned, so UTF-8 bytes from 0x80 up don't pass for controls.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c < 0x20) {
      r += "\\u00";
      r += Hex[c >> 4];
      r += Hex[c & 0xF];
    } else {
      r += static_cast<char>(c);
    }
  }
  r += '"';
}
