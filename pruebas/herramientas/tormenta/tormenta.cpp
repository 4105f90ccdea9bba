// La tormenta corta: el juego entero bajo entrada al azar con semilla, sin
// una sola violación; y su comprobador, que ve lo que no cuadra.
#include "herramientas/tormenta/tormenta.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/estado.h"
#include "core/presentacion.h"
#include "herramientas/tormenta/comprobacion.h"
#include "reglas/jugadas.h"
#include "reglas/linea.h"
#include "reglas/posiciones.h"
#include "mesa/mesa.h"
#include "plataforma/plataforma.h"

namespace {

// Cada tormenta en su proceso: esta prueba va la primera, antes de que
// otra arranque la mesa en el de la prueba.
TEST(Tormenta, CortaSinViolaciones) {
  // Semillas con mesas de 640 a 1366 de ancho, reparto a mano, sonido que
  // atiende eventos, pausa entre jugadas y partidas de uno a cuarenta puntos.
  const std::vector<std::uint64_t> semillas = {4, 7, 11, 13, 19, 36};
  long manos = 0;
  Tormentas(semillas, 3, 2, 300, [&](const CifrasTormenta& c) {
    manos += c.Manos;
    std::string que;
    for (const std::string& p : c.Primeras) que += "\n  " + p;
    if (!c.Atasco.empty()) que += "\n  " + c.Atasco;
    EXPECT_TRUE(c.Limpia()) << "semilla " << c.Semilla << " (" << c.Ajustes << "): "
                            << c.Violaciones << " violaciones" << que
                            << "\n  repetir: tormenta --semilla " << c.Semilla
                            << " --tormentas 1 --manos 3";
    EXPECT_GT(c.Comprobaciones, 0);
  });
  EXPECT_EQ(manos, 3 * static_cast<long>(semillas.size()));
}

// Una mano de reparto fijo (el jugador p tiene las fichas 7(p-1)..7p-1 en el
// orden 0-0, 1-0, 1-1...) con cuatro jugadas hechas por la lógica del juego,
// y el bucle esperando la quinta del jugador 1 (automático).
void ManoEnCurso() {
  Pres = &PresentacionNula();
  Juego = RegistroJuego{};
  RegistroJuego& J = Juego;
  J.Sentido = 1;
  CalculaPosiciones();
  int p = 1, s = 1;
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= a; ++b) {
      J.Fichas[1][s][p] = static_cast<Entero>(a);
      J.Fichas[2][s][p] = static_cast<Entero>(b);
      if (++s > 7) s = 1, ++p;
    }
  for (int i = 1; i <= 4; ++i) {
    J.NumFichas[i] = 7;
    J.TipoJuego[i] = i == 4 ? 2 : 1;
    J.FichasJugador[i] = i == 4 ? 2 : 1;
  }
  J.PartidaPendiente = J.ManoEnCurso = true;
  J.NumMano = 2;
  J.Salidor = 1;
  J.JugadorActual = 4;
  J.Extremos[1] = J.Extremos[2] = SinPinta;
  EmpiezaLinea();
  // 1: 3-0 del jugador 1 (extremos 0 y 3); 2: 3-1 al extremo 2; 3: 0-5 al
  // extremo 1; 4: 5-6 al extremo 1. Quedan 6 y 1.
  const int jugadas[4][3] = {{3, 0, 1}, {3, 1, 2}, {0, 5, 1}, {5, 6, 1}};
  for (const auto& j : jugadas) {
    TurnoSiguiente();
    J.JugadaA = static_cast<Entero>(j[0]);
    J.JugadaB = static_cast<Entero>(j[1]);
    J.JugadaLado = static_cast<Entero>(j[2]);
    AplicaJugada();
  }
  TurnoSiguiente();
  J.EsperaContinuar = J.EsperaTurno = true;
}

TEST(Comprobador, VeLoQueNoCuadraEnLaMano) {
  ManoEnCurso();
  ASSERT_TRUE(Comprobador().Comprueba(Momento::Espera).empty())
      << Comprobador().Comprueba(Momento::Espera)[0];
  struct Caso {
    const char* nombre;
    std::function<void()> rompe;
    Momento momento;
    const char* dice;
  };
  RegistroJuego& J = Juego;
  const Caso casos[] = {
      {"ficha puesta que vuelve a la mano", [&] { J.Fichas[3][7][1] = 0; }, Momento::Espera,
       "en la mano y las jugadas dicen lo contrario"},
      {"NumFichas de más", [&] { ++J.NumFichas[2]; }, Momento::Espera, "NumFichas del jugador 2"},
      {"ficha que no casa",
       [&] {
         J.Jugadas[2].FichaA = 1;
         J.Jugadas[2].FichaB = 3;
       },
       Momento::Espera, "la 1-3 no casa con el 3 del extremo 2"},
      {"pase con ficha que casaba", [&] { J.Jugadas[2].Lado = SinPinta; }, Momento::Espera,
       "pasa con ficha que casa"},
      {"ficha repetida", [&] { J.Fichas[1][7][4] = 0; J.Fichas[2][7][4] = 0; }, Momento::Espera,
       "dos veces"},
      {"extremo que no es el de la línea", [&] { J.Extremos[1] = 2; }, Momento::Espera,
       "la línea acaba en"},
      {"turno de otro", [&] { J.JugadorActual = 3; }, Momento::Espera, "toca al 1"},
      {"modo del botón derecho en el turno del ordenador", [&] { J.ModoOrdenar = true; },
       Momento::Espera, "modo del botón derecho"},
      {"arrastre que sobrevive a la espera", [&] { J.ArrastreOrden = true; }, Momento::Jugada,
       "arrastre"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ManoEnCurso();
    c.rompe();
    const std::vector<std::string> v = Comprobador().Comprueba(c.momento);
    ASSERT_FALSE(v.empty());
    bool dicho = false;
    for (const std::string& e : v) dicho |= e.find(c.dice) != std::string::npos;
    EXPECT_TRUE(dicho) << v[0];
  }
}

TEST(Comprobador, VeLaCaraDeUnaManoOculta) {
  // La mesa de verdad, con sus imágenes: la mano del jugador 1 dibujada a la
  // vista y luego declarada oculta sin volver a dibujarla.
  ASSERT_FALSE(IniciaGuion("espera 100000000\n", 800, 600).has_value());
  ManoEnCurso();
  Mesa& m = LaMesa();
  CalculaPosiciones();
  PreparaMesa();
  for (int p = 1; p <= 4; ++p) DibujaMano(p);
  EXPECT_TRUE(Comprobador().Comprueba(Momento::Espera).empty());
  Juego.FichasJugador[1] = 2;
  DibujaMano(1);
  Juego.FichasJugador[1] = 1;
  std::vector<std::string> v = Comprobador().Comprueba(Momento::Espera);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NE(v[0].find("la mano oculta del jugador 1 enseña la cara de una ficha"),
            std::string::npos)
      << v[0];
  // La ficha que viaja con el puntero cuenta como la pantalla que la enseña.
  DibujaMano(1);
  CajaDibujo& mover = m.Pic_Mover;
  mover.Mueve(10, Juego.Mano1Y + 40, 20, 42);
  mover.Imagen.Copia(0, 0, 20, 42, m.Pic_Puntitos, 140, 0);
  mover.Muestra();
  Juego.ModoOrdenar = Juego.ArrastreOrden = true;
  Juego.TipoJuego[1] = 1;
  v = Comprobador().Comprueba(Momento::Espera);
  bool cara = false;
  for (const std::string& e : v) cara |= e.find("enseña la cara") != std::string::npos;
  EXPECT_TRUE(cara);
  mover.Oculta();
  TerminaPlataforma();
}

}  // namespace
