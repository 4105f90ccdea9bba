// Motor sin pantalla: las órdenes de un guion como entrada, con reloj
// virtual que salta al siguiente suceso en lugar de esperarlo.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plataforma_interno {

// Termina lo arrancado y arranca con el guion; si está mal formado, vuelve
// con el error y no arranca.
// Las superficies se dibujan a 'escala'.
std::optional<std::string> ArrancaGuion(std::string_view texto, const std::string& nombre,
                                        int ancho, int alto, double escala = 1);
}  // namespace plataforma_interno
