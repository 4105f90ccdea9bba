// Utilidades de texto UTF-8 de la plataforma: caracteres, líneas y ajuste a
// lo ancho con una letra.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "plataforma/plataforma.h"

// Parte en líneas por CR LF (o LF) y ajusta cada una a 'ancho' píxeles por
// palabras; una palabra más ancha que la línea se corta por caracteres.
std::vector<std::string> PartirLineas(std::string_view texto, const Fuente& f, int ancho);
