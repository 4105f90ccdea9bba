// Los repartos de lo que no se ve cumplen lo que se sabe y salen todos con la
// misma probabilidad; el valor de una mano sigue a los tanteos.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "honesto/jugador.h"
#include "honesto/mundos.h"
#include "honesto/valor.h"

namespace {

// Juega la silla 1 (sentido directo, salió el 4). La 4 sale con 5-5, la 1
// pone 5-3 (al brazo corto, el 2), la 2 pasa con 5 y 3 en los extremos (no
// tiene ni cincos ni treses), la 3 pone 3-6 y la 4 el 6-6.
VistaPublica Vista() {
  VistaPublica v;
  v.Asiento = 1;
  const Entero mano[7][2] = {{5, 3}, {5, 1}, {6, 1}, {0, 0}, {2, 2}, {4, 4}, {4, 0}};
  std::copy(&mano[0][0], &mano[0][0] + 14, &v.Mano[0][0]);
  const Entero orden[8] = {0, 4, 0, 1, 5, 2, 6, 3};
  std::copy(orden, orden + 8, v.OrdenPalos);
  const JugadaVista jugadas[] = {{4, 5, 5, 1}, {1, 5, 3, 2}, {2, SinPinta, SinPinta, SinPinta},
                                 {3, 3, 6, 2}, {4, 6, 6, 2}};
  v.NumJugadas = 5;
  std::copy(std::begin(jugadas), std::end(jugadas), v.Jugadas);
  const Entero fichas[5] = {0, 6, 7, 6, 5};
  std::copy(fichas, fichas + 5, v.NumFichas);
  v.Salidor = 4;
  v.NumMano = 2;
  for (int i = 1; i <= 4; ++i) {
    v.TipoJuego[i] = 1;
    v.ClaseJugador[i] = i == 1 ? JuegaLimpio : VeTodas;
    v.Nivel[i] = 100;
  }
  return v;
}

std::uint32_t Bit(int a, int b) { return 1u << NumeroFicha(a, b); }

TEST(Repartos, CumplenLoSabido) {
  const VistaPublica v = Vista();
  limpio::Conocimiento k;
  limpio::Prepara(v, k);
  ASSERT_TRUE(k.posible);
  EXPECT_EQ(k.e1, 5);
  EXPECT_EQ(k.e2, 6);
  const std::uint32_t propias = Bit(5, 3) | Bit(5, 1) | Bit(6, 1) | Bit(0, 0) | Bit(2, 2) |
                                Bit(4, 4) | Bit(4, 0);
  const std::uint32_t puestas = Bit(5, 5) | Bit(5, 3) | Bit(3, 6) | Bit(6, 6);
  const std::uint32_t sinCincosNiTreses = ~(BitsFichas.Pinta[5] | BitsFichas.Pinta[3]);
  azar::Generador g(3);
  for (int vez = 0; vez < 2000; ++vez) {
    std::uint32_t manos[5];
    limpio::Reparte(v, k, g, manos);
    EXPECT_EQ(manos[1], propias & ~Bit(5, 3));
    std::uint32_t todas = 0;
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(std::popcount(manos[i]), v.NumFichas[i]) << i;
      EXPECT_EQ(manos[i] & todas, 0u);
      todas |= manos[i];
    }
    EXPECT_EQ(todas | puestas, (1u << 28) - 1);
    EXPECT_EQ(manos[2] & ~sinCincosNiTreses, 0u);
    ManoBits m;
    double peso;
    ASSERT_TRUE(limpio::Construye(v, k, manos, limpio::Modelo{}, g, m, peso));
    EXPECT_EQ(m.JugadorActual, 1);
    EXPECT_EQ(m.NumJugada, 6);
    EXPECT_EQ(m.Extremos[1], 5);
    EXPECT_EQ(m.Extremos[2], 6);
    EXPECT_GT(peso, 0);
    EXPECT_LE(peso, 1);
  }
}

// Cada ficha escondida cae en cada silla con la misma frecuencia que en un
// reparto al azar del que se quitan los que no cumplen los pases.
TEST(Repartos, SalenTodosIgualDeProbables) {
  const VistaPublica v = Vista();
  limpio::Conocimiento k;
  limpio::Prepara(v, k);
  constexpr int Veces = 20000;
  double nuestra[28][5] = {}, referencia[28][5] = {};
  azar::Generador g(11);
  for (int vez = 0; vez < Veces; ++vez) {
    std::uint32_t manos[5];
    limpio::Reparte(v, k, g, manos);
    for (int i = 2; i <= 4; ++i)
      for (std::uint32_t m = manos[i]; m; m &= m - 1) nuestra[std::countr_zero(m)][i] += 1.0 / Veces;
  }
  // La referencia: los repartos que cumplen son los que dan a la silla 2
  // siete de las nueve sin cinco ni tres, cualesquiera, y el resto a las
  // otras dos como caiga.
  std::mt19937 azar(5);
  std::vector<int> sin, con;
  for (int f = 0; f < k.n; ++f)
    (((BitsFichas.Pinta[5] | BitsFichas.Pinta[3]) >> k.ficha[f]) & 1u ? con : sin).push_back(k.ficha[f]);
  ASSERT_EQ(sin.size(), 9u);
  for (int vez = 0; vez < Veces; ++vez) {
    std::shuffle(sin.begin(), sin.end(), azar);
    std::vector<int> resto(sin.begin() + 7, sin.end());
    resto.insert(resto.end(), con.begin(), con.end());
    std::shuffle(resto.begin(), resto.end(), azar);
    for (int f = 0; f < 7; ++f) referencia[sin[static_cast<std::size_t>(f)]][2] += 1.0 / Veces;
    for (std::size_t f = 0; f < resto.size(); ++f) referencia[resto[f]][f < 6 ? 3 : 4] += 1.0 / Veces;
  }
  for (int f = 0; f < k.n; ++f)
    for (int i = 2; i <= 4; ++i)
      EXPECT_NEAR(nuestra[k.ficha[f]][i], referencia[k.ficha[f]][i], 0.02)
          << "ficha " << k.ficha[f] << ", silla " << i;
}

// Con "Puede devolverlas", un automático no tenía cinco dobles al empezar:
// con una mano sin dobles la silla 1 sale, y los siete están escondidos.
TEST(Repartos, SinCincoDoblesSiLosHabriaDevuelto) {
  VistaPublica v;
  v.Asiento = 1;
  const Entero mano[7][2] = {{6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {5, 0}, {5, 1}};
  std::copy(&mano[0][0], &mano[0][0] + 14, &v.Mano[0][0]);
  for (int i = 1; i <= 4; ++i) {
    v.NumFichas[i] = 7;
    v.TipoJuego[i] = 1;
    v.Nivel[i] = 100;
  }
  v.Salidor = 1;
  v.NumMano = 2;
  azar::Generador g(1);
  for (int cinco : {1, 2}) {
    v.CincoDobles = static_cast<Entero>(cinco);
    limpio::Conocimiento k;
    limpio::Prepara(v, k);
    int conCinco = 0;
    for (int vez = 0; vez < 4000; ++vez) {
      std::uint32_t manos[5];
      limpio::Reparte(v, k, g, manos);
      ManoBits m;
      double peso;
      const bool vale = limpio::Construye(v, k, manos, limpio::Modelo{}, g, m, peso);
      bool muchos = false;
      for (int i = 2; i <= 4; ++i) muchos |= std::popcount(manos[i] & BitsDobles) > 4;
      conCinco += muchos;
      EXPECT_EQ(vale, !(muchos && cinco == 2));
    }
    EXPECT_GT(conCinco, 0);
  }
}

TEST(ValorDeLaMano, SigueALosTanteos) {
  for (int sistema : {1, 2}) {
    SCOPED_TRACE(sistema);
    const int meta = sistema == 1 ? 30 : 200;
    const limpio::TablaPartida& t = limpio::TablaDe(sistema, 1, 1, meta);
    for (int a = 1; a <= meta; a += meta / 10)
      for (int b = 1; b <= meta; b += meta / 10) {
        // Lo que le falta a uno es lo que le sobra al otro.
        EXPECT_NEAR(t.Gana(a, b) + t.Gana(b, a), 1.0, 1e-9);
        if (a > 1) {
          EXPECT_LE(t.Gana(a, b), t.Gana(a - 1, b) + 1e-12);
        }
        if (b > 1) {
          EXPECT_GE(t.Gana(a, b), t.Gana(a, b - 1) - 1e-12);
        }
      }
    EXPECT_GT(t.Gana(1, meta), 0.95);
    // Una mano que acaba la partida vale la partida entera.
    FinDeMano f;
    f.Acabada = f.Domino = true;
    f.Pareja = 2;
    f.Puntos = 12;
    f.Decenas = 2;
    EXPECT_EQ(t.Vale(f, 2, 2, meta), 1.0);
    EXPECT_EQ(t.Vale(f, 1, meta, 2), 0.0);
    // Sin ganador, la mano no cambia nada.
    FinDeMano empate;
    empate.Acabada = empate.Repetida = true;
    EXPECT_EQ(t.Vale(empate, 1, 7, 9), t.Gana(7, 9));
  }
}

}  // namespace
