// Escritura mínima de JSON para el simulador.
#pragma once

#include <string>

#include "core/estado.h"

std::string JsonTexto(const std::string& s);
// Lo mismo, y un número en decimal, añadidos a r.
void AnadeJsonTexto(std::string& r, const std::string& s);
void AnadeNumero(std::string& r, long v);
// Registro de una jugada con sus 26 campos por su nombre.
std::string JsonJugada(const Jugada& j);
