// La copia que expande: un fichero que empieza por la firma SZDD (la
// compresión del disco de distribución) se expande; cualquier otro se copia
// tal cual. Se escribe a un nombre temporal en la carpeta de destino y solo
// al terminar bien toma el nombre instalado: una copia que falla no deja
// medio fichero con ese nombre (y uno anterior queda como estaba).
#pragma once

#include <string>

// Errores de la copia, negativos como los de la biblioteca original.
enum ErrorCopia : long long {
  ErrCopiaOrigen = -1,    // no se puede abrir o leer el origen
  ErrCopiaDestino = -2,   // no se puede crear el fichero de destino
  ErrCopiaLectura = -3,   // el comprimido está truncado o dañado
  ErrCopiaEscritura = -4, // no se puede escribir (disco lleno...)
  ErrCopiaMemoria = -5,
  ErrCopiaFormato = -8,   // cabecera SZDD que no se entiende
};

// Rutas del sistema. Devuelve los bytes escritos o un ErrorCopia.
long long CopiaExpandida(const std::string& origen, const std::string& destino);

// Los ocho bytes con que empieza un fichero SZDD.
inline constexpr char FirmaSzdd[] = "SZDD\x88\xF0\x27\x33";
