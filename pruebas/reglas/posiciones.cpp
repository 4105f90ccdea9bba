#include "reglas/posiciones.h"

#include <gtest/gtest.h>

#include "core/estado.h"
#include "mesa_prueba.h"

// El ratón encuentra cada hueco donde se dibuja su ficha, y entre dos
// fichas, con la prueba estricta, ninguno.
TEST(Posiciones, CadaHuecoSeEncuentraDondeEmpiezaSuFicha) {
  for (int ancho : {640, 800, 1024}) {
    PreparaMesaPrueba(ancho, ancho * 3 / 4);
    const RegistroJuego& J = Juego;
    for (int p = 1; p <= 4; ++p) {
      const int principio = p == 1 ? J.Mano1Y : p == 2 ? J.Mano2X : p == 3 ? J.Mano3Y : J.Mano4X;
      // Dónde empieza la ficha dentro de su paso y cuánto ocupa.
      const int antes = p == 4 ? 4 : 8, largo = p == 4 ? 37 : 22;
      for (int s = 1; s <= 7; ++s) {
        SCOPED_TRACE(testing::Message() << ancho << ": mano " << p << ", hueco " << s);
        const int d = InicioHueco(p, s) - principio;
        EXPECT_EQ(d, PasoHueco(p) * (s - 1));
        EXPECT_EQ(HuecoEn(p, d + antes, true), s);
        EXPECT_EQ(HuecoEn(p, d + antes + largo - 1, true), s);
        EXPECT_EQ(HuecoEn(p, d + antes + largo, true), 0);
        EXPECT_EQ(HuecoEn(p, d + antes + largo, false), s);
        EXPECT_EQ(HuecoEn(p, d + antes - 1, true), 0);
      }
    }
  }
}
