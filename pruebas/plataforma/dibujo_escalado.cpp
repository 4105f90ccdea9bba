// El dibujo a la escala de la pantalla: las superficies reciben coordenadas
// del diseño y dibujan en sus píxeles de verdad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plataforma/escala.h"
#include "plataforma/interno.h"
#include "plataforma/plataforma.h"
#include "plataforma/punteros.h"
#include "recursos/recursos.h"

namespace {

using plataforma_interno::FraccionDe;
using plataforma_interno::Redondea;

// Las escalas que dan las pantallas de verdad: 1920×1080, 1280×1024 y
// 1600×900 (fraccionarias), una media y las enteras de 2560×1440 y 3840×2160.
const double Escalas[] = {1080 / 779.0, 1024 / 763.0, 900 / 779.0, 1.5, 2, 3};

void Arranca(double escala, int ancho = 200, int alto = 150) {
  ASSERT_FALSE(IniciaGuion("espera 1000000\n", ancho, alto, escala).has_value());
}

Color En(const Superficie& s, int x, int y) {
  return s.Pixeles()[static_cast<std::size_t>(y) * s.AnchoPixeles() + x];
}

TEST(DibujoEscalado, LaEscalaEsLaFraccionDeLosAltos) {
  struct Caso {
    double valor;
    int num, den;
  };
  for (const Caso& c : {Caso{1080 / 779.0, 1080, 779}, Caso{1.5, 3, 2}, Caso{3, 3, 1},
                        Caso{900 / 768.0, 75, 64}, Caso{1, 1, 1}, Caso{1.25, 5, 4}}) {
    SCOPED_TRACE(c.valor);
    const auto f = FraccionDe(c.valor);
    EXPECT_EQ(f.Num, c.num);
    EXPECT_EQ(f.Den, c.den);
  }
  // Redondeo a la mitad hacia arriba, también con negativos.
  EXPECT_EQ(Redondea(1, 3, 2), 2);
  EXPECT_EQ(Redondea(-1, 3, 2), -1);
  EXPECT_EQ(Redondea(-3, 3, 2), -4);
  EXPECT_EQ(Redondea(779, 1080, 779), 1080);
}

// Cajas de todos los anchos, pegadas, cubren todos los píxeles sin hueco ni
// solape: cada una, de su color, con el ancho redondeado por abajo o por
// arriba; las líneas a lo largo o a lo ancho son cajas como esas.
TEST(DibujoEscalado, LasCajasPegadasCubrenSusPixelesSinHuecos) {
  const int anchos[] = {1, 2, 3, 1, 5, 1, 1, 7, 2, 13, 1, 4};
  for (double escala : Escalas) {
    SCOPED_TRACE(escala);
    Arranca(escala);
    Superficie s(60, 60, ColorRGB(1, 2, 3));
    s.Limpia();
    int x = 0, n = 0;
    for (int w : anchos) {
      int y = 0;
      for (int h : anchos) {
        const Color c = ColorRGB(10 + n % 200, n / 200 + 7, 99);
        ++n;
        if (w == 1 && h > 1)
          s.Linea(x, y, x, y + h - 1, c);  // vertical
        else if (h == 1 && w > 1)
          s.Linea(x, y, x + w - 1, y, c);  // horizontal
        else if (w == 1 && h == 1)
          s.PonPixel(x, y, c);
        else
          s.Caja(x, y, w, h, c);
        y += h;
      }
      x += w;
    }
    const int lado = x;
    ASSERT_EQ(s.AnchoPixeles(), static_cast<int>(std::lround(60 * escala)));
    const int fin = Redondea(lado, FraccionDe(escala).Num, FraccionDe(escala).Den);
    for (int py = 0; py < fin; ++py)
      for (int px = 0; px < fin; ++px)
        ASSERT_NE(En(s, px, py), ColorRGB(1, 2, 3)) << "hueco en (" << px << ", " << py << ")";
    // Cada caja, un rectángulo de su ancho a escala.
    n = 0;
    x = 0;
    for (int w : anchos) {
      int y = 0;
      for (int h : anchos) {
        const Color c = ColorRGB(10 + n % 200, n / 200 + 7, 99);
        ++n;
        int cuenta = 0;
        for (int py = 0; py < s.AltoPixeles(); ++py)
          for (int px = 0; px < s.AnchoPixeles(); ++px) cuenta += En(s, px, py) == c;
        const int fw = Redondea(x + w, FraccionDe(escala).Num, FraccionDe(escala).Den) -
                       Redondea(x, FraccionDe(escala).Num, FraccionDe(escala).Den);
        const int fh = Redondea(y + h, FraccionDe(escala).Num, FraccionDe(escala).Den) -
                       Redondea(y, FraccionDe(escala).Num, FraccionDe(escala).Den);
        EXPECT_GE(fw, static_cast<int>(std::floor(w * escala)));
        EXPECT_LE(fw, static_cast<int>(std::ceil(w * escala)));
        EXPECT_EQ(cuenta, fw * fh) << w << "×" << h << " en (" << x << ", " << y << ")";
        y += h;
      }
      x += w;
    }
  }
}

// Una ventana fuera de los píxeles enteros dibuja un marco de un píxel
// alrededor de su caja de dibujo; compuestos en el lienzo, el marco y la
// caja se tocan sin hueco y sin que la caja lo pise, y lo que tiene la caja
// llega tal cual, píxel a píxel, sin estirarlo para que quepa.
TEST(DibujoEscalado, LaCajaDeUnControlCasaConElMarcoDeSuVentana) {
  const Color gris = ColorRGB(192, 192, 192), negro = ColorRGB(0, 0, 0);
  for (double escala : Escalas) {
    for (int cx : {13, 14, 16}) {
      SCOPED_TRACE(::testing::Message() << escala << ", caja en x " << cx);
      Arranca(escala);
      Ventana v;
      v.Mueve(7, 5, 120, 90);
      v.Imagen.PonColorFondo(gris);
      v.Imagen.Limpia();
      CajaDibujo c(v);
      c.Mueve(cx, 9, 31, 17);
      // Rayas de un píxel del diseño, de colores que no se repiten.
      for (int x = 0; x < 31; ++x) c.Imagen.Caja(x, 0, 1, 17, ColorRGB(200, 10 + 7 * x, 30));
      v.Imagen.Rectangulo(cx - 1, 8, 33, 19, negro);
      v.Muestra();
      Superficie l;
      ComponePantalla(l, false);
      // Dónde cae la caja en el lienzo: el primer píxel de su primer color.
      int ax = -1, ay = -1;
      for (int py = 0; py < l.AltoPixeles() && ax < 0; ++py)
        for (int px = 0; px < l.AnchoPixeles() && ax < 0; ++px)
          if (En(l, px, py) == c.Imagen.Pixeles()[0]) ax = px, ay = py;
      ASSERT_GE(ax, 0);
      const int w = c.Imagen.AnchoPixeles(), h = c.Imagen.AltoPixeles();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(En(l, ax + x, ay + y), c.Imagen.Pixeles()[static_cast<std::size_t>(y) * w + x])
              << x << ", " << y;
      // Alrededor, el marco negro entero.
      for (int y = -1; y <= h; ++y) {
        ASSERT_EQ(En(l, ax - 1, ay + y), negro) << y;
        ASSERT_EQ(En(l, ax + w, ay + y), negro) << y;
      }
      for (int x = -1; x <= w; ++x) {
        ASSERT_EQ(En(l, ax + x, ay - 1), negro) << x;
        ASSERT_EQ(En(l, ax + x, ay + h), negro) << x;
      }
    }
  }
}

// El fondo de la caja de un botón se hace aparte, del tamaño del botón, con
// lo que haya en su sitio: aunque la caja, en su sitio, tenga un píxel más,
// el fondo la cubre entera (no queda una raya del color liso).
TEST(DibujoEscalado, ElFondoDelTamanoDeUnaCajaLaCubreEnSuSitio) {
  const Color rojo = ColorRGB(200, 20, 20);
  for (double escala : Escalas) {
    for (int y : {0, 4, 5, 80}) {
      SCOPED_TRACE(::testing::Message() << escala << ", caja en y " << y);
      Arranca(escala);
      Ventana v;
      v.Mueve(0, 0, 200, 150);
      CajaDibujo c(v);
      c.Mueve(85, y, 50, 39);
      Superficie fondo(50, 39, rojo);
      fondo.Limpia();
      c.Imagen.PonImagenFondo(fondo);
      c.Imagen.Limpia();
      for (std::size_t i = 0; i < c.Imagen.Pixeles().size(); ++i)
        ASSERT_EQ(c.Imagen.Pixeles()[i], rojo) << "píxel " << i << " de " << c.Imagen.AnchoPixeles();
    }
  }
}

// Las letras se dibujan a su tamaño por la escala, sin que cambien sus
// medidas en el diseño: la tinta crece con la escala y no es un borrón
// (la mayor parte de su trazo es negro del todo).
TEST(DibujoEscalado, LasLetrasCrecenConLaEscalaYSusMedidasNo) {
  const Fuente f{"Arial", 9, true, false};
  const std::string texto = "Jugador 4: Mañana";
  int anchoDiseno = -1;
  auto tinta = [&](double escala, int& ancho, int& alto, double& negras) {
    Arranca(escala);
    const int w0 = Superficie::AnchoTexto(texto, f), h0 = Superficie::AltoTexto(f);
    if (anchoDiseno < 0) anchoDiseno = w0;
    EXPECT_EQ(w0, anchoDiseno) << "el ancho del diseño es el de escala 1";
    EXPECT_GT(h0, 0);
    Superficie s(w0 + 20, h0 + 10, ColorRGB(255, 255, 255));
    s.Limpia();
    s.Texto(5, 5, texto, f, 0);
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, conTinta = 0, llenas = 0;
    for (int py = 0; py < s.AltoPixeles(); ++py)
      for (int px = 0; px < s.AnchoPixeles(); ++px) {
        const Color c = En(s, px, py);
        if (c == ColorRGB(255, 255, 255)) continue;
        x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        ++conTinta;
        llenas += (c & 0xFF) < 64;
      }
    ancho = x1 - x0 + 1;
    alto = y1 - y0 + 1;
    negras = double(llenas) / std::max(1, conTinta);
  };
  int ancho1 = 0, alto1 = 0;
  double negras1 = 0;
  tinta(1, ancho1, alto1, negras1);
  for (double escala : Escalas) {
    SCOPED_TRACE(escala);
    int ancho = 0, alto = 0;
    double negras = 0;
    tinta(escala, ancho, alto, negras);
    EXPECT_NEAR(ancho, ancho1 * escala, 0.06 * ancho1 * escala);
    EXPECT_NEAR(alto, alto1 * escala, 0.2 * alto1 * escala);
    EXPECT_GE(negras, 0.5);
  }
}

// Las imágenes de los recursos salen del dibujo hecho a la escala (o a la
// mayor más cercana, reducido), y así sus piezas: una ficha que cae en un
// píxel más o menos de los que tiene en la hoja se ve igual (la tinta de su
// raya y su clavo, casi la misma).
TEST(DibujoEscalado, LasHojasSalenDeSuDibujoYSusPiezasNoSeDeforman) {
  for (double escala : Escalas) {
    SCOPED_TRACE(escala);
    Arranca(escala);
    const Superficie& hoja = ImagenRecurso("Pic_Dibujos");
    ASSERT_EQ(hoja.Ancho(), 553);
    ASSERT_EQ(hoja.Alto(), 157);
    EXPECT_EQ(hoja.AnchoPixeles(), static_cast<int>(std::lround(553 * escala)));
    if (escala == std::floor(escala)) {
      // Escala entera: el dibujo a esa escala, tal cual.
      const std::string nombre = "Pic_Dibujos@" + std::to_string(static_cast<int>(escala));
      const Recurso* r = BuscaRecurso("IMAGEN", nombre);
      ASSERT_NE(r, nullptr) << nombre;
      plataforma_interno::ImagenAlfa dibujo;
      ASSERT_TRUE(plataforma_interno::DecodificaImagen(r->Datos, r->Tam, dibujo));
      ASSERT_EQ(dibujo.Px.size(), hoja.Pixeles().size());
      for (std::size_t i = 0; i < dibujo.Px.size(); ++i)
        ASSERT_EQ(dibujo.Px[i] & 0xFFFFFF, hoja.Pixeles()[i]) << i;
    }
    // La ficha de la mesa, de pie, en sitios que caen en otros píxeles: la
    // tinta de su raya (las filas de en medio), casi la misma en todos.
    double primera = -1;
    for (int dy = 0; dy < 6; ++dy) {
      Superficie s(50, 90, ColorRGB(255, 255, 255));
      s.Limpia();
      s.CopiaConMascara(3, 3 + dy, 40, 77, hoja, 310, 0, 310, 80);
      int y0 = 0, y1 = 0, x0 = 0, x1 = 0;
      int a = 3 + dy + 30, b = 3 + dy + 47, c = 3 + 8, d = 3 + 28;
      y0 = plataforma_interno::AccesoSuperficie::EnY(s, a);
      y1 = plataforma_interno::AccesoSuperficie::EnY(s, b);
      x0 = plataforma_interno::AccesoSuperficie::EnX(s, c);
      x1 = plataforma_interno::AccesoSuperficie::EnX(s, d);
      double tinta = 0;
      for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) tinta += 255 - (En(s, px, py) >> 8 & 0xFF);
      if (primera < 0) primera = tinta;
      EXPECT_NEAR(tinta / primera, 1.0, 0.12) << "la raya, en y " << 3 + dy;
    }
  }
}

// Los punteros de los recursos salen de la imagen del .cur hecha para su
// tamaño, con su punto caliente a escala; los dibujados, ampliados.
TEST(DibujoEscalado, LosPunterosSalenDeSuImagenMayor) {
  using plataforma_interno::ImagenPuntero;
  const Puntero mano = Puntero::DeRecurso("ManoIndice");
  struct Caso {
    double escala;
    int lado, hx, hy;
  };
  for (const Caso& c : {Caso{2, 64, 24, 2}, Caso{3, 96, 36, 3}, Caso{1080 / 779.0, 44, 17, 1},
                        Caso{6, 192, 72, 6}}) {
    SCOPED_TRACE(c.escala);
    const auto& p = ImagenPuntero(mano, c.escala);
    EXPECT_EQ(p.img.Ancho, c.lado);
    EXPECT_EQ(p.img.Alto, c.lado);
    EXPECT_EQ(p.hx, c.hx);
    EXPECT_EQ(p.hy, c.hy);
    // Bajo el punto caliente, la mano.
    int alfa = 0;
    for (int y = 0; y <= c.hy + 2; ++y)
      for (int x = c.hx - 2; x <= c.hx + 2; ++x)
        alfa = std::max(alfa, static_cast<int>(p.img.Px[static_cast<std::size_t>(y) * p.img.Ancho + x] >> 24));
    EXPECT_GT(alfa, 128);
  }
  const auto& flecha = ImagenPuntero(Puntero::Estandar(TipoPuntero::Flecha), 2);
  EXPECT_EQ(flecha.img.Ancho, 2 * ImagenPuntero(Puntero::Estandar(TipoPuntero::Flecha)).img.Ancho);
}

// Remuestrear no cambia un color liso (el gris de fondo de las hojas, que
// las pruebas de puntero miran exacto) ni oscurece lo que linda con lo
// transparente.
TEST(DibujoEscalado, RemuestrearDejaExactoElColorLisoYNoOscureceLosBordes) {
  plataforma_interno::ImagenAlfa img;
  img.Ancho = 23;
  img.Alto = 11;
  img.Px.assign(23 * 11, 0xFFC3C3C3u);
  for (int y = 0; y < 11; ++y)
    for (int x = 15; x < 23; ++x) img.Px[static_cast<std::size_t>(y) * 23 + x] = 0x00000000u;
  for (auto [w, h] : {std::pair{16, 8}, std::pair{32, 15}, std::pair{46, 22}, std::pair{69, 33}}) {
    SCOPED_TRACE(::testing::Message() << w << "×" << h);
    const auto r = plataforma_interno::Remuestrea(img, w, h);
    ASSERT_EQ(r.Ancho, w);
    ASSERT_EQ(r.Alto, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = r.Px[static_cast<std::size_t>(y) * w + x];
        // Lejos del borde (más que lo que alcanza el filtro), el gris exacto;
        // cerca, gris con menos alfa.
        if ((x + 1) * 23 < (15 - 4.5) * w) {
          ASSERT_EQ(p, 0xFFC3C3C3u) << x << ", " << y;
        }
        if ((p >> 24) > 8) {
          ASSERT_EQ(p & 0xFFFFFF, 0xC3C3C3u) << x << ", " << y;
        }
      }
  }
}

}  // namespace
