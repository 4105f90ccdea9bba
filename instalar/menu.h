// El grupo de programas y sus accesos en el menú del escritorio del usuario:
// los ficheros que escribe "xdg-desktop-menu install --mode user" (un
// .directory, un .menu en applications-merged y un .desktop por acceso),
// más el icono del juego en el tema hicolor del usuario.
#pragma once

#include <string>

// Crea el submenú 'grupo'. Falso si no pudo escribir algo.
bool CreaGrupoMenu(const std::string& grupo);
// Crea en el grupo un acceso con su texto que abre 'objetivo' (senda de
// unidad) con sus argumentos, en la carpeta del objetivo. Un fichero de
// ayuda (.HLP) se abre en el visor del juego que está a su lado.
bool CreaAccesoMenu(const std::string& grupo, const std::string& texto, const std::string& objetivo,
                    const std::string& argumentos);
// Borra los ficheros del menú que las dos anteriores crearon en este
// programa (no los que ya estaban): un menú que no se pudo escribir entero
// no se queda a medias.
void DeshaceMenu();

// Piezas a la vista para las pruebas.
// Nombre de fichero: "zelorina-" y el texto en minúsculas, con guiones.
std::string IdMenu(const std::string& texto);
// Un argumento de Exec entre comillas, con los escapes del formato.
std::string ArgumentoExec(const std::string& argumento);
// Un valor de cadena con los escapes del formato (\\, \n, \t, \r).
std::string ValorDesktop(const std::string& valor);
