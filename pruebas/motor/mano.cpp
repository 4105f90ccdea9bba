// El motor de reglas juega como el juego: en cada turno de partidas enteras
// el jugador automático elige en la mano compacta lo mismo que en el
// registro, la jugada deja la mano compacta igual que la del juego, y una
// mano jugada entera en el motor desde su reparto acaba como en el juego.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/bucle.h"
#include "core/estado.h"
#include "core/final.h"
#include "core/presentacion.h"
#include "herramientas/zelsim/simulador.h"
#include "ia/motor_juego.h"
#include "motor/mano.h"

namespace {

// Lo que las reglas y el jugador leen: si coincide, el resto de la mano
// sale igual.
void ComparaManos(const ManoBits& a, const ManoBits& b, const std::string& donde) {
  SCOPED_TRACE(donde);
  EXPECT_TRUE(a.Recuento == b.Recuento);
  EXPECT_EQ(0, std::memcmp(a.SaberPalo, b.SaberPalo, sizeof a.SaberPalo));
  EXPECT_EQ(0, std::memcmp(a.NumFichas, b.NumFichas, sizeof a.NumFichas));
  EXPECT_EQ(0, std::memcmp(a.OrdenPalos, b.OrdenPalos, sizeof a.OrdenPalos));
  EXPECT_EQ(0, std::memcmp(a.CuentaPalo, b.CuentaPalo, sizeof a.CuentaPalo));
  EXPECT_EQ(a.Extremos[1], b.Extremos[1]);
  EXPECT_EQ(a.Extremos[2], b.Extremos[2]);
  EXPECT_EQ(a.FichasExtremo[1], b.FichasExtremo[1]);
  EXPECT_EQ(a.FichasExtremo[2], b.FichasExtremo[2]);
  EXPECT_EQ(a.NumJugada, b.NumJugada);
  EXPECT_EQ(a.JugadorActual, b.JugadorActual);
  EXPECT_EQ(a.SalidaA, b.SalidaA);
  EXPECT_EQ(a.SalidaB, b.SalidaB);
  EXPECT_EQ(a.SegundaLado, b.SegundaLado);
  EXPECT_EQ(a.SegundaB, b.SegundaB);
}

// Partidas del simulador que, en cada turno, piden la jugada también al motor
// y juegan la mano entera en él desde el reparto.
struct PresParalela : Presentacion {
  ManoBits motor;              // la mano tras la jugada del motor
  eleccion::Resultado elegida;
  ManoBits desdeElReparto;     // jugada entera en el motor al empezar la mano
  FinDeMano finMotor;
  bool manoAcabada = false;
  long turnos = 0, manos = 0, fallos = 0;
  double reloj = 0;

  double Reloj() override { return reloj += 0.013; }
  void Mensaje(const std::string& titulo, const std::string&, int, int tipo) override {
    if (tipo == 2) Juego.RespuestaSi = titulo != "Histórico de partidas jugadas";
  }
  void EsperaEventos() override {
    if (manoAcabada && !Juego.ManoEnCurso) {
      // El resultado que anotó el juego y el de la mano jugada en el motor.
      const ResultadoMano& r = UltimoResultado;
      EXPECT_EQ(finMotor.Domino, r.Domino);
      EXPECT_EQ(finMotor.Repetida, r.Repetida);
      EXPECT_EQ(finMotor.Pareja, r.Pareja);
      EXPECT_EQ(finMotor.Puntos, r.Puntos);
      EXPECT_EQ(finMotor.Decenas, r.Decenas);
      manoAcabada = false;
    }
    Juego.EsperaContinuar = false;
    if (Juego.EsperaSalidor) {
      Juego.JugadorRaton = static_cast<Entero>(Juego.NumMano % 4 + 1);
      Juego.EsperaSalidor = false;
    }
  }
  void SenalaTurno() override {
    ++turnos;
    motor = ManoDelJuego(Juego.NumJugada - 1);
    if (Juego.NumJugada == 1) {
      desdeElReparto = motor;
      finMotor = motor::JuegaHastaElFinal(desdeElReparto);
    }
    elegida = motor::Elige(motor);
    motor::Juega(motor, elegida.A, elegida.B, elegida.Lado, elegida.ConEleccion);
  }
  void JugadaHecha() override {
    const std::string donde = "mano " + std::to_string(Juego.NumMano) + ", jugada " +
                              std::to_string(Juego.NumJugada);
    EXPECT_EQ(elegida.Opciones, Juego.NumOpciones) << donde;
    EXPECT_EQ(elegida.ConEleccion, Juego.ConEleccion) << donde;
    ComparaManos(motor, ManoDelJuego(Juego.NumJugada), donde);
    if (::testing::Test::HasFailure() && ++fallos > 3) throw std::runtime_error("demasiados fallos");
  }
  void ManoDecidida() override {
    ++manos;
    manoAcabada = true;
    const FinDeMano f = motor::MiraFin(ManoDelJuego(Juego.NumJugada));
    EXPECT_TRUE(f.Acabada);
    // La mano del motor desde el reparto acabó en la misma jugada.
    EXPECT_EQ(desdeElReparto.NumJugada, Juego.NumJugada);
  }
};

TEST(Motor, JuegaComoElJuego) {
  struct Caso {
    const char* nombre;
    std::vector<std::pair<std::string, std::vector<std::string>>> ajustes;
  };
  const Caso casos[] = {
      {"por defecto", {}},
      {"niveles mezclados y sentido inverso",
       {{"Nivel", {"100", "20", "65", "85"}}, {"SentidoJuego", {"2"}}}},
      {"nivel 0", {{"Nivel", {"0"}}}},
      {"pareja perdedora, empates que gana quien salió, salida por la pareja ganadora",
       {{"PuntosGanador", {"2"}}, {"EmpateGana", {"2"}}, {"TurnoSalida", {"2"}},
        {"Nivel", {"96", "41", "100", "61"}}}},
      {"empates que gana quien no salió, primera mano por sorteo, elegir salidor",
       {{"EmpateGana", {"3"}}, {"PrimeraMano", {"2"}}, {"TurnoSalida", {"4"}},
        {"CincoDobles", {"2"}}}},
      {"se repite la mano y se corre el turno, por unidades",
       {{"EmpateSale", {"2"}}, {"SistemaAnotacion", {"2"}}, {"TurnoSalida", {"3"}}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaRegistro();
    for (const auto& [nombre, valores] : c.ajustes) PonAjuste(nombre, valores);
    Juego.Velocidad = 100;
    const RegistroJuego base = Juego;
    PresParalela pres;
    Presentacion* antes = Pres;
    Pres = &pres;
    try {
      for (int partida = 0; partida < 100; ++partida) {
        Juego = base;
        ComienzaPartida();
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    Pres = antes;
    EXPECT_GT(pres.manos, 100);
  }
}

}  // namespace
