#include "core/bucle.h"

#include "core/azar.h"
#include "core/estado.h"
#include "core/final.h"
#include "core/presentacion.h"
#include "core/reparto.h"
#include "ia/eleccion.h"
#include "core/limpio.h"
#include "reglas/jugadas.h"

namespace {

enum class Arranque { Nueva, Continuada, SoloBucle };

void PreparaPartidaNueva() {
  SueltaManoPersona();
  Pres->PonCursorMesa(PunteroMesa::RelojArena);
  Juego.PartidaPendiente = true;
  Pres->LimpiaMesa();
  Pres->MuestraFlechas(false);
  OcultaContinuar();
  Juego.NumMano = 0;
  Juego.ManoAnotada = false;
  Juego.Salidor = 0;
  Juego.DuenoSeisDoble = 0;
  Juego.ManoEnCurso = false;
  for (RegistroMano& r : Juego.HistorialManos) {
    r.NombreSalidor.clear();  // sin construir un registro vacío por mano
    r.PuntosP1 = r.DecenasP1 = r.PuntosP2 = r.DecenasP2 = 0;
  }
  // Lo que la partida abandonada dejó a medias (una espera, el consejo del
  // tutor, un arrastre) no pasa a la nueva.
  Juego.EsperaLado = Juego.EsperaSalidor = Juego.PeticionTutor = false;
  Juego.EsperaTurno = false;
  Juego.ArrastreReparto = Juego.JugadaManual = false;
  // La revisión de una mano acabada (la grabadora apagada en su final y la
  // partida nueva pedida antes de volver al resultado) no pasa a la nueva:
  // su primera mano acabaría al llegar a aquel número de jugada.
  Juego.RevisionFinal = false;
  // Ni la grabadora encendida (pedida la partida nueva dentro de su marcha):
  // se apaga sin volver al presente, que ya no se juega.
  Juego.RetrocesoAuto = Juego.AvanceAuto = false;
  if (Juego.ListaGrabadoraVisible) {
    Juego.ListaGrabadoraVisible = Juego.GrabadoraOcupada = false;
    Juego.ZonaGrabadoraActiva = 0;
    Juego.LineaGrabadora = -1;
    Pres->QuitaGrabadora();
  }
  SiembraAzarReloj();
}

// La ficha que fijó el clic de la persona, si es de esta jugada y aún vale;
// si no, queda la que eligió EligeJugada, como tras pulsar Continuar.
bool ValeFichaPersona(int j) {
  return Juego.JugadaManual && Juego.JugadaPulsada == Juego.NumJugada &&
         FichaJugable(j, Juego.FichaPulsada);
}

// La ficha de la persona sustituye a la elegida.
void TomaFichaPersona(int j) {
  Pres->DisponibleBoton(4, false);
  const int s = Juego.FichaPulsada;
  Juego.JugadaA = Juego.Fichas[1][s][j];
  Juego.JugadaB = Juego.Fichas[2][s][j];
  Juego.JugadaLado = 1;
  const int e1 = Juego.Extremos[1], e2 = Juego.Extremos[2];
  const int a = Juego.JugadaA, b = Juego.JugadaB;
  if (e1 == e2) {
    if (a != e1) GiraJugada();
  } else if (((a == e1 && b == e2) || (a == e2 && b == e1)) && Juego.NumFichas[j] > 1) {
    Pres->PonCursorMesa(PunteroMesa::Flecha);
    Pres->MuestraFlechas(true);
    Juego.EsperaLado = true;
    EsperaMientras(Juego.EsperaLado);
    Pres->PonCursorMesa(PunteroMesa::RelojArena);
    Pres->MuestraFlechas(false);
    if (Juego.JugadaLado != 2) Juego.JugadaLado = 1;
  } else if (a == e2 || b == e2) {
    Juego.JugadaLado = 2;
  }
}

// La espera de antes de una jugada: EsperaTurno dura lo que ella, también
// si sale por una partida nueva.
void EsperaJugada() {
  struct Fin {
    ~Fin() { Juego.EsperaTurno = false; }
  } fin;
  Juego.EsperaTurno = true;
  Pres->TurnoEnEspera();
  EsperaMientras(Juego.EsperaContinuar);
}

void BuclePartida() {
  for (;;) {
    Juego.JugadaA = Juego.JugadaB = Juego.JugadaLado = SinPinta;
    TurnoSiguiente();
    AtiendeEventosDelBucle();
    AseguraJugadas(Juego.NumJugada > 39 ? std::max<int>(80, Juego.NumJugada) : 40);
    Pres->PonCursorMesa(PunteroMesa::Flecha);
    Pres->SenalaTurno();
    Juego.ModoOrdenar = Juego.ModoGirar = Juego.JugadaManual = false;
    const int j = Juego.JugadorActual;
    const bool manual = Juego.TipoJuego[j] == 2;
    Pres->DisponibleBoton(4, false);
    if (manual) Pres->DisponibleBoton(4, true);
    if (Juego.RevisionFinal || Juego.PausaJugadas == 1 || manual) {
      MuestraContinuar(Juego.Nombres[j]);
      EsperaJugada();
    }
    bool fin;
    if (Juego.RevisionFinal && Juego.NumJugada == Juego.FinGrabacion) {
      TurnoAnterior();
      fin = true;
    } else {
      // La grabadora puede haber restaurado otra posición durante la espera.
      const int actual = Juego.JugadorActual;
      Pres->PonCursorMesa(PunteroMesa::RelojArena);
      Pres->OcultaIndiTuto();
      // El que juega limpio piensa mientras dura la animación del otro.
      PensamientoLimpio limpio;
      const bool juegaLimpio = JuegaLimpioElAsiento(actual);
      if (juegaLimpio) limpio.Empieza();
      EligeJugada();
      if (ValeFichaPersona(actual))
        TomaFichaPersona(actual);
      else if (juegaLimpio)
        limpio.Termina();
      AplicaJugada();
      Pres->JugadaHecha();
      const bool iguales = Juego.Extremos[1] == Juego.Extremos[2];
      if (iguales) AnalizaPalo(Juego.Extremos[1]);
      fin = Juego.NumFichas[actual] == 0 || (iguales && Juego.PuestasPalo == 7);
    }
    if (!fin) continue;
    switch (TerminaMano()) {
      case TrasMano::Revision:
      case TrasMano::Siguiente:
        break;
      case TrasMano::Fin:
        return;
    }
  }
}

void Conduce(Arranque arranque) {
  struct Marca {
    Marca() { ++Conductores; }
    ~Marca() { --Conductores; }
  } marca;
  Juego.NuevaPartidaPedida = false;
  for (;;) {
    try {
      // El reparto de una partida nueva va sin rótulos de pistas, también el
      // de la que sustituye a una abandonada, cuya orden ya ha vuelto.
      if (arranque == Arranque::Nueva) {
        Juego.PistasPermitidas = false;
        PreparaPartidaNueva();
      }
      // Una partida guardada con la meta ya alcanzada (cortada en su final,
      // o un fichero editado) se termina sin repartir otra mano.
      if (arranque == Arranque::Continuada && PartidaDecidida()) {
        TerminaPartida();
        return;
      }
      if (arranque != Arranque::SoloBucle) RepartoMano();
      if (arranque == Arranque::Nueva) Juego.PistasPermitidas = true;
      BuclePartida();
      return;
    } catch (const PartidaAbandonada&) {
      Juego.NuevaPartidaPedida = false;
      arranque = Arranque::Nueva;
    }
  }
}

}  // namespace

void ComienzaPartida() {
  if (Conductores > 0) {
    Juego.NuevaPartidaPedida = true;
    return;
  }
  Conduce(Arranque::Nueva);
}

void ContinuaPartida() {
  if (Conductores > 0) return;
  Conduce(Arranque::Continuada);
}

void JuegaPartida() {
  if (Conductores == 0) {
    Conduce(Arranque::SoloBucle);
    return;
  }
  BuclePartida();
}
