// Tamaño del lienzo del juego y escala a la que se ve en la pantalla.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace plataforma_interno {

// Imagen con canal alfa (0xAARRGGBB), para punteros.
struct ImagenAlfa {
  int Ancho = 0, Alto = 0;
  std::vector<std::uint32_t> Px;
};

// Una escala como fracción, para que los bordes del diseño caigan siempre en
// los mismos píxeles: num / den píxeles de verdad por píxel del diseño.
struct Fraccion {
  int Num = 1, Den = 1;
  double Valor() const { return double(Num) / Den; }
  bool Unidad() const { return Num == Den; }
  bool operator==(const Fraccion&) const = default;
};
// La fracción más sencilla (denominador de hasta 10000) que vale v: las
// escalas que se eligen son altos de pantalla entre altos de lienzo.
Fraccion FraccionDe(double v);
// Redondeo de v · num / den al entero más próximo (la mitad, hacia arriba),
// exacto también con negativos.
inline int Redondea(long long v, int num, int den) {
  const long long a = 2 * v * num + den, b = 2LL * den;
  return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b));
}
// La escala a la que dibujan las superficies que se crean ahora: la pone el
// motor al arrancar, antes de que el juego cree sus ventanas.
Fraccion EscalaDibujo();
void PonEscalaDibujo(Fraccion f);

// La imagen de ancho × alto remuestreada a nw × nh con un filtro de Lanczos
// de tres lóbulos (más ancho al reducir), con el alfa premultiplicado para
// que los bordes no oscurezcan. Un color liso sigue exacto.
ImagenAlfa Remuestrea(const ImagenAlfa& img, int nw, int nh);

// La imagen a 'escala': por vecino más próximo al entero siguiente y, si la
// escala no es entera, reducida de ahí con suavizado (con el alfa
// premultiplicado, para que los bordes no oscurezcan), como el lienzo.
ImagenAlfa EscalaImagen(const ImagenAlfa& img, double escala);

struct Lienzo {
  int Ancho = 0, Alto = 0;
  double Escala = 1;  // píxeles de la pantalla por píxel del lienzo
  bool Exacta() const { return Escala == static_cast<int>(Escala); }
};

// Lo que a quien dibuja le estorba un lienzo de ancho × alto: 0 si nada.
using CosteLienzo = std::function<double(int ancho, int alto)>;
// Por debajo de este coste un lienzo vale como cualquier otro.
constexpr double CosteDespreciable = 0.01;

// La mesa está pensada para unos 768 píxeles de alto: en una pantalla mayor
// el lienzo se agranda hasta parecerse a ese. Con una escala entera que deje
// el lienzo entre 700 y 850 de alto se usa esa (cada píxel, un cuadrado
// exacto); si no, la del alto de 768, fraccionaria. Nunca por debajo de 1 ni
// con un lienzo de menos de 800×600. Si la escala es fraccionaria y 'coste'
// dice que ese lienzo estorba, se busca el alto más cercano a 768, de 720 a
// 816, cuyo lienzo no estorbe (o el que menos). 'forzada' (mayor que 0)
// impone la escala, dentro de ese límite; un lienzo pedido (ancho mayor
// que 0) se respeta y se escala lo que quepa.
Lienzo EligeLienzo(int anchoPantalla, int altoPantalla, double forzada = 0, int anchoPedido = 0,
                   int altoPedido = 0, const CosteLienzo& coste = {});

// Con ventanas propias, píxeles de la pantalla por píxel de una ventana:
// entero, para que cada ventana se vea nítida; 1 hasta unos 1800 de alto y
// 2 en 3840×2160, como suelen escalar los escritorios. 'forzada' (mayor que
// 0) la impone, sin decimales.
int EscalaVentanas(int altoPantalla, double forzada = 0);

// Lee ZELORINA_ESCALA: 0 si no está; -1 si no es un número entre 1 y 8.
double LeeEscala(const char* texto);

// Cómo se ve el lienzo (ancho × alto, 0x00RRGGBB) en un destino de dw × dh
// píxeles a 'escala': ampliado exacto si la escala es entera y llena el
// destino; hacia arriba y fraccionaria, por vecino más próximo al entero
// siguiente y reducido de ahí con suavizado (lo que hace una tarjeta con una
// textura intermedia); si no, el vecino más próximo. Se prepara una vez por
// tamaño y da la imagen fila a fila, solo lo que se pide.
class Ampliacion {
 public:
  void Prepara(int ancho, int alto, int dw, int dh, double escala);
  // Las columnas [x0, x1) y filas [y0, y1) del destino que dependen de la
  // zona del lienzo (zx, zy, zw, zh).
  void Alcance(int zx, int zy, int zw, int zh, int& x0, int& y0, int& x1, int& y1) const;
  // Las columnas [x0, x1) de las filas [y0, y1) del destino, en 0xFFRRGGBB;
  // cada fila, 'paso' píxeles después de la anterior en 'salida'. Sin
  // 'conAlfa', el byte de arriba puede quedar como está en el lienzo (un
  // destino que no lo mira: a escala 1 la copia es entonces una de memoria).
  void Zona(const std::uint32_t* lienzo, int x0, int y0, int x1, int y1, std::uint32_t* salida,
            std::ptrdiff_t paso, bool conAlfa = true);

 private:
  // De una columna (o fila) del destino, las dos del lienzo que mezcla el
  // suavizado y el peso de la segunda, en 256 avos.
  struct Muestra {
    int A = 0, B = 0, Peso = 0;
  };
  struct Eje {
    std::vector<Muestra> muestras;
    // De cada columna (fila) del lienzo, la primera y la última del destino
    // que la usan.
    std::vector<int> primera, ultima;
    void Prepara(int destino, int lienzo, int k);
  };
  // Una fila del lienzo ya suavizada a lo ancho (o la que tiene 'fuente' -1).
  struct FilaMezclada {
    int fuente = -1;
    std::vector<std::uint32_t> px;
  };
  const std::uint32_t* Mezclada(const std::uint32_t* lienzo, int fuente, int x0, int n,
                                int guarda);
  int ancho_ = 0, alto_ = 0, k_ = 1;
  bool exacta_ = true;
  Eje x_, y_;
  // Las muestras de las columnas, por separado, para que el bucle de una
  // fila vaya de varios píxeles a la vez; con la escala exacta, solo 'a_'.
  std::vector<std::uint32_t> a_, b_, peso_;
  // Las dos últimas filas mezcladas: las filas seguidas del destino suelen
  // leer las mismas del lienzo.
  FilaMezclada mezcladas_[2];
  int dw_ = 0, dh_ = 0;
};

}  // namespace plataforma_interno
