// Los motores de la plataforma: de dónde llegan los eventos, cómo pasa el
// tiempo y dónde se ve lo dibujado. Son tres: el lienzo del escritorio (a
// pantalla completa o en una ventana, escalado), las ventanas propias del
// escritorio (una del sistema por ventana) y el guion sin pantalla. El
// arranque (sistema.cpp) elige uno y el resto de la plataforma solo le habla
// por esta cara.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "plataforma/plataforma.h"

namespace plataforma_interno {

class Motor {
 public:
  virtual ~Motor() = default;
  // El reloj en ms: real desde el arranque, o virtual.
  virtual long long AhoraMs() = 0;
  // Atiende lo pendiente (eventos del sistema u órdenes del guion, y los
  // temporizadores) y pone en pantalla lo dibujado.
  virtual void Procesa() = 0;
  // Bloquea hasta un evento, el próximo temporizador o ms_max, y atiende.
  virtual void Espera(int ms_max) = 0;
  // Deja pasar ms sin atender eventos del juego.
  virtual void Duerme(int ms) = 0;
  // Pone en la pantalla lo que ha cambiado (todo, si se fuerza).
  virtual void Presenta(bool /*forzar*/) {}
  // Pide al sistema que minimice la ventana; falso si no sabe.
  virtual bool Minimiza(Ventana& /*v*/) { return false; }
  // Tras cada evento de ratón: el puntero del sistema, si lo hay.
  virtual void RenuevaPuntero() {}
  // La ventana se oculta o se destruye.
  virtual void VentanaQuitada(Ventana* /*v*/) {}
  virtual bool SinPantalla() const { return false; }
};

// El motor del escritorio: el lienzo o las ventanas propias. Sin pantalla
// utilizable termina el programa con un mensaje. El lienzo de ancho x alto;
// 0 x 0, el que da la pantalla (con ventanas propias, siempre).
std::unique_ptr<Motor> CreaMotorEscritorio(ModoPantalla modo, int ancho, int alto);

}  // namespace plataforma_interno
