// Escritura mínima de JSON para el simulador.
#pragma once

#include <string>

#include "core/estado.h"

std::string JsonTexto(const std::string& s);
// Registro de una jugada con sus 26 campos por su nombre.
std::string JsonJugada(const Jugada& j);
