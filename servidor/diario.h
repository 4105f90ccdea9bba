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
  // ya no es de este proceso (otro la tomó): no se escribe nada.
  virtual bool Anade(const std::string& registro) = 0;
  // La mesa acabó (o se abandonó): su diario se archiva y ya no se reanuda.
  virtual void Archiva() = 0;
};

// Línea del diario: 16 cifras del SHA-256 del registro, un blanco, el
// registro y el salto.
std::string LineaDiario(std::string_view registro);
// Falso si la línea (sin el salto) no cuadra con su comprobación.
bool LeeLineaDiario(std::string_view linea, std::string& registro);
// Los registros de un texto de diario, hasta la primera línea que no cuadra;
// `bueno` queda en el largo de lo que cuadra.
std::vector<std::string> LeeTextoDiario(std::string_view texto, std::size_t* bueno = nullptr);

// En un fichero (un servidor solo): se añade con O_APPEND y, si se pide,
// fdatasync tras cada registro. Al abrirlo, un final cortado se recorta. Al
// archivarse, el fichero pasa a la carpeta `archivo`.
std::unique_ptr<Diario> DiarioFichero(const std::string& ruta, bool sincroniza,
                                      const std::string& archivo);

// En Redis (servidor/compartido.h): cada registro solo si la mesa sigue
// siendo de este proceso (`servidor` y su `epoca`) y en el lugar que le toca.
// Sin Redis, reintenta hasta que vuelva. Archivado, caduca a los `dias`.
std::unique_ptr<Diario> DiarioRedis(const std::string& host, int puerto, const std::string& codigo,
                                    const std::string& servidor, long long epoca, int arriendoMs,
                                    int dias);
