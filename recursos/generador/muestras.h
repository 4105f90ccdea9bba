#pragma once
#include <map>
#include <string>

#include "recursos/generador/comun.h"

// Hojas de contacto para revisar los dibujos a ojo.
void HazMuestras(const std::string& carpeta, const Imagenes& im, const std::map<std::string, Imagen>& cursores);
// Forma de onda y espectrograma de cada sonido, para revisarlos a ojo.
void HazMuestrasSonido(const std::string& carpeta, const std::map<int, std::vector<std::uint8_t>>& wavs);
