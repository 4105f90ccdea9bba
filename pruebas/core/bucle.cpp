#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/azar.h"
#include "core/bucle.h"
#include "core/estado.h"
#include "core/ini.h"
#include "core/presentacion.h"
#include "mesa/logica/grabadora.h"
#include "reglas/jugadas.h"
#include "reglas/posiciones.h"

namespace {

// Simula a la persona y a la grabadora: alEsperar decide qué hace en cada
// espera; sin él, pulsa Continuar. Apunta lo que le interesa a las pruebas.
struct PresBucle : Presentacion {
  std::function<void()> alEsperar;
  std::vector<std::string> mensajes;  // títulos
  std::vector<std::string> continuar; // textos del botón Continuar
  std::vector<const void*> marcos;    // pila al empezar cada partida
  int esperas = 0, jugadas = 0;
  bool historico = false;             // respuesta a la pregunta del histórico

  void EsperaEventos() override {
    ++esperas;
    if (alEsperar)
      alEsperar();
    else
      Juego.EsperaContinuar = false;
  }
  void Mensaje(const std::string& t, const std::string&, int, int k) override {
    mensajes.push_back(t);
    if (k == 2) Juego.RespuestaSi = t == "Histórico de partidas jugadas" ? historico : true;
  }
  void MuestraContinuar(const std::string& texto) override { continuar.push_back(texto); }
  // Solo la preparación de una partida nueva esconde las flechas sin persona.
  void MuestraFlechas(bool visibles) override {
    if (!visibles) marcos.push_back(__builtin_frame_address(0));
  }
  void JugadaHecha() override { ++jugadas; }
  // La grabadora de verdad, sin ventana.
  void EnciendeGrabadora() override { ::EnciendeGrabadora(); }
  void RetrocedeJugada() override { ::RetrocedeJugada(); }
  int Cuenta(const std::string& titulo) const {
    int n = 0;
    for (const std::string& t : mensajes) n += t == titulo;
    return n;
  }
};

void AjustesDePrueba() {
  Juego = RegistroJuego{};
  const Entero comp[5] = {0, 3, 4, 1, 2};
  std::memcpy(Juego.Companero, comp, sizeof comp);
  Juego.Sentido = 1;
  Juego.SaltoLinea = "\r\n";
  Juego.PausaJugadas = 2;
  Juego.FichasPuestas = Juego.SentidoJuego = Juego.Sonido = Juego.InfoBotones = 1;
  Juego.CincoDobles = Juego.SistemaReparto = Juego.PrimeraMano = Juego.SistemaAnotacion = 1;
  Juego.PuntosGanador = Juego.EmpateGana = Juego.EmpateSale = Juego.TurnoSalida = 1;
  for (int i = 1; i <= 4; ++i) {
    Juego.FichasJugador[i] = 1;
    Juego.TipoJuego[i] = 1;
    Juego.Nivel[i] = 50;
    Juego.Nombres[i] = "Jugador" + std::to_string(i);
  }
  Juego.Velocidad = 100;
  Juego.PuntosPartida = 30;
  CalculaPosiciones();
  // El azar mezcla su propio estado: sin reiniciarlo, cada prueba dependería
  // de las que corrieron antes en el mismo proceso.
  SiembraAzar(12345);
  PonSemillaBase(12345);
}

struct Presenta {
  explicit Presenta(Presentacion& p) { Pres = &p; }
  ~Presenta() { Pres = &PresentacionNula(); }
};

// Veinte partidas nuevas pedidas desde la espera de un turno: cada una
// empieza en el mismo nivel de la pila y la abandonada no vuelve nunca.
TEST(Bucle, PartidaNuevaDesdeUnaEsperaNoCreceLaPila) {
  AjustesDePrueba();
  Juego.PausaJugadas = 1;  // espera antes de cada turno
  PresBucle pres;
  Presenta usa(pres);
  int pedidas = 0, turnos = 0;
  pres.alEsperar = [&] {
    // La persona pulsa Continuar; en el tercer turno de cada partida pide
    // otra (la orden del botón ya aceptó abandonar).
    Juego.EsperaContinuar = false;
    if (Juego.ManoEnCurso && Juego.NumMano == 1 && Juego.NumJugada == 3 && pedidas < 20) {
      ++pedidas;
      ComienzaPartida();
      EXPECT_TRUE(Juego.NuevaPartidaPedida);
    }
    ++turnos;
  };
  ComienzaPartida();
  EXPECT_EQ(pedidas, 20);
  ASSERT_EQ(pres.marcos.size(), 21u);
  for (const void* m : pres.marcos) EXPECT_EQ(m, pres.marcos[0]);
  // Una sola partida llegó a su final: ninguna abandonada siguió jugando.
  EXPECT_EQ(pres.Cuenta("Final de Partida"), 1);
  EXPECT_FALSE(Juego.PartidaPendiente);
  EXPECT_FALSE(BucleEnMarcha());
  EXPECT_FALSE(Juego.NuevaPartidaPedida);
}

// Una partida abandonada mientras la persona elegía extremo o el tutor
// parpadeaba no deja esas banderas puestas en la nueva: con EsperaLado
// pegada la persona ya no podría poner fichas, y con PeticionTutor todos
// jugarían como el tutor.
TEST(Bucle, PartidaNuevaNoHeredaEsperasDeLaAbandonada) {
  AjustesDePrueba();
  Juego.PausaJugadas = 1;
  PresBucle pres;
  Presenta usa(pres);
  bool pedida = false, vista = false;
  pres.alEsperar = [&] {
    Juego.EsperaContinuar = false;
    if (!pedida && Juego.ManoEnCurso && Juego.NumJugada == 2) {
      pedida = true;
      Juego.EsperaLado = Juego.PeticionTutor = Juego.EsperaSalidor = true;
      ComienzaPartida();
    } else if (pedida && !vista) {
      vista = true;
      EXPECT_FALSE(Juego.EsperaLado);
      EXPECT_FALSE(Juego.PeticionTutor);
      EXPECT_FALSE(Juego.EsperaSalidor);
    }
  };
  ComienzaPartida();
  EXPECT_TRUE(pedida);
  EXPECT_TRUE(vista);
}

// El reparto de una partida nueva corre sin rótulos de pistas (sobre el
// aviso de quién sale no debe aparecer ninguno), también la que sustituye a
// una abandonada, aunque la orden del botón ya haya vuelto a permitirlas;
// durante la partida sí valen.
TEST(Bucle, ElRepartoDeUnaPartidaNuevaNoEnsenaPistas) {
  AjustesDePrueba();
  Juego.PausaJugadas = 1;
  Juego.PistasPermitidas = true;  // como queda al acabar el arranque
  struct PresPistas : PresBucle {
    std::vector<bool> enAviso;
    void Mensaje(const std::string& t, const std::string& x, int l, int k) override {
      PresBucle::Mensaje(t, x, l, k);
      if (t == "Comienza la Partida") enAviso.push_back(Juego.PistasPermitidas);
    }
  } pres;
  Presenta usa(pres);
  bool pedida = false;
  std::vector<bool> enTurno;
  pres.alEsperar = [&] {
    Juego.EsperaContinuar = false;
    if (Juego.ManoEnCurso) enTurno.push_back(Juego.PistasPermitidas);
    if (!pedida && Juego.ManoEnCurso && Juego.NumJugada == 3) {
      pedida = true;
      ComienzaPartida();
      Juego.PistasPermitidas = true;  // la orden vuelve y las permite
    }
  };
  ComienzaPartida();
  ASSERT_EQ(pres.enAviso.size(), 2u);
  EXPECT_FALSE(pres.enAviso[0]) << "partida nueva";
  EXPECT_FALSE(pres.enAviso[1]) << "partida que sustituye a la abandonada";
  ASSERT_FALSE(enTurno.empty());
  for (bool b : enTurno) EXPECT_TRUE(b);
}

// Sin pausa entre jugadas y con cuatro automáticos, la mano entera se juega
// sin esperar a nadie; solo se espera tras el resultado.
TEST(Bucle, SinPausaLaManoNoEspera) {
  AjustesDePrueba();
  PresBucle pres;
  Presenta usa(pres);
  pres.alEsperar = [&] {
    EXPECT_FALSE(Juego.ManoEnCurso) << "espera dentro de la mano";
    Juego.EsperaContinuar = false;
  };
  ComienzaPartida();
  EXPECT_GT(pres.jugadas, 0);
  EXPECT_EQ(pres.esperas, Juego.NumMano);  // una por mano: el Continuar final
  for (const std::string& t : pres.continuar) EXPECT_EQ(t, "Continuar");
}

// Con pausa, el bucle se para antes de cada turno con el nombre del que juega.
TEST(Bucle, ConPausaParaAntesDeCadaTurno) {
  AjustesDePrueba();
  Juego.PausaJugadas = 1;
  Juego.PuntosPartida = 1;
  PresBucle pres;
  Presenta usa(pres);
  std::vector<std::string> esperados;
  pres.alEsperar = [&] {
    if (Juego.ManoEnCurso) esperados.push_back(Juego.Nombres[Juego.JugadorActual]);
    else esperados.push_back("Continuar");
    Juego.EsperaContinuar = false;
  };
  ComienzaPartida();
  EXPECT_EQ(pres.continuar, esperados);
  EXPECT_EQ(static_cast<int>(esperados.size()), pres.jugadas + Juego.NumMano);
}

// Cancelar en "Final de la Mano": la grabadora retrocede la última jugada, al
// apagarla se rehace y el resultado se muestra de nuevo, igual.
TEST(Bucle, CancelarYApagarLaGrabadoraRepiteElResultado) {
  AjustesDePrueba();
  Juego.PuntosPartida = 1;
  struct PresRevision : PresBucle {
    int cancelados = 0;
    std::vector<std::string> finales;
    void Mensaje(const std::string& t, const std::string& x, int l, int k) override {
      PresBucle::Mensaje(t, x, l, k);
      if (t == "Final de la Mano") {
        finales.push_back(x);
        if (cancelados == 0) {
          ++cancelados;
          Juego.RespuestaSi = false;
        }
      }
    }
  } pres;
  Presenta usa(pres);
  std::vector<Jugada> antes;
  pres.alEsperar = [&] {
    if (Juego.RevisionFinal) {
      // Apagar: se rehace hasta el presente y se oculta Continuar.
      ApagaGrabadora();
      return;
    }
    Juego.EsperaContinuar = false;
  };
  ComienzaPartida();
  ASSERT_GE(pres.finales.size(), 2u);
  EXPECT_EQ(pres.finales[0], pres.finales[1]);
  EXPECT_EQ(pres.cancelados, 1);
}

// Salir en la espera de Continuar tras anotar una mano guarda esa mano: la
// partida seguida en otra sesión no la pierde ni la vuelve a jugar.
TEST(Bucle, SalirTrasAnotarUnaManoLaGuarda) {
  AjustesDePrueba();
  Juego.PuntosPartida = 999;
  PresBucle pres;
  Presenta usa(pres);
  struct Salir {};
  std::string guardado;
  RegistroJuego alSalir;
  pres.alEsperar = [&] {
    Juego.EsperaContinuar = false;
    if (!Juego.ManoEnCurso && Juego.NumMano == 2 &&
        !Juego.HistorialManos[2].NombreSalidor.empty()) {
      alSalir = Juego;
      guardado = TextoIni();
      throw Salir{};
    }
  };
  EXPECT_THROW(ComienzaPartida(), Salir);
  ASSERT_FALSE(guardado.empty());

  pres.mensajes.clear();
  Juego = RegistroJuego{};
  InterpretaIni(guardado);
  EXPECT_TRUE(pres.mensajes.empty());
  EXPECT_TRUE(Juego.PartidaPendiente);
  EXPECT_EQ(Juego.NumMano, 2);
  EXPECT_EQ(Juego.HistorialManos[1], alSalir.HistorialManos[1]);
  EXPECT_EQ(Juego.HistorialManos[2], alSalir.HistorialManos[2]);
  // El turno rotatorio de la mano 3 parte del salidor de la 2.
  EXPECT_EQ(Juego.Salidor, alSalir.Salidor);
  EXPECT_EQ(Juego.UltimaParejaGanadora, alSalir.UltimaParejaGanadora);
}

}  // namespace
