// Lo que toca el disco para no perder nada: grabar en segundo plano (con las
// escrituras de una vez de base/ficheros.h) y el cerrojo de la carpeta de
// datos. Las funciones que fallan devuelven errno (0 si bien).
#pragma once

#include <string>

#include "base/ficheros.h"

// EscribeFichero en segundo plano y en orden, sin que espere quien lo pide; si se
// acumulan encargos del mismo fichero, sólo el último cuenta. Lo que el
// fichero ya tiene (lo último que se escribió bien, sin cambios desde
// entonces) no se vuelve a escribir: cada escritura cuesta dos fsync. La
// clave dice cuándo dos contenidos valen lo mismo (vacía: el contenido).
void EncargaFichero(const std::string& ruta, std::string contenido, std::string clave = {});
// Borra `ruta` en segundo plano cuando la última escritura de `tras` ha
// salido bien; si falló (o aún no la hubo), espera a la primera que salga
// bien. Sólo se borra un fichero regular: otra cosa con ese nombre no es
// nuestra.
void EncargaBorradoTras(const std::string& ruta, const std::string& tras);
// Espera a que no quede ningún encargo por escribir.
void EsperaEncargos();
// La última escritura acabada de una ruta: su número (0 si ninguna) y su
// resultado (0 o errno).
struct Escritura {
  unsigned long numero = 0;
  int error = 0;
};
Escritura UltimaEscritura(const std::string& ruta);
// Escribe tras lo encargado, espera y devuelve el resultado de esta
// escritura (0 o errno).
int EscribeEnOrden(const std::string& ruta, std::string contenido, std::string clave = {});
// Borra el fichero sólo si es regular (un enlace, una carpeta o una FIFO
// con su nombre no son nuestros).
void BorraRegular(const std::string& ruta);
// Verdadero si el fichero existe y quien lo tiene no quiere que se escriba:
// sin ningún permiso de escritura, o sin el de este usuario.
bool SoloLectura(const std::string& ruta);

// Borra los temporales que dejó en la carpeta un programa cortado a medias
// al cambiar `nombre` (sólo con el cerrojo tomado: nadie más escribe).
void BorraTemporales(const std::string& carpeta, const std::string& nombre);

// Cerrojo consultivo de la carpeta de datos, tomado mientras el juego
// corre. Falso si lo tiene otro programa; sin poder tomarlo por otra causa
// (la carpeta no existe, el sistema no tiene cerrojos) se sigue sin él.
bool BloqueaCarpeta(const std::string& carpeta);
// Verdadero si este programa tiene el cerrojo de esa carpeta.
bool CarpetaPropia(const std::string& carpeta);
