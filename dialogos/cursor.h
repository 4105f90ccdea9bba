// Punteros propios del juego (recursos CURSOR), por nombre sin distinguir
// mayúsculas: "ManoIndice", "ManoVerde", "ManoRoja", "Ordenar", "Girar",
// "ManoCerrada".
#pragma once

#include <string_view>

class Control;
class Ventana;

void PonCursor(Control& control, std::string_view nombre);
void PonCursor(Ventana& ventana, std::string_view nombre);
