#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "pruebas/recursos/lectores.h"

namespace {
struct Rect {
  int x, y, w, h;
};

// Todas las imágenes con sus medidas.
TEST(Imagenes, CadaImagenTieneSuTamano) {
  struct Caso {
    const char* nombre;
    int w, h;
  };
  const Caso casos[] = {
      {"Pic_Dibujos", 553, 157}, {"Pic_PunNeg", 180, 60},   {"Pic_Puntitos", 160, 43},
      {"Pic_BmpVario", 286, 178}, {"Pic_BmpSalir", 50, 50}, {"Marmol", 320, 200},
      {"Pic_Si", 50, 50},         {"Pic_No", 50, 50},        {"Pic_Puntos", 290, 100},
      {"Pic_BotHistorico", 50, 50}, {"Pic_Carpeta", 51, 42}, {"Pic_Logo", 96, 44},
      {"Pic_Icono", 36, 37},      {"Pic_Bmp", 235, 73},      {"Direccion1", 123, 97},
      {"Direccion2", 123, 97},    {"Ima_ManoPensar1", 32, 32}, {"Ima_ManoPensar2", 32, 32},
      {"Ima_ManoPensar3", 32, 32}, {"Ima_ManoPensar4", 32, 32}, {"Ima_Paso", 32, 32},
      {"Ima_Ganoyo", 32, 32},     {"Ima_IndiTuto", 32, 32},  {"Ima_FlechaDer", 32, 32},
      {"Ima_FlechaIzq", 32, 32},  {"Icono48", 48, 48},       {"Icono256", 256, 256}};
  for (const Caso& c : casos) {
    auto png = ImagenRecurso(c.nombre);
    ASSERT_TRUE(png) << c.nombre;
    EXPECT_EQ(png->Ancho, c.w) << c.nombre;
    EXPECT_EQ(png->Alto, c.h) << c.nombre;
  }
  // Los iconos del escritorio llevan alfa; las hojas, no.
  EXPECT_TRUE(ImagenRecurso("Icono256")->Alfa);
  EXPECT_FALSE(ImagenRecurso("Pic_Dibujos")->Alfa);
}

// Copia enmascarada (AND con la máscara, XOR con la cara) sobre un trozo de
// mármol: las esquinas quedan intactas, dentro se ve la cara tal cual, y la
// máscara es estrictamente blanca o negra.
void PruebaEnmascarado(const char* hoja, Rect cara, int mx, int my) {
  auto h = ImagenRecurso(hoja);
  auto m = ImagenRecurso("Marmol");
  ASSERT_TRUE(h && m);
  int dentro = 0;
  for (int j = 0; j < cara.h; ++j)
    for (int i = 0; i < cara.w; ++i) {
      std::uint32_t fondo = m->Rgb(40 + i, 30 + j);
      std::uint32_t masc = h->Rgb(mx + i, my + j), f = h->Rgb(cara.x + i, cara.y + j);
      ASSERT_TRUE(masc == 0 || masc == 0xFFFFFF) << hoja << " máscara gris en " << mx + i << "," << my + j;
      std::uint32_t res = ((fondo & masc) ^ f) & 0xFFFFFF;
      if (masc == 0xFFFFFF) {
        EXPECT_EQ(f, 0u) << hoja << " cara no negra fuera en " << cara.x + i << "," << cara.y + j;
        EXPECT_EQ(res, fondo);
      } else {
        EXPECT_EQ(res, f);
        ++dentro;
      }
    }
  // Las esquinas son fondo: la forma es redondeada, no un rectángulo.
  for (auto [i, j] : {std::pair{0, 0}, {cara.w - 1, 0}, {0, cara.h - 1}, {cara.w - 1, cara.h - 1}})
    EXPECT_EQ(h->Rgb(mx + i, my + j), 0xFFFFFFu) << hoja << " esquina " << i << "," << j;
  EXPECT_GT(dentro, cara.w * cara.h / 2) << hoja << ": la forma casi no ocupa su celda";
}

TEST(Imagenes, FichasYDorsosEnmascaradosRespetanElFondo) {
  struct Caso {
    Rect cara;
    int mx, my;
  };
  std::vector<Caso> casos;
  for (int s = 0; s < 7; ++s) casos.push_back({{44 * s, 0, 44, 77}, 44 * s, 80});
  for (int x : {310, 352}) casos.push_back({{x, 0, 40, 77}, x, 80});
  for (int x : {395, 474}) casos.push_back({{x, 0, 77, 40}, x, 80});
  casos.push_back({{395, 41, 17, 38}, 476, 41});
  casos.push_back({{414, 41, 36, 17}, 495, 41});
  casos.push_back({{452, 41, 17, 38}, 533, 41});
  casos.push_back({{414, 62, 36, 17}, 495, 62});
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "celda " << c.cara.x << "," << c.cara.y);
    PruebaEnmascarado("Pic_Dibujos", c.cara, c.mx, c.my);
  }
}

TEST(Imagenes, IconosDeLaBotoneraEnmascarados) {
  const int x[6] = {0, 40, 91, 142, 193, 233}, w[6] = {39, 50, 50, 50, 39, 50}, h[6] = {50, 50, 50, 39, 50, 39};
  for (int k = 0; k < 6; ++k) {
    auto v = ImagenRecurso("Pic_BmpVario");
    ASSERT_TRUE(v);
    // Solo máscara binaria y cara negra fuera; los iconos no llenan su celda.
    for (int j = 0; j < h[k]; ++j)
      for (int i = 0; i < w[k]; ++i) {
        std::uint32_t m = v->Rgb(x[k] + i, 51 + j);
        ASSERT_TRUE(m == 0 || m == 0xFFFFFF) << "icono " << k;
        if (m) {
          ASSERT_EQ(v->Rgb(x[k] + i, j), 0u) << "icono " << k << " en " << i << "," << j;
        }
      }
    EXPECT_EQ(v->Rgb(x[k], 51), 0xFFFFFFu) << "icono " << k;
  }
}

// Los cuadros de puntos se copian tal cual sobre la cara: su fondo tiene que
// ser el de la cara en ese sitio, o se verían cuadrados.
TEST(Imagenes, CuadrosDePuntosCasanConLaCara) {
  auto d = ImagenRecurso("Pic_Dibujos");
  auto pn = ImagenRecurso("Pic_PunNeg");
  auto pt = ImagenRecurso("Pic_Puntitos");
  ASSERT_TRUE(d && pn && pt);
  struct Caso {
    const Png* hoja;
    int hx, hy;           // origen del cuadro de la mitad en la hoja de la ficha
    const Png* puntos;
    int lado, inset;
  };
  const Caso casos[] = {
      {&*d, 4, 4, &*pn, 30, 3},     {&*d, 4, 41, &*pn, 30, 3},    // mano del jugador 4
      {&*d, 310, 0, &*pn, 30, 3},   {&*d, 310, 37, &*pn, 30, 3},  // de pie
      {&*d, 356, 0, &*pn, 30, 3},   {&*d, 356, 37, &*pn, 30, 3},
      {&*d, 395, 0, &*pn, 30, 3},   {&*d, 432, 0, &*pn, 30, 3},   // tumbadas
      {&*d, 478, 0, &*pn, 30, 3},   {&*d, 515, 0, &*pn, 30, 3},
      {&*pt, 98, 0, &*pt, 16, 2},   {&*pt, 119, 0, &*pt, 16, 2},  // caras pequeñas
      {&*pt, 97, 22, &*pt, 16, 2},  {&*pt, 118, 22, &*pt, 16, 2},
      {&*pt, 140, 0, &*pt, 16, 2},  {&*pt, 140, 21, &*pt, 16, 2}};
  for (const Caso& c : casos)
    for (int p = 1; p <= 6; ++p)
      for (int k = 0; k < c.lado; ++k)
        for (auto [i, j] : {std::pair{k, 0}, {k, c.lado - 1}, {0, k}, {c.lado - 1, k}}) {
          int px = (c.puntos == &*pt ? 16 : 30) * (p - 1) + i, py = j;
          const std::uint8_t* a = c.puntos->En(px, py);
          const std::uint8_t* b = c.hoja->En(c.hx + c.inset + i, c.hy + c.inset + j);
          for (int q = 0; q < 3; ++q)
            ASSERT_LE(std::abs(a[q] - b[q]), 3)
                << "cuadro del " << p << " sobre " << c.hx << "," << c.hy << " en " << i << "," << j;
        }
}

// El mármol se repite: el salto entre la última y la primera columna (y fila)
// no es mayor que entre vecinas cualesquiera.
TEST(Imagenes, MarmolSinCostura) {
  auto m = ImagenRecurso("Marmol");
  ASSERT_TRUE(m);
  auto dif = [&](int x0, int y0, int x1, int y1) {
    const std::uint8_t *a = m->En(x0, y0), *b = m->En(x1, y1);
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  double borde_x = 0, dentro_x = 0, borde_y = 0, dentro_y = 0;
  for (int y = 0; y < 200; ++y) borde_x += dif(319, y, 0, y), dentro_x += dif(159, y, 160, y);
  for (int x = 0; x < 320; ++x) borde_y += dif(x, 199, x, 0), dentro_y += dif(x, 99, x, 100);
  EXPECT_LT(borde_x, dentro_x * 1.6 + 200);
  EXPECT_LT(borde_y, dentro_y * 1.6 + 320);
  // Rosa grisáceo: rojo algo por encima de verde y azul, ni oscuro ni chillón.
  double r = 0, g = 0, b = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) r += m->En(x, y)[0], g += m->En(x, y)[1], b += m->En(x, y)[2];
  r /= 64000, g /= 64000, b /= 64000;
  EXPECT_GT(r, g + 5);
  EXPECT_GT(r, 150);
  EXPECT_LT(r - b, 60);
}

// Las imágenes de 32×32 usan el magenta como transparente en sus esquinas y
// no lo dejan como halo en el borde del dibujo.
TEST(Imagenes, IndicadoresConMagentaTransparente) {
  for (const char* n : {"Ima_ManoPensar1", "Ima_ManoPensar2", "Ima_ManoPensar3", "Ima_ManoPensar4", "Ima_Paso",
                        "Ima_Ganoyo", "Ima_IndiTuto", "Ima_FlechaDer", "Ima_FlechaIzq"}) {
    auto im = ImagenRecurso(n);
    ASSERT_TRUE(im) << n;
    EXPECT_EQ(im->Rgb(0, 0), ColorTransparente) << n;
    EXPECT_EQ(im->Rgb(31, 31), ColorTransparente) << n;
    int opacos = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        std::uint32_t c = im->Rgb(x, y);
        if (c == ColorTransparente) continue;
        ++opacos;
        int r = c >> 16, g = (c >> 8) & 255, b = c & 255;
        EXPECT_FALSE(r > 200 && b > 200 && g < 90) << n << ": casi magenta en " << x << "," << y;
      }
    EXPECT_GT(opacos, 150) << n;
  }
}

// Las teclas + y - responden solo sobre el triángulo: fuera, el gris exacto.
TEST(Imagenes, TeclasDelTanteoSobreGrisExacto) {
  auto v = ImagenRecurso("Pic_BmpVario");
  ASSERT_TRUE(v);
  for (Rect t : {Rect{147, 146, 24, 14}, {172, 146, 24, 14}, {147, 161, 24, 14}, {172, 161, 24, 14}}) {
    EXPECT_EQ(v->Rgb(t.x, t.y), 0xC3C3C3u);
    EXPECT_EQ(v->Rgb(t.x + t.w - 1, t.y + t.h - 1), 0xC3C3C3u);
    EXPECT_NE(v->Rgb(t.x + 12, t.y + 7), 0xC3C3C3u);
  }
  // El marco del tanteo contiene las teclas sueltas en su sitio.
  for (int j = 0; j < 14; ++j)
    for (int i = 0; i < 24; ++i) EXPECT_EQ(v->Rgb(102 + 45 + i, 146 + j), v->Rgb(147 + i, 146 + j));
  // El campo de la cifra es del gris con que se borra antes de escribirla.
  EXPECT_EQ(v->Rgb(102 + 8 + 11, 146 + 8 + 6), 0xC0C0C0u);
}

// El pomo de la regla se repone sobre la pista desde (109 + v, 124): la pista
// ha de estar entera en esa franja para los valores 0..100.
TEST(Imagenes, PistaDeLaReglaBajoElPomo) {
  auto v = ImagenRecurso("Pic_BmpVario");
  ASSERT_TRUE(v);
  // La ranura corre por toda la franja: hay píxeles oscuros en cada columna.
  for (int x = 109 + 3; x < 109 + 100 + 9; ++x) {
    bool oscuro = false;
    for (int y = 124; y < 142; ++y) oscuro |= (v->Rgb(x, y) >> 16) < 100;
    EXPECT_TRUE(oscuro) << "columna " << x;
  }
}
}  // namespace
