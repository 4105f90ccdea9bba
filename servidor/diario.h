// Diario de una mesa: un registro JSON por línea, escrito antes de que nadie
// vea lo que cuenta, para que una mesa cortada siga en su última jugada. Cada
// línea lleva delante su comprobación: una línea cortada a medias (el corte
// llegó mientras se escribía) no cuadra y el diario acaba antes de ella.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Diario {
 public:
  virtual ~Diario() = default;
  // Los registros escritos, en orden.
  virtual std::vector<std::string> Lee() = 0;
  // Añade un registro y no vuelve hasta tenerlo guardado. Falso si la mesa
  // ya no es de este servidor (otro tomó su arriendo): no se escribe nada.
  virtual bool Anade(const std::string& registro) = 0;
};

// Línea del diario: 16 cifras del SHA-256 del registro, un blanco, el
// registro y el salto.
std::string LineaDiario(std::string_view registro);
// Falso si la línea (sin el salto) no cuadra con su comprobación.
bool LeeLineaDiario(std::string_view linea, std::string& registro);
// Los registros de un texto de diario, hasta la primera línea que no cuadra;
// `bueno` queda en el largo de lo que cuadra.
std::vector<std::string> LeeTextoDiario(std::string_view texto, std::size_t* bueno = nullptr);

// En un fichero (una mesa alone): se añade con O_APPEND y, si se pide,
// fdatasync tras cada registro. Al abrirlo, un final cortado se recorta.
std::unique_ptr<Diario> DiarioFichero(const std::string& ruta, bool sincroniza);

// En Redis: la lista zel:mesa:CODIGO:diario, y cada registro solo si el
// arriendo zel:mesa:CODIGO:arriendo es de `servidor` (o está libre, y
// entonces se toma). Sin Redis, reintenta hasta que vuelva.
class Redis;
std::unique_ptr<Diario> DiarioRedis(const std::string& host, int puerto, const std::string& codigo,
                                    const std::string& servidor, int arriendoMs);

// Claves de Redis de una mesa.
std::string ClaveArriendo(const std::string& codigo);
std::string ClaveDiario(const std::string& codigo);
inline constexpr const char* ClaveMesas = "zel:mesas";
// Guion de Lua que renueva (o toma, si está libre) el arriendo de una mesa:
// KEYS[1] arriendo, ARGV[1] servidor, ARGV[2] milisegundos. Devuelve 1 si
// el arriendo es de este servidor, 0 si es de otro.
extern const char* const GuionArriendo;
