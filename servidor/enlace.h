// El enlace entre el proceso principal del servidor y el proceso de cada
// mesa: un par de sockets locales con tramas de cabecera fija. Lo que va
// dentro de cada trama es un mensaje de cliente ya leído (de ida) o el texto
// que se manda tal cual a una conexión (de vuelta).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace enlace {

// Tipo de trama. De la mesa al principal: Envia, Cierra, Fin.
// Del principal a la mesa: Mensaje, Cerrada.
enum : char {
  Mensaje = 'M',  // conexión -> mesa: texto de un mensaje de cliente
  Cerrada = 'C',  // la conexión se cerró (o pasó a otra mesa)
  Envia = 'E',    // mesa -> conexión: texto que se manda
  Cierra = 'X',   // mesa -> conexión: se cierra, con el motivo en el texto
  Fin = 'F',      // la mesa acabó y su proceso termina
  Perdida = 'P',  // la mesa perdió su arriendo: otro servidor la lleva
};

// Cabecera: largo del texto (4 bytes), conexión (8) y tipo (1).
inline constexpr std::size_t Cabecera = 13;
// Texto de una trama como mucho: los mensajes de cliente tienen su tope; los
// de la mesa, una foto de la partida entera.
inline constexpr std::uint32_t TopeTrama = 1u << 20;

inline std::string Trama(char tipo, std::uint64_t conexion, const std::string& texto) {
  std::string t(Cabecera + texto.size(), '\0');
  const auto n = static_cast<std::uint32_t>(texto.size());
  std::memcpy(&t[0], &n, 4);
  std::memcpy(&t[4], &conexion, 8);
  t[12] = tipo;
  std::memcpy(&t[Cabecera], texto.data(), texto.size());
  return t;
}

struct Cab {
  std::uint32_t largo = 0;
  std::uint64_t conexion = 0;
  char tipo = 0;
};
inline Cab LeeCabecera(const char* p) {
  Cab c;
  std::memcpy(&c.largo, p, 4);
  std::memcpy(&c.conexion, p + 4, 8);
  c.tipo = p[12];
  return c;
}

}  // namespace enlace
