// Ficheros que no se pierden a medias: abrir sin bloquearse y cambiar un
// fichero entero de una vez. Lo usan el juego y el instalador, que no
// comparten nada más. Las funciones que fallan devuelven errno (0 si bien).
#pragma once

#include <string>

// Abre un fichero que ha de ser regular sin quedarse nunca bloqueado: una
// FIFO, un dispositivo o una carpeta con ese nombre se rechaza antes de
// abrirlo en modo bloqueante (errno EINVAL). Descriptor, o -1 con errno.
int AbreRegular(const std::string& ruta, int banderas, int modo = 0);

// Escribe todo en fd, reintentando si el sistema corta la escritura.
int EscribeTodo(int fd, const std::string& contenido);

// Qué se hace si la ruta es un enlace simbólico.
enum class EnlaceFinal {
  Seguir,     // se escribe el fichero al que apunta (los ajustes del jugador)
  Sustituir,  // el enlace se cambia por el fichero: el texto no sale de la carpeta
};

// Cambia el fichero por uno con el contenido, de una vez: un temporal de
// nombre único junto al destino, fsync, rename y fsync de la carpeta. Los
// permisos del fichero anterior se conservan. Un fallo deja el anterior y
// ningún temporal.
int EscribeFichero(const std::string& ruta, const std::string& contenido,
                   EnlaceFinal enlace = EnlaceFinal::Seguir);
