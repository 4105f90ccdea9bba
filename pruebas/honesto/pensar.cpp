// El que juega limpio en la mesa: piensa en otro hilo mientras la mesa
// atiende sus eventos, para con el tope de reloj, y una partida nueva pedida
// mientras piensa lo para y sale limpia; sin pantalla piensa en el acto.
#include <gtest/gtest.h>

#include <vector>

#include "core/azar.h"
#include "core/bucle.h"
#include "core/esperas.h"
#include "core/estado.h"
#include "herramientas/zelsim/simulador.h"
#include "core/limpio.h"
#include "core/vista_juego.h"

namespace {

// Una posición de media mano con varias candidatas para la silla 3.
RegistroJuego Posicion() {
  struct Toma : PresSinMesa {
    RegistroJuego hallada;
    bool hay = false;
    double reloj = 0;
    double Reloj() override { return reloj += 0.013; }
    void SenalaTurno() override {
      const int j = Juego.JugadorActual, e1 = Juego.Extremos[1], e2 = Juego.Extremos[2];
      if (hay || j != 3 || Juego.NumJugada < 6 || !EsPinta(e1) || !EsPinta(e2)) return;
      if (Juego.Recuento.EnMano[e1][j] + Juego.Recuento.EnMano[e2][j] >= 3) {
        hallada = Juego;
        hay = true;
      }
    }
  } pres;
  PreparaRegistro();
  Juego.Velocidad = 100;
  const RegistroJuego base = Juego;
  Presentacion* antes = Pres;
  Pres = &pres;
  for (int k = 0; k < 20 && !pres.hay; ++k) {
    Juego = base;
    ComienzaPartida();
  }
  Pres = antes;
  EXPECT_TRUE(pres.hay);
  RegistroJuego r = pres.hallada;
  r.ClaseJugador[3] = JuegaLimpio;
  return r;
}

// Una mesa de escritorio sin ventana: piensa aparte y cuenta sus esperas; la
// que se pida puede pedir una partida nueva.
struct PresAparte : Presentacion {
  int esperas = 0;
  int nuevaTras = -1;  // en esa espera se pide una partida nueva
  bool PiensaAparte() override { return true; }
  void EsperaEventosHasta(int) override {
    if (++esperas == nuevaTras) Juego.NuevaPartidaPedida = true;
  }
};

class Pensar : public ::testing::Test {
 protected:
  void SetUp() override {
    posicion = Posicion();
    antes = Pres;
    Pres = &pres;
  }
  void TearDown() override {
    Pres = antes;
    PresupuestoAsiento[3] = Presupuesto{0, TopePorDefecto, nullptr};
    Conductores = 0;
  }
  RegistroJuego posicion;
  PresAparte pres;
  Presentacion* antes = nullptr;
};

TEST_F(Pensar, LaMesaAtiendeSusEventosMientrasPiensa) {
  Juego = posicion;
  // Tantos repartos que tarda lo suficiente para esperar varias veces.
  PresupuestoAsiento[3] = Presupuesto{4000, 0, nullptr};
  PensamientoLimpio p;
  p.Empieza();
  const EleccionLimpia r = p.Termina();
  EXPECT_GT(pres.esperas, 0);
  EXPECT_EQ(r.Muestras, 4000);
  // Lo mismo que pensado en el acto.
  const VistaPublica v = VistaDelAsiento(3);
  const EleccionLimpia s = EligeLimpia(v, Presupuesto{4000, 0, nullptr}, SemillaDeVista(v, SemillaBase()));
  EXPECT_EQ(r.A, s.A);
  EXPECT_EQ(r.B, s.B);
  EXPECT_EQ(Juego.JugadaA, s.A);
  EXPECT_EQ(Juego.JugadaB, s.B);
  EXPECT_EQ(Juego.JugadaLado, s.Lado);
}

TEST_F(Pensar, ElTopeDeRelojAcabaLaDecision) {
  Juego = posicion;
  PresupuestoAsiento[3] = Presupuesto{1000000, 0.05, nullptr};
  PensamientoLimpio p;
  p.Empieza();
  const EleccionLimpia r = p.Termina();
  EXPECT_GT(r.Muestras, 0);
  EXPECT_LT(r.Muestras, 1000000);
  EXPECT_EQ(Juego.JugadaA, r.A);
}

TEST_F(Pensar, UnaPartidaNuevaLoPara) {
  Juego = posicion;
  Conductores = 1;  // hay una partida en marcha
  pres.nuevaTras = 2;
  PresupuestoAsiento[3] = Presupuesto{1000000, 0, nullptr};
  const Entero a = Juego.JugadaA, b = Juego.JugadaB;
  EXPECT_THROW(
      {
        PensamientoLimpio p;
        p.Empieza();
        p.Termina();
      },
      PartidaAbandonada);
  // El hilo paró y no puso nada.
  EXPECT_EQ(Juego.JugadaA, a);
  EXPECT_EQ(Juego.JugadaB, b);
  Juego.NuevaPartidaPedida = false;
}

// Sin pantalla se piensa en el acto, sin tope de reloj: ninguna espera.
TEST_F(Pensar, SinPantallaPiensaEnElActo) {
  struct PresSinPantalla : Presentacion {
    void EsperaEventosHasta(int) override { ADD_FAILURE() << "no se espera sin pantalla"; }
  } sin;
  Pres = &sin;
  Juego = posicion;
  PresupuestoAsiento[3] = Presupuesto{50, 1e-9, nullptr};
  PensamientoLimpio p;
  p.Empieza();
  const EleccionLimpia r = p.Termina();
  EXPECT_EQ(r.Muestras, 50) << "el tope de reloj no cuenta sin pantalla";
}

}  // namespace
