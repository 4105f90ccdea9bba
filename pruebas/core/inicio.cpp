/*
 * Checks the start-up code against a recording presentation: how long a pause lasts, which
 * question comes before leaving a game, and what Main shows, writes and restores. The tests reach
 * that code through two globals, Juego for the game state and Pres for the active presentation.
 * Both are reset before a case runs, and the messages, calls and sleep recorded by the fake are
 * compared afterwards. Pres then goes back to the null presentation, so later tests don't inherit
 * the fake.
 */
#include "core/inicio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/estado.h"
#include "presentacion_prueba.h"

namespace fs = std::filesystem;

namespace {

TEST(Pausa, DuraSegunLaVelocidad) {
  struct Caso {
    int velocidad, n;
    long long ms;
  };
  // The expected wait is n * (100 - velocidad) / 50 milliseconds: speed 50 keeps n, speed 0
  // doubles it, 75 halves it (200 * 25 / 50 = 100) and 100 removes it.
  const Caso casos[] = {{100, 3300, 0}, {50, 3300, 3300}, {0, 100, 200},
                        {50, 100, 100}, {75, 200, 100},   {50, 0, 0}};
  for (const Caso& c : casos) {
    PresentacionPrueba& p = NuevaPresentacion();
    Juego = RegistroJuego{};
    Juego.Velocidad = static_cast<Entero>(c.velocidad);
    Pausa(c.n);
    EXPECT_EQ(p.dormido, c.ms) << c.velocidad << " " << c.n;
  }
  Pres = &PresentacionNula();
}

TEST(Preguntas, AbandonarYSalir) {
  struct Caso {
    bool pendiente;
    int numMano;
    bool anotada;  // la mano NumMano ya está anotada: se guardaría
    bool respuesta;
    const char* titulo;  // nullptr: no se pregunta
    bool salir;
  };
  // Hand 1 not yet noted gives the plain exit question; a noted hand 1, or a later hand, gives the
  // postpone one. With no pending game nothing is asked and leaving is allowed.
  const Caso casos[] = {
      {false, 3, false, false, nullptr, true},
      {true, 1, false, false, "Salir del programa", false},
      {true, 1, false, true, "Salir del programa", true},
      {true, 1, true, true, "Posponer la partida en curso", true},
      {true, 3, false, true, "Posponer la partida en curso", true},
      {true, 2, false, false, "Posponer la partida en curso", false},
  };
  for (const Caso& c : casos) {
    PresentacionPrueba& p = NuevaPresentacion();
    Juego = RegistroJuego{};
    Juego.PartidaPendiente = c.pendiente;
    Juego.NumMano = static_cast<Entero>(c.numMano);
    Juego.ManoAnotada = c.anotada;
    Juego.PuntosPartida = 30;
    p.respuestas = {c.respuesta};
    EXPECT_EQ(PreguntaSalir(), c.salir);
    if (!c.titulo) {
      EXPECT_TRUE(p.mensajes.empty());
      continue;
    }
    ASSERT_EQ(p.mensajes.size(), 1u);
    EXPECT_EQ(p.mensajes[0].titulo, c.titulo);
    EXPECT_EQ(p.mensajes[0].tipo, 2);
    EXPECT_EQ(p.mensajes[0].lineas, std::string(c.titulo) == "Salir del programa" ? 1 : 2);
  }

  PresentacionPrueba& p = NuevaPresentacion();
  Juego = RegistroJuego{};
  EXPECT_TRUE(PreguntaAbandonar());
  EXPECT_TRUE(p.mensajes.empty());
  Juego.PartidaPendiente = true;
  p.respuestas = {false};
  EXPECT_FALSE(PreguntaAbandonar());
  ASSERT_EQ(p.mensajes.size(), 1u);
  EXPECT_EQ(p.mensajes[0].titulo, "Abandonar la partida en curso");
  EXPECT_EQ(p.mensajes[0].texto,
            "¿Desea abandonar la partida que está jugando para comenzar una "
            "nueva partida?");
  Pres = &PresentacionNula();
}

// Main trabaja en la carpeta actual: cada prueba la suya.
class Arranque : public testing::Test {
 protected:
  fs::path dir, antes;
  PresentacionPrueba* pres = nullptr;
  void SetUp() override {
    char plantilla[] = "/tmp/zelmain.XXXXXX";
    // mkdtemp replaces the X characters in place, so the template has to be a writable array.
    ASSERT_NE(::mkdtemp(plantilla), nullptr);
    dir = plantilla;
    antes = fs::current_path();
    fs::current_path(dir);
    Juego = RegistroJuego{};
    pres = &NuevaPresentacion();
  }
  void TearDown() override {
    // Leave the folder before deleting it, or the process would keep a current directory that no
    // longer exists.
    fs::current_path(antes);
    fs::remove_all(dir);
    Pres = &PresentacionNula();
  }
  // Binary mode keeps the \r\n endings that the test compares; a missing file reads as an empty
  // string.
  std::string Fichero() const {
    std::ifstream f(dir / "ZELOR31.INI", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
};

struct FinPrueba {};

TEST_F(Arranque, SinFicheroEnPantallaPequena) {
  pres->ancho = 640;
  pres->alto = 480;
  pres->letraGrande = true;
  Main();
  const std::vector<std::string> orden = {
      "Sonido8", "Careta",
      "Mensaje:Error en la carga de datos iniciales",
      "CargaMesa", "TamanoPantalla", "PreparaMesa", "MuestraMesa",
      "Mensaje:Resolución de pantalla", "Mensaje:Tamaño de letra"};
  EXPECT_EQ(pres->llamadas, orden);
  EXPECT_EQ(Fichero(),
            "\"Jugador1\",\"Jugador2\",\"Jugador3\",\"Jugador4\",50,50,50,100,"
            "1,1,1,1,1,1,1,2,1,1,1,2,1,1,1,1,1,1,1,1,1\r\n"
            "30,50,#FALSE#,-1,0,0\r\n");
  // Index 0 is the load error, since there is no settings file, so the resolution warning is 1 and
  // the letter size one is 2.
  EXPECT_EQ(pres->mensajes[1].texto,
            "Aunque este programa puede funcionar bajo la resolución que tiene "
            "actualmente seleccionada (640x480), la resolución aconsejada para "
            "obtener los mejores resultados es la de 800x600 con 256 o más "
            "colores.");
  EXPECT_EQ(pres->mensajes[1].lineas, 4);
  EXPECT_EQ(pres->mensajes[2].lineas, 12);
  EXPECT_EQ(Juego.DirPrograma, dir.string());
  EXPECT_EQ(Juego.SaltoLinea, "\r\n");
  EXPECT_EQ(Juego.Companero[1], 3);
  EXPECT_EQ(Juego.Companero[4], 2);
  EXPECT_EQ(Juego.Sentido, 1);
  EXPECT_TRUE(Juego.PistasPermitidas);
  // Labels are padded with spaces to 30 characters: 22 of text plus 8 here, with the accented
  // letter counted once.
  EXPECT_EQ(Juego.TextoBotones[1], "Ayuda de la aplicación        ");
  EXPECT_EQ(Juego.TextoBotones[12], "Restaurar partida             ");
  EXPECT_EQ(Juego.NumMano, 0);
}

TEST_F(Arranque, NumerosDelAvisoAlineadosATres) {
  // The width is padded to three places, giving " 99", while 1000 keeps its four digits.
  pres->ancho = 99;
  pres->alto = 1000;
  Main();
  ASSERT_GE(pres->mensajes.size(), 2u);
  EXPECT_NE(pres->mensajes[1].texto.find("( 99x1000),"), std::string::npos);
}

// Una partida dejada en su tercera mano sigue con la tercera mano repartida.
TEST_F(Arranque, SigueLaPartidaPendiente) {
  {
    // The inner block closes the stream, which flushes the file before Main reads it.
    std::ofstream f(dir / "ZELOR31.INI", std::ios::binary);
    f << "\"Ana\",\"Luis\",\"Eva\",\"Raul\",50,50,50,100,1,1,2,1,1,1,1,2,1,1,"
         "1,2,1,1,1,1,1,1,1,1,1\r\n30,50,#TRUE#,2,5,1\r\n\"Ana\",12,1,0,0\r\n"
         "\"Luis\",0,0,20,2\r\n";
  }
  // Resuming a pending game enters the game loop, so the first wait throws to hand control back to
  // the test.
  pres->alEsperar = [] { throw FinPrueba{}; };
  try {
    Main();
  } catch (const FinPrueba&) {
    // El bucle de juego esperó a la persona: basta con lo hecho hasta ahí.
  }
  ASSERT_GE(pres->mensajes.size(), 1u);
  EXPECT_EQ(pres->mensajes[0].titulo, "Continuar la partida anterior");
  EXPECT_EQ(pres->mensajes[0].texto,
            "Continua el desarrollo de la partida que no finalizó en la "
            "sesión anterior.");
  EXPECT_EQ(Juego.Sentido, -1);
  // The file holds two finished hands, and dealing the next one makes it 3.
  EXPECT_EQ(Juego.NumMano, 3);
  EXPECT_EQ(Juego.Salidor, 4);  // 5 guardado + sentido -1
  EXPECT_EQ(Juego.HistorialManos[2].PuntosP2, 20);
}

}  // namespace
