// Lo que la tormenta comprueba del registro del juego y de la pantalla en
// cada espera y tras cada jugada, con reglas propias (herramientas/reglas).
#pragma once

#include <string>
#include <vector>

enum class Momento {
  Espera,    // el juego espera a la persona (Pres->EsperaEventos)
  Jugada,    // tras aplicar una jugada o un pase
  FinMano,   // dominó o cierre, antes de anotar
};

class Comprobador {
 public:
  // Lo que no cuadra ahora; vacío si nada.
  std::vector<std::string> Comprueba(Momento m);
  long Comprobaciones() const { return comprobaciones_; }
  long Lienzos() const { return lienzos_; }
  // Manos distintas que han llegado a su final.
  long ManosAcabadas() const { return manosAcabadas_; }
  // Jugadas aplicadas (pases incluidos), también las que se rehacen.
  long Jugadas() const { return jugadas_; }

 private:
  void Mano(Momento m, std::vector<std::string>& v);
  void RepartoManual(std::vector<std::string>& v);
  // aplicadas: jugadas en la mesa, cuyas fichas no son de ninguna mano.
  void Lienzo(int aplicadas, std::vector<std::string>& v);
  long comprobaciones_ = 0, lienzos_ = 0, manosAcabadas_ = 0, jugadas_ = 0;
  // Final de mano ya visto (y su resultado ya comprobado).
  long finesVistos_ = 0, resultadoDe_ = -1;
  unsigned long long ultimoReparto_ = 0, firmaLienzo_ = 0;
  // Reglas de salida vistas en la mano: si no se vieron antes de la salida o
  // cambian, la salida obligada del 6-6 no se juzga.
  unsigned long long manoDeReglas_ = 0;
  int primeraMano_ = 0, turnoSalida_ = 0;
  bool reglasVistas_ = false;
};
