/*
 * Drives a six-key panel that steps a game back through its plays, replays them, or cuts it off at
 * an earlier one. The fixture builds a game with twelve plays made and the thirteenth awaited,
 * then points the globals Pres and VistaGrab at two recording doubles. Clicks go in through
 * MueveEnGrabadora and PulsaGrabadora, change the shared Juego, and come out as calls that the
 * doubles count or store. NumJugada is the play still to be made, so 13 is the present and 1 the
 * start. Since Juego is global, a loop of cases must rebuild it or set every field it depends on.
 */
#include "mesa/logica/grabadora.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/presentacion.h"
#include "mesa_comun.h"

namespace {

struct CasoTecla {
  int x, y, tecla;
};

// The points sit on both sides of the key edges: x 44 still hits the power key and 45 misses it, x
// 24 belongs to the left column and 25 to the right, and y 22 falls in the gap between two rows.
TEST(GrabadoraTeclas, TeclaBajoElPunto) {
  const CasoTecla casos[] = {
      {6, 6, TeclaEncendido},   {44, 19, TeclaEncendido}, {45, 19, TeclaNinguna},
      {4, 25, TeclaAtras},      {24, 38, TeclaAtras},     {25, 30, TeclaAdelante},
      {46, 38, TeclaAdelante},  {25, 41, TeclaAdelanteAuto}, {4, 54, TeclaAtrasAuto},
      {14, 57, TeclaRestaura},  {35, 70, TeclaRestaura},  {36, 70, TeclaNinguna},
      {10, 22, TeclaNinguna},   {3, 30, TeclaNinguna},
  };
  for (const auto& c : casos) EXPECT_EQ(TeclaEn(c.x, c.y), c.tecla) << c.x << "," << c.y;
}

// Presentación que apunta lo que la grabadora pide.
class PresGrabadora : public Presentacion {
 public:
  std::vector<std::string> continuar;
  int devueltas = 0, llevadas = 0, ocultaContinuar = 0;
  // Unlike alViajar this hook is not used up: it runs on every ProcesaEventos until a test clears
  // it, which lets a test count rounds of an automatic run.
  std::function<void()> alProcesar;
  // El viaje de una ficha suena, y un sonido atiende eventos: lo que llegue
  // entonces, una vez.
  std::function<void()> alViajar;
  void MuestraContinuar(const std::string& t) override { continuar.push_back(t); }
  void OcultaContinuar() override { ++ocultaContinuar; }
  void DevuelveFicha() override {
    ++devueltas;
    Viaja();
  }
  void LlevaFicha() override {
    ++llevadas;
    Viaja();
  }
  // The hook is taken out and cleared before it runs, so if the click it makes sets another tile
  // travelling, the nested call finds nothing and cannot recurse. The explicit nullptr is needed
  // because a moved-from std::function has an unspecified state.
  void Viaja() {
    auto f = std::move(alViajar);
    alViajar = nullptr;
    if (f) f();
  }
  void ProcesaEventos() override {
    if (alProcesar) alProcesar();
  }
};

class VistaPrueba : public VistaGrabadora {
 public:
  std::vector<std::string> lineas;
  // Starts at -2 because -1 is a real answer, sent when no play is left behind the current one; -2
  // shows that SeleccionaLinea was never called.
  int seleccionada = -2;
  bool lista = false, panel = true, botonesApagados = false;
  std::vector<int> cursores;
  void LlenaLista(const std::vector<std::string>& l) override { lineas = l; }
  void SeleccionaLinea(int i) override { seleccionada = i; }
  int NumLineas() override { return static_cast<int>(lineas.size()); }
  void MuestraLista(bool v) override { lista = v; }
  void OcultaPanel() override { panel = false; }
  void CursorPanel(int c) override { cursores.push_back(c); }
  // Keeps the argument as received: true while the recorder is on, which is when the other buttons
  // are off.
  void BotonesGrabadora(bool encendida) override { botonesApagados = encendida; }
};

// Plays count from 1 and turns go round four players: play 4 gives 3 % 4 + 1 = 4, and play 5 gives
// 4 % 4 + 1 = 1.
int JugadorDe(int n) { return (n - 1) % 4 + 1; }

// Doce jugadas hechas, de los jugadores 1, 2, 3, 4, 1...; la 5 es un pase y
// la 12 una elección. El bucle espera la jugada 13.
void DoceJugadas() {
  RegistroJuego& J = Juego;
  // The reset comes first because the layout and the deal below write into the same global, and
  // the loop further down reads the dealt tiles.
  J = RegistroJuego{};
  Disposicion800();
  RepartoFijo();
  J.SaltoLinea = "\r\n";
  J.Sentido = 1;
  J.PartidaPendiente = J.ManoEnCurso = true;
  J.NumMano = 2;
  J.PausaJugadas = 2;
  for (int p = 1; p <= 4; ++p) {
    J.Nombres[p] = "Jugador" + std::to_string(p);
    J.TipoJuego[p] = 1;
  }
  // Type 2 is a person and 1 the computer, so only player 4 is a person here. Player 1, whose turn
  // is play 13, is automatic.
  J.TipoJuego[4] = 2;
  // One element more than the capacity, because plays are indexed from 1 and element 0 stays
  // unused.
  J.Jugadas.assign(CapacidadJugadas + 1, Jugada{});
  for (int n = 1; n <= 12; ++n) {
    // s is the hand slot, one per round of four: play 5 is player 1 with slot 2, play 12 is player
    // 4 with slot 3.
    int p = JugadorDe(n), s = (n - 1) / 4 + 1;
    Jugada& r = J.Jugadas[n];
    r.Jugador = static_cast<Entero>(p);
    r.FichaA = J.Fichas[1][s][p];
    r.FichaB = J.Fichas[2][s][p];
    r.ConEleccion = n == 12 ? -1 : 0;
    if (n == 5) {
      r.Lado = 9;
      // A pass leaves the tile in the hand and both arms untouched, so player 1 still holds slot 2
      // after playing slots 1 and 3.
      continue;
    }
    // Odd plays go to side 2 and even ones to side 1, so play 11 is the last on side 2 and play 12
    // the last on side 1.
    r.Lado = static_cast<Entero>(n % 2 + 1);
    // The before and after values differ on purpose and do not chain: play 9 leaves side 2 with
    // direction 10, yet play 11 records 11 as its before. A test can thus tell that undoing play
    // 11 reads its own record: direction 11, x 110, y 220.
    r.DireccionAntes = static_cast<Entero>(n);
    r.DireccionDespues = static_cast<Entero>(n + 1);
    r.XAntes = static_cast<Entero>(10 * n);
    r.YAntes = static_cast<Entero>(20 * n);
    r.XDespues = static_cast<Entero>(10 * n + 5);
    r.YDespues = static_cast<Entero>(20 * n + 5);
    J.Fichas[3][s][p] = 1;
    --J.NumFichas[p];
    // From here the loop leaves the hands and arm ends as if each play had been applied, so
    // undoing and replaying them must lead back to this same state.
    ++J.FichasExtremo[r.Lado];
    J.Extremos[r.Lado] = r.FichaB;
    J.DireccionExtremo[r.Lado] = r.DireccionDespues;
    J.ExtremoX[r.Lado] = r.XDespues;
    J.ExtremoY[r.Lado] = r.YDespues;
    J.PosFicha = static_cast<Entero>(s);  // lo que deja la última jugada aplicada
  }
  J.NumJugada = 13;
  J.JugadorActual = static_cast<Entero>(JugadorDe(13));
  J.EsperaTurno = true;  // el bucle espera la jugada 13
  J.EsperaContinuar = true;
}

class Grabadora : public ::testing::Test {
 protected:
  PresGrabadora pres;
  VistaPrueba vista;
  Presentacion* presAntes = nullptr;
  void SetUp() override {
    // Saved here and not in Reinicia, which tests call again halfway through: by then Pres already
    // points at this fixture's double, and TearDown would put back a pointer to a destroyed
    // object.
    presAntes = Pres;
    Reinicia();
  }
  void Reinicia() {
    DoceJugadas();
    pres.continuar.clear();
    pres.devueltas = pres.llevadas = pres.ocultaContinuar = 0;
    pres.alProcesar = nullptr;
    pres.alViajar = nullptr;
    vista.lineas.clear();
    vista.cursores.clear();
    vista.seleccionada = -2;
    vista.lista = vista.botonesApagados = false;
    vista.panel = true;
    Pres = &pres;
    VistaGrab = &vista;
  }
  // Both doubles are members and die with the fixture, so the globals must stop pointing at them
  // before the next test.
  void TearDown() override {
    Pres = presAntes;
    VistaGrab = &VistaGrabadoraNula();
  }
  // Clic en una tecla como llega de la ventana: movimiento y pulsación.
  static void Pulsa(int tecla) {
    const int centro[7][2] = {{0, 0}, {25, 12}, {14, 31}, {36, 31}, {14, 47}, {36, 47}, {24, 63}};
    MueveEnGrabadora(centro[tecla][0], centro[tecla][1]);
    PulsaGrabadora(centro[tecla][0], centro[tecla][1]);
  }
  // Los campos propios de la grabadora no cuentan al comparar la partida.
  static RegistroJuego SinGrabadora(RegistroJuego r) {
    r.FinGrabacion = 0;
    r.LineaGrabadora = -1;
    r.ZonaGrabadora = r.ZonaGrabadoraActiva = 0;
    return r;
  }
};

TEST_F(Grabadora, LineasDeLaLista) {
  Juego.Nombres[2] = "Águeda";
  Juego.Nombres[3] = "Maximiliano";
  Juego.Jugadas[1].FichaA = 6;
  Juego.Jugadas[1].FichaB = 6;
  struct Caso {
    int n;
    const char* linea;
  };
  const Caso casos[] = {
      {1, " 1 Jugador1  6-6"},
      {5, " 5 Jugador1  Pasa"},
      {2, " 2 Águeda    3-1"},
      {3, " 3 Maximilia 4-4"},
  };
  for (const auto& c : casos) EXPECT_EQ(LineaDeJugada(c.n), c.linea);
  Juego.Nombres[4] = "Jugador4";
  EXPECT_EQ(LineaDeJugada(12), "12 Jugador4  " + std::to_string(Juego.Jugadas[12].FichaA) +
                                   "-" + std::to_string(Juego.Jugadas[12].FichaB) + " ???");
}

TEST_F(Grabadora, EncenderYRetroceder) {
  Pulsa(TeclaEncendido);
  ASSERT_TRUE(Juego.ListaGrabadoraVisible);
  EXPECT_EQ(vista.lineas.size(), 12u);
  // The row is NumJugada - 2, since rows count from 0 and the last play made is NumJugada - 1: 13
  // gives row 11, 11 gives row 9, and 1 gives -1, no row.
  EXPECT_EQ(vista.seleccionada, 11);
  EXPECT_EQ(Juego.FinGrabacion, 13);
  EXPECT_TRUE(vista.botonesApagados);
  EXPECT_FALSE(TeclaPuedeActuar(TeclaAdelante)) << "en el presente no se avanza";
  EXPECT_FALSE(TeclaPuedeActuar(TeclaRestaura));

  Pulsa(TeclaAtras);
  Pulsa(TeclaAtras);
  EXPECT_EQ(Juego.NumJugada, 11);
  EXPECT_EQ(vista.seleccionada, 9);
  EXPECT_EQ(Juego.JugadorActual, JugadorDe(11));
  ASSERT_FALSE(pres.continuar.empty());
  EXPECT_EQ(pres.continuar.back(), "Jugador3");
  // Guards the checks below, which read side 2 and would mean nothing if play 11 had been laid on
  // the other arm.
  ASSERT_EQ(Juego.Jugadas[11].Lado, 2);
  EXPECT_EQ(Juego.DireccionExtremo[2], 11) << "el brazo vuelve a como estaba";
  EXPECT_EQ(Juego.ExtremoX[2], 110);
  EXPECT_EQ(Juego.ExtremoY[2], 220);
  EXPECT_TRUE(TeclaPuedeActuar(TeclaAdelante));

  Pulsa(TeclaAdelante);
  EXPECT_EQ(Juego.NumJugada, 12);
  EXPECT_EQ(vista.seleccionada, 10);
  // Replaying play 11 writes its after values: direction 12 and x 115.
  EXPECT_EQ(Juego.DireccionExtremo[2], 12);
  EXPECT_EQ(Juego.ExtremoX[2], 115);
  EXPECT_EQ(pres.llevadas, 1);

  // Hasta la primera jugada: más atrás no se va.
  while (Juego.NumJugada > 1) Pulsa(TeclaAtras);
  EXPECT_EQ(vista.seleccionada, -1);
  EXPECT_FALSE(TeclaPuedeActuar(TeclaAtras));
  Pulsa(TeclaAtras);
  EXPECT_EQ(Juego.NumJugada, 1);
  EXPECT_EQ(Juego.JugadorActual, 1);
  // Trece pasos atrás, uno de ellos sobre el pase, que no mueve ficha.
  EXPECT_EQ(pres.devueltas, 12);
}

TEST_F(Grabadora, ApagarDejaLaPartidaComoEstaba) {
  const RegistroJuego antes = Juego;
  Pulsa(TeclaEncendido);
  for (int i = 0; i < 3; ++i) Pulsa(TeclaAtras);
  EXPECT_EQ(Juego.NumJugada, 10);
  Pulsa(TeclaEncendido);
  EXPECT_FALSE(Juego.ListaGrabadoraVisible);
  EXPECT_FALSE(vista.lista);
  EXPECT_FALSE(vista.botonesApagados);
  EXPECT_TRUE(vista.panel);
  // Turning off from play 10 replays 10, 11 and 12 one by one, hence three tiles carried back.
  EXPECT_EQ(pres.llevadas, 3);
  // Compares the whole record, so any hand, arm end or turn that the round trip failed to put back
  // shows up here.
  EXPECT_TRUE(SinGrabadora(Juego) == SinGrabadora(antes));
  EXPECT_EQ(pres.continuar.back(), "Jugador1");
  EXPECT_EQ(pres.ocultaContinuar, 0) << "fuera de una revisión la espera sigue";
}

TEST_F(Grabadora, Restaurar) {
  struct Caso {
    const char* nombre;
    int atras;
    bool automatico;  // el jugador a quien le toca
    bool esperaSigue;
  };
  const Caso casos[] = {
      {"ordenador", 3, true, false},
      {"persona", 2, false, true},
  };
  for (const auto& c : casos) {
    Reinicia();
    Pulsa(TeclaEncendido);
    for (int i = 0; i < c.atras; ++i) Pulsa(TeclaAtras);
    // Set after stepping back, because the player in turn depends on where the game stopped: three
    // steps lead to play 10 and player 2, two steps to play 11 and player 3.
    Juego.TipoJuego[Juego.JugadorActual] = c.automatico ? 1 : 2;
    Pulsa(TeclaRestaura);
    EXPECT_EQ(Juego.NumJugada, 13 - c.atras) << c.nombre;
    // The end of the recording moves down to the current play, so the plays after it can no longer
    // be replayed.
    EXPECT_EQ(Juego.FinGrabacion, 13 - c.atras) << c.nombre;
    EXPECT_FALSE(Juego.ListaGrabadoraVisible) << c.nombre;
    EXPECT_EQ(Juego.EsperaContinuar, c.esperaSigue) << c.nombre;
    EXPECT_EQ(pres.llevadas, 0) << "no se vuelve al presente";
  }
}

TEST_F(Grabadora, RevisionDeUnaManoTerminada) {
  // Como RetrocedeFinal: la mano ha terminado en la jugada 12.
  struct Caso {
    const char* nombre;
    int atras;        // pasos atrás además del de RetrocedeFinal
    bool restaura;    // restaurar en lugar de apagar
    bool revisionSigue;
    bool vuelveAlFinal;
  };
  const Caso casos[] = {
      {"apagar en el final", 0, false, true, true},
      {"apagar tras retroceder", 3, false, true, true},
      {"restaurar en el final", -1, true, true, true},
      {"restaurar antes", 3, true, false, false},
  };
  for (const auto& c : casos) {
    Reinicia();
    Juego.RevisionFinal = true;
    EnciendeGrabadora();
    // This first step goes from 13 to 12, so three more clicks reach play 9. With -1 the loop does
    // not run and one step forward returns to the end.
    RetrocedeJugada();
    for (int i = 0; i < c.atras; ++i) Pulsa(TeclaAtras);
    if (c.atras < 0) {
      Pulsa(TeclaAdelante);
      EXPECT_EQ(pres.continuar.back(), "Continuar") << c.nombre;
    }
    Pulsa(c.restaura ? TeclaRestaura : TeclaEncendido);
    if (c.restaura && c.atras < 0) {
      // En el final no hay nada que restaurar: la tecla no actúa; se apaga.
      EXPECT_TRUE(Juego.ListaGrabadoraVisible);
      Pulsa(TeclaEncendido);
    }
    EXPECT_FALSE(Juego.ListaGrabadoraVisible) << c.nombre;
    EXPECT_EQ(Juego.RevisionFinal, c.revisionSigue) << c.nombre;
    // Back at the end there is no turn to wait for. In the last case the game resumes at play 9,
    // whose player 1 is automatic, so no wait is expected there either.
    EXPECT_EQ(Juego.EsperaContinuar, !c.vuelveAlFinal && Juego.TipoJuego[Juego.JugadorActual] == 2)
        << c.nombre;
    if (c.vuelveAlFinal) {
      EXPECT_EQ(Juego.NumJugada, 13) << c.nombre;
      EXPECT_EQ(pres.continuar.back(), "Continuar") << c.nombre;
    }
  }
}

TEST_F(Grabadora, RetrocesoAutomaticoParadoConOtroClic) {
  Pulsa(TeclaEncendido);
  int vueltas = 0;
  pres.alProcesar = [&] {
    // The second click on the same key arrives from inside the running loop, as events do in the
    // window. It lands in the fourth round, and the run stops at 13 - 4 = 9.
    if (++vueltas == 4) Pulsa(TeclaAtrasAuto);
  };
  Pulsa(TeclaAtrasAuto);
  EXPECT_EQ(Juego.NumJugada, 9);
  EXPECT_FALSE(Juego.RetrocesoAuto);
  // Sin segundo clic llega hasta la primera jugada, y el avance hasta el
  // presente.
  pres.alProcesar = nullptr;
  Pulsa(TeclaAtrasAuto);
  EXPECT_EQ(Juego.NumJugada, 1);
  Pulsa(TeclaAdelanteAuto);
  EXPECT_EQ(Juego.NumJugada, 13);
  EXPECT_FALSE(Juego.AvanceAuto);
}

// Sets the state by hand and clicks nothing. While an automatic run is on, only its own key, which
// stops it, and the power key may act; while a side is being chosen, none may.
TEST_F(Grabadora, ReglaDeLasTeclas) {
  struct Caso {
    const char* nombre;
    int numJugada, fin;
    bool lista, retroceso, avance, esperaLado;
    bool puede[7];
  };
  //                                                           enc  atr  ade  aAt  aAd  res
  const Caso casos[] = {
      {"apagada", 13, 13, false, false, false, false, {false, true, false, false, false, false, false}},
      {"esperando lado", 13, 13, false, false, false, true, {false, false, false, false, false, false, false}},
      {"en el presente", 13, 13, true, false, false, false, {false, true, true, false, true, false, false}},
      {"en medio", 8, 13, true, false, false, false, {false, true, true, true, true, true, true}},
      {"en la primera", 1, 13, true, false, false, false, {false, true, false, true, false, true, true}},
      {"retrocediendo", 8, 13, true, true, false, false, {false, true, false, false, true, false, false}},
      {"avanzando", 8, 13, true, false, true, false, {false, true, false, false, false, true, false}},
  };
  for (const auto& c : casos) {
    Juego.NumJugada = static_cast<Entero>(c.numJugada);
    Juego.FinGrabacion = static_cast<Entero>(c.fin);
    Juego.ListaGrabadoraVisible = c.lista;
    Juego.RetrocesoAuto = c.retroceso;
    Juego.AvanceAuto = c.avance;
    Juego.EsperaLado = c.esperaLado;
    for (int t = 1; t <= 6; ++t) EXPECT_EQ(TeclaPuedeActuar(t), c.puede[t]) << c.nombre << " " << t;
  }
}

TEST_F(Grabadora, UnaTeclaNoEmpiezaDentroDeOtra) {
  // Un paso adelante sin nada dentro, para comparar.
  Pulsa(TeclaEncendido);
  for (int i = 0; i < 3; ++i) Pulsa(TeclaAtras);
  Pulsa(TeclaAdelante);
  // A copy is needed because Reinicia rebuilds the global before the second run.
  const RegistroJuego solo = Juego;
  ASSERT_EQ(solo.NumJugada, 11);

  // El clic de un paso atrás que llega mientras viaja la ficha del paso
  // adelante no cuenta: el paso acaba entero.
  Reinicia();
  Pulsa(TeclaEncendido);
  for (int i = 0; i < 3; ++i) Pulsa(TeclaAtras);
  // Set only after the three steps back: those move tiles too, and the first of them would use up
  // the hook.
  pres.alViajar = [] { Pulsa(TeclaAtras); };
  Pulsa(TeclaAdelante);
  EXPECT_EQ(SinGrabadora(Juego), SinGrabadora(solo));
  EXPECT_FALSE(Juego.PasoGrabadora);

  // Ni el encendido dentro del apagado, que dejaría la grabadora puesta.
  Reinicia();
  Pulsa(TeclaEncendido);
  // Without this step there would be no tile to replay on turning off, so the hook would never
  // fire and nothing would be tested.
  Pulsa(TeclaAtras);
  pres.alViajar = [] { Pulsa(TeclaEncendido); };
  Pulsa(TeclaEncendido);
  EXPECT_FALSE(Juego.ListaGrabadoraVisible);
  EXPECT_EQ(Juego.NumJugada, 13);

  // Fuera de la espera de la jugada no hay tecla que actúe: tras Cancelar en
  // un resultado la grabadora se enciende antes de que el bucle espere.
  Reinicia();
  Pulsa(TeclaEncendido);
  Juego.EsperaTurno = false;
  Pulsa(TeclaAtras);
  Pulsa(TeclaEncendido);
  EXPECT_EQ(Juego.NumJugada, 13);
  EXPECT_TRUE(Juego.ListaGrabadoraVisible);
}

TEST_F(Grabadora, PunteroYPistasDelPanel) {
  Juego.ListaGrabadoraVisible = true;
  // Equal to NumJugada, which puts the game in the present and makes the forward key unavailable.
  Juego.FinGrabacion = 13;
  EXPECT_EQ(MueveEnGrabadora(14, 31), 8);
  EXPECT_EQ(MueveEnGrabadora(15, 32), 8);
  EXPECT_EQ(MueveEnGrabadora(36, 31), 9);  // avanzar no puede: flecha
  EXPECT_EQ(MueveEnGrabadora(1, 1), 0);
  // The view hears only of changes: the second point stays on the same key and the last one keeps
  // the arrow already shown, so four moves give two calls. The value returned does not depend on
  // whether the key can act.
  EXPECT_EQ(vista.cursores, (std::vector<int>{1, 0}));
  Juego.GrabadoraOcupada = true;
  MueveEnGrabadora(14, 31);
  EXPECT_EQ(vista.cursores.size(), 2u) << "mientras se apaga el puntero no cambia";
}

TEST_F(Grabadora, CuandoSePuedeEncender) {
  EXPECT_TRUE(PuedeEncenderse());
  struct Caso {
    const char* nombre;
    void (*prepara)();
  };
  const Caso casos[] = {
      {"sin jugadas", [] { Juego.NumJugada = 1; }},
      {"sin espera", [] { Juego.EsperaContinuar = false; }},
      // Continuar puesto (la personalización lo hace) mientras el bucle aplica
      // una jugada: la grabadora no se enciende a mitad.
      {"fuera de la espera del turno", [] { Juego.EsperaTurno = false; }},
      {"resultado ya aceptado", [] { Juego.ManoEnCurso = false; Juego.NumJugada = 12; }},
      {"ya encendida", [] { Juego.ListaGrabadoraVisible = true; }},
  };
  for (const auto& c : casos) {
    // Each case starts from a fresh game; otherwise one broken condition would carry over and hide
    // whether the next one blocks by itself.
    DoceJugadas();
    c.prepara();
    EXPECT_FALSE(PuedeEncenderse()) << c.nombre;
    bool antes = Juego.ListaGrabadoraVisible;
    Pulsa(TeclaEncendido);
    // The case that starts with the list visible is left out, since its flag was already true
    // before the click.
    if (!antes) {
      EXPECT_FALSE(Juego.ListaGrabadoraVisible) << c.nombre;
    }
  }
}

// A double click switches the list between its short and tall forms. The heights fit 14 per line
// plus 2: 5 lines give 72 and 30 give 422, while 45 would need 632 and stop at 540. The last
// column is the row to scroll to, or -1 to leave the list where it is.
TEST_F(Grabadora, DobleClicEnLaLista) {
  struct Caso {
    int arriba, lineas, seleccionada, superior;
    int nuevoArriba, nuevoAlto, primera;
  };
  const Caso casos[] = {
      {526, 30, 29, 25, 178, 422, -1},   // crece hasta el pie de la pantalla
      {526, 45, 44, 40, 60, 540, -1},    // como mucho AltoPantalla - 60
      {526, 5, 4, 0, 526, 72, -1},       // con cinco líneas no crece
      {178, 30, 29, 0, 526, 72, 29},     // vuelve: la seleccionada queda arriba
      {178, 30, 3, 0, 526, 72, -1},      // ya se ve: sin desplazar
  };
  for (const auto& c : casos) {
    int a = 0, h = 0, p = 0;
    GeometriaDobleClic(c.arriba, c.lineas, c.seleccionada, c.superior, a, h, p);
    EXPECT_EQ(a, c.nuevoArriba) << c.lineas;
    EXPECT_EQ(h, c.nuevoAlto) << c.lineas;
    EXPECT_EQ(p, c.primera) << c.lineas;
  }
}

}  // namespace
