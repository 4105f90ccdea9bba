// Volcado del registro del juego en JSON, para las pruebas de principio a
// fin (orden 'vuelca' del guion).
#pragma once

#include <string>

std::string VolcadoJson();
// Escribe el volcado en fichero; falso si no se puede escribir.
bool VuelcaEstado(const std::string& fichero);
