// Entrada de la tormenta: trozos de guion al azar, con semilla, pensados
// sobre lo que hay en la pantalla en ese momento (la modal abierta, la
// espera del juego), para que también lleguen a las fichas, las flechas, la
// grabadora, los botones y las cajas, a cualquier hora.
#pragma once

#include <cstdint>
#include <random>
#include <string>

class Generador {
 public:
  explicit Generador(std::uint64_t semilla) : azar_(semilla) {}
  // El trozo siguiente, acabado en su espera.
  std::string Trozo();
  long Eventos() const { return eventos_; }

 private:
  int Entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar_); }
  bool Suerte(double p) { return std::uniform_real_distribution<double>(0, 1)(azar_) < p; }
  int Espera();

  // Órdenes sueltas.
  void Aparta(int& x, int y);
  void Mueve(int x, int y);
  void Pulsa(int x, int y, int b = 1);
  void Suelta(int x, int y, int b = 1);
  void Clic(int x, int y, int b = 1);
  void DobleClic(int x, int y);
  void Tecla(int c);
  void Pausa(int ms);

  // Gestos sobre la mesa y las ventanas.
  void EnModal();
  void EnMesa();
  void SobreFicha(int p, int boton);
  void ArrastraFicha(int p);
  void Reparte();
  void Grabadora();
  void TeclaCualquiera();
  void PuntoCualquiera(int& x, int& y);
  void CentroFicha(int p, int s, int& x, int& y);

  std::mt19937_64 azar_;
  std::string t_;
  long eventos_ = 0;
};
