// Careta de entrada: dos pasadas de 351 fotogramas a la pausa de velocidad 0
// si nadie toca nada; una tecla la acaba, un clic no.
#include <gtest/gtest.h>

#include "core/estado.h"
#include "dialogos/careta.h"
#include "plataforma/plataforma.h"
#include "pruebas/dialogos/dialogos_prueba.h"

TEST(Careta, TerminaSolaOConUnaTecla) {
  struct Caso {
    const char* nombre;
    std::string guion;
    int minimo, maximo;  // fotogramas
  };
  const Caso casos[] = {
      {"nadie toca nada", "espera 100000000\n", 702, 702},
      {"un clic no la termina", "espera 500\nclic 400 300\nclic 10 10 2\nespera 100000000\n", 702,
       702},
      // Cada fotograma dura 20 ms de pausa y algo de atender eventos.
      {"una tecla sí", "espera 1000\ntecla 27\nespera 100000000\n", 40, 50},
      {"un clic y luego una tecla", "espera 500\nclic 400 300\nespera 2000\ntecla 32\n"
                                    "espera 100000000\n",
       110, 125},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    pd::Arranca(c.guion);
    Juego = RegistroJuego{};  // sin ajustes leídos: Velocidad 0
    const double antes = Reloj();
    MuestraCareta();
    EXPECT_EQ(VentanaCareta(), nullptr);
    EXPECT_GE(FotogramasCareta(), c.minimo);
    EXPECT_LE(FotogramasCareta(), c.maximo);
    // Pausa(10) a velocidad 0 son 20 ms por fotograma.
    EXPECT_GE(Reloj() - antes, 0.020 * FotogramasCareta());
  }
}

TEST(Careta, FotogramaEnMedio) {
  // A mitad de la primera pasada se ve el título dentro de su marco.
  pd::Arranca("espera 4500\ncaptura " ZEL_BINARIOS "/capturas/careta.png\ntecla 32\n"
              "espera 100000000\n");
  Juego = RegistroJuego{};
  std::filesystem::create_directories(ZEL_BINARIOS "/capturas");
  MuestraCareta();
  Superficie s;
  ASSERT_TRUE(s.CargaPngFichero(ZEL_BINARIOS "/capturas/careta.png"));
  // Negro fuera del panel centrado de 323×209; marco gris claro abajo y a
  // la derecha, gris oscuro arriba y a la izquierda.
  const int x0 = (800 - 323) / 2, y0 = (600 - 209) / 2;
  EXPECT_EQ(s.Pixel(10, 10), 0u);
  EXPECT_EQ(s.Pixel(x0 + 100, y0 + 27), ColorRGB(128, 128, 128));
  EXPECT_EQ(s.Pixel(x0 + 13, y0 + 100), ColorRGB(128, 128, 128));
  EXPECT_EQ(s.Pixel(x0 + 100, y0 + 181), ColorRGB(192, 192, 192));
  EXPECT_EQ(s.Pixel(x0 + 305, y0 + 100), ColorRGB(192, 192, 192));
  int claros = 0;
  for (int y = y0 + 29; y < y0 + 29 + 150; ++y)
    for (int x = x0 + 15; x < x0 + 15 + 287; ++x) claros += s.Pixel(x, y) != 0;
  EXPECT_GT(claros, 500);
}
