// Estadísticas del histórico: ganadas, rachas, el asiento de abajo, los
// puntos por mano y los números escritos en castellano.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/estadisticas.h"

namespace {

// Una partida ganada por la pareja p, con los nombres de los cuatro asientos.
EntradaHistorico Partida(int p, const std::string& abajo = "Dolores", int puntos = 30,
                         int perdedores = 10, int manos = 10, int sistema = 1) {
  EntradaHistorico e;
  e.Anno = 2025, e.Mes = 3, e.Dia = 14, e.Hora = 21, e.Minuto = 5;
  const std::string n1 = "Ana", n2 = "Bartolomé", n3 = "Maxi";
  if (p == 1) {
    e.Ganadores[0] = n2, e.Ganadores[1] = abajo, e.Perdedores[0] = n1, e.Perdedores[1] = n3;
  } else {
    e.Ganadores[0] = n1, e.Ganadores[1] = n3, e.Perdedores[0] = n2, e.Perdedores[1] = abajo;
  }
  e.ParejaGanadora = p;
  e.PuntosGanadores = puntos;
  e.PuntosPerdedores = perdedores;
  e.SistemaAnotacion = sistema;
  e.PuntosPartida = 30;
  e.Manos = manos;
  return e;
}

// "1121": la pareja que ganó cada partida, de la más antigua a la última.
std::vector<EntradaHistorico> Secuencia(const std::string& ganadoras) {
  std::vector<EntradaHistorico> v;
  for (char c : ganadoras) v.push_back(Partida(c - '0'));
  return v;
}

}  // namespace

TEST(Estadisticas, NumerosComoLosEscribeUnJugador) {
  const std::pair<long long, const char*> enteros[] = {
      {0, "0"},           {7, "7"},           {999, "999"},         {1000, "1.000"},
      {10000, "10.000"},  {123456, "123.456"}, {1234567, "1.234.567"}, {-1234, "-1.234"},
      {-999, "-999"},     {-9223372036854775807LL - 1, "-9.223.372.036.854.775.808"},
  };
  for (auto [n, t] : enteros) EXPECT_EQ(TextoEntero(n), t) << n;
  const std::pair<long long, const char*> decimas[] = {
      {0, "0"}, {5, "0,5"}, {20, "2"}, {25, "2,5"}, {12345, "1.234,5"}, {-25, "-2,5"},
  };
  for (auto [d, t] : decimas) EXPECT_EQ(TextoDecimas(d), t) << d;
  // La mitad de una décima sube; lo demás, a la más cercana.
  struct Porcentaje {
    long long parte, total;
    const char* texto;
  };
  const Porcentaje porcentajes[] = {
      {5, 8, "62,5 %"},   {1, 3, "33,3 %"},    {2, 3, "66,7 %"}, {1, 2, "50 %"},
      {0, 7, "0 %"},      {7, 7, "100 %"},     {1, 1600, "0,1 %"},  {1, 2001, "0 %"},
      {0, 0, "0 %"},      {6543, 10000, "65,4 %"}, {6545, 10000, "65,5 %"},
  };
  for (const Porcentaje& p : porcentajes)
    EXPECT_EQ(TextoPorcentaje(p.parte, p.total), p.texto) << p.parte << " de " << p.total;
  EXPECT_EQ(Decimas(5, 2), 25);
  EXPECT_EQ(Decimas(1, 4), 3);  // 2,5 décimas: la mitad sube
}

TEST(Estadisticas, NombreDeCadaAsiento) {
  // Ganadores y perdedores van en el orden de sus asientos: 2 y 4, o 1 y 3.
  const EntradaHistorico a = Partida(1, "Dolores"), b = Partida(2, "Dolores");
  const char* esperados[5] = {"", "Ana", "Bartolomé", "Maxi", "Dolores"};
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(NombreEnAsiento(a, j), esperados[j]) << "ganó la pareja 1, jugador " << j;
    EXPECT_EQ(NombreEnAsiento(b, j), esperados[j]) << "ganó la pareja 2, jugador " << j;
  }
}

// Ganadas, la racha más larga de cada pareja (la más reciente si empatan),
// la que sigue abierta y el alcance, que corta por delante.
TEST(Estadisticas, GanadasRachasYAlcance) {
  struct Caso {
    std::string ganadoras;
    Alcance alcance;
    int partidas, g1, g2;
    int racha1, desde1, racha2, desde2;
    int actualPareja, actual;
  };
  const Caso casos[] = {
      {"", Alcance::Todas, 0, 0, 0, 0, -1, 0, -1, 0, 0},
      {"2", Alcance::Todas, 1, 0, 1, 0, -1, 1, 0, 2, 1},
      {"1121112221", Alcance::Todas, 10, 6, 4, 3, 3, 3, 6, 1, 1},
      {"11122", Alcance::Todas, 5, 3, 2, 3, 0, 2, 3, 2, 2},
      // La misma racha de 2 dos veces: cuenta la segunda.
      {"1121122", Alcance::Todas, 7, 4, 3, 2, 3, 2, 5, 2, 2},
      // Las 10 últimas de 13: la racha de siete de la pareja 1 queda en cuatro.
      {"1111111222211", Alcance::Ultimas10, 10, 6, 4, 4, 0, 4, 4, 1, 2},
      {"1111111222211", Alcance::Ultimas50, 13, 9, 4, 7, 0, 4, 7, 1, 2},
      {"121", Alcance::Ultimas10, 3, 2, 1, 1, 2, 1, 1, 1, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ganadoras + " alcance " + std::to_string(static_cast<int>(c.alcance)));
    const auto v = Secuencia(c.ganadoras);
    const Estadisticas s = CalculaEstadisticas(v, c.alcance);
    EXPECT_EQ(s.Leidas, static_cast<int>(c.ganadoras.size()));
    EXPECT_EQ(s.Partidas, c.partidas);
    EXPECT_EQ(s.Primera, s.Leidas - c.partidas);
    EXPECT_EQ(s.Ganadas[1], c.g1);
    EXPECT_EQ(s.Ganadas[2], c.g2);
    EXPECT_EQ(s.Racha[1].Partidas, c.racha1);
    EXPECT_EQ(s.Racha[1].Desde, c.desde1);
    EXPECT_EQ(s.Racha[2].Partidas, c.racha2);
    EXPECT_EQ(s.Racha[2].Desde, c.desde2);
    for (int p : {1, 2}) {
      if (s.Racha[p].Partidas > 0) {
        EXPECT_EQ(s.Racha[p].Hasta - s.Racha[p].Desde + 1, s.Racha[p].Partidas);
      }
    }
    EXPECT_EQ(s.RachaActualPareja, c.actualPareja);
    EXPECT_EQ(s.RachaActual, c.actual);
    // La línea acumulada empieza en 0 y sube una por cada partida de la pareja 1.
    ASSERT_EQ(s.AcumuladasPareja1.size(), static_cast<std::size_t>(c.partidas) + 1);
    EXPECT_EQ(s.AcumuladasPareja1.front(), 0);
    EXPECT_EQ(s.AcumuladasPareja1.back(), c.g1);
    for (int k = 0; k < c.partidas; ++k) {
      const char g = c.ganadoras[static_cast<std::size_t>(s.Primera + k)];
      EXPECT_EQ(s.AcumuladasPareja1[k + 1] - s.AcumuladasPareja1[k], g == '1' ? 1 : 0) << k;
    }
  }
}

// Quien se sienta abajo, tanto si su pareja gana como si pierde; las más
// jugadas primero y, a igualdad, quien se sentó más tarde.
TEST(Estadisticas, AsientoDeAbajoPorNombre) {
  std::vector<EntradaHistorico> v = {
      Partida(1, "Dolores"), Partida(2, "Dolores"), Partida(1, "Dolores"),
      Partida(2, "Juan"),    Partida(1, "Pepa"),    Partida(1, "Juan"),
      Partida(2, "Pepa"),
  };
  const Estadisticas s = CalculaEstadisticas(v, Alcance::Todas);
  const std::vector<FilaNombre> esperadas = {{"Dolores", 3, 2}, {"Pepa", 2, 1}, {"Juan", 2, 1}};
  EXPECT_EQ(s.Abajo, esperadas);
  // Las 10 últimas de 12 dejan fuera a quien solo jugó las dos primeras.
  std::vector<EntradaHistorico> w = {Partida(2, "Ramón"), Partida(2, "Ramón")};
  for (int i = 0; i < 10; ++i) w.push_back(Partida(1, "Dolores"));
  const Estadisticas d = CalculaEstadisticas(w, Alcance::Ultimas10);
  EXPECT_EQ(d.Abajo, (std::vector<FilaNombre>{{"Dolores", 10, 10}}));
  EXPECT_EQ(CalculaEstadisticas(w, Alcance::Todas).Abajo.size(), 2u);
}

// Puntos por mano: cada partida cae en la barra de su media, sin redondear;
// se cuentan las de la anotación con más partidas y las demás se dicen.
TEST(Estadisticas, HistogramaDePuntosPorMano) {
  struct Caso {
    const char* que;
    std::vector<EntradaHistorico> partidas;
    int sistema, contadas, otro, sinManos, ancho, desde;
    std::vector<int> cuentas;
    bool abierta;
  };
  const Caso casos[] = {
      {"nada", {}, 0, 0, 0, 0, 0, 0, {}, false},
      // 25 decenas en 10 manos es justo 2,5: va en la barra que empieza ahí;
      // 24 en 10 es 2,4, en la de antes. Las barras vacías rodean las llenas.
      {"borde de barra",
       {Partida(1, "D", 20, 5, 10), Partida(2, "D", 20, 4, 10)},
       1, 2, 0, 0, 5, 10, {0, 0, 1, 1, 0}, false},
      {"una sola partida", {Partida(1, "D", 30, 0, 10)}, 1, 1, 0, 0, 5, 20, {0, 0, 1, 0, 0}, false},
      // Sin manos no hay media; la otra anotación no se mezcla.
      {"anotaciones mezcladas",
       {Partida(1, "D", 30, 0, 10), Partida(1, "D", 30, 0, 0),
        Partida(1, "D", 200, 50, 10, 2), Partida(2, "D", 200, 0, 8, 2),
        Partida(1, "D", 150, 30, 9, 2)},
       2, 3, 1, 1, 10, 200, {1, 0, 0, 0, 0, 2}, false},
      // De 0 a 17 decenas por mano no caben en barras de media decena: de 2.
      {"medias muy separadas",
       {Partida(1, "D", 0, 0, 5), Partida(2, "D", 17, 0, 1), Partida(1, "D", 9, 0, 1)},
       1, 3, 0, 0, 20, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, false},
      // Lo que el formato permite y no sale jugando: 999 decenas en una mano.
      {"media imposible",
       {Partida(1, "D", 999, 0, 1), Partida(1, "D", 1, 0, 1)},
       1, 2, 0, 0, 50, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const HistogramaPuntos h = CalculaEstadisticas(c.partidas, Alcance::Todas).Puntos;
    EXPECT_EQ(h.Sistema, c.sistema);
    EXPECT_EQ(h.Contadas, c.contadas);
    EXPECT_EQ(h.DelOtroSistema, c.otro);
    EXPECT_EQ(h.SinManos, c.sinManos);
    EXPECT_EQ(h.AnchoDecimas, c.ancho);
    EXPECT_EQ(h.DesdeDecimas, c.desde);
    EXPECT_EQ(h.Cuentas, c.cuentas);
    EXPECT_EQ(h.UltimaAbierta, c.abierta);
    int suma = 0;
    for (int n : h.Cuentas) suma += n;
    EXPECT_EQ(suma, c.contadas);
  }
  // La media de todas las manos, no la de las medias de cada partida.
  const HistogramaPuntos h =
      CalculaEstadisticas({Partida(1, "D", 30, 0, 10), Partida(1, "D", 10, 0, 2)}, Alcance::Todas)
          .Puntos;
  EXPECT_EQ(h.Puntos, 40);
  EXPECT_EQ(h.Manos, 12);
}
