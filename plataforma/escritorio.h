// Lo común de los dos motores del escritorio sobre SDL: abrir el vídeo, la
// cola de eventos traducida al núcleo, las esperas y el puntero del sistema.
// Cada motor pone sus ventanas, cómo se ve en ellas el lienzo y cómo vuelve
// un punto de ellas al lienzo.
#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "plataforma/motor.h"

namespace plataforma_interno {

class MotorEscritorio : public Motor {
 public:
  ~MotorEscritorio() override;
  long long AhoraMs() override;
  void Procesa() override;
  void Espera(int ms_max) override;
  void Duerme(int ms) override;
  void RenuevaPuntero() override;

 protected:
  // Abre SDL con su vídeo; sin pantalla de verdad, termina el programa
  // diciéndolo.
  MotorEscritorio();
  // Con las ventanas ya abiertas: el sonido y la entrada de texto.
  void Listo();
  // El punto de un evento de ratón de la ventana del sistema 'ventana' en
  // el lienzo; falso si no es de una ventana nuestra.
  virtual bool PuntoRaton(Uint32 ventana, int wx, int wy, int& x, int& y) = 0;
  virtual void EventoVentana(const SDL_WindowEvent& ev) = 0;
  // Si la rueda lleva antes el ratón a su sitio en la ventana que la recibe.
  virtual bool RuedaConPunto() const { return false; }
  // Una tecla que atiende el motor mismo; verdadero si la consume.
  virtual bool TeclaDelMotor(const SDL_KeyboardEvent& /*tecla*/) { return false; }
  // La ventana del sistema que debe tener el teclado; nullptr si ninguna.
  virtual SDL_Window* VentanaDelTeclado() { return nullptr; }
  // Píxeles de la pantalla por píxel del lienzo, para los punteros.
  double escalaPuntero_ = 1;

 private:
  bool Atiende();
  void Traduce(const SDL_Event& ev);
  void VigilaTeclado();
  long long tecladoVisto_ = 0;
  std::map<std::string, SDL_Cursor*> cursores_;
  Puntero cursorPuesto_{TipoPuntero::Defecto, "?"};
};

// El motor del lienzo (escritorio_lienzo.cpp) y el de ventanas propias
// (ventanas_propias.cpp).
std::unique_ptr<Motor> CreaMotorLienzo(int ancho, int alto);
// Con 'escalaDelJuego', las ventanas a la escala del lienzo del juego en esta
// pantalla, que puede no ser entera; si no, a una escala entera.
std::unique_ptr<Motor> CreaMotorVentanasPropias(bool escalaDelJuego = false);

// El icono del programa (de los recursos, si está) para una ventana.
void PonIcono(SDL_Window* w);
// ZELORINA_ESCALA, ya validada al arrancar; 0 si no está.
double EscalaForzada();

}  // namespace plataforma_interno
