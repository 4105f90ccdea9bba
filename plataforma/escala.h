// Tamaño del lienzo del juego y escala a la que se ve en la pantalla.
#pragma once

#include <cstdint>
#include <vector>

namespace plataforma_interno {

// Imagen con canal alfa (0xAARRGGBB), para punteros.
struct ImagenAlfa {
  int Ancho = 0, Alto = 0;
  std::vector<std::uint32_t> Px;
};

// La imagen a 'escala': por vecino más próximo al entero siguiente y, si la
// escala no es entera, reducida de ahí con suavizado (con el alfa
// premultiplicado, para que los bordes no oscurezcan), como el lienzo.
ImagenAlfa EscalaImagen(const ImagenAlfa& img, double escala);

struct Lienzo {
  int Ancho = 0, Alto = 0;
  double Escala = 1;  // píxeles de la pantalla por píxel del lienzo
  bool Exacta() const { return Escala == static_cast<int>(Escala); }
};

// La mesa está pensada para unos 768 píxeles de alto: en una pantalla mayor
// el lienzo se agranda hasta parecerse a ese. Con una escala entera que deje
// el lienzo entre 700 y 850 de alto se usa esa (cada píxel, un cuadrado
// exacto); si no, la del alto de 768, fraccionaria. Nunca por debajo de 1 ni
// con un lienzo de menos de 800×600. 'forzada' (mayor que 0) impone la
// escala, dentro de ese límite; un lienzo pedido (ancho mayor que 0) se
// respeta y se escala lo que quepa.
Lienzo EligeLienzo(int anchoPantalla, int altoPantalla, double forzada = 0, int anchoPedido = 0,
                   int altoPedido = 0);

// Con ventanas propias, píxeles de la pantalla por píxel de una ventana:
// entero, para que cada ventana se vea nítida; 1 hasta unos 1800 de alto y
// 2 en 3840×2160, como suelen escalar los escritorios. 'forzada' (mayor que
// 0) la impone, sin decimales.
int EscalaVentanas(int altoPantalla, double forzada = 0);

// Lee ZELORINA_ESCALA: 0 si no está; -1 si no es un número entre 1 y 8.
double LeeEscala(const char* texto);

}  // namespace plataforma_interno
