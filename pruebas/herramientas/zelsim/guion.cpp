/*
 * Feeds small text scripts describing a domino hand to ResuelveGuion and looks for fragments in
 * the JSON it returns, so the expected texts depend on the order of keys and on spacing. Bad
 * scripts are checked through the line number and message that ErrorGuion carries. Further on, the
 * built zelsim binary is run through the shell for its exit status, and the stored seeds are
 * replayed through CompruebaMano.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "herramientas/fuzz/comprueba_mano.h"
#include "herramientas/zelsim/guion.h"
#include "pruebas/semillas.h"

namespace {

const std::string Manos =
    "mano 1 66 56 46 36 26 16 06\n"
    "mano 2 55 54 53 52 51 50 44\n"
    "mano 3 43 42 41 40 33 32 31\n"
    "mano 4 30 22 21 20 11 10 00\n";

std::string Resuelve(const std::string& texto) {
  std::istringstream in(texto);
  return ResuelveGuion(in);
}

// El registro n (desde 1) de "jugadas" en la salida, como texto.
std::string Registro(const std::string& json, int n) {
  // Each round searches from p + 1 to get past the match it stands on. Too few records give an
  // empty string. The text ends at the first closing brace, so a record must not contain nested
  // objects.
  std::size_t p = json.find("\"jugadas\":[");
  for (int k = 0; k < n && p != std::string::npos; ++k) p = json.find("{\"Jugador\"", p + 1);
  if (p == std::string::npos) return "";
  return json.substr(p, json.find('}', p) - p + 1);
}

bool Contiene(const std::string& a, const std::string& b) { return a.find(b) != std::string::npos; }

// Las reglas de orientación de la ficha de la persona, por el bucle real.
TEST(Posicion, FichaDeLaPersonaOrientada) {
  // Hand 2 lifts the obligation to open with 6-6. The chain runs 6-5, 5-3, 3-3, 3-0 and leaves 0
  // at end 1 and 6 at end 2, with the turn back at player 1, whose 06 fits both.
  const std::string base = "estado NumMano 2\nestado Salidor 1\n" + Manos +
                           "jugada 56\njugada 53\njugada 33\njugada 30\n";
  struct Caso {
    const char* nombre;
    std::string pasos;
    int registro;
    const char* esperado;  // trozo del registro
    const char* extremos;
  };
  // FichaA is the half that joins the chain and FichaB the new end: on side 2 the 06 enters as 6-0
  // and turns [0,6] into [0,0]; on side 1 it enters as 0-6 and gives [6,6]. From [0,0] the 50 goes
  // to side 2 and leaves [0,5].
  const Caso casos[] = {
      {"la primera ficha se gira", "", 1, "\"FichaA\":6,\"FichaB\":5,\"Lado\":1",
       "\"extremos\":[0,6]"},
      {"cabe por los dos lados: la flecha 2", "jugada 06 2\n", 5,
       "\"FichaA\":6,\"FichaB\":0,\"Lado\":2", "\"extremos\":[0,0]"},
      {"cabe por los dos lados: la flecha 1", "jugada 06 1\n", 5,
       "\"FichaA\":0,\"FichaB\":6,\"Lado\":1", "\"extremos\":[6,6]"},
      {"extremos iguales: se gira para casar", "jugada 06 2\njugada 50\n", 6,
       "\"FichaA\":0,\"FichaB\":5", "\"extremos\":[0,5]"},
      {"sin casar con el extremo 2 va al lado 1, girada", "jugada 06 2\njugada 50\njugada 40\n", 7,
       "\"FichaA\":0,\"FichaB\":4", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string r = Resuelve(base + c.pasos);
    EXPECT_TRUE(Contiene(Registro(r, c.registro), c.esperado)) << Registro(r, c.registro);
    EXPECT_TRUE(Contiene(r, c.extremos)) << r.substr(r.find("\"extremos\""), 40);
    EXPECT_TRUE(Contiene(r, "\"siguiente\":{")) << r;
  }
}

TEST(Posicion, SiguienteEsLaEleccionDelAutomatico) {
  // Primera mano con el seis doble: sale 6-6 sin elección.
  std::string r = Resuelve(Manos);
  EXPECT_TRUE(Contiene(r, "\"siguiente\":{\"jugador\":1,\"JugadaA\":6,\"JugadaB\":6,"
                          "\"JugadaLado\":1,\"NumOpciones\":1,\"ConEleccion\":false}"))
      << r;
  // Tras 6-6, el jugador 2 no tiene seises: pasa.
  r = Resuelve(Manos + "jugada 66\n");
  EXPECT_TRUE(Contiene(r, "\"siguiente\":{\"jugador\":2,\"JugadaA\":9,\"JugadaB\":9,"
                          "\"JugadaLado\":9,\"NumOpciones\":0"))
      << r;
  EXPECT_TRUE(Contiene(r, "\"numfichas\":[6,7,7,7]")) << r;
}

// Una mano entera jugada por el automático termina con su resultado.
TEST(Posicion, ManoHastaElFinal) {
  std::string pasos, fin;
  // Each round adds one auto and solves the whole script again from the deal. The limit of 80
  // stops a hand that never ends; fin then stays empty and the assertion below fails.
  for (int n = 1; n <= 80 && fin.empty(); ++n) {
    pasos += "auto\n";
    try {
      const std::string r = Resuelve(Manos + pasos);
      if (Contiene(r, "\"fin\":")) fin = r;
    } catch (const ErrorGuion& e) {
      FAIL() << "línea " << e.Linea << ": " << e.what();
    }
  }
  ASSERT_FALSE(fin.empty());
  EXPECT_TRUE(Contiene(fin, "\"titulo\":\"Final de la Mano\"")) << fin;
  EXPECT_TRUE(Contiene(fin, "(Pulse el botón Cancelar si desea retroceder)")) << fin;
  // Una línea más tras el final es un error que la nombra.
  try {
    Resuelve(Manos + pasos + "auto\n");
    ADD_FAILURE() << "sin error";
  } catch (const ErrorGuion& e) {
    // Each auto with its newline takes five characters: 20 of them give 5 + 100 / 5 = 25, the line
    // after four hands and 20 autos.
    EXPECT_EQ(e.Linea, 5 + static_cast<int>(pasos.size() / 5));
  }
}

TEST(Posicion, EntradaIncorrectaNombraLaLinea) {
  struct Caso {
    std::string texto;
    int linea;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"mano 1 66 56 46 36 26 16\n" + Manos, 1, "siete fichas"},
      {"# comentario\nmano 1 66 56 46 36 26 16 06\nmano 2 55 54 53 52 51 50 65\n", 3,
       "repetida"},
      {Manos + "jugada 55\n", 5, "no está en la mano del jugador 1"},
      {Manos + "jugada 66\njugada pasa\njugada 43\njugada 30\n", 7, "no casa"},
      {Manos + "jugada 66\njugada pasa\njugada pasa\njugada pasa\njugada pasa\n", 9,
       "no puede pasar"},
      {Manos + "jugada 56\n", 5, "seis doble"},
      {Manos + "mano 1 66 56 46 36 26 16 06\n", 5, "ya se dio"},
      {Manos + "jugada 66\nestado Salidor 2\n", 6, "antes de las jugadas"},
      {"ajuste Nivel 50 50 200 50\n" + Manos, 1, "Nivel"},
      {"ajuste Inventado 1\n" + Manos, 1, "desconocido"},
      {"pantalla 800\n" + Manos, 1, "pantalla"},
      {"mano 1 66 56 46 36 26 16 06\n", 2, "falta la mano del jugador 2"},
      {Manos + "juega 66\n", 5, "desconocida"},
      {Manos + "jugada 66 3\n", 5, "lado"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    try {
      Resuelve(c.texto);
      ADD_FAILURE() << "sin error";
    } catch (const ErrorGuion& e) {
      EXPECT_EQ(e.Linea, c.linea);
      EXPECT_TRUE(Contiene(e.what(), c.mensaje)) << e.what();
    }
  }
}

// El programa: estado 2 y el mensaje con la línea; 0 con una posición buena.
TEST(Posicion, EstadoDeSalidaDelPrograma) {
  const std::string zelsim = std::string(ZEL_BINARIOS) + "/herramientas/zelsim/zelsim";
  // A pipeline returns the status of its last command, so this is the status of zelsim and not
  // that of printf.
  const std::string mala = "printf 'mano 1 66\\n' | " + zelsim + " mano 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(mala.c_str())), 2);
  const std::string buena = "printf '" + std::string("mano 1 66 56 46 36 26 16 06\\n"
                            "mano 2 55 54 53 52 51 50 44\\nmano 3 43 42 41 40 33 32 31\\n"
                            "mano 4 30 22 21 20 11 10 00\\n") + "' | " + zelsim + " mano >/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(buena.c_str())), 0);
  // Opciones: los ajustes con los límites con que se leen del fichero (una
  // meta de 1000 no se alcanzaría nunca: los totales se quedan en 999).
  const std::pair<const char*, int> partidas[] = {
      {" partidas 20 --verifica --ajuste Nivel=100,0,100,0", 0},
      {" partidas 1 --ajuste PuntosPartida=999 --semilla 3", 0},
      {" partidas 1 --ajuste Nada=1", 2},
      {" partidas 1 --ajuste PuntosPartida=1000", 2},
      {" partidas 1 --ajuste SistemaReparto=2", 2},
      {" partidas 1 --semilla -1", 2},
      {" partidas 1 --semilla 12x", 2},
  };
  for (const auto& [opciones, estado] : partidas) {
    // A run that hangs is ended by timeout with status 124, which matches neither 0 nor 2, so the
    // case fails.
    const std::string orden = "timeout 300 " + zelsim + opciones + " >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(orden.c_str())), estado) << opciones;
  }
}

}  // namespace

// Las semillas del fuzzer de las posiciones.
TEST(Semillas, Posiciones) { RepiteSemillas("mano", CompruebaMano); }
