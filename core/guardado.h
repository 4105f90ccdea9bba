// Lo que toca el disco para no perder nada: grabar en segundo plano (con las
// escrituras de una vez de base/ficheros.h) y el cerrojo de la carpeta de
// datos. Las funciones que fallan devuelven errno (0 si bien).
#pragma once

#include <string>

#include "base/ficheros.h"

// EscribeFichero en segundo plano y en orden, sin que espere quien lo pide; si se
// acumulan encargos del mismo fichero, sólo el último cuenta.
void EncargaFichero(const std::string& ruta, std::string contenido);
// Borra el fichero en segundo plano, tras lo encargado antes.
void EncargaBorrado(const std::string& ruta);
// Espera a que no quede ningún encargo por escribir.
void EsperaEncargos();
// Resultado del último encargo escrito: 0 o errno.
int ErrorEncargos();

// Borra los temporales que dejó en la carpeta un programa cortado a medias
// al cambiar `nombre` (sólo con el cerrojo tomado: nadie más escribe).
void BorraTemporales(const std::string& carpeta, const std::string& nombre);

// Cerrojo consultivo de la carpeta de datos, tomado mientras el juego
// corre. Falso si lo tiene otro programa; sin poder tomarlo por otra causa
// (la carpeta no existe, el sistema no tiene cerrojos) se sigue sin él.
bool BloqueaCarpeta(const std::string& carpeta);
// Verdadero si este programa tiene el cerrojo de esa carpeta.
bool CarpetaPropia(const std::string& carpeta);
