/*
 * Builds the compact hand the rules engine works on by copying the state in progress out of the
 * global game record. Scalars and tables are copied as they stand, then the opening moves and each
 * seat's slots are converted. The record itself is not modified.
 */
#include "ia/motor_juego.h"

#include <cstring>

#include "core/estado.h"

ManoBits ManoDelJuego(int hechas) {
  const RegistroJuego& J = Juego;
  ManoBits m;
  m.Recuento = J.Recuento;
  std::memcpy(m.SaberPalo, J.SaberPalo, sizeof m.SaberPalo);
  std::memcpy(m.NumFichas, J.NumFichas, sizeof m.NumFichas);
  std::memcpy(m.Companero, J.Companero, sizeof m.Companero);
  std::memcpy(m.Nivel, J.Nivel, sizeof m.Nivel);
  std::memcpy(m.OrdenPalos, J.OrdenPalos, sizeof m.OrdenPalos);
  std::memcpy(m.CuentaPalo, J.CuentaPalo, sizeof m.CuentaPalo);
  std::memcpy(m.Extremos, J.Extremos, sizeof m.Extremos);
  std::memcpy(m.FichasExtremo, J.FichasExtremo, sizeof m.FichasExtremo);
  m.Sentido = J.Sentido;
  m.NumJugada = J.NumJugada;
  m.NumMano = J.NumMano;
  m.PrimeraMano = J.PrimeraMano;
  m.TurnoSalida = J.TurnoSalida;
  m.PuntosGanador = J.PuntosGanador;
  m.EmpateGana = J.EmpateGana;
  m.Salidor = J.Salidor;
  m.JugadorActual = J.JugadorActual;
  // Las jugadas 1 y 2, si ya están hechas.
  if (hechas >= 1 && J.Jugadas.size() > 1) {
    m.SalidaA = J.Jugadas[1].FichaA;
    m.SalidaB = J.Jugadas[1].FichaB;
  }
  if (hechas >= 2 && J.Jugadas.size() > 2) {
    m.SegundaLado = J.Jugadas[2].Lado;
    m.SegundaB = J.Jugadas[2].FichaB;
  }
  for (int j = 1; j <= 4; ++j) {
    m.Huecos[j][0] = -1;
    m.Giradas[j] = 0;
    for (int s = 1; s <= 7; ++s) {
      const int a = J.Fichas[1][s][j], b = J.Fichas[2][s][j];
      const bool vale = EsPinta(a) && EsPinta(b);
      m.Huecos[j][s] = static_cast<signed char>(vale ? NumeroFicha(a, b) : -1);
      // Bit set when the smaller half comes first: 2-5 sets it, 5-2 and doubles do not.
      if (vale && a < b) m.Giradas[j] |= 1u << NumeroFicha(a, b);
    }
  }
  return m;
}
