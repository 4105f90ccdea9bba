/*
 * Checks the automatic player on small positions written as text. Carga turns such a position into
 * the global Juego, and the tests then call PuntuaCandidata, EligeJugada, AnalizaPalo or
 * BuscaDueno and compare what they return or leave in Juego and the ia globals. Scoring rules are
 * measured as the difference between two scores of one candidate, so the parts that do not change
 * cancel out. Juego and Pres outlive a test: a case has to begin with Carga, and a test that swaps
 * Pres has to put the old pointer back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/estado.h"
#include "core/presentacion.h"
#include "ia/eleccion.h"

namespace {

// Posición de prueba: las manos de los jugadores 1..4 como "53 *50 33", con
// '*' delante de las fichas ya puestas en la mesa. Juega el jugador 1.
struct Mesa {
  const char* manos[4];
  // The default ends are 3 and 1, which is why most scoring cases cover a 3. In aggregate
  // initialisation the order is hands, e1, e2, numJugada, salida, so an opening position is
  // written {hands, 9, 9, 1}, with 9 as SinPinta.
  int e1 = 3, e2 = 1;
  int numJugada = 9;
  const char* salida = "44";  // ficha de la jugada 1 (FichaA, FichaB)
};

// Cuenta las animaciones de "pensar" que pide el jugador automático.
struct PresCuenta : Presentacion {
  int recorridos = 0;
  // Only counts and leaves the line untouched, so the choice that follows the animation still sees
  // the same ends.
  void RecorreMano() override { ++recorridos; }
};

// Fills CuentaPalo and OrdenPalos from the whole hand, tiles already on the table included,
// because the third plane of Fichas is not looked at. It adds to CuentaPalo, so it needs the
// zeroed counts that Carga provides.
void Estadisticas() {
  for (int i = 1; i <= 4; ++i) {
    for (int s = 1; s <= 7; ++s) {
      int a = Juego.Fichas[1][s][i], b = Juego.Fichas[2][s][i];
      // An empty slot has no pinta to count, and its value would index outside the seven pintas.
      if (a == SinPinta) continue;
      ++Juego.CuentaPalo[a][i];
      // A double adds one to its pinta, not two: 53 and 33 give two threes.
      if (b != a) ++Juego.CuentaPalo[b][i];
    }
    int r = 0;
    // Ranks pintas from most to least frequent, the higher one first on a tie. For 53 50 33 62 the
    // counts are two for 5 and 3, one for 6, 2 and 0, none for 4 and 1, so the order is 5 3 6 2 0
    // 4 1. Each pinta has exactly one count from 0 to 7, so r ends at 7.
    for (int c = 7; c >= 0; --c)
      for (int p = 6; p >= 0; --p)
        if (Juego.CuentaPalo[p][i] == c) Juego.OrdenPalos[++r][i] = static_cast<Entero>(p);
  }
}

// Rebuilds Juego from scratch for one position. The text is not validated: a hand may have at most
// seven tiles, each of two digits from 0 to 6, with spaces between them optional.
void Carga(const Mesa& m) {
  // Starting from a fresh register drops the memory, levels and flags set by the previous case,
  // and Estadisticas relies on it because it accumulates.
  Juego = RegistroJuego{};
  // Indexed by player from 1, with entry 0 as filler: 1 plays with 3, and 2 with 4.
  const Entero comp[5] = {0, 3, 4, 1, 2};
  std::memcpy(Juego.Companero, comp, sizeof comp);
  Juego.Sentido = 1;
  for (int i = 1; i <= 4; ++i) {
    // Hands may be shorter than seven tiles, so the slots not written below must read as empty and
    // not as the valid pinta 0.
    for (int s = 1; s <= 7; ++s) Juego.Fichas[1][s][i] = Juego.Fichas[2][s][i] = SinPinta;
    const char* t = m.manos[i - 1];
    int s = 0;
    while (*t) {
      if (*t == ' ') { ++t; continue; }
      bool puesta = *t == '*';
      if (puesta) ++t;
      ++s;
      Juego.Fichas[1][s][i] = static_cast<Entero>(t[0] - '0');
      Juego.Fichas[2][s][i] = static_cast<Entero>(t[1] - '0');
      Juego.Fichas[3][s][i] = puesta ? 1 : 0;
      // Only tiles still in the hand are counted: "*31 44 45 46 40" takes five slots but gives
      // NumFichas 4.
      if (!puesta) ++Juego.NumFichas[i];
      t += 2;
    }
  }
  // Both recounts read Fichas, so they have to come after the hands are filled in.
  Estadisticas();
  RecuentaFichas();
  Juego.Extremos[1] = static_cast<Entero>(m.e1);
  Juego.Extremos[2] = static_cast<Entero>(m.e2);
  Juego.NumJugada = static_cast<Entero>(m.numJugada);
  // A second hand keeps the forced double six of the first hand out of the way; the cases about
  // that rule set NumMano to 1 themselves.
  Juego.NumMano = 2;
  Juego.PrimeraMano = 1;
  Juego.TurnoSalida = 1;
  Juego.Salidor = 2;
  Juego.JugadorActual = 1;
  for (int i = 1; i <= 4; ++i) Juego.Nivel[i] = 100;
  // Plays are indexed from 1, so the opening goes in entry 1. Its two pintas keep the order of the
  // text, which lets the cases tell 06 from 60.
  Juego.Jugadas.assign(41, Jugada{});
  Juego.Jugadas[1].Jugador = 2;
  Juego.Jugadas[1].FichaA = static_cast<Entero>(m.salida[0] - '0');
  Juego.Jugadas[1].FichaB = static_cast<Entero>(m.salida[1] - '0');
}

// Marca como puesta la ficha ab de la mano del jugador.
void Pon(int jugador, int a, int b) {
  // The pintas must come in the order used in the hand text: 5, 0 finds "50" but would not find
  // "05".
  for (int s = 1; s <= 7; ++s)
    if (Juego.Fichas[1][s][jugador] == a && Juego.Fichas[2][s][jugador] == b &&
        Juego.Fichas[3][s][jugador] == 0) {
      Juego.Fichas[3][s][jugador] = 1;
      --Juego.NumFichas[jugador];
      // Fichas has changed, so the recount is repeated. CuentaPalo and OrdenPalos are not, and go
      // on describing the hand as it was loaded.
      RecuentaFichas();
      return;
    }
  // FAIL returns from Pon only; the calling test carries on with the position unchanged.
  FAIL() << "la ficha " << a << b << " no está en la mano " << jugador;
}

// La animación de pensar solo pausa y no cambia la línea. Si una
// presentación la vaciara, el jugador pasa en lugar de jugar sobre extremos
// que no existen.
TEST(EligeJugada, LaAnimacionDejaLaLineaSinExtremos) {
  struct PresVacia : Presentacion {
    void RecorreMano() override { Juego.Extremos[1] = Juego.Extremos[2] = SinPinta; }
  } pres;
  Presentacion* antes = Pres;
  Pres = &pres;
  // Two tiles fit, 21 on the 2 and 41 on the 4. A real choice is needed here, since with a single
  // candidate the animation is not requested and the ends would never be emptied.
  Carga({{"21 41 66", "", "", ""}, 2, 4});
  EligeJugada();
  EXPECT_EQ(Juego.JugadaLado, SinPinta);
  // pres is local to the test, so leaving Pres pointing at it would give later tests a dangling
  // pointer.
  Pres = antes;
}

// ----------------------------------------------------------------------------
// Cada regla de la puntuación: la puntuación de una candidata antes y
// después de cambiar el nivel (umbral estricto) o la posición.

struct CasoRegla {
  const char* nombre;
  Mesa mesa;
  int x, y;                      // candidata: pinta tapada y pinta abierta
  int nivelAntes, nivelDespues;  // nivel de J sin y con el cambio
  // Runs between the two measurements, so its effect is part of the difference, whereas prepara
  // below affects both scores and cancels out except where it lets a rule act.
  std::function<void()> cambio;  // además del nivel; puede faltar
  int diferencia;
  std::function<void()> prepara = nullptr;  // antes de las dos medidas
};

// With the ends at 3 and 1, player 1 can only play 53, scored as (3, 5), or 33, scored as (3, 3).
// Player 3 is the partner, 2 and 4 are the rivals.
const Mesa P1 = {{"53 50 33 62", "*31 44 45 46 40", "11 12 14 15 16", "22 24 25 26"}};

// P1 en la jugada 3 tras la salida dada.
Mesa P1Tras(const char* salida) {
  Mesa m = P1;
  m.numJugada = 3;
  m.salida = salida;
  return m;
}

TEST(Puntuacion, CadaReglaCambiaLoQueDice) {
  const CasoRegla casos[] = {
      {"memoria de la tapada, por papeles", P1, 3, 5, 100, 100,
       [] { Juego.SaberPalo[3][1] = 1; Juego.SaberPalo[3][3] = 2;
            // SaberPalo is indexed by pinta and then by player. Here the 3 is only the covered
            // pinta, and the four amounts together raise the score by 1.
            Juego.SaberPalo[3][2] = 3; Juego.SaberPalo[3][4] = 5; }, +1},
      {"un doble no mira la memoria de la tapada, sí la de la abierta", P1, 3, 3, 100, 100,
       [] { Juego.SaberPalo[3][1] = 1; Juego.SaberPalo[3][3] = 2;
            // The same amounts on the 3, but in (3, 3) it is covered and open at once. The result
            // is -1, the same as for the open pinta alone in the next case, so the covered part
            // adds nothing.
            Juego.SaberPalo[3][2] = 3; Juego.SaberPalo[3][4] = 5; }, -1},
      {"memoria de la abierta", P1, 3, 5, 100, 100,
       [] { Juego.SaberPalo[5][1] = 1; Juego.SaberPalo[5][3] = 2;
            // The amounts now sit on the 5, the open pinta of (3, 5), and the sign is the reverse
            // of the first case.
            Juego.SaberPalo[5][2] = 3; Juego.SaberPalo[5][4] = 5; }, -1},
      {"el compañero con menos fichas es el corredor",
       {{"53 50 33 62", "*31 44 45 46 40", "11 12 14", "22 24 25 26"}}, 3, 5, 100, 100,
       [] { Juego.SaberPalo[5][3] = 1; }, +6},
      {"los rivales cambian de papel por encima de 20",
       {{"53 50 33 62", "*31 44 45 46 40", "11 12 14 15 16", "22 24 25"}}, 3, 5, 20, 21,
       nullptr, -1, [] { Juego.SaberPalo[5][4] = 1; }},
      {"doble con tres de su pinta en la mesa",
       {{"33 62", "*30 *31", "*32", ""}}, 3, 3, 40, 41, nullptr, +20},
      {"doble que es la última de su pinta, por encima de 40",
       {{"33 62 50", "*30 *31 44", "*32 *34 11", "*35 36 55"}}, 3, 3, 40, 41, nullptr, +90},
      {"lo mismo, y más, por encima de 60",
       {{"33 62 50", "*30 *31 44", "*32 *34 11", "*35 36 55"}}, 3, 3, 60, 61, nullptr, +90},
      {"abrir con la última de su pinta", P1, 3, 5, 0, 0, [] { Pon(1, 5, 0); }, -10},
      {"en la segunda jugada, tapar con la última de su pinta",
       {{"53 50 *33 62", "*31 44 45 46 40", "11 12 14 15 16", "22 24 25 26"}}, 3, 5, 0, 0,
       [] { Juego.NumJugada = 2; }, -15},
      {"doble en la tercera jugada tras una salida de doble",
       P1Tras("44"), 3, 3, 60, 61, nullptr, -35},
      {"no en la primera mano con el seis doble",
       P1Tras("44"), 3, 3, 60, 61, [] { Juego.NumMano = 1; }, 0},
      {"tiene la ficha que junta la abierta con la primera pinta de la salida",
       P1Tras("06"), 3, 5, 80, 81, nullptr, -15},
      {"con la segunda pinta de la salida",
       P1Tras("60"), 3, 5, 80, 81, nullptr, -15},
      {"tras una salida de doble, la pinta cuenta una sola vez",
       P1Tras("00"), 3, 5, 80, 81, nullptr, -15},
      {"el salidor repite la pinta que queda de su salida",
       {{"*52 53 50 33 62 61 60", "44", "11", "22"}, 3, 5, 5, "52"}, 3, 5, 60, 61,
       [] { Juego.Salidor = 1; }, +20},
      {"abre la pinta que queda con tres puestas",
       {{"53 50 62", "*54 *56 44", "51 11", "22"}, 3, 5}, 3, 5, 0, 0, [] { Pon(3, 5, 1); }, +40},
      {"doble con cuatro puestas y dos en la mano",
       {{"33 36 62", "*30 *31", "*32 *34", "35 55"}}, 3, 3, 80, 81, nullptr, +600},
      {"doble con cuatro puestas y tres en la mano",
       {{"33 36 35 62", "*30 *31", "*32 *34", "55"}}, 3, 3, 70, 71, nullptr, +600},
      {"tapar con el doble la penúltima de su pinta",
       {{"33 36 62", "*30 *31", "*32 *34", "*35 55"}}, 3, 3, 40, 41, nullptr, -200},
      {"tapar la penúltima con otra ficha, y el doble de la tapada es de los suyos",
       {{"33 36 62", "*30 *31", "*32 *34", "*35 55"}}, 3, 6, 40, 41, nullptr, -1100},
      {"tapa una pinta cerrada con el doble puesto",
       {{"36 62", "*30 *31 *33", "*32 *34", "*35 55"}}, 3, 6, 40, 41, nullptr, -400},
      {"el doble de la tapada cerrada lo tienen los contrarios",
       {{"36 62", "*30 *31 33", "*32 *34", "*35 55"}}, 3, 6, 40, 41, nullptr, +70},
      {"el siguiente tiene el doble de la abierta como última ficha",
       {{"53 50 33", "*44 *46 55", "11 12 14 16", "22 24 25"}}, 3, 5, 95, 96, nullptr, -320},
      {"una sola pinta de la última ficha del siguiente",
       {{"53 50 33", "*44 *46 45", "11 12 14 16", "22 24 26"}}, 3, 5, 95, 96, nullptr, -160},
      {"cerrar la abierta según el margen del nivel",
       {{"53 66", "*50 *51 *52 55", "11", "*54 *56 44"}}, 3, 5, 82, 83, nullptr, -1200},
      {"cerrar con sus dos últimas fichas",
       {{"53 55 00", "*50 *51 *52 44", "11", "*54 *56 66"}}, 3, 5, 0, 0,
       [] { Pon(1, 0, 0); }, +2000},
      {"abre la pinta de la última ficha del compañero",
       {{"53 50 33", "*54 *56 44 46", "*11 *12 52", "*51 *55 66 40"}}, 3, 5, 95, 96, nullptr,
       +200},
      {"el siguiente tiene la ficha que junta la abierta con la del compañero",
       {{"53 50 33", "56 44", "*11 *12 62", "66 40"}}, 3, 5, 95, 96, nullptr, +20},
      {"la pinta que queda se cierra, favorable",
       {{"53 50 15", "*10 *12 *13 44", "11 22", "*14 *16 66"}}, 3, 5, 80, 81, nullptr, +50},
      {"la pinta que queda se cierra, desfavorable",
       {{"53 50 15 64", "*10 *12 *13 00", "11 66", "*14 *16 22"}}, 3, 5, 80, 81, nullptr, -50},
      {"la abierta se cierra con el doble",
       {{"33 66 64", "*30 *32 31", "*34 11", "*35 *36 00"}}, 3, 3, 80, 81, nullptr, -50},
  };
  for (const CasoRegla& c : casos) {
    SCOPED_TRACE(c.nombre);
    Carga(c.mesa);
    if (c.prepara) c.prepara();
    Juego.Nivel[1] = static_cast<Entero>(c.nivelAntes);
    // Taken after prepara and at the first level. Thresholds are strict, so a pair such as 40 and
    // 41 has the rule off in this score and on in the next.
    const int antes = PuntuaCandidata(c.x, c.y);
    Juego.Nivel[1] = static_cast<Entero>(c.nivelDespues);
    // Calling an empty std::function throws, hence the check. Where level and change come
    // together, both act on the second score: going from 60 to 61 would cost 35, but NumMano = 1
    // switches that rule off and the difference is 0.
    if (c.cambio) c.cambio();
    EXPECT_EQ(PuntuaCandidata(c.x, c.y) - antes, c.diferencia);
  }
}

// La puntuación entera de dos candidatas a nivel 0: base por el rango de la
// pinta abierta y el premio del doble.
TEST(Puntuacion, BaseYDoble) {
  // 5 and 3 both appear twice in the hand and the tie goes to the higher, so 5 ranks first and is
  // worth 11. The 3 ranks second and is worth 10, and the double's 15 makes 25.
  Carga(P1);
  Juego.Nivel[1] = 0;
  EXPECT_EQ(PuntuaCandidata(3, 5), 11);  // 5 es la primera pinta
  EXPECT_EQ(PuntuaCandidata(3, 3), 25);  // 3 es la segunda, más 15
}

// ----------------------------------------------------------------------------
// La jugada elegida en posiciones que importan.

struct CasoJugada {
  const char* nombre;
  Mesa mesa;
  std::function<void()> prepara;
  // a is the pinta that covers the end and b the one left open, so 53 played on a 3 is 3, 5. A
  // pass gives 9 in all three fields and 0 options; a freely chosen opening reports 99 options.
  int a, b, lado, opciones;
  // True in the cases with two candidates; an opening leaves it false even with 99 options.
  bool eleccion;
  int recorridos;
};

TEST(EligeJugada, Posiciones) {
  // Openings depend on the pinta counts. In 65 64 63 54 43 21 20, 6 and 4 appear three times and 5
  // only twice, so 64 is expected and not 65. In 66 55 11 50 52 10 32 the 66 has no other six
  // beside it, so 55 goes out.
  const CasoJugada casos[] = {
      {"seis doble obligado en la primera mano",
       {{"61 52 66 43 30 20 10", "", "", ""}, 9, 9, 1},
       [] { Juego.NumMano = 1; }, 6, 6, 1, 1, false, 0},
      {"con Elegir en cada mano no hay seis doble obligado",
       {{"61 52 66 43 30 20 10", "", "", ""}, 9, 9, 1},
       [] { Juego.NumMano = 1; Juego.TurnoSalida = 4; }, 6, 6, 1, 99, false, 1},
      {"sin el seis doble en la mano no se obliga",
       {{"61 52 65 43 30 20 10", "", "", ""}, 9, 9, 1},
       [] { Juego.NumMano = 1; }, 3, 0, 1, 99, false, 1},
      {"un doble con cinco de su pinta y la segunda con tres",
       {{"44 46 45 43 42 61 60", "", "", ""}, 9, 9, 1}, nullptr, 4, 6, 1, 99, false, 1},
      {"un doble con cinco de su pinta y la segunda con dos",
       {{"44 46 45 43 42 61 10", "", "", ""}, 9, 9, 1}, nullptr, 4, 4, 1, 99, false, 1},
      {"dos dobles igualados: el más alto",
       {{"22 21 20 55 53 54 61", "", "", ""}, 9, 9, 1}, nullptr, 5, 5, 1, 99, false, 1},
      {"dos dobles: el de la pinta más larga",
       {{"22 21 20 23 55 54 61", "", "", ""}, 9, 9, 1}, nullptr, 2, 2, 1, 99, false, 1},
      {"tres dobles: el más alto con compañía",
       {{"66 55 11 50 52 10 32", "", "", ""}, 9, 9, 1}, nullptr, 5, 5, 1, 99, false, 1},
      {"sin dobles: la pinta mayor con la segunda",
       {{"65 64 63 54 43 21 20", "", "", ""}, 9, 9, 1}, nullptr, 6, 4, 1, 99, false, 1},
      {"un doble solo: como sin dobles",
       {{"33 65 64 62 54 52 10", "", "", ""}, 9, 9, 1}, nullptr, 6, 5, 1, 99, false, 1},
      {"siete dobles: el más alto",
       {{"00 11 22 33 44 55 66", "", "", ""}, 9, 9, 1}, nullptr, 6, 6, 1, 99, false, 1},
      {"una sola candidata", {{"53 62 44", "", "", ""}, 3, 1}, nullptr, 3, 5, 1, 1, false, 0},
      {"última ficha que cabe en los dos extremos", {{"*11 35", "", "", ""}, 3, 5},
       nullptr, 3, 5, 1, 1, false, 0},
      {"última ficha, por su primera pinta", {{"*11 53", "", "", ""}, 3, 5},
       nullptr, 5, 3, 2, 1, false, 0},
      {"ninguna candidata: pasa", {{"62 44", "", "", ""}, 3, 1}, nullptr, 9, 9, 9, 0, false, 0},
      {"empate: la del hueco más bajo", {{"21 41 66", "", "", ""}, 2, 4},
       nullptr, 2, 1, 1, 2, true, 1},
      {"empate: manda el hueco aunque la otra case con el extremo 1",
       {{"41 21 66", "", "", ""}, 2, 4}, nullptr, 4, 1, 2, 2, true, 1},
      {"la jugada a la pinta del extremo 2 va al lado 2", {{"21 43 66", "", "", ""}, 2, 4},
       [] { Juego.SaberPalo[3][1] = 5; }, 4, 3, 2, 2, true, 1},
      {"el doble gana a nivel 100 por la última del siguiente",
       {{"53 50 33", "*44 *46 55", "11 12 14 16", "22 24 25"}},
       [] { Juego.SaberPalo[5][1] = 3; }, 3, 3, 1, 2, true, 1},
      {"a nivel 0 no mira la última del siguiente",
       {{"53 50 33", "*44 *46 55", "11 12 14 16", "22 24 25"}},
       [] { Juego.SaberPalo[5][1] = 3; Juego.Nivel[1] = 0; }, 3, 5, 1, 2, true, 1},
      {"el tutor juega a nivel 100 sin animación",
       {{"53 50 33", "*44 *46 55", "11 12 14 16", "22 24 25"}},
       [] { Juego.SaberPalo[5][1] = 3; Juego.Nivel[1] = 0; Juego.PeticionTutor = true; },
       3, 3, 1, 2, true, 0},
      {"con la ficha ya puesta por la persona no hay animación", {{"21 41 66", "", "", ""}, 2, 4},
       [] { Juego.JugadaManual = true; }, 2, 1, 1, 2, true, 0},
  };
  PresCuenta pres;
  Presentacion* antes = Pres;
  Pres = &pres;
  for (const CasoJugada& c : casos) {
    SCOPED_TRACE(c.nombre);
    Carga(c.mesa);
    if (c.prepara) c.prepara();
    // Kept to check that EligeJugada leaves the level as it was: the tutor case decides as at
    // level 100 while Nivel[1] is 0, and it must still be 0 afterwards.
    const Entero nivel = Juego.Nivel[1];
    pres.recorridos = 0;
    // Begins with no play, so a field that EligeJugada did not write would show 9 and not pass for
    // a real pinta.
    Juego.JugadaA = Juego.JugadaB = Juego.JugadaLado = SinPinta;
    EligeJugada();
    EXPECT_EQ(Juego.JugadaA, c.a);
    EXPECT_EQ(Juego.JugadaB, c.b);
    EXPECT_EQ(Juego.JugadaLado, c.lado);
    EXPECT_EQ(Juego.NumOpciones, c.opciones);
    EXPECT_EQ(Juego.ConEleccion, c.eleccion);
    EXPECT_EQ(pres.recorridos, c.recorridos);
    EXPECT_EQ(Juego.Nivel[1], nivel);
  }
  Pres = antes;
}

// ----------------------------------------------------------------------------

TEST(AnalizaPalo, RecuentoDeUnaPinta) {
  Carga({{"53 *50 33", "*55 52", "*15 11", "54 *56"}});
  AnalizaPalo(5);
  EXPECT_EQ(Juego.PuestasPalo, 4);  // 50, 55, 15, 56
  EXPECT_TRUE(ia::DoblePuesto);
  const Entero enMano[5] = {0, 1, 1, 0, 1};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(ia::EnMano[i], enMano[i]) << i;
  // Marks only the partners of 5 that are on the table: 50, 15, 55 and 56. Player 1's own 53 is
  // still in the hand, so entry 3 stays 0.
  const Entero visto[7] = {1, 1, 0, 0, 0, 1, 1};
  for (int q = 0; q <= 6; ++q) EXPECT_EQ(ia::PaloVisto[q], visto[q]) << q;
  // Lado 1: jugador 1 (53, 33) y 3 (11); lado 2: jugador 2 (52) y 4 (54).
  EXPECT_FLOAT_EQ(Juego.SumaPuntos[1], 8 + 6 + 2);
  // Adds the pips of tiles in hand only: 52 is 7 and 54 is 9, while the placed 55 and 56 do not
  // count.
  EXPECT_FLOAT_EQ(Juego.SumaPuntos[2], 7 + 9);

  // El lado del doble sin poner, y se conserva al mirar un doble puesto.
  AnalizaPalo(1);
  // The 11 is in the hand of player 3, partner of the current player 1, hence side 1. The 55
  // looked at next is already placed, so that value stays.
  EXPECT_EQ(ia::ParejaDoble, 1);
  AnalizaPalo(5);
  EXPECT_EQ(ia::ParejaDoble, 1);
  // Sides are relative to the current player: seen from player 2, the same 11 belongs to the other
  // pair and gives 2.
  Juego.JugadorActual = 2;
  AnalizaPalo(1);
  EXPECT_EQ(ia::ParejaDoble, 2);
}

TEST(BuscaDueno, DuenoYMesa) {
  Carga({{"53 *50", "52", "", "54"}});
  struct Caso {
    int a, b, dueno, lado;
    bool puesta;
  };
  // The order of the pintas does not matter: 3, 5 finds the tile written 53. A placed tile still
  // has its owner, as 50 does, and one that nobody has gives owner 0 and side 2.
  const Caso casos[] = {{3, 5, 1, 1, false}, {0, 5, 1, 1, true}, {2, 5, 2, 2, false},
                        {5, 4, 4, 2, false}, {6, 6, 0, 2, false}};
  for (const Caso& c : casos) {
    EXPECT_EQ(BuscaDueno(c.a, c.b), c.dueno) << c.a << c.b;
    // BuscaDueno leaves this flag for the tile just searched. The third case expects false right
    // after a placed tile, so a value carried over from the previous search would show.
    EXPECT_EQ(ia::FichaYaPuesta, c.puesta) << c.a << c.b;
    EXPECT_EQ(LadoDueno(c.a, c.b), c.lado) << c.a << c.b;
  }
}

}  // namespace
