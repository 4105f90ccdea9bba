// Mesa de pruebas: motor sin pantalla, hojas de dibujos sintéticas (cada
// píxel dice de dónde viene) y una presentación que anota cada fotograma.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/estado.h"
#include "reglas/posiciones.h"
#include "mesa/mesa.h"
#include "mesa/presentacion_mesa.h"
#include "plataforma/plataforma.h"

struct PresentacionAnota : PresentacionMesa {
  int ancho = 800, alto = 600;
  struct Punto {
    int x, y;
    bool operator==(const Punto&) const = default;
  };
  std::vector<Punto> posicionesMover;  // sitio del sprite en cada fotograma
  // Fotogramas en que una esquina del sprite no deja ver la mesa de debajo.
  int esquinasTapadas = 0;
  void TamanoPantalla(int& a, int& h) override {
    a = ancho;
    h = alto;
  }
  void Refresca() override {
    const CajaDibujo& m = LaMesa().Pic_Mover;
    if (m.Visible && (posicionesMover.empty() ||
                      !(posicionesMover.back() == Punto{m.X, m.Y})))
      posicionesMover.push_back({m.X, m.Y});
    if (m.Visible) {
      const Superficie& mesa = LaMesa().Imagen;
      for (int x : {0, m.Ancho - 1})
        for (int y : {0, m.Alto - 1})
          if (m.Imagen.Pixel(x, y) != mesa.Pixel(m.X + x, m.Y + y)) {
            ++esquinasTapadas;
            return;
          }
    }
  }
  std::function<void()> alDormir;  // en cada pausa, lo que se ve mientras dura
  void Duerme(int) override {
    if (alDormir) alDormir();
  }
};

// Mármol con un color distinto en cada píxel, para que un borrado mal hecho
// se note en cualquier sitio.
inline Superficie MarmolSintetico() {
  Superficie s(320, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) s.PonPixel(x, y, ColorRGB(x & 255, y, 64 + (x >> 8)));
  return s;
}

// Hoja de fichas: las máscaras negras dentro de la ficha salvo sus esquinas,
// las caras de un color por celda.
inline Superficie DibujosSinteticos() {
  Superficie s(553, 157, ColorRGB(255, 255, 255));
  auto celda = [&](int x, int y, int w, int h, Color cara) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const bool esquina = (i == 0 || i == w - 1) && (j == 0 || j == h - 1);
        s.PonPixel(x + i, y + 80 + j, esquina ? ColorRGB(255, 255, 255) : 0);
        s.PonPixel(x + i, y + j, esquina ? 0 : cara);
      }
  };
  for (int k = 0; k < 7; ++k) celda(44 * k, 0, 44, 77, ColorRGB(250, 240, 10 * k));
  celda(310, 0, 40, 77, ColorRGB(240, 230, 200));
  celda(352, 0, 40, 77, ColorRGB(230, 240, 200));
  celda(395, 0, 77, 40, ColorRGB(220, 240, 210));
  celda(474, 0, 77, 40, ColorRGB(240, 220, 210));
  // Dorsos: cara en y 41/62, máscara en x + 81 en las mismas filas.
  auto dorso = [&](int x, int y, int w, int h, Color cara) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        s.PonPixel(x + i, y + j, cara);
        s.PonPixel(x + 81 + i, y + j, 0);
      }
  };
  dorso(395, 41, 17, 38, ColorRGB(20, 60, 120));
  dorso(414, 41, 36, 17, ColorRGB(20, 70, 120));
  dorso(452, 41, 17, 38, ColorRGB(20, 80, 120));
  dorso(414, 62, 36, 17, ColorRGB(20, 90, 120));
  return s;
}

inline Superficie PuntosSinteticos(int lado, int paso, int ancho, int alto) {
  Superficie s(ancho, alto, ColorRGB(255, 255, 255));
  for (int fila = 0; fila < 2; ++fila)
    for (int p = 1; p <= 6; ++p)
      s.Caja(lado * (p - 1), paso * fila, lado, lado,
             ColorRGB(30 * p, 100 * fila, 90));
  return s;
}

class MesaPrueba : public ::testing::Test {
 protected:
  PresentacionAnota pres;

  void Prepara(int ancho, int alto) {
    static bool iniciada = false;
    if (!iniciada) {
      IniciaGuion("espera 100000000\n", 1366, 768);
      iniciada = true;
    }
    pres = PresentacionAnota{};
    pres.ancho = ancho;
    pres.alto = alto;
    Pres = &pres;
    Juego = RegistroJuego{};
    Juego.Velocidad = 100;
    Juego.Sonido = 2;
    Juego.FichasPuestas = 1;
    for (int p = 1; p <= 4; ++p) {
      Juego.FichasJugador[p] = p == 4 ? 2 : 1;
      Juego.Nombres[p] = "Jugador" + std::to_string(p);
      for (int s = 1; s <= 7; ++s) Juego.Fichas[1][s][p] = SinPinta;
    }
    Mesa& m = LaMesa();
    m.Pic_Mover.Oculta();
    m.Marmol = MarmolSintetico();
    m.Pic_Dibujos = DibujosSinteticos();
    m.Pic_PunNeg = PuntosSinteticos(30, 30, 180, 60);
    m.Pic_Puntitos = PuntosSinteticos(16, 17, 160, 43);
    m.Pic_Puntitos.Caja(97, 0, 42, 21, ColorRGB(200, 200, 250));
    m.Pic_Puntitos.Caja(97, 22, 42, 21, ColorRGB(200, 250, 200));
    m.Pic_Puntitos.Caja(140, 0, 20, 42, ColorRGB(250, 200, 200));
    CalculaPosiciones();
    PreparaMesa();
  }
  void SetUp() override { Prepara(800, 600); }
  void TearDown() override { Pres = &PresentacionNula(); }

  // Rectángulo de la mesa como vector de píxeles, para comparar.
  static std::vector<Color> Recorte(const Superficie& s, int x, int y, int w,
                                    int h) {
    std::vector<Color> v;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) v.push_back(s.Pixel(x + i, y + j));
    return v;
  }
  static bool IgualAlMarmol(int x, int y, int w, int h) {
    const Mesa& m = LaMesa();
    return Recorte(m.Imagen, x, y, w, h) == Recorte(m.Pic_Marmol, x, y, w, h);
  }
};
