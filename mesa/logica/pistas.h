// Rótulo de pistas sobre los botones y teclas, y el totalizador de la tecla +.
#pragma once

#include <functional>
#include <string>

// El rótulo se ha ocultado: no hay pista en curso ni mostrada.
void OlvidaPista();

// El puntero está en (x, y) de un control de pista numero cuya esquina es
// (izquierda, arriba). Verdadero cuando hay que ocultar el rótulo (se ha
// pasado a otro control).
bool PunteroSobrePista(int numero, int izquierda, int arriba, int x, int y);

// Lo que hace el temporizador de pistas en un tic.
struct RotuloPista {
  bool Prepara = false;  // mover el rótulo y escribir en él
  bool Muestra = false;  // y además enseñarlo
  int X = 0, Y = 0, Ancho = 0;
  std::string Texto;     // con un blanco a cada lado
};
// mide da el ancho de un texto en la letra del rótulo.
RotuloPista VencePistas(const std::function<int(const std::string&)>& mide);

// Número con su hueco de signo, como en los textos del juego (" 42", "-3").
std::string NumeroConSigno(long n);

// Texto del totalizador (vacío cuando no procede) y su caja de mensaje.
std::string TextoTeclaMas();
void SacaDatosTeclaMas();
