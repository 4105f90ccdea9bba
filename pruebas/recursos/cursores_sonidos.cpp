#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pruebas/recursos/lectores.h"

namespace {
// Cada cursor es un .cur de una entrada de 32×32 con su punto activo en
// (12, 1), sobre el propio dibujo, y un PNG con alfa dentro.
TEST(Cursores, CurDe32A128ConPuntoActivoSobreElDibujo) {
  for (const char* n : {"MANOINDICE", "MANOVERDE", "MANOROJA", "ORDENAR", "GIRAR", "MANOCERRADA"}) {
    SCOPED_TRACE(n);
    Bytes d = DeRecurso("CURSOR", n);
    ASSERT_GE(d.size(), 22u);
    EXPECT_EQ(Le16(&d[0]), 0u);
    EXPECT_EQ(Le16(&d[2]), 2u);  // cursor, no icono
    // Una entrada por escala, la de 32 primero (la que lee quien lee una);
    // sus imágenes, seguidas hasta el final del fichero.
    ASSERT_EQ(Le16(&d[4]), 4u);
    std::size_t siguiente = 6 + 16 * 4;
    for (unsigned k = 1; k <= 4; ++k) {
      SCOPED_TRACE(k);
      const unsigned char* e = &d[6 + 16 * (k - 1)];
      EXPECT_EQ(e[0], 32 * k);
      EXPECT_EQ(e[1], 32 * k);
      EXPECT_EQ(Le16(e + 4), 12 * k);
      EXPECT_EQ(Le16(e + 6), 1 * k);
      std::uint32_t tam = Le32(e + 8), ofs = Le32(e + 12);
      ASSERT_EQ(ofs, siguiente);
      ASSERT_LE(ofs + tam, d.size());
      siguiente = ofs + tam;
      auto png = LeePng(Bytes(d.begin() + ofs, d.begin() + ofs + tam));
      ASSERT_TRUE(png);
      const int lado = static_cast<int>(32 * k);
      EXPECT_EQ(png->Ancho, lado);
      EXPECT_EQ(png->Alto, lado);
      ASSERT_TRUE(png->Alfa);
      // El punto activo cae sobre el dibujo (o a un píxel de él).
      int alfa = 0;
      for (int y = 0; y <= static_cast<int>(3 * k); ++y)
        for (int x = static_cast<int>(11 * k); x <= static_cast<int>(13 * k); ++x)
          alfa = std::max(alfa, static_cast<int>(png->En(x, y)[3]));
      EXPECT_GT(alfa, 128);
      EXPECT_EQ(png->En(0, lado - 1)[3], 0);  // esquina transparente
    }
    EXPECT_EQ(siguiente, d.size());
  }
  // Los nombres se buscan sin distinguir mayúsculas.
  EXPECT_EQ(BuscaRecurso("cursor", "ManoIndice"), BuscaRecurso("CURSOR", "MANOINDICE"));
  EXPECT_EQ(BuscaRecurso("CURSOR", "MANOAZUL"), nullptr);
}

// Lo que separa dos dibujos sin mirar el color: los píxeles que son del
// dibujo en uno y transparentes en el otro, y los que, en grises (luma) y
// sobre el mármol, difieren en más de 60 de 255.
struct Diferencia {
  int forma = 0, gris = 0;
};
Diferencia SinColor(const Png& a, const Png& b, int transparente = -1) {
  Diferencia d;
  auto opaco = [&](const Png& p, int x, int y) {
    if (p.Alfa) return p.En(x, y)[3] >= 128;
    return transparente < 0 || p.Rgb(x, y) != static_cast<std::uint32_t>(transparente);
  };
  auto gris = [&](const Png& p, int x, int y) {
    const std::uint8_t* c = p.En(x, y);
    const double al = opaco(p, x, y) ? (p.Alfa ? c[3] / 255.0 : 1.0) : 0.0;
    const double r = c[0] * al + 192 * (1 - al), g = c[1] * al + 160 * (1 - al), z = c[2] * al + 160 * (1 - al);
    return 0.299 * r + 0.587 * g + 0.114 * z;
  };
  for (int y = 0; y < a.Alto; ++y)
    for (int x = 0; x < a.Ancho; ++x) {
      d.forma += opaco(a, x, y) != opaco(b, x, y);
      d.gris += std::abs(gris(a, x, y) - gris(b, x, y)) > 60;
    }
  return d;
}

// Quien no distingue el verde del rojo ve otra forma: la mano que no puede
// poner lleva la señal de prohibido, y la ficha elegida dice con un círculo o
// un cuadrado si cabe.
TEST(Cursores, CabeYNoCabeSeDistinguenSinColor) {
  auto cursor = [](const char* n) {
    Bytes d = DeRecurso("CURSOR", n);
    return LeePng(Bytes(d.begin() + Le32(&d[18]), d.end()));
  };
  auto verde = cursor("MANOVERDE"), roja = cursor("MANOROJA");
  ASSERT_TRUE(verde && roja);
  const Diferencia manos = SinColor(*verde, *roja);
  EXPECT_GT(manos.forma, 20);
  EXPECT_GT(manos.gris, 40);
  auto cabe = ImagenRecurso("Ima_Cabe"), noCabe = ImagenRecurso("Ima_NoCabe");
  ASSERT_TRUE(cabe && noCabe);
  ASSERT_EQ(cabe->Ancho, noCabe->Ancho);
  const Diferencia senales = SinColor(*cabe, *noCabe, 0xFF00FF);
  EXPECT_GT(senales.forma, 15);
  EXPECT_GT(senales.gris, 60);
}

struct FichaSonido {
  int n;
  double segundos;
  unsigned frecuencia;
};
const FichaSonido Sonidos[] = {{1, 0.10, 22050}, {2, 0.15, 22050}, {3, 0.25, 22050}, {4, 0.22, 22050},
                               {5, 0.40, 22050}, {6, 0.04, 22050}, {7, 0.05, 22050}, {8, 4.81, 11025},
                               {9, 0.02, 22050}, {10, 0.46, 11025}, {11, 0.37, 22050}, {12, 0.46, 22050},
                               {14, 4.26, 11025}, {15, 2.92, 22050}, {17, 1.85, 11025}};

// Energía de la ventana de 20 ms más fuerte.
double Sonoridad(const Wav& w) {
  std::size_t v = std::min<std::size_t>(w.Muestras.size(), w.Frecuencia / 50);
  double mejor = 0, suma = 0;
  for (std::size_t i = 0; i < w.Muestras.size(); ++i) {
    double x = (w.Muestras[i] - 128) / 128.0;
    suma += x * x;
    if (i >= v) {
      double y = (w.Muestras[i - v] - 128) / 128.0;
      suma -= y * y;
    }
    if (i + 1 >= v) mejor = std::max(mejor, suma / static_cast<double>(v));
  }
  return std::sqrt(mejor);
}

TEST(Sonidos, FormatoDuracionPicoYSilencioEnLosExtremos) {
  std::vector<double> niveles;
  for (const FichaSonido& s : Sonidos) {
    SCOPED_TRACE(testing::Message() << "sonido " << s.n);
    auto w = LeeWav(DeRecurso("ZEP_SOUND", std::to_string(s.n)));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Formato, 1);
    EXPECT_EQ(w->Canales, 1);
    EXPECT_EQ(w->Bits, 8);
    EXPECT_EQ(w->Frecuencia, s.frecuencia);
    double dur = static_cast<double>(w->Muestras.size()) / w->Frecuencia;
    EXPECT_NEAR(dur, s.segundos, 0.02);
    int pico = 0;
    for (std::uint8_t m : w->Muestras) pico = std::max(pico, std::abs(m - 128));
    EXPECT_LT(pico, 124) << "recorta o roza el tope";
    EXPECT_GT(pico, 40) << "apenas se oye";
    // Empieza y acaba en silencio: sin chasquido al cortar.
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_LE(std::abs(w->Muestras[i] - 128), 2);
      EXPECT_LE(std::abs(w->Muestras[w->Muestras.size() - 1 - i] - 128), 2);
    }
    niveles.push_back(Sonoridad(*w));
  }
  // Niveles parejos: ninguno el doble que otro.
  auto [lo, hi] = std::minmax_element(niveles.begin(), niveles.end());
  EXPECT_LT(*hi / *lo, 2.0) << "niveles desparejos";
  EXPECT_EQ(BuscaRecurso("ZEP_SOUND", "13"), nullptr);
  EXPECT_EQ(BuscaRecurso("ZEP_SOUND", "16"), nullptr);
}

TEST(Sonidos, LectorRechazaImagenesDanadas) {
  Bytes buena = DeRecurso("ZEP_SOUND", "9");
  ASSERT_TRUE(LeeWav(buena));
  Bytes corta(buena.begin(), buena.begin() + 30);
  EXPECT_FALSE(LeeWav(corta));
  Bytes sin_riff = buena;
  sin_riff[0] = 'X';
  EXPECT_FALSE(LeeWav(sin_riff));
}
}  // namespace
