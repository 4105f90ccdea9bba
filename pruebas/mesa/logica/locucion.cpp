/*
 * Checks the Spanish phrases that put a tile, a play, a hand and a message box into words. The
 * tile names come from a pure call with two pip counts, while the play and hand phrases read the
 * global Juego, so those tests reset it before filling in what they need. The message box cases
 * pass title, text and type directly and compare the whole phrase.
 */
#include "mesa/logica/locucion.h"

#include <gtest/gtest.h>

#include "mesa_comun.h"

namespace {

// The higher pip count is said first whatever the argument order, so (4, 6) gives "seis cuatro";
// zero is read as "blanco".
TEST(Locucion, FichasPorSusPintas) {
  EXPECT_EQ(NombreFicha(4, 6), "el seis cuatro");
  EXPECT_EQ(NombreFicha(0, 0), "el blanco doble");
  EXPECT_EQ(NombreFicha(0, 5), "el cinco blanco");
}

TEST(Locucion, JugadasPasesYSalida) {
  Juego = RegistroJuego{};
  Juego.Nombres[1] = "Ana      ";
  // Plays count from 1, so four slots hold plays 1 to 3 and index 4 falls outside the list.
  Juego.Jugadas.resize(4);
  Juego.Jugadas[1] = Jugada{.Jugador = 1, .FichaA = 6, .FichaB = 6, .Lado = 2};
  Juego.Jugadas[2] = Jugada{.Jugador = 1, .FichaA = 6, .FichaB = 4, .Lado = 1};
  // A 9 in both halves stands for a pass.
  Juego.Jugadas[3] = Jugada{.Jugador = 1, .FichaA = 9, .FichaB = 9, .Lado = 9};
  EXPECT_EQ(FraseJugada(1), "Ana sale con el seis doble");
  EXPECT_EQ(FraseJugada(2), "Ana pone el seis cuatro a la derecha");
  Juego.Jugadas[2].Lado = 2;
  EXPECT_EQ(FraseJugada(2), "Ana pone el seis cuatro a la izquierda");
  EXPECT_EQ(FraseJugada(3), "Ana pasa");
  EXPECT_EQ(FraseJugada(4), "") << "fuera de la lista";
}

TEST(Locucion, LaManoDiceLoQueCabe) {
  Juego = RegistroJuego{};
  RepartoFijo();
  TurnoPersona();
  // Mano 4: 6-0 .. 6-6; la 6-0 ya puesta.
  Juego.Fichas[3][1][4] = 1;
  // End 1 is the right side and end 2 the left; the tiles that fit are still listed in hand order,
  // 6-1 before 6-3.
  Juego.Extremos[1] = 3;
  Juego.Extremos[2] = 1;
  EXPECT_EQ(FraseMano(4),
            "Sus fichas: seis uno, seis dos, seis tres, seis cuatro, seis cinco y seis doble. "
            "En la mesa, el tres a la derecha y el uno a la izquierda. Caben el seis uno y el "
            "seis tres");
  // With equal ends the 6-5 must be named only once.
  Juego.Extremos[1] = Juego.Extremos[2] = 5;
  EXPECT_EQ(FraseMano(4).substr(FraseMano(4).find(". En")),
            ". En la mesa, el cinco por los dos lados. Caben el seis cinco");
  // Only the 6-0 could match a blank, and it is already marked as played, so nothing fits.
  Juego.Extremos[1] = Juego.Extremos[2] = 0;
  EXPECT_EQ(FraseMano(4).substr(FraseMano(4).find(". En")),
            ". En la mesa, el blanco por los dos lados. No cabe ninguna");
  Juego.Extremos[1] = Juego.Extremos[2] = 9;
  // TurnoPersona left the play number at 5; an empty table needs it back at 1, with both ends at
  // 9.
  Juego.NumJugada = 1;
  EXPECT_NE(FraseMano(4).find("La mesa está vacía"), std::string::npos);
}

// Cada caja se dice como se lee: el título sin letras separadas, los datos
// sin los huecos de alinear, los renglones como frases (o seguidos, si el
// renglón acaba en blanco) y los botones.
TEST(Locucion, CajasDeMensajes) {
  struct Caso {
    const char *titulo, *texto;
    int tipo;
    const char* frase;
  };
  // A wide gap between data becomes a comma, "->" becomes a colon and blank lines add nothing;
  // type 1 ends with the Salir button, type 2 with Aceptar and Cancelar.
  const Caso casos[] = {
      {"Final de la Mano",
       "Puntos :  42       Decenas :  5\r\nHabeis ganado la mano Bartolome y Dolores\r\n(Pulse el "
       "botón Cancelar si desea retroceder)",
       2,
       "Final de la Mano. Puntos: 42, Decenas: 5. Habeis ganado la mano Bartolome y Dolores. "
       "(Pulse el botón Cancelar si desea retroceder). Botones Aceptar y Cancelar"},
      {"C i e r r e", "A y B :  20\r\nC y D :  20\r\nEMPATE -> Se repite la mano y sale el mismo jugador.",
       2,
       "Cierre. A y B: 20. C y D: 20. EMPATE: Se repite la mano y sale el mismo jugador. Botones "
       "Aceptar y Cancelar"},
      {"Final de Partida", "Han ganado la partida \r\nAna y Maximiliano", 1,
       "Final de Partida. Han ganado la partida Ana y Maximiliano. Botón Salir"},
      {"Salir del programa", "¿Desea abandonar la partida que está jugando?", 2,
       "Salir del programa. ¿Desea abandonar la partida que está jugando? Botones Aceptar y "
       "Cancelar"},
      {"Totalizador de tantos y fichas no puestas",
       "\r\nSuma de tantos puestos en la mesa :  12\r\n\r\n       6/ 0    6/ 1   \r\n", 1,
       "Totalizador de tantos y fichas no puestas. Suma de tantos puestos en la mesa: 12. 6/ 0, "
       "6/ 1. Botón Salir"},
      {"Totalizador de tantos y fichas no puestas",
       "Fichas pendientes de colocar:\r\n       0/ 0   \r\n       1/ 0    1/ 1   \r\n", 1,
       "Totalizador de tantos y fichas no puestas. Fichas pendientes de colocar: 0/ 0, 1/ 0, 1/ 1. "
       "Botón Salir"},
  };
  for (const Caso& c : casos) EXPECT_EQ(FraseMensaje(c.titulo, c.texto, c.tipo), c.frase) << c.titulo;
}

}  // namespace
