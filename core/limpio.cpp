/*
 * Chooses moves for a seat from its public view alone, either at once or in a separate thread
 * while the table stays responsive. Each path takes the view of JugadorActual, derives a seed from
 * it and calls EligeLimpia; real choices then go through PonJugada, which writes the move into
 * Juego. PensamientoLimpio needs Empieza before Termina, and its destructor stops a search left
 * halfway.
 */
#include "core/limpio.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "core/azar.h"
#include "core/esperas.h"
#include "core/estado.h"
#include "core/presentacion.h"
#include "core/vista_juego.h"

// Zero samples means the seat has no setting of its own, and PresupuestoDe takes the number from
// its level.
Presupuesto PresupuestoAsiento[5] = {{}, {0, TopePorDefecto, nullptr}, {0, TopePorDefecto, nullptr},
                                     {0, TopePorDefecto, nullptr}, {0, TopePorDefecto, nullptr}};

namespace {
EleccionLimpia ultima;
long elecciones = 0;
}  // namespace

const EleccionLimpia& UltimaEleccionLimpia() { return ultima; }
long EleccionesLimpias() { return elecciones; }

namespace {

// A choice without candidates is still recorded and counted, but leaves the previous move in Juego
// untouched.
void PonJugada(const EleccionLimpia& r) {
  ultima = r;
  ++elecciones;
  if (r.NumCandidatas > 0) {
    Juego.JugadaA = r.A;
    Juego.JugadaB = r.B;
    Juego.JugadaLado = r.Lado;
  }
}

// Lo que piensa la silla de JugadorActual: sin tope de reloj si se piensa en
// el acto (sin pantalla el reloj es virtual y la partida debe repetirse).
Presupuesto PresupuestoDe(int j, bool aparte) {
  Presupuesto p = j >= 1 && j <= 4 ? PresupuestoAsiento[j] : Presupuesto{};
  if (p.Muestras <= 0 && j >= 1 && j <= 4) p.Muestras = MuestrasDeNivel(Juego.Nivel[j]);
  if (!aparte) p.TopeSegundos = 0;
  return p;
}

}  // namespace

EleccionLimpia EligeJugadaLimpia() {
  const int j = Juego.JugadorActual;
  const VistaPublica v = VistaDelAsiento(j);
  const EleccionLimpia r = EligeLimpia(v, PresupuestoDe(j, false), SemillaDeVista(v, SemillaBase()));
  PonJugada(r);
  return r;
}

// Advice writes the move into Juego but skips PonJugada, so the last choice and the counter stay
// as they were. It also ignores the seat's own budget.
EleccionLimpia ConsejoLimpio() {
  const int j = Juego.JugadorActual;
  const VistaPublica v = VistaDelAsiento(j);
  Presupuesto p{0, Pres->PiensaAparte() ? TopePorDefecto : 0, nullptr};
  const EleccionLimpia r = EligeLimpia(v, p, SemillaDeVista(v, SemillaBase()));
  if (r.NumCandidatas > 0) {
    Juego.JugadaA = r.A;
    Juego.JugadaB = r.B;
    Juego.JugadaLado = r.Lado;
  }
  return r;
}

struct PensamientoLimpio::Hilo {
  std::atomic<bool> parar{false}, hecho{false};
  EleccionLimpia r;
  std::thread t;
};

// The join must come before the delete: the thread still writes to this Hilo, and destroying a
// joinable std::thread ends the program.
PensamientoLimpio::~PensamientoLimpio() {
  if (!hilo_) return;
  hilo_->parar = true;
  hilo_->t.join();
  delete hilo_;
}

void PensamientoLimpio::Empieza() {
  const int j = Juego.JugadorActual;
  const VistaPublica v = VistaDelAsiento(j);
  // View and seed are taken here, before the thread starts, and it receives copies, so it does not
  // read Juego for them while the table handles events.
  const std::uint64_t semilla = SemillaDeVista(v, SemillaBase());
  if (!Pres->PiensaAparte()) {
    hecha_ = EligeLimpia(v, PresupuestoDe(j, false), semilla);
    return;
  }
  hilo_ = new Hilo;
  Presupuesto p = PresupuestoDe(j, true);
  p.Parar = &hilo_->parar;
  Hilo* h = hilo_;
  h->t = std::thread([h, v, p, semilla] {
    // The result is stored before hecho is raised; Termina reads it only after seeing the flag and
    // joining.
    h->r = EligeLimpia(v, p, semilla);
    h->hecho = true;
  });
}

EleccionLimpia PensamientoLimpio::Termina() {
  if (hilo_) {
    // La mesa sigue viva mientras tanto: se redibuja, contesta a su botones
    // y, si se pide, empieza otra partida (y el destructor para el hilo).
    while (!hilo_->hecho) {
      Pres->EsperaEventosHasta(5);
      AtiendeEventosDelBucle();
    }
    hilo_->t.join();
    hecha_ = hilo_->r;
    delete hilo_;
    // Left null so that the destructor does not join or delete again.
    hilo_ = nullptr;
  }
  PonJugada(hecha_);
  return hecha_;
}

bool JuegaLimpioElAsiento(int asiento) {
  return asiento >= 1 && asiento <= 4 && Juego.TipoJuego[asiento] != 2 &&
         Juego.ClaseJugador[asiento] == JuegaLimpio;
}
