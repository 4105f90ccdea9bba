// Presentación de pruebas con pantalla de tamaño elegido y contadores.
#pragma once

#include "core/estado.h"
#include "core/presentacion.h"
#include "reglas/linea.h"
#include "reglas/posiciones.h"

struct PresentacionPrueba : Presentacion {
  int ancho = 800, alto = 600;
  int pasos = 0, llevadas = 0, grabadoras = 0;
  void TamanoPantalla(int& a, int& h) override {
    a = ancho;
    h = alto;
  }
  void AvisaPaso() override { ++pasos; }
  void LlevaFicha() override { ++llevadas; }
  void MuestraGrabadora() override { ++grabadoras; }
};

// Registro limpio, mesa del tamaño pedido y línea de principio de mano.
inline PresentacionPrueba& PreparaMesaPrueba(int ancho, int alto) {
  static PresentacionPrueba p;
  p = PresentacionPrueba{};
  p.ancho = ancho;
  p.alto = alto;
  Pres = &p;
  Juego = RegistroJuego{};
  Juego.Sentido = 1;
  CalculaPosiciones();
  EmpiezaLinea();
  return p;
}
