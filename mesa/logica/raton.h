// Ratón sobre la mesa: qué hay bajo el puntero y qué cambia en el registro
// cada pulsación, arrastre y suelta. Sin ventanas: la ventana dibuja, suena y
// pone los punteros según lo que estas funciones deciden.
#pragma once

#include "core/estado.h"

// Prueba de acierto sobre las cuatro manos; gana la última banda que
// contiene el punto. Deja JugadorRaton y, si alguna banda acierta, FichaRaton
// (0 entre fichas con la prueba estricta).
void LocalizaFicha(int x, int y, bool estricta);

// Si la ficha del hueco FichaRaton de JugadorActual se puede poner ahora
// (FichaJugable de reglas/jugadas.h).
bool ValidaFicha();

// La mano del jugador actual atiende a la persona: el bucle espera su
// jugada, es de una persona y nada la ha decidido aún (ni un clic, ni las
// flechas) ni la tapa (la grabadora, un reparto a mano).
bool TurnoDeLaPersona();

// Estado del ratón en (x, y). Quieto indica la última situación (nada que
// atender): el puntero se deja como lo puso el bucle.
struct EstadoRaton {
  Entero S = 0;
  bool Quieto = false;
};
EstadoRaton CalculaEstadoRaton(int x, int y);

// Guarda el estado en ModoRaton. Verdadero cuando hay que cambiar el
// puntero (solo al cambiar de estado).
bool CambiaModoRaton(const EstadoRaton& e);

// Qué hace una pulsación, mirando el estado ya calculado.
enum class AccionPulsacion {
  Ninguna,
  CambiaModo,        // botón derecho: normal, ordenar, girar
  TomaDeRejilla,     // reparto manual: coge una ficha del triángulo
  DevuelveARejilla,  // reparto manual: una ficha repartida vuelve
  EmpiezaOrden,      // arrastre para ordenar la mano
  GiraFicha,
  EligeSalidor,
};
AccionPulsacion DecidePulsacion(int boton);

// Cada acción sobre el registro; la ventana pone el dibujo y el sonido.
void CambiaModoDerecho();
void TomaDeRejilla();
// Devuelve al triángulo la ficha del hueco FichaRaton de JugadorRaton;
// deja en fila y columna la celda donde hay que dibujarla.
void DevuelveARejilla(int& fila, int& columna);
void EmpiezaArrastreOrden();
void GiraFichaRaton();
void EligeSalidorRaton();

// Lleva (x, y) dentro de la banda de la mano que se está ordenando.
void LimitaArrastreOrden(int& x, int& y);
// Ficha del triángulo arrastrada sobre (x, y): cae en la primera mano con
// sitio que toca. Verdadero si ha caído (JugadorRaton es esa mano).
bool DejaFichaReparto(int x, int y);
// Suelta fuera de toda mano: la ficha vuelve a su celda.
void SueltaReparto();
// Suelta del arrastre de orden con Pic_Mover en (izquierda, arriba).
void SueltaOrden(int izquierda, int arriba);
// Acaba el arrastre del reparto a mano: la ficha sigue en su celda.
// Verdadero si había arrastre.
bool DevuelveArrastreReparto();

// Clic en la mesa: pone la ficha elegida (JugadaManual) y la fija en
// FichaPulsada. Verdadero si ha puesto.
bool ClicMesa();
// Clic en una flecha: 1 derecha (extremo 1), 2 izquierda (extremo 2).
bool ClicFlecha(int lado);
