// El programa entero: del marcador al histórico, de su gráfica a las
// estadísticas y de vuelta, en una pantalla pequeña y en una grande; el
// histórico sigue igual byte a byte.
#include <gtest/gtest.h>

#include <string>

#include "guion.h"
#include "plataforma/plataforma.h"

namespace {

// Tres partidas de la pareja de abajo y una de la otra.
const char* const Historico =
    "H1\t2025-03-11\t21:30\tBartolomé\tDolores\tAna\tMaxi\t31\t12\t1\t1\t30\t10\n"
    "H1\t2025-03-12\t21:30\tAna\tMaxi\tBartolomé\tDolores\t30\t5\t2\t1\t30\t8\n"
    "H1\t2025-03-13\t22:05\tBartolomé\tDolores\tAna\tMaxi\t30\t20\t1\t1\t30\t12\n"
    "H1\t2025-03-14\t20:45\tBartolomé\tJuan\tAna\tMaxi\t33\t0\t1\t1\t30\t6\n";

std::string Punto(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

}  // namespace

TEST(Guiones, EstadisticasDesdeElHistoricoYDeVuelta) {
  for (auto [sw, sh] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
    const std::string tam = std::to_string(sw) + "x" + std::to_string(sh);
    SCOPED_TRACE(tam);
    const int mx = (sw - 332) / 2, my = (sh - 461) / 2;
    const int hx = (sw - 359) / 2, hy = (sh - 372) / 2;
    const int ex = (sw - 760) / 2, ey = (sh - 564) / 2;
    const std::string guion =
        "espera 2000\npulsa " + Punto(sw - 20, 105) + "\nsuelta " + Punto(sw - 20, 105) +
        "\nespera 500\npulsa " + Punto(mx + 44, my + 426) + "\nsuelta " + Punto(mx + 44, my + 426) +
        "\nespera 500\npulsa " + Punto(hx + 39, hy + 339) + "\nsuelta " + Punto(hx + 39, hy + 339) +
        "\nespera 500\ncaptura estadisticas.png\n"
        "clic " + Punto(ex + 721, ey + 525) + "\nespera 500\ncaptura historico.png\n"
        "clic " + Punto(hx + 320, hy + 339) + "\nespera 500\n"
        "clic " + Punto(mx + 285, my + 430) + "\nespera 500\ncaptura mesa.png\n";
    const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / ("estadisticas_" + tam);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "ZELOR31.HIS", std::ios::binary) << Historico;
    const Ejecucion r = EjecutaGuionEn(dir, guion, tam, AjustesOrdenador(1, "2,2,2,2"));
    EXPECT_EQ(r.estado, 0) << r.Lee("salida.txt");
    Superficie e, h, m;
    ASSERT_TRUE(e.CargaPngFichero((dir / "estadisticas.png").string()));
    ASSERT_TRUE(h.CargaPngFichero((dir / "historico.png").string()));
    ASSERT_TRUE(m.CargaPngFichero((dir / "mesa.png").string()));
    // La página, centrada y gris con su marco; en su gráfica, la línea azul
    // de Nosotros y la roja de Ellos.
    EXPECT_EQ(e.Pixel(ex + 5, ey + 300), ColorRGB(192, 192, 192));
    EXPECT_EQ(e.Pixel(ex + 1, ey + 300), ColorRGB(255, 255, 255));
    int azul = 0, rojo = 0;
    for (int y = ey + 66; y < ey + 300; ++y)
      for (int x = ex + 22; x < ex + 486; ++x) {
        azul += e.Pixel(x, y) == ColorRGB(0, 0, 208);
        rojo += e.Pixel(x, y) == ColorRGB(200, 0, 0);
      }
    EXPECT_GT(azul, 200);
    EXPECT_GT(rojo, 100);
    // De vuelta, el histórico con la raya roja de su hoja; y luego la mesa.
    EXPECT_EQ(h.Pixel(hx + 14 + 15, hy + 14 + 100), ColorRGB(255, 0, 0));
    EXPECT_NE(m.Pixel(sw / 2, sh / 2), ColorRGB(192, 192, 192));
    EXPECT_EQ(r.Lee("ZELOR31.HIS"), Historico);
    EXPECT_FALSE(r.Existe("ZELOR31.CSV"));
  }
}
