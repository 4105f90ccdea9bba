// Dibujo con suavizado: cada píxel se muestrea en una rejilla de 4×4 y las
// formas son funciones de distancia con signo, así los bordes, las uniones y
// los contornos salen limpios y el resultado es idéntico en cada ejecución.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // 0..1, sin premultiplicar
};

Rgba Col(int r, int g, int b, float a = 1.0f);
Rgba Mezcla(Rgba a, Rgba b, float t);
Rgba Aclara(Rgba c, float t);    // hacia blanco
Rgba Oscurece(Rgba c, float t);  // hacia negro
float Limita(float v, float lo = 0.0f, float hi = 1.0f);
float Suave(float a, float b, float x);  // smoothstep

// Distancia con signo (negativa dentro), en píxeles del dibujo.
using Sdf = std::function<float(float, float)>;
using Pintura = std::function<Rgba(float, float)>;

Sdf Circulo(float cx, float cy, float r);
Sdf Elipse(float cx, float cy, float rx, float ry);
Sdf Caja(float x0, float y0, float x1, float y1, float radio = 0.0f);
Sdf Capsula(float ax, float ay, float bx, float by, float r);
Sdf Poligono(std::vector<std::pair<float, float>> p);
Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> v);
Sdf UnionSuave(Sdf a, Sdf b, float k);
Sdf Interseccion(Sdf a, Sdf b);
Sdf Resta(Sdf a, Sdf b);
Sdf Engorda(Sdf a, float r);
Sdf Contorno(Sdf a, float grosor);  // banda centrada en el borde
Sdf Rota(Sdf a, float cx, float cy, float grados);
Sdf Desplaza(Sdf a, float dx, float dy);
Sdf Espejo(Sdf a, float eje_x);  // refleja en horizontal sobre x = eje_x
// Arco de circunferencia entre dos ángulos (grados, sentido horario en
// pantalla, 0 = derecha), de grosor dado.
Sdf Arco(float cx, float cy, float r, float desde, float hasta, float grosor);

// Los dibujos se hacen a una escala entera: el mismo dibujo, en las mismas
// coordenadas (las del juego a escala 1), con Escala() píxeles por cada uno.
// Las hojas de más escala sirven a las pantallas grandes.
int Escala();
void PonEscala(int k);

// Imagen de 8 bits RGBA. Su tamaño y las coordenadas de Compone, Copia y
// Rellena son del dibujo (a escala 1); Ancho, Alto, En y Pon, de sus píxeles,
// Escala() veces más.
struct Imagen {
  int Ancho = 0, Alto = 0;
  std::vector<std::uint8_t> Px;  // RGBA
  Imagen() = default;
  Imagen(int w, int h, Rgba fondo = {});
  // De w × h píxeles, a cualquier escala.
  static Imagen Pixeles(int w, int h, Rgba fondo = {});
  std::uint8_t* En(int x, int y) { return &Px[(static_cast<std::size_t>(y) * Ancho + x) * 4]; }
  const std::uint8_t* En(int x, int y) const {
    return &Px[(static_cast<std::size_t>(y) * Ancho + x) * 4];
  }
  void Pon(int x, int y, int r, int g, int b, int a = 255);
  // Compone src encima (alfa) en (dx, dy).
  void Compone(const Imagen& src, int dx, int dy);
  // Copia tal cual un rectángulo de src.
  void Copia(const Imagen& src, int sx, int sy, int w, int h, int dx, int dy);
  void Rellena(int x, int y, int w, int h, Rgba c);
};

class Lienzo {
 public:
  static constexpr int S = 4;
  Lienzo(int w, int h, Rgba fondo = {});
  int Ancho() const { return w_; }
  int Alto() const { return h_; }

  void Pinta(const Sdf& forma, Rgba c);
  void Pinta(const Sdf& forma, const Pintura& p);
  // La pintura recibe la distancia y decide también el alfa: sombras,
  // halos y degradados que siguen al borde.
  void PintaCampo(const Sdf& forma, const std::function<Rgba(float d, float x, float y)>& f,
                  float margen = 0.0f);
  void Sombra(const Sdf& forma, float dx, float dy, float difuso, float alfa);
  // Todo el lienzo con una pintura por píxel (fondos, texturas).
  void Llena(const Pintura& p);

  // Texto con una de las fuentes Liberation. (x, y) es la esquina superior
  // izquierda de la caja de la línea; alineado: 0 izquierda, 1 centro,
  // 2 derecha respecto a x.
  void Texto(const std::string& utf8, const std::string& fuente, float px, float x, float y,
             const Pintura& p, int alineado = 0);
  void Texto(const std::string& utf8, const std::string& fuente, float px, float x, float y,
             Rgba c, int alineado = 0);
  static float AnchoTexto(const std::string& utf8, const std::string& fuente, float px);

  // A la escala con la que se hizo el lienzo.
  Imagen Reduce() const;

 private:
  void Mezcla(std::size_t i, Rgba c, float cobertura);
  int w_, h_, k_;    // tamaño del dibujo y su escala
  std::vector<float> m_;  // premultiplicado, (w·k·S)×(h·k·S)×4
};

// Libera las fuentes abiertas por Texto.
void CierraFuentes();

// Escribe PNG (RGB si alfa es false) con zlib a nivel fijo.
std::vector<std::uint8_t> CodificaPng(const Imagen& im, bool alfa);
