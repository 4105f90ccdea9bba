// Texto entre comillas para JSON, el mismo en los volcados del juego, del
// instalador y del simulador: comillas y barras escapadas, los controles
// como \u00XX; lo demás (UTF-8 incluido) tal cual.
#pragma once

#include <string>
#include <string_view>

std::string CadenaJson(std::string_view s);
// Lo mismo añadido al final de r, sin cadenas intermedias.
void AnadeCadenaJson(std::string& r, std::string_view s);
