#include "mesa/logica/pistas.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/presentacion.h"
#include "mesa/logica/raton.h"
#include "mesa_comun.h"

namespace {

// Letra de ancho fijo para las pruebas: 6 píxeles por carácter.
int Mide(const std::string& t) { return 6 * static_cast<int>(t.size()); }

// InfoBotones at 1 together with PistasPermitidas is the state in which a hint comes out. The
// button texts are padded with blanks to 30 characters, which the label must drop.
class Pistas : public ::testing::Test {
 protected:
  void SetUp() override {
    Juego = RegistroJuego{};
    Disposicion800();
    Juego.InfoBotones = 1;
    Juego.PistasPermitidas = true;
    Juego.TextoBotones[5] = "Salir de la aplicación        ";
    Juego.TextoBotones[2] = "Comenzar nueva partida        ";
    Juego.TextoBotones[12] = "Restaurar partida             ";
  }
};

TEST_F(Pistas, ElRotuloNoSaleDeLaPantalla) {
  struct Caso {
    const char* nombre;
    int numero, izquierda, arriba, x, y;
    int xEsperada, yEsperada;
  };
  const std::string salir = "Salir de la aplicación";
  // The width is measured with three blanks after the text, although the label itself carries one
  // on each side.
  const int ancho = Mide(salir + "   ");
  // The label goes at button plus pointer, 5 + 10 = 15, and 38 lower, 4 + 10 + 38 = 52. Near the
  // foot, 524 + 60 + 38 = 622 would leave the 600-high screen, so y is 570 and x is 800 - 120 - 54
  // = 626.
  const Caso casos[] = {
      {"en medio", 2, 5, 4, 10, 10, 15, 52},
      // El de salir, arriba a la derecha: su borde derecho toca el de la pantalla.
      {"borde derecho", 5, 746, 4, 40, 10, 800 - ancho, 52},
      // Cerca del pie sube y se va 54 píxeles a la izquierda.
      {"pie", 12, 742, 524, 20, 60, 800 - Mide("Restaurar partida   ") - 54, 570},
  };
  for (const auto& c : casos) {
    SetUp();
    EXPECT_TRUE(PunteroSobrePista(c.numero, c.izquierda, c.arriba, c.x, c.y));
    RotuloPista r = VencePistas(Mide);
    ASSERT_TRUE(r.Prepara) << c.nombre;
    EXPECT_TRUE(r.Muestra);
    EXPECT_EQ(r.X, c.xEsperada) << c.nombre;
    EXPECT_EQ(r.Y, c.yEsperada) << c.nombre;
    EXPECT_EQ(r.Texto, " " + std::string(c.numero == 5 ? salir
                                         : c.numero == 2 ? "Comenzar nueva partida"
                                                         : "Restaurar partida") + " ");
  }
}

TEST_F(Pistas, UnaVezPorVisita) {
  PunteroSobrePista(2, 5, 4, 10, 10);
  EXPECT_TRUE(VencePistas(Mide).Prepara);
  // Quieto o moviéndose dentro del mismo botón: no vuelve a salir.
  EXPECT_FALSE(PunteroSobrePista(2, 5, 4, 12, 11));
  EXPECT_FALSE(VencePistas(Mide).Prepara);
  // Otro botón: se oculta la anterior y sale la nueva en el siguiente tic.
  EXPECT_TRUE(PunteroSobrePista(5, 746, 4, 10, 10));
  // Changing button already clears the shown number; the tick then writes the new one.
  EXPECT_EQ(Juego.PistaMostrada, 0);
  RotuloPista r = VencePistas(Mide);
  EXPECT_TRUE(r.Prepara);
  EXPECT_EQ(Juego.PistaMostrada, 5);
  // Al tapete: OlvidaPista, y nada en el tic.
  OlvidaPista();
  EXPECT_FALSE(VencePistas(Mide).Prepara);
}

TEST_F(Pistas, SinPermisoOSinInformacion) {
  Juego.PistasPermitidas = false;
  PunteroSobrePista(2, 5, 4, 10, 10);
  RotuloPista r = VencePistas(Mide);
  // The label is prepared but not shown, and the visit is used up all the same.
  EXPECT_TRUE(r.Prepara);
  EXPECT_FALSE(r.Muestra);
  Juego.PistasPermitidas = true;
  EXPECT_FALSE(VencePistas(Mide).Prepara) << "en esa visita ya no sale";

  SetUp();
  // With 2 the tick does not even prepare the label, unlike when only the permission is missing.
  Juego.InfoBotones = 2;
  PunteroSobrePista(2, 5, 4, 10, 10);
  EXPECT_FALSE(VencePistas(Mide).Prepara);
}

class Totalizador : public ::testing::Test {
 protected:
  void SetUp() override {
    Juego = RegistroJuego{};
    Juego.SaltoLinea = "\r\n";
    Juego.PartidaPendiente = true;
    RepartoFijo();
  }
  // Splits at each break and keeps empty lines. Text left after the last break fails the test,
  // since i then stops short of the end.
  static std::vector<std::string> Lineas(const std::string& t) {
    std::vector<std::string> l;
    std::size_t i = 0;
    while (true) {
      auto f = t.find("\r\n", i);
      if (f == std::string::npos) {
        EXPECT_EQ(i, t.size()) << "el texto acaba en salto de línea";
        break;
      }
      l.push_back(t.substr(i, f - i));
      i = f + 2;
    }
    return l;
  }
};

TEST_F(Totalizador, AlEmpezarLaMano) {
  auto l = Lineas(TextoTeclaMas());
  ASSERT_EQ(l.size(), 14u);
  // Each number from 0 to 6 appears eight times in the 28 tiles, so the total is 8 * 21 = 168.
  const std::vector<std::string> esperado = {
      "",
      "Suma de tantos puestos en la mesa :  0",
      "Suma de tantos que quedan por poner :  168",
      "",
      "Fichas pendientes de colocar:",
      "",
      "        0/ 0   ",
      "        1/ 0    1/ 1   ",
      "        2/ 0    2/ 1    2/ 2   ",
      "        3/ 0    3/ 1    3/ 2    3/ 3   ",
      "        4/ 0    4/ 1    4/ 2    4/ 3    4/ 4   ",
      "        5/ 0    5/ 1    5/ 2    5/ 3    5/ 4    5/ 5   ",
      "        6/ 0    6/ 1    6/ 2    6/ 3    6/ 4    6/ 5    6/ 6   ",
      "",
  };
  EXPECT_EQ(l, esperado);
}

TEST_F(Totalizador, TrasSalirConElSeisDoble) {
  Juego.Fichas[3][7][4] = 1;  // 6-6 en la mesa
  // Otra ficha vuelta en la mano se lista con la pinta mayor primero.
  Juego.Fichas[1][1][2] = 1;
  // RepartoFijo leaves 3-1 in this slot, the eighth tile; turned to 1-3 it must still be listed as
  // 3/ 1.
  Juego.Fichas[2][1][2] = 3;
  auto l = Lineas(TextoTeclaMas());
  ASSERT_EQ(l.size(), 14u);
  EXPECT_EQ(l[1], "Suma de tantos puestos en la mesa :  12");
  EXPECT_EQ(l[2], "Suma de tantos que quedan por poner :  156");
  EXPECT_EQ(l[9], "        3/ 0    3/ 1    3/ 2    3/ 3   ");
  EXPECT_EQ(l[12], "        6/ 0    6/ 1    6/ 2    6/ 3    6/ 4    6/ 5   ");
}

// Una ficha que se arrastra para ordenar la mano sigue en la mano: ni pasa a
// la mesa ni sale de la lista, y al soltarla en otro hueco todo sigue igual.
TEST_F(Totalizador, OrdenarLaManoNoCambiaLasCuentas) {
  struct Caso {
    const char* nombre;
    int hueco, marca;
  };
  const Caso casos[] = {
      {"ficha en la mano", 4, 0},                 // el 6-3
      {"ficha ya puesta que se ve", 7, 1},        // el 6-6, en la mesa
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    SetUp();
    Disposicion800();
    TurnoPersona();
    Juego.FichasPuestas = 2;
    Juego.Fichas[3][c.hueco][4] = static_cast<Entero>(c.marca);
    const std::string antes = TextoTeclaMas();
    Juego.ModoOrdenar = true;
    Juego.JugadorRaton = 4;
    Juego.FichaRaton = static_cast<Entero>(c.hueco);
    EmpiezaArrastreOrden();
    ASSERT_TRUE(Juego.ArrastreOrden);
    EXPECT_EQ(TextoTeclaMas(), antes);
    // Soltada sobre el primer hueco de la mano de abajo.
    SueltaOrden(Juego.Mano4X + 4 - 20, Juego.Mano4Y + 10 - 29);
    EXPECT_EQ(Juego.Fichas[3][1][4], c.marca);
    EXPECT_EQ(TextoTeclaMas(), antes);
  }
}

// Records each title and the last line count, so a test can tell how many messages were sent.
class PresMensaje : public Presentacion {
 public:
  std::vector<std::string> titulos;
  int lineas = 0;
  void Mensaje(const std::string& titulo, const std::string&, int l, int) override {
    titulos.push_back(titulo);
    lineas = l;
  }
};

TEST_F(Totalizador, SoloConPartidaYSinReparto) {
  PresMensaje p;
  Presentacion* antes = Pres;
  Pres = &p;
  SacaDatosTeclaMas();
  ASSERT_EQ(p.titulos.size(), 1u);
  EXPECT_EQ(p.titulos[0], "Totalizador de tantos y fichas no puestas");
  EXPECT_EQ(p.lineas, 14);
  // The two conditions are tried one at a time; the title count stays at 1 only if neither call
  // sends a message.
  Juego.RepartoManual = true;
  SacaDatosTeclaMas();
  Juego.RepartoManual = false;
  Juego.PartidaPendiente = false;
  SacaDatosTeclaMas();
  EXPECT_EQ(p.titulos.size(), 1u);
  Pres = antes;
}

}  // namespace
