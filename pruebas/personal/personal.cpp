// Ventana de personalización: selectores con sus rechazos, preguntas y
// avisos; nombres, niveles, puntos de la partida, salida y modo de ayuda.
// La ventana se crea sin mostrarla y sus controles se pulsan directamente;
// una presentación anota lo que se pide a la mesa y contesta las preguntas.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/estado.h"
#include "core/ini.h"
#include "core/presentacion.h"
#include "dialogos/sonido.h"
#include "mesa/mesa.h"
#include "personal/personal.h"
#include "plataforma/plataforma.h"
#include "recursos/recursos.h"

namespace {

// Exercises the settings window by calling the handlers of its controls directly. A press goes
// from the control to the window, which changes the global register Juego, redraws its own images
// and asks the table for work through Pres; the tests compare those results. This recorder is what
// Pres points to, so requests become strings whose order can be checked. Juego is shared by the
// whole process, so a test first writes the state it needs, rebuilds the window where its drawing
// depends on that state, and then presses.
struct PresentacionAnota : Presentacion {
  std::vector<std::string> llamadas;  // lo pedido a la mesa, en orden
  std::vector<std::string> mensajes;  // "título|líneas|tipo"
  std::deque<bool> respuestas;        // contestaciones a las preguntas
  // Only type 2 is a question that needs an answer. Each question takes the front of the queue,
  // and an empty queue means yes; testing empty() first also keeps front() from being called on an
  // empty deque. The body of the text is dropped, so a changed wording does not break a test but a
  // changed number of lines does.
  void Mensaje(const std::string& titulo, const std::string&, int lineas, int tipo) override {
    mensajes.push_back(titulo + "|" + std::to_string(lineas) + "|" + std::to_string(tipo));
    if (tipo == 2) {
      Juego.RespuestaSi = respuestas.empty() || respuestas.front();
      if (!respuestas.empty()) respuestas.pop_front();
    }
  }
  // The leading :: is essential: without it the name would resolve to this same method and recurse
  // without end. Passing the call on keeps the timers of the tests running while someone waits
  // through Pres.
  void ProcesaEventos() override { ::ProcesaEventos(); }
  // Optional hook, empty unless a test sets it. It runs inside the redraw, so it sees the register
  // exactly as it is when the hand would be painted. A test that captures its own locals here has
  // to clear it before they go out of scope.
  std::function<void(int)> alDibujarMano;
  void DibujaMano(int p) override {
    llamadas.push_back("DibujaMano " + std::to_string(p));
    if (alDibujarMano) alDibujarMano(p);
  }
  void DibujaNombres() override { llamadas.push_back("DibujaNombres"); }
  void DibujaBotones() override { llamadas.push_back("DibujaBotones"); }
  void MuestraContinuar(const std::string& t) override { llamadas.push_back("Continuar " + t); }
  // Shows and renames of the button get different prefixes, since leaving the window must choose
  // one or the other depending on the pause setting.
  void RenombraContinuar(const std::string& t) override { llamadas.push_back("Renombra " + t); }
  void DisponibleBoton(int i, bool d) override {
    llamadas.push_back("Boton " + std::to_string(i) + (d ? " si" : " no"));
  }
};

// Googletest builds a new fixture for each test, so pres and v start afresh, while Juego and Pres
// are globals that SetUp and TearDown have to put in order themselves.
class PersonalPrueba : public ::testing::Test {
 protected:
  PresentacionAnota pres;
  std::unique_ptr<Personal> v;

  // The order matters. The platform script starts once per process, guarded by the static flag.
  // The register is wiped before the default settings go in, because the reverse would erase them,
  // and the values fixed here come after both so that they win. Pres is set before Abre because
  // building the window may already call the table. Sound is left at 2, off, so presses do not
  // wait for it.
  void SetUp() override {
    static bool iniciada = false;
    if (!iniciada) {
      IniciaGuion("espera 100000000\n", 800, 600);
      iniciada = true;
    }
    Juego = RegistroJuego{};
    AjustesPorDefecto();
    Juego.Velocidad = 100;
    Juego.Sonido = 2;
    Juego.Sentido = 1;
    Pres = &pres;
    Abre();
  }
  // The window is destroyed while Pres still points to a living recorder. Pres then moves to the
  // null presentation, because pres dies with the fixture and the global pointer would be left
  // dangling.
  void TearDown() override {
    v.reset();
    Pres = &PresentacionNula();
  }
  // Ventana nueva con el estado de ahora, sin anotaciones de su carga.
  void Abre() {
    // The new window is built before the old one is released, and from then on any reference to a
    // control of the old window is invalid. That is why the tests take their CajaDibujo references
    // after calling Abre. The lists are cleared last so that they hold just what the test causes.
    v = std::make_unique<Personal>();
    pres.llamadas.clear();
    pres.mensajes.clear();
  }
  // The default point (5, 18) falls inside the button of a selector, which answers for x from 4 to
  // 33 and y from 14 to 34. This sends the press alone, with no release or click after it.
  void Pulsa(int selector, int x = 5, int y = 18) { v->Selector(selector).AlPulsar(1, x, y); }
  // The table is indexed by value first and selector second. Trailing blanks are cut: "Manual  "
  // gives position 5, plus 1, so 6 characters are kept. For an empty or all-blank text
  // find_last_not_of returns npos, npos + 1 wraps to 0 and the result is "", which the check for a
  // surplus option relies on.
  std::string Opcion(int selector, int valor) {
    std::string t = v->TextosOpcion[valor][selector];
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
};

// Returns a reference so that a test can both set the starting value and read the result. Numbers
// go by blocks: 20 + p for the cards of player p, 24 + p for who plays, 30 + p for the class. The
// default branch serves the second block, 25 - 24 = 1; a selector from elsewhere added to the
// table needs its own case, because the default turns its number into an array index.
Entero& Variable(int selector) {
  RegistroJuego& J = Juego;
  switch (selector) {
    case 1: return J.PausaJugadas;
    case 4: return J.Sonido;
    case 5: return J.InfoBotones;
    case 6: return J.CincoDobles;
    case 7: return J.SistemaReparto;
    case 8: return J.PrimeraMano;
    case 11: return J.EmpateGana;
    case 13: return J.TurnoSalida;
    case 21: return J.FichasJugador[1];
    case 33: return J.ClaseJugador[3];
    case 35: return J.ClaseTutor;
    default: return J.TipoJuego[selector - 24];
  }
}

// The two rectangles have independent origins, so a piece of a window can be compared with its
// source inside a larger sheet of drawings. It stops at the first pixel that differs.
bool IgualQue(const Superficie& a, int ax, int ay, const Superficie& b, int bx, int by, int w,
              int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a.Pixel(ax + x, ay + y) != b.Pixel(bx + x, by + y)) return false;
  return true;
}

}  // namespace

TEST_F(PersonalPrueba, LosSelectoresRecorrenSusOpcionesYVuelvenALaPrimera) {
  struct Caso {
    int selector;
    std::vector<std::string> opciones;
  };
  // The rows share state. Selector 21 ends with the cards of player 1 visible (1, 2, 1, 2), and
  // then 25 switches that player to manual. Hidden cards with manual play is the pair that raises
  // a question, so reordering these rows can break the check for no messages below.
  const Caso casos[] = {
      {13, {"Turno rotatorio", "Pareja ganadora", "Pareja perdedora", "Elegir en cada mano"}},
      {11, {"Se repite la mano", "La pareja que salió", "La pareja que no salió"}},
      {7, {"Aleatorio", "Manual"}},
      {6, {"Debe jugar con ellas", "Puede devolverlas"}},
      {8, {"Sale el Seis Doble", "Por sorteo"}},
      {1, {"Activada", "Desactivada"}},
      {5, {"Activada", "Desactivada"}},
      {21, {"Ocultas", "Visibles"}},
      {25, {"Automático", "Manual"}},
      {33, {"Ve todas las fichas", "Juega limpio"}},
      {35, {"Ve todas las fichas", "Juega limpio"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.selector);
    Variable(c.selector) = 1;
    const int n = static_cast<int>(c.opciones.size());
    // One press more than there are options, to see both the wrap and the start of a second lap.
    // With n = 4 the expected values are 2, 3, 4, 1, 2: k = 4 gives 4 % 4 + 1 = 1 and k = 5 gives
    // 2.
    for (int k = 1; k <= n + 1; ++k) {
      const int esperado = (k % n) + 1;
      Pulsa(c.selector);
      EXPECT_EQ(Variable(c.selector), esperado);
      EXPECT_EQ(Opcion(c.selector, esperado), c.opciones[esperado - 1]);
    }
    EXPECT_EQ(Opcion(c.selector, n + 1), "") << "opción de más";
  }
  // Nothing is cleared between rows, so these two checks cover all the presses of the table.
  EXPECT_TRUE(pres.mensajes.empty());
  // Con Sonido a Manual y Visibles para nadie, ningún selector de estos pide
  // redibujar la mesa.
  EXPECT_TRUE(pres.llamadas.empty());
}

TEST_F(PersonalPrueba, SoloElBotonDelSelectorResponde) {
  struct Caso {
    int x, y;
    bool responde;
  };
  // The points sit on the edge and one pixel beyond it: x 4 and 33 answer while 3 and 34 do not,
  // and y 14 and 34 answer while 13 and 35 do not. Both the pointer and the press are checked,
  // since the two must agree on the same area.
  for (const Caso& c : {Caso{4, 14, true}, Caso{33, 34, true}, Caso{4, 34, true},
                        Caso{3, 20, false}, Caso{34, 20, false}, Caso{10, 13, false},
                        Caso{10, 35, false}, Caso{100, 25, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Juego.TurnoSalida = 1;
    CajaDibujo& s = v->Selector(13);
    s.AlMover(0, c.x, c.y);
    EXPECT_EQ(s.Cursor.Tipo == TipoPuntero::Propio, c.responde);
    Pulsa(13, c.x, c.y);
    EXPECT_EQ(Juego.TurnoSalida, c.responde ? 2 : 1);
    // Fuera del botón el puntero vuelve a ser el de la ventana.
    s.AlMover(0, 100, 25);
    EXPECT_EQ(s.Cursor.Tipo, TipoPuntero::Defecto);
  }
}

TEST_F(PersonalPrueba, SeleccionesIncompatiblesPreguntanYSeArreglan) {
  struct Caso {
    const char* nombre;
    int jugador, fichas, tipo, selector;
    bool acepta;
    int fichasFin, tipoFin, manos;  // manos: DibujaMano del jugador
  };
  // Selector 24 hides the cards of player 4 and 26 makes player 2 manual. Accepting fixes the
  // other setting; cancelling takes the new one back. The number of redraws follows the cards:
  // hiding and then cancelling paints twice, out and back, while cancelling a switch to manual
  // paints nothing because the cards never changed.
  const Caso casos[] = {
      {"ocultar a quien juega a mano, acepta", 4, 2, 2, 24, true, 1, 1, 1},
      {"ocultar a quien juega a mano, cancela", 4, 2, 2, 24, false, 2, 2, 2},
      {"mano con fichas ocultas, acepta", 2, 1, 1, 26, true, 2, 2, 1},
      {"mano con fichas ocultas, cancela", 2, 1, 1, 26, false, 1, 1, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Juego.PartidaPendiente = true;
    Juego.FichasJugador[c.jugador] = static_cast<Entero>(c.fichas);
    Juego.TipoJuego[c.jugador] = static_cast<Entero>(c.tipo);
    pres.mensajes.clear();
    pres.llamadas.clear();
    // Assigning replaces the whole queue, so an answer left over from a previous row cannot reach
    // this question.
    pres.respuestas = {c.acepta};
    Pulsa(c.selector);
    EXPECT_EQ(Juego.FichasJugador[c.jugador], c.fichasFin);
    EXPECT_EQ(Juego.TipoJuego[c.jugador], c.tipoFin);
    EXPECT_EQ(pres.mensajes, std::vector<std::string>{"Selecciones incompatibles|5|2"});
    // Built as a count and a value: 2 gives the same request twice and 0 gives an empty list.
    EXPECT_EQ(pres.llamadas,
              std::vector<std::string>(c.manos, "DibujaMano " + std::to_string(c.jugador)));
    // Lo que se ve es lo que vale.
    EXPECT_EQ(Opcion(20 + c.jugador, Juego.FichasJugador[c.jugador]),
              c.fichasFin == 1 ? "Ocultas" : "Visibles");
  }
}

TEST_F(PersonalPrueba, ElJugadorDelTurnoQuePasaAlOrdenadorDejaSusModos) {
  // La persona (jugador 4, fichas a la vista) ordena su mano en su turno.
  struct Caso {
    const char* nombre;
    int selector;
    bool modoFin;
  };
  // Selector 28 belongs to player 4, whose turn it is: going from manual to automatic must switch
  // the ordering mode off, as nobody would be left to use it. Selector 26 makes player 2 manual,
  // and the mode of the player in turn has to survive that.
  const Caso casos[] = {{"el del turno", 28, false}, {"otro jugador", 26, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Juego.PartidaPendiente = Juego.ManoEnCurso = true;
    Juego.JugadorActual = 4;
    Juego.TipoJuego[4] = 2;
    // Player 2 gets visible cards as well, because turning a player with hidden cards to manual
    // would bring up the question about incompatible choices.
    Juego.FichasJugador[4] = Juego.FichasJugador[2] = 2;
    Juego.TipoJuego[2] = 1;
    Juego.ModoOrdenar = true;
    Pulsa(c.selector);
    EXPECT_EQ(Juego.ModoOrdenar, c.modoFin);
  }
}

// The value still changes without a game; what is left out is the redraw. Compare with selector 2,
// which goes by whether cards are on the table and not by whether a game is pending.
TEST_F(PersonalPrueba, SinPartidaLasFichasDelJugadorNoRedibujanLaMesa) {
  Juego.PartidaPendiente = false;
  Pulsa(22);
  EXPECT_EQ(Juego.FichasJugador[2], 2);
  EXPECT_TRUE(pres.llamadas.empty());
}

TEST_F(PersonalPrueba, ElSentidoSoloCambiaAntesDeLaSegundaJugada) {
  struct Caso {
    int numJugada;
    bool cambia;
  };
  // The limit lies between 1 and 2: with NumJugada at 1 the direction may still turn, and from 2
  // on the press is refused with a notice and both fields stay as they were. SentidoJuego holds
  // the option, 1 or 2, and Sentido the step that goes with it, 1 or -1.
  for (const Caso& c : {Caso{0, true}, Caso{1, true}, Caso{2, false}, Caso{17, false}}) {
    SCOPED_TRACE(c.numJugada);
    Juego.SentidoJuego = 1;
    Juego.Sentido = 1;
    Juego.NumJugada = static_cast<Entero>(c.numJugada);
    // The register was written directly, so the window is rebuilt to draw the direction from it.
    // Otherwise the picture left by the previous row would still be there, and so would its
    // notice.
    Abre();
    Pulsa(3);
    EXPECT_EQ(Juego.SentidoJuego, c.cambia ? 2 : 1);
    EXPECT_EQ(Juego.Sentido, c.cambia ? -1 : 1);
    EXPECT_EQ(pres.mensajes,
              c.cambia ? std::vector<std::string>{}
                       : std::vector<std::string>{"Selección improcedente|3|1"});
    // El dibujo del sentido sigue al valor.
    EXPECT_TRUE(IgualQue(v->Imagen, 254, 186, c.cambia ? v->Pic_Inver : v->Pic_Direc, 0, 0, 123, 97));
  }
  // Y de vuelta al directo.
  Juego.NumJugada = 1;
  Juego.SentidoJuego = 2;
  Juego.Sentido = -1;
  Pulsa(3);
  EXPECT_EQ(Juego.Sentido, 1);
  EXPECT_TRUE(IgualQue(v->Imagen, 254, 186, v->Pic_Direc, 0, 0, 123, 97));
}

TEST_F(PersonalPrueba, ElSistemaDeAnotacionNoCambiaConManosAnotadas) {
  struct Caso {
    bool partida;
    int numMano;
    bool enCurso, cambia;
  };
  // The rule is that no hand has been scored yet in a pending game. Hand 1 in progress still
  // allows the change, since nothing is noted down; hand 1 finished does not, and neither does
  // hand 2 in progress, because the first one is already counted.
  const Caso casos[] = {
      {false, 5, false, true},  // sin partida, da igual lo que quede
      {true, 0, false, true},   {true, 1, true, true},  {true, 1, false, false},
      {true, 2, true, false},   {true, 7, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.partida) + " mano " + std::to_string(c.numMano) + " " +
                 std::to_string(c.enCurso));
    Juego.PartidaPendiente = c.partida;
    Juego.NumMano = static_cast<Entero>(c.numMano);
    Juego.ManoEnCurso = c.enCurso;
    Juego.SistemaAnotacion = 1;
    pres.mensajes.clear();
    pres.llamadas.clear();
    Pulsa(9);
    EXPECT_EQ(Juego.SistemaAnotacion, c.cambia ? 2 : 1);
    // An accepted change asks the table for its buttons once; a refused one must not touch the
    // table at all.
    EXPECT_EQ(pres.llamadas, c.cambia ? std::vector<std::string>{"DibujaBotones"}
                                      : std::vector<std::string>{});
    EXPECT_EQ(pres.mensajes, c.cambia ? std::vector<std::string>{}
                                      : std::vector<std::string>{"Selección improcedente|3|1"});
  }
}

// Los avisos no impiden el cambio.
TEST_F(PersonalPrueba, AvisosQueDejanCambiar) {
  struct Caso {
    const char* nombre;
    int selector, empateGana, numMano;
    // Points straight into the global Juego. The address stays good because the register is
    // overwritten in place and never replaced by another object.
    Entero* variable;
    const char* aviso;  // nullptr: en silencio
  };
  // A notice appears when the choice has no effect or comes late. Who leads after a tie matters
  // when the hand is repeated, EmpateGana 1, so that row is silent and 2 and 3 give a notice. The
  // points of the winner are silent in hand 1 and give a notice from hand 2 on.
  const Caso casos[] = {
      {"empate sale con la mano repetida", 12, 1, 0, &Juego.EmpateSale, nullptr},
      {"empate sale si gana la que salió", 12, 2, 0, &Juego.EmpateSale,
       "Selección intrascendente|3|1"},
      {"empate sale si gana la que no salió", 12, 3, 0, &Juego.EmpateSale,
       "Selección intrascendente|3|1"},
      {"puntos del ganador en la primera mano", 10, 1, 1, &Juego.PuntosGanador, nullptr},
      {"puntos del ganador en la segunda", 10, 1, 2, &Juego.PuntosGanador,
       "Selector 'Puntos que se anota el ganador'|4|1"},
      {"puntos del ganador en la sexta", 10, 1, 6, &Juego.PuntosGanador,
       "Selector 'Puntos que se anota el ganador'|4|1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Juego.EmpateGana = static_cast<Entero>(c.empateGana);
    Juego.NumMano = static_cast<Entero>(c.numMano);
    Juego.PartidaPendiente = true;
    *c.variable = 1;
    pres.mensajes.clear();
    Pulsa(c.selector);
    EXPECT_EQ(*c.variable, 2);
    EXPECT_EQ(pres.mensajes,
              c.aviso ? std::vector<std::string>{c.aviso} : std::vector<std::string>{});
  }
}

TEST_F(PersonalPrueba, FichasPuestasRedibujaLasManosQueHayEnLaMesa) {
  const std::vector<std::string> cuatro{"DibujaMano 1", "DibujaMano 2", "DibujaMano 3",
                                        "DibujaMano 4"};
  struct Caso {
    const char* nombre;
    bool partida, repartidas;
    std::vector<std::string> esperado;
  };
  // What decides the redraw is the cards, not the game: a finished game still has its hands on the
  // table, so they must follow the setting too.
  const Caso casos[] = {
      {"recién arrancado", false, false, {}},
      {"partida terminada", false, true, cuatro},
      {"en partida", true, true, cuatro},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Juego.PartidaPendiente = c.partida;
    // Fills the seven places of the four hands with one value, 0 standing here for a table where
    // nothing has been dealt.
    for (int p = 1; p <= 4; ++p)
      for (int s = 1; s <= 7; ++s) Juego.Fichas[1][s][p] = c.repartidas ? 9 : 0;
    pres.llamadas.clear();
    Pulsa(2);
    EXPECT_EQ(pres.llamadas, c.esperado);
  }
  // Three presses on a setting with two values, 1 to 2 to 1 to 2. Adding or removing a row of the
  // table changes this number.
  EXPECT_EQ(Juego.FichasPuestas, 2);
}

TEST_F(PersonalPrueba, NombresNormalizadosAlEscribir) {
  struct Caso {
    std::string nombre;
    // One element per key, which is why it is a UTF-32 string: an accented capital arrives as a
    // single code, whereas in UTF-8 it would be split into two bytes.
    std::u32string teclas;  // 8 borra
    std::string esperado;
  };
  // The name is put right after each key, not at the end. The first letter stays capital and the
  // rest go to lower case; leading blanks and quotes never enter, but a trailing blank is kept
  // because another word may follow. MAXIMILIANO stops at nine letters, and the rest of its keys
  // are ignored.
  const Caso casos[] = {
      {"mayúsculas", U"ANA", "Ana"},
      {"blancos delante", U"  JUAN", "Juan"},
      {"blanco detrás", U"Ana ", "Ana "},
      {"décimo carácter", U"MAXIMILIANO", "Maximilia"},
      {"vaciada", U"Ana\b\b\b", ""},
      {"comillas fuera", U"O\"NEIL", "Oneil"},
      {"acentos", U"ÁNGELES", "Ángeles"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    CajaTexto& t = v->Txt_Nombre[3];
    t.PonTexto("");
    t.PosicionCursor = 0;
    for (char32_t k : c.teclas) t.RecibeTecla(static_cast<int>(k == U'\b' ? 8 : k));
    EXPECT_EQ(t.Texto, c.esperado);
    EXPECT_EQ(Juego.Nombres[3], c.esperado);
    // Normalising a finished name must leave it alone. If it did not, a name typed here would come
    // back different after being saved and read.
    EXPECT_EQ(NormalizaNombre(c.esperado), c.esperado) << "como lo deja el fichero";
  }
}

// Normalising rewrites the whole text, and a cursor sent to the end or the start by that would put
// the next letter in the wrong place. After N the cursor has to be at 2, just behind the new
// letter, and not at 3. A rejected key must not move it either.
TEST_F(PersonalPrueba, ElCursorDelNombreSeQuedaDondeEstaba) {
  CajaTexto& t = v->Txt_Nombre[1];
  t.PonTexto("Aa");
  t.PosicionCursor = 1;
  t.RecibeTecla('N');  // "ANa" pasa a "Ana"
  EXPECT_EQ(t.Texto, "Ana");
  EXPECT_EQ(t.PosicionCursor, 2);
  t.PosicionCursor = 0;
  t.RecibeTecla(' ');  // un blanco delante no entra
  EXPECT_EQ(t.Texto, "Ana");
  EXPECT_EQ(t.PosicionCursor, 0);
}

TEST_F(PersonalPrueba, DeslizadoresDeNivelYVelocidad) {
  // Cada movimiento: botón pulsado (0 ninguno) y x; y siempre a media altura
  // del mando.
  struct Paso {
    int boton, x;
  };
  struct Caso {
    const char* nombre;
    bool velocidad;
    int inicio;
    std::vector<Paso> pasos;
    int esperado;
  };
  // The knob is 12 pixels wide and starts at value + 16, so at 50 it covers 66 to 77: 70 grabs it
  // and 120 misses. Dragging from 70 to 80 gives 60. The row that goes out and returns fits a knob
  // moved by the distance since the last mouse event: -400 leaves 0, going on to 20 adds 420 and
  // stops at 100, and 30 cannot add more. Measured from the grab point it would be 50 + 30 - 70 =
  // 10.
  const Caso casos[] = {
      {"un poco a la derecha", false, 50, {{0, 70}, {-1, 70}, {1, 80}}, 60},
      {"todo a la izquierda", false, 50, {{0, 70}, {-1, 70}, {1, -400}}, 0},
      {"todo a la derecha", true, 30, {{0, 50}, {-1, 50}, {1, 900}}, 100},
      {"vuelta tras salirse", false, 50,
       {{0, 70}, {-1, 70}, {1, -400}, {1, 20}, {1, 30}}, 100},
      {"pulsado al lado del mando", false, 50, {{0, 120}, {-1, 120}, {1, 0}}, 50},
      {"movido sin pulsar", true, 20, {{0, 40}, {0, 90}}, 20},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Entero& valor = c.velocidad ? Juego.Velocidad : Juego.Nivel[2];
    valor = static_cast<Entero>(c.inicio);
    // The place of the knob is worked out from the value on loading, so the value has to be set
    // before this. The reference to the control comes later, because this call replaces the
    // window.
    Abre();
    CajaDibujo& d = c.velocidad ? v->Pic_Velocidad : v->Pic_NivelJue[2];
    // Top of the knob, 41 or 39 depending on the slider, plus half of its 18 pixels of height.
    const int y = (c.velocidad ? 41 : 39) + 9;
    for (const Paso& p : c.pasos) {
      // A negative button in the table marks the press itself, sent with button 1; the other steps
      // are movements carrying the button that is held down.
      if (p.boton < 0)
        d.AlPulsar(1, p.x, y);
      else
        d.AlMover(p.boton, p.x, y);
    }
    EXPECT_EQ(valor, c.esperado);
    const int kx = c.velocidad ? v->VelocidadX : v->NivelX[2];
    // Values from 0 to 100 correspond to positions from 16 to 116.
    EXPECT_EQ(kx, c.esperado + 16);
    // El mando está donde dice su posición, entero.
    EXPECT_TRUE(IgualQue(d.Imagen, kx, y - 9, LaMesa().Pic_BmpVario, 229, 102, 12, 18));
  }
  Juego.Velocidad = 100;
}

TEST_F(PersonalPrueba, PuntosDeLaPartidaConSusBotones) {
  struct Caso {
    const char* nombre;
    int inicio;
    bool mas;
    int msSoltar, esperado;
  };
  // The first step comes with the press and the others while it is held: released at 20 ms the
  // total rises by one, and at 200 ms by three. At 1 and at TopePuntosPartida holding the button
  // must change nothing.
  const Caso casos[] = {
      {"un toque arriba", 30, true, 20, 31},
      {"sostenido arriba", 30, true, 200, 33},
      {"un toque abajo", 10, false, 20, 9},
      {"abajo en el mínimo", 1, false, 200, 1},
      {"arriba en el máximo", TopePuntosPartida, true, 200, TopePuntosPartida},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Juego.PuntosPartida = static_cast<Entero>(c.inicio);
    Abre();
    CajaDibujo& l = v->Pic_Limite;
    const int y = c.mas ? 37 : 51;
    l.AlMover(0, 94, y);
    // The press below means nothing if the pointer is not over the arrow, so a failure here ends
    // the test instead of going on to the remaining rows.
    ASSERT_EQ(l.Cursor.Tipo, TipoPuntero::Propio);
    // Durante la repetición nunca se ve apretado un botón en el tope.
    bool apretadoEnTope = false;
    Temporizador mira, suelta;
    mira.Intervalo = 5;
    mira.Activo = true;
    mira.AlVencer = [&] {
      const bool enTope = c.mas ? Juego.PuntosPartida == TopePuntosPartida
                                : Juego.PuntosPartida == 1;
      // Looks only at rows that begin at the limit. In a row that climbs or descends, the arrow
      // may rightly be drawn pressed for the step just taken. The comparison is with the released
      // arrow of the drawings sheet, 24 by 14 pixels.
      if (enTope && c.inicio == Juego.PuntosPartida &&
          !IgualQue(l.Imagen, 82, c.mas ? 30 : 45, LaMesa().Pic_BmpVario, 147, c.mas ? 146 : 161,
                    24, 14))
        apretadoEnTope = true;
    };
    suelta.Intervalo = c.msSoltar;
    suelta.Activo = true;
    // A timer keeps firing while it is active, so it is switched off first and the release happens
    // once. The watcher stops as well, before the release redraws the arrow.
    suelta.AlVencer = [&] {
      suelta.Activo = false;
      mira.Activo = false;
      l.AlSoltar(1, 94, y);
    };
    // The press does not return while the repetition lasts; it attends events inside. Both timers
    // therefore have to be ready before this call, or nobody would let go of the button.
    l.AlPulsar(1, 94, y);
    EXPECT_EQ(Juego.PuntosPartida, c.esperado);
    EXPECT_FALSE(v->RepiteMas || v->RepiteMenos);
    EXPECT_FALSE(apretadoEnTope);
    EXPECT_TRUE(IgualQue(l.Imagen, 82, c.mas ? 30 : 45, LaMesa().Pic_BmpVario, 147,
                         c.mas ? 146 : 161, 24, 14))
        << "el botón queda suelto";
  }
}

// There is no release in this test: moving away is what must end the repetition. The press gives
// 31, one repeat gives 32, and at 100 ms the pointer lands on the lower arrow, which must not
// start counting down although the button is still held.
TEST_F(PersonalPrueba, SalirDelBotonDeArribaParaLaRepeticion) {
  Juego.PuntosPartida = 30;
  Abre();
  CajaDibujo& l = v->Pic_Limite;
  l.AlMover(0, 94, 37);
  Temporizador baja;
  baja.Intervalo = 100;
  baja.Activo = true;
  baja.AlVencer = [&] {
    baja.Activo = false;
    l.AlMover(1, 94, 52);  // sobre el de abajo, con el botón aún pulsado
  };
  l.AlPulsar(1, 94, 37);
  EXPECT_EQ(Juego.PuntosPartida, 32);
  EXPECT_FALSE(v->RepiteMas);
  EXPECT_TRUE(IgualQue(l.Imagen, 82, 30, LaMesa().Pic_BmpVario, 147, 146, 24, 14));
}

TEST_F(PersonalPrueba, LasEsquinasGrisesDeLasFlechasNoResponden) {
  CajaDibujo& l = v->Pic_Limite;
  // The rectangle of the upper arrow begins at (82, 30), so this point is inside it but off the
  // triangle. Pointer and press both have to go by the shape.
  l.AlMover(0, 83, 31);  // esquina del triángulo de arriba
  EXPECT_EQ(l.Cursor.Tipo, TipoPuntero::Defecto);
  l.AlPulsar(1, 83, 31);
  EXPECT_EQ(Juego.PuntosPartida, 30);
  l.AlMover(0, 94, 37);
  EXPECT_EQ(l.Cursor.Tipo, TipoPuntero::Propio);
  l.AlMover(0, 60, 40);
  EXPECT_EQ(l.Cursor.Tipo, TipoPuntero::Defecto);
}

TEST_F(PersonalPrueba, SalidaDeLaVentana) {
  struct Caso {
    const char* nombre;
    int pausa;
    bool partida, enCurso, repartoManual, esperaContinuar;
    int tipoActual;
    std::vector<std::string> esperado;
    bool flechas = false;  // ficha pulsada, el bucle espera el extremo
  };
  // The calls follow a fixed order: the Continuar button or the names, then the tutor button, then
  // the names. While the loop waits for Continuar, pause 1 shows the button again and pause 2 just
  // renames it. The tutor button is enabled solely when that wait belongs to a manual player.
  // Outside a hand in progress a pending game just repaints the names, and with no game nothing is
  // asked.
  const Caso casos[] = {
      {"sin partida", 1, false, false, false, false, 2, {}},
      // Sin espera en curso (la ventana se abrió en una animación, o la espera
      // acabó en el mismo instante) el botón no vuelve a poner una.
      {"pausa activada en plena mano", 1, true, true, false, false, 1,
       {"DibujaNombres", "Boton 4 no", "DibujaNombres"}},
      {"pausa activada esperando a Continuar", 1, true, true, false, true, 1,
       {"Continuar Jugador3", "Boton 4 no", "DibujaNombres"}},
      {"pausa desactivada", 2, true, true, false, false, 1,
       {"DibujaNombres", "Boton 4 no", "DibujaNombres"}},
      {"esperando a Continuar", 2, true, true, false, true, 1,
       {"Renombra Jugador3", "Boton 4 no", "DibujaNombres"}},
      {"turno de la persona", 1, true, true, false, true, 2,
       {"Continuar Jugador3", "Boton 4 si", "DibujaNombres"}},
      // La ficha ya está elegida y el bucle espera las flechas: ni vuelve el
      // Continuar ni hay tutor.
      {"esperando las flechas", 1, true, true, false, false, 2,
       {"DibujaNombres", "Boton 4 no", "DibujaNombres"}, true},
      {"reparto manual", 1, true, false, true, false, 2, {"DibujaNombres"}},
      {"entre manos", 1, true, false, false, false, 2, {"DibujaNombres"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Juego.PausaJugadas = static_cast<Entero>(c.pausa);
    Juego.PartidaPendiente = c.partida;
    Juego.ManoEnCurso = c.enCurso;
    Juego.RepartoManual = c.repartoManual;
    Juego.EsperaContinuar = c.esperaContinuar;
    Juego.EsperaTurno = c.esperaContinuar;
    Juego.JugadaManual = Juego.EsperaLado = c.flechas;
    // The turn goes to player 3 so that the name in the button, Jugador3, shows that it was taken
    // from the current player.
    Juego.JugadorActual = 3;
    Juego.TipoJuego[3] = static_cast<Entero>(c.tipoActual);
    Abre();
    v->Pic_BotSalir.AlPulsar(1, 10, 10);
    EXPECT_EQ(pres.llamadas, c.esperado);
    for (const std::string& l : c.esperado) {
      // rfind with position 0 tests for a prefix. A Continuar button on the table is of use only
      // while the loop is waiting for it, so showing it must go together with EsperaContinuar.
      if (l.rfind("Continuar", 0) == 0) {
        EXPECT_TRUE(Juego.EsperaContinuar);
      }
    }
  }
}

TEST_F(PersonalPrueba, PanelDeNormas) {
  auto visibles = [&] {
    // Adds up visibility flags: the panel, the limit and the exit make 3, and selectors 6 to 13
    // make 8, hence 11 when open. A single control left out or left behind changes the sum.
    int n = v->Pic_PersoReglas.Visible + v->Pic_Limite.Visible + v->Pic_BotSalirPersoReglas.Visible;
    for (int i = 6; i <= 13; ++i) n += v->Selector(i).Visible;
    return n;
  };
  EXPECT_EQ(visibles(), 0);
  v->Pic_BotReglas.AlPulsar(2, 3, 3);
  EXPECT_EQ(visibles(), 11);
  EXPECT_EQ(v->Pic_PersoReglas.X, 2);
  EXPECT_EQ(v->Pic_PersoReglas.Y, 2);
  v->Pic_BotSalirPersoReglas.AlPulsar(1, 10, 10);
  // The exit is given the press and then the click, as a real mouse would do, and the panel has to
  // be gone after both.
  v->Pic_BotSalirPersoReglas.AlClic();
  EXPECT_EQ(visibles(), 0);
}

TEST_F(PersonalPrueba, ModoDeAyudaAbreElTemaDelControlPulsado) {
  std::vector<int> temas;
  // Replaces the global action that opens a help topic with one that notes its number. It refers
  // to a local vector, so the usual action has to be put back before this test ends.
  AbreTemaPersonal = [&](int t) { temas.push_back(t); };
  struct Caso {
    const char* nombre;
    // A function from window to control, not a pointer to the control: the window is rebuilt for
    // each row, and a stored pointer would refer to one already destroyed.
    Control* (*control)(Personal&);
    int tema;  // 0: ninguno
  };
  const Caso casos[] = {
      {"nombre", [](Personal& p) -> Control* { return &p.Txt_Nombre[2]; }, 1510},
      {"nivel", [](Personal& p) -> Control* { return &p.Pic_NivelJue[4]; }, 1515},
      {"fichas", [](Personal& p) -> Control* { return &p.Selector(23); }, 1520},
      {"tipo", [](Personal& p) -> Control* { return &p.Selector(25); }, 1525},
      {"sentido", [](Personal& p) -> Control* { return &p.Selector(3); }, 1530},
      {"pausa", [](Personal& p) -> Control* { return &p.Selector(1); }, 1535},
      {"puestas", [](Personal& p) -> Control* { return &p.Selector(2); }, 1540},
      {"botones", [](Personal& p) -> Control* { return &p.Selector(5); }, 1545},
      {"sonido", [](Personal& p) -> Control* { return &p.Selector(4); }, 1550},
      {"velocidad", [](Personal& p) -> Control* { return &p.Pic_Velocidad; }, 1555},
      {"normas", [](Personal& p) -> Control* { return &p.Pic_BotReglas; }, 1560},
      {"interrogación", [](Personal& p) -> Control* { return &p.Pic_BotQueEs; }, 1241},
      {"reparto", [](Personal& p) -> Control* { return &p.Selector(7); }, 1610},
      {"cinco dobles", [](Personal& p) -> Control* { return &p.Selector(6); }, 1620},
      {"primera mano", [](Personal& p) -> Control* { return &p.Selector(8); }, 1630},
      {"turno", [](Personal& p) -> Control* { return &p.Selector(13); }, 1640},
      {"empate gana", [](Personal& p) -> Control* { return &p.Selector(11); }, 1650},
      {"empate sale", [](Personal& p) -> Control* { return &p.Selector(12); }, 1660},
      {"anotación", [](Personal& p) -> Control* { return &p.Selector(9); }, 1670},
      {"puntos ganador", [](Personal& p) -> Control* { return &p.Selector(10); }, 1680},
      {"límite", [](Personal& p) -> Control* { return &p.Pic_Limite; }, 1690},
      {"salida", [](Personal& p) -> Control* { return &p.Pic_BotSalir; }, 0},
      {"salida de las normas", [](Personal& p) -> Control* { return &p.Pic_BotSalirPersoReglas; }, 0},
      {"fondo de las normas", [](Personal& p) -> Control* { return &p.Pic_PersoReglas; }, 0},
      {"juego limpio", [](Personal& p) -> Control* { return &p.Pic_BotLimpio; }, 1700},
      {"clase de la silla", [](Personal& p) -> Control* { return &p.Selector(32); }, 1710},
      {"clase del tutor", [](Personal& p) -> Control* { return &p.Selector(35); }, 1720},
      {"salida del juego limpio",
       [](Personal& p) -> Control* { return &p.Pic_BotSalirPersoLimpio; }, 0},
      {"fondo del juego limpio", [](Personal& p) -> Control* { return &p.Pic_PersoLimpio; }, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Abre();
    // A copy of the whole register, so that the comparison after the press catches a change in any
    // of its fields and not just in the one the control handles.
    const RegistroJuego antes = Juego;
    temas.clear();
    v->Pic_BotQueEs.AlPulsar(1, 5, 5);
    ASSERT_TRUE(v->ModoAyuda);
    // Se nota que el modo está puesto: el puntero y el "?" hundido.
    EXPECT_EQ(v->Cursor, Puntero::Estandar(TipoPuntero::Ayuda));
    EXPECT_EQ(v->Pic_BotQueEs.Imagen.Pixel(0, 0), ColorRGB(0, 0, 0));
    Control* k = c.control(*v);
    k->AlPulsar(1, 5, 18);
    // Not all controls have a click action, and the ones that do could still act at this second
    // step after the press had been taken as a request for help. Controls without a topic must
    // also end the mode, opening nothing.
    if (k->AlClic) k->AlClic();
    EXPECT_FALSE(v->ModoAyuda);
    EXPECT_EQ(v->Cursor, Puntero::Estandar(TipoPuntero::Flecha));
    EXPECT_EQ(v->Pic_BotQueEs.Imagen.Pixel(0, 0), ColorRGB(255, 255, 255));
    EXPECT_EQ(temas, c.tema ? std::vector<int>{c.tema} : std::vector<int>{});
    // La pulsación no hizo lo suyo.
    EXPECT_TRUE(Juego == antes);
    EXPECT_TRUE(pres.llamadas.empty());
  }
  // La tecla de ayuda abre el tema del control con el foco: el mismo, salvo
  // donde la ventana lleva dos.
  const std::vector<std::pair<Control* (*)(Personal&), int>> tecla = {
      {casos[5].control, 1241},  {casos[6].control, 1241},  {casos[11].control, 1602},
      {casos[0].control, 1510},  {casos[3].control, 1525},  {casos[12].control, 1610},
      {casos[20].control, 1690},
  };
  Abre();
  for (const auto& [control, tema] : tecla) {
    v->Foco = control(*v);
    // The topic for the key wins when it is not zero; otherwise the key opens the same topic as
    // the mouse.
    EXPECT_EQ(v->Foco->TemaTecla ? v->Foco->TemaTecla : v->Foco->TemaAyuda, tema)
        << v->Foco->Nombre;
  }
  v->AbreReglas();
  EXPECT_EQ(v->Foco, &v->Pic_PersoReglas);
  EXPECT_EQ(v->Pic_PersoReglas.TemaTecla, 1600) << "el panel de normas recién abierto";
  v->CierraReglas();
  v->AbreLimpio();
  EXPECT_EQ(v->Foco, &v->Pic_PersoLimpio);
  EXPECT_EQ(v->Pic_PersoLimpio.TemaTecla, 1705) << "el panel del juego limpio recién abierto";
  // Fuera del modo, el mismo selector cambia y no pide ayuda.
  Abre();
  temas.clear();
  Pulsa(7);
  EXPECT_EQ(Juego.SistemaReparto, 2);
  EXPECT_TRUE(temas.empty());
  EXPECT_EQ(v->Foco, &v->Selector(7)) << "el control pulsado toma el foco";
  AbreTemaPersonal = [](int t) { AbreAyuda("ZELOR31.HLP", 1, t); };
}

// El valor nuevo se pone antes del sonido de la tecla al bajar: apagar el
// sonido no suena nada y encenderlo suena la bajada y la subida. Cada sonido
// atiende los eventos, y un temporizador anota entonces lo que suena.
TEST_F(PersonalPrueba, ElSelectorDeSonidoSuenaSegunElValorNuevo) {
  // The address of the sound data serves as its identity, to be compared with what UltimoSonido
  // returns.
  auto datos = [](int n) -> const void* { return BuscaRecurso("ZEP_SOUND", std::to_string(n))->Datos; };
  struct Caso {
    int antes, despues;
    std::vector<const void*> sonidos;
  };
  for (const Caso& c : {Caso{1, 2, {}}, Caso{2, 1, {datos(6), datos(7)}}}) {
    SCOPED_TRACE(c.antes);
    Juego.Sonido = 1;
    // Leaves a known sound as the last one, which the timer can ignore. Without it, a sound from
    // earlier would be taken for one made by the selector. It needs the sound on, so the starting
    // value of the row is set afterwards.
    TocaSonido(9);
    std::vector<const void*> oidos;
    Temporizador oye;
    oye.Intervalo = 1;
    oye.Activo = true;
    oye.AlVencer = [&] {
      // The timer fires many times during one sound, so a note is added only when the sound
      // changes. Turning it on must give exactly 6 and then 7.
      if (UltimoSonido() != datos(9) && (oidos.empty() || oidos.back() != UltimoSonido()))
        oidos.push_back(UltimoSonido());
    };
    Juego.Sonido = static_cast<Entero>(c.antes);
    Pulsa(4);
    EXPECT_EQ(Juego.Sonido, c.despues);
    EXPECT_EQ(oidos, c.sonidos);
  }
  Juego.Sonido = 2;
}

// Intro pulsado muy seguido sobre «Fichas del jugador», con sonido: las
// pulsaciones que llegan dentro de los sonidos de la anterior esperan a que
// acabe. Cada una cambia el valor una vez, el registro no lleva nunca un
// valor fuera de las opciones y la mano de la mesa enseña siempre el que
// lleva.
TEST_F(PersonalPrueba, PulsacionesSeguidasActuanUnaVezCadaUna) {
  for (int pulsaciones : {2, 3, 5}) {
    SCOPED_TRACE(pulsaciones);
    Juego.PartidaPendiente = true;
    // An automatic player, so that hiding the cards raises no question in the middle of the
    // presses.
    Juego.TipoJuego[1] = 1;
    Juego.FichasJugador[1] = 1;
    Juego.Sonido = 1;
    Abre();
    v->Foco = &v->Selector(21);
    // Starts with the value the window opened with, so back() is valid from the first tick and the
    // final size is the number of presses plus one.
    std::vector<int> dibujadas{1};  // el valor de cada DibujaMano 1
    pres.alDibujarMano = [&](int p) {
      if (p == 1) dibujadas.push_back(Juego.FichasJugador[1]);
    };
    std::set<int> vistos;
    int malDibujada = 0, quedan = pulsaciones - 1;
    Temporizador persona;
    persona.Intervalo = 1;
    persona.Activo = true;
    // Each tick first checks that the last hand painted shows the value in the register, that is,
    // that no events are attended between changing one and painting the other. Then it sends
    // another Intro while the first press is still being handled.
    persona.AlVencer = [&] {
      vistos.insert(Juego.FichasJugador[1]);
      if (dibujadas.back() != Juego.FichasJugador[1]) ++malDibujada;
      if (quedan > 0) {
        --quedan;
        v->AlTecla(13);
      }
    };
    // The first press comes from here and the timer sends the rest, so this call must not return
    // until all of them have been dealt with; quedan at 0 proves it.
    v->AlTecla(13);
    persona.Activo = false;
    EXPECT_EQ(quedan, 0);
    // Starting from 1, an odd number of presses ends at 2 and an even one at 1: 2 presses go 1, 2,
    // 1 and 3 go 1, 2, 1, 2.
    EXPECT_EQ(Juego.FichasJugador[1], pulsaciones % 2 ? 2 : 1);
    EXPECT_EQ(vistos, (std::set<int>{1, 2}));
    EXPECT_EQ(malDibujada, 0);
    EXPECT_EQ(dibujadas.size(), static_cast<std::size_t>(pulsaciones + 1));
    // The hook refers to the vector of this pass, which is about to disappear.
    pres.alDibujarMano = nullptr;
  }
  Juego.Sonido = 2;
}

// Tras cada cambio, cada selector se ve igual que recién dibujado con su
// valor: el borrado del texto anterior alcanza también sus acentos.
TEST_F(PersonalPrueba, CambiarUnSelectorNoDejaRestosDelTextoAnterior) {
  Juego.PartidaPendiente = true;
  // Returns the number of the first selector whose image differs from a fresh drawing of its
  // value, or 0 if none does. All are looked at and not just the pressed one, because a press can
  // correct another setting. The image is copied before redrawing; a reference would end up
  // comparing the new drawing with itself.
  auto comoNuevos = [&] {
    for (int k = 1; k <= 35; ++k) {
      if (!Personal::ExisteSelector(k)) continue;
      const Superficie visto = v->Selector(k).Imagen;
      v->DibujaSelector(Personal::TituloSelector(k), k, Personal::VariableSelector(k));
      if (!IgualQue(visto, 0, 0, v->Selector(k).Imagen, 0, 0, visto.Ancho(), visto.Alto()))
        return k;
    }
    return 0;
  };
  for (int i = 1; i <= 35; ++i) {
    if (!Personal::ExisteSelector(i)) continue;
    SCOPED_TRACE(i);
    // Four presses take the longest selector, with four options, through its full lap, so each
    // text is drawn over the one before it. Questions that come up get a yes, since the queue of
    // answers is empty.
    for (int vuelta = 1; vuelta <= 4; ++vuelta) {
      Pulsa(i);
      EXPECT_EQ(comoNuevos(), 0) << "tras " << vuelta << " pulsaciones";
    }
  }
}

// El marco de puntos del foco no pasa por el rótulo azul de ningún control
// (el rectángulo que ocupan sus letras): ni por «Nivel de juego», ni por
// «Velocidad de juego», ni por «Puntos de la partida». Los botones con el
// rótulo dentro lo rodean.
TEST_F(PersonalPrueba, ElMarcoDelFocoNoCruzaLosRotulos) {
  // Las letras van suavizadas: azul es lo que tira claramente a azul.
  auto azul = [](Color c) {
    // Splits the colour into red, green and blue, from high byte to low. Blue has to exceed the
    // larger of the other two by more than 60: (90, 90, 200) passes with 110, and any grey gives
    // 0.
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return b - std::max(r, g) > 60;
  };
  for (bool normas : {false, true}) {
    Abre();
    v->Muestra();  // para componerla
    if (normas) v->AbreReglas();
    // Con el panel de normas abierto, solo lo que está sobre él.
    auto enPanel = [&](const Control* c) {
      for (int i = 6; i <= 13; ++i)
        if (c == &v->Selector(i)) return true;
      return c == &v->Pic_Limite || c == &v->Pic_BotSalirPersoReglas;
    };
    int vistos = 0;
    for (Control* c : v->Controles()) {
      if (!c->Visible || c->MarcoFocoAncho <= 0 || c == &v->Pic_PersoReglas) continue;
      // The panel covers part of the window, so each pass takes the controls of one side: those on
      // the panel when it is open, the others when it is closed.
      if (enPanel(c) != normas) continue;
      SCOPED_TRACE(c->Nombre);
      ++vistos;
      // The window is composed twice, without focus and with it on this control. Nothing else
      // changes between the two, so the pixels that differ are the frame.
      Superficie sin(v->Ancho, v->Alto), con(v->Ancho, v->Alto);
      v->Foco = nullptr;
      v->Compone(sin, 0, 0);
      v->Foco = c;
      v->Compone(con, 0, 0);
      // Las letras azules del control.
      int x0 = v->Ancho, y0 = v->Alto, x1 = -1, y1 = -1;
      for (int y = c->Y; y < c->Y + c->Alto; ++y)
        for (int x = c->X; x < c->X + c->Ancho; ++x)
          if (azul(sin.Pixel(x, y)))
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      int marcados = 0, sobreRotulo = 0;
      for (int y = 0; y < v->Alto; ++y)
        for (int x = 0; x < v->Ancho; ++x) {
          if (sin.Pixel(x, y) == con.Pixel(x, y)) continue;
          ++marcados;
          if (x >= x0 && x <= x1 && y >= y0 && y <= y1) ++sobreRotulo;
        }
      // Without this, a frame that was never drawn would pass the check that follows.
      EXPECT_GT(marcados, 0);
      EXPECT_EQ(sobreRotulo, 0);
    }
    EXPECT_GT(vistos, 0);
  }
}

// El tabulador lleva el foco por todos los controles de la ventana, cada uno
// una vez, y vuelve al primero; con mayúsculas, el mismo camino al revés. Con
// el panel de normas abierto, solo por lo suyo.
TEST_F(PersonalPrueba, ElTabuladorRecorreLosControles) {
  // Follows the focus from where it is until it comes back, without repeating the first control.
  // The limit of 60 keys ends the walk if the focus never returns. After a full lap the focus is
  // where it began, so the next walk can start from the same place.
  auto recorrido = [&](int tecla) {
    std::vector<Control*> r{v->Foco};
    for (int i = 0; i < 60; ++i) {
      v->AlTecla(tecla);
      if (v->Foco == r.front()) break;
      r.push_back(v->Foco);
    }
    return r;
  };
  EXPECT_EQ(v->Foco, &v->Txt_Nombre[1]);
  const std::vector<Control*> ida = recorrido(9);
  std::vector<Control*> vuelta = recorrido(TeclaTabAtras);
  // Both walks begin at the same control, so that one stays and the rest is turned round: A, D, C,
  // B becomes A, B, C, D.
  std::reverse(vuelta.begin() + 1, vuelta.end());
  EXPECT_EQ(vuelta, ida);
  std::set<Control*> distintos(ida.begin(), ida.end());
  EXPECT_EQ(distintos.size(), ida.size());
  EXPECT_EQ(ida.size(), 27u) << "cuatro jugadores de cuatro controles, cinco selectores, "
                                "la velocidad y cinco botones";
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(distintos.count(&v->Txt_Nombre[i]));
  EXPECT_TRUE(distintos.count(&v->Pic_BotSalir));
  EXPECT_FALSE(distintos.count(&v->Selector(7))) << "el panel de normas está cerrado";
  // Tras el jugador 1 viene el 2.
  EXPECT_EQ(ida.at(4), &v->Txt_Nombre[2]);

  v->AbreReglas();
  const std::vector<Control*> normas = recorrido(9);
  // The eight selectors, the limit and the exit, plus the panel itself, which holds the focus on
  // opening and so is the first of the walk.
  EXPECT_EQ(normas.size(), 11u);
  for (int i = 6; i <= 13; ++i)
    EXPECT_NE(std::find(normas.begin(), normas.end(), &v->Selector(i)), normas.end()) << i;
  // Espacio sobre un selector con el foco lo pulsa.
  v->Foco = &v->Selector(13);
  Juego.TurnoSalida = 1;
  EXPECT_TRUE(v->AlTecla(' '));
  EXPECT_EQ(Juego.TurnoSalida, 2);
  v->CierraReglas();
  // Closing a panel returns the focus to the button that opened it; otherwise it would stay on a
  // control that can no longer be seen.
  EXPECT_EQ(v->Foco, &v->Pic_BotReglas);

  v->AbreLimpio();
  const std::vector<Control*> limpio = recorrido(9);
  // Five selectors, 31 to 35, with the panel and its exit.
  EXPECT_EQ(limpio.size(), 7u);
  for (int i = 31; i <= 35; ++i)
    EXPECT_NE(std::find(limpio.begin(), limpio.end(), &v->Selector(i)), limpio.end()) << i;
  v->Foco = &v->Selector(34);
  EXPECT_TRUE(v->AlTecla(' '));
  EXPECT_EQ(Juego.ClaseJugador[4], JuegaLimpio);
  v->CierraLimpio();
  EXPECT_EQ(v->Foco, &v->Pic_BotLimpio);

  v->AbreAcceso();
  const std::vector<Control*> acceso = recorrido(9);
  // Here the exact order is compared: the panel first, then its two selectors and the exit last.
  EXPECT_EQ(acceso, (std::vector<Control*>{&v->Pic_PersoAcceso, &v->Selector(36), &v->Selector(37),
                                           &v->Pic_BotSalirPersoAcceso}));
  v->CierraAcceso();
  EXPECT_EQ(v->Foco, &v->Pic_BotAcceso);
}
