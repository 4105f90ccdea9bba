#include "servidor/maquina.h"

#include "core/vista_juego.h"
#include "honesto/jugador.h"

int MuestrasDeSilla(const SillaMaquina& s) {
  return s.muestras > 0 ? s.muestras : MuestrasDeNivel(s.nivel);
}

VistaPublica VistaDeMaquina(int jugador, const SillaMaquina sillas[5]) {
  VistaPublica v = VistaDelAsiento(jugador);
  for (int i = 1; i <= 4; ++i) {
    const SillaMaquina& s = sillas[i];
    v.TipoJuego[i] = s.maquina ? 1 : 2;
    v.ClaseJugador[i] = s.maquina ? JuegaLimpio : 0;
    v.Nivel[i] = static_cast<Entero>(s.maquina ? s.nivel : 0);
  }
  return v;
}

EleccionMaquina EligeMaquina(int jugador, const SillaMaquina sillas[5], std::uint64_t semilla,
                             double topeSegundos) {
  const VistaPublica v = VistaDeMaquina(jugador, sillas);
  Presupuesto p;
  p.Muestras = MuestrasDeSilla(sillas[jugador]);
  p.TopeSegundos = topeSegundos;
  const EleccionLimpia r = EligeLimpia(v, p, SemillaDeVista(v, semilla));
  EleccionMaquina e;
  e.muestras = r.Muestras;
  if (r.NumCandidatas == 0 || !EsPinta(r.A)) return e;
  e.pasa = false;
  e.a = r.A;
  e.b = r.B;
  e.lado = r.Lado == 2 ? 2 : 1;
  return e;
}
