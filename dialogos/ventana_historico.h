// Ventana del histórico de partidas jugadas: la carpeta de anillas con su
// hoja pautada, ocho partidas por hoja, la más reciente primero; las esquinas
// de la hoja pasan a la siguiente (más antigua) y a la anterior.
#pragma once

#include <string>
#include <vector>

#include "core/historico.h"

class Ventana;

inline constexpr int PartidasPorHoja = 8;
// La ventana lee del final del histórico como mucho estas partidas: un
// fichero enorme no detiene la mesa ni llena la memoria, y el pie lo dice.
inline constexpr int PartidasLeidas = 10000;

// Modal: vuelve cuando se cierra con su puerta. Lee el histórico al abrirse.
void MuestraHistorico();
// La ventana abierta, o nullptr (para las pruebas y los guiones).
Ventana* VentanaHistorico();
// Hoja que enseña la ventana abierta (1 = las más recientes) y cuántas hay.
int HojaHistorico();
int HojasHistorico();

// Partidas de la hoja n (desde 1), la más reciente primero, de las leídas en
// el orden del fichero (la más antigua primero). Fuera de las hojas, ninguna.
std::vector<EntradaHistorico> PartidasDeHoja(const std::vector<EntradaHistorico>& todas,
                                             int hoja);
// Número de hojas: al menos una, aunque esté vacía.
int NumeroHojas(int partidas);

// Textos de una partida en su franja: fecha, hora, ganadores, perdedores,
// puntos de cada pareja y la meta de la partida.
struct TextosPartida {
  std::string Fecha, Hora, Ganadores, Perdedores, PuntosGanadores, PuntosPerdedores, Meta;
};
TextosPartida TextosDePartida(const EntradaHistorico& e);
