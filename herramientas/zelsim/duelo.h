// Duelo de dos clases de pareja en partidas dobles: cada partida se juega dos
// veces con los mismos repartos y las parejas cambiadas de sitio, para que la
// suerte del reparto se vaya. En varios procesos a la vez (el registro del
// juego es uno por proceso).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Una clase de jugador en sus dos sillas.
struct JugadorDuelo {
  bool Limpio = false;
  int Nivel = 100;    // del que ve todas las fichas
  int Muestras = 0;   // del que juega limpio (0, las de siempre)
  std::string Nombre() const;
};
// "todas:N" (ve todas las fichas a nivel N) o "limpio[:M]" (juega limpio
// con M repartos por decisión). Falso si no se entiende.
bool LeeJugadorDuelo(const std::string& t, JugadorDuelo& j);

struct OpcionesDuelo {
  long Dobles = 100;  // partidas dobles: se juegan el doble de partidas
  std::uint64_t Semilla = 1;
  int Procesos = 1;
  JugadorDuelo A, B;
  std::vector<std::pair<std::string, std::vector<std::string>>> Ajustes;
};

struct ResultadoDuelo {
  long Dobles = 0, Partidas = 0, GanadasA = 0, Manos = 0;
  double TasaA = 0, ICBajo = 0, ICAlto = 0;  // partidas ganadas por A, IC del 95 %
  double TantosPorManoA = 0, TantosPorManoB = 0;
  // Segundos por decisión con elección de cada pareja que juega limpio.
  std::vector<float> TiemposA, TiemposB;
  double Segundos = 0;
};

// Lanza ErrorEntrada si un ajuste no vale.
ResultadoDuelo JuegaDuelo(const OpcionesDuelo& o);
// El resumen legible y una línea JSON.
std::string TextoDuelo(const OpcionesDuelo& o, const ResultadoDuelo& r);
