// El compromiso con el reparto de una mano: al empezarla el servidor manda el
// SHA-256 de la sal y el reparto; al acabarla revela los dos, y cada cliente
// comprueba que nadie cambió las fichas entretanto.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace protocolo {

// Las siete fichas de cada jugador (1..4; el 0 no se usa), como pintas a-b.
struct Reparto {
  std::array<std::array<std::array<int, 2>, 7>, 5> fichas{};
};

// Texto canónico del reparto: "1:a-b,a-b,...;2:...;3:...;4:...", cada mano
// ordenada por número de ficha y cada ficha con la pinta mayor delante, así
// que no depende del orden de los huecos.
std::string TextoReparto(const Reparto& r);
// Lee ese texto; falso si no es un reparto completo de las 28 fichas.
bool LeeReparto(std::string_view texto, Reparto& r);
// SHA-256 en hexadecimal de la sal, dos puntos y el texto del reparto.
std::string Compromiso(std::string_view sal, std::string_view textoReparto);

// Lo que un cliente comprueba al revelarse la mano: el compromiso cuadra con
// la sal y el texto, el texto es un reparto completo y su mano es la que se
// le dio. Devuelve vacío si todo cuadra, o el motivo.
std::string CompruebaRevelado(std::string_view compromiso, std::string_view sal,
                              std::string_view textoReparto, int asiento,
                              const std::array<std::array<int, 2>, 7>& manoPropia);

}  // namespace protocolo
