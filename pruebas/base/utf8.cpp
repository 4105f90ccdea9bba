/*
 * Checks the UTF-8 helpers and the JSON string writer against fixed cases. The first test requires
 * decoding, counting and offsets to agree on valid and broken text alike; the second encodes
 * characters at the edges of each length and reads them back. The last covers JSON escapes.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"

namespace {

using Codigos = std::vector<char32_t>;

}  // namespace

// Lo que no es UTF-8 válido vale byte a byte como Latin-1, y las cuentas de
// caracteres dicen lo mismo que la lectura.
TEST(Utf8, SoloLaFormaMasCortaDeCadaCaracterEsValida) {
  struct Caso {
    const char* nombre;
    std::string bytes;
    Codigos codigos;
  };
  // Two literals are split, as in "\xE2\x82" "a", because a hex escape takes every hex digit that
  // follows and would swallow the letter.
  const Caso casos[] = {
      {"ASCII", "Ana", {'A', 'n', 'a'}},
      {"dos bytes", "\xC3\xB1", {0xF1}},
      {"tres bytes", "\xE2\x82\xAC", {0x20AC}},
      {"cuatro bytes", "\xF0\x9F\x82\xA1", {0x1F0A1}},
      {"el mayor carácter", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"nulo demasiado largo", std::string("\xC0\x80", 2), {0xC0, 0x80}},
      {"barra demasiado larga", "\xE0\x80\xAF", {0xE0, 0x80, 0xAF}},
      {"en cuatro lo que cabe en tres", "\xF0\x82\x82\xAC", {0xF0, 0x82, 0x82, 0xAC}},
      {"suplente", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
      {"más allá de U+10FFFF", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},
      {"cortado al final", "a\xC3", {'a', 0xC3}},
      {"cortado por otro carácter", "\xE2\x82" "a", {0xE2, 0x82, 'a'}},
      {"continuación suelta", "\x80" "b", {0x80, 'b'}},
      {"Latin-1 de un fichero antiguo", "Jos\xE9", {'J', 'o', 's', 0xE9}},
      {"byte que nunca empieza nada", "\xFF", {0xFF}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(DecodificaUtf8(c.bytes), c.codigos);
    EXPECT_EQ(CuentaCaracteres(c.bytes), c.codigos.size());
    std::size_t i = 0;
    // LeeUtf8 moves i forward one character per turn, which gives the offset expected for the next
    // n.
    for (std::size_t n = 0; n < c.codigos.size(); ++n) {
      EXPECT_EQ(DesplazamientoUtf8(c.bytes, static_cast<int>(n)), i);
      LeeUtf8(c.bytes, i);
    }
    // An index past the end gives the size in bytes: for "Ana", character 6 gives 3.
    EXPECT_EQ(DesplazamientoUtf8(c.bytes, static_cast<int>(c.codigos.size()) + 3), c.bytes.size());
  }
}

TEST(Utf8, CodificarYLeerDanElMismoCaracterEnCadaLimite) {
  // Both sides of each change of length, and of the surrogate gap between D7FF and E000.
  for (char32_t c : {U'\0', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xD7FF', U'\xE000',
                     U'\xFFFF', U'\x10000', U'\x10FFFF'}) {
    const std::string s = CodificaUtf8(c);
    std::size_t i = 0;
    EXPECT_EQ(LeeUtf8(s, i), c) << static_cast<unsigned long>(c);
    EXPECT_EQ(i, s.size());
  }
}

TEST(Json, ComillasBarrasYControlesEscapadosLoDemasTalCual) {
  EXPECT_EQ(CadenaJson(""), "\"\"");
  EXPECT_EQ(CadenaJson("dijo \"sí\" a C:\\"), "\"dijo \\\"sí\\\" a C:\\\\\"");
  // The length 7 is explicit because the text ends in a NUL, which would otherwise be dropped.
  EXPECT_EQ(CadenaJson(std::string("a\r\nb\t\x1F\0", 7)), "\"a\\u000d\\u000ab\\u0009\\u001f\\u0000\"");
  std::string r = "[";
  AnadeCadenaJson(r, "Ñu");
  EXPECT_EQ(r, "[\"Ñu\"");
}
