// Fichero de ajustes y partida guardada ZELOR31.INI, junto al programa.
#pragma once

#include <string>

// Lee el fichero en el registro del juego con reparaciones; avisa del primer
// fallo con la caja de mensajes y repara los demás callando. Sin fichero
// toma los valores por defecto y lo crea; uno que existe y no se puede leer
// no se escribe en toda la sesión.
void CargaIni();
// Escribe el fichero completo tras acabar lo encargado en segundo plano.
// Devuelve 0 o el número del error; el fichero anterior queda intacto si la
// escritura falla a medias. Uno de sólo lectura no se escribe (se dice una
// vez) y no es un error.
int GrabaIni();
// Lo que GrabaIni escribiría ahora, escrito en segundo plano para que nadie
// lo espere: tras cada mano anotada. Sólo espera a la grabación anterior si
// aún no acabó. Sólo si este programa tiene la carpeta de datos
// (ReservaCarpeta); avisa una vez si una grabación falló.
void GuardaPartida();
// Al acabar una partida ya anotada en el histórico: como GuardaPartida, y el
// apunte de la anotación se borra sólo si los ajustes quedan escritos. Espera
// a la escritura y avisa si falló.
void GuardaPartidaAnotada();
// Si la última grabación en segundo plano ya acabó y falló, lo dice (una vez
// hasta que otra salga bien).
void AvisaGrabacion();
// Toma el cerrojo de la carpeta de datos (DirPrograma) y borra los
// temporales que dejó un corte. Falso si otro programa la está usando.
bool ReservaCarpeta();

// Interpreta el contenido de un fichero de ajustes (CargaIni sin disco).
void InterpretaIni(const std::string& contenido);
// Contenido que GrabaIni escribiría con el registro actual.
std::string TextoIni();
// Manos terminadas que se guardan: NumMano - 1 durante una mano, NumMano
// entre dos manos (ManoAnotada), salvo si la última decidió la partida.
int ManosGuardables();
// Límites que la lectura admite para el ajuste de ese nombre (el del campo
// del registro); falso si no hay tal ajuste numérico.
bool LimitesAjuste(const std::string& nombre, int& minimo, int& maximo);
// Valores por defecto de los ajustes.
void AjustesPorDefecto();
// Nombre normalizado: sin blancos delante, primera letra igual, las demás en
// minúscula, como mucho 9 caracteres, sin comillas ni controles.
std::string NormalizaNombre(const std::string& nombre);
// Lo mismo sin tocar mayúsculas y minúsculas.
std::string LimpiaNombre(const std::string& nombre);
