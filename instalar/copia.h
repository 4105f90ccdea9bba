// La copia que expande: un fichero que empieza por la firma SZDD (la
// compresión del disco de distribución) se expande; cualquier otro se copia
// tal cual. Se escribe a un nombre temporal en la carpeta de destino y solo
// al terminar bien toma el nombre instalado: una copia que falla no deja
// medio fichero con ese nombre (y uno anterior queda como estaba).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/sha256.h"

// Errores de la copia, negativos como los de la biblioteca original.
enum ErrorCopia : long long {
  ErrCopiaOrigen = -1,    // no se puede abrir o leer el origen
  ErrCopiaDestino = -2,   // no se puede crear el fichero de destino
  ErrCopiaLectura = -3,   // el comprimido está truncado o dañado
  ErrCopiaEscritura = -4, // no se puede escribir (disco lleno...)
  ErrCopiaMemoria = -5,
  ErrCopiaFormato = -8,   // cabecera SZDD que no se entiende
  ErrCopiaSuma = -9,      // lo copiado no es lo que dice la lista del disco
};

// Lo que ha de salir de una copia: su longitud y su SHA-256.
struct CopiaEsperada {
  std::uint64_t Bytes = 0;
  Resumen256 Suma{};
};

// Rutas del sistema. Devuelve los bytes escritos o un ErrorCopia. Con
// 'esperada', lo copiado que no es eso falla como un comprimido dañado.
long long CopiaExpandida(const std::string& origen, const std::string& destino,
                         const CopiaEsperada* esperada = nullptr);

// El nombre de la lista del disco: una línea por archivo instalado, con su
// SHA-256 en hexadecimal, sus bytes y su nombre instalado, separados por dos
// blancos ("e3b0…b855  0  VACIO.TXT").
inline constexpr char ListaSumas[] = "ZELOR31.SHA";
// La lista leída, por nombre en mayúsculas; nada si está mal escrita (una
// línea que no se entiende o un nombre repetido).
std::optional<std::map<std::string, CopiaEsperada>> LeeSumas(std::string_view texto);

// Los ocho bytes con que empieza un fichero SZDD.
inline constexpr char FirmaSzdd[] = "SZDD\x88\xF0\x27\x33";
