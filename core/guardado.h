// Lo que toca el disco para no perder nada: abrir sin bloquearse, cambiar un
// fichero entero de una vez, grabar en segundo plano y el cerrojo de la
// carpeta de datos. Las funciones que fallan devuelven errno (0 si bien).
#pragma once

#include <string>

// Abre un fichero que ha de ser regular sin quedarse nunca bloqueado: una
// FIFO, un dispositivo o una carpeta con ese nombre se rechaza antes de
// abrirlo en modo bloqueante (errno EINVAL). Descriptor, o -1 con errno.
int AbreRegular(const std::string& ruta, int banderas, int modo = 0);

// Escribe todo en fd, reintentando si el sistema corta la escritura.
int EscribeTodo(int fd, const std::string& contenido);

// Cambia el fichero por uno con el contenido, de una vez: un temporal de
// nombre único junto al destino, fsync, rename y fsync de la carpeta. Si la
// ruta es un enlace simbólico se escribe el fichero al que apunta, y los
// permisos del fichero anterior se conservan. Un fallo deja el anterior.
int EscribeFichero(const std::string& ruta, const std::string& contenido);

// Lo mismo en segundo plano y en orden, sin que espere quien lo pide; si se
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
