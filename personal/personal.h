// Ventana de personalización: los cuatro jugadores (nombre, nivel, fichas y
// tipo de juego), los selectores generales, la velocidad; tras "Normas de
// juego >>", el panel de normas con sus ocho selectores y los puntos de la
// partida, y tras "Juego limpio >>", el de qué jugador automático juega cada
// silla y aconseja el tutor. Cambia el registro del juego en el acto, sin copia ni cancelar;
// los valores llegan al fichero de ajustes al salir del programa.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/estado.h"
#include "plataforma/plataforma.h"

// Modal: crea la ventana con el estado de ahora y vuelve cuando se cierra.
void MuestraPersonal();

// Abre un tema de la ayuda (modo "¿Qué es esto?"). Las pruebas lo cambian
// para ver qué tema se pide.
extern std::function<void(int tema)> AbreTemaPersonal;

// Los puntos de la partida no pasan de tres cifras.
constexpr Entero TopePuntosPartida = 999;

class Personal : public Ventana {
 public:
  // La carga: tamaño y sitio, textos de las opciones y dibujo entero.
  Personal();

  MatrizControles<CajaTexto, 4> Txt_Nombre{*this};
  MatrizControles<CajaDibujo, 4> Pic_NivelJue{*this};
  CajaDibujo Pic_Velocidad{*this};
  CajaDibujo Pic_BotReglas{*this};
  CajaDibujo Pic_BotQueEs{*this};
  CajaDibujo Pic_BotSalir{*this};
  // Panel de normas; sus selectores, Pic_Limite y su salida son controles
  // de la ventana que se muestran y ocultan con él.
  CajaDibujo Pic_PersoReglas{*this};
  CajaDibujo Pic_Limite{*this};
  CajaDibujo Pic_BotSalirPersoReglas{*this};
  // Panel del juego limpio: los selectores 31 a 35 y su salida.
  CajaDibujo Pic_BotLimpio{*this};
  CajaDibujo Pic_PersoLimpio{*this};
  CajaDibujo Pic_BotSalirPersoLimpio{*this};
  // Panel de la accesibilidad: la lectura en voz alta (selector 36), la
  // escala de la mesa (37) y las teclas de la mesa; y su salida.
  CajaDibujo Pic_BotAcceso{*this};
  CajaDibujo Pic_PersoAcceso{*this};
  CajaDibujo Pic_BotSalirPersoAcceso{*this};
  Superficie Pic_Direc, Pic_Inver;  // dibujos del sentido, ocultos

  // Selectores 1 a 13, 21 a 28 y 31 a 35 (la clase de jugador automático de
  // cada silla y la del tutor); los demás índices no existen.
  CajaDibujo& Selector(int i) { return *Pic_Selector.at(static_cast<std::size_t>(i)); }
  const CajaDibujo& Selector(int i) const {
    return *Pic_Selector.at(static_cast<std::size_t>(i));
  }
  static bool ExisteSelector(int i) {
    return (i >= 1 && i <= 13) || (i >= 21 && i <= 28) || (i >= 31 && i <= 37);
  }
  // Título del selector i y la variable del registro que edita.
  static std::string TituloSelector(int i);
  static Entero& VariableSelector(int i);

  // Texto de la opción, de 22 caracteres con blancos; todo blancos si no
  // hay tal opción.
  std::string TextosOpcion[6][38];
  bool RepiteMas = false, RepiteMenos = false;
  Entero NivelX[5] = {}, NivelY[5] = {};
  Entero VelocidadX = 0, VelocidadY = 0;
  bool ModoAyuda = false;

  void DibujaSelector(const std::string& titulo, int orden, int valor);
  // Pasa el selector a su opción siguiente (tras la última, la primera);
  // alCambiar enseña en el acto lo que depende del valor nuevo.
  void CambiaSelector(Entero& valor, int selector, const std::function<void()>& alCambiar = {});
  // Pulsación en el selector i, con (x, y) dentro de él.
  void PulsaSelector(int i, int x, int y);
  void DibujaPuntosPartida();
  void AbreReglas();
  void CierraReglas();
  void AbreLimpio();
  void CierraLimpio();
  void AbreAcceso();
  void CierraAcceso();
  // Lo que se dice del control con el foco (o de otro): su nombre y su
  // valor.
  std::string DescribeFoco();
  std::string Describe(const Control* c);
  // Salida por la puerta: nombres y Continuar en la mesa, cierre, tutor.
  void Sale();

 private:
  struct Deslizador {
    CajaDibujo* Caja;
    Entero* Valor;
    Entero* X;
    Entero* Y;
  };
  // La carga, por partes, en este orden.
  void CreaSelectores();
  void LlenaTextosOpcion();
  void PreparaJugadores();
  void PreparaBotones();
  void PreparaPanelReglas();
  void PreparaPanelLimpio();
  void PreparaPanelAcceso();
  void AtiendeTeclado();
  void MarcaFocos();
  void DibujaPersonal();
  void DibujaReglas();
  void DibujaLimpio();
  void DibujaAcceso();
  void DibujaDeslizador(Deslizador d, int ytrack, int yalto, const char* rotulo,
                        const char* rotuloAzul, int xrotulo);
  void DibujaLimite();
  void DibujaBotonTexto(CajaDibujo& c, const std::string& texto, const Fuente& f,
                        int x, int y, Color sombra);
  void DibujaQueEs(bool hundido);
  void PintaSentido();
  void MueveSelector(int i, int x, int y);
  void MueveDeslizador(Deslizador d, int boton, int x, int y);
  void PulsaDeslizador(Deslizador d, int x);
  void MueveLimite(int x, int y);
  void PulsaLimite(int x, int y);
  void SueltaLimite();
  void RepiteBoton(bool mas);
  void PintaBotonLimite(bool mas, bool pulsado);
  void CambiaNombre(int i);
  void EmpiezaAyuda();
  void TerminaAyuda();
  std::vector<Control*> OrdenFoco();
  void MueveFoco(int paso);
  bool ActivaFoco();
  // Engancha la pulsación de un control con su tema del modo de ayuda (0
  // ninguno): en ese modo la pulsación abre el tema y no hace lo suyo.
  void Engancha(Control& c, int tema, AlRaton pulsar);
  // Lo que hace una pulsación en el selector i, con los clics que un
  // selector hace en otro tras sus preguntas.
  void ActuaSelector(int i);

  std::array<std::unique_ptr<CajaDibujo>, 38> Pic_Selector;
  Control* pulsadoEnAyuda_ = nullptr;
  bool actuando_ = false;          // un selector hace lo suyo
  std::deque<int> pendientes_;     // selectores pulsados entretanto
  int RatonXAnterior = 0;
  int Desplazamiento = 0;
};

// La ventana abierta, o nullptr (para las pruebas).
Personal* VentanaPersonal();
