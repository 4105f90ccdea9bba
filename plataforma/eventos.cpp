// El núcleo de eventos: registro de ventanas, controles y temporizadores,
// reparto del ratón y el teclado, captura y modales. La composición de la
// pantalla está en composicion.cpp.
#include "plataforma/eventos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plataforma/punteros.h"

namespace plataforma_interno {

namespace {

// The range is half-open: with x0 = 10 and w = 5, x from 10 to 14 is inside and 15 is not, so two
// areas that touch do not both claim the shared edge. Zero width or height contains nothing.
bool Dentro(int x, int y, int x0, int y0, int w, int h) {
  return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h;
}

// Not stored but worked out at each call: the lowest window in the stack that is visible and not
// modal. VentanaMostrada moves windows to the end of that list, so showing one can change the
// answer. A minimized window still counts.
Ventana* VentanaPrincipal() {
  for (Ventana* v : E().ventanas)
    if (v->EsVisible() && !v->EsModal()) return v;
  return nullptr;
}

void RenuevaPuntero() {
  if (Motor* m = E().motor.get()) m->RenuevaPuntero();
}

}  // namespace

// Built on first use, so whoever registers during the initialisation of globals finds it ready,
// whatever the order.
Estado& E() {
  // Nunca se libera: ventanas globales del juego pueden vivir hasta el final.
  static Estado* e = new Estado;
  return *e;
}

std::vector<Ventana*>& TodasVentanas() { return E().ventanas; }
bool PlataformaIniciada() { return E().iniciada; }

void RegistraVentana(Ventana* v) { E().ventanas.push_back(v); }

// The state holds plain pointers, so every one that refers to the window must be dropped here:
// stack, modals, capture and last click. A new pointer field in Estado needs its line here too.
void OlvidaVentana(Ventana* v) {
  Estado& e = E();
  if (e.motor) e.motor->VentanaQuitada(v);
  if (e.ventanaRaton == v) e.ventanaRaton = nullptr;
  e.ventanas.erase(std::remove(e.ventanas.begin(), e.ventanas.end(), v), e.ventanas.end());
  e.modales.erase(std::remove(e.modales.begin(), e.modales.end(), v), e.modales.end());
  if (e.capVentana == v) {
    e.capturado = false;
    e.capVentana = nullptr;
    e.capControl = nullptr;
  }
  // Without this, a new window created at the same address could take its first click for the
  // second half of a double one.
  if (e.clicVentana == v) e.clicVentana = nullptr, e.clicControl = nullptr;
}

// Drops the capture and the pending double click that point to the control. A capture held by the
// bare window, with no control, stays as it was.
void OlvidaControl(Control* c) {
  Estado& e = E();
  if (e.capControl == c) {
    e.capturado = false;
    e.capVentana = nullptr;
    e.capControl = nullptr;
  }
  if (e.clicControl == c) e.clicVentana = nullptr, e.clicControl = nullptr;
}

void RegistraTemporizador(Temporizador* t) { E().temporizadores.push_back(t); }

void OlvidaTemporizador(Temporizador* t) {
  Estado& e = E();
  e.temporizadores.erase(std::remove(e.temporizadores.begin(), e.temporizadores.end(), t),
                         e.temporizadores.end());
  // The map is keyed by address: an entry left behind would hand its due time, or its enCurso
  // mark, to a later timer placed at the same address.
  e.estadoTemp.erase(t);
}

// Removing and adding again brings the window to the top without duplicating it. A modal already
// in its stack keeps its place there, because VentanaOcultada removes a single entry.
void VentanaMostrada(Ventana* v) {
  Estado& e = E();
  e.ventanas.erase(std::remove(e.ventanas.begin(), e.ventanas.end(), v), e.ventanas.end());
  e.ventanas.push_back(v);
  if (v->EsModal() && std::find(e.modales.begin(), e.modales.end(), v) == e.modales.end())
    e.modales.push_back(v);
  // Una ventana modal se queda el ratón: la pulsación que la abrió (un botón
  // cuyo manejador pregunta) no debe seguir capturada por debajo de ella.
  if (v->EsModal()) {
    e.capturado = false;
    e.capVentana = nullptr;
    e.capControl = nullptr;
  }
}

void VentanaOcultada(Ventana* v) {
  Estado& e = E();
  if (e.motor) e.motor->VentanaQuitada(v);
  // A modal hidden while EsModal() still holds keeps its place in the stack. Only once it has
  // stopped being modal does it leave, and cierresModales records that it ended.
  if (!v->EsModal()) {
    auto it = std::find(e.modales.begin(), e.modales.end(), v);
    if (it != e.modales.end()) {
      e.modales.erase(it);
      ++e.cierresModales;
    }
  }
  if (e.capVentana == v) {
    e.capturado = false;
    e.capVentana = nullptr;
    e.capControl = nullptr;
  }
}

long long AhoraMs() {
  Estado& e = E();
  if (e.motor) return e.motor->AhoraMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now() - e.inicio)
      .count();
}

// In test mode the exception unwinds through whatever handler is running, so a handler that
// catches everything would stop it. std::exit, in contrast, does not destroy the local objects of
// the callers.
[[noreturn]] void TerminaProceso(int estado) {
  if (E().modoPruebas) throw FinDelPrograma{estado};
  std::fflush(stdout);
  std::exit(estado);
}

// Compares addresses and never dereferences v, so it can be asked about a window that has already
// been destroyed, provided OlvidaVentana was called for it.
bool Vive(Ventana* v) {
  auto& vs = E().ventanas;
  return v && std::find(vs.begin(), vs.end(), v) != vs.end();
}

// The window is checked first because its list of controls is read next. A null control means the
// window itself and gives true.
bool Vive(Ventana* v, Control* c) {
  if (!Vive(v)) return false;
  if (!c) return true;
  const auto& cs = v->Controles();
  return std::find(cs.begin(), cs.end(), c) != cs.end();
}

// An open modal decides alone: a point outside it gives nullptr, not the window underneath.
// Without modals, the window named by ventanaRaton is the only candidate; failing that, the list
// is walked from the top down.
Ventana* VentanaEn(int x, int y) {
  Estado& e = E();
  auto recibe = [&](Ventana* v) {
    return v->EsVisible() && !v->EsMinimizada() && Dentro(x, y, v->X, v->Y, v->Ancho, v->Alto);
  };
  Ventana* sistema = e.ventanaRaton;
  if (!e.modales.empty()) {
    Ventana* m = e.modales.back();
    // The event came in through another system window, so it is dropped even if its coordinates
    // fall inside the modal.
    if (sistema && sistema != m) return nullptr;
    return (m->EsVisible() && Dentro(x, y, m->X, m->Y, m->Ancho, m->Alto)) ? m : nullptr;
  }
  if (sistema) return recibe(sistema) ? sistema : nullptr;
  for (auto it = e.ventanas.rbegin(); it != e.ventanas.rend(); ++it)
    if (recibe(*it)) return *it;
  return nullptr;
}

// Walks the list backwards, so the last control wins where two overlap. One that is hidden or has
// TomaRaton off lets the mouse through to those below. Control positions are relative to the
// window: with v->X = 100 and c->X = 10, x = 115 is tested as 15.
Control* ControlEn(Ventana* v, int x, int y) {
  const auto& cs = v->Controles();
  for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
    Control* c = *it;
    if (c->Visible && c->TomaRaton && Dentro(x - v->X, y - v->Y, c->X, c->Y, c->Ancho, c->Alto))
      return c;
  }
  return nullptr;
}

// The top modal gets the keyboard without checking whether it is visible; the other windows must
// be visible and not minimized.
Ventana* VentanaTeclado() {
  Estado& e = E();
  if (!e.modales.empty()) return e.modales.back();
  for (auto it = e.ventanas.rbegin(); it != e.ventanas.rend(); ++it)
    if ((*it)->EsVisible() && !(*it)->EsMinimizada()) return *it;
  return nullptr;
}

void Llama(const AlRaton& f, int b, int x, int y) {
  if (f) {
    AlRaton g = f;
    g(b, x, y);
  }
}
void Llama(const std::function<void()>& f) {
  if (f) {
    auto g = f;
    g();
  }
}

// During a capture the move goes to whoever got the press, even outside its area, so coordinates
// may be negative: window at 100, control at 10, x = 90 gives -20. The button passed is the
// captured one, or 0 without capture.
void RatonMueve(int x, int y) {
  Estado& e = E();
  e.rx = x;
  e.ry = y;
  if (e.capturado) {
    Ventana* v = e.capVentana;
    Control* c = e.capControl;
    if (!Vive(v, c)) {
      e.capturado = false;
    } else if (c) {
      Llama(c->AlMover, e.capBoton, x - v->X - c->X, y - v->Y - c->Y);
    } else {
      Llama(v->AlMover, e.capBoton, x - v->X, y - v->Y);
    }
  } else if (Ventana* v = VentanaEn(x, y)) {
    if (Control* c = ControlEn(v, x, y))
      Llama(c->AlMover, 0, x - v->X - c->X, y - v->Y - c->Y);
    else
      Llama(v->AlMover, 0, x - v->X, y - v->Y);
  }
  RenuevaPuntero();
}

void RatonPulsa(int x, int y, int b) {
  Estado& e = E();
  e.rx = x;
  e.ry = y;
  // Modo de ayuda: la pulsación es la pregunta, no llega a nadie.
  if (Ventana* v = e.capturado ? nullptr : VentanaEn(x, y); v && v->EnModoAyuda()) {
    Control* c = ControlEn(v, x, y);
    int tema = c ? c->TemaAyuda : 0;
    std::string fichero = v->FicheroAyuda;
    SaleModoAyuda(*v);
    // The help press captures nothing, but if another button is pressed before this one is
    // released, that release would reach the new target. RatonSuelta uses this mark to drop it.
    e.tragaSoltar = b;
    RenuevaPuntero();
    if (tema > 0) AbreAyuda(fichero, 1, tema);
    return;
  }
  // If the captured target no longer exists, the press goes on below and starts a new capture.
  if (e.capturado && Vive(e.capVentana, e.capControl)) {
    // Otro botón con uno ya pulsado: va al mismo destino.
    Ventana* v = e.capVentana;
    if (Control* c = e.capControl) {
      c->RecibePulsacion(b, x - v->X - c->X, y - v->Y - c->Y);
      Llama(c->AlPulsar, b, x - v->X - c->X, y - v->Y - c->Y);
    } else {
      Llama(v->AlPulsar, b, x - v->X, y - v->Y);
    }
    return;
  }
  Ventana* v = VentanaEn(x, y);
  if (!v) return;
  Control* c = ControlEn(v, x, y);
  // Set before calling the handlers: one that opens a modal or destroys the window clears these
  // fields, and writing them afterwards would revive a stale capture.
  e.capturado = true;
  e.capVentana = v;
  e.capControl = c;
  e.capBoton = b;
  if (c) {
    c->RecibePulsacion(b, x - v->X - c->X, y - v->Y - c->Y);
    Llama(c->AlPulsar, b, x - v->X - c->X, y - v->Y - c->Y);
  } else {
    Llama(v->AlPulsar, b, x - v->X, y - v->Y);
  }
  RenuevaPuntero();
}

void RatonSuelta(int x, int y, int b) {
  Estado& e = E();
  e.rx = x;
  e.ry = y;
  if (e.tragaSoltar == b) {
    e.tragaSoltar = 0;
    return;
  }
  // Happens, for instance, when the press handler opened a modal and VentanaMostrada took the
  // capture away: neither AlSoltar nor AlClic follows.
  if (!e.capturado) return;
  Ventana* v = e.capVentana;
  Control* c = e.capControl;
  // Only the button that began the capture ends it and can produce a click. Any other just sends
  // AlSoltar.
  bool fin = b == e.capBoton;
  if (fin) {
    // Released before the handlers run, so a press that arrives while one of them is still running
    // finds its own target.
    e.capturado = false;
    e.capVentana = nullptr;
    e.capControl = nullptr;
  }
  if (!Vive(v, c)) return;
  if (c)
    Llama(c->AlSoltar, b, x - v->X - c->X, y - v->Y - c->Y);
  else
    Llama(v->AlSoltar, b, x - v->X, y - v->Y);
  if (!fin || !Vive(v, c)) return;
  // Clic: soltar sobre lo mismo que se pulsó.
  Ventana* v2 = VentanaEn(x, y);
  Control* c2 = v2 ? ControlEn(v2, x, y) : nullptr;
  if (v2 == v && c2 == c) {
    long long ahora = AhoraMs();
    // After a click at 1000 ms on (50, 50), another at 1400 ms on (53, 48) is double: 400 ms, 3
    // and 2 pixels. At 1501 ms it would be a simple click.
    bool doble = b == 1 && e.clicVentana == v && e.clicControl == c &&
                 ahora - e.clicMs <= 500 && std::abs(x - e.clicX) <= 4 &&
                 std::abs(y - e.clicY) <= 4;
    if (doble) {
      // Forgetting the pair makes a third quick click start a new one instead of counting as
      // another double.
      e.clicVentana = nullptr;
      e.clicControl = nullptr;
    } else if (b == 1) {
      // Noted before AlClic: if that handler destroys the control, OlvidaControl can still clear
      // the pointer.
      e.clicMs = ahora;
      e.clicVentana = v;
      e.clicControl = c;
      e.clicX = x;
      e.clicY = y;
    }
    Llama(c ? c->AlClic : v->AlClic);
    // The second click sends AlClic as well, and AlDobleClic only if the target survived it.
    if (doble && Vive(v, c)) Llama(c ? c->AlDobleClic : v->AlDobleClic);
  }
  RenuevaPuntero();
}

// The window's AlTecla goes first and returns true to consume the key. Foco is read afterwards, so
// a focus change made there already applies to this same key.
void Tecla(int codigo) {
  Ventana* v = VentanaTeclado();
  if (!v) return;
  if (v->AlTecla) {
    auto f = v->AlTecla;
    if (f(codigo)) return;
  }
  if (!Vive(v)) return;
  Control* c = v->Foco;
  if (c && Vive(v, c) && c->Visible) c->RecibeTecla(codigo);
}

void RatonRueda(int pasos) {
  Estado& e = E();
  // The wheel uses the last recorded position; rx starts at -1, so before the first mouse event
  // there is nowhere to deliver it.
  if (pasos == 0 || e.rx < 0) return;
  Ventana* v = e.capturado && Vive(e.capVentana) ? e.capVentana : VentanaEn(e.rx, e.ry);
  if (!v) return;
  Control* c = ControlEn(v, e.rx, e.ry);
  if (c && c->AlRueda) {
    auto f = c->AlRueda;
    f(pasos);
  } else if (v->AlRueda) {
    auto f = v->AlRueda;
    f(pasos);
  }
}

// AlCerrarSistema replaces the exit: after it the process goes on, unless the handler ends it.
void CierraSistema() {
  Ventana* p = VentanaPrincipal();
  if (p && p->AlCerrarSistema) {
    auto f = p->AlCerrarSistema;
    f();
    return;
  }
  Llama(AlCerrarPrograma);
  TerminaProceso(0);
}

// --------------------------------------------------------------------------
// Temporizadores

bool VenceTemporizadores() {
  Estado& e = E();
  // Read once, so every timer in the pass is judged by the same instant.
  long long ahora = AhoraMs();
  bool alguno = false;
  // Copia: un manejador puede crear o destruir temporizadores.
  std::vector<Temporizador*> ts = e.temporizadores;
  for (Temporizador* t : ts) {
    auto vivo = [&] {
      return std::find(e.temporizadores.begin(), e.temporizadores.end(), t) !=
             e.temporizadores.end();
    };
    if (!vivo()) continue;
    // A new timer gets its entry here, unarmed. The reference dies if the handler destroys the
    // timer, hence the fresh lookup after the call.
    EstadoTemporizador& s = e.estadoTemp[t];
    int intervalo = std::max(1, t->Intervalo);
    if (!t->Activo || t->Intervalo <= 0) {
      s.armado = false;
      continue;
    }
    // Arming, or changing the interval, counts from now: due at 1100, changed to 250 at 1050, it
    // becomes 1300.
    if (!s.armado || s.intervalo != intervalo) {
      s.armado = true;
      s.intervalo = intervalo;
      s.vence = ahora + intervalo;
      continue;
    }
    if (ahora < s.vence || s.enCurso) continue;
    // Sin ráfagas de recuperación: el siguiente, un intervalo después.
    s.vence = ahora + intervalo;
    // If the handler runs a nested loop, this timer does not fire again inside itself, while the
    // others still do.
    s.enCurso = true;
    alguno = true;
    auto f = t->AlVencer;
    if (f) f();
    if (vivo()) e.estadoTemp[t].enCurso = false;
  }
  return alguno;
}

long long ProximoVencimiento() {
  Estado& e = E();
  long long ahora = AhoraMs(), prox = -1;
  for (Temporizador* t : e.temporizadores) {
    EstadoTemporizador& s = e.estadoTemp[t];
    if (!t->Activo || t->Intervalo <= 0) {
      s.armado = false;
      continue;
    }
    int intervalo = std::max(1, t->Intervalo);
    if (!s.armado || s.intervalo != intervalo) {
      s.armado = true;
      s.intervalo = intervalo;
      s.vence = ahora + intervalo;
    }
    // It cannot fire until its handler returns, so its due time would only wake a nested loop for
    // nothing. The result is an instant on the AhoraMs clock, possibly already past, not a delay.
    if (s.enCurso) continue;
    if (prox < 0 || s.vence < prox) prox = s.vence;
  }
  return prox;
}

}  // namespace plataforma_interno

using namespace plataforma_interno;

// Unlike Tecla, it does not consult AlTecla. Function keys skip the focused control and go to the
// window's AlTeclaEspecial, as do the rest when no visible control has the focus.
void TeclaEdicion(int codigo) {
  Ventana* v = VentanaTeclado();
  if (!v) return;
  Control* c = v->Foco;
  if (c && Vive(v, c) && c->Visible && !EsTeclaFuncion(codigo)) {
    c->RecibeTecla(codigo);
  } else if (v->AlTeclaEspecial) {
    auto f = v->AlTeclaEspecial;
    f(codigo);
  }
}

Ventana* VentanaModal() {
  const Estado& e = E();
  return e.modales.empty() ? nullptr : e.modales.back();
}

void PosicionRaton(int& x, int& y) {
  x = E().rx;
  y = E().ry;
}

void SaleModoAyuda(Ventana& v) {
  v.modoAyuda_ = false;
}

void PideAyudaTecla() {
  Ventana* v = VentanaTeclado();
  if (!v) return;
  Control* c = Vive(v, v->Foco) ? v->Foco : nullptr;
  // TemaTecla takes precedence: with 0 there and TemaAyuda 12, topic 12 opens. With both at 0 the
  // window's AlAyuda decides.
  int tema = c ? (c->TemaTecla ? c->TemaTecla : c->TemaAyuda) : 0;
  if (tema > 0)
    AbreAyuda(v->FicheroAyuda, 1, tema);
  else
    Llama(v->AlAyuda);
}

// The help key is resolved here and reaches no control. The two that go through Tecla can be
// consumed by the window's AlTecla before the focused control sees them.
void TeclaEspecial(int codigo) {
  if (codigo == TeclaAyuda)
    PideAyudaTecla();
  else if (codigo == TeclaTabAtras || codigo == TeclaVolver)
    Tecla(codigo);
  else
    TeclaEdicion(codigo);
}
