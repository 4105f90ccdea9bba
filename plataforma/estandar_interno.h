// Piezas de dibujo de los controles estándar, compartidas entre sus
// ficheros. Solo las incluye plataforma/.
#pragma once

#include "plataforma/estandar.h"

namespace estandar_interno {

constexpr Color Gris = ColorRGB(192, 192, 192), GrisOscuro = ColorRGB(128, 128, 128),
                GrisClaro = ColorRGB(223, 223, 223), Blanco = ColorRGB(255, 255, 255),
                Negro = 0, AzulMarca = ColorRGB(0, 0, 128);

// Borde de botón: luz arriba y a la izquierda, sombra abajo y a la derecha,
// dos píxeles; hundido, al revés.
void MarcoRealzado(Superficie& s, int x, int y, int w, int h);
void MarcoHundido(Superficie& s, int x, int y, int w, int h);
// El de una ventana: gris y blanco de luz, negro y gris oscuro de sombra.
void MarcoVentana(Superficie& s, int x, int y, int w, int h);
// Rectángulo de puntos del foco.
void Punteado(Superficie& s, int x, int y, int w, int h);
// Triángulo de flecha (arriba o abajo) centrado en (cx, cy).
void Flecha(Superficie& s, int cx, int cy, bool abajo, Color c);

// Dibujo de caracteres: cada letra es un color de la paleta y '.' deja el
// fondo (K negro, k gris oscuro, g gris, W blanco, Y amarillo, y amarillo
// oscuro, V verde, A azul).
void PintaDibujo(Superficie& s, int x, int y, const char* const* filas, int n);
enum class Dibujo { CarpetaCerrada, CarpetaAbierta, Disquete, DiscoDuro };
void PintaIcono(Superficie& s, int x, int y, Dibujo d);

// Barra de desplazamiento vertical con flechas de 16 píxeles.
struct Barra {
  int X = 0, Y = 0, Ancho = 16, Alto = 0;
  int Total = 0, Visibles = 1, Primera = 0;
  int PulgarY() const;
  int AltoPulgar() const;
  // -1 flecha de arriba, 1 de abajo, -2 pista sobre el pulgar, 2 bajo él,
  // 0 el pulgar; 9 fuera.
  int Zona(int x, int y) const;
  // Primera fila para el pulgar con su borde de arriba en y.
  int PrimeraPara(int y) const;
  void Pinta(Superficie& s) const;
};

// Ajusta 'primera' para que 'fila' quede a la vista.
int ALaVista(int fila, int primera, int visibles, int total);

}  // namespace estandar_interno
