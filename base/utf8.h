// UTF-8 estricto, el mismo para todo el programa: nombres del fichero de
// ajustes, teclas, textos de ventanas y cuentas de letras. Una secuencia que
// no es UTF-8 válido (cortada, demasiado larga para su valor, un suplente,
// más allá de U+10FFFF, un byte de continuación suelto) vale su primer byte
// como Latin-1, que es como escribían los ficheros antiguos los acentos.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Carácter que empieza en s[i]; i pasa al siguiente. Con i < s.size().
char32_t LeeUtf8(std::string_view s, std::size_t& i);
// Añade c a s en UTF-8.
void AnadeUtf8(std::string& s, char32_t c);
std::string CodificaUtf8(char32_t c);
std::vector<char32_t> DecodificaUtf8(std::string_view s);

// Caracteres de s, como los cuenta LeeUtf8.
std::size_t CuentaCaracteres(std::string_view s);
// Bytes que ocupan los n primeros caracteres (o todo, si hay menos).
std::size_t DesplazamientoUtf8(std::string_view s, int n);
