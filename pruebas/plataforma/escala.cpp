// El lienzo y la escala que se eligen para cada pantalla.
#include "plataforma/escala.h"
#include "plataforma/escritorio.h"
#include "plataforma/plataforma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>
#include <string>


using plataforma_interno::EligeLienzo;
using plataforma_interno::LeeEscala;
using plataforma_interno::Lienzo;

TEST(Escala, LienzoDeUnos768DeAltoYEscalaEnteraSiSePuede) {
  struct Caso {
    int ancho, alto;
    double forzada;
    int pedidoAncho, pedidoAlto;
    int lienzoAncho, lienzoAlto;
    double escala;
  };
  const Caso casos[] = {
      // Hasta unos 768 de alto, el lienzo es la pantalla.
      {800, 600, 0, 0, 0, 800, 600, 1},
      {640, 480, 0, 0, 0, 640, 480, 1},
      {1366, 768, 0, 0, 0, 1366, 768, 1},
      {1280, 800, 0, 0, 0, 1280, 800, 1},
      // Enteras: 720 o 800 de alto.
      {2560, 1440, 0, 0, 0, 1280, 720, 2},
      {3840, 2160, 0, 0, 0, 1280, 720, 3},
      {2560, 1600, 0, 0, 0, 1280, 800, 2},
      {5120, 2880, 0, 0, 0, 1280, 720, 4},
      // Sin entera cercana, 768 de alto con escala fraccionaria.
      {1920, 1080, 0, 0, 0, 1365, 768, 1080 / 768.0},
      {1600, 900, 0, 0, 0, 1365, 768, 900 / 768.0},
      {1920, 1200, 0, 0, 0, 1229, 768, 1200 / 768.0},
      {1280, 1024, 0, 0, 0, 960, 768, 1024 / 768.0},
      // Una pantalla vertical no deja el lienzo por debajo de 800 de ancho.
      {1080, 1920, 0, 0, 0, 800, 1422, 1.35},
      // Forzada, dentro de lo que cabe; con el lienzo pedido, lo que quepa.
      {1920, 1080, 1, 0, 0, 1920, 1080, 1},
      {1920, 1080, 1.5, 0, 0, 1280, 720, 1.5},
      {1366, 768, 2, 0, 0, 1067, 600, 1.28},
      {1920, 1080, 0, 800, 600, 800, 600, 1},
      {3840, 2160, 0, 800, 600, 800, 600, 3},
      {1920, 1080, 1.25, 800, 600, 800, 600, 1.25},
      {640, 480, 0, 800, 600, 800, 600, 0.8},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto) + " forzada " +
                 std::to_string(c.forzada) + " pedido " + std::to_string(c.pedidoAncho));
    const Lienzo l = EligeLienzo(c.ancho, c.alto, c.forzada, c.pedidoAncho, c.pedidoAlto);
    EXPECT_EQ(l.Ancho, c.lienzoAncho);
    EXPECT_EQ(l.Alto, c.lienzoAlto);
    EXPECT_DOUBLE_EQ(l.Escala, c.escala);
    EXPECT_EQ(l.Exacta(), c.escala == static_cast<int>(c.escala));
    // El lienzo escalado cabe en la pantalla.
    EXPECT_LE(l.Ancho * l.Escala, c.ancho + 0.5);
    EXPECT_LE(l.Alto * l.Escala, c.alto + 0.5);
  }
}

// Con un coste, el lienzo fraccionario que estorba cambia por el alto más
// cercano a 768 que no estorba, o por el que menos; la escala entera, la 1 y
// la forzada no se mueven.
TEST(Escala, ElLienzoFraccionarioEsquivaLoQueEstorba) {
  const plataforma_interno::CosteLienzo estorbaDe760A775 = [](int, int alto) {
    return alto >= 760 && alto <= 775 ? 1.0 : 0.0;
  };
  const plataforma_interno::CosteLienzo soloHasta763 = [](int, int alto) {
    return alto <= 763 ? 0.0 : 1.0;
  };
  const plataforma_interno::CosteLienzo menosEn800 = [](int, int alto) {
    return 1.0 + std::abs(alto - 800);
  };
  const plataforma_interno::CosteLienzo nunca = [](int, int) { return 0.0; };
  struct Caso {
    int ancho, alto;
    double forzada;
    const plataforma_interno::CosteLienzo& coste;
    int lienzoAlto;
    double escala;
  };
  const Caso casos[] = {
      // Del 768 hacia fuera, primero el de arriba.
      {1920, 1080, 0, estorbaDe760A775, 776, 1080 / 776.0},
      {1920, 1080, 0, soloHasta763, 763, 1080 / 763.0},
      {1280, 1024, 0, menosEn800, 800, 1024 / 800.0},
      // Sin nada que esquivar, el de siempre.
      {1920, 1080, 0, nunca, 768, 1080 / 768.0},
      {2560, 1440, 0, menosEn800, 720, 2},
      {1366, 768, 0, soloHasta763, 768, 1},
      {1920, 1080, 1.5, menosEn800, 720, 1.5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto) + " forzada " +
                 std::to_string(c.forzada));
    const Lienzo l = EligeLienzo(c.ancho, c.alto, c.forzada, 0, 0, c.coste);
    EXPECT_EQ(l.Alto, c.lienzoAlto);
    EXPECT_DOUBLE_EQ(l.Escala, c.escala);
    EXPECT_EQ(l.Ancho, std::lround(c.ancho / c.escala));
  }
}

TEST(Escala, LaVariableSeLeeONoVale) {
  struct Caso {
    const char* texto;
    double valor;
  };
  for (const Caso& c : {Caso{nullptr, 0}, Caso{"", 0}, Caso{"2", 2}, Caso{"1.5", 1.5},
                        Caso{"8", 8}, Caso{"0.5", -1}, Caso{"9", -1}, Caso{"dos", -1},
                        Caso{"2x", -1}, Caso{"nan", -1}, Caso{" 2", -1},
                        Caso{"0x2", -1}, Caso{"1..5", -1}, Caso{".5", -1}}) {
    SCOPED_TRACE(c.texto ? c.texto : "(sin variable)");
    EXPECT_DOUBLE_EQ(LeeEscala(c.texto), c.valor);
  }
}

// El puntero crece como el lienzo: entero, cada píxel un cuadrado; con
// escala fraccionaria, suavizado sin oscurecer los bordes transparentes.
TEST(Escala, ElPunteroSeEscalaComoElLienzo) {
  plataforma_interno::ImagenAlfa img;
  img.Ancho = 2;
  img.Alto = 2;
  const std::uint32_t blanco = 0xFFFFFFFFu, negro = 0xFF000000u, nada = 0x00000000u;
  img.Px = {blanco, nada, negro, blanco};
  const auto doble = plataforma_interno::EscalaImagen(img, 2);
  ASSERT_EQ(doble.Ancho, 4);
  ASSERT_EQ(doble.Alto, 4);
  EXPECT_EQ(doble.Px[0], blanco);
  EXPECT_EQ(doble.Px[1], blanco);
  EXPECT_EQ(doble.Px[3], nada);
  EXPECT_EQ(doble.Px[12], negro);
  const auto media = plataforma_interno::EscalaImagen(img, 1.5);
  ASSERT_EQ(media.Ancho, 3);
  ASSERT_EQ(media.Alto, 3);
  // Junto al píxel transparente, el blanco sigue blanco aunque se aclare.
  const std::uint32_t junto = media.Px[1];
  EXPECT_LT(junto >> 24, 255u);
  EXPECT_GT(junto >> 24, 0u);
  EXPECT_EQ(junto & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(media.Px[0], blanco);
  EXPECT_EQ(media.Px[6], negro);
}

// Lo que presenta el escritorio: cada píxel del destino, como el de la misma
// ampliación hecha entera (EscalaImagen, la de los punteros) a una unidad de
// color por el redondeo de los pesos; y lo que cambia al cambiar un píxel
// del lienzo cae dentro del alcance que se presenta de él.
TEST(Escala, LaAmpliacionPorFilasEsLaDeLaImagenEnteraYSuAlcanceBasta) {
  struct Caso {
    int ancho, alto;
    double escala;
  };
  const Caso casos[] = {{12, 9, 2}, {12, 9, 1080 / 768.0}, {12, 9, 2.5}, {12, 9, 0.75}, {12, 9, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.escala);
    plataforma_interno::ImagenAlfa img;
    img.Ancho = c.ancho;
    img.Alto = c.alto;
    for (int i = 0; i < c.ancho * c.alto; ++i)
      img.Px.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8));
    const int dw = static_cast<int>(std::lround(c.ancho * c.escala));
    const int dh = static_cast<int>(std::lround(c.alto * c.escala));
    plataforma_interno::Ampliacion a;
    a.Prepara(c.ancho, c.alto, dw, dh, c.escala);
    auto destino = [&](const std::vector<std::uint32_t>& lienzo) {
      std::vector<std::uint32_t> d(static_cast<std::size_t>(dw) * dh);
      a.Zona(lienzo.data(), 0, 0, dw, dh, d.data(), dw);
      return d;
    };
    std::vector<std::uint32_t> lienzo(img.Px.size());
    for (std::size_t i = 0; i < lienzo.size(); ++i) lienzo[i] = img.Px[i] & 0xFFFFFF;
    const std::vector<std::uint32_t> visto = destino(lienzo);
    if (c.escala >= 1) {
      const auto entera = plataforma_interno::EscalaImagen(img, c.escala);
      ASSERT_EQ(entera.Ancho, dw);
      ASSERT_EQ(entera.Alto, dh);
      for (std::size_t i = 0; i < visto.size(); ++i)
        for (int canal : {0, 8, 16}) {
          const int v = static_cast<int>((visto[i] >> canal) & 255);
          const int e = static_cast<int>((entera.Px[i] >> canal) & 255);
          ASSERT_LE(std::abs(v - e), 1) << "píxel " << i << ", canal " << canal;
        }
    }
    for (int y = 0; y < c.alto; ++y)
      for (int x = 0; x < c.ancho; ++x) {
        std::vector<std::uint32_t> otro = lienzo;
        otro[static_cast<std::size_t>(y) * c.ancho + x] ^= 0xFFFFFF;
        const std::vector<std::uint32_t> cambiado = destino(otro);
        int x0, y0, x1, y1;
        a.Alcance(x, y, 1, 1, x0, y0, x1, y1);
        for (int j = 0; j < dh; ++j)
          for (int i = 0; i < dw; ++i) {
            const std::size_t k = static_cast<std::size_t>(j) * dw + i;
            if (cambiado[k] == visto[k]) continue;
            ASSERT_TRUE(i >= x0 && i < x1 && j >= y0 && j < y1)
                << "(" << x << ", " << y << ") cambia (" << i << ", " << j << ")";
          }
      }
  }
}

// Cada zona que se presenta, píxel a píxel como la cuenta llana: de cada
// píxel del destino, su punto en el lienzo ampliado al entero siguiente, los
// dos vecinos de cada eje y sus pesos en 256 avos, mezclado canal a canal a
// lo ancho y luego a lo alto. Escalas de pantallas reales y forzadas, el
// destino recortado por la ventana, y zonas en las esquinas, en los bordes,
// de un píxel y enteras; con dos zonas seguidas y el lienzo cambiado en
// medio, para que nada de una quede en la otra.
TEST(Escala, CadaZonaEsLaCuentaLlanaPixelAPixel) {
  struct Caso {
    double escala;
    int recorteX, recorteY;  // lo que la ventana quita al destino
  };
  const Caso casos[] = {{1.155, 0, 0}, {1.342, 0, 0}, {1.386, 0, 0}, {1.41, 0, 0}, {1080 / 768.0, 0, 0},
                        {2, 0, 0},     {3, 0, 0},     {1, 0, 0},     {2.5, 0, 0},  {1.7, 0, 0},
                        {7.9, 0, 0},   {2, 3, 1},     {1.41, 2, 5},  {1, 4, 2},    {0.75, 0, 0}};
  constexpr int Ancho = 29, Alto = 17;
  std::mt19937 azar(7);
  auto lienzoAlAzar = [&] {
    std::vector<std::uint32_t> l(static_cast<std::size_t>(Ancho) * Alto);
    for (std::uint32_t& p : l) p = azar() & 0xFFFFFF;
    return l;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::Message() << "escala " << c.escala << ", recorte " << c.recorteX << "×"
                                      << c.recorteY);
    const int dw = static_cast<int>(std::lround(Ancho * c.escala)) - c.recorteX;
    const int dh = static_cast<int>(std::lround(Alto * c.escala)) - c.recorteY;
    // Las muestras de un eje, como se cuentan sin más.
    struct Muestra {
      int a, b, peso;
    };
    // A escala 1 el destino recortado es el lienzo sin lo que no cabe.
    const bool exacta = c.escala == std::floor(c.escala) &&
                        ((c.recorteX == 0 && c.recorteY == 0) || c.escala == 1);
    const int k = c.escala > 1 ? static_cast<int>(std::ceil(c.escala - 1e-9)) : 0;
    auto muestra = [&](int i, int destino, int lienzo) -> Muestra {
      if (exacta) return {i / static_cast<int>(c.escala), i / static_cast<int>(c.escala), 0};
      if (k == 0) {
        const int m = std::min(lienzo - 1, static_cast<int>((2.0 * i + 1) * lienzo / (2.0 * destino)));
        return {m, m, 0};
      }
      const double s = (i + 0.5) * lienzo * k / destino - 0.5;
      const int u = static_cast<int>(std::floor(s));
      const int tope = lienzo * k - 1;
      return {std::clamp(u, 0, tope) / k, std::clamp(u + 1, 0, tope) / k,
              static_cast<int>(std::lround((s - u) * 256))};
    };
    auto mezcla = [](std::uint32_t a, std::uint32_t b, int peso) {
      std::uint32_t v = 0;
      for (int canal : {0, 8, 16}) {
        const std::uint32_t ca = (a >> canal) & 255, cb = (b >> canal) & 255;
        v |= ((ca * (256 - peso) + cb * peso + 128) >> 8) << canal;
      }
      return v;
    };
    auto llana = [&](const std::vector<std::uint32_t>& l, int x, int y) {
      const Muestra mx = muestra(x, dw, Ancho), my = muestra(y, dh, Alto);
      auto px = [&](int fx, int fy) { return l[static_cast<std::size_t>(fy) * Ancho + fx]; };
      return 0xFF000000u | mezcla(mezcla(px(mx.a, my.a), px(mx.b, my.a), mx.peso),
                                  mezcla(px(mx.a, my.b), px(mx.b, my.b), mx.peso), my.peso);
    };
    plataforma_interno::Ampliacion a;
    a.Prepara(Ancho, Alto, dw, dh, c.escala);
    struct Rect {
      int x0, y0, x1, y1;
    };
    const Rect zonas[] = {{0, 0, dw, dh},          {0, 0, 1, 1},           {dw - 1, dh - 1, dw, dh},
                          {dw - 1, 0, dw, dh},     {0, dh - 1, dw, dh},    {1, 2, dw / 2 + 1, dh / 2 + 3},
                          {dw / 3, dh / 3, dw, dh}, {5, 0, 6, dh},          {0, 7, dw, 8}};
    for (const Rect& z : zonas) {
      SCOPED_TRACE(::testing::Message() << "zona " << z.x0 << "," << z.y0 << "–" << z.x1 << "," << z.y1);
      const int n = z.x1 - z.x0, filas = z.y1 - z.y0, paso = n + 3;
      for (int vez = 0; vez < 2; ++vez) {
        const std::vector<std::uint32_t> lienzo = lienzoAlAzar();
        // Lo que queda entre fila y fila no se toca.
        std::vector<std::uint32_t> salida(static_cast<std::size_t>(paso) * filas, 0x12345678u);
        a.Zona(lienzo.data(), z.x0, z.y0, z.x1, z.y1, salida.data(), paso);
        for (int y = 0; y < filas; ++y)
          for (int x = 0; x < paso; ++x) {
            const std::uint32_t visto = salida[static_cast<std::size_t>(y) * paso + x];
            const std::uint32_t esperado = x < n ? llana(lienzo, z.x0 + x, z.y0 + y) : 0x12345678u;
            ASSERT_EQ(visto, esperado) << "píxel (" << z.x0 + x << ", " << z.y0 + y << ")";
          }
      }
    }
  }
}

namespace {

// La escala elegida en el juego vale si ZELORINA_ESCALA no está; fuera de
// 1 a 8 no hay preferencia.
TEST(Escala, LaVariableMandaSobreLaDelJuego) {
  unsetenv("ZELORINA_ESCALA");
  PonEscalaPreferida(1.5);
  EXPECT_DOUBLE_EQ(plataforma_interno::EscalaForzada(), 1.5);
  setenv("ZELORINA_ESCALA", "2", 1);
  EXPECT_DOUBLE_EQ(plataforma_interno::EscalaForzada(), 2.0);
  unsetenv("ZELORINA_ESCALA");
  for (double fuera : {0.5, 9.0, 0.0}) {
    PonEscalaPreferida(fuera);
    EXPECT_DOUBLE_EQ(plataforma_interno::EscalaForzada(), 0.0) << fuera;
  }
}

}  // namespace
