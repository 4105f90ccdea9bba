#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "plataforma/plataforma.h"

namespace {

// Fondo a cuadros de dos colores: deja ver qué píxeles se tocan.
Superficie Cuadros(int w, int h) {
  Superficie s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.PonPixel(x, y, ((x + y) % 2) ? 0x123456 : 0xA5C3E7);
  return s;
}

std::string Temporal(const std::string& nombre) {
  return (std::filesystem::temp_directory_path() /
          (nombre + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
      .string();
}

struct CasoRop {
  Rop rop;
  Color destino, origen, esperado;
};

TEST(Superficie, OperacionesDeCopiaSonExactasBitABit) {
  const CasoRop casos[] = {
      {Rop::SRCCOPY, 0xF0F0F0, 0x0F1E2D, 0x0F1E2D},
      {Rop::SRCAND, 0xF0F0F0, 0x3C5A69, 0x305060},
      {Rop::SRCAND, 0x123456, 0xFFFFFF, 0x123456},
      {Rop::SRCAND, 0x123456, 0x000000, 0x000000},
      {Rop::SRCINVERT, 0xF0F0F0, 0x3C5A69, 0xCCAA99},
      {Rop::SRCINVERT, 0x123456, 0x000000, 0x123456},
      {Rop::DSTINVERT, 0x123456, 0xABCDEF, 0xEDCBA9},
      {Rop::DSTINVERT, 0x000000, 0x000000, 0xFFFFFF},
  };
  for (const CasoRop& c : casos) {
    Superficie d(3, 3, c.destino), o(3, 3, c.origen);
    d.Limpia();
    o.Limpia();
    d.Copia(1, 1, 1, 1, o, 2, 2, c.rop);
    EXPECT_EQ(d.Pixel(1, 1), c.esperado) << static_cast<int>(c.rop);
    EXPECT_EQ(d.Pixel(0, 0), c.destino) << "fuera del rectángulo";
    EXPECT_EQ(d.Pixel(2, 1), c.destino);
  }
}

TEST(Superficie, CopiaEnmascaradaDejaLasEsquinasIntactas) {
  // Forma: un rombo en 5×5. Máscara blanca fuera y negra dentro; cara negra
  // fuera y de colores dentro.
  auto dentro = [](int x, int y) { return std::abs(x - 2) + std::abs(y - 2) <= 2; };
  Superficie mascara(5, 5), cara(5, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      mascara.PonPixel(x, y, dentro(x, y) ? 0 : 0xFFFFFF);
      cara.PonPixel(x, y, dentro(x, y) ? ColorRGB(40 * x, 50 * y, 200) : 0);
    }
  Superficie fondo = Cuadros(9, 9), d = fondo;
  d.Copia(2, 3, 5, 5, mascara, 0, 0, Rop::SRCAND);
  d.Copia(2, 3, 5, 5, cara, 0, 0, Rop::SRCINVERT);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      int cx = x - 2, cy = y - 3;
      bool enForma = cx >= 0 && cy >= 0 && cx < 5 && cy < 5 && dentro(cx, cy);
      EXPECT_EQ(d.Pixel(x, y), enForma ? cara.Pixel(cx, cy) : fondo.Pixel(x, y))
          << x << "," << y;
    }
}

TEST(Superficie, CopiaSobreSiMismaConSolape) {
  Superficie s(6, 1);
  for (int x = 0; x < 6; ++x) s.PonPixel(x, 0, static_cast<Color>(x + 1));
  s.Copia(1, 0, 4, 1, s, 0, 0);
  const Color esperado[] = {1, 1, 2, 3, 4, 6};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(s.Pixel(x, 0), esperado[x]) << x;
}

struct CasoBorde {
  const char* nombre;
  int x, y;  // esquina de un cuadrado de 4×4 sobre una imagen de 8×8
};

TEST(Superficie, RecortaEnLosCuatroBordes) {
  const CasoBorde casos[] = {
      {"izquierda", -2, 2}, {"derecha", 6, 2}, {"arriba", 2, -2}, {"abajo", 2, 6},
      {"esquina", -3, -3},  {"fuera", 40, -40}, {"lejisimos", -2000000000, 2},
  };
  Superficie origen(4, 4, 0x00FF00);
  origen.Limpia();
  for (const CasoBorde& c : casos) {
    auto dentro = [&](int x, int y) {
      return static_cast<long>(x) >= c.x && static_cast<long>(x) < static_cast<long>(c.x) + 4 &&
             y >= c.y && y < c.y + 4;
    };
    auto comprueba = [&](const Superficie& s, Color tinta, const char* op) {
      ASSERT_EQ(s.Ancho(), 8);
      ASSERT_EQ(s.Pixeles().size(), 64u);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          EXPECT_EQ(s.Pixel(x, y), dentro(x, y) ? tinta : 0x808080u)
              << c.nombre << " " << op << " " << x << "," << y;
    };
    Superficie s(8, 8, 0x808080);
    s.Limpia();
    s.Copia(c.x, c.y, 4, 4, origen, 0, 0);
    comprueba(s, 0x00FF00, "Copia");
    s.Limpia();
    s.Caja(c.x, c.y, 4, 4, 0xFF0000);
    comprueba(s, 0xFF0000, "Caja");
    s.Limpia();
    s.Invierte(c.x, c.y, 4, 4);
    comprueba(s, 0x7F7F7F, "Invierte");
    s.Limpia();
    s.Rectangulo(c.x, c.y, 4, 4, 0x0000FF, 2);
    comprueba(s, 0x0000FF, "Rectangulo");
    s.Limpia();
    for (int j = 0; j < 4; ++j)
      s.Linea(c.x, c.y + j, c.x + 3, c.y + j, 0x00FFFF);
    comprueba(s, 0x00FFFF, "Linea");
    // El texto no se puede predecir píxel a píxel: basta con que no escriba
    // fuera ni falle.
    s.Texto(c.x, c.y, "Wg", Fuente{}, 0, true, 0xFFFFFF);
  }
}

TEST(Superficie, CopiaDesdeFueraDelOrigenNoEscribeNada) {
  Superficie origen(4, 4, 0x00FF00);
  origen.Limpia();
  Superficie s(8, 8, 0x808080);
  s.Limpia();
  // Solo la columna 3 y la fila 3 del origen existen en ese rectángulo.
  s.Copia(0, 0, 4, 4, origen, 3, 3);
  EXPECT_EQ(s.Pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(s.Pixel(1, 0), 0x808080u);
  EXPECT_EQ(s.Pixel(0, 1), 0x808080u);
  s.Copia(0, 0, 4, 4, origen, -10, -10);
  s.Copia(0, 0, -4, 4, origen, 0, 0);
  EXPECT_EQ(s.Pixel(1, 1), 0x808080u);
}

TEST(Superficie, RecorteLimitaTodasLasOperaciones) {
  Superficie s(10, 10, 0x808080);
  s.Limpia();
  Superficie o(10, 10, 0xFFFFFF);
  o.Limpia();
  s.PonRecorte(2, 2, 3, 3);
  s.Caja(0, 0, 10, 10, 0x111111);
  s.Linea(0, 9, 9, 0, 0x111111, 5);
  s.Copia(0, 0, 10, 10, o, 0, 0, Rop::SRCINVERT);
  s.Texto(0, 0, "MMMM", Fuente{}, 0x111111, true, 0x111111);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (x < 2 || y < 2 || x >= 5 || y >= 5) {
        EXPECT_EQ(s.Pixel(x, y), 0x808080u) << x << "," << y;
      }
  s.QuitaRecorte();
  s.Caja(0, 0, 1, 1, 0);
  EXPECT_EQ(s.Pixel(0, 0), 0u);
}

TEST(Superficie, LineasIncluyenSusExtremosYTienenGrosor) {
  Superficie s(20, 20, 0xFFFFFF);
  s.Limpia();
  s.Linea(2, 5, 8, 5, 0);
  EXPECT_EQ(s.Pixel(2, 5), 0u);
  EXPECT_EQ(s.Pixel(8, 5), 0u);
  EXPECT_EQ(s.Pixel(9, 5), 0xFFFFFFu);
  EXPECT_EQ(s.Pixel(5, 4), 0xFFFFFFu);
  s.Limpia();
  s.Linea(2, 10, 12, 10, 0, 3);
  for (int y = 9; y <= 11; ++y) EXPECT_EQ(s.Pixel(7, y), 0u) << y;
  EXPECT_EQ(s.Pixel(7, 8), 0xFFFFFFu);
  EXPECT_EQ(s.Pixel(7, 12), 0xFFFFFFu);
  // Diagonal de un píxel: cada fila tiene el suyo.
  s.Limpia();
  s.Linea(0, 0, 19, 19, 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(s.Pixel(i, i), 0u) << i;
  // Con los extremos lejísimos fuera, se ve el tramo que cruza la imagen.
  s.Limpia();
  s.Linea(-1000000000, 7, 1000000000, 7, 0);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(s.Pixel(x, 7), 0u) << x;
}

TEST(Superficie, AnchoDelTextoCreceConElTextoYElEstilo) {
  Fuente arial{"Arial", 9, false, false};
  int anterior = 0;
  for (const char* t : {"", "N", "Ni", "Nin", "Nina ", "Nina M", "Niña Martín"}) {
    int w = Superficie::AnchoTexto(t, arial);
    if (*t) {
      EXPECT_GT(w, anterior) << t;
    }
    anterior = w;
  }
  Fuente negrita = arial;
  negrita.Negrita = true;
  EXPECT_GT(Superficie::AnchoTexto("Jugador", negrita), Superficie::AnchoTexto("Jugador", arial));
  Fuente grande = arial;
  grande.Puntos = 12;
  EXPECT_GT(Superficie::AnchoTexto("Jugador", grande), Superficie::AnchoTexto("Jugador", arial));
  EXPECT_GT(Superficie::AltoTexto(grande), Superficie::AltoTexto(arial));
  // Courier New es de paso fijo; Arial no.
  Fuente courier{"Courier New", 8.25, false, false};
  EXPECT_EQ(Superficie::AnchoTexto("iiii", courier), Superficie::AnchoTexto("WWWW", courier));
  EXPECT_LT(Superficie::AnchoTexto("iiii", arial), Superficie::AnchoTexto("WWWW", arial));
  // "MS Sans Serif" es la misma letra sin serifa que Arial.
  Fuente ms{"MS Sans Serif", 9, false, false};
  EXPECT_EQ(Superficie::AnchoTexto("Aceptar", ms), Superficie::AnchoTexto("Aceptar", arial));
}

TEST(Superficie, UnBlancoSeVeComoBlancoJuntoACualquierLetra) {
  // La A, la W y la Y pintan más allá de su avance y la j empieza antes: el
  // blanco de al lado se quedaba en uno o dos píxeles («ZELORINAse»). Entre
  // las letras de cada blanco ha de quedar al menos tres cuartos de blanco
  // sin tinta, y la tinta del texto entero dentro de su ancho.
  const Fuente fuentes[] = {{"MS Sans Serif", 8, false, false},
                            {"MS Sans Serif", 9.75, false, false},
                            {"MS Sans Serif", 12, true, false},
                            {"Arial", 8, false, true},
                            {"Arial", 10, true, true}};
  const char* const textos[] = {"ZELORINA se ha instalado", "ZELORINA no", "AVA WA Ya",
                                "La W y la A:", "Tú ja", "Se ha  procedido"};
  for (const Fuente& f : fuentes)
    for (const char* t : textos) {
      SCOPED_TRACE(std::string(t) + " en " + f.Cara + " " + std::to_string(f.Puntos) +
                   (f.Negrita ? " negrita" : "") + (f.Cursiva ? " cursiva" : ""));
      const std::string texto = t;
      const int w = Superficie::AnchoTexto(texto, f);
      Superficie s(w + 20, Superficie::AltoTexto(f) + 4, 0xFFFFFF);
      s.Limpia();
      s.Texto(10, 2, texto, f, 0);
      // Columna con tinta que se ve: más oscura que el suavizado más tenue.
      auto tinta = [&](int x) {
        for (int y = 0; y < s.Alto(); ++y)
          if ((s.Pixel(x, y) & 0xFF) < 215) return true;
        return false;
      };
      int ultima = s.Ancho() - 1;
      while (ultima > 0 && !tinta(ultima)) --ultima;
      EXPECT_LT(ultima, 10 + w);
      EXPECT_GE(ultima, 10 + w - 4);
      for (std::size_t i = 1; i < texto.size(); ++i) {
        if (texto[i] != ' ' || texto[i - 1] == ' ') continue;
        std::size_t j = i;
        while (texto[j] == ' ') ++j;
        const int blancos = static_cast<int>(j - i);
        const int minimo = (3 * blancos * Superficie::AnchoTexto(" ", f) + 3) / 4;
        int izquierda = 10 + Superficie::AnchoTexto(texto.substr(0, i), f) - 1;
        while (!tinta(izquierda)) --izquierda;
        int derecha = izquierda + 1;
        while (!tinta(derecha)) ++derecha;
        EXPECT_GE(derecha - izquierda - 1, minimo) << "tras «" << texto.substr(0, i) << "»";
      }
    }
  // En la de paso fijo nada se ensancha: las columnas de una lista cuadran.
  const Fuente courier{"Courier New", 8.25, false, false};
  EXPECT_EQ(Superficie::AnchoTexto("WA Ya j", courier), 7 * Superficie::AnchoTexto("i", courier));
}

TEST(Superficie, TextoSeMezclaDentroDeSuCaja) {
  Fuente f{"Arial", 12, true, false};
  const char* t = "Hola";
  int w = Superficie::AnchoTexto(t, f), h = Superficie::AltoTexto(f);
  Superficie s(w + 20, h + 20, 0xFFFFFF);
  s.Limpia();
  s.Texto(10, 10, t, f, 0x000080);
  int tinta = 0, medios = 0;
  for (int y = 0; y < s.Alto(); ++y)
    for (int x = 0; x < s.Ancho(); ++x) {
      Color c = s.Pixel(x, y);
      bool caja = x >= 10 && y >= 10 && x < 10 + w && y < 10 + h;
      if (!caja) {
        EXPECT_EQ(c, 0xFFFFFFu) << x << "," << y;
        continue;
      }
      if (c == 0x000080) ++tinta;
      else if (c != 0xFFFFFF) ++medios;
    }
  EXPECT_GT(tinta, 0);
  EXPECT_GT(medios, 0) << "el texto se suaviza contra el fondo";
  // Opaco: la caja entera pasa al color de fondo donde no hay letra.
  s.Limpia();
  s.Texto(10, 10, t, f, 0x000080, true, 0x00FF00);
  EXPECT_EQ(s.Pixel(10 + w - 1, 10 + h - 1), 0x00FF00u);
  EXPECT_EQ(s.Pixel(10 + w, 10 + h), 0xFFFFFFu);
}

TEST(Superficie, LimpiaDevuelveLaImagenDeFondo) {
  Superficie fondo = Cuadros(6, 4);
  Superficie s(6, 4, 0x0000FF);
  s.PonImagenFondo(fondo);
  s.Caja(0, 0, 6, 4, 0xFF0000);
  s.Limpia();
  EXPECT_EQ(s.Pixeles(), fondo.Pixeles());
  // Al crecer, lo nuevo toma el fondo; lo que había se conserva.
  s.Caja(0, 0, 2, 2, 0xFF0000);
  s.Redimensiona(8, 5);
  EXPECT_EQ(s.Pixel(1, 1), 0xFF0000u);
  EXPECT_EQ(s.Pixel(7, 4), 0x0000FFu) << "fuera de la imagen de fondo, el color";
  EXPECT_EQ(s.Pixel(5, 3), fondo.Pixel(5, 3));
  s.PonImagenFondo(Superficie());
  s.PonColorFondo(0x00FF00);
  s.Limpia();
  EXPECT_EQ(s.Pixel(0, 0), 0x00FF00u);
}

// Limpia y RestauraFondo solo reescriben lo dibujado desde que allí hubo
// fondo: tras cada clase de dibujo, pegado a los bordes y a caballo entre
// los bloques que se apuntan, dejan lo mismo que un fondo puesto entero.
TEST(Superficie, ElFondoVuelveEnteroTrasCualquierDibujo) {
  const int W = 70, H = 37;  // no múltiplos del bloque
  const Superficie fondo = Cuadros(50, 30);
  Superficie hoja = Cuadros(40, 20);
  hoja.Caja(0, 0, 20, 20, 0xFFFFFF);
  auto conFondo = [&] {
    Superficie s(W, H, 0x0000FF);
    s.PonImagenFondo(fondo);
    s.Limpia();
    return s;
  };
  const Superficie limpia = conFondo();
  const Fuente letra;
  const std::function<void(Superficie&)> dibujos[] = {
      [](Superficie& s) { s.PonPixel(W - 1, H - 1, 0xFF0000); },
      [](Superficie& s) { s.PonPixel(16, 8, 0xFF0000); },
      [](Superficie& s) { s.Caja(60, 30, 20, 20, 0x00FF00); },
      [](Superficie& s) { s.Caja(15, 7, 2, 2, 0x00FF00); },
      [&](Superficie& s) { s.Copia(-5, 10, 40, 20, hoja, 0, 0); },
      [&](Superficie& s) { s.Copia(33, 3, 40, 20, hoja, 0, 0, Rop::SRCAND); },
      [&](Superficie& s) { s.Copia(1, 20, 40, 20, hoja, 0, 0, Rop::SRCINVERT); },
      [](Superficie& s) { s.Invierte(47, 0, 30, 9); },
      [&](Superficie& s) { s.CopiaConMascara(40, 25, 20, 20, hoja, 20, 0, 0, 0); },
      [&](Superficie& s) { s.Texto(30, 12, "Dominó", letra, 0x000080); },
      [](Superficie& s) { s.Linea(0, 36, 69, 0, 0x808080, 5); },
      [](Superficie& s) { s.Pixeles()[W * 20 + 33] = 0x123456; },
      [](Superficie& s) { s.Copia(3, 4, 30, 20, s, 10, 9); },
  };
  Superficie s = conFondo();
  int x, y, w, h;
  s.TomaCambios(x, y, w, h);
  s.Limpia();
  EXPECT_FALSE(s.TomaCambios(x, y, w, h)) << "limpiar lo limpio no cambia nada";
  int n = 0;
  for (const auto& dibuja : dibujos) {
    SCOPED_TRACE(n++);
    // Un rectángulo que corta bloques: fuera de él queda el dibujo.
    dibuja(s);
    Superficie esperada = s;
    esperada.Copia(5, 3, 44, 22, limpia, 5, 3);
    s.RestauraFondo(5, 3, 44, 22);
    EXPECT_EQ(std::as_const(s).Pixeles(), std::as_const(esperada).Pixeles());
    // Lo que quedó a medias también vuelve.
    s.Limpia();
    EXPECT_EQ(std::as_const(s).Pixeles(), std::as_const(limpia).Pixeles());
    dibuja(s);
    Superficie copia = s;
    s.TomaCambios(x, y, w, h);
    s.Limpia();
    EXPECT_EQ(std::as_const(s).Pixeles(), std::as_const(limpia).Pixeles());
    EXPECT_TRUE(s.TomaCambios(x, y, w, h)) << "lo que se borra cambia";
    copia.Limpia();
    EXPECT_EQ(std::as_const(copia).Pixeles(), std::as_const(limpia).Pixeles()) << "copiada";
  }
  // Con el recorte puesto, RestauraFondo no sale de él.
  s.Caja(0, 0, W, H, 0xFF0000);
  s.PonRecorte(10, 10, 5, 5);
  s.RestauraFondo(0, 0, W, H);
  s.QuitaRecorte();
  EXPECT_EQ(s.Pixel(9, 10), 0xFF0000u);
  EXPECT_EQ(s.Pixel(10, 10), limpia.Pixel(10, 10));
  EXPECT_EQ(s.Pixel(14, 14), limpia.Pixel(14, 14));
  EXPECT_EQ(s.Pixel(15, 14), 0xFF0000u);
  // Otro fondo u otro tamaño: lo que era fondo deja de serlo.
  s.Limpia();
  s.PonColorFondo(0x00FF00);
  s.Limpia();
  EXPECT_EQ(s.Pixel(W - 1, H - 1), 0x00FF00u);
  s.PonImagenFondo(hoja);
  s.Limpia();
  EXPECT_EQ(s.Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(s.Pixel(W - 1, H - 1), 0x00FF00u);
  s.PonImagenFondo(fondo);
  s.PonColorFondo(0x0000FF);
  s.Limpia();
  Superficie grande(W + 20, H + 20, 0x0000FF);
  grande.PonImagenFondo(fondo);
  grande.Limpia();
  s.Caja(0, 0, 10, 10, 0xFF0000);
  s.Redimensiona(W + 20, H + 20);
  s.Caja(W - 10, H - 10, 30, 30, 0xFF0000);
  s.Limpia();
  EXPECT_EQ(std::as_const(s).Pixeles(), std::as_const(grande).Pixeles());
  s.Caja(0, 0, W + 20, H + 20, 0xFF0000);
  s.Redimensiona(W, H);
  s.Limpia();
  EXPECT_EQ(std::as_const(s).Pixeles(), std::as_const(limpia).Pixeles());
  // Una imagen cargada encima tampoco es fondo.
  const std::string ruta = Temporal("sucia.png");
  ASSERT_TRUE(Superficie(W, H, 0xFF0000).GuardaPng(ruta));
  ASSERT_TRUE(s.CargaPngFichero(ruta));
  std::remove(ruta.c_str());
  s.Limpia();
  EXPECT_EQ(std::as_const(s).Pixeles(), std::as_const(limpia).Pixeles());
}

// Reflejar de nuevo la imagen de una ventana en el lienzo deja lo mismo que
// copiarla entera, cambie lo que cambie entre medias en la una o en el otro.
TEST(Superficie, ReflejarDejaLoMismoQueCopiarEntera) {
  const int W = 70, H = 37;  // no múltiplos del bloque
  const Superficie fondo = Cuadros(W, H);
  const Superficie hoja = Cuadros(20, 12);
  using Cambio = std::function<void(Superficie& imagen, Superficie& lienzo)>;
  const std::pair<const char*, Cambio> cambios[] = {
      {"nada", [](Superficie&, Superficie&) {}},
      {"dibujo en la imagen", [](Superficie& i, Superficie&) { i.Caja(15, 7, 3, 3, 0xFF0000); }},
      {"en su última esquina", [](Superficie& i, Superficie&) { i.PonPixel(W - 1, H - 1, 0xFF0000); }},
      {"copia en la imagen", [&](Superficie& i, Superficie&) { i.Copia(50, 30, 20, 12, hoja, 0, 0); }},
      {"imagen limpia", [](Superficie& i, Superficie&) { i.Limpia(); }},
      {"fondo devuelto a trozos", [](Superficie& i, Superficie&) { i.RestauraFondo(10, 5, 20, 9); }},
      {"píxeles de la imagen", [](Superficie& i, Superficie&) { i.Pixeles()[W * 9 + 33] = 0x00FF00; }},
      {"imagen sustituida", [&](Superficie& i, Superficie&) { i = Cuadros(W, H); }},
      {"imagen redimensionada", [](Superficie& i, Superficie&) { i.Redimensiona(W - 9, H - 5); }},
      {"dibujo en el lienzo", [](Superficie&, Superficie& l) { l.Caja(30, 10, 50, 30, 0x0000FF); }},
      {"píxeles del lienzo", [](Superficie&, Superficie& l) { l.Pixeles()[90 * 2 + 3] = 0x00FF00; }},
      {"lienzo limpio", [](Superficie&, Superficie& l) { l.Limpia(); }},
      {"reflejo recortado entre medias",
       [](Superficie& i, Superficie& l) {
         i.Caja(0, 0, W, H, 0xFF0000);
         l.PonRecorte(5, 3, 40, 20);
         l.Refleja(0, 0, W + 5, H + 5, i, 0, 0);
         l.QuitaRecorte();
       }},
      {"reflejada en otro lienzo",
       [](Superficie& i, Superficie&) {
         Superficie otro(90, 50);
         otro.Refleja(0, 0, W, H, i, 0, 0);
         i.Caja(40, 20, 5, 5, 0xFF0000);
       }},
      {"otra imagen en el lienzo",
       [&](Superficie& i, Superficie& l) {
         l.Refleja(0, 0, 20, 12, hoja, 0, 0);
         i.Caja(40, 20, 5, 5, 0xFF0000);
       }},
      {"lienzo copiado",
       [](Superficie& i, Superficie& l) {
         Superficie copia = l;
         i.Caja(40, 20, 5, 5, 0xFF0000);
         l.Caja(0, 0, 90, 50, 0x0000FF);
         l = copia;
       }},
  };
  for (const auto& [nombre, cambia] : cambios) {
    SCOPED_TRACE(nombre);
    Superficie imagen(W, H, 0x808080);
    imagen.PonImagenFondo(fondo);
    imagen.Limpia();
    imagen.Texto(3, 3, "Dominó", Fuente{}, 0x000080);
    Superficie lienzo(90, 50, 0x203040);
    // Se pide más de lo que tiene la imagen, como una ventana mayor.
    lienzo.Refleja(0, 0, W + 5, H + 5, imagen, 0, 0);
    cambia(imagen, lienzo);
    Superficie esperado = lienzo;
    esperado.Copia(0, 0, W + 5, H + 5, imagen, 0, 0);
    lienzo.Refleja(0, 0, W + 5, H + 5, imagen, 0, 0);
    EXPECT_EQ(std::as_const(lienzo).Pixeles(), std::as_const(esperado).Pixeles());
    // Y otra vez, tras un dibujo en la imagen.
    imagen.Caja(60, 33, 9, 3, 0x00FFFF);
    esperado.Copia(0, 0, W + 5, H + 5, imagen, 0, 0);
    lienzo.Refleja(0, 0, W + 5, H + 5, imagen, 0, 0);
    EXPECT_EQ(std::as_const(lienzo).Pixeles(), std::as_const(esperado).Pixeles());
  }
}

TEST(Superficie, PngIdaYVuelta) {
  Superficie s = Cuadros(13, 7);
  s.PonPixel(12, 6, 0xFEDCBA);
  std::string ruta = Temporal("superficie.png");
  ASSERT_TRUE(s.GuardaPng(ruta));
  Superficie l;
  ASSERT_TRUE(l.CargaPngFichero(ruta));
  EXPECT_EQ(l.Ancho(), 13);
  EXPECT_EQ(l.Alto(), 7);
  EXPECT_EQ(l.Pixeles(), s.Pixeles());
  std::remove(ruta.c_str());
}

TEST(Superficie, PngDanadoNoCambiaNada) {
  Superficie s = Cuadros(3, 3);
  Superficie copia = s;
  const unsigned char basura[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
  EXPECT_FALSE(s.CargaPng(basura, sizeof basura));
  EXPECT_FALSE(s.CargaPng(nullptr, 0));
  EXPECT_FALSE(s.CargaPngFichero("/no/existe.png"));
  EXPECT_EQ(s.Pixeles(), copia.Pixeles());
  EXPECT_FALSE(Superficie().GuardaPng(Temporal("vacia.png")));
  EXPECT_FALSE(s.GuardaPng("/no/existe/s.png"));
}

}  // namespace
