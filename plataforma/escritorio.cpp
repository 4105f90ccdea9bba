// Motor de escritorio sobre SDL: una ventana (a pantalla completa o no) con
// el lienzo escalado, o una ventana del sistema por ventana (ventanas
// propias); los eventos de SDL traducidos al lienzo y el puntero del
// sistema.
#include "plataforma/escritorio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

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
  SDL_Renderer* render = nullptr;
  SDL_Texture* textura = nullptr;
  // Con escala fraccionaria: el lienzo ampliado por vecino más próximo al
  // entero siguiente, que luego se reduce suavizado a la pantalla.
  SDL_Texture* intermedia = nullptr;
  Superficie lienzo;
  SDL_Rect destino{0, 0, 0, 0};
  double escala = 1;
  std::uint64_t firmaPresentada = 0;
  bool forzarPresenta = true;
  std::map<std::string, SDL_Cursor*> cursoresSdl;
  Puntero cursorPuesto{TipoPuntero::Defecto, "?"};
};

Escritorio& D() {
  static Escritorio* d = new Escritorio;
  return *d;
}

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
      h = Mezcla64(h, c->Visible + 2 * (v->Foco == c));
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
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(d.ventanaSdl, &ww, &wh);
  SDL_GetRendererOutputSize(d.render, &ow, &oh);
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
        case SDLK_LEFT: TeclaEspecial(TeclaIzquierda); break;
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
  Estado& e = E();
  Escritorio& d = D();
  if (e.ventanasPropias && d.abierto) {
    PresentaVentanasPropias(forzar);
    PonCursorEscritorio();
    return;
  }
  if (!d.render) return;
  std::uint64_t f = FirmaPantalla();
  if (!forzar && !d.forzarPresenta && f == d.firmaPresentada) return;
  d.firmaPresentada = f;
  d.forzarPresenta = false;
  ComponePantalla(d.lienzo, false);
  SDL_UpdateTexture(d.textura, nullptr, d.lienzo.Pixeles().data(), e.ancho * 4);
  // Lo anterior no cuenta como dibujo nuevo.
  d.firmaPresentada = FirmaPantalla();
  SDL_SetRenderDrawColor(d.render, 0, 0, 0, 255);
  SDL_RenderClear(d.render);
  if (d.intermedia && SDL_SetRenderTarget(d.render, d.intermedia) == 0) {
    SDL_RenderCopy(d.render, d.textura, nullptr, nullptr);
    SDL_SetRenderTarget(d.render, nullptr);
    SDL_RenderCopy(d.render, d.intermedia, nullptr, &d.destino);
  } else {
    SDL_RenderCopy(d.render, d.textura, nullptr, &d.destino);
  }
  SDL_RenderPresent(d.render);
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
  Lienzo l = EligeLienzo(dw, dh, forzada, cw, ch);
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
  d.render = SDL_CreateRenderer(d.ventanaSdl, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!d.render) d.render = SDL_CreateRenderer(d.ventanaSdl, -1, SDL_RENDERER_SOFTWARE);
  if (!d.render) {
    std::fprintf(stderr, "No se puede dibujar en la ventana: %s\n", SDL_GetError());
    std::exit(1);
  }
  // La ventana puede tener más píxeles que su tamaño (pantallas de alta
  // densidad): la escala se elige con los píxeles de verdad.
  int ow = ww, oh = wh;
  SDL_GetRendererOutputSize(d.render, &ow, &oh);
  if (!ventana) {
    l = EligeLienzo(ow, oh, forzada, cw, ch);
  } else if (ww > 0 && ow != ww) {
    l.Escala *= double(ow) / ww;
  }
  e.ancho = l.Ancho;
  e.alto = l.Alto;
  d.escala = l.Escala;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  d.textura = SDL_CreateTexture(d.render, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                l.Ancho, l.Alto);
  const int dwid = std::min(ow, static_cast<int>(std::lround(l.Ancho * l.Escala)));
  const int dhei = std::min(oh, static_cast<int>(std::lround(l.Alto * l.Escala)));
  d.destino = {(ow - dwid) / 2, (oh - dhei) / 2, dwid, dhei};
  // Escala entera: cada píxel del lienzo, un cuadrado exacto. Fraccionaria
  // (hacia arriba): vecino más próximo al entero siguiente y de ahí, con
  // suavizado, a la pantalla, para que bordes y letras sigan nítidos.
  if (!l.Exacta() && l.Escala > 1 && SDL_RenderTargetSupported(d.render)) {
    const int k = static_cast<int>(std::ceil(l.Escala));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    d.intermedia = SDL_CreateTexture(d.render, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                     l.Ancho * k, l.Alto * k);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (d.intermedia) SDL_SetTextureScaleMode(d.intermedia, SDL_ScaleModeLinear);
  }
  if (d.textura) SDL_SetTextureScaleMode(d.textura, SDL_ScaleModeNearest);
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
  if (d.intermedia) SDL_DestroyTexture(d.intermedia);
  if (d.textura) SDL_DestroyTexture(d.textura);
  if (d.render) SDL_DestroyRenderer(d.render);
  if (d.ventanaSdl) SDL_DestroyWindow(d.ventanaSdl);
  if (d.abierto) {
    TerminaVentanasPropias();
    SDL_Quit();
  }
  d.abierto = false;
  d.intermedia = nullptr;
  d.textura = nullptr;
  d.render = nullptr;
  d.ventanaSdl = nullptr;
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

