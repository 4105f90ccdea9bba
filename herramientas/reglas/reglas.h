// Reglas del dominó por parejas escritas aparte del juego, para comprobar
// desde fuera lo que el juego hizo: rehacen una mano jugada a jugada y una
// partida mano a mano. No usan nada del programa.
#pragma once

#include <string>
#include <vector>

namespace reglas {

constexpr int Nada = 9;  // pinta de un pase o de un extremo sin ficha

struct Ficha {
  int a = Nada, b = Nada;
};
// La misma ficha, la pongan como la pongan.
bool MismaFicha(Ficha x, Ficha y);
std::string Texto(Ficha f);
// 1 para los jugadores 2 y 4, 2 para el 1 y el 3.
int Pareja(int jugador);
// El jugador que sigue a p en el sentido s (+1 o -1), de 1 a 4.
int Siguiente(int p, int s);

// Una jugada como la anota el juego: la pinta a casaba con el extremo lado
// (1 o 2) y b queda abierta en él; en la salida, a queda en el extremo 2 y
// b en el 1. Un pase lleva lado 9.
struct Movimiento {
  int jugador = 0;
  Ficha ficha;
  int lado = Nada;
};

// Las siete fichas de cada jugador tal como se repartieron: [jugador][hueco],
// los dos desde 1.
using Reparto = Ficha[5][8];

// Una mano rehecha desde el reparto.
class Mano {
 public:
  // seisDoble: la salida ha de ser el 6-6 (primera mano con «Sale el Seis
  // Doble»).
  Mano(const Reparto& r, int salidor, int sentido, bool seisDoble);
  // Lo que falla en el reparto (fichas repetidas, que faltan, el salidor
  // sin el 6-6 cuando debe salir con él); vacío si nada.
  const std::string& ErrorReparto() const { return errorReparto_; }
  // Aplica la jugada si es legal; si no, no la aplica y dice por qué.
  std::string Aplica(const Movimiento& m);

  int Turno() const { return turno_; }  // quien juega ahora
  int Jugadas() const { return jugadas_; }
  bool Terminada() const { return terminada_; }
  bool Domino() const { return domino_; }
  int Ultimo() const { return ultimo_; }  // quien hizo la última jugada
  int Extremo(int lado) const { return extremos_[lado]; }
  int FichasExtremo(int lado) const { return fichasExtremo_[lado]; }
  int NumFichas(int p) const;
  bool Puesta(int p, int hueco) const { return puesta_[p][hueco]; }
  // Pintas que le quedan al jugador.
  int Pintas(int p) const;
  Ficha FichaEn(int p, int hueco) const { return manos_[p][hueco]; }

 private:
  bool PuedePoner(int p) const;
  Ficha manos_[5][8];
  bool puesta_[5][8] = {};
  int extremos_[3] = {Nada, Nada, Nada};
  int fichasExtremo_[3] = {};
  int turno_, sentido_, jugadas_ = 0, ultimo_ = 0;
  bool seisDoble_;
  bool terminada_ = false, domino_ = false;
  std::string errorReparto_;
};

// Reglas de la anotación de una mano.
struct Anotacion {
  int PuntosGanador = 1;  // 1 de los tres perdedores, 2 de la pareja perdedora
  int EmpateGana = 1;     // 1 se repite, 2 la pareja que salió, 3 la que no
};

struct Resultado {
  bool Domino = false;
  bool Repetida = false;
  int Pareja = 0;  // ganadora; 0 si se repite
  int Puntos = 0;
  int Decenas = 0;
};
// Las decenas de unos puntos, hacia arriba: 0 da 0, de 1 a 10 da 1.
int Decenas(int puntos);
// El resultado de una mano terminada.
Resultado ResultadoMano(const Mano& m, int salidor, const Anotacion& a);

// Reglas de la partida: quién sale en cada mano y cuándo se acaba.
struct AjustesPartida {
  int Sentido = 1;
  int PrimeraMano = 1;  // 1 sale el seis doble, 2 por sorteo
  int TurnoSalida = 1;  // 1 rotatorio, 2 pareja ganadora, 3 perdedora, 4 elegir
  int CincoDobles = 1;  // 1 se juega con ellas, 2 puede devolverlas
  int TipoJuego[5] = {0, 1, 1, 1, 1};  // 1 automático, 2 persona
  int SistemaAnotacion = 1;  // 1 por decenas, 2 por unidades
  int EmpateSale = 1;        // 1 el mismo jugador, 2 se corre el turno
  int PuntosPartida = 30;
  Anotacion Anota;
};

// Una partida rehecha mano a mano.
class Partida {
 public:
  explicit Partida(const AjustesPartida& a) : a_(a) {}
  // Una mano que empieza: el reparto y su salidor deben valer. Devuelve lo
  // que no cuadra; la mano queda en Actual() aunque algo falle.
  std::string EmpiezaMano(const Reparto& r, int salidor);
  Mano& Actual() { return mano_.front(); }
  // La mano actual ha terminado: anota el resultado y dice qué no cuadra
  // con el que dio el juego.
  std::string AcabaMano(const Resultado& delJuego);
  int NumMano() const { return numMano_; }
  bool Acabada() const { return acabada_; }
  int Ganadora() const { return ultimaGanadora_; }
  int Total(int pareja) const { return total_[pareja]; }

 private:
  AjustesPartida a_;
  std::vector<Mano> mano_;
  int numMano_ = 0;  // la que se juega (o la última)
  int salidor_ = 0;
  int ultimaGanadora_ = 0;
  bool repetida_ = false;
  bool acabada_ = false;
  int total_[3] = {};
};

}  // namespace reglas
