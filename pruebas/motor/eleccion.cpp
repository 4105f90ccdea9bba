// Cada truco de velocidad del jugador automático da lo mismo que su versión
// llana; y la puntuación entera, tablas y atajos incluidos, lo mismo que las
// reglas dichas una a una, en miles de posiciones de partidas y en cada
// umbral de nivel.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/bucle.h"
#include "core/estado.h"
#include "herramientas/zelsim/simulador.h"
#include "ia/motor_juego.h"
#include "motor/eleccion.h"
#include "motor/eleccion_llana.h"
#include "motor/mano.h"

namespace {

TEST(TrucosDelJugador, DanLoMismoQueSuVersionLlana) {
  for (int p = 0; p <= 6; ++p) EXPECT_EQ(eleccion::NumeroDoble(p), eleccion::NumeroDobleLlano(p));
  for (int n = -300; n <= 300; ++n) EXPECT_EQ(eleccion::Banda(n), eleccion::BandaLlana(n)) << n;
  for (int p = -12; p <= 16; ++p)
    for (int s : {-5, -1, 1, 4}) EXPECT_EQ(JugadorTras(p, s), JugadorTrasLlano(p, s)) << p << s;
  // Las reglas de la tapada se guardan por tramo: cada nivel del tramo da
  // lo mismo que el suyo.
  for (int nivel = 0; nivel <= 100; ++nivel)
    for (int segunda = 0; segunda <= 1; ++segunda)
      for (int n = 0; n < 8; ++n)
        for (int m = 0; m < 8; ++m) {
          const eleccion::FilasTapada r =
              eleccion::ReglasTapada.Filas[eleccion::Banda(nivel)][segunda][n][m];
          const eleccion::FilasTapada l = eleccion::FilasTapadaLlanas(nivel, segunda, n, m);
          ASSERT_EQ(r.Ficha, l.Ficha) << nivel << segunda << n << m;
          ASSERT_EQ(r.Doble, l.Doble) << nivel << segunda << n << m;
        }
  // El peso de la memoria: una multiplicación de cuatro columnas con los
  // pesos de los papeles, contra la suma de cada papel por su peso.
  std::mt19937 azar(3);
  std::uniform_int_distribution<int> saber(-60, 60);
  for (int vez = 0; vez < 2000; ++vez) {
    Entero fila[5] = {0};
    for (int i = 1; i <= 4; ++i) fila[i] = static_cast<Entero>(saber(azar));
    for (int j = 1; j <= 4; ++j)
      for (int s : {JugadorTras(j, 1), JugadorTras(j, -1)})
        for (int corre = 0; corre <= 1; ++corre)
          for (int cambia = 0; cambia <= 1; ++cambia) {
            int llano = 0;
            for (int i = 1; i <= 4; ++i)
              llano += eleccion::PesoPapelLlano(i, j, s, corre, cambia) * fila[i];
            const std::uint64_t w = eleccion::PesosPapeles.P[j][s][corre][cambia];
            ASSERT_EQ(eleccion::PesoMemoria(fila, w), llano);
            ASSERT_EQ(eleccion::PesoMemoriaLlano(fila, w), llano);
          }
  }
  // El estimado con enteros contra el de las sumas en coma flotante.
  std::uniform_int_distribution<int> suma(0, 168), quita(0, 24), margen(-30, 30);
  for (int vez = 0; vez < 20000; ++vez) {
    const int propio = suma(azar), contrario = suma(azar), q1 = quita(azar), q2 = quita(azar);
    const int m = margen(azar);
    EXPECT_EQ(eleccion::EstimadoFavorable((propio - q1) - (contrario - q2), m),
              eleccion::EstimadoFavorableLlano(static_cast<float>(propio), static_cast<float>(contrario),
                                               static_cast<float>(q1), static_cast<float>(q2), m));
  }
}

// Posiciones de partidas enteras, antes de cada decisión con elección.
struct PresPosiciones : PresSinMesa {
  std::vector<ManoBits>* lista = nullptr;
  double reloj = 0;
  double Reloj() override { return reloj += 0.013; }
  void SenalaTurno() override {
    if (Juego.NumJugada < 2) return;
    const ManoBits m = ManoDelJuego(Juego.NumJugada - 1);
    const int j = m.JugadorActual, e1 = m.Extremos[1], e2 = m.Extremos[2];
    if (!EsPinta(e1) || !EsPinta(e2)) return;
    const int n = m.Recuento.EnMano[e1][j] + (e1 != e2 ? m.Recuento.EnMano[e2][j] : 0);
    if (n >= 2) lista->push_back(m);
  }
};

std::vector<ManoBits> Posiciones() {
  std::vector<ManoBits> lista;
  const std::vector<std::vector<std::pair<std::string, std::vector<std::string>>>> reglas = {
      {},
      {{"SentidoJuego", {"2"}}, {"TurnoSalida", {"2"}}, {"PrimeraMano", {"2"}}},
      {{"TurnoSalida", {"3"}}, {"EmpateGana", {"3"}}, {"PuntosGanador", {"2"}}},
  };
  for (const auto& r : reglas) {
    PreparaRegistro();
    for (const auto& [nombre, valores] : r) PonAjuste(nombre, valores);
    PonAjuste("Nivel", {"100", "61", "96", "81"});
    Juego.Velocidad = 100;
    const RegistroJuego base = Juego;
    PresPosiciones pres;
    pres.lista = &lista;
    Presentacion* antes = Pres;
    Pres = &pres;
    for (int k = 0; k < 15; ++k) {
      Juego = base;
      ComienzaPartida();
    }
    Pres = antes;
  }
  return lista;
}

TEST(TrucosDelJugador, LaPuntuacionEsLaDeLasReglas) {
  const std::vector<ManoBits> posiciones = Posiciones();
  ASSERT_GT(posiciones.size(), 2000u);
  // Cada umbral de nivel, a un lado y al otro.
  const int niveles[] = {0, 20, 21, 40, 41, 60, 61, 70, 71, 80, 81, 95, 96, 100};
  long candidatas = 0, distintas = 0, elegidas = 0;
  for (const ManoBits& p : posiciones) {
    for (int nivel : niveles) {
      ManoBits m = p;
      const int j = m.JugadorActual;
      m.Nivel[j] = static_cast<Entero>(nivel);
      eleccion::Candidata c[15];
      const int n = eleccion::CandidatasEnOrden(m, j, m.Extremos[1], m.Extremos[2], c);
      for (int k = 0; k < n; ++k) {
        ++candidatas;
        const int rapida = eleccion::PuntuaCandidata(m, j, c[k].Tapado, c[k].Abierto);
        const int llana = eleccion_llana::Puntua(m, j, c[k].Tapado, c[k].Abierto);
        if (rapida != llana && ++distintas <= 5)
          ADD_FAILURE() << "jugada " << m.NumJugada << ", nivel " << nivel << ", candidata "
                        << c[k].Tapado << "-" << c[k].Abierto << ": " << rapida << " y " << llana;
      }
      const eleccion::Resultado r = eleccion::Elige(m, j), l = eleccion_llana::EligeSeguida(m, j);
      ++elegidas;
      EXPECT_EQ(r.A, l.A);
      EXPECT_EQ(r.B, l.B);
      EXPECT_EQ(r.Lado, l.Lado);
      EXPECT_EQ(r.Opciones, l.Opciones);
      EXPECT_EQ(r.ConEleccion, l.ConEleccion);
    }
  }
  EXPECT_EQ(distintas, 0) << "de " << candidatas;
  EXPECT_GT(elegidas, 20000);
}

}  // namespace
