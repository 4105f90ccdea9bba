// zelsim partidas --detalle rehecho por el revisor, que tiene sus propias
// reglas: partidas enteras bajo reglas distintas cuadran mano a mano, y una
// línea retocada en un solo punto se descubre.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "herramientas/reglas/revision.h"
#include "herramientas/zelsim/simulador.h"
#include "pruebas/herramientas/zelsim/partidas_prueba.h"

namespace {

std::vector<std::string> Lineas(long partidas, std::uint64_t semilla, const Ajustes& a) {
  std::vector<std::string> l;
  std::istringstream in(SalidaPartidas(partidas, semilla, true, true, a));
  for (std::string t; std::getline(in, t);) l.push_back(t);
  return l;
}

reglas::Revision Revisa(const std::vector<std::string>& lineas) {
  reglas::Revision r;
  for (const std::string& l : lineas) reglas::RevisaLinea(l, r);
  return r;
}

TEST(Detalle, PartidasEnterasCuadranConOtrasReglas) {
  struct Caso {
    const char* nombre;
    Ajustes ajustes;
  };
  const Caso casos[] = {
      {"por defecto", {}},
      {"inverso, por sorteo, pareja ganadora, por unidades",
       {{"SentidoJuego", {"2"}}, {"PrimeraMano", {"2"}}, {"TurnoSalida", {"2"}},
        {"SistemaAnotacion", {"2"}}, {"PuntosPartida", {"150"}}}},
      {"pareja perdedora, de la pareja perdedora, empates que gana quien salió",
       {{"TurnoSalida", {"3"}}, {"PuntosGanador", {"2"}}, {"EmpateGana", {"2"}}}},
      {"elegir salidor, empates que gana quien no salió",
       {{"TurnoSalida", {"4"}}, {"EmpateGana", {"3"}}, {"PuntosPartida", {"10"}}}},
      // Los empates se repiten: el mismo salidor o el siguiente; con cinco
      // dobles se reparte otra vez salvo a la persona, que se queda con ellas.
      {"empates repetidos con el mismo salidor, cinco dobles",
       {{"EmpateSale", {"1"}}, {"CincoDobles", {"2"}}, {"TipoJuego", {"1", "1", "1", "2"}}}},
      {"empates repetidos corriendo el turno", {{"EmpateSale", {"2"}}, {"Nivel", {"0"}}}},
      {"partida de un punto", {{"PuntosPartida", {"1"}}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const reglas::Revision r = Revisa(Lineas(12, 5, c.ajustes));
    EXPECT_EQ(r.Partidas, 12);
    EXPECT_GE(r.Manos, 12);
    for (const std::string& e : r.Errores) ADD_FAILURE() << e;
  }
}

// Cambia en la línea el primer trozo `de` por `a` a partir de `tras`.
std::string Retoca(std::string l, const std::string& tras, const std::string& de,
                   const std::string& a) {
  const std::size_t i = l.find(de, l.find(tras));
  if (i == std::string::npos) return "";
  return l.replace(i, de.size(), a);
}

TEST(Detalle, ElRevisorDescubreUnaLineaRetocada) {
  // Primera mano con el seis doble y reglas por defecto.
  const std::string l = Lineas(1, 3, {})[0];
  const std::string jugadas = "\"jugadas\":[[";
  struct Caso {
    const char* nombre;
    std::string linea;
    const char* error;
  };
  const Caso casos[] = {
      {"salida que no es el 6-6", Retoca(l, jugadas, "6,6,1]", "6,5,1]"), "la salida no es el 6-6"},
      {"otro salidor", Retoca(l, "\"mano\":2", "\"salidor\":", "\"salidor\":9,\"x\":"),
       "sale el 9"},
      {"otra ganadora", Retoca(l, "\"ganadora\":", "\"ganadora\":", "\"ganadora\":3,\"y\":"),
       "gana la pareja 3"},
      {"puntos de más", Retoca(l, "\"detalle\"", "\"puntos\":", "\"puntos\":1"), "puntos y eran"},
      {"mano cortada", Retoca(l, "\"detalle\"", "]],\"fin\"", "],[1,9,9,9]],\"fin\""),
       "jugada después del final"},
      {"línea rota", l.substr(0, l.size() / 2), "no se entiende"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_FALSE(c.linea.empty());
    const reglas::Revision r = Revisa({c.linea});
    ASSERT_FALSE(r.Errores.empty());
    EXPECT_NE(r.Errores[0].find(c.error), std::string::npos) << r.Errores[0];
  }
}

}  // namespace
