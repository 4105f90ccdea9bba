// El histórico en CSV, para abrirlo con una hoja de cálculo: UTF-8 con la
// marca de orden de bytes (sin ella, Excel lo toma por Windows-1252), punto y
// coma entre campos (el separador de listas de una hoja en castellano, donde
// la coma es la decimal), una cabecera y una partida por línea, con CR LF.
// Se escribe de una vez junto al histórico, que no se toca.
#pragma once

#include <string>
#include <vector>

#include "core/historico.h"

inline constexpr const char* NombreCsv = "ZELOR31.CSV";

// En la carpeta del histórico.
std::string RutaCsv();
// Un campo tal como va en el fichero: entre comillas (dobladas dentro) si
// lleva separador, comillas, saltos o blancos en los bordes; y con un
// apóstrofo delante si empieza como una fórmula (= + - @), para que la hoja
// no la ejecute al abrirlo.
std::string CampoCsv(const std::string& campo);
// El fichero entero, con las partidas en el orden dado.
std::string TextoCsv(const std::vector<EntradaHistorico>& partidas);
// Lo escribe en ruta de una vez (base/ficheros.h): 0 si bien, si no errno, y
// el fichero que hubiera sigue como estaba.
int ExportaCsv(const std::vector<EntradaHistorico>& partidas, const std::string& ruta);
