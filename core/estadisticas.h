// Estadísticas de las partidas del histórico: quién gana, cuánto seguido y
// con qué puntos, y los números escritos como los escribe un jugador de aquí
// (1.234 partidas, 2,5 decenas, 62,5 %). Sin ventanas: la página de las
// estadísticas (dialogos/estadisticas) las dibuja.
#pragma once

#include <string>
#include <vector>

#include "core/historico.h"

// Qué partidas se cuentan: todas las leídas o solo las más recientes.
enum class Alcance { Todas = 0, Ultimas10 = 10, Ultimas50 = 50 };

// Nombre del jugador 1..4 en una partida del histórico: los ganadores y los
// perdedores van en el orden de sus asientos (2 y 4, o 1 y 3).
std::string NombreEnAsiento(const EntradaHistorico& e, int jugador);

struct RachaPareja {
  int Partidas = 0;          // ganadas seguidas; 0 si no ganó ninguna
  int Desde = -1, Hasta = -1;  // índices de la primera y la última, en Partidas()
};

struct FilaNombre {
  std::string Nombre;
  int Partidas = 0, Ganadas = 0;
  bool operator==(const FilaNombre&) const = default;
};

// Partidas según los puntos por mano de cada una (los de las dos parejas
// entre sus manos): una partida por decenas y otra por unidades no se miden
// igual, y se cuentan las de la anotación que más partidas tiene.
struct HistogramaPuntos {
  int Sistema = 0;          // 1 decenas, 2 unidades; 0 si no entra ninguna
  int Contadas = 0;
  int DelOtroSistema = 0;   // partidas que no entran por su anotación
  int SinManos = 0;         // partidas sin manos, que no tienen media
  int AnchoDecimas = 0;     // ancho de cada barra, en décimas de punto
  int DesdeDecimas = 0;     // donde empieza la primera barra
  std::vector<int> Cuentas;  // partidas de cada barra, [desde + k·ancho, desde + (k+1)·ancho)
  bool UltimaAbierta = false;  // la última barra cuenta también todo lo que pasa de ella
  long long Puntos = 0, Manos = 0;  // sumas de las contadas: la media de todas sus manos
};

struct Estadisticas {
  int Leidas = 0;    // partidas leídas del histórico
  int Primera = 0;   // índice, en las leídas, de la primera que se cuenta
  int Partidas = 0;  // las que se cuentan
  int Ganadas[3] = {0, 0, 0};  // por pareja (1 y 2)
  // Ganadas por la pareja 1 tras cada una de las contadas, empezando por 0
  // (Partidas + 1 valores); las de la pareja 2 son k menos esas.
  std::vector<int> AcumuladasPareja1;
  // La racha más larga de cada pareja; si hay dos iguales, la más reciente.
  RachaPareja Racha[3];
  int RachaActualPareja = 0, RachaActual = 0;  // la que sigue abierta al final
  // Quién se ha sentado en el asiento de abajo (el de la persona), con sus
  // partidas y las que ganó su pareja; las más jugadas primero.
  std::vector<FilaNombre> Abajo;
  HistogramaPuntos Puntos;
};

// Las estadísticas de las partidas del alcance, de las leídas en el orden
// del fichero (la más antigua primero).
Estadisticas CalculaEstadisticas(const std::vector<EntradaHistorico>& leidas, Alcance alcance);

// --- Números en castellano
// Entero con el punto de los millares: 999, 1.000, -12.345.
std::string TextoEntero(long long n);
// Décimas redondeadas (la mitad hacia arriba) de num / den, con num y den no
// negativos y den mayor que 0: Decimas(5, 2) = 25.
long long Decimas(long long num, long long den);
// Décimas con la coma decimal, sin ",0": 25 → "2,5", 20 → "2", 12345 → "1.234,5".
std::string TextoDecimas(long long decimas);
// Porcentaje con una décima y un blanco antes del signo: "62,5 %", "50 %".
std::string TextoPorcentaje(long long parte, long long total);
