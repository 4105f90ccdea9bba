#include "mesa/logica/teclado.h"

#include <gtest/gtest.h>

#include "mesa_comun.h"

namespace {

class Teclado : public ::testing::Test {
 protected:
  void SetUp() override {
    Juego = RegistroJuego{};
    Disposicion800();
    RepartoFijo();
    TurnoPersona();
    // Extremos 4 y 5: casan los huecos 1 y 2; el 3 ya está puesto y el 6,
    // vacío.
    const int mano[7][3] = {{5, 3, 0}, {5, 4, 0}, {6, 2, 1}, {6, 1, 0}, {6, 0, 0}, {9, 9, 0}, {1, 1, 0}};
    for (int s = 0; s < 7; ++s) PonFicha(4, s + 1, mano[s][0], mano[s][1], mano[s][2]);
    Juego.Extremos[1] = 4;
    Juego.Extremos[2] = 5;
  }
};

// La selección solo pasa por fichas sin poner, y se queda en los bordes.
TEST_F(Teclado, LaSeleccionSaltaHuecosYFichasPuestas) {
  struct Caso {
    int desde, paso;
    bool extremo;
    int llega;
  };
  const Caso casos[] = {
      {1, 1, false, 2}, {2, 1, false, 4},  {4, -1, false, 2}, {5, 1, false, 7},
      {7, 1, false, 7}, {1, -1, false, 1}, {4, 1, true, 7},   {4, -1, true, 1},
      // Una elegida que ya no está (puesta o hueco vacío) se corrige antes.
      {3, 1, false, 5}, {6, -1, false, 5}, {0, 1, false, 2},
  };
  for (const Caso& c : casos) {
    Juego.FichaTeclado = static_cast<Entero>(c.desde);
    MueveFichaTeclado(c.paso, c.extremo);
    EXPECT_EQ(Juego.FichaTeclado, c.llega) << "desde " << c.desde << " paso " << c.paso;
  }
  for (int s = 1; s <= 7; ++s) Juego.Fichas[3][s][4] = 1;
  AjustaFichaTeclado();
  EXPECT_EQ(Juego.FichaTeclado, 0) << "sin fichas no hay elegida";
}

TEST_F(Teclado, PonerSoloLaQueCabeYEnSuMomento) {
  Juego.FichaTeclado = 4;  // 6-1 no casa con 4 ni con 5
  EXPECT_FALSE(PonFichaTeclado());
  EXPECT_TRUE(Juego.EsperaContinuar);
  Juego.FichaTeclado = 2;
  Juego.ModoOrdenar = true;
  EXPECT_FALSE(PonFichaTeclado()) << "en el modo de ordenar no se juega, como con el ratón";
  Juego.ModoOrdenar = false;
  Juego.EsperaTurno = false;
  EXPECT_FALSE(PonFichaTeclado()) << "fuera de la espera de su jugada";
  Juego.EsperaTurno = true;
  ASSERT_TRUE(PonFichaTeclado());
  EXPECT_TRUE(Juego.JugadaManual);
  EXPECT_FALSE(Juego.EsperaContinuar);
  EXPECT_EQ(Juego.FichaPulsada, 2);
  EXPECT_EQ(Juego.JugadaPulsada, Juego.NumJugada);
}

TEST_F(Teclado, PasarSoloSinNadaQuePoner) {
  EXPECT_FALSE(PasaTeclado()) << "con fichas que caben no pasa";
  EXPECT_TRUE(Juego.EsperaContinuar);
  Juego.Extremos[1] = Juego.Extremos[2] = 2;  // la 6-2 está puesta: nada casa
  ASSERT_TRUE(SinFichaQuePoner());
  EXPECT_TRUE(PasaTeclado());
  EXPECT_FALSE(Juego.EsperaContinuar);
  EXPECT_FALSE(Juego.JugadaManual) << "el bucle juega por ella: el pase";
}

class RepartoTeclado : public ::testing::Test {
 protected:
  void SetUp() override {
    Juego = RegistroJuego{};
    Disposicion800();
    Juego.RepartoManual = true;
    for (int p = 1; p <= 4; ++p)
      for (int s = 1; s <= 7; ++s) PonFicha(p, s, 9, 9);
    for (int f = 0; f <= 6; ++f)
      for (int c = 0; c <= f; ++c) Juego.Rejilla[c][f] = true;
  }
  void Celda(int f, int c) {
    Juego.FilaTeclado = static_cast<Entero>(f);
    Juego.ColumnaTeclado = static_cast<Entero>(c);
  }
};

TEST_F(RepartoTeclado, LasFlechasVanALaCeldaConFichaMasCercana) {
  // Celdas vacías: la fila 2 entera y la 4-4.
  for (int c = 0; c <= 2; ++c) Juego.Rejilla[c][2] = false;
  Juego.Rejilla[4][4] = false;
  struct Caso {
    int f, c, df, dc, llegaF, llegaC;
  };
  const Caso casos[] = {
      {3, 1, 0, 1, 3, 2},  {3, 3, 0, 1, 3, 3},   // el final de la fila
      {3, 0, 0, -1, 3, 0}, {3, 2, -1, 0, 1, 1},  // salta la fila vacía; columna más cercana
      {1, 0, 1, 0, 3, 0},  {4, 3, 0, 1, 4, 3},   // la 4-4 no está
      {6, 6, -1, 0, 5, 5}, {0, 0, -1, 0, 0, 0},  // de la 6-6 a la 5-5; arriba del todo
      {5, 5, 1, 0, 6, 5},  {2, 1, 1, 0, 1, 0},   // la elegida, sin ficha: desde la primera
  };
  for (const Caso& k : casos) {
    Celda(k.f, k.c);
    MueveCeldaTeclado(k.df, k.dc);
    EXPECT_EQ(Juego.FilaTeclado, k.llegaF) << k.f << "-" << k.c << " +" << k.df << "," << k.dc;
    EXPECT_EQ(Juego.ColumnaTeclado, k.llegaC) << k.f << "-" << k.c << " +" << k.df << "," << k.dc;
  }
}

TEST_F(RepartoTeclado, DaYDevuelveFichasALaManoSenalada) {
  Celda(5, 2);
  Juego.ManoTeclado = 3;
  int hueco = 0;
  ASSERT_TRUE(DaFichaTeclado(hueco));
  EXPECT_EQ(hueco, 1);
  EXPECT_EQ(Juego.Fichas[1][1][3], 5);
  EXPECT_EQ(Juego.Fichas[2][1][3], 2);
  EXPECT_FALSE(Juego.Rejilla[2][5]);
  EXPECT_EQ(Juego.NumFichas[3], 1);
  EXPECT_EQ(Juego.FilaTeclado, 0) << "la elegida se va a la primera con ficha";
  // La mano llena cede a la siguiente con sitio, y la marca va con ella.
  for (int s = 2; s <= 7; ++s) PonFicha(3, s, 0, 0);
  Juego.NumFichas[3] = 7;
  ASSERT_TRUE(DaFichaTeclado(hueco));
  EXPECT_EQ(Juego.ManoTeclado, 4);
  EXPECT_EQ(Juego.Fichas[1][1][4], 0);
  // RePág recorre las cuatro, también la llena; Supr devuelve la última de la
  // señalada a su celda, que queda elegida.
  CambiaManoReparto();
  EXPECT_EQ(Juego.ManoTeclado, 1);
  Juego.ManoTeclado = 4;
  int fila = 0, columna = 0;
  ASSERT_TRUE(DevuelveFichaTeclado(fila, columna));
  EXPECT_EQ(fila, 0);
  EXPECT_EQ(columna, 0);
  EXPECT_TRUE(Juego.Rejilla[0][0]);
  EXPECT_EQ(Juego.NumFichas[4], 0);
  EXPECT_FALSE(DevuelveFichaTeclado(fila, columna)) << "mano vacía";
  Juego.ArrastreReparto = true;
  EXPECT_FALSE(DaFichaTeclado(hueco)) << "con una ficha arrastrada, el teclado espera";
}

TEST(SalidorTeclado, LaManoSenaladaDaLaVueltaYSeElige) {
  Juego = RegistroJuego{};
  Juego.EsperaSalidor = true;
  MueveSalidorTeclado(1);
  EXPECT_EQ(Juego.ManoTeclado, 1);
  MueveSalidorTeclado(-1);
  EXPECT_EQ(Juego.ManoTeclado, 4);
  MueveSalidorTeclado(1);
  EXPECT_EQ(Juego.ManoTeclado, 1);
  ASSERT_TRUE(EligeSalidorTeclado());
  EXPECT_FALSE(Juego.EsperaSalidor);
  EXPECT_EQ(Juego.JugadorRaton, 1);
  EXPECT_FALSE(EligeSalidorTeclado()) << "ya elegido";
}

}  // namespace
