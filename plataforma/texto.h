// Utilidades de texto UTF-8 de la plataforma: caracteres, líneas y ajuste a
// lo ancho con una letra.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plataforma/plataforma.h"

std::size_t CuentaCaracteres(std::string_view s);
// Bytes que ocupan los n primeros caracteres (o todo, si hay menos).
std::size_t DesplazamientoUtf8(std::string_view s, int n);
std::string CodificaUtf8(char32_t c);
// Códigos de cada carácter; una secuencia rota cuenta como un byte Latin-1.
std::vector<char32_t> DecodificaUtf8(std::string_view s);
// Parte en líneas por CR LF (o LF) y ajusta cada una a 'ancho' píxeles por
// palabras; una palabra más ancha que la línea se corta por caracteres.
// Texto entre comillas para JSON: comillas y barras escapadas, controles
// como \u00XX.
std::string CadenaJson(std::string_view s);
std::vector<std::string> PartirLineas(std::string_view texto, const Fuente& f, int ancho);
