// Fichero de ajustes y partida guardada ZELOR31.INI, junto al programa.
#pragma once

#include <string>

// Lee el fichero en el registro del juego con reparaciones; avisa de cada
// fallo con la caja de mensajes. Sin fichero toma los valores por defecto y
// lo crea.
void CargaIni();
// Escribe el fichero completo. Devuelve 0 o el número del error; el fichero
// anterior queda intacto si la escritura falla a medias.
int GrabaIni();

// Interpreta el contenido de un fichero de ajustes (CargaIni sin disco).
void InterpretaIni(const std::string& contenido);
// Contenido que GrabaIni escribiría con el registro actual.
std::string TextoIni();
// Manos terminadas que se guardan al salir: NumMano - 1, y también la mano
// NumMano si ya está anotada (ManoAnotada) y no ha decidido la partida.
int ManosGuardables();
// Valores por defecto de los ajustes.
void AjustesPorDefecto();
// Nombre normalizado: sin blancos delante, primera letra igual, las demás en
// minúscula, como mucho 9 caracteres, sin comillas ni controles.
std::string NormalizaNombre(const std::string& nombre);
