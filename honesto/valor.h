// Lo que vale el resultado de una mano según los tanteos: la probabilidad de
// ganar la partida desde ellos. Una mano que gana la partida vale más que sus
// tantos, y los mismos tantos valen más cerca de la meta.
#pragma once

#include <vector>

#include "motor/mano.h"

namespace limpio {

class TablaPartida {
 public:
  // Para la manera de contar (por decenas o por unidades), los puntos del
  // ganador, los empates y la meta de la partida.
  TablaPartida(int sistemaAnotacion, int puntosGanador, int empateGana, int meta);
  // Probabilidad de ganar la partida cuando a la pareja le faltan nos y a la
  // otra ellos (tantos de la cuenta de la partida); 1 si nos <= 0, 0 si no.
  double Gana(int nos, int ellos) const;
  // Lo que vale para la pareja que le faltan nos y a la otra ellos que la
  // mano acabe así (pareja: la suya es 1, la otra 2).
  double Vale(const FinDeMano& f, int pareja, int nos, int ellos) const;
  int Tantos(const FinDeMano& f) const { return sistema_ == 2 ? f.Puntos : f.Decenas; }

 private:
  int sistema_, meta_, paso_, lado_;
  std::vector<double> gana_;  // (nos, ellos) en pasos de paso_ tantos
};

// La tabla de unas reglas, hecha una vez y guardada (se puede pedir desde
// varios hilos).
const TablaPartida& TablaDe(int sistemaAnotacion, int puntosGanador, int empateGana, int meta);

}  // namespace limpio
