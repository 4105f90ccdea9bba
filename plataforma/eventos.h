// Núcleo de eventos de la plataforma: el reloj, las ventanas y sus modales,
// el reparto de ratón y teclado a ventanas y controles, la captura del ratón
// y los temporizadores. No sabe de motores: el escritorio y el motor sin
// pantalla le entregan los eventos ya traducidos.
#pragma once

#include <chrono>
#include <functional>
#include <unordered_map>
#include <vector>

#include "plataforma/interno.h"
#include "plataforma/motor.h"

namespace plataforma_interno {

struct EstadoTemporizador {
  bool armado = false;
  long long vence = 0;
  int intervalo = 0;
  bool enCurso = false;
};

struct Estado {
  bool iniciada = false;
  bool modoPruebas = false;  // arrancado con IniciaGuion
  // El que corre: el escritorio (lienzo o ventanas propias) o el guion.
  std::unique_ptr<Motor> motor;
  int ancho = 800, alto = 600;
  std::function<double(int, int)> costeLienzo;  // de IniciaPlataforma

  // Reloj: virtual (ms) sin pantalla; real desde el arranque en escritorio.
  long long virtualMs = 0;
  std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();

  std::vector<Ventana*> ventanas;  // orden de apilado: la última, encima
  std::vector<Ventana*> modales;   // pila de MuestraModal
  unsigned long cierresModales = 0;  // cada modal que termina
  std::vector<Temporizador*> temporizadores;
  std::unordered_map<Temporizador*, EstadoTemporizador> estadoTemp;

  // Ratón.
  int rx = -1, ry = -1;
  bool capturado = false;
  Ventana* capVentana = nullptr;
  Control* capControl = nullptr;
  int capBoton = 0;
  int tragaSoltar = 0;  // botón cuya suelta se traga el modo de ayuda
  // Último clic, para el doble clic.
  long long clicMs = -1000000;
  Ventana* clicVentana = nullptr;
  Control* clicControl = nullptr;
  int clicX = 0, clicY = 0;

  // Con ventanas propias: la ventana cuya ventana del sistema recibió el
  // evento de ratón que se entrega. Solo ella puede recibirlo: en la
  // pantalla se solapan como las apile el sistema. nullptr con el lienzo.
  Ventana* ventanaRaton = nullptr;
};

long long AhoraMs();
// El fin del programa: el escritorio sale; en las pruebas se lanza para que
// un guion que se acaba antes de tiempo no pase por un éxito.
[[noreturn]] void TerminaProceso(int estado);

// Si la ventana (y el control, si se da) existe todavía.
bool Vive(Ventana* v);
bool Vive(Ventana* v, Control* c);
// Ventana que recibe el ratón en (x, y): con una modal abierta, solo ella.
Ventana* VentanaEn(int x, int y);
Control* ControlEn(Ventana* v, int x, int y);
// La que recibe el teclado.
Ventana* VentanaTeclado();

// Los manejadores se copian antes de llamarlos: pueden destruir su control.
void Llama(const AlRaton& f, int b, int x, int y);
void Llama(const std::function<void()>& f);

// Eventos ya traducidos al lienzo, de cualquiera de los dos motores.
void RatonMueve(int x, int y);
void RatonPulsa(int x, int y, int b);
void RatonSuelta(int x, int y, int b);
void Tecla(int codigo);
// La rueda del ratón donde está el puntero: pasos > 0 hacia abajo.
void RatonRueda(int pasos);
// El sistema cierra la ventana principal (o el programa, si no la tiene).
void CierraSistema();

// Llama a los temporizadores vencidos; verdadero si venció alguno.
bool VenceTemporizadores();
// Arma los temporizadores recién activados y da el próximo vencimiento
// (-1 si no hay ninguno activo).
long long ProximoVencimiento();

}  // namespace plataforma_interno
