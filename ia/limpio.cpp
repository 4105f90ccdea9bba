/*
 * Plays a seat from a restricted view. EligeJugadaLimpia builds the current player's view, hands
 * it to the search with that seat's budget and a seed derived from the view, keeps the result for
 * the two getters and writes the chosen tile into the shared game record.
 */
#include "ia/limpio.h"

#include "core/azar.h"
#include "core/estado.h"
#include "ia/vista_juego.h"

Presupuesto PresupuestoAsiento[5] = {{}, {0, TopePorDefecto, nullptr}, {0, TopePorDefecto, nullptr},
                                     {0, TopePorDefecto, nullptr}, {0, TopePorDefecto, nullptr}};

namespace {
EleccionLimpia ultima;
long elecciones = 0;
}  // namespace

const EleccionLimpia& UltimaEleccionLimpia() { return ultima; }
long EleccionesLimpias() { return elecciones; }

EleccionLimpia EligeJugadaLimpia() {
  const int j = Juego.JugadorActual;
  const VistaPublica v = VistaDelAsiento(j);
  const EleccionLimpia r = EligeLimpia(v, PresupuestoAsiento[j], SemillaDeVista(v, SemillaBase()));
  ultima = r;
  ++elecciones;
  // With no candidates the record keeps the move it already held.
  if (r.NumCandidatas > 0) {
    Juego.JugadaA = r.A;
    Juego.JugadaB = r.B;
    Juego.JugadaLado = r.Lado;
  }
  return r;
}

bool JuegaLimpioElAsiento(int asiento) {
  return asiento >= 1 && asiento <= 4 && Juego.TipoJuego[asiento] != 2 &&
         Juego.ClaseJugador[asiento] == JuegaLimpio;
}
