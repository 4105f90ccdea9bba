// Simulador: partidas enteras entre cuatro automáticos, sin ventana ni pausas.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/presentacion.h"

// Entrada incorrecta (ajuste desconocido, valor fuera de rango...): salida 2.
struct ErrorEntrada : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Comprobación fallida con --verifica: salida 1.
struct Violacion : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Registro con los ajustes por defecto, compañeros, sentido y mesa de w × h.
void PreparaRegistro(int ancho = 800, int alto = 600);
// Pone un ajuste del registro por su nombre; valores separados por comas o
// blancos (uno, o cuatro para los de cada jugador).
void PonAjuste(const std::string& nombre, const std::vector<std::string>& valores);

// Comprueba que cada ficha está en un solo sitio y que los contadores y el
// recuento de fichas cuadran con las manos y las jugadas.
void VerificaEstado();
// Tras cada jugada, lo que esa jugada cambia: la mano de quien la hizo, su
// ficha en la mesa, el extremo y las cuentas. El resto, VerificaEstado al
// final de la mano.
void VerificaJugada();
// Retrocede la mano entera y la vuelve a avanzar: todo debe quedar igual.
void VerificaIdaYVuelta();

struct OpcionesPartidas {
  long Partidas = 1;
  std::uint64_t Semilla = 1;
  bool Verifica = false;
  // Cada mano entera en la línea de su partida: salidor, reparto, jugadas
  // y resultado, y los ajustes que las rigen.
  bool Detalle = false;
  // Repartos que prueba cada decisión del que juega limpio en cada silla
  // (0, los de siempre); sin tope de reloj, para que las partidas se repitan.
  int Muestras[5] = {};
  std::vector<std::pair<std::string, std::vector<std::string>>> Ajustes;
};

struct ResumenPartidas {
  long Partidas = 0, Manos = 0, Ganadas[3] = {};
  double Segundos = 0;
};

// La presentación sin mesa de las partidas simuladas: contesta que sí a
// todo menos a anotar en el histórico (el simulador no escribe ficheros),
// pulsa Continuar al momento y elige salidor por turno.
struct PresSinMesa : Presentacion {
  void EsperaEventos() override;
  void Mensaje(const std::string& titulo, const std::string& texto, int lineas,
               int tipo) override;
};

// Las sillas juegan con los presupuestos de o (y sin tope de reloj).
void PonPresupuestos(const int (&muestras)[5]);

// Juega las partidas; escribe una línea JSON por partida (si salida no es
// nula) y devuelve el resumen. Lanza Violacion o ErrorEntrada.
ResumenPartidas JuegaPartidas(const OpcionesPartidas& o, std::ostream* salida);
std::string JsonResumen(const ResumenPartidas& r);
