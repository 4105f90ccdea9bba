// El que juega limpio no ve lo que no ve su silla: con la misma vista y las
// fichas de los otros repartidas de otra manera, la vista sale igual y la
// jugada y lo estimado de cada candidata no cambian; y donde el que ve todas
// las fichas juega distinto según una ficha escondida, el que juega limpio no.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "core/bucle.h"
#include "core/estado.h"
#include "herramientas/zelsim/simulador.h"
#include "ia/eleccion.h"
#include "core/vista_juego.h"
#include "honesto/jugador.h"

namespace {

// Posiciones de partidas de verdad: el registro justo antes de cada decisión
// con elección de la silla 3, que juega limpio.
struct PresToma : PresSinMesa {
  std::vector<RegistroJuego>* posiciones = nullptr;
  double reloj = 0;
  double Reloj() override { return reloj += 0.013; }
  void SenalaTurno() override {
    const int j = Juego.JugadorActual;
    const int e1 = Juego.Extremos[1], e2 = Juego.Extremos[2];
    if (j != 3 || Juego.NumJugada < 2 || !EsPinta(e1) || !EsPinta(e2)) return;
    const int n = Juego.Recuento.EnMano[e1][j] + (e1 != e2 ? Juego.Recuento.EnMano[e2][j] : 0);
    if (n >= 2 && Juego.NumFichas[j] > 1) posiciones->push_back(Juego);
  }
};

std::vector<RegistroJuego> Posiciones() {
  std::vector<RegistroJuego> todas;
  PreparaRegistro();
  PonAjuste("ClaseJugador", {"1", "1", "2", "1"});
  PonAjuste("Nivel", {"100", "50", "100", "90"});
  Juego.Velocidad = 100;
  PonPresupuestos({0, 30, 30, 30, 30});
  const RegistroJuego base = Juego;
  PresToma pres;
  pres.posiciones = &todas;
  Presentacion* antes = Pres;
  Pres = &pres;
  for (int k = 0; k < 3; ++k) {
    Juego = base;
    ComienzaPartida();
  }
  Pres = antes;
  // Unas de cada parte de la mano: del principio, de en medio y del final.
  std::vector<RegistroJuego> elegidas;
  for (std::size_t k = 0; k < todas.size() && elegidas.size() < 12; k += std::max<std::size_t>(1, todas.size() / 12))
    elegidas.push_back(todas[k]);
  return elegidas;
}

// Las fichas sin poner de las otras tres sillas, repartidas de nuevo al azar
// en los mismos huecos: cada una con las mismas que tenía. (Puede no cuadrar
// con los pases: la vista no mira las manos de nadie más.)
void Rebaraja(std::mt19937& azar, int yo) {
  std::vector<std::pair<Entero, Entero>> fichas;
  std::vector<std::pair<int, int>> huecos;  // (jugador, hueco)
  for (int i = 1; i <= 4; ++i) {
    if (i == yo) continue;
    for (int s = 1; s <= 7; ++s)
      if (Juego.Fichas[3][s][i] == 0 && EsPinta(Juego.Fichas[1][s][i])) {
        fichas.push_back({Juego.Fichas[1][s][i], Juego.Fichas[2][s][i]});
        huecos.push_back({i, s});
      }
  }
  std::shuffle(fichas.begin(), fichas.end(), azar);
  for (std::size_t k = 0; k < huecos.size(); ++k) {
    Juego.Fichas[1][huecos[k].second][huecos[k].first] = fichas[k].first;
    Juego.Fichas[2][huecos[k].second][huecos[k].first] = fichas[k].second;
  }
  RecuentaFichas();
}

TEST(Honradez, LaMismaVistaDaLaMismaJugada) {
  const std::vector<RegistroJuego> posiciones = Posiciones();
  ASSERT_GE(posiciones.size(), 10u);
  std::mt19937 azar(7);
  const Presupuesto presupuesto{40, 0, nullptr};
  int distintas = 0;
  for (std::size_t k = 0; k < posiciones.size(); ++k) {
    SCOPED_TRACE("posición " + std::to_string(k) + ", jugada " +
                 std::to_string(posiciones[k].NumJugada));
    Juego = posiciones[k];
    const int yo = Juego.JugadorActual;
    const VistaPublica vista = VistaDelAsiento(yo);
    const EleccionLimpia antes = EligeLimpia(vista, presupuesto, 99);
    for (int vez = 0; vez < 4; ++vez) {
      Juego = posiciones[k];
      const std::uint32_t manoAntes = Juego.Recuento.Mano[(yo % 4) + 1];
      Rebaraja(azar, yo);
      distintas += Juego.Recuento.Mano[(yo % 4) + 1] != manoAntes;
      const VistaPublica otra = VistaDelAsiento(yo);
      EXPECT_TRUE(otra == vista);
      const EleccionLimpia r = EligeLimpia(otra, presupuesto, 99);
      EXPECT_EQ(r.A, antes.A);
      EXPECT_EQ(r.B, antes.B);
      EXPECT_EQ(r.Lado, antes.Lado);
      ASSERT_EQ(r.NumCandidatas, antes.NumCandidatas);
      for (int c = 0; c < r.NumCandidatas; ++c) {
        EXPECT_EQ(r.Candidatas[c].Valor, antes.Candidatas[c].Valor);
        EXPECT_EQ(r.Candidatas[c].GanaMano, antes.Candidatas[c].GanaMano);
      }
    }
  }
  // Las manos escondidas sí cambiaron.
  EXPECT_GT(distintas, 20);
}

// Posiciones de partidas en las que juega el jugador 1 y al siguiente le
// queda una ficha.
struct PresUltima : PresSinMesa {
  std::vector<RegistroJuego>* posiciones = nullptr;
  double reloj = 0;
  double Reloj() override { return reloj += 0.013; }
  void SenalaTurno() override {
    const int j = Juego.JugadorActual, s = JugadorTras(j, Juego.Sentido);
    const int e1 = Juego.Extremos[1], e2 = Juego.Extremos[2];
    if (j != 1 || Juego.NumJugada < 2 || !EsPinta(e1) || !EsPinta(e2)) return;
    const int n = Juego.Recuento.EnMano[e1][j] + (e1 != e2 ? Juego.Recuento.EnMano[e2][j] : 0);
    if (n >= 2 && Juego.NumFichas[j] > 1 && Juego.NumFichas[s] == 1) posiciones->push_back(Juego);
  }
};

// Cambia la última ficha del jugador s por la del hueco h del jugador o.
void Cambia(int s, int o, int h) {
  for (int k = 1; k <= 7; ++k)
    if (Juego.Fichas[3][k][s] == 0 && EsPinta(Juego.Fichas[1][k][s])) {
      std::swap(Juego.Fichas[1][k][s], Juego.Fichas[1][h][o]);
      std::swap(Juego.Fichas[2][k][s], Juego.Fichas[2][h][o]);
    }
  RecuentaFichas();
}

// Al que ve todas las fichas la última ficha del siguiente le cambia la
// jugada; al que juega limpio, con la misma vista, no.
TEST(Honradez, LaFichaEscondidaNoCambiaLaJugadaLimpia) {
  std::vector<RegistroJuego> posiciones;
  PreparaRegistro();
  PonAjuste("Nivel", {"100"});
  Juego.Velocidad = 100;
  const RegistroJuego base = Juego;
  PresUltima pres;
  pres.posiciones = &posiciones;
  Presentacion* antes = Pres;
  Pres = &pres;
  for (int k = 0; k < 20 && posiciones.size() < 200; ++k) {
    Juego = base;
    ComienzaPartida();
  }
  Pres = antes;
  const Presupuesto presupuesto{40, 0, nullptr};
  int halladas = 0;
  for (const RegistroJuego& p : posiciones) {
    const int s = JugadorTras(1, p.Sentido);
    for (int o : {3, 4}) {
      if (o == s) continue;
      for (int h = 1; h <= 7; ++h) {
        Juego = p;
        if (Juego.Fichas[3][h][o] != 0) continue;
        Juego.PeticionTutor = true;  // sin animación, a nivel 100
        EligeJugada();
        const Entero a = Juego.JugadaA, b = Juego.JugadaB;
        const VistaPublica vista = VistaDelAsiento(1);
        const EleccionLimpia limpia = EligeLimpia(vista, presupuesto, 5);
        Cambia(s, o, h);
        EligeJugada();
        if (Juego.JugadaA == a && Juego.JugadaB == b) continue;
        // La jugada del que ve todas cambió con la ficha escondida.
        ++halladas;
        SCOPED_TRACE("jugada " + std::to_string(p.NumJugada));
        const VistaPublica otra = VistaDelAsiento(1);
        EXPECT_TRUE(otra == vista);
        const EleccionLimpia r = EligeLimpia(otra, presupuesto, 5);
        EXPECT_EQ(r.A, limpia.A);
        EXPECT_EQ(r.B, limpia.B);
        EXPECT_EQ(r.Lado, limpia.Lado);
      }
    }
  }
  EXPECT_GT(halladas, 0);
}

}  // namespace
