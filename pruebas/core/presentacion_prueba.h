// Presentación de pruebas: apunta lo que se enseña y contesta lo preguntado.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/estado.h"
#include "core/presentacion.h"

struct MensajeVisto {
  std::string titulo, texto;
  int lineas, tipo;
};

struct PresentacionPrueba : Presentacion {
  std::vector<std::string> llamadas;  // orden de lo que se hizo
  std::vector<MensajeVisto> mensajes;
  std::deque<bool> respuestas;        // sin más respuestas, sí
  std::function<void()> alEsperar;    // lo que hace la persona
  // Pauses add up here instead of blocking, so long waits can be checked at once.
  long long dormido = 0;
  double reloj = 0;
  int ancho = 800, alto = 600;
  bool letraGrande = false;

  // The clock moves 0.37 on each reading (0.37, 0.74 and so on), so code that waits for it to
  // advance can finish without real time passing.
  double Reloj() override { return reloj += 0.37; }
  void Duerme(int ms) override { dormido += ms; }
  // With no alEsperar the base version runs first; if that returns, calling the empty function
  // throws std::bad_function_call.
  void EsperaEventos() override {
    if (!alEsperar) Presentacion::EsperaEventos();
    alEsperar();
  }
  void Mensaje(const std::string& t, const std::string& x, int l,
               int k) override {
    mensajes.push_back({t, x, l, k});
    llamadas.push_back("Mensaje:" + t);
    // Only type 2 sets RespuestaSi. Answers are used in order: with {false}, the first question
    // gets no and later ones yes.
    if (k == 2) {
      Juego.RespuestaSi = respuestas.empty() ? true : respuestas.front();
      if (!respuestas.empty()) respuestas.pop_front();
    }
  }
  void TamanoPantalla(int& a, int& h) override {
    a = ancho;
    h = alto;
    llamadas.push_back("TamanoPantalla");
  }
  bool LetraGrande() override { return letraGrande; }
  void TocaSonido(int n) override {
    llamadas.push_back("Sonido" + std::to_string(n));
  }
  void MuestraCareta() override { llamadas.push_back("Careta"); }
  void CargaMesa() override { llamadas.push_back("CargaMesa"); }
  void PreparaMesa() override { llamadas.push_back("PreparaMesa"); }
  void MuestraMesa() override { llamadas.push_back("MuestraMesa"); }
  void MuestraCajaSalidor() override { llamadas.push_back("CajaSalidor"); }
  void BorraCajaSalidor() override { llamadas.push_back("BorraCaja"); }
  void DibujaFichaRejilla(int, int) override { ++fichasRejilla; }
  int fichasRejilla = 0;
};

// Instala una presentación limpia y la devuelve.
inline PresentacionPrueba& NuevaPresentacion() {
  // One static object serves every caller, so Pres stays valid between tests, but a new call also
  // wipes what an older reference sees, alEsperar included.
  static PresentacionPrueba p;
  p = PresentacionPrueba{};
  Pres = &p;
  return p;
}
