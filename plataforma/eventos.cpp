// El núcleo de eventos: registro de ventanas, controles y temporizadores,
// reparto del ratón y el teclado, captura, modales y composición de la
// pantalla.
#include "plataforma/eventos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "plataforma/punteros.h"

namespace plataforma_interno {

namespace {

bool Dentro(int x, int y, int x0, int y0, int w, int h) {
  return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h;
}

Ventana* VentanaPrincipal() {
  for (Ventana* v : E().ventanas)
    if (v->EsVisible() && !v->EsModal()) return v;
  return nullptr;
}

void RenuevaPuntero() {
  if (auto f = E().PonPuntero) f();
}

}  // namespace

Estado& E() {
  // Nunca se libera: ventanas globales del juego pueden vivir hasta el final.
  static Estado* e = new Estado;
  return *e;
}

std::vector<Ventana*>& TodasVentanas() { return E().ventanas; }
bool PlataformaIniciada() { return E().iniciada; }

void RegistraVentana(Ventana* v) { E().ventanas.push_back(v); }

void OlvidaVentana(Ventana* v) {
  Estado& e = E();
  if (e.QuitaVentana) e.QuitaVentana(v);
  if (e.ventanaRaton == v) e.ventanaRaton = nullptr;
  e.ventanas.erase(std::remove(e.ventanas.begin(), e.ventanas.end(), v), e.ventanas.end());
  e.modales.erase(std::remove(e.modales.begin(), e.modales.end(), v), e.modales.end());
  if (e.capVentana == v) {
    e.capturado = false;
    e.capVentana = nullptr;
    e.capControl = nullptr;
  }
  if (e.clicVentana == v) e.clicVentana = nullptr, e.clicControl = nullptr;
}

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
  e.estadoTemp.erase(t);
}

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
  if (e.QuitaVentana) e.QuitaVentana(v);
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
  if (e.sinPantalla) return e.virtualMs;
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now() - e.inicio)
      .count();
}

[[noreturn]] void TerminaProceso(int estado) {
  if (E().modoPruebas) throw FinDelPrograma{estado};
  std::fflush(stdout);
  std::exit(estado);
}

bool Vive(Ventana* v) {
  auto& vs = E().ventanas;
  return v && std::find(vs.begin(), vs.end(), v) != vs.end();
}

bool Vive(Ventana* v, Control* c) {
  if (!Vive(v)) return false;
  if (!c) return true;
  const auto& cs = v->Controles();
  return std::find(cs.begin(), cs.end(), c) != cs.end();
}

Ventana* VentanaEn(int x, int y) {
  Estado& e = E();
  auto recibe = [&](Ventana* v) {
    return v->EsVisible() && !v->EsMinimizada() && Dentro(x, y, v->X, v->Y, v->Ancho, v->Alto);
  };
  Ventana* sistema = e.ventanaRaton;
  if (!e.modales.empty()) {
    Ventana* m = e.modales.back();
    if (sistema && sistema != m) return nullptr;
    return (m->EsVisible() && Dentro(x, y, m->X, m->Y, m->Ancho, m->Alto)) ? m : nullptr;
  }
  if (sistema) return recibe(sistema) ? sistema : nullptr;
  for (auto it = e.ventanas.rbegin(); it != e.ventanas.rend(); ++it)
    if (recibe(*it)) return *it;
  return nullptr;
}

Control* ControlEn(Ventana* v, int x, int y) {
  const auto& cs = v->Controles();
  for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
    Control* c = *it;
    if (c->Visible && Dentro(x - v->X, y - v->Y, c->X, c->Y, c->Ancho, c->Alto)) return c;
  }
  return nullptr;
}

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
    e.tragaSoltar = b;
    RenuevaPuntero();
    if (tema > 0) AbreAyuda(fichero, 1, tema);
    return;
  }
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
  if (!e.capturado) return;
  Ventana* v = e.capVentana;
  Control* c = e.capControl;
  bool fin = b == e.capBoton;
  if (fin) {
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
    bool doble = b == 1 && e.clicVentana == v && e.clicControl == c &&
                 ahora - e.clicMs <= 500 && std::abs(x - e.clicX) <= 4 &&
                 std::abs(y - e.clicY) <= 4;
    if (doble) {
      e.clicVentana = nullptr;
      e.clicControl = nullptr;
    } else if (b == 1) {
      e.clicMs = ahora;
      e.clicVentana = v;
      e.clicControl = c;
      e.clicX = x;
      e.clicY = y;
    }
    Llama(c ? c->AlClic : v->AlClic);
    if (doble && Vive(v, c)) Llama(c ? c->AlDobleClic : v->AlDobleClic);
  }
  RenuevaPuntero();
}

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
    EstadoTemporizador& s = e.estadoTemp[t];
    int intervalo = std::max(1, t->Intervalo);
    if (!t->Activo || t->Intervalo <= 0) {
      s.armado = false;
      continue;
    }
    if (!s.armado || s.intervalo != intervalo) {
      s.armado = true;
      s.intervalo = intervalo;
      s.vence = ahora + intervalo;
      continue;
    }
    if (ahora < s.vence || s.enCurso) continue;
    // Sin ráfagas de recuperación: el siguiente, un intervalo después.
    s.vence = ahora + intervalo;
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
    if (s.enCurso) continue;
    if (prox < 0 || s.vence < prox) prox = s.vence;
  }
  return prox;
}

}  // namespace plataforma_interno

using namespace plataforma_interno;

void TeclaEdicion(int codigo) {
  Ventana* v = VentanaTeclado();
  if (!v) return;
  Control* c = v->Foco;
  if (c && Vive(v, c) && c->Visible) c->RecibeTecla(codigo);
}

Ventana* VentanaModal() {
  const Estado& e = E();
  return e.modales.empty() ? nullptr : e.modales.back();
}

void PosicionRaton(int& x, int& y) {
  x = E().rx;
  y = E().ry;
}

namespace {

// Verdadero si la ventana, al componerse, tapa el lienzo entero con su imagen.
bool TapaLienzo(const Ventana& v, int ancho, int alto) {
  if (!v.EsVisible() || v.EsMinimizada()) return false;
  const int w = std::min(v.Ancho, v.Imagen.Ancho()), h = std::min(v.Alto, v.Imagen.Alto());
  return v.X <= 0 && v.Y <= 0 && v.X + w >= ancho && v.Y + h >= alto;
}

// Las ventanas en el orden en que se componen.
std::vector<Ventana*> OrdenComposicion() {
  const Estado& e = E();
  std::vector<Ventana*> orden;
  for (Ventana* v : e.ventanas)
    if (!v->EsModal()) orden.push_back(v);
  for (Ventana* v : e.modales) orden.push_back(v);
  return orden;
}

// Lo que queda debajo de una ventana que tapa el lienzo entero no se ve: ni
// se borra ni se compone. La primera del orden que se compone; 'tapado', si
// la tapa una.
std::size_t PrimeraQueSeVe(const std::vector<Ventana*>& orden, bool& tapado) {
  const Estado& e = E();
  for (std::size_t i = orden.size(); i-- > 0;)
    if (!orden[i]->EsModal() && TapaLienzo(*orden[i], e.ancho, e.alto)) {
      tapado = true;
      return i;
    }
  tapado = false;
  return 0;
}

}  // namespace

void ComponePantalla(Superficie& lienzo, bool conPuntero) {
  Estado& e = E();
  // Un lienzo nuevo ya está en negro; el de siempre se reutiliza.
  const bool nuevo = lienzo.Ancho() != e.ancho || lienzo.Alto() != e.alto;
  if (nuevo) lienzo = Superficie(e.ancho, e.alto);
  lienzo.QuitaRecorte();
  const std::vector<Ventana*> orden = OrdenComposicion();
  bool tapado = false;
  const std::size_t desde = PrimeraQueSeVe(orden, tapado);
  if (!nuevo && !tapado) lienzo.Caja(0, 0, e.ancho, e.alto, 0);
  for (std::size_t i = desde; i < orden.size(); ++i) orden[i]->Compone(lienzo);
  if (!conPuntero || e.rx < 0) return;
  const Puntero32& p = ImagenPuntero(PunteroVisible());
  int x0 = e.rx - p.hx, y0 = e.ry - p.hy;
  for (int y = 0; y < p.img.Alto; ++y)
    for (int x = 0; x < p.img.Ancho; ++x) {
      int lx = x0 + x, ly = y0 + y;
      if (lx < 0 || ly < 0 || lx >= e.ancho || ly >= e.alto) continue;
      lienzo.PonPixel(lx, ly,
                      Mezcla(lienzo.Pixel(lx, ly), p.img.Px[static_cast<std::size_t>(y) * p.img.Ancho + x]));
    }
}

namespace {

std::uint64_t Mezcla64(std::uint64_t h, std::uint64_t v) {
  return (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0x100000001b3ULL;
}

// La letra de un texto, para la firma de su control.
std::uint64_t FirmaLetra(const Fuente& f) {
  return std::hash<std::string>()(f.Cara) ^ std::uint64_t(f.Puntos * 100) ^ (f.Negrita << 20) ^
         (f.Cursiva << 21);
}

// Lo que dibuja un control aparte de su imagen: si cambia, se recompone
// entero. Los tipos que no se conocen aquí (controles propios de otros
// módulos) no se describen: se recomponen cada vez que algo cambia.
std::uint64_t FirmaControl(const Control* c, bool foco, bool& conocido) {
  std::hash<std::string> hs;
  std::uint64_t h = Mezcla64(reinterpret_cast<std::uintptr_t>(c), foco);
  const std::type_info& tipo = typeid(*c);
  conocido = true;
  if (tipo == typeid(Etiqueta)) {
    auto* t = static_cast<const Etiqueta*>(c);
    h = Mezcla64(h, hs(t->Texto) ^ t->ColorTexto ^ (std::uint64_t(t->ColorFondo) << 24));
    h = Mezcla64(h, t->FondoTransparente + 2 * t->Borde + 4 * t->Alineacion);
    h = Mezcla64(h, FirmaLetra(t->Letra));
  } else if (tipo == typeid(CajaTexto)) {
    auto* t = static_cast<const CajaTexto*>(c);
    h = Mezcla64(h, hs(t->Texto) ^ t->ColorTexto ^ (std::uint64_t(t->ColorFondo) << 24));
    h = Mezcla64(h, t->PosicionCursor * 8 + t->SoloLectura + 2 * t->VariasLineas);
    h = Mezcla64(h, FirmaLetra(t->Letra));
  } else if (tipo == typeid(Lista)) {
    auto* l = static_cast<const Lista*>(c);
    h = Mezcla64(h, l->NumLineas() * 131 + l->Seleccionada() * 7 + l->LineaSuperior);
    for (int i = 0; i < l->NumLineas(); ++i) h = Mezcla64(h, hs(l->Linea(i)));
    h = Mezcla64(h, l->ColorTexto ^ (std::uint64_t(l->ColorFondo) << 24) ^
                        (std::uint64_t(l->AltoLinea) << 50));
    h = Mezcla64(h, FirmaLetra(l->Letra));
  } else if (tipo == typeid(CajaImagen)) {
    auto* im = static_cast<const CajaImagen*>(c);
    h = Mezcla64(h, im->ConTransparente ^ (std::uint64_t(im->Transparente) << 1));
    h = Mezcla64(h, std::uint64_t(im->Imagen.Ancho()) << 32 ^ std::uint32_t(im->Imagen.Alto()));
  } else if (tipo == typeid(CajaDibujo)) {
    auto* d = static_cast<const CajaDibujo*>(c);
    h = Mezcla64(h, d->Borde ^ (std::uint64_t(d->Imagen.ColorFondo()) << 1));
    h = Mezcla64(h, std::uint64_t(d->Imagen.Ancho()) << 32 ^ std::uint32_t(d->Imagen.Alto()));
  } else {
    conocido = false;
  }
  return h;
}

// Lo que se presentó de cada ventana y control la última vez.
struct Visto {
  std::uint64_t Firma = 0;
  Zona Sitio;  // en el lienzo, ya recortado; vacío si no se veía
  unsigned long Vuelta = 0;
};

struct Cambios {
  std::unordered_map<const void*, Visto> vistos;
  unsigned long vuelta = 0;
  std::uint64_t generacion = 0;
  int ancho = 0, alto = 0;
};

Cambios& C() {
  static Cambios* c = new Cambios;
  return *c;
}

Zona Interseca(const Zona& a, const Zona& b) {
  const int x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
  const int x1 = std::min(a.X + a.Ancho, b.X + b.Ancho), y1 = std::min(a.Y + a.Alto, b.Y + b.Alto);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Vacia(const Zona& z) { return z.Ancho <= 0 || z.Alto <= 0; }

Zona Une(const Zona& a, const Zona& b) {
  if (Vacia(a)) return b;
  if (Vacia(b)) return a;
  const int x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
  const int x1 = std::max(a.X + a.Ancho, b.X + b.Ancho), y1 = std::max(a.Y + a.Alto, b.Y + b.Alto);
  return {x0, y0, x1 - x0, y1 - y0};
}

long Area(const Zona& z) { return Vacia(z) ? 0 : static_cast<long>(z.Ancho) * z.Alto; }

// Zonas que cambian: se juntan las que se solapan o cuya unión apenas
// añade; si son muchas, una sola que las cubre.
class Zonas {
 public:
  void Anade(Zona z) {
    if (Vacia(z)) return;
    for (std::size_t i = 0; i < z_.size();) {
      const Zona u = Une(z_[i], z);
      if (Area(u) <= Area(z_[i]) + Area(z) + 4096) {
        z = u;
        z_.erase(z_.begin() + static_cast<long>(i));
        i = 0;
        continue;
      }
      ++i;
    }
    z_.push_back(z);
    if (z_.size() > 16) {
      Zona u;
      for (const Zona& a : z_) u = Une(u, a);
      z_.assign(1, u);
    }
  }
  std::vector<Zona>& Lista() { return z_; }

 private:
  std::vector<Zona> z_;
};

// Compone una zona del lienzo como ComponePantalla, desde la ventana
// 'desde' del orden.
void ComponeZonaPantalla(Superficie& lienzo, const std::vector<Ventana*>& orden, std::size_t desde,
                         bool tapado, const Zona& z) {
  lienzo.QuitaRecorte();
  if (!tapado) lienzo.Caja(z.X, z.Y, z.Ancho, z.Alto, 0);
  for (std::size_t i = desde; i < orden.size(); ++i)
    orden[i]->ComponeZona(lienzo, z.X, z.Y, z.Ancho, z.Alto);
}

}  // namespace

std::vector<Zona> ComponeCambios(Superficie& lienzo, bool todo) {
  Estado& e = E();
  Cambios& c = C();
  const Zona pantalla{0, 0, e.ancho, e.alto};
  const bool nuevo = lienzo.Ancho() != e.ancho || lienzo.Alto() != e.alto;
  if (nuevo) lienzo = Superficie(e.ancho, e.alto);
  todo = todo || nuevo || c.ancho != e.ancho || c.alto != e.alto;
  c.ancho = e.ancho;
  c.alto = e.alto;
  const bool algoDibujado = Superficie::Generacion() != c.generacion;
  const unsigned long vuelta = ++c.vuelta;
  Zonas zonas;
  // Lo que había y lo que hay de un elemento; si cambió, las dos cosas.
  auto compara = [&](const void* clave, std::uint64_t firma, Zona sitio) {
    Visto& v = c.vistos[clave];
    const bool cambia = v.Vuelta != vuelta - 1 || v.Firma != firma || !(v.Sitio == sitio);
    if (cambia) {
      zonas.Anade(v.Sitio);
      zonas.Anade(sitio);
    }
    v.Firma = firma;
    v.Sitio = sitio;
    v.Vuelta = vuelta;
    return cambia;
  };
  // Lo dibujado en una imagen, llevado al lienzo dentro de 'sitio'.
  auto dibujado = [&](Superficie& imagen, int ox, int oy, const Zona& sitio, bool cuenta) {
    int x, y, w, h;
    if (imagen.TomaCambios(x, y, w, h) && cuenta) zonas.Anade(Interseca({ox + x, oy + y, w, h}, sitio));
  };
  const std::vector<Ventana*> orden = OrdenComposicion();
  for (std::size_t i = 0; i < orden.size(); ++i) {
    Ventana* v = orden[i];
    const bool vista = v->EsVisible() && !v->EsMinimizada();
    const Zona sitio = vista ? Interseca({v->X, v->Y, v->Ancho, v->Alto}, pantalla) : Zona{};
    std::uint64_t firma = Mezcla64(reinterpret_cast<std::uintptr_t>(v), i);
    firma = Mezcla64(firma, v->EsModal() * 2 + vista);
    const bool cambia = compara(v, firma, sitio);
    dibujado(v->Imagen, v->X, v->Y, sitio, vista && !cambia);
    const auto& controles = v->Controles();
    for (std::size_t k = 0; k < controles.size(); ++k) {
      Control* ct = controles[k];
      bool conocido = false;
      std::uint64_t fc = Mezcla64(FirmaControl(ct, v->Foco == ct, conocido), k);
      fc = Mezcla64(fc, ct->Visible);
      const Zona sc = vista && ct->Visible
                          ? Interseca({v->X + ct->X, v->Y + ct->Y, ct->Ancho, ct->Alto}, sitio)
                          : Zona{};
      const bool cambiaControl = compara(ct, fc, sc);
      const bool cuenta = vista && !cambia && !cambiaControl;
      if (auto* d = dynamic_cast<CajaDibujo*>(ct))
        dibujado(d->Imagen, v->X + ct->X, v->Y + ct->Y, sc, cuenta && conocido);
      else if (auto* im = dynamic_cast<CajaImagen*>(ct))
        dibujado(im->Imagen, v->X + ct->X, v->Y + ct->Y, sc, cuenta && conocido);
      if (cuenta && !conocido && algoDibujado) zonas.Anade(sc);
    }
  }
  // Lo que ya no existe deja ver lo de debajo.
  for (auto it = c.vistos.begin(); it != c.vistos.end();) {
    if (it->second.Vuelta != vuelta) {
      zonas.Anade(it->second.Sitio);
      it = c.vistos.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<Zona> resultado;
  long area = 0;
  for (const Zona& z : zonas.Lista()) area += Area(z);
  if (todo || area * 2 > Area(pantalla)) {
    resultado.push_back(pantalla);
  } else {
    resultado = zonas.Lista();
  }
  bool tapado = false;
  const std::size_t desde = PrimeraQueSeVe(orden, tapado);
  for (const Zona& z : resultado) ComponeZonaPantalla(lienzo, orden, desde, tapado, z);
  // Lo compuesto en el lienzo no cuenta como dibujo nuevo.
  int x, y, w, h;
  lienzo.TomaCambios(x, y, w, h);
  c.generacion = Superficie::Generacion();
  if (resultado.size() == 1 && Vacia(resultado[0])) resultado.clear();
  return resultado;
}

void SaleModoAyuda(Ventana& v) {
  v.modoAyuda_ = false;
}

void PideAyudaTecla() {
  Ventana* v = VentanaTeclado();
  if (!v) return;
  Control* c = Vive(v, v->Foco) ? v->Foco : nullptr;
  int tema = c ? (c->TemaTecla ? c->TemaTecla : c->TemaAyuda) : 0;
  if (tema > 0)
    AbreAyuda(v->FicheroAyuda, 1, tema);
  else
    Llama(v->AlAyuda);
}

void TeclaEspecial(int codigo) {
  if (codigo == TeclaAyuda)
    PideAyudaTecla();
  else if (codigo == TeclaTabAtras || codigo == TeclaVolver)
    Tecla(codigo);
  else
    TeclaEdicion(codigo);
}
