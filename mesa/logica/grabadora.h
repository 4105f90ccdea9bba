// Grabadora de jugadas: recorre la mano hacia atrás y hacia delante sobre
// los registros de Jugadas, en automático o de una en una, y restaura la
// partida en la jugada que se ve. Lo que se ve (teclas, lista, punteros,
// botones) lo pone la ventana a través de VistaGrabadora.
#pragma once

#include <string>
#include <vector>

enum TeclaGrabadora {
  TeclaNinguna = 0,
  TeclaEncendido = 1,
  TeclaAtras = 2,
  TeclaAdelante = 3,
  TeclaAtrasAuto = 4,
  TeclaAdelanteAuto = 5,
  TeclaRestaura = 6,
};

// Lo que la grabadora enseña. Sin ventana no hace nada.
class VistaGrabadora {
 public:
  virtual ~VistaGrabadora() = default;
  virtual void PintaTecla(int /*tecla*/, bool /*pulsada*/) {}
  // La lista a su tamaño y sitio normales, con estas líneas.
  virtual void LlenaLista(const std::vector<std::string>& /*lineas*/) {}
  virtual void SeleccionaLinea(int /*linea*/) {}  // -1 quita la selección
  virtual int LineaSuperior() { return 0; }
  virtual int LineasVisibles() { return 5; }
  virtual int NumLineas() { return 0; }
  virtual void MuestraLista(bool /*visible*/) {}
  virtual void OcultaPanel() {}
  // 0 flecha, 1 mano, 2 reloj de arena.
  virtual void CursorPanel(int /*cursor*/) {}
  // Botones 2, 3 y 4 y el de continuar: prohibidos con la grabadora
  // encendida, disponibles al apagarla (el 4 solo en turno de persona).
  virtual void BotonesGrabadora(bool /*encendida*/) {}
  virtual void Pausa(int /*n*/) {}
  virtual void Refresca() {}
};

extern VistaGrabadora* VistaGrab;
VistaGrabadora& VistaGrabadoraNula();

// Tecla bajo el punto (x, y) del panel; la columna x = 25 es de la derecha.
int TeclaEn(int x, int y);
// Si la tecla puede actuar ahora (regla de ZonaGrabadora).
bool TeclaPuedeActuar(int tecla);

// Línea de la lista para la jugada n y la lista entera de la mano.
std::string LineaDeJugada(int n);
std::vector<std::string> LineasGrabadora();

// Si la tecla de encendido puede encender ahora. Solo en la espera de una
// jugada con alguna hecha; no en la espera que sigue a un resultado de mano
// ya aceptado, donde la mano está anotada.
bool PuedeEncenderse();

void EnciendeGrabadora();
void ApagaGrabadora();
void RetrocedeJugada();
void AvanzaJugada();
void LlenaGrabadora();
// Restaurar partida en la posición que se ve.
void RestauraPartida();

// Ratón sobre el panel (coordenadas del panel). MueveEnGrabadora deja
// ZonaGrabadora y devuelve el número de pista de la tecla (0 fuera); cambia
// el puntero del panel cuando toca.
int MueveEnGrabadora(int x, int y);
void PulsaGrabadora(int x, int y);

// Clic en la lista: la selección se queda donde la puso la grabadora.
// Devuelve la línea a seleccionar (-1 ninguna).
int LineaTrasClic();
// Doble clic: la lista crece hacia arriba hasta el pie de la pantalla o
// vuelve a su sitio. Entra la posición actual, sale la nueva; primera es la
// línea que ha de quedar arriba (-1 sin cambio).
void GeometriaDobleClic(int arriba, int lineas, int seleccionada, int superior,
                        int& nuevoArriba, int& nuevoAlto, int& primera);
