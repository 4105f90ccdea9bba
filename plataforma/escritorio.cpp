// Motor de escritorio sobre SDL: una ventana (a pantalla completa o no) con
// el lienzo escalado, o una ventana del sistema por ventana (ventanas
// propias); los eventos de SDL traducidos al lienzo y el puntero del
// sistema. Del lienzo solo se compone, escala y envía a la ventana lo que
// cambia: una ficha que viaja o un dibujo que se anima no presentan la
// pantalla entera (que con un OpenGL por software costaba un núcleo entero).
#include "plataforma/escritorio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "plataforma/escala.h"
#include "plataforma/eventos.h"
#include "plataforma/punteros.h"
#include "plataforma/sonido.h"
#include "plataforma/texto.h"
#include "plataforma/ventanas_propias.h"
#include "recursos/recursos.h"

namespace plataforma_interno {

namespace {

struct Escritorio {
  bool abierto = false;  // SDL iniciado
  SDL_Window* ventanaSdl = nullptr;
  Superficie lienzo;
  // Donde se ve el lienzo, en píxeles de la ventana; el resto, negro.
  SDL_Rect destino{0, 0, 0, 0};
  int anchoSalida = 0, altoSalida = 0;
  double escala = 1;
  Ampliacion ampliacion;
  std::vector<std::uint32_t> fila;  // la zona de la ventana, para convertirla
  bool forzarPresenta = true;
  std::map<std::string, SDL_Cursor*> cursoresSdl;
  Puntero cursorPuesto{TipoPuntero::Defecto, "?"};
};

Escritorio& D() {
  static Escritorio* d = new Escritorio;
  return *d;
}

// Destino del lienzo en una ventana de ow × oh, centrado, y su ampliación.
void PreparaDestino(int ow, int oh) {
  Escritorio& d = D();
  const Estado& e = E();
  d.anchoSalida = ow;
  d.altoSalida = oh;
  const int dwid = std::min(ow, static_cast<int>(std::lround(e.ancho * d.escala)));
  const int dhei = std::min(oh, static_cast<int>(std::lround(e.alto * d.escala)));
  d.destino = {(ow - dwid) / 2, (oh - dhei) / 2, dwid, dhei};
  d.ampliacion.Prepara(e.ancho, e.alto, dwid, dhei, d.escala);
}

// Lleva una zona del lienzo a la ventana; devuelve lo que ha tocado de ella.
SDL_Rect PresentaZona(SDL_Surface* s, const Zona& z) {
  Escritorio& d = D();
  const Color* px = std::as_const(d.lienzo).Pixeles().data();
  int x0, y0, x1, y1;  // en el destino, [x0, x1) × [y0, y1)
  d.ampliacion.Alcance(z.X, z.Y, z.Ancho, z.Alto, x0, y0, x1, y1);
  x1 = std::min(x1, d.destino.w), y1 = std::min(y1, d.destino.h);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  const bool directo = s->format->format == SDL_PIXELFORMAT_RGB888 ||
                       s->format->format == SDL_PIXELFORMAT_ARGB8888;
  char* salida = static_cast<char*>(s->pixels) + static_cast<std::size_t>(d.destino.y + y0) * s->pitch +
                 static_cast<std::size_t>(d.destino.x + x0) * s->format->BytesPerPixel;
  if (directo) {
    d.ampliacion.Zona(px, x0, y0, x1, y1, reinterpret_cast<std::uint32_t*>(salida), s->pitch / 4);
  } else {
    d.fila.resize(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
    d.ampliacion.Zona(px, x0, y0, x1, y1, d.fila.data(), x1 - x0);
    SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_ARGB8888, d.fila.data(), (x1 - x0) * 4,
                      s->format->format, salida, s->pitch);
  }
  return {d.destino.x + x0, d.destino.y + y0, x1 - x0, y1 - y0};
}

}  // namespace

void PonIcono(SDL_Window* w) {
  static ImagenAlfa ic;
  static const bool hay = [] {
    const Recurso* r = BuscaRecurso("IMAGEN", "Icono48");
    return r && DecodificaImagen(r->Datos, r->Tam, ic);
  }();
  if (!hay) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(ic.Px.data(), ic.Ancho, ic.Alto, 32,
                                                      ic.Ancho * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(w, s);
  SDL_FreeSurface(s);
}

namespace {

void PonCursorEscritorio() {
  Escritorio& d = D();
  if (!d.abierto) return;
  Puntero p = PunteroVisible();
  if (p == d.cursorPuesto) return;
  d.cursorPuesto = p;
  std::string clave = p.Tipo == TipoPuntero::Propio ? p.Nombre : "#" + std::to_string(int(p.Tipo));
  SDL_Cursor*& cur = d.cursoresSdl[clave];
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
        // El puntero crece como el lienzo, y por el mismo camino.
        const ImagenAlfa a = EscalaImagen(im.img, d.escala);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, a.Ancho, a.Alto, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
          SDL_LockSurface(s);
          for (int y = 0; y < a.Alto; ++y)
            std::memcpy(static_cast<char*>(s->pixels) + y * s->pitch,
                        a.Px.data() + static_cast<std::size_t>(y) * a.Ancho, a.Ancho * 4u);
          SDL_UnlockSurface(s);
          cur = SDL_CreateColorCursor(s, static_cast<int>(im.hx * d.escala),
                                      static_cast<int>(im.hy * d.escala));
          SDL_FreeSurface(s);
        }
      }
    }
    if (!cur) cur = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  }
  if (cur) SDL_SetCursor(cur);
}

void DeVentanaALienzo(int wx, int wy, int& x, int& y) {
  Escritorio& d = D();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(d.ventanaSdl, &ww, &wh);
  const int ow = d.anchoSalida, oh = d.altoSalida;
  double fx = ww > 0 ? double(ow) / ww : 1, fy = wh > 0 ? double(oh) / wh : 1;
  const Estado& e = E();
  x = static_cast<int>(std::floor((wx * fx - d.destino.x) * e.ancho / std::max(1, d.destino.w)));
  y = static_cast<int>(std::floor((wy * fy - d.destino.y) * e.alto / std::max(1, d.destino.h)));
}

// El punto de un evento de ratón en el lienzo; falso si no es de una
// ventana nuestra.
bool PuntoRaton(Uint32 ventana, int wx, int wy, int& x, int& y) {
  if (E().ventanasPropias) return PuntoVentanaPropia(ventana, wx, wy, x, y);
  DeVentanaALienzo(wx, wy, x, y);
  return true;
}

void Traduce(const SDL_Event& ev) {
  Estado& e = E();
  Escritorio& d = D();
  int x, y;
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      if (PuntoRaton(ev.motion.windowID, ev.motion.x, ev.motion.y, x, y)) RatonMueve(x, y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = ev.button.button == SDL_BUTTON_LEFT ? 1 : ev.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
      if (!b || !PuntoRaton(ev.button.windowID, ev.button.x, ev.button.y, x, y)) break;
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
      // Las demás teclas que no escriben (F2 a F12, mayúsculas, control,
      // Alt...) no llegan al juego.
      switch (ev.key.keysym.sym) {
        case SDLK_ESCAPE: Tecla(27); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Tecla(13); break;
        case SDLK_BACKSPACE: Tecla(8); break;
        case SDLK_TAB:
          if (ev.key.keysym.mod & KMOD_SHIFT)
            TeclaEspecial(TeclaTabAtras);
          else
            Tecla(9);
          break;
        case SDLK_F1: TeclaEspecial(TeclaAyuda); break;
        case SDLK_LEFT:
          TeclaEspecial(ev.key.keysym.mod & KMOD_ALT ? TeclaVolver : TeclaIzquierda);
          break;
        case SDLK_RIGHT: TeclaEspecial(TeclaDerecha); break;
        case SDLK_UP: TeclaEspecial(TeclaArriba); break;
        case SDLK_DOWN: TeclaEspecial(TeclaAbajo); break;
        case SDLK_PAGEUP: TeclaEspecial(TeclaRePag); break;
        case SDLK_PAGEDOWN: TeclaEspecial(TeclaAvPag); break;
        case SDLK_HOME: TeclaEspecial(TeclaInicio); break;
        case SDLK_END: TeclaEspecial(TeclaFin); break;
        case SDLK_DELETE: TeclaEspecial(TeclaSuprimir); break;
        default: break;
      }
      break;
    case SDL_MOUSEWHEEL: {
      // Con ventanas propias, la rueda va a la ventana que tiene el ratón.
      if (e.ventanasPropias) {
        if (!PuntoRaton(ev.wheel.windowID, ev.wheel.mouseX, ev.wheel.mouseY, x, y)) break;
        if (x != e.rx || y != e.ry) RatonMueve(x, y);
      }
      const int pasos = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? ev.wheel.y : -ev.wheel.y;
      RatonRueda(pasos);
      break;
    }
    case SDL_QUIT: CierraSistema(); break;
    case SDL_WINDOWEVENT:
      if (e.ventanasPropias) {
        EventoVentanaPropia(ev.window);
        break;
      }
      // La ventana vuelve a verse: todo se presenta de nuevo (el sistema puede
      // haber perdido lo que había en ella).
      if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
          ev.window.event == SDL_WINDOWEVENT_EXPOSED)
        RestauraVentanas();
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) CierraSistema();
      d.forzarPresenta = true;
      break;
    default: break;
  }
}

}  // namespace

void Presenta(bool forzar) {
  Escritorio& d = D();
  if (E().ventanasPropias && d.abierto) {
    PresentaVentanasPropias(forzar);
    PonCursorEscritorio();
    return;
  }
  if (!d.ventanaSdl) return;
  SDL_Surface* s = SDL_GetWindowSurface(d.ventanaSdl);
  if (!s) return;
  // La ventana puede haber cambiado de tamaño: todo de nuevo, con su borde.
  const bool otroTamano = s->w != d.anchoSalida || s->h != d.altoSalida;
  if (otroTamano) PreparaDestino(s->w, s->h);
  const bool todo = forzar || d.forzarPresenta || otroTamano;
  d.forzarPresenta = false;
  const std::vector<Zona> zonas = ComponeCambios(d.lienzo, todo);
  // El puntero cambia también sin que cambie la pantalla: al cerrarse un
  // diálogo vuelve el de la ficha que está bajo el ratón quieto.
  if (zonas.empty()) return PonCursorEscritorio();
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  std::vector<SDL_Rect> tocado;
  if (todo) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    tocado.push_back({0, 0, s->w, s->h});
  }
  for (const Zona& z : zonas) {
    const SDL_Rect r = PresentaZona(s, z);
    if (!todo && r.w > 0 && r.h > 0) tocado.push_back(r);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (!tocado.empty())
    SDL_UpdateWindowSurfaceRects(d.ventanaSdl, tocado.data(), static_cast<int>(tocado.size()));
  PonCursorEscritorio();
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

void IniciaEscritorio(int ancho, int alto) {
  Estado& e = E();
  Escritorio& d = D();
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Las señales de terminar las atiende la plataforma (sistema.cpp).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "No se puede abrir la pantalla: %s\n", SDL_GetError());
    std::exit(1);
  }
  d.abierto = true;
  SDL_DisplayMode modo;
  int dw = 800, dh = 600;
  if (SDL_GetDesktopDisplayMode(0, &modo) == 0) {
    dw = modo.w;
    dh = modo.h;
  }
  bool ventana = false;
  if (const char* v = std::getenv("ZELORINA_VENTANA")) ventana = std::string(v) == "1";
  int cw = ancho, ch = alto;
  // Ya validada al arrancar la plataforma.
  const double forzada = std::max(0.0, LeeEscala(std::getenv("ZELORINA_ESCALA")));
  if (e.ventanasPropias) {
    d.escala = IniciaVentanasPropias(forzada);
    AbreSonido();
    SDL_StartTextInput();
    e.PonPuntero = PonCursorEscritorio;
    return;
  }
  // A pantalla completa el lienzo se elige con la superficie de la ventana.
  Lienzo l;
  if (ventana) l = EligeLienzo(dw, dh, forzada, cw, ch, e.costeLienzo);
  const int ww = ventana ? std::max(1, static_cast<int>(std::lround(l.Ancho * l.Escala))) : dw;
  const int wh = ventana ? std::max(1, static_cast<int>(std::lround(l.Alto * l.Escala))) : dh;
  Uint32 banderas = (ventana ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) | SDL_WINDOW_ALLOW_HIGHDPI;
  d.ventanaSdl = SDL_CreateWindow("Zelorina 3.1", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  ww, wh, banderas);
  if (!d.ventanaSdl) {
    std::fprintf(stderr, "No se puede abrir la ventana: %s\n", SDL_GetError());
    std::exit(1);
  }
  PonIcono(d.ventanaSdl);
  // Se dibuja en la superficie de la ventana, sin tarjeta: así se le puede
  // enviar solo lo que cambia. Tiene los píxeles de verdad de la ventana (en
  // pantallas de alta densidad, más que su tamaño): la escala se elige con
  // ellos. En X11 la superficie se envía tal cual (memoria compartida, por
  // rectángulos); por omisión SDL la pasaría por una textura de OpenGL que se
  // presenta entera en cada cambio.
  const char* motor = SDL_GetCurrentVideoDriver();
  if (motor && std::string(motor) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* salida = SDL_GetWindowSurface(d.ventanaSdl);
  if (!salida) {
    std::fprintf(stderr, "No se puede dibujar en la ventana: %s\n", SDL_GetError());
    std::exit(1);
  }
  const int ow = salida->w, oh = salida->h;
  if (!ventana) {
    l = EligeLienzo(ow, oh, forzada, cw, ch, e.costeLienzo);
  } else if (ww > 0 && ow != ww) {
    l.Escala *= double(ow) / ww;
  }
  e.ancho = l.Ancho;
  e.alto = l.Alto;
  d.escala = l.Escala;
  PreparaDestino(ow, oh);
  d.lienzo = Superficie(l.Ancho, l.Alto);
  AbreSonido();
  SDL_StartTextInput();
  d.forzarPresenta = true;
  e.PonPuntero = PonCursorEscritorio;
}

void TerminaEscritorio() {
  Escritorio& d = D();
  for (auto& [n, c] : d.cursoresSdl)
    if (c) SDL_FreeCursor(c);
  d.cursoresSdl.clear();
  if (d.ventanaSdl) SDL_DestroyWindow(d.ventanaSdl);
  if (d.abierto) {
    TerminaVentanasPropias();
    SDL_Quit();
  }
  d.abierto = false;
  d.ventanaSdl = nullptr;
  d.anchoSalida = d.altoSalida = 0;
  d.cursorPuesto = Puntero{TipoPuntero::Defecto, "?"};
  E().PonPuntero = nullptr;
}

void EsperaEscritorio(int ms_max) {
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

void DuermeEscritorio(int ms) {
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

bool MinimizaEscritorio(Ventana* v) {
  if (E().ventanasPropias) return MinimizaVentanaPropia(v);
  Escritorio& d = D();
  if (!d.ventanaSdl) return false;
  SDL_MinimizeWindow(d.ventanaSdl);
  return true;
}

}  // namespace plataforma_interno

