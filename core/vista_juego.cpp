/*
 * Builds one seat's picture of the game by copying from the global Juego: its own tiles and suit
 * order, the plays made so far, and the counts, rules and scores common to the table. Other hands
 * appear only as tile counts.
 */
#include "core/vista_juego.h"

#include <algorithm>

#include "core/estado.h"
#include "core/final.h"

VistaPublica VistaDelAsiento(int asiento) {
  const RegistroJuego& J = Juego;
  VistaPublica v;
  v.Asiento = static_cast<Entero>(asiento);
  // With a seat outside 1..4 the hand and suit order keep their initial values, while the rest is
  // still filled in.
  if (asiento >= 1 && asiento <= 4) {
    for (int s = 1; s <= 7; ++s) {
      v.Mano[s - 1][0] = J.Fichas[1][s][asiento];
      v.Mano[s - 1][1] = J.Fichas[2][s][asiento];
    }
    for (int k = 1; k <= 7; ++k) v.OrdenPalos[k] = J.OrdenPalos[k][asiento];
  }
  // NumJugada runs one ahead of the plays copied: 6 gives 5, and 0 gives -1, raised to 0. The
  // upper bound keeps k inside both arrays.
  const int hechas = std::clamp<int>(J.NumJugada - 1, 0,
                                     std::min<int>(MaxJugadasVista,
                                                   static_cast<int>(J.Jugadas.size()) - 1));
  v.NumJugadas = static_cast<Entero>(hechas);
  // Record 0 of J.Jugadas is skipped, so play k lands at index k - 1.
  for (int k = 1; k <= hechas; ++k) {
    const Jugada& r = J.Jugadas[static_cast<std::size_t>(k)];
    v.Jugadas[k - 1] = {r.Jugador, r.FichaA, r.FichaB, r.Lado};
  }
  for (int i = 1; i <= 4; ++i) {
    v.NumFichas[i] = J.NumFichas[i];
    v.TipoJuego[i] = J.TipoJuego[i];
    v.ClaseJugador[i] = J.ClaseJugador[i];
    v.Nivel[i] = J.Nivel[i];
  }
  v.Salidor = J.Salidor;
  v.Sentido = J.Sentido;
  v.NumMano = J.NumMano;
  v.PrimeraMano = J.PrimeraMano;
  v.TurnoSalida = J.TurnoSalida;
  v.CincoDobles = J.CincoDobles;
  v.SistemaAnotacion = J.SistemaAnotacion;
  v.PuntosGanador = J.PuntosGanador;
  v.EmpateGana = J.EmpateGana;
  v.EmpateSale = J.EmpateSale;
  v.PuntosPartida = J.PuntosPartida;
  // Los tanteos de las manos ya anotadas, sin la que se juega.
  TotalesHasta(J.NumMano - 1, v.TotalPareja1, v.TotalPareja2);
  v.UltimaParejaGanadora = J.UltimaParejaGanadora;
  return v;
}
