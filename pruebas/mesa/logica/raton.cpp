#include "mesa/logica/raton.h"

#include <gtest/gtest.h>

#include "mesa_comun.h"

namespace {

class Raton : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole register is replaced first, since doing it after the layout, deal or turn calls
    // would wipe what they left in it.
    Juego = RegistroJuego{};
    Disposicion800();
    RepartoFijo();
    TurnoPersona();
    // Mano de la persona con extremos 4 y 5: casan los huecos 1 y 2.
    const int mano[7][2] = {{5, 3}, {5, 4}, {6, 2}, {6, 1}, {6, 0}, {0, 0}, {1, 1}};
    // Holes count from 1 while the array counts from 0, hence s + 1: the 5-3 goes to hole 1 and
    // the 1-1 to hole 7.
    for (int s = 0; s < 7; ++s) PonFicha(4, s + 1, mano[s][0], mano[s][1]);
  }
};

struct CasoAcierto {
  int x, y;
  bool estricta;
  // A jugador of 0 means the point is outside the four hands; a ficha of 0 means it is inside a
  // hand but on no tile.
  int jugador, ficha;
};

// Strict matching rejects the gap between tiles, loose matching gives it to the tile before it.
// The bottom hand starts at x 246 with a step of 44, so x 288 is offset 42 of the first hole: 0
// when strict, 1 when loose. Offset 2 (x 248) gives 0 either way.
TEST_F(Raton, LocalizaFichaPorBandas) {
  const CasoAcierto casos[] = {
      {266, 550, true, 4, 1},    // centro del primer hueco de abajo
      {288, 550, true, 4, 0},    // entre dos fichas de abajo
      {288, 550, false, 4, 1},
      {248, 550, true, 4, 0},    // desplazamientos 0 a 3: ningún hueco
      {248, 550, false, 4, 0},
      {546, 590, true, 4, 7},    // último hueco de abajo
      {20, 184, true, 1, 1},
      {20, 199, true, 1, 0},     // hueco entre fichas de la izquierda
      {315, 20, true, 2, 2},
      {790, 264, true, 3, 3},
      {42, 427, false, 1, 7},    // bordes de la banda izquierda
      {43, 427, false, 0, 5},    // fuera: FichaRaton no cambia
      {400, 300, false, 0, 5},
  };
  for (const auto& c : casos) {
    // A value that the rows with a hand do not expect, so the rows outside the hands can prove
    // that FichaRaton was left untouched.
    Juego.FichaRaton = 5;
    LocalizaFicha(c.x, c.y, c.estricta);
    EXPECT_EQ(Juego.JugadorRaton, c.jugador) << c.x << "," << c.y;
    EXPECT_EQ(Juego.FichaRaton, c.ficha) << c.x << "," << c.y;
  }
}

TEST_F(Raton, LocalizaFichaGanaLaUltimaBanda) {
  // Con las manos 1 y 2 solapadas en la esquina, manda la de arriba.
  Juego.Mano1Y = 0;
  Juego.Mano2X = 0;
  // The point is 20 pixels into the first hole of both hands, so FichaRaton would be 1 for either
  // and JugadorRaton is what tells which band won.
  LocalizaFicha(20, 20, false);
  EXPECT_EQ(Juego.JugadorRaton, 2);
  EXPECT_EQ(Juego.FichaRaton, 1);
}

struct CasoValida {
  const char* nombre;
  // These four decide whether the opening rule applies. With all of them at 1 and the 6-6 in hand,
  // a 3-2 is refused; changing numMano to 2, primeraMano to 2 or turnoSalida to 4 makes the same
  // tile valid.
  int numJugada, numMano, primeraMano, turnoSalida;
  int a, b, marca;
  // The opening rows use 9 at both ends, which matches no tile in the table, so a valid result
  // there cannot come from a match.
  int extremo1, extremo2;
  bool valida;
  bool sinSeisDoble = false;  // el 6-6 no está en la mano (hueco 7)
};

TEST_F(Raton, ValidaFicha) {
  const CasoValida casos[] = {
      {"ya jugada", 5, 2, 1, 1, 3, 2, 1, 3, 2, false},
      {"casa un extremo", 5, 2, 1, 1, 3, 2, 0, 4, 2, true},
      {"casa el otro", 5, 2, 1, 1, 3, 2, 0, 3, 5, true},
      {"no casa", 5, 2, 1, 1, 3, 2, 0, 4, 5, false},
      {"salida libre", 1, 2, 1, 1, 3, 2, 0, 9, 9, true},
      {"seis doble manda", 1, 1, 1, 1, 3, 2, 0, 9, 9, false},
      {"el seis doble", 1, 1, 1, 1, 6, 6, 0, 9, 9, true},
      {"salidor elegido", 1, 1, 1, 4, 3, 2, 0, 9, 9, true},
      {"otra regla de salida", 1, 1, 2, 1, 3, 2, 0, 9, 9, true},
      {"primera jugada ya jugada", 1, 2, 1, 1, 3, 2, 1, 9, 9, false},
      // Salidor de otra regla (los ajustes cambiaron tras elegirlo): sin el
      // 6-6 en la mano, nada le obliga.
      {"sin el seis doble no manda", 1, 1, 1, 1, 3, 2, 0, 9, 9, true, true},
  };
  // There is no SetUp between rows, so every field that varies is written again each time,
  // including hole 7, which would otherwise keep the 6-6 of an earlier row.
  for (const auto& c : casos) {
    Juego.NumJugada = static_cast<Entero>(c.numJugada);
    Juego.NumMano = static_cast<Entero>(c.numMano);
    Juego.PrimeraMano = static_cast<Entero>(c.primeraMano);
    Juego.TurnoSalida = static_cast<Entero>(c.turnoSalida);
    Juego.Extremos[1] = static_cast<Entero>(c.extremo1);
    Juego.Extremos[2] = static_cast<Entero>(c.extremo2);
    PonFicha(4, 3, c.a, c.b, c.marca);
    if (c.sinSeisDoble)
      PonFicha(4, 7, 1, 1);
    else
      PonFicha(4, 7, 6, 6);
    // ValidaFicha takes no arguments: the tile under test sits in hole 3 and is pointed to through
    // FichaRaton.
    Juego.FichaRaton = 3;
    EXPECT_EQ(ValidaFicha(), c.valida) << c.nombre;
  }
}

// Puntos de la mano de abajo: centro de un hueco y hueco entre fichas.
int CentroAbajo(int s) { return 246 + 44 * (s - 1) + 22; }

struct CasoEstado {
  const char* nombre;
  // A lambda without captures converts to this plain pointer, so it can change only global state
  // such as Juego. It runs after the common setup and can override it.
  void (*prepara)();
  int x, y;
  int estado;
  // Tells apart two kinds of state 0: false when the mouse logic itself asks for pointer 0, true
  // when it has nothing to attend to and the pointer must be left alone.
  bool quieto;
};

TEST_F(Raton, EstadoDelRaton) {
  const CasoEstado casos[] = {
      {"ficha que casa", [] {}, CentroAbajo(1), 560, 2, false},
      {"ficha que no casa", [] { PonFicha(4, 2, 6, 0); }, CentroAbajo(2), 560, 3, false},
      {"entre fichas", [] {}, 246 + 43, 560, 0, false},
      {"jugada que desaparece", [] { PonFicha(4, 1, 5, 3, 1); }, CentroAbajo(1), 560, 0, false},
      {"jugada que cambia de color",
       [] { PonFicha(4, 1, 5, 3, 1); Juego.FichasPuestas = 2; }, CentroAbajo(1), 560, 3, false},
      // Con la ficha ya elegida la mano no atiende: el puntero es el del bucle.
      {"esperando el lado", [] { Juego.EsperaLado = true; }, CentroAbajo(1), 560, 0, true},
      {"mano de otro", [] {}, 20, 184, 0, false},
      {"juega el ordenador", [] { Juego.JugadorActual = 3; }, CentroAbajo(1), 560, 0, true},
      {"grabadora encendida", [] { Juego.ListaGrabadoraVisible = true; }, CentroAbajo(1), 560, 0, true},
      {"sin mano en curso", [] { Juego.ManoEnCurso = false; }, CentroAbajo(1), 560, 0, true},
      {"ordenar", [] { Juego.ModoOrdenar = true; }, CentroAbajo(2), 560, 4, false},
      {"ordenar en otra mano", [] { Juego.ModoOrdenar = true; }, 20, 184, 0, false},
      {"ordenar jugada invisible", [] { Juego.ModoOrdenar = true; PonFicha(4, 2, 6, 0, 1); },
       CentroAbajo(2), 560, 0, false},
      {"arrastrando", [] { Juego.ModoOrdenar = true; Juego.ArrastreOrden = true; }, 400, 300, 6, false},
      {"girar", [] { Juego.ModoGirar = true; }, CentroAbajo(2), 560, 5, false},
      {"celda con ficha", [] { Juego.RepartoManual = true; Juego.Rejilla[0][0] = true; },
       273 + 5, 109 + 5, 4, false},
      {"celda vacía", [] { Juego.RepartoManual = true; }, 273 + 5, 109 + 5, 0, false},
      {"hueco de la rejilla", [] { Juego.RepartoManual = true; Juego.Rejilla[0][0] = true; },
       273 + 5, 109 + 45, 0, false},
      {"ficha repartida", [] { Juego.RepartoManual = true; }, CentroAbajo(3), 560, 2, false},
      {"hueco sin repartir", [] { Juego.RepartoManual = true; PonFicha(4, 3, 9, 9); },
       CentroAbajo(3), 560, 0, false},
      {"ficha del triángulo en vuelo", [] { Juego.RepartoManual = true; Juego.ArrastreReparto = true; },
       400, 300, 6, false},
      {"elegir salidor", [] { Juego.ManoEnCurso = false; Juego.EsperaSalidor = true; }, 20, 199, 1, false},
      {"elegir salidor fuera", [] { Juego.ManoEnCurso = false; Juego.EsperaSalidor = true; },
       400, 300, 0, false},
  };
  for (const auto& c : casos) {
    // The framework calls SetUp once per test, not per row. Without this call, a mode such as
    // ModoOrdenar would leak into the following rows.
    SetUp();
    // The ends go after SetUp, which replaces Juego, and before prepara. With 4 and 5, the 5-3 of
    // hole 1 gives state 2, while a 6-0 put in hole 2 gives 3.
    Juego.Extremos[1] = 4;
    Juego.Extremos[2] = 5;
    c.prepara();
    EstadoRaton e = CalculaEstadoRaton(c.x, c.y);
    EXPECT_EQ(e.S, c.estado) << c.nombre;
    EXPECT_EQ(e.Quieto, c.quieto) << c.nombre;
  }
}

TEST_F(Raton, ElPunteroSoloCambiaAlCambiarElEstado) {
  Juego.ModoRaton = 2;
  // The result says whether the pointer has to be changed, so repeating the current mode gives
  // false.
  EXPECT_FALSE(CambiaModoRaton({2, false}));
  EXPECT_TRUE(CambiaModoRaton({3, false}));
  EXPECT_EQ(Juego.ModoRaton, 3);
  // Sin nada que atender el puntero queda como lo puso el bucle.
  EXPECT_FALSE(CambiaModoRaton({0, true}));
  // The mode did go from 3 to 0 although the call returned false: a quiet state is stored without
  // asking for a new pointer.
  EXPECT_EQ(Juego.ModoRaton, 0);
  // Back to 3 so that the next call makes the same 3 to 0 change, this time not quiet, and must
  // return true.
  Juego.ModoRaton = 3;
  EXPECT_TRUE(CambiaModoRaton({0, false}));
}

TEST_F(Raton, ModosDelBotonDerecho) {
  Juego.Extremos[1] = 4;
  Juego.Extremos[2] = 5;
  // Repeats what a right click does: refresh the mode for the point, then decide, then act.
  // Skipping the refresh would decide with the mode of the previous point.
  auto derecho = [](int x, int y) {
    CambiaModoRaton(CalculaEstadoRaton(x, y));
    if (DecidePulsacion(2) == AccionPulsacion::CambiaModo) CambiaModoDerecho();
  };
  // Successive clicks on a tile go round a cycle: play, order, rotate and play again, with order
  // and rotate never on together.
  derecho(CentroAbajo(1), 560);
  EXPECT_TRUE(Juego.ModoOrdenar);
  derecho(CentroAbajo(1), 560);
  EXPECT_FALSE(Juego.ModoOrdenar);
  EXPECT_TRUE(Juego.ModoGirar);
  derecho(400, 300);  // sobre el tapete no cambia el modo
  EXPECT_TRUE(Juego.ModoGirar);
  derecho(CentroAbajo(1), 560);
  EXPECT_FALSE(Juego.ModoGirar);
  EXPECT_FALSE(Juego.ModoOrdenar);
  // Con la grabadora encendida el botón derecho no hace nada.
  Juego.ModoRaton = 2;
  Juego.ListaGrabadoraVisible = true;
  // ModoRaton was set to 2 by hand and not recalculated, so it is DecidePulsacion itself that must
  // take the recorder into account.
  EXPECT_EQ(DecidePulsacion(2), AccionPulsacion::Ninguna);
}

TEST_F(Raton, ClicesMientrasJuegaElOrdenador) {
  Juego.Extremos[1] = 4;
  Juego.Extremos[2] = 5;
  CambiaModoRaton(CalculaEstadoRaton(CentroAbajo(1), 560));
  // Makes sure a playable mode is really stored, otherwise the rest would not show that a stale 2
  // gets replaced.
  ASSERT_EQ(Juego.ModoRaton, 2);
  // Le toca al ordenador: la pulsación recalcula el estado antes de actuar.
  Juego.JugadorActual = 1;
  // Set so that an accepted click would be noticed: ClicMesa clears this wait when it takes a
  // tile.
  Juego.EsperaContinuar = true;
  Juego.BotonRaton = 1;
  CambiaModoRaton(CalculaEstadoRaton(CentroAbajo(1), 560));
  EXPECT_EQ(DecidePulsacion(2), AccionPulsacion::Ninguna);
  EXPECT_FALSE(ClicMesa());
  EXPECT_FALSE(Juego.JugadaManual);
  EXPECT_TRUE(Juego.EsperaContinuar);
}

TEST_F(Raton, ClicEnFichaQueCasa) {
  Juego.Extremos[1] = 4;
  Juego.Extremos[2] = 5;
  Juego.EsperaContinuar = true;
  Juego.BotonRaton = 1;
  CambiaModoRaton(CalculaEstadoRaton(CentroAbajo(2), 560));  // 5-4
  // An accepted click leaves its result in Juego: JugadaManual is raised, the wait is released and
  // FichaRaton holds the chosen hole.
  EXPECT_TRUE(ClicMesa());
  EXPECT_TRUE(Juego.JugadaManual);
  EXPECT_FALSE(Juego.EsperaContinuar);
  EXPECT_EQ(Juego.FichaRaton, 2);
  // Con el botón derecho no se juega.
  Juego.JugadaManual = false;
  Juego.BotonRaton = 2;
  EXPECT_FALSE(ClicMesa());
}

struct CasoSuelta {
  const char* nombre;
  int origen, destino;
  // When origen and destino are the same hole, both marks must be equal, since the second one
  // written overwrites the first.
  int marcaOrigen, marcaDestino;
};

TEST_F(Raton, OrdenarIntercambiaHuecosConSusMarcas) {
  const CasoSuelta casos[] = {
      {"a otro hueco", 2, 5, 0, 0},
      {"jugada que cambia de color", 2, 5, 1, 0},
      {"sobre una jugada", 2, 5, 0, 1},
      {"a su propio hueco", 3, 3, 0, 0},
      {"jugada a su propio hueco", 3, 3, 1, 1},
  };
  for (const auto& c : casos) {
    SetUp();
    Juego.FichasPuestas = 2;
    Juego.ModoOrdenar = true;
    Juego.Fichas[3][c.origen][4] = static_cast<Entero>(c.marcaOrigen);
    Juego.Fichas[3][c.destino][4] = static_cast<Entero>(c.marcaDestino);
    RegistroJuego antes = Juego;
    CambiaModoRaton(CalculaEstadoRaton(CentroAbajo(c.origen), 560));
    ASSERT_EQ(DecidePulsacion(1), AccionPulsacion::EmpiezaOrden) << c.nombre;
    EmpiezaArrastreOrden();
    // La ficha sigue en su hueco en el registro; solo el dibujo lo deja vacío.
    EXPECT_EQ(Juego.Fichas[3][c.origen][4], c.marcaOrigen) << c.nombre;
    int x = CentroAbajo(c.destino) - 5, y = 580;
    LimitaArrastreOrden(x, y);
    SueltaOrden(x - 15, y - 36);
    EXPECT_FALSE(Juego.ArrastreOrden);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(Juego.Fichas[k][c.destino][4], antes.Fichas[k][c.origen][4]) << c.nombre << k;
      EXPECT_EQ(Juego.Fichas[k][c.origen][4], antes.Fichas[k][c.destino][4]) << c.nombre << k;
    }
    for (int s = 1; s <= 7; ++s) {
      if (s == c.origen || s == c.destino) continue;
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(Juego.Fichas[k][s][4], antes.Fichas[k][s][4]);
    }
  }
}

struct CasoLimite {
  int jugador, x, y, xEsperada, yEsperada;
};

TEST_F(Raton, ElArrastreNoSaleDeLaMano) {
  const CasoLimite casos[] = {
      {1, 300, 0, 36, 198},     // y >= Mano1Y + 34, x <= Mano1XFin - 3
      {1, 0, 900, 15, 431},     // y <= Mano1YFin - 6, x >= 15
      {2, 0, 300, 288, 36},     // y fija, x >= Mano2X + 23
      {2, 900, 0, 522, 36},     // x <= Mano2XFin - 14
      {3, 0, 0, 773, 198},
      {3, 900, 900, 795, 431},
      {4, 0, 0, 265, 560},      // x >= Mano4X + 19, y >= Mano4Y + 37
      {4, 900, 599, 545, 599},
  };
  for (const auto& c : casos) {
    Juego.JugadorRaton = static_cast<Entero>(c.jugador);
    // The limits are applied by reference, so the constant case is copied first.
    int x = c.x, y = c.y;
    LimitaArrastreOrden(x, y);
    EXPECT_EQ(x, c.xEsperada) << c.jugador;
    EXPECT_EQ(y, c.yEsperada) << c.jugador;
    // La suelta, con la imagen en (x - 15, y - 36), cae en la misma mano.
    LocalizaFicha(x - 15 + 20, y - 36 + 29, false);
    // Clamped corners still fall on a tile. For hand 4, x 265 becomes 270, offset 24 of hole 1,
    // and x 545 becomes 550, offset 304, which is 6 × 44 + 40 and so hole 7.
    EXPECT_EQ(Juego.JugadorRaton, c.jugador);
    EXPECT_GE(Juego.FichaRaton, 1);
    EXPECT_LE(Juego.FichaRaton, 7);
  }
}

TEST_F(Raton, GirarUnaFicha) {
  Juego.ModoGirar = true;
  CambiaModoRaton(CalculaEstadoRaton(CentroAbajo(1), 560));  // 5-3
  ASSERT_EQ(DecidePulsacion(1), AccionPulsacion::GiraFicha);
  GiraFichaRaton();
  // Rotating swaps the two halves in place, from 5-3 to 3-5, and the tile stays in its hole.
  EXPECT_EQ(Juego.Fichas[1][1][4], 3);
  EXPECT_EQ(Juego.Fichas[2][1][4], 5);
}

TEST_F(Raton, RepartoManual) {
  // Mano 4 sin repartir; en el triángulo queda la 2-1 (fila 2, columna 1).
  for (int s = 1; s <= 7; ++s) PonFicha(4, s, 9, 9);
  // The count has to agree with the holes just emptied with 9-9, as dropping and returning a tile
  // both change it.
  Juego.NumFichas[4] = 0;
  Juego.RepartoManual = true;
  Juego.ManoEnCurso = false;
  // The first index is the column and the second the row, the reverse of how the tile is read: 2-1
  // is [1][2].
  Juego.Rejilla[1][2] = true;
  // Cells are 39 apart across and 50 down, so column 1, row 2 starts at (312, 209); the point is
  // 10 and 20 pixels inside it.
  int x = 273 + 39 + 10, y = 109 + 100 + 20;
  CambiaModoRaton(CalculaEstadoRaton(x, y));
  ASSERT_EQ(Juego.ModoRaton, 4);
  ASSERT_EQ(DecidePulsacion(1), AccionPulsacion::TomaDeRejilla);
  TomaDeRejilla();
  EXPECT_TRUE(Juego.ArrastreReparto);
  // The flying image starts at the corner of its cell, not at the pointer.
  EXPECT_EQ(Juego.MoverX, 273 + 39);
  EXPECT_EQ(Juego.MoverY, 109 + 100);
  EXPECT_TRUE(Juego.Rejilla[1][2]) << "sigue en el triángulo hasta caer en una mano";

  // Sobre una mano llena sigue volando; sobre el tapete tampoco cae.
  EXPECT_FALSE(DejaFichaReparto(20, 184));
  EXPECT_FALSE(DejaFichaReparto(400, 300));
  EXPECT_TRUE(Juego.ArrastreReparto);
  // Suelta sobre el tapete: vuelve a su celda.
  SueltaReparto();
  EXPECT_FALSE(Juego.ArrastreReparto);
  EXPECT_TRUE(Juego.Rejilla[1][2]);

  // Otra vez, ahora hasta la mano 4: cae en el primer hueco libre.
  PonFicha(4, 1, 0, 0);
  Juego.NumFichas[4] = 1;
  // The 0-0 is now in the hand, so it must not be in the triangle as well.
  Juego.Rejilla[0][0] = false;
  CambiaModoRaton(CalculaEstadoRaton(x, y));
  TomaDeRejilla();
  // x 400 is over hole 4 (offset 154 = 3 × 44 + 22), yet the tile goes to hole 2, the first free
  // one: the point chooses the hand, not the hole.
  EXPECT_TRUE(DejaFichaReparto(400, 560));
  EXPECT_FALSE(Juego.ArrastreReparto);
  EXPECT_EQ(Juego.JugadorRaton, 4);
  EXPECT_EQ(Juego.NumFichas[4], 2);
  EXPECT_EQ(Juego.Fichas[1][2][4], 2);
  EXPECT_EQ(Juego.Fichas[2][2][4], 1);
  EXPECT_FALSE(Juego.Rejilla[1][2]);
  EXPECT_EQ(Juego.ModoRaton, 0);

  // Una ficha repartida vuelve al triángulo.
  CambiaModoRaton(CalculaEstadoRaton(CentroAbajo(2), 560));
  ASSERT_EQ(DecidePulsacion(1), AccionPulsacion::DevuelveARejilla);
  int fila = 0, columna = 0;
  // Returns the cell through its arguments, taking the row from the first half and the column from
  // the second, and frees the hole by putting 9 back.
  DevuelveARejilla(fila, columna);
  EXPECT_EQ(fila, 2);
  EXPECT_EQ(columna, 1);
  EXPECT_TRUE(Juego.Rejilla[1][2]);
  EXPECT_EQ(Juego.Fichas[1][2][4], 9);
  EXPECT_EQ(Juego.NumFichas[4], 1);
}

TEST_F(Raton, ElegirSalidor) {
  Juego.ManoEnCurso = false;
  Juego.EsperaSalidor = true;
  // Choosing who starts needs only the band of a hand; a gap between tiles also counts, as the
  // (20, 199) row of the state table shows.
  CambiaModoRaton(CalculaEstadoRaton(790, 300));
  ASSERT_EQ(DecidePulsacion(1), AccionPulsacion::EligeSalidor);
  EligeSalidorRaton();
  EXPECT_FALSE(Juego.EsperaSalidor);
  EXPECT_EQ(Juego.JugadorRaton, 3);
}

TEST_F(Raton, Flechas) {
  EXPECT_FALSE(ClicFlecha(1)) << "sin espera las flechas no hacen nada";
  EXPECT_EQ(Juego.JugadaLado, 0);
  Juego.EsperaLado = true;
  // A valid click stores the side and closes the wait, so a second click on an arrow finds nothing
  // to answer.
  EXPECT_TRUE(ClicFlecha(2));
  EXPECT_EQ(Juego.JugadaLado, 2);
  EXPECT_FALSE(Juego.EsperaLado);
}

}  // namespace
