// Lo que un cliente manda a una mesa en red, leído y comprobado antes de que
// llegue a ninguna mesa: tamaño, forma, tipos y rangos. Lo comparten el
// servidor y el juego (que es su cliente); el turno, la ficha y el token de
// cada asiento los comprueba la mesa, que es quien los conoce.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace protocolo {

// Versión del protocolo: la dice el saludo del servidor y la pide el hola del
// cliente. Cambia cuando un mensaje cambia de forma.
inline constexpr int Version = 1;
// Bytes de un mensaje de cliente como mucho; uno mayor se rechaza sin leerlo.
inline constexpr std::size_t TopeMensaje = 4096;
// Anidamiento de un mensaje: un objeto con los ajustes dentro y la ficha.
inline constexpr int TopeAnidamiento = 3;
// Letras de los códigos de mesa: sin las que se confunden (0/O, 1/I/L).
inline constexpr std::string_view LetrasCodigo = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t LargoCodigo = 6;
inline constexpr std::size_t LargoToken = 32;  // cifras hexadecimales
inline constexpr int TopePlazo = 600;          // segundos por jugada como mucho
inline constexpr int TopePuntos = 999;         // puntos de la partida como mucho

enum class Tipo {
  Hola,       // version
  Crear,      // nombre, asiento, ajustes, plazo
  Unirse,     // codigo, nombre, asiento
  Volver,     // codigo, asiento, token
  Maquina,    // token, asiento, nivel: el creador sienta al ordenador
  Empezar,    // token: el creador empieza la partida
  Jugar,      // token, jugada, ficha [a, b], lado (0 sin decir)
  Pasar,      // token, jugada
  Salidor,    // token, jugador: quién sale, cuando se elige en cada mano
  Responder,  // token, seguir: jugar o no con cinco dobles
  Dejar,      // token: la persona deja el asiento al ordenador
};

// Reglas de la mesa, con los valores de la ventana de ajustes (desde 1).
struct Reglas {
  int SentidoJuego = 1;
  int CincoDobles = 1;
  int PrimeraMano = 1;
  int SistemaAnotacion = 1;
  int PuntosGanador = 1;
  int EmpateGana = 1;
  int EmpateSale = 1;
  int TurnoSalida = 1;
  int PuntosPartida = 30;
  bool operator==(const Reglas&) const = default;
};

struct Mensaje {
  Tipo tipo = Tipo::Hola;
  int version = 0;
  std::string codigo, nombre, token;
  int asiento = 0;   // 1..4
  int nivel = 50;    // 0..100
  int jugada = 0;    // número de la jugada a la que responde
  int a = 0, b = 0;  // pintas de la ficha
  int lado = 0;      // 1, 2, o 0 sin decir
  int jugador = 0;   // 1..4
  bool seguir = false;
  int plazo = 0;     // segundos por jugada; 0 sin plazo
  Reglas reglas;
};

struct Lectura {
  bool ok = false;
  Mensaje m;
  std::string error;  // en español, para devolverlo al cliente
};

// Lee un mensaje de cliente. Nunca lanza: lo que no es un mensaje válido
// vuelve con ok falso y el motivo.
Lectura LeeMensaje(std::string_view texto);

// Nombre del tipo en el protocolo ("jugar"...).
const char* NombreTipo(Tipo t);
// Verdadero si el texto es un código de mesa bien formado.
bool CodigoValido(std::string_view c);
// Verdadero si el texto es un token bien formado.
bool TokenValido(std::string_view t);

}  // namespace protocolo
