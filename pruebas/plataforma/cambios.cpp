#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plataforma/plataforma.h"

namespace {

// Dos ventanas que se solapan, una con cajas, etiqueta, lista e imagen con
// transparente; la otra, más pequeña, encima.
struct Escena {
  // The windows come before the controls because members are built in this order and destroyed in
  // reverse: each control takes a reference to its window.
  Ventana abajo, encima;
  CajaDibujo caja{abajo};
  Etiqueta etiqueta{abajo};
  Lista lista{abajo};
  CajaImagen imagen{abajo};
  CajaDibujo cajaEncima{encima};
  // Empty until the "ventana nueva" step fills it; "ventana destruida" empties it again.
  std::unique_ptr<Ventana> suelta;

  Escena() {
    abajo.Mueve(0, 0, 200, 150);
    abajo.Imagen.PonColorFondo(ColorRGB(40, 80, 120));
    abajo.Imagen.Limpia();
    caja.Mueve(10, 10, 30, 20);
    caja.Imagen.PonColorFondo(ColorRGB(200, 0, 0));
    caja.Imagen.Limpia();
    etiqueta.Mueve(50, 10, 80, 16);
    etiqueta.Texto = "Hola";
    lista.Mueve(10, 60, 70, 50);
    lista.AgregaLinea("uno");
    lista.AgregaLinea("dos");
    imagen.Mueve(100, 60, 20, 20);
    imagen.Imagen = Superficie(20, 20, ColorRGB(0, 200, 0));
    imagen.Imagen.Limpia();
    // The square has the transparent colour, so the window shows through it and a change behind or
    // in it must be recomposed.
    imagen.Imagen.Caja(5, 5, 10, 10, ColorRGB(255, 0, 255));
    imagen.ConTransparente = true;
    imagen.Transparente = ColorRGB(255, 0, 255);
    encima.Mueve(120, 90, 60, 40);
    encima.Imagen.PonColorFondo(ColorRGB(250, 250, 250));
    encima.Imagen.Limpia();
    cajaEncima.Mueve(5, 5, 20, 10);
    cajaEncima.MarcoFocoAncho = 20;
    cajaEncima.MarcoFocoAlto = 10;
    // The last window shown goes on top, so encima covers part of abajo.
    abajo.Muestra();
    encima.Muestra();
  }
};

// Tras cada cambio, el lienzo puesto al día por zonas es el que se compone
// entero, y todo lo que cambia de un fotograma al siguiente cae dentro de
// las zonas (lo que el escritorio presenta); también a escala, donde las
// zonas son de píxeles de verdad y las ventanas y controles no caen en
// píxeles enteros del diseño.
void CompruebaZonas(double escala) {
  ASSERT_FALSE(IniciaGuion("espera 1000000\n", 200, 150, escala).has_value());
  const int W = static_cast<int>(std::lround(200 * escala)), H = static_cast<int>(std::lround(150 * escala));
  Escena e;
  Superficie lienzo;
  const std::vector<Zona> primera = ComponeCambios(lienzo);
  ASSERT_EQ(primera.size(), 1u);
  EXPECT_EQ(primera[0], (Zona{0, 0, W, H}));
  struct Paso {
    const char* nombre;
    std::function<void()> hace;
    bool algo;  // si cambia algún píxel
  };
  const Paso pasos[] = {
      {"nada", [] {}, false},
      {"dibujo en la ventana", [&] { e.abajo.Imagen.Caja(60, 40, 10, 8, ColorRGB(9, 9, 9)); }, true},
      {"dibujo en una caja", [&] { e.caja.Imagen.PonPixel(3, 4, ColorRGB(0, 0, 255)); }, true},
      {"dibujo tapado por la otra ventana", [&] { e.abajo.Imagen.Caja(150, 100, 5, 5, 0); }, false},
      {"caja movida", [&] { e.caja.Mueve(25, 15); }, true},
      {"caja oculta", [&] { e.caja.Oculta(); }, true},
      {"caja vuelta a mostrar", [&] { e.caja.Muestra(); }, true},
      {"otro texto", [&] { e.etiqueta.Texto = "Adiós"; }, true},
      {"línea seleccionada", [&] { e.lista.Selecciona(1); }, true},
      {"imagen con transparente cambiada", [&] { e.imagen.Imagen.Caja(0, 0, 5, 5, ColorRGB(255, 0, 255)); }, true},
      {"ventana movida", [&] { e.encima.Mueve(100, 70, 60, 40); }, true},
      {"ventana oculta", [&] { e.encima.Oculta(); }, true},
      {"ventana mostrada", [&] { e.encima.Muestra(); }, true},
      {"la de abajo, al frente", [&] { e.abajo.Muestra(); }, true},
      {"foco con marco", [&] { e.encima.Muestra(); e.encima.Foco = &e.cajaEncima; }, true},
      {"ventana nueva", [&] {
         e.suelta = std::make_unique<Ventana>();
         e.suelta->Mueve(30, 30, 40, 40);
         e.suelta->Imagen.Limpia();
         e.suelta->Muestra();
       }, true},
      {"ventana destruida", [&] { e.suelta.reset(); }, true},
      {"fuera de la pantalla", [&] { e.encima.Mueve(180, 140, 60, 40); }, true},
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.nombre);
    Superficie antes;
    ComponePantalla(antes, false);
    p.hace();
    const std::vector<Zona> zonas = ComponeCambios(lienzo);
    Superficie entero;
    ComponePantalla(entero, false);
    ASSERT_EQ(lienzo.Pixeles(), entero.Pixeles());
    int cambiados = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * W + x;
        if (antes.Pixeles()[i] == entero.Pixeles()[i]) continue;
        ++cambiados;
        bool dentro = false;
        for (const Zona& z : zonas)
          dentro = dentro || (x >= z.X && y >= z.Y && x < z.X + z.Ancho && y < z.Y + z.Alto);
        ASSERT_TRUE(dentro) << "(" << x << ", " << y << ") cambia fuera de las zonas";
      }
    EXPECT_EQ(cambiados > 0, p.algo);
    if (std::string(p.nombre) == "nada") {
      EXPECT_TRUE(zonas.empty());
    }
  }
  // Con 'todo', el lienzo entero aunque nada cambie.
  const std::vector<Zona> todo = ComponeCambios(lienzo, true);
  ASSERT_EQ(todo.size(), 1u);
  EXPECT_EQ(todo[0], (Zona{0, 0, W, H}));
}

TEST(ComponeCambios, PoneAlDiaComoLaPantallaEnteraYSoloEnSusZonas) {
  for (double escala : {1.0, 1080 / 779.0, 1.5, 2.0}) {
    SCOPED_TRACE(escala);
    CompruebaZonas(escala);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
