/*
 * Checks the table geometry and how tiles are placed along the line, against fixed pixel values.
 * The tests share the global Juego: PreparaMesaPrueba wipes it and works out the positions for one
 * screen size, the test writes its inputs there, calls one step of the code, and reads the results
 * back from Juego. Preparation therefore has to come before any input is set. The Posiciones tests
 * cover the centre, limits, hands, buttons and grid; the Linea tests cover first tiles, corners
 * and the drawing of a tile, mostly by setting the cursor and direction by hand instead of playing
 * a whole line.
 */
#include <gtest/gtest.h>

#include "reglas/jugadas.h"
#include "mesa_prueba.h"

namespace {

// Names for Juego.Limite, whose first index is the side (1 left, 2 top, 3 right, 4 bottom) and
// whose second is the arm of the line, 1 or 2.
struct Limites {
  int izq1, arr1, der1, aba1, izq2, arr2, der2, aba2;
};

// Centro y límites de la línea en las dos mesas, con el redondeo al par.
TEST(Posiciones, CentroYLimitesDeLaLinea) {
  struct Caso {
    int ancho, alto, cx, cy;
    bool pequena;
    Limites l;
  };
  // At height 600, (600 - 117) / 2 = 241.5 goes to the even 242, and CentroY is 20 more, 262. Arm
  // 1 gets a band below the centre (its top limit is CentroY + 117 = 379) and arm 2 a band above
  // it (its bottom limit is CentroY - 97 = 165), which keeps the two arms apart when they fold.
  const Caso casos[] = {
      {800, 600, 400, 262, false, {136, 379, 663, 425, 136, 136, 663, 165}},
      {640, 480, 320, 202, true, {116, 319, 523, 305, 116, 136, 523, 105}},
      // 1024x768: (768 - 117) / 2 = 325,5 va al par 326.
      {1024, 768, 512, 346, false, {136, 463, 887, 593, 136, 136, 887, 249}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.ancho << "x" << c.alto);
    PreparaMesaPrueba(c.ancho, c.alto);
    EXPECT_EQ(Juego.CentroX, c.cx);
    EXPECT_EQ(Juego.CentroY, c.cy);
    EXPECT_EQ(Juego.PantallaPequena, c.pequena);
    const Limites l{Juego.Limite[1][1], Juego.Limite[2][1], Juego.Limite[3][1],
                    Juego.Limite[4][1], Juego.Limite[1][2], Juego.Limite[2][2],
                    Juego.Limite[3][2], Juego.Limite[4][2]};
    EXPECT_EQ(l.izq1, c.l.izq1);
    EXPECT_EQ(l.arr1, c.l.arr1);
    EXPECT_EQ(l.der1, c.l.der1);
    EXPECT_EQ(l.aba1, c.l.aba1);
    EXPECT_EQ(l.izq2, c.l.izq2);
    EXPECT_EQ(l.arr2, c.l.arr2);
    EXPECT_EQ(l.der2, c.l.der2);
    EXPECT_EQ(l.aba2, c.l.aba2);
  }
}

TEST(Posiciones, RedondeoAlPar) {
  // Exact halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -1.5 gives -2 but -2.5
  // gives -2 as well. Plain integer division would fail on 3, and rounding halves up would fail on
  // 5. The 363 is 480 - 117, the value behind the centre of the 640x480 table.
  const int casos[][2] = {{0, 0},  {1, 0},  {3, 2},   {5, 2},
                          {7, 4},  {-1, 0}, {-3, -2}, {363, 182},
                          {-5, -2}, {8, 4}};
  for (const auto& c : casos) EXPECT_EQ(MitadRedondeada(c[0]), c[1]) << c[0];
}

// Manos y botones de las dos mesas.
TEST(Posiciones, ManosYBotones) {
  PreparaMesaPrueba(800, 600);
  EXPECT_EQ(Juego.Mano1Y, 164);
  EXPECT_EQ(Juego.Mano1YFin, 437);
  EXPECT_EQ(Juego.Mano2X, 265);
  EXPECT_EQ(Juego.Mano2XFin, 536);
  EXPECT_EQ(Juego.Mano3X, 760);
  EXPECT_EQ(Juego.Mano3Y, 164);
  EXPECT_EQ(Juego.Mano4X, 246);
  EXPECT_EQ(Juego.Mano4XFin, 555);
  EXPECT_EQ(Juego.Mano4Y, 523);
  EXPECT_EQ(Juego.BotonX[4], 665);
  EXPECT_EQ(Juego.BotonX[5], 746);
  EXPECT_EQ(Juego.BotonX[6], 760);
  EXPECT_EQ(Juego.BotonY[1], 80);

  PreparaMesaPrueba(640, 480);
  EXPECT_EQ(Juego.Mano1Y, 125);
  EXPECT_EQ(Juego.Mano1YFin, 398);
  EXPECT_EQ(Juego.Mano3YFin, 398);
  EXPECT_EQ(Juego.BotonY[1], 61);
  EXPECT_EQ(Juego.BotonY[6], 61);
  EXPECT_EQ(Juego.BotonX[3], 69);
  EXPECT_EQ(Juego.BotonX[4], 521);

  // La mesa pequeña fija la columna lateral sea cual sea la altura.
  PreparaMesaPrueba(640, 600);
  // At 800x600 the same height gives 164, so getting 125 here, as at 640x480, shows that the
  // height does not decide it.
  EXPECT_EQ(Juego.Mano1Y, 125);
}

TEST(Posiciones, ZonaDeLaManoVistaYOculta) {
  PreparaMesaPrueba(800, 600);
  struct Caso {
    int p, visible, x, y, ancho, alto;
  };
  // A visible value of 2 is a hand shown face up and 1 a hidden one, which takes a strip only 17
  // pixels thick. Hands 2 and 3 when shown reach the screen edge (758 + 42 = 800), while hand 4
  // keeps its Y of 523 in both states and only changes height.
  const Caso casos[] = {
      {1, 2, 0, 164, 42, 273},   {1, 1, 23, 164, 17, 273},
      {2, 2, 265, 0, 271, 42},   {2, 1, 265, 23, 271, 17},
      {3, 2, 758, 164, 42, 273}, {3, 1, 761, 164, 17, 273},
      {4, 2, 246, 523, 309, 77}, {4, 1, 246, 523, 309, 17},
  };
  for (const Caso& c : casos) {
    Juego.FichasJugador[c.p] = static_cast<Entero>(c.visible);
    SituaMano(c.p);
    EXPECT_EQ(Juego.PosX, c.x) << c.p;
    EXPECT_EQ(Juego.PosY, c.y) << c.p;
    EXPECT_EQ(Juego.ZonaAncho, c.ancho) << c.p;
    EXPECT_EQ(Juego.ZonaAlto, c.alto) << c.p;
  }
  // Durante el reparto manual todas las manos se ven.
  Juego.FichasJugador[2] = 1;
  Juego.RepartoManual = true;
  SituaMano(2);
  // With FichasJugador at 1 and no manual deal, the table above expects 23 and 17 here.
  EXPECT_EQ(Juego.PosY, 0);
  EXPECT_EQ(Juego.ZonaAlto, 42);
}

TEST(Posiciones, RejillaCentrada) {
  PreparaMesaPrueba(800, 600);
  CalculaRejilla();
  // Both screens put the grid at the same distance from the middle: 400 - 127 = 273 and 320 - 127
  // = 193 across, 300 - 191 = 109 and 240 - 191 = 49 down.
  EXPECT_EQ(Juego.RejillaX, 273);
  EXPECT_EQ(Juego.RejillaY, 109);
  PreparaMesaPrueba(640, 480);
  CalculaRejilla();
  EXPECT_EQ(Juego.RejillaX, 193);
  EXPECT_EQ(Juego.RejillaY, 49);
}

// Coloca la ficha a-b como primera jugada o en el lado dado.
void Coloca(int a, int b, int lado) {
  // The turn is advanced by hand, without TurnoSiguiente, and player 1 makes every play. The play
  // number doubles as the slot in the hand, so a test can place up to seven tiles after one
  // preparation. NumFichas goes back to 7 each time because AplicaJugada takes one off.
  Juego.JugadorActual = 1;
  ++Juego.NumJugada;
  Juego.Fichas[1][Juego.NumJugada][1] = static_cast<Entero>(a);
  Juego.Fichas[2][Juego.NumJugada][1] = static_cast<Entero>(b);
  Juego.NumFichas[1] = 7;
  Juego.JugadaA = static_cast<Entero>(a);
  Juego.JugadaB = static_cast<Entero>(b);
  Juego.JugadaLado = static_cast<Entero>(lado);
  AplicaJugada();
}

TEST(Linea, PrimeraFichaEn800x600) {
  struct Caso {
    int a, b;
    Jugada r;  // sólo los campos de colocación
    int finX;
  };
  Jugada tendida{}, doble{};
  // A lying tile starts one pixel after the cursor (400 + 1) and ends on its last pixel, 401 + 76
  // = 477. The double stands across the line, so it is 40 wide, ends at 440, and rises 18 pixels
  // to Y 244 to stay centred on the row.
  tendida.X = 401, tendida.Y = 262, tendida.Ancho = 77, tendida.Alto = 40;
  tendida.Dibujo = 474, tendida.PuntoAX = 405, tendida.PuntoAY = 262;
  tendida.PuntoBX = 442, tendida.PuntoBY = 262, tendida.FilaPuntos = 0;
  tendida.MitadPantalla = 1;
  doble.X = 401, doble.Y = 244, doble.Ancho = 40, doble.Alto = 77;
  doble.Dibujo = 352, doble.PuntoAX = 405, doble.PuntoAY = 244;
  doble.PuntoBX = 405, doble.PuntoBY = 281, doble.FilaPuntos = 1;
  doble.MitadPantalla = 1;
  const Caso casos[] = {{5, 3, tendida, 477}, {4, 4, doble, 440}};
  for (const Caso& c : casos) {
    PreparaMesaPrueba(800, 600);
    Coloca(c.a, c.b, 1);
    const Jugada& r = Juego.Jugadas[1];
    EXPECT_EQ(r.X, c.r.X);
    EXPECT_EQ(r.Y, c.r.Y);
    EXPECT_EQ(r.Ancho, c.r.Ancho);
    EXPECT_EQ(r.Alto, c.r.Alto);
    EXPECT_EQ(r.Dibujo, c.r.Dibujo);
    EXPECT_EQ(r.PuntoAX, c.r.PuntoAX);
    EXPECT_EQ(r.PuntoAY, c.r.PuntoAY);
    EXPECT_EQ(r.PuntoBX, c.r.PuntoBX);
    EXPECT_EQ(r.PuntoBY, c.r.PuntoBY);
    EXPECT_EQ(r.FilaPuntos, c.r.FilaPuntos);
    EXPECT_EQ(r.MitadPantalla, c.r.MitadPantalla);
    EXPECT_EQ(Juego.ExtremoX[1], c.finX);
    EXPECT_EQ(r.XAntes, 400);
    EXPECT_EQ(r.XDespues, c.finX);
    EXPECT_EQ(r.DireccionAntes, 3);
    EXPECT_EQ(r.DireccionDespues, 3);
  }
}

TEST(Linea, PrimeraFichaDelExtremoDos) {
  PreparaMesaPrueba(800, 600);
  Coloca(5, 3, 1);
  Coloca(5, 1, 2);
  const Jugada& r = Juego.Jugadas[2];
  // This arm grows to the left, so X is the cursor less the width: 403 - 77 = 326. The A half, the
  // one that matches, is on the right at 363, next to the first tile, and the new end is the
  // tile's left edge.
  EXPECT_EQ(r.X, 326);
  EXPECT_EQ(r.Y, 262);
  EXPECT_EQ(r.Dibujo, 395);
  EXPECT_EQ(r.PuntoAX, 363);
  EXPECT_EQ(r.PuntoBX, 326);
  EXPECT_EQ(r.MitadPantalla, 2);
  EXPECT_EQ(Juego.ExtremoX[2], 326);
  EXPECT_EQ(r.XAntes, 403);
}

// Brazo que crece a la izquierda con el punto final ya pasado del límite.
TEST(Linea, DoblaHaciaArribaSegunLoPasado) {
  struct Caso {
    int x;
    bool doble;
    int cx, cy;
    bool cruzada;
  };
  // An upward tile is drawn from cursor - 77, as FichasEnBrazosVerticales checks. With the cursor
  // at 340 it covers 263 to 339, level with the bottom of the 40-pixel row that starts at 300. The
  // double, from 359, covers 282 to 358 and is centred on that row.
  const Caso casos[] = {
      {90, false, 90, 300, false},   // muy pasado: cursor igual
      {100, false, 60, 340, false},  // 40 a la izquierda y 40 abajo
      {100, true, 60, 359, false},   // el doble baja 59 y queda en línea
      {90, true, 90, 300, false},
  };
  for (const Caso& c : casos) {
    PreparaMesaPrueba(800, 600);
    Juego.DireccionExtremo[2] = 1;
    Juego.CursorX = static_cast<Entero>(c.x);
    Juego.CursorY = 300;
    Juego.EsDoble = c.doble;
    Juego.Cruzada = c.doble;
    Juego.JugadaPrevia = 0;
    // The left limit of arm 2 on this screen is 136, so 90 and 100 are both past it; the corner is
    // only meaningful once that holds.
    ASSERT_TRUE(PasaLimite(2));
    DoblaEsquina(2);
    EXPECT_EQ(Juego.CursorX, c.cx) << c.x;
    EXPECT_EQ(Juego.CursorY, c.cy) << c.x;
    EXPECT_EQ(Juego.Cruzada, c.cruzada);
    EXPECT_EQ(Juego.DireccionExtremo[2], 2);
  }
}

// Cada esquina tras una ficha previa cruzada arranca a ras del doble.
TEST(Linea, EsquinaTrasDobleCruzado) {
  struct Caso {
    int dir, dx, dy;
  };
  // A crossed double reaches from 18 pixels before the cursor to 58 after it (-18 + 76), so those
  // are the edges where the new arm starts. The -39 steps back across the 40-pixel thickness of
  // the double.
  const Caso casos[] = {{1, 0, -18}, {2, 58, 0}, {3, -39, 58}, {4, -18, -39}};
  for (const Caso& c : casos) {
    PreparaMesaPrueba(800, 600);
    Juego.Jugadas[1].Cruzada = Verdadero;
    Juego.JugadaPrevia = 1;
    Juego.DireccionExtremo[1] = static_cast<Entero>(c.dir);
    Juego.CursorX = 300;
    Juego.CursorY = 300;
    Juego.EsDoble = false;
    Juego.Cruzada = false;
    DoblaEsquina(1);
    EXPECT_EQ(Juego.CursorX, 300 + c.dx) << c.dir;
    EXPECT_EQ(Juego.CursorY, 300 + c.dy) << c.dir;
    // Directions turn clockwise: 1 left, 2 up, 3 right, 4 down, then 1 again.
    EXPECT_EQ(Juego.DireccionExtremo[1], c.dir % 4 + 1);
  }
}

// Esquinas normales y pinzas de la mesa pequeña.
TEST(Linea, EsquinasNormalesYPinzas) {
  struct Caso {
    int ancho, alto, lado, dir, x, y;
    bool doble;
    int cx, cy;
  };
  // How far the cursor has passed the limit picks the kind of corner. Going right with limit 663,
  // 670 starts the column just after the last tile, at 671, while 710 steps back 39 to the same
  // 671 and starts under the row, at 339. A double shifts 19 or 20 pixels more so that it is
  // centred on the tile it leaves.
  const Caso casos[] = {
      {800, 600, 1, 2, 300, 370, false, 299, 330},
      {800, 600, 1, 2, 300, 370, true, 280, 330},
      {640, 480, 1, 2, 300, 310, true, 299, 270},   // sin el -20 en pequeña
      {640, 480, 1, 2, 300, 200, false, 339, 243},  // pinza 243..274
      {800, 600, 1, 3, 670, 300, false, 671, 299},
      {800, 600, 1, 3, 670, 300, true, 671, 280},
      {800, 600, 1, 3, 710, 300, false, 671, 339},
      {800, 600, 2, 4, 300, 170, false, 340, 171},
      {800, 600, 2, 4, 300, 170, true, 359, 171},
      {800, 600, 2, 4, 300, 210, false, 300, 170},
      {640, 480, 2, 4, 300, 110, true, 340, 127},   // pinza 127..161
      {640, 480, 2, 4, 300, 250, false, 300, 161},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.ancho << " lado " << c.lado << " dir "
                                    << c.dir << " " << c.x << "," << c.y);
    PreparaMesaPrueba(c.ancho, c.alto);
    Juego.DireccionExtremo[c.lado] = static_cast<Entero>(c.dir);
    Juego.CursorX = static_cast<Entero>(c.x);
    Juego.CursorY = static_cast<Entero>(c.y);
    Juego.EsDoble = c.doble;
    // A double arrives crossed, but after the corner it must lie along the new arm, hence the
    // false expected for every case.
    Juego.Cruzada = c.doble;
    Juego.JugadaPrevia = 0;
    DoblaEsquina(c.lado);
    EXPECT_EQ(Juego.CursorX, c.cx);
    EXPECT_EQ(Juego.CursorY, c.cy);
    EXPECT_FALSE(Juego.Cruzada);
  }
}

// Al cruzar el centro de la mesa la ficha tendida se corre 2 píxeles.
TEST(Linea, PasoPorElCentro) {
  struct Caso {
    int dir, cursor, mitadPrevia, x, mitad;
  };
  // Half 1 is the right of the screen and 2 the left. Going left from 460, X is 460 - 77 = 383,
  // which is in half 2; if the previous tile was in half 1, the 2 pixels make it 385.
  const Caso casos[] = {
      {1, 460, 1, 385, 2},  // a la izquierda desde la mitad derecha: +2
      {1, 460, 2, 383, 2},
      {1, 500, 1, 423, 1},
      {3, 400, 2, 399, 1},  // a la derecha desde la mitad izquierda: -2
      {3, 400, 1, 401, 1},
      {3, 300, 2, 301, 2},
      {1, 460, 0, 383, 2},  // sin ficha previa no hay paso
  };
  for (const Caso& c : casos) {
    PreparaMesaPrueba(800, 600);
    Juego.Jugadas[1].MitadPantalla = static_cast<Entero>(c.mitadPrevia);
    Juego.JugadaPrevia = c.mitadPrevia ? 1 : 0;
    Juego.DireccionExtremo[1] = static_cast<Entero>(c.dir);
    Juego.CursorX = static_cast<Entero>(c.cursor);
    Juego.CursorY = 262;
    Juego.Cruzada = false;
    SituaFicha(1);
    EXPECT_EQ(Juego.Colocacion.X, c.x) << c.dir << " " << c.cursor;
    EXPECT_EQ(Juego.Colocacion.MitadPantalla, c.mitad);
    // The cursor ends on the far edge of the shifted tile, so the 2-pixel correction carries on to
    // the tiles that follow.
    EXPECT_EQ(Juego.CursorX, c.dir == 1 ? c.x : c.x + 76);
  }
}

// Brazos verticales: dibujo, cuadros de pintas y punto final.
TEST(Linea, FichasEnBrazosVerticales) {
  struct Caso {
    int dir;
    bool cruzada;
    int x, y, ancho, dibujo, ax, ay, bx, by, fila, finY;
  };
  // Upwards the tile is drawn from 300 - 77 = 223, or 300 - 40 = 260 if crossed, and the end is
  // its top edge. Downwards it starts at 301 and ends on its last pixel, 377 or 340. Crossed tiles
  // move 18 to the left to stay centred, and the A half is the one nearer the start of the arm
  // when the tile is not crossed.
  const Caso casos[] = {
      {2, false, 300, 223, 40, 310, 300, 260, 300, 223, 1, 223},
      {2, true, 282, 260, 77, 395, 282, 260, 319, 260, 0, 260},
      {4, false, 300, 301, 40, 352, 304, 301, 304, 338, 1, 377},
      {4, true, 282, 301, 77, 474, 286, 301, 323, 301, 0, 340},
  };
  for (const Caso& c : casos) {
    PreparaMesaPrueba(800, 600);
    Juego.MitadPantalla = 2;
    Juego.DireccionExtremo[1] = static_cast<Entero>(c.dir);
    Juego.CursorX = 300;
    Juego.CursorY = 300;
    Juego.Cruzada = c.cruzada;
    SituaFicha(1);
    const Jugada& r = Juego.Colocacion;
    SCOPED_TRACE(testing::Message() << c.dir << " " << c.cruzada);
    EXPECT_EQ(r.X, c.x);
    EXPECT_EQ(r.Y, c.y);
    EXPECT_EQ(r.Ancho, c.ancho);
    // The sides are 40 and 77 in either position, so the sum checks the height without a column of
    // its own.
    EXPECT_EQ(r.Ancho + r.Alto, 117);
    EXPECT_EQ(r.Dibujo, c.dibujo);
    EXPECT_EQ(r.PuntoAX, c.ax);
    EXPECT_EQ(r.PuntoAY, c.ay);
    EXPECT_EQ(r.PuntoBX, c.bx);
    EXPECT_EQ(r.PuntoBY, c.by);
    EXPECT_EQ(r.FilaPuntos, c.fila);
    EXPECT_EQ(r.MitadPantalla, 2);  // no se recalcula en vertical
    EXPECT_EQ(Juego.CursorY, c.finY);
    EXPECT_EQ(Juego.CursorX, 300);
  }
}

}  // namespace
