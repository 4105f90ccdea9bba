// El recorrido de la instalación, de principio a fin, y sus piezas.
#pragma once

#include <cstdint>
#include <string>

// Instala con la línea de órdenes dada (una carpeta de origen entre dos
// delimitadores iguales, o nada). Devuelve 0 tras el mensaje de éxito y 1
// tras el de fallo; en los dos casos el programa debe terminar.
int Instala(const std::string& lineaOrdenes);

// El directorio del sistema con la barra final.
std::string DirWindows();
// Hace actual la unidad y devuelve sus bytes libres (64 bits: un disco de
// hoy tiene más de lo que cabe en 32).
std::uint64_t EspacioLibre(char unidad);
// Verdadero si el fichero está o aparece tras pedir el disco n.
bool PideDisco(int n, const std::string& senda);
// La carpeta de origen de la línea de órdenes, con la barra final; vacía si
// no hay línea.
std::string OrigenDeLineaOrdenes(const std::string& linea);
