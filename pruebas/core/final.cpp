/*
 * Checks how a finished hand is settled: the score and texts shown, the record kept, the cancelled
 * result, the end of the game and the tied block that is played again. Prepara rebuilds the global
 * Juego with the tiles left in each hand, a PresFinal installed in Pres answers the questions and
 * logs what it is told, and TerminaMano does the settling. The tests then compare its return
 * value, the log and Juego. Juego and Pres are shared globals, so Prepara comes before the
 * settings of a case, and Pres goes back to PresentacionNula before the local PresFinal dies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/estado.h"
#include "core/final.h"
#include "core/ini.h"
#include "core/presentacion.h"

namespace {

struct Visto {
  std::string titulo, texto;
  // A tipo of 2 is a question, and its answer is read from Juego.RespuestaSi; the end of game
  // notice comes with 1.
  int lineas, tipo;
};

// Apunta los mensajes y sonidos; contesta por título (sí si no se dice) y
// pulsa Continuar en cuanto se le espera.
struct PresFinal : Presentacion {
  std::vector<Visto> mensajes;
  std::vector<int> sonidos;
  std::map<std::string, bool> respuestas;
  // The call is logged before answering, so mensajes keeps the order of appearance. The answer is
  // written only for questions, leaving RespuestaSi untouched by plain notices. Titles must match
  // exactly; a misspelt key in respuestas would silently count as yes.
  void Mensaje(const std::string& t, const std::string& x, int l, int k) override {
    mensajes.push_back({t, x, l, k});
    if (k == 2) Juego.RespuestaSi = respuestas.count(t) ? respuestas[t] : true;
  }
  void TocaSonido(int n) override { sonidos.push_back(n); }
  void EsperaEventos() override { Juego.EsperaContinuar = false; }
  // Steps back at once with the game's own TurnoAnterior instead of just logging the call, so the
  // resulting state can be checked.
  void RetrocedeJugada() override { TurnoAnterior(); }
  std::function<void()> alLimpiar;  // el reparto empieza limpiando la mesa
  void LimpiaMesa() override {
    // Calling an empty std::function throws, and only the repeated hand test sets this one.
    if (alLimpiar) alLimpiar();
  }
  bool Sono(int n) const {
    for (int s : sonidos)
      if (s == n) return true;
    return false;
  }
};

// Serves both as Juego.SaltoLinea and in the expected texts; the table of cases spells out the
// same two characters, so they must change together.
const std::string SL = "\r\n";
const std::string Cancelar = "(Pulse el botón Cancelar si desea retroceder)";

// Final de mano con las fichas que quedan a cada jugador ("66 54", "" si
// ninguna); juega J. Ajustes por defecto; la partida termina a 999.
void Prepara(const char* const restos[4], int j) {
  Juego = RegistroJuego{};
  // Partners by seat, counted from 1: 1 with 3 and 2 with 4. Slot 0 is filler. The array must be
  // of Entero, because memcpy copies its bytes as they are.
  const Entero comp[5] = {0, 3, 4, 1, 2};
  std::memcpy(Juego.Companero, comp, sizeof comp);
  Juego.Sentido = 1;
  Juego.SaltoLinea = SL;
  for (int i = 1; i <= 4; ++i) {
    Juego.Nombres[i] = "Jugador" + std::to_string(i);
    Juego.FichasJugador[i] = i == 4 ? 2 : 1;
    // Blanks all seven slots first, since 0 is a real value, as in the tile "00", and cannot mean
    // an empty slot.
    for (int s = 1; s <= 7; ++s) Juego.Fichas[1][s][i] = Juego.Fichas[2][s][i] = SinPinta;
    int s = 0;
    // Reads two digits per tile and skips spaces: "66 54" gives slot 1 = 6,6 and slot 2 = 5,4, so
    // s ends at 2. The extra step at the bottom passes the second digit; a lone digit would make
    // the loop run past the end of the string.
    for (const char* t = restos[i - 1]; *t; ++t) {
      if (*t == ' ') continue;
      ++s;
      Juego.Fichas[1][s][i] = static_cast<Entero>(t[0] - '0');
      Juego.Fichas[2][s][i] = static_cast<Entero>(t[1] - '0');
      ++t;
    }
    Juego.NumFichas[i] = static_cast<Entero>(s);
  }
  Juego.JugadorActual = static_cast<Entero>(j);
  Juego.SistemaAnotacion = 1;
  Juego.PuntosGanador = 1;
  Juego.EmpateGana = 1;
  Juego.EmpateSale = 1;
  Juego.PuntosPartida = 999;
  Juego.TurnoSalida = Juego.SistemaReparto = Juego.CincoDobles = Juego.PrimeraMano = 1;
  Juego.PausaJugadas = 2;
  Juego.NumMano = 1;
  Juego.Salidor = 1;
  // CancelarVuelveARevisar relies on this 20 for the 21 and 19 it expects.
  Juego.NumJugada = 20;
  Juego.ManoEnCurso = true;
  Juego.PartidaPendiente = true;
}

struct CasoAnota {
  const char* nombre;
  const char* restos[4];
  int j;
  int anotacion, ganador, empateGana, salidor;
  const char* cierre;  // texto de "C i e r r e" sin la línea de Cancelar; nullptr tras dominó
  // Counts the Cancelar line too: two sums make 3, and the tie sentence makes 4.
  int lineasCierre;
  const char* final;   // texto de "Final de la Mano" sin la línea de Cancelar
  // Pair 1 is Jugador2 and Jugador4, pair 2 the other two. The tens are recorded even when the
  // text leaves them out.
  int pareja, puntos, decenas;
  bool sonido17;
};

TEST(FinalMano, AnotacionYTextos) {
  // In the first row the hands hold 12, 0, 9 and 4, so the winners take 25 points, or 3 tens
  // rounding up; with ganador 2 only the losing pair counts, 12 + 9 = 21. A block adds up all four
  // hands whatever ganador says: 18 + 22 = 40. Ties at 12 give 24, and empateGana picks the winner
  // from the pair of salidor. Sound 17 is expected when a loser closes, but not in a tie.
  const CasoAnota casos[] = {
      {"dominó de 2, de los tres perdedores", {"66", "", "54", "31"}, 2, 1, 1, 1, 1, nullptr, 0,
       "Puntos :  25       Decenas :  3\r\nHabeis ganado la mano Jugador2 y Jugador4", 1, 25, 3,
       false},
      {"dominó de 2, de la pareja perdedora", {"66", "", "54", "31"}, 2, 1, 2, 1, 1, nullptr, 0,
       "Puntos :  21       Decenas :  3\r\nHabeis ganado la mano Jugador2 y Jugador4", 1, 21, 3,
       false},
      {"por unidades no se dicen decenas", {"66", "", "54", "31"}, 2, 2, 1, 1, 1, nullptr, 0,
       "Puntos :  25\r\nHabeis ganado la mano Jugador2 y Jugador4", 1, 25, 3, false},
      {"dominó de 3 para la pareja 2", {"", "11", "", "62"}, 3, 1, 1, 1, 1, nullptr, 0,
       "Puntos :  10       Decenas :  1\r\nHan ganado la mano Jugador1 y Jugador3", 2, 10, 1,
       false},
      {"dominó sin puntos: 0 decenas", {"00", "", "", ""}, 2, 1, 1, 1, 1, nullptr, 0,
       "Puntos :  0       Decenas :  0\r\nHabeis ganado la mano Jugador2 y Jugador4", 1, 0, 0,
       false},
      {"cierre 18 a 22, lo cierra un perdedor", {"66", "64", "55", "44"}, 1, 1, 2, 1, 1,
       "Jugador2 y Jugador4 :  18\r\nJugador1 y Jugador3 :  22", 3,
       "Puntos :  40       Decenas :  4\r\nHabeis ganado la mano Jugador2 y Jugador4", 1, 40, 4,
       true},
      {"cierre 18 a 22, lo cierra un ganador", {"66", "64", "55", "44"}, 2, 1, 1, 1, 1,
       "Jugador2 y Jugador4 :  18\r\nJugador1 y Jugador3 :  22", 3,
       "Puntos :  40       Decenas :  4\r\nHabeis ganado la mano Jugador2 y Jugador4", 1, 40, 4,
       false},
      {"empate: gana la pareja que salió", {"66", "64", "", "11"}, 1, 1, 1, 2, 3,
       "Jugador2 y Jugador4 :  12\r\nJugador1 y Jugador3 :  12\r\nEMPATE -> Gana la pareja que salió.",
       4, "Puntos :  24       Decenas :  3\r\nHan ganado la mano Jugador1 y Jugador3", 2, 24, 3,
       false},
      {"empate: gana la pareja que no salió", {"66", "64", "", "11"}, 1, 1, 1, 3, 3,
       "Jugador2 y Jugador4 :  12\r\nJugador1 y Jugador3 :  12\r\nEMPATE -> Gana la pareja que no salió.",
       4, "Puntos :  24       Decenas :  3\r\nHabeis ganado la mano Jugador2 y Jugador4", 1, 24,
       3, false},
  };
  for (const CasoAnota& c : casos) {
    SCOPED_TRACE(c.nombre);
    Prepara(c.restos, c.j);
    // Must follow Prepara, which resets these settings to their defaults.
    Juego.SistemaAnotacion = static_cast<Entero>(c.anotacion);
    Juego.PuntosGanador = static_cast<Entero>(c.ganador);
    Juego.EmpateGana = static_cast<Entero>(c.empateGana);
    Juego.Salidor = static_cast<Entero>(c.salidor);
    PresFinal pres;
    Pres = &pres;
    EXPECT_EQ(TerminaMano(), TrasMano::Siguiente);
    // Done before any ASSERT, which returns from the test on failure and would leave Pres pointing
    // at a destroyed object.
    Pres = &PresentacionNula();
    std::vector<Visto> esperados;
    if (c.cierre) esperados.push_back({"C i e r r e", c.cierre + SL + Cancelar, c.lineasCierre, 2});
    esperados.push_back({"Final de la Mano", c.final + SL + Cancelar, 3, 2});
    // At least, not exactly: the same call goes on to deal the next hand, so later messages are
    // tolerated. It also guards the indexing below.
    ASSERT_GE(pres.mensajes.size(), esperados.size());
    for (std::size_t k = 0; k < esperados.size(); ++k) {
      EXPECT_EQ(pres.mensajes[k].titulo, esperados[k].titulo);
      EXPECT_EQ(pres.mensajes[k].texto, esperados[k].texto);
      EXPECT_EQ(pres.mensajes[k].lineas, esperados[k].lineas);
      EXPECT_EQ(pres.mensajes[k].tipo, 2);
    }
    EXPECT_EQ(Juego.UltimaParejaGanadora, c.pareja);
    const RegistroMano& r = Juego.HistorialManos[1];
    EXPECT_EQ(r.NombreSalidor, "Jugador" + std::to_string(c.salidor));
    EXPECT_EQ(c.pareja == 1 ? r.PuntosP1 : r.PuntosP2, c.puntos);
    EXPECT_EQ(c.pareja == 1 ? r.DecenasP1 : r.DecenasP2, c.decenas);
    // The losing pair must be left with nothing in either column.
    EXPECT_EQ(c.pareja == 1 ? r.PuntosP2 + r.DecenasP2 : r.PuntosP1 + r.DecenasP1, 0);
    EXPECT_EQ(pres.Sono(17), c.sonido17);
    EXPECT_EQ(pres.Sono(14), c.cierre == nullptr);  // el dominó suena
    EXPECT_EQ(Juego.NumMano, 2);  // y la siguiente repartida
    EXPECT_FALSE(Juego.RevisionFinal);
  }
}

// Cancelar en cualquiera de los dos resultados abre la revisión sin anotar.
TEST(FinalMano, CancelarVuelveARevisar) {
  const char* const restos[4] = {"66", "64", "55", "44"};
  for (const char* titulo : {"C i e r r e", "Final de la Mano"}) {
    SCOPED_TRACE(titulo);
    Prepara(restos, 1);
    PresFinal pres;
    // Only this title gets a no. In the second round the block result is therefore accepted, and
    // the cancel comes at the following question.
    pres.respuestas[titulo] = false;
    Pres = &pres;
    EXPECT_EQ(TerminaMano(), TrasMano::Revision);
    Pres = &PresentacionNula();
    EXPECT_TRUE(Juego.RevisionFinal);
    EXPECT_TRUE(Juego.ManoEnCurso);
    EXPECT_EQ(Juego.FinGrabacion, 21);  // uno más allá de la última jugada
    EXPECT_EQ(Juego.NumJugada, 19);     // el bucle avanza a la 20 y espera
    EXPECT_EQ(Juego.HistorialManos[1], RegistroMano{});
  }
}

// Al llegar al objetivo: mensaje de partida, pregunta del histórico y la
// partida queda cerrada con su marcador a la vista.
TEST(FinalMano, FinDePartida) {
  const char* const restos[4] = {"66", "", "54", "31"};
  struct Caso {
    int anotacion, objetivo;
    bool termina;
  };
  // Hand 1 leaves pair 1 with 27 in both columns and this hand adds 3 tens or 25 points. By tens
  // the total is 27 + 3 = 30, which reaches 30 but not 31; by points it is 27 + 25 = 52, which
  // reaches 52 but not 53.
  const Caso casos[] = {{1, 30, true}, {1, 31, false}, {2, 52, true}, {2, 53, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.anotacion) + "/" + std::to_string(c.objetivo));
    Prepara(restos, 2);
    Juego.NumMano = 2;
    Juego.HistorialManos[1].DecenasP1 = 27;
    Juego.HistorialManos[1].PuntosP1 = 27;
    Juego.SistemaAnotacion = static_cast<Entero>(c.anotacion);
    Juego.PuntosPartida = static_cast<Entero>(c.objetivo);
    PresFinal pres;
    pres.respuestas["Histórico de partidas jugadas"] = false;
    Pres = &pres;
    if (!c.termina) {
      // Sin fin de partida se repartiría la mano siguiente: basta con ver
      // los totales antes de eso.
      Juego.HistorialManos[2].DecenasP1 = 3;
      Juego.HistorialManos[2].PuntosP1 = 25;
      SumaTotales();
      EXPECT_LT(std::max(Juego.TotalPareja1, Juego.TotalPareja2), c.objetivo);
      Pres = &PresentacionNula();
      continue;
    }
    EXPECT_EQ(TerminaMano(), TrasMano::Fin);
    Pres = &PresentacionNula();
    // Three messages, because a hand won by domino has no block result: the hand, the game and the
    // history question.
    ASSERT_EQ(pres.mensajes.size(), 3u);
    EXPECT_EQ(pres.mensajes[1].titulo, "Final de Partida");
    EXPECT_EQ(pres.mensajes[1].texto, "Habeis ganado la partida " + SL + "Jugador2 y Jugador4");
    EXPECT_EQ(pres.mensajes[1].lineas, 2);
    EXPECT_EQ(pres.mensajes[1].tipo, 1);
    EXPECT_EQ(pres.mensajes[2].titulo, "Histórico de partidas jugadas");
    EXPECT_EQ(pres.mensajes[2].texto, "¿Se actualiza el Histórico de partidas?");
    EXPECT_EQ(pres.mensajes[2].lineas, 1);
    EXPECT_EQ(pres.mensajes[2].tipo, 2);
    EXPECT_FALSE(Juego.PartidaPendiente);
    EXPECT_EQ(Juego.NumJugada, 0);
    EXPECT_EQ(Juego.NumMano, 2);
    EXPECT_EQ(Juego.HistorialManos[2].PuntosP1, 25);
  }
}

TEST(SumaTotales, PorSistemaYConTope) {
  struct Caso {
    int anotacion;
    std::vector<RegistroMano> manos;
    int total1, total2;
  };
  // Each record holds the points and tens of pair 1, then those of pair 2. System 1 adds tens and
  // system 2 adds points. In the third row 600 + 400 = 1000 is cut to 999, while the other pair
  // reaches 999 exactly.
  const Caso casos[] = {
      {1, {{"a", 25, 3, 0, 0}, {"b", 0, 0, 11, 2}}, 3, 2},
      {2, {{"a", 25, 3, 0, 0}, {"b", 0, 0, 11, 2}}, 25, 11},
      {2, {{"a", 600, 60, 0, 0}, {"b", 400, 40, 0, 0}, {"c", 0, 0, 999, 100}}, 999, 999},
      {1, {}, 0, 0},
  };
  for (const Caso& c : casos) {
    Juego = RegistroJuego{};
    Juego.SistemaAnotacion = static_cast<Entero>(c.anotacion);
    Juego.NumMano = static_cast<Entero>(c.manos.size());
    // HistorialManos counts from 1, so element k goes to k + 1. With no hands the extra record
    // below lands in slot 1 and must still be ignored.
    for (std::size_t k = 0; k < c.manos.size(); ++k) Juego.HistorialManos[k + 1] = c.manos[k];
    // Los registros más allá de NumMano no cuentan.
    Juego.HistorialManos[c.manos.size() + 1] = {"x", 50, 5, 50, 5};
    SumaTotales();
    EXPECT_EQ(Juego.TotalPareja1, c.total1);
    EXPECT_EQ(Juego.TotalPareja2, c.total2);
  }
}

TEST(FinalMano, NumerosConHuecoDeSigno) {
  // The space stands where a minus sign would go, which is why the texts above show two spaces
  // after the colon.
  EXPECT_EQ(TextoNumero(25), " 25");
  EXPECT_EQ(TextoNumero(0), " 0");
  EXPECT_EQ(TextoNumero(-3), "-3");
  const int puntos[] = {0, 1, 10, 11, 20, 21};
  const int decenas[] = {0, 1, 1, 2, 2, 3};
  // Tens round up: 10 is still 1, 11 is already 2, and 0 stays 0.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(DecenasDe(puntos[k]), decenas[k]) << puntos[k];
}

}  // namespace

namespace {

// Cierre empatado con "Se repite la mano": sin "Final de la Mano" ni
// registro; la mano se reparte con el mismo número y el salidor que manda
// EmpateSale con el turno rotatorio.
TEST(FinalMano, EmpateRepiteLaMano) {
  const char* const restos[4] = {"66", "64", "", "11"};
  struct Caso {
    int empateSale, salidorDespues;
    const char* cola;
  };
  // The tie setting is the 1 left by Prepara, which repeats the hand. Starting from salidor 3 with
  // Sentido 1, EmpateSale 1 keeps 3 and 2 moves on to 4.
  const Caso casos[] = {{1, 3, " y sale el mismo jugador."}, {2, 4, " y se corre el turno de salida."}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.empateSale);
    Prepara(restos, 1);
    Juego.NumMano = 2;
    Juego.Salidor = 3;
    Juego.HistorialManos[1] = {"Jugador2", 25, 3, 0, 0};
    Juego.EmpateSale = static_cast<Entero>(c.empateSale);
    PresFinal pres;
    // Salir durante el reparto de la repetida guarda la mano 1, y seguir
    // esa partida daría la mano repetida al mismo salidor que ahora.
    std::string alRepartir;
    pres.alLimpiar = [&] {
      // Keeps only the first text, taken when the table is cleared for the repeated deal; a later
      // clearing must not replace it.
      if (alRepartir.empty()) alRepartir = TextoIni();
    };
    Pres = &pres;
    EXPECT_EQ(TerminaMano(), TrasMano::Siguiente);
    // The saved starter is one step behind, 2 or 3, so that advancing by Sentido on resuming gives
    // 3 or 4 again. The hand number is 1, the last one recorded, and its record follows.
    const std::string guardado = "\r\n999,0,#TRUE#,1," +
                                 std::to_string(c.salidorDespues - Juego.Sentido) +
                                 ",0\r\n\"Jugador2\",25,3,0,0\r\n";
    EXPECT_NE(alRepartir.find(guardado), std::string::npos) << alRepartir;
    Pres = &PresentacionNula();
    ASSERT_GE(pres.mensajes.size(), 1u);
    EXPECT_EQ(pres.mensajes[0].texto, "Jugador2 y Jugador4 :  12" + SL + "Jugador1 y Jugador3 :  12" +
                                          SL + "EMPATE -> Se repite la mano" + c.cola + SL +
                                          Cancelar);
    for (const Visto& v : pres.mensajes) EXPECT_NE(v.titulo, "Final de la Mano");
    EXPECT_EQ(Juego.HistorialManos[2], RegistroMano{});
    EXPECT_EQ(Juego.UltimaParejaGanadora, 0);
    EXPECT_EQ(Juego.NumMano, 2);
    // The starter in memory is already the one for the repeated hand, unlike the saved one.
    EXPECT_EQ(Juego.Salidor, c.salidorDespues);
    EXPECT_TRUE(Juego.ManoEnCurso);
  }
}

}  // namespace
