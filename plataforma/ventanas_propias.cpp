// El motor de ventanas propias: una ventana del sistema por cada ventana
// visible, sin marco si la ventana dibuja el suyo (los diálogos estándar, que se
// arrastran por su barra de título) y con el del gestor de ventanas si lo
// pide. La plataforma sigue pensando en una sola pantalla, la de verdad:
// cada ventana del sistema se pone en (X, Y) de su ventana y lo que el
// sistema cuenta de ella se pasa a esa pantalla.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "plataforma/escala.h"
#include "plataforma/escritorio.h"
#include "plataforma/estandar.h"
#include "plataforma/eventos.h"

namespace plataforma_interno {

namespace {

struct Propia {
  SDL_Window* sdl = nullptr;
  // Lo último que se pidió al sistema o que el sistema dijo, en la pantalla
  // de la plataforma.
  int x = 0, y = 0, ancho = 0, alto = 0;
  std::string titulo;
  std::vector<Color> vista;  // lo último que se puso en ella
};

struct Ventanas {
  double escala = 1;  // entera salvo a la escala del juego
  SDL_Rect pantalla{0, 0, 0, 0};  // la pantalla en el escritorio, en píxeles
  std::map<Ventana*, Propia> propias;
  Ventana* arriba = nullptr;  // la que recibió el teclado la última vez
  bool forzar = true;
};

// Las del motor que corre (solo hay uno).
Ventanas& P() {
  static Ventanas* p = new Ventanas;
  return *p;
}

// De la pantalla de la plataforma a píxeles del escritorio, y al revés.
int AEscritorio(int v) { return static_cast<int>(std::lround(v * P().escala)); }
int APlataforma(int a) { return static_cast<int>(std::floor(a / P().escala)); }

void Quita(Ventana* v) {
  Ventanas& p = P();
  auto it = p.propias.find(v);
  if (it == p.propias.end()) return;
  SDL_DestroyWindow(it->second.sdl);
  p.propias.erase(it);
  if (p.arriba == v) p.arriba = nullptr;
}

Ventana* DeId(Uint32 id) {
  for (auto& [v, w] : P().propias)
    if (SDL_GetWindowID(w.sdl) == id) return v;
  return nullptr;
}

// Nace oculta, para que el gestor de ventanas la vea ya con su título, su
// marco y, si es modal, sobre la de debajo.
bool Crea(Ventana* v, const Propia* debajo, Propia& w) {
  Ventanas& p = P();
  const Uint32 banderas = SDL_WINDOW_HIDDEN | (v->MarcoDelSistema ? 0 : SDL_WINDOW_BORDERLESS);
  w.sdl = SDL_CreateWindow(v->TituloEscritorio().c_str(), p.pantalla.x + AEscritorio(v->X),
                           p.pantalla.y + AEscritorio(v->Y), std::max(1, AEscritorio(v->Ancho)),
                           std::max(1, AEscritorio(v->Alto)), banderas);
  if (!w.sdl) {
    std::fprintf(stderr, "No se puede abrir la ventana %s: %s\n", v->Nombre.c_str(), SDL_GetError());
    return false;
  }
  PonIcono(w.sdl);
  if (debajo && v->EsModal()) SDL_SetWindowModalFor(w.sdl, debajo->sdl);
  w.x = v->X;
  w.y = v->Y;
  w.ancho = v->Ancho;
  w.alto = v->Alto;
  w.titulo = v->TituloEscritorio();
  SDL_ShowWindow(w.sdl);
  return true;
}

void Sincroniza(const Ventana* v, Propia& w) {
  Ventanas& p = P();
  if (std::string t = v->TituloEscritorio(); t != w.titulo) {
    w.titulo = t;
    SDL_SetWindowTitle(w.sdl, w.titulo.c_str());
  }
  if (v->Ancho != w.ancho || v->Alto != w.alto) {
    w.ancho = v->Ancho;
    w.alto = v->Alto;
    SDL_SetWindowSize(w.sdl, std::max(1, AEscritorio(w.ancho)), std::max(1, AEscritorio(w.alto)));
  }
  if (v->X != w.x || v->Y != w.y) {
    w.x = v->X;
    w.y = v->Y;
    SDL_SetWindowPosition(w.sdl, p.pantalla.x + AEscritorio(w.x), p.pantalla.y + AEscritorio(w.y));
  }
}

// Se compone cada vez y se pone solo si se ve distinta: así nada de lo que
// cambia en una ventana (un botón hundido, una lista que se desplaza) se
// queda sin verse, y son pocas y pequeñas.
void Pinta(const Ventana* v, Propia& w, bool forzar) {
  Superficie s(v->Ancho, v->Alto);
  v->Compone(s, 0, 0);
  if (!forzar && s.Pixeles() == w.vista) return;
  SDL_Surface* destino = SDL_GetWindowSurface(w.sdl);
  if (!destino) return;
  w.vista = s.Pixeles();
  SDL_Surface* origen = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Color*>(s.Pixeles().data()), s.AnchoPixeles(), s.AltoPixeles(), 32,
      s.AnchoPixeles() * 4, SDL_PIXELFORMAT_RGB888);
  if (!origen) return;
  // Dibujada ya a la escala de la pantalla: tal cual. Si el sistema le dio
  // otro tamaño, ampliada o reducida a él como el lienzo del juego.
  if (destino->w == origen->w && destino->h == origen->h) {
    SDL_BlitSurface(origen, nullptr, destino, nullptr);
  } else {
    const double k = std::min(double(destino->w) / origen->w, double(destino->h) / origen->h);
    Ampliacion a;
    a.Prepara(origen->w, origen->h, destino->w, destino->h, k);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(destino->w) * destino->h);
    a.Zona(s.Pixeles().data(), 0, 0, destino->w, destino->h, px.data(), destino->w);
    SDL_ConvertPixels(destino->w, destino->h, SDL_PIXELFORMAT_ARGB8888, px.data(), destino->w * 4,
                      destino->format->format, destino->pixels, destino->pitch);
  }
  SDL_FreeSurface(origen);
  SDL_UpdateWindowSurface(w.sdl);
}


class MotorVentanasPropias : public MotorEscritorio {
 public:
  explicit MotorVentanasPropias(bool escalaDelJuego);
  ~MotorVentanasPropias() override;
  void Presenta(bool forzar) override;
  bool Minimiza(Ventana& v) override;
  void VentanaQuitada(Ventana* v) override { Quita(v); }

 protected:
  bool PuntoRaton(Uint32 id, int x, int y, int& px, int& py) override;
  void EventoVentana(const SDL_WindowEvent& ev) override;
  bool RuedaConPunto() const override { return true; }
  SDL_Window* VentanaDelTeclado() override {
    auto it = P().propias.find(P().arriba);
    return it == P().propias.end() ? nullptr : it->second.sdl;
  }
};

// La pantalla de la plataforma es la de verdad, en píxeles de ventana, a una
// escala entera; o el lienzo que el juego tendría en ella, a su escala.
MotorVentanasPropias::MotorVentanasPropias(bool escalaDelJuego) {
  const double forzada = EscalaForzada();
  Ventanas& p = P();
  Estado& e = E();
  if (SDL_GetDisplayBounds(0, &p.pantalla) != 0) p.pantalla = {0, 0, 800, 600};
  if (escalaDelJuego) {
    const Lienzo l = EligeLienzo(p.pantalla.w, p.pantalla.h, forzada, 0, 0, e.costeLienzo);
    p.escala = l.Escala;
    e.ancho = l.Ancho;
    e.alto = l.Alto;
  } else {
    const int k = EscalaVentanas(p.pantalla.h, forzada);
    p.escala = k;
    e.ancho = std::max(1, p.pantalla.w / k);
    e.alto = std::max(1, p.pantalla.h / k);
  }
  // Cada ventana se dibuja a esta escala, con letras y dibujos a su tamaño.
  PonEscalaDibujo(FraccionDe(p.escala));
  p.escala = EscalaDibujo().Valor();
  p.forzar = true;
  // Cerrar la última ventana no es salir: lo decide quien la cierra.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Se pinta en la imagen de la ventana sin aceleración: con ella, SDL
  // rehace la ventana del sistema al pedirla y se pierde de quién es modal.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // El clic que activa una ventana también cuenta, como espera quien pulsa
  // un botón de un diálogo que no tenía el teclado.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  escalaPuntero_ = p.escala;
  Listo();
}

MotorVentanasPropias::~MotorVentanasPropias() {
  Ventanas& p = P();
  for (auto& [v, w] : p.propias) SDL_DestroyWindow(w.sdl);
  p.propias.clear();
  p.arriba = nullptr;
}

void MotorVentanasPropias::Presenta(bool forzar) {
  Estado& e = E();
  Ventanas& p = P();
  // Como se ven: las que no son modales en su orden y encima las modales.
  std::vector<Ventana*> vistas;
  auto anade = [&](Ventana* v) {
    if (v->EsVisible() && !v->EsMinimizada() && v->Ancho > 0 && v->Alto > 0) vistas.push_back(v);
  };
  for (Ventana* v : e.ventanas)
    if (!v->EsModal()) anade(v);
  for (Ventana* v : e.modales) anade(v);
  for (auto it = p.propias.begin(); it != p.propias.end();) {
    auto sigue = std::next(it);
    if (std::find(vistas.begin(), vistas.end(), it->first) == vistas.end()) Quita(it->first);
    it = sigue;
  }
  const bool repinta = forzar || p.forzar;
  p.forzar = false;
  const Propia* debajo = nullptr;
  for (Ventana* v : vistas) {
    auto it = p.propias.find(v);
    bool nueva = false;
    if (it == p.propias.end()) {
      Propia w;
      if (!Crea(v, debajo, w)) continue;
      it = p.propias.emplace(v, w).first;
      nueva = true;
    }
    Sincroniza(v, it->second);
    Pinta(v, it->second, repinta || nueva);
    debajo = &it->second;
  }
  // La de arriba recibe el teclado: sin gestor de ventanas nadie se lo daría.
  Ventana* arriba = vistas.empty() ? nullptr : vistas.back();
  if (arriba != p.arriba && p.propias.count(arriba)) {
    SDL_Window* w = p.propias[arriba].sdl;
    SDL_RaiseWindow(w);
    SDL_SetWindowInputFocus(w);
  }
  p.arriba = arriba;
  RenuevaPuntero();
}

bool MotorVentanasPropias::PuntoRaton(Uint32 id, int x, int y, int& px, int& py) {
  Estado& e = E();
  Ventanas& p = P();
  Ventana* v = DeId(id);
  e.ventanaRaton = v;
  if (e.capturado) {
    // Mientras se arrastra, la ventana se mueve bajo el ratón: su punto en
    // la pantalla no depende de dónde la haya dejado ya el sistema.
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    px = APlataforma(gx - p.pantalla.x);
    py = APlataforma(gy - p.pantalla.y);
    return true;
  }
  if (!v) return false;
  px = v->X + APlataforma(x);
  py = v->Y + APlataforma(y);
  return true;
}

void MotorVentanasPropias::EventoVentana(const SDL_WindowEvent& ev) {
  Ventanas& p = P();
  Ventana* v = DeId(ev.windowID);
  switch (ev.event) {
    case SDL_WINDOWEVENT_MOVED: {
      // El gestor de ventanas la puso en otro sitio (o la llevó la persona
      // por su marco): la plataforma la ve donde está.
      if (!v) break;
      Propia& w = p.propias[v];
      const int x = APlataforma(ev.data1 - p.pantalla.x);
      const int y = APlataforma(ev.data2 - p.pantalla.y);
      if (x == w.x && y == w.y) break;
      v->X = w.x = x;
      v->Y = w.y = y;
      break;
    }
    case SDL_WINDOWEVENT_CLOSE:
      // Cerrada con el gestor de ventanas: la que sabe cerrarse se cierra; un
      // diálogo, como con Escape, si es el que tiene el teclado (sin botón de
      // cancelar, o bajo una modal, nada); lo demás, como cerrar el programa.
      if (!v) break;
      if (v->AlCerrarSistema) {
        auto f = v->AlCerrarSistema;
        f();
      } else if (auto* d = dynamic_cast<VentanaDialogo*>(v)) {
        if (d->Cancelacion && VentanaTeclado() == d) d->Cancelacion->Acciona();
      } else {
        CierraSistema();
      }
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: p.forzar = true; break;
    default: break;
  }
}

bool MotorVentanasPropias::Minimiza(Ventana& v) {
  auto it = P().propias.find(&v);
  if (it == P().propias.end()) return false;
  SDL_MinimizeWindow(it->second.sdl);
  return true;
}

}  // namespace

std::unique_ptr<Motor> CreaMotorVentanasPropias(bool escalaDelJuego) {
  return std::make_unique<MotorVentanasPropias>(escalaDelJuego);
}

}  // namespace plataforma_interno
