// La misma semilla juega las mismas partidas: lo que escribe zelsim partidas,
// resumido, es el que daba el juego antes de acelerar el jugador automático,
// el reparto y la jugada. Un cambio de reglas hecho a propósito cambia el
// resumen, y hay que poner el nuevo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/azar.h"
#include "pruebas/herramientas/zelsim/partidas_prueba.h"

namespace {

// FNV-1a de 64 bits de las líneas de partida (sin el resumen de tiempos),
// jugadas como por un zelsim recién empezado: la siembra de cada reparto
// mezcla el estado del azar que haya.
std::string Resumen(long partidas, std::uint64_t semilla, bool detalle, bool verifica,
                    const Ajustes& a) {
  std::copy(std::begin(azar::EstadoInicial), std::end(azar::EstadoInicial), azar::Estado);
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : SalidaPartidas(partidas, semilla, detalle, verifica, a))
    h = (h ^ c) * 1099511628211ull;
  char t[17];
  std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(h));
  return t;
}

TEST(Repeticion, LaMismaSemillaJuegaLasMismasPartidas) {
  struct Caso {
    const char* nombre;
    std::uint64_t semilla;
    bool verifica;
    Ajustes ajustes;
    const char* lineas;   // 150 partidas
    const char* detalle;  // 20 partidas, jugada a jugada
  };
  const Caso casos[] = {
      {"por defecto", 1, false, {}, "765687013dbd7980", "ecb6e6e19553cb80"},
      {"nivel 0", 1, false, {{"Nivel", {"0"}}}, "3e835d7d362f0c17", "e53c5bf5aa819cb9"},
      {"nivel 50", 1, false, {{"Nivel", {"50"}}}, "abe758f32dc3a9ee", "b6098678207bf3cc"},
      {"nivel 100", 1, false, {{"Nivel", {"100"}}}, "c84a761288228288", "4a817ebbae3586e7"},
      {"niveles mezclados", 7, false, {{"Nivel", {"100", "20", "65", "85"}}},
       "2e8319e3ac485891", "ea8ad8776e74f55e"},
      {"primera mano por sorteo, cinco dobles, empates que gana quien salió", 1, false,
       {{"PrimeraMano", {"2"}}, {"CincoDobles", {"2"}}, {"EmpateGana", {"2"}}, {"Nivel", {"90"}}},
       "08d463c9f7d0387b", "fd95b0a0eb26d3e6"},
      {"por unidades, pareja perdedora, empates que gana quien no salió", 99, false,
       {{"SistemaAnotacion", {"2"}},
        {"PuntosGanador", {"2"}},
        {"EmpateGana", {"3"}},
        {"EmpateSale", {"2"}},
        {"TurnoSalida", {"3"}},
        {"Nivel", {"45", "96", "70", "100"}}},
       "1ad255828b1c422f", "7d59c9f12b734fc0"},
      {"sentido inverso, elegir salidor, partida a 30", 12345, false,
       {{"SentidoJuego", {"2"}},
        {"TurnoSalida", {"4"}},
        {"PrimeraMano", {"2"}},
        {"PuntosPartida", {"30"}},
        {"Nivel", {"61", "81", "41", "97"}}},
       "54660563306f7f0c", "db1d17d82449098f"},
      // La comprobación de cada jugada y de la ida y vuelta no cambia nada.
      {"comprobando", 3, true, {{"Nivel", {"100", "30", "80", "60"}}}, "c7b1dd67e3d3f423",
       "bf355da1e8576fc6"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(Resumen(150, c.semilla, false, c.verifica, c.ajustes), c.lineas);
    EXPECT_EQ(Resumen(20, c.semilla, true, c.verifica, c.ajustes), c.detalle);
  }
}

}  // namespace
