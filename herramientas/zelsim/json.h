// Escritura mínima de JSON para el simulador; los textos, con base/json.h.
#pragma once

#include <string>

#include "base/json.h"
#include "core/estado.h"

// Un número en decimal, añadido a r.
void AnadeNumero(std::string& r, long v);
// Registro de una jugada con sus 26 campos por su nombre.
std::string JsonJugada(const Jugada& j);
