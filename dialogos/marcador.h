// Marcador de la partida: la hoja de libreta con los puntos de la partida,
// una fila por mano anotada y los totales de las dos parejas.
#pragma once

#include <string>
#include <vector>

class Ventana;

// Modal: vuelve cuando se cierra con su puerta.
void MuestraMarcador();
// El marcador abierto, o nullptr (para las pruebas y los guiones).
Ventana* VentanaMarcador();

// Un texto de la hoja en su sitio (esquina superior izquierda).
struct TextoMarcador {
  int X = 0, Y = 0;
  std::string Texto;
  bool operator==(const TextoMarcador&) const = default;
};

// Lo que se escribe en la hoja, calculado desde Juego. Recalcula los totales
// con SumaTotales y no toca nada más.
struct HojaMarcador {
  std::string Objetivo;               // PuntosPartida; acaba en x = 165, y = 32
  std::vector<TextoMarcador> Textos;  // filas de las manos y totales
  bool ConRaya = false;               // raya de los totales, de 140 a 275
  int YRaya = 0;
};
HojaMarcador CalculaMarcador();
