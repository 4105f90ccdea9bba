// El motor de la plataforma: reloj, cola de eventos, reparto a ventanas y
// controles, temporizadores, punteros, sonido y los dos motores (escritorio
// con SDL y sin pantalla con guion y reloj virtual).
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "plataforma/estandar.h"
#include "plataforma/interno.h"
#include "plataforma/texto.h"
#include "recursos/recursos.h"

using namespace plataforma_interno;

std::function<void(const std::string&)> AlVolcarEstado;
std::function<void()> AlCerrarPrograma;

namespace {

// Una orden del guion, ya leída.
struct Orden {
  enum Tipo { Espera, Mueve, Pulsa, Suelta, Clic, DobleClic, Tecla, Captura, Cierra, Vuelca, Fin };
  Tipo tipo = Fin;
  int x = 0, y = 0, boton = 1;
  long long ms = 0;
  std::vector<char32_t> teclas;
  int edicion = 0;  // una tecla de edición (TeclaIzquierda...)
  std::string fichero;
};

struct EstadoTemporizador {
  bool armado = false;
  long long vence = 0;
  int intervalo = 0;
  bool enCurso = false;
};

struct Puntero32 {
  bool ok = false;
  ImagenAlfa img;
  int hx = 0, hy = 0;
};

}  // namespace

namespace plataforma_interno {

struct Estado {
  bool iniciada = false;
  bool sinPantalla = false;
  bool modoPruebas = false;  // arrancado con IniciaGuion
  int ancho = 800, alto = 600;

  // Reloj: virtual (ms) sin pantalla; real desde el arranque en escritorio.
  long long virtualMs = 0;
  std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();

  std::vector<Ventana*> ventanas;  // orden de apilado: la última, encima
  std::vector<Ventana*> modales;   // pila de MuestraModal
  unsigned long cierresModales = 0;  // cada modal que termina
  std::vector<Temporizador*> temporizadores;
  std::unordered_map<Temporizador*, EstadoTemporizador> estadoTemp;

  // Guion.
  std::string nombreGuion;
  std::vector<Orden> guion;
  std::size_t siguiente = 0;
  long long tiempoSiguiente = 0;
  int etapaFin = 0;  // 1: entregado el fin del guion; 2: terminando
  long long tiempoFin = 0;

  // Ratón.
  int rx = -1, ry = -1;
  bool capturado = false;
  Ventana* capVentana = nullptr;
  Control* capControl = nullptr;
  int capBoton = 0;
  int tragaSoltar = 0;  // botón cuya suelta se traga el modo de ayuda
  // Último clic, para el doble clic.
  long long clicMs = -1000000;
  Ventana* clicVentana = nullptr;
  Control* clicControl = nullptr;
  int clicX = 0, clicY = 0;

  const void* ultimoSonido = nullptr;
  std::map<std::string, Puntero32> punteros;

  // Escritorio.
  SDL_Window* ventanaSdl = nullptr;
  SDL_Renderer* render = nullptr;
  SDL_Texture* textura = nullptr;
  Superficie lienzo;
  SDL_Rect destino{0, 0, 0, 0};
  double escala = 1;
  int k = 1;
  std::uint64_t firmaPresentada = 0;
  bool forzarPresenta = true;
  SDL_AudioDeviceID audio = 0;
  SDL_AudioSpec formatoAudio{};
  bool audioProbado = false;
  std::map<std::string, SDL_Cursor*> cursoresSdl;
  Puntero cursorPuesto{TipoPuntero::Defecto, "?"};
};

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

void MinimizaEscritorio() {
  Estado& e = E();
  if (e.ventanaSdl) SDL_MinimizeWindow(e.ventanaSdl);
}

}  // namespace plataforma_interno

namespace {

long long AhoraMs() {
  Estado& e = E();
  if (e.sinPantalla) return e.virtualMs;
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now() - e.inicio)
      .count();
}

// El fin del programa: el escritorio sale; en las pruebas se lanza para que
// un guion que se acaba antes de tiempo no pase por un éxito.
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

bool Dentro(int x, int y, int x0, int y0, int w, int h) {
  return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h;
}

// Ventana que recibe el ratón en (x, y): con una modal abierta, solo ella.
Ventana* VentanaEn(int x, int y) {
  Estado& e = E();
  if (!e.modales.empty()) {
    Ventana* m = e.modales.back();
    return (m->EsVisible() && Dentro(x, y, m->X, m->Y, m->Ancho, m->Alto)) ? m : nullptr;
  }
  for (auto it = e.ventanas.rbegin(); it != e.ventanas.rend(); ++it) {
    Ventana* v = *it;
    if (v->EsVisible() && !v->EsMinimizada() && Dentro(x, y, v->X, v->Y, v->Ancho, v->Alto))
      return v;
  }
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

Ventana* VentanaPrincipal() {
  for (Ventana* v : E().ventanas)
    if (v->EsVisible() && !v->EsModal()) return v;
  return nullptr;
}

// Los manejadores se copian antes de llamarlos: pueden destruir su control.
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

void PonCursorEscritorio();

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
  PonCursorEscritorio();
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
    PonCursorEscritorio();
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
  PonCursorEscritorio();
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
  PonCursorEscritorio();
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

void TeclaEdicion(int codigo) {
  Ventana* v = VentanaTeclado();
  if (!v) return;
  Control* c = v->Foco;
  if (c && Vive(v, c) && c->Visible) c->RecibeTecla(codigo);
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

// Arma los temporizadores recién activados y da el próximo vencimiento.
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

// --------------------------------------------------------------------------
// Punteros

const char* const kFlecha[] = {
    "X",          "XX",         "X.X",         "X..X",        "X...X",
    "X....X",     "X.....X",    "X......X",    "X.......X",   "X........X",
    "X.....XXXXX", "X..X..X",   "X.X X..X",    "XX  X..X",    "X    X..X",
    "     X..X",  "      X..X", "      X..X",  "       XX",
};
const char* const kFlechaAyuda[] = {
    "X",          "XX",          "X.X",         "X..X",        "X...X",
    "X....X",     "X.....X",     "X......X",    "X.......X",   "X........X",
    "X.....XXXXX", "X..X..X      XXXX", "X.X X..X    X....X", "XX  X..X    X.XX.X",
    "X    X..X      X..X", "     X..X    X..X", "      X..X   X.X",
    "      X..X   XXX", "       XX    X.X",
};
const char* const kReloj[] = {
    "XXXXXXXXXXX", "X.........X", " X.......X", " X.X.X.X.X", "  X.X.X.X",
    "   X.X.X",    "    X.X",     "    X.X",    "   X...X",   "  X..X..X",
    " X...X...X",  " X..X.X..X",  "X.X.X.X.X.X", "XXXXXXXXXXX",
};

Puntero32 DeDibujo(const char* const* filas, int n, int hx, int hy) {
  Puntero32 p;
  p.ok = true;
  p.hx = hx;
  p.hy = hy;
  int w = 0;
  for (int i = 0; i < n; ++i) w = std::max(w, static_cast<int>(std::strlen(filas[i])));
  p.img.Ancho = w;
  p.img.Alto = n;
  p.img.Px.assign(static_cast<std::size_t>(w) * n, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; filas[y][x]; ++x) {
      char c = filas[y][x];
      if (c == 'X') p.img.Px[static_cast<std::size_t>(y) * w + x] = 0xFF000000u;
      if (c == '.') p.img.Px[static_cast<std::size_t>(y) * w + x] = 0xFFFFFFFFu;
    }
  return p;
}

Puntero32 Prohibido() {
  Puntero32 p;
  p.ok = true;
  const int n = 21;
  p.hx = p.hy = n / 2;
  p.img.Ancho = p.img.Alto = n;
  p.img.Px.assign(n * n, 0);
  double c = n / 2.0 - 0.5;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy);
      bool anillo = r <= 10 && r >= 6.5, raya = r < 7 && std::abs(dx - dy) < 2.2;
      if (anillo || raya) p.img.Px[static_cast<std::size_t>(y) * n + x] = 0xFFCC0000u;
      else if (r <= 10.8 && r > 10) p.img.Px[static_cast<std::size_t>(y) * n + x] = 0xFF000000u;
    }
  return p;
}

// Un .cur: ICONDIR (tipo 2) con una entrada; su punto caliente está en la
// entrada y la imagen es PNG (o un DIB, que SDL_image sabe leer como CUR).
bool LeeCursor(const unsigned char* d, std::size_t tam, Puntero32& p) {
  auto u16 = [&](std::size_t o) { return static_cast<unsigned>(d[o] | (d[o + 1] << 8)); };
  auto u32 = [&](std::size_t o) {
    return static_cast<std::size_t>(d[o]) | (static_cast<std::size_t>(d[o + 1]) << 8) |
           (static_cast<std::size_t>(d[o + 2]) << 16) | (static_cast<std::size_t>(d[o + 3]) << 24);
  };
  if (!d || tam < 22 || u16(0) != 0 || u16(2) != 2 || u16(4) < 1) return false;
  p.hx = static_cast<int>(u16(10));
  p.hy = static_cast<int>(u16(12));
  std::size_t bytes = u32(14), ofs = u32(18);
  if (ofs >= tam || bytes > tam - ofs) return false;
  if (bytes >= 8 && std::memcmp(d + ofs, "\x89PNG", 4) == 0)
    p.ok = DecodificaImagen(d + ofs, bytes, p.img);
  else
    p.ok = DecodificaImagen(d, tam, p.img, "CUR");
  return p.ok;
}

const Puntero32& ImagenPuntero(const Puntero& pt) {
  Estado& e = E();
  std::string clave;
  switch (pt.Tipo) {
    case TipoPuntero::RelojArena: clave = "#reloj"; break;
    case TipoPuntero::Prohibido: clave = "#prohibido"; break;
    case TipoPuntero::Ayuda: clave = "#ayuda"; break;
    case TipoPuntero::Propio: clave = pt.Nombre; break;
    default: clave = "#flecha"; break;
  }
  auto it = e.punteros.find(clave);
  if (it != e.punteros.end()) return it->second;
  Puntero32 p;
  if (clave == "#flecha") {
    p = DeDibujo(kFlecha, 19, 0, 0);
  } else if (clave == "#reloj") {
    p = DeDibujo(kReloj, 14, 5, 7);
  } else if (clave == "#ayuda") {
    p = DeDibujo(kFlechaAyuda, 19, 0, 0);
  } else if (clave == "#prohibido") {
    p = Prohibido();
  } else if (const Recurso* r = BuscaRecurso("CURSOR", clave)) {
    LeeCursor(r->Datos, r->Tam, p);
  }
  if (!p.ok) return ImagenPuntero(Puntero::Estandar(TipoPuntero::Flecha));
  return e.punteros[clave] = std::move(p);
}

}  // namespace

Puntero PunteroVisible() {
  Estado& e = E();
  const Puntero flecha = Puntero::Estandar(TipoPuntero::Flecha);
  if (e.rx < 0) return flecha;
  if (PunteroPantalla() != TipoPuntero::Defecto) return Puntero::Estandar(PunteroPantalla());
  Ventana* v = nullptr;
  Control* c = nullptr;
  if (e.capturado && Vive(e.capVentana, e.capControl)) {
    v = e.capVentana;
    c = e.capControl;
  } else {
    v = VentanaEn(e.rx, e.ry);
    c = v ? ControlEn(v, e.rx, e.ry) : nullptr;
  }
  if (v && v->EnModoAyuda()) return Puntero::Estandar(TipoPuntero::Ayuda);
  if (c && c->Cursor.Tipo != TipoPuntero::Defecto) return c->Cursor;
  if (v && v->Cursor.Tipo != TipoPuntero::Defecto) return v->Cursor;
  return flecha;
}

void PosicionRaton(int& x, int& y) {
  x = E().rx;
  y = E().ry;
}

void ComponePantalla(Superficie& lienzo, bool conPuntero) {
  Estado& e = E();
  if (lienzo.Ancho() != e.ancho || lienzo.Alto() != e.alto) lienzo = Superficie(e.ancho, e.alto);
  lienzo.QuitaRecorte();
  lienzo.Caja(0, 0, e.ancho, e.alto, 0);
  for (Ventana* v : e.ventanas)
    if (!v->EsModal()) v->Compone(lienzo);
  for (Ventana* v : e.modales) v->Compone(lienzo);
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

// --------------------------------------------------------------------------
// Guion

std::string Recorta(std::string_view s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

bool LeeEntero(const std::string& t, long long minimo, long long maximo, long long& v) {
  if (t.empty()) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size() || t.size() > 12) return false;
  for (std::size_t j = i; j < t.size(); ++j)
    if (t[j] < '0' || t[j] > '9') return false;
  v = std::stoll(t);
  return v >= minimo && v <= maximo;
}

// Lee el guion; el error nombra la línea.
std::optional<std::string> LeeGuion(std::string_view texto, const std::string& nombre,
                                    std::vector<Orden>& ordenes) {
  std::size_t i = 0;
  int num = 0;
  long long espera = 0;
  while (i <= texto.size()) {
    std::size_t fin = texto.find('\n', i);
    std::string_view linea = texto.substr(i, fin == std::string_view::npos ? std::string_view::npos : fin - i);
    i = (fin == std::string_view::npos) ? texto.size() + 1 : fin + 1;
    ++num;
    std::string l = Recorta(linea);
    auto error = [&](const std::string& motivo) {
      return "Error en el guion " + nombre + ", línea " + std::to_string(num) + ": " + motivo +
             ": «" + l + "»";
    };
    if (l.empty() || l[0] == '#') continue;
    std::size_t esp = l.find_first_of(" \t");
    std::string orden = l.substr(0, esp);
    std::string resto = esp == std::string::npos ? "" : Recorta(l.substr(esp));
    for (char& c : orden) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Orden o;
    if (orden == "texto") {
      if (resto.empty() || resto[0] != '"') return error("el texto va entre comillas");
      std::string t;
      std::size_t j = 1;
      bool cerrado = false;
      for (; j < resto.size(); ++j) {
        if (resto[j] == '\\' && j + 1 < resto.size()) {
          t += resto[++j];
        } else if (resto[j] == '"') {
          cerrado = true;
          break;
        } else {
          t += resto[j];
        }
      }
      if (!cerrado) return error("faltan las comillas de cierre");
      std::string cola = Recorta(resto.substr(j + 1));
      if (!cola.empty() && cola[0] != '#') return error("sobra algo tras el texto");
      o.tipo = Orden::Tecla;
      o.teclas = DecodificaUtf8(t);
      o.ms = espera;
      espera = 0;
      ordenes.push_back(o);
      continue;
    }
    if (std::size_t h = resto.find('#'); h != std::string::npos && orden != "captura" &&
                                          orden != "vuelca")
      resto = Recorta(resto.substr(0, h));
    std::vector<std::string> args;
    {
      std::istringstream ss(resto);
      std::string a;
      while (ss >> a) args.push_back(a);
    }
    auto numeros = [&](std::size_t minimo, std::size_t maximo) -> std::optional<std::string> {
      if (args.size() < minimo) return error("faltan datos");
      if (args.size() > maximo) return error("sobran datos");
      return std::nullopt;
    };
    long long v = 0;
    const long long kCoord = 1000000;
    if (orden == "espera") {
      if (auto e = numeros(1, 1)) return e;
      if (!LeeEntero(args[0], 0, 100000000, v)) return error("milisegundos no válidos «" + args[0] + "»");
      espera += v;
      continue;
    } else if (orden == "mueve" || orden == "pulsa" || orden == "suelta" || orden == "clic" ||
               orden == "dobleclic") {
      bool conBoton = orden != "mueve" && orden != "dobleclic";
      if (auto e = numeros(2, conBoton ? 3 : 2)) return e;
      long long x, y;
      if (!LeeEntero(args[0], -kCoord, kCoord, x)) return error("coordenada no válida «" + args[0] + "»");
      if (!LeeEntero(args[1], -kCoord, kCoord, y)) return error("coordenada no válida «" + args[1] + "»");
      o.x = static_cast<int>(x);
      o.y = static_cast<int>(y);
      if (args.size() == 3) {
        if (!LeeEntero(args[2], 1, 2, v)) return error("el botón es 1 (izquierdo) o 2 (derecho)");
        o.boton = static_cast<int>(v);
      }
      o.tipo = orden == "mueve"    ? Orden::Mueve
               : orden == "pulsa"  ? Orden::Pulsa
               : orden == "suelta" ? Orden::Suelta
               : orden == "clic"   ? Orden::Clic
                                   : Orden::DobleClic;
    } else if (orden == "tecla") {
      if (auto e = numeros(1, 1)) return e;
      // Las teclas de edición van por su nombre.
      static const std::map<std::string, int> kEdicion = {
          {"izquierda", TeclaIzquierda}, {"derecha", TeclaDerecha}, {"inicio", TeclaInicio},
          {"fin", TeclaFin},             {"supr", TeclaSuprimir},   {"arriba", TeclaArriba},
          {"abajo", TeclaAbajo},         {"repag", TeclaRePag},     {"avpag", TeclaAvPag}};
      o.tipo = Orden::Tecla;
      if (auto ed = kEdicion.find(args[0]); ed != kEdicion.end()) {
        o.edicion = ed->second;
      } else {
        if (!LeeEntero(args[0], 1, 0x10FFFF, v)) return error("código de tecla no válido «" + args[0] + "»");
        o.teclas = {static_cast<char32_t>(v)};
      }
    } else if (orden == "captura" || orden == "vuelca") {
      if (resto.empty()) return error("falta el nombre del fichero");
      o.tipo = orden == "captura" ? Orden::Captura : Orden::Vuelca;
      o.fichero = resto;
    } else if (orden == "cierra") {
      if (auto e = numeros(0, 0)) return e;
      o.tipo = Orden::Cierra;
    } else {
      return error("orden desconocida «" + orden + "»");
    }
    o.ms = espera;
    espera = 0;
    ordenes.push_back(o);
  }
  Orden fin;
  fin.tipo = Orden::Fin;
  fin.ms = espera;
  ordenes.push_back(fin);
  return std::nullopt;
}

void Ejecuta(const Orden& o) {
  Estado& e = E();
  auto llevaRaton = [&] {
    if (e.rx != o.x || e.ry != o.y) RatonMueve(o.x, o.y);
  };
  switch (o.tipo) {
    case Orden::Mueve: RatonMueve(o.x, o.y); break;
    case Orden::Pulsa: llevaRaton(); RatonPulsa(o.x, o.y, o.boton); break;
    case Orden::Suelta: llevaRaton(); RatonSuelta(o.x, o.y, o.boton); break;
    case Orden::Clic:
      llevaRaton();
      RatonPulsa(o.x, o.y, o.boton);
      RatonSuelta(o.x, o.y, o.boton);
      break;
    case Orden::DobleClic:
      llevaRaton();
      for (int i = 0; i < 2; ++i) {
        RatonPulsa(o.x, o.y, 1);
        RatonSuelta(o.x, o.y, 1);
      }
      break;
    case Orden::Tecla:
      if (o.edicion) TeclaEdicion(o.edicion);
      for (char32_t c : o.teclas) Tecla(static_cast<int>(c));
      break;
    case Orden::Captura: {
      Superficie s;
      ComponePantalla(s, true);
      if (!s.GuardaPng(o.fichero))
        std::fprintf(stderr, "No se puede escribir la captura %s\n", o.fichero.c_str());
      break;
    }
    case Orden::Vuelca:
      if (AlVolcarEstado) {
        auto f = AlVolcarEstado;
        f(o.fichero);
      }
      break;
    case Orden::Cierra: CierraSistema(); break;
    case Orden::Fin:
      e.etapaFin = 1;
      e.tiempoFin = e.virtualMs;
      CierraSistema();
      break;
    case Orden::Espera: break;
  }
}

bool OrdenPendiente() {
  Estado& e = E();
  return e.siguiente < e.guion.size() && e.tiempoSiguiente <= e.virtualMs;
}

// El guion acabado y el programa aún esperando: termina.
void TerminaTrasGuion() {
  Estado& e = E();
  if (e.etapaFin >= 2) TerminaProceso(0);
  e.etapaFin = 2;
  Llama(AlCerrarPrograma);
  TerminaProceso(0);
}

// Entrega las órdenes del guion que tocan ya y los temporizadores vencidos.
bool AtiendeSinPantalla() {
  Estado& e = E();
  bool algo = false;
  // Cuando se cierra una modal, su MuestraModal debe volver antes de que se
  // entregue lo siguiente, como en una cola de verdad.
  unsigned long cierres = e.cierresModales;
  while (OrdenPendiente() && cierres == e.cierresModales) {
    // La espera de la orden siguiente cuenta desde que se entrega esta.
    const Orden o = e.guion[e.siguiente++];
    if (e.siguiente < e.guion.size())
      e.tiempoSiguiente = e.virtualMs + e.guion[e.siguiente].ms;
    algo = true;
    Ejecuta(o);
  }
  if (cierres != e.cierresModales) return true;
  if (VenceTemporizadores()) algo = true;
  if (e.etapaFin == 1 && e.virtualMs - e.tiempoFin > 10000) TerminaTrasGuion();
  return algo;
}

void EsperaSinPantalla(int ms_max) {
  Estado& e = E();
  if (AtiendeSinPantalla()) return;
  if (e.etapaFin >= 1) TerminaTrasGuion();
  long long limite = e.virtualMs + std::max(0, ms_max);
  long long prox = limite;
  if (e.siguiente < e.guion.size()) prox = std::min(prox, e.tiempoSiguiente);
  long long t = ProximoVencimiento();
  if (t >= 0) prox = std::min(prox, t);
  e.virtualMs = std::max(e.virtualMs, prox);
  AtiendeSinPantalla();
}

// --------------------------------------------------------------------------
// Escritorio

std::uint64_t Mezcla64(std::uint64_t h, std::uint64_t v) {
  return (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0x100000001b3ULL;
}

std::uint64_t FirmaPantalla() {
  Estado& e = E();
  std::uint64_t h = Mezcla64(0, Superficie::Generacion());
  std::hash<std::string> hs;
  auto ventana = [&](Ventana* v) {
    h = Mezcla64(h, reinterpret_cast<std::uintptr_t>(v));
    h = Mezcla64(h, static_cast<std::uint64_t>(v->X) << 32 ^ static_cast<std::uint32_t>(v->Y));
    h = Mezcla64(h, static_cast<std::uint64_t>(v->Ancho) << 32 ^ static_cast<std::uint32_t>(v->Alto));
    h = Mezcla64(h, v->EsVisible() * 2 + v->EsMinimizada());
    if (!v->EsVisible()) return;
    for (Control* c : v->Controles()) {
      h = Mezcla64(h, reinterpret_cast<std::uintptr_t>(c));
      h = Mezcla64(h, static_cast<std::uint64_t>(c->X) << 32 ^ static_cast<std::uint32_t>(c->Y));
      h = Mezcla64(h, static_cast<std::uint64_t>(c->Ancho) << 32 ^ static_cast<std::uint32_t>(c->Alto));
      h = Mezcla64(h, c->Visible);
      if (!c->Visible) continue;
      if (auto* t = dynamic_cast<Etiqueta*>(c)) {
        h = Mezcla64(h, hs(t->Texto) ^ t->ColorTexto ^ (std::uint64_t(t->ColorFondo) << 24));
        h = Mezcla64(h, t->FondoTransparente + 2 * t->Borde + 4 * t->Alineacion);
        h = Mezcla64(h, hs(t->Letra.Cara) ^ std::uint64_t(t->Letra.Puntos * 100) ^
                            (t->Letra.Negrita << 20) ^ (t->Letra.Cursiva << 21));
      } else if (auto* t = dynamic_cast<CajaTexto*>(c)) {
        h = Mezcla64(h, hs(t->Texto) ^ t->ColorTexto ^ (std::uint64_t(t->ColorFondo) << 24));
        h = Mezcla64(h, t->PosicionCursor * 4 + (v->Foco == c) * 2 + t->SoloLectura);
      } else if (auto* l = dynamic_cast<Lista*>(c)) {
        h = Mezcla64(h, l->NumLineas() * 131 + l->Seleccionada() * 7 + l->LineaSuperior);
        for (int i = 0; i < l->NumLineas(); ++i) h = Mezcla64(h, hs(l->Linea(i)));
        h = Mezcla64(h, l->ColorTexto ^ (std::uint64_t(l->ColorFondo) << 24));
      } else if (auto* im = dynamic_cast<CajaImagen*>(c)) {
        h = Mezcla64(h, im->ConTransparente ^ (std::uint64_t(im->Transparente) << 1));
      } else if (auto* d = dynamic_cast<CajaDibujo*>(c)) {
        h = Mezcla64(h, d->Borde);
      }
    }
  };
  for (Ventana* v : e.ventanas)
    if (!v->EsModal()) ventana(v);
  for (Ventana* v : e.modales) ventana(v);
  return h;
}

void PonCursorEscritorio() {
  Estado& e = E();
  if (!e.ventanaSdl) return;
  Puntero p = PunteroVisible();
  if (p == e.cursorPuesto) return;
  e.cursorPuesto = p;
  std::string clave = p.Tipo == TipoPuntero::Propio ? p.Nombre : "#" + std::to_string(int(p.Tipo));
  SDL_Cursor*& cur = e.cursoresSdl[clave];
  if (!cur) {
    // El de prohibido va dibujado: el del sistema en X11 es una calavera o
    // un aspa según el tema, no el círculo tachado.
    if (p.Tipo == TipoPuntero::RelojArena) {
      cur = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    } else if (p.Tipo == TipoPuntero::Propio || p.Tipo == TipoPuntero::Ayuda ||
               p.Tipo == TipoPuntero::Prohibido) {
      const Puntero32& im = ImagenPuntero(p);
      // Un recurso que falta deja la flecha (ImagenPuntero la devuelve).
      const Puntero32& flecha = ImagenPuntero(Puntero::Estandar(TipoPuntero::Flecha));
      if (&im != &flecha && im.img.Ancho > 0) {
        int k = std::max(1, static_cast<int>(e.escala + 0.5));
        int w = im.img.Ancho * k, h = im.img.Alto * k;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
          SDL_LockSurface(s);
          for (int y = 0; y < h; ++y) {
            auto* fila = reinterpret_cast<std::uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x)
              fila[x] = im.img.Px[static_cast<std::size_t>(y / k) * im.img.Ancho + x / k];
          }
          SDL_UnlockSurface(s);
          cur = SDL_CreateColorCursor(s, im.hx * k, im.hy * k);
          SDL_FreeSurface(s);
        }
      }
    }
    if (!cur) cur = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  }
  if (cur) SDL_SetCursor(cur);
}

void Presenta(bool forzar) {
  Estado& e = E();
  if (!e.render) return;
  std::uint64_t f = FirmaPantalla();
  if (!forzar && !e.forzarPresenta && f == e.firmaPresentada) return;
  e.firmaPresentada = f;
  e.forzarPresenta = false;
  ComponePantalla(e.lienzo, false);
  SDL_UpdateTexture(e.textura, nullptr, e.lienzo.Pixeles().data(), e.ancho * 4);
  // Lo anterior no cuenta como dibujo nuevo.
  e.firmaPresentada = FirmaPantalla();
  SDL_SetRenderDrawColor(e.render, 0, 0, 0, 255);
  SDL_RenderClear(e.render);
  SDL_RenderCopy(e.render, e.textura, nullptr, &e.destino);
  SDL_RenderPresent(e.render);
  PonCursorEscritorio();
}

void DeVentanaALienzo(int wx, int wy, int& x, int& y) {
  Estado& e = E();
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(e.ventanaSdl, &ww, &wh);
  SDL_GetRendererOutputSize(e.render, &ow, &oh);
  double fx = ww > 0 ? double(ow) / ww : 1, fy = wh > 0 ? double(oh) / wh : 1;
  x = static_cast<int>(std::floor((wx * fx - e.destino.x) / e.escala));
  y = static_cast<int>(std::floor((wy * fy - e.destino.y) / e.escala));
}

void Traduce(const SDL_Event& ev) {
  Estado& e = E();
  int x, y;
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      DeVentanaALienzo(ev.motion.x, ev.motion.y, x, y);
      RatonMueve(x, y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = ev.button.button == SDL_BUTTON_LEFT ? 1 : ev.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
      if (!b) break;
      DeVentanaALienzo(ev.button.x, ev.button.y, x, y);
      if (x != e.rx || y != e.ry) RatonMueve(x, y);
      if (ev.type == SDL_MOUSEBUTTONDOWN)
        RatonPulsa(x, y, b);
      else
        RatonSuelta(x, y, b);
      break;
    }
    case SDL_TEXTINPUT:
      for (char32_t c : DecodificaUtf8(ev.text.text)) Tecla(static_cast<int>(c));
      break;
    case SDL_KEYDOWN:
      switch (ev.key.keysym.sym) {
        case SDLK_ESCAPE: Tecla(27); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Tecla(13); break;
        case SDLK_BACKSPACE: Tecla(8); break;
        case SDLK_TAB: Tecla(9); break;
        case SDLK_F1: PideAyudaTecla(); break;
        case SDLK_LEFT: TeclaEdicion(TeclaIzquierda); break;
        case SDLK_RIGHT: TeclaEdicion(TeclaDerecha); break;
        case SDLK_HOME: TeclaEdicion(TeclaInicio); break;
        case SDLK_END: TeclaEdicion(TeclaFin); break;
        case SDLK_DELETE: TeclaEdicion(TeclaSuprimir); break;
        case SDLK_UP: TeclaEdicion(TeclaArriba); break;
        case SDLK_DOWN: TeclaEdicion(TeclaAbajo); break;
        case SDLK_PAGEUP: TeclaEdicion(TeclaRePag); break;
        case SDLK_PAGEDOWN: TeclaEdicion(TeclaAvPag); break;
        default: break;
      }
      break;
    case SDL_QUIT: CierraSistema(); break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN)
        RestauraVentanas();
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) CierraSistema();
      e.forzarPresenta = true;
      break;
    default: break;
  }
}

bool AtiendeEscritorio() {
  SDL_Event ev;
  bool algo = false;
  unsigned long cierres = E().cierresModales;
  while (cierres == E().cierresModales && SDL_PollEvent(&ev)) {
    algo = true;
    Traduce(ev);
  }
  if (cierres != E().cierresModales) return true;
  if (VenceTemporizadores()) algo = true;
  return algo;
}

void IniciaEscritorio() {
  Estado& e = E();
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "No se puede abrir la pantalla: %s\n", SDL_GetError());
    std::exit(1);
  }
  SDL_DisplayMode modo;
  int dw = 800, dh = 600;
  if (SDL_GetDesktopDisplayMode(0, &modo) == 0) {
    dw = modo.w;
    dh = modo.h;
  }
  bool ventana = false;
  if (const char* v = std::getenv("ZELORINA_VENTANA")) ventana = std::string(v) == "1";
  int cw = 0, ch = 0;
  if (const char* p = std::getenv("ZELORINA_PANTALLA")) {
    int a = 0, b = 0;
    if (std::sscanf(p, "%dx%d", &a, &b) == 2 && a >= 160 && b >= 120 && a <= 16384 && b <= 16384)
      cw = a, ch = b;
  }
  if (!cw) {
    int k = std::max(1, dh / 600);
    cw = dw / k;
    ch = dh / k;
  }
  e.ancho = cw;
  e.alto = ch;
  int ww = ventana ? std::min(cw, dw) : dw, wh = ventana ? std::min(ch, dh) : dh;
  if (ventana && (cw > dw || ch > dh)) {
    double f = std::min(double(dw) / cw, double(dh) / ch);
    ww = static_cast<int>(cw * f);
    wh = static_cast<int>(ch * f);
  }
  Uint32 banderas = ventana ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  e.ventanaSdl = SDL_CreateWindow("Zelorina 3.1", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  ww, wh, banderas | SDL_WINDOW_BORDERLESS * ventana * 0);
  if (!e.ventanaSdl) {
    std::fprintf(stderr, "No se puede abrir la ventana: %s\n", SDL_GetError());
    std::exit(1);
  }
  // El icono de la ventana, si está entre los recursos.
  if (const Recurso* r = BuscaRecurso("IMAGEN", "Icono48")) {
    ImagenAlfa ic;
    if (DecodificaImagen(r->Datos, r->Tam, ic)) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(ic.Px.data(), ic.Ancho, ic.Alto, 32,
                                                          ic.Ancho * 4, SDL_PIXELFORMAT_ARGB8888);
      if (s) {
        SDL_SetWindowIcon(e.ventanaSdl, s);
        SDL_FreeSurface(s);
      }
    }
  }
  e.render = SDL_CreateRenderer(e.ventanaSdl, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!e.render) e.render = SDL_CreateRenderer(e.ventanaSdl, -1, SDL_RENDERER_SOFTWARE);
  if (!e.render) {
    std::fprintf(stderr, "No se puede dibujar en la ventana: %s\n", SDL_GetError());
    std::exit(1);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  e.textura = SDL_CreateTexture(e.render, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, cw, ch);
  int ow = ww, oh = wh;
  SDL_GetRendererOutputSize(e.render, &ow, &oh);
  // Factor entero que cabe; si el lienzo es mayor que la pantalla, se encoge.
  int k = std::min(ow / cw, oh / ch);
  e.escala = k >= 1 ? k : std::min(double(ow) / cw, double(oh) / ch);
  e.k = std::max(1, k);
  int dwid = static_cast<int>(cw * e.escala), dhei = static_cast<int>(ch * e.escala);
  e.destino = {(ow - dwid) / 2, (oh - dhei) / 2, dwid, dhei};
  e.lienzo = Superficie(cw, ch);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    e.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &e.formatoAudio, 0);
  }
  SDL_StartTextInput();
  e.forzarPresenta = true;
}

}  // namespace

// --------------------------------------------------------------------------
// Interfaz pública

std::optional<std::string> IniciaGuion(std::string_view guion, int ancho, int alto) {
  TerminaPlataforma();
  Estado& e = E();
  std::vector<Orden> ordenes;
  e.nombreGuion = e.nombreGuion.empty() ? "(en memoria)" : e.nombreGuion;
  if (auto error = LeeGuion(guion, e.nombreGuion, ordenes)) {
    e.nombreGuion.clear();
    return error;
  }
  e.nombreGuion.clear();
  e.guion = std::move(ordenes);
  e.siguiente = 0;
  e.tiempoSiguiente = e.guion.empty() ? 0 : e.guion[0].ms;
  e.sinPantalla = true;
  e.modoPruebas = true;
  e.iniciada = true;
  e.ancho = std::max(1, ancho);
  e.alto = std::max(1, alto);
  return std::nullopt;
}

void IniciaPlataforma() {
  Estado& e = E();
  if (e.iniciada) return;
  int ancho = 800, alto = 600;
  if (const char* p = std::getenv("ZELORINA_PANTALLA")) {
    int a = 0, b = 0;
    if (std::sscanf(p, "%dx%d", &a, &b) == 2 && a >= 160 && b >= 120 && a <= 16384 && b <= 16384)
      ancho = a, alto = b;
  }
  const char* g = std::getenv("ZELORINA_GUION");
  if (g && *g) {
    std::ifstream f(g, std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "No se puede leer el guion %s\n", g);
      std::exit(2);
    }
    std::stringstream ss;
    ss << f.rdbuf();
    e.nombreGuion = g;
    if (auto error = IniciaGuion(ss.str(), ancho, alto)) {
      std::fprintf(stderr, "%s\n", error->c_str());
      std::exit(2);
    }
    E().modoPruebas = false;
    return;
  }
  e.sinPantalla = false;
  e.modoPruebas = false;
  e.iniciada = true;
  e.inicio = std::chrono::steady_clock::now();
  IniciaEscritorio();
}

void TerminaPlataforma() {
  Estado& e = E();
  if (e.audio) SDL_CloseAudioDevice(e.audio);
  for (auto& [n, c] : e.cursoresSdl)
    if (c) SDL_FreeCursor(c);
  e.cursoresSdl.clear();
  if (e.textura) SDL_DestroyTexture(e.textura);
  if (e.render) SDL_DestroyRenderer(e.render);
  if (e.ventanaSdl) {
    SDL_DestroyWindow(e.ventanaSdl);
    SDL_Quit();
  }
  e.audio = 0;
  e.textura = nullptr;
  e.render = nullptr;
  e.ventanaSdl = nullptr;
  e.iniciada = false;
  e.sinPantalla = false;
  e.modoPruebas = false;
  e.virtualMs = 0;
  e.guion.clear();
  e.siguiente = 0;
  e.etapaFin = 0;
  e.rx = e.ry = -1;
  e.capturado = false;
  e.capVentana = nullptr;
  e.capControl = nullptr;
  e.clicVentana = nullptr;
  e.clicControl = nullptr;
  e.clicMs = -1000000;
  e.tragaSoltar = 0;
  e.modales.clear();
  e.estadoTemp.clear();
  e.ultimoSonido = nullptr;
  e.cursorPuesto = Puntero{TipoPuntero::Defecto, "?"};
}

void SaleModoAyuda(Ventana& v) {
  v.modoAyuda_ = false;
}

void PideAyudaTecla() {
  Ventana* v = VentanaTeclado();
  if (!v || !v->Foco || !Vive(v, v->Foco)) return;
  int tema = v->Foco->TemaTecla ? v->Foco->TemaTecla : v->Foco->TemaAyuda;
  if (tema > 0) AbreAyuda(v->FicheroAyuda, 1, tema);
}

bool SinPantalla() { return E().sinPantalla; }
int AnchoPantalla() { return E().ancho; }
int AltoPantalla() { return E().alto; }
int PuntosPorPulgada() { return 96; }

double Reloj() { return AhoraMs() / 1000.0; }

void Duerme(int ms) {
  Estado& e = E();
  if (ms < 0) ms = 0;
  if (e.sinPantalla || !e.iniciada) {
    e.virtualMs += ms;
    return;
  }
  Presenta(false);
  long long fin = AhoraMs() + ms;
  // Se bombea la cola del sistema sin atenderla: los eventos esperan.
  for (;;) {
    SDL_PumpEvents();
    long long queda = fin - AhoraMs();
    if (queda <= 0) break;
    SDL_Delay(static_cast<Uint32>(std::min<long long>(queda, 20)));
  }
}

void ProcesaEventos() {
  Estado& e = E();
  if (!e.iniciada) return;
  if (e.sinPantalla) {
    // Un bucle que solo procesa también hace avanzar el reloj virtual.
    if (!AtiendeSinPantalla()) {
      ++e.virtualMs;
      AtiendeSinPantalla();
    }
    return;
  }
  AtiendeEscritorio();
  Presenta(false);
}

void EsperaEventos(int ms_max) {
  Estado& e = E();
  if (!e.iniciada) return;
  if (e.sinPantalla) {
    EsperaSinPantalla(ms_max);
    return;
  }
  if (AtiendeEscritorio()) {
    Presenta(false);
    return;
  }
  Presenta(false);
  long long limite = std::max(0, ms_max);
  long long t = ProximoVencimiento();
  if (t >= 0) limite = std::min(limite, std::max(0LL, t - AhoraMs()));
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, static_cast<int>(limite))) Traduce(ev);
  AtiendeEscritorio();
  Presenta(false);
}

void Refresca() {
  if (!E().sinPantalla) Presenta(false);
}

void ReproduceWav(const void* datos, std::size_t tam) {
  Estado& e = E();
  e.ultimoSonido = nullptr;
  if (e.audio) SDL_ClearQueuedAudio(e.audio);
  if (!datos || tam < 12 || tam > 0x7fffffff) return;
  SDL_RWops* rw = SDL_RWFromConstMem(datos, static_cast<int>(tam));
  if (!rw) return;
  SDL_AudioSpec formato;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &formato, &buf, &len)) return;
  e.ultimoSonido = datos;
  if (e.audio && !e.sinPantalla) {
    SDL_AudioCVT cvt;
    int r = SDL_BuildAudioCVT(&cvt, formato.format, formato.channels, formato.freq, e.formatoAudio.format,
                              e.formatoAudio.channels, e.formatoAudio.freq);
    if (r >= 0) {
      std::vector<Uint8> m(static_cast<std::size_t>(len) * std::max(1, cvt.len_mult));
      std::memcpy(m.data(), buf, len);
      cvt.buf = m.data();
      cvt.len = static_cast<int>(len);
      if (r == 0 || SDL_ConvertAudio(&cvt) == 0) {
        SDL_QueueAudio(e.audio, m.data(), static_cast<Uint32>(r == 0 ? len : cvt.len_cvt));
        SDL_PauseAudioDevice(e.audio, 0);
      }
    }
  }
  SDL_FreeWAV(buf);
}

const void* UltimoSonido() { return E().ultimoSonido; }

std::uint64_t SemillaAzar() {
  if (const char* s = std::getenv("ZELORINA_SEMILLA")) {
    char* fin = nullptr;
    unsigned long long v = std::strtoull(s, &fin, 10);
    if (fin && fin != s && *fin == 0) return v;
  }
  return static_cast<std::uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count() ^
      std::chrono::steady_clock::now().time_since_epoch().count());
}
