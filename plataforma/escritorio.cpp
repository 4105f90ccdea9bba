// Lo común de los motores del escritorio sobre SDL: el vídeo, la traducción
// de los eventos de SDL al núcleo, las esperas bloqueadas en la cola y el
// puntero del sistema, que crece como el lienzo.
#include "plataforma/escritorio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plataforma/escala.h"
#include "plataforma/eventos.h"
#include "plataforma/punteros.h"
#include "plataforma/sonido.h"
#include "plataforma/texto.h"
#include "plataforma/x11.h"
#include "recursos/recursos.h"

namespace plataforma_interno {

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

double EscalaForzada() {
  const double variable = std::max(0.0, LeeEscala(std::getenv("ZELORINA_ESCALA")));
  return variable > 0 ? variable : EscalaPreferida();
}

MotorEscritorio::MotorEscritorio() {
  ToleraDespertarPerdido();
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Las señales de terminar las atiende la plataforma (sistema.cpp).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "No se puede abrir la pantalla: %s\n", SDL_GetError());
    std::exit(1);
  }
  // Sin pantalla de verdad SDL se conforma con una en memoria: el programa
  // correría a escondidas, con la carpeta de datos cerrada para el que se
  // arranque después en el escritorio.
  if (const char* motor = SDL_GetCurrentVideoDriver();
      motor && (std::strcmp(motor, "offscreen") == 0 || std::strcmp(motor, "dummy") == 0)) {
    SDL_Quit();
    std::fprintf(stderr,
                 "No hay ninguna pantalla donde abrir la ventana (ni DISPLAY ni "
                 "WAYLAND_DISPLAY): arranque el programa desde el escritorio. Sin pantalla "
                 "solo corre con un guion (ZELORINA_GUION).\n");
    std::exit(1);
  }
}

MotorEscritorio::~MotorEscritorio() {
  for (auto& [n, c] : cursores_)
    if (c) SDL_FreeCursor(c);
  SDL_Quit();
}

void MotorEscritorio::Listo() {
  AbreSonido();
  SDL_StartTextInput();
}

long long MotorEscritorio::AhoraMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               E().inicio)
      .count();
}

void MotorEscritorio::RenuevaPuntero() {
  Puntero p = PunteroVisible();
  if (p == cursorPuesto_) return;
  cursorPuesto_ = p;
  std::string clave = p.Tipo == TipoPuntero::Propio ? p.Nombre : "#" + std::to_string(int(p.Tipo));
  SDL_Cursor*& cur = cursores_[clave];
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
        // El puntero a la escala del dibujo: de su imagen más grande si la
        // tiene.
        const Puntero32& a = ImagenPuntero(p, escalaPuntero_);
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, a.img.Ancho, a.img.Alto, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
          SDL_LockSurface(s);
          for (int y = 0; y < a.img.Alto; ++y)
            std::memcpy(static_cast<char*>(s->pixels) + y * s->pitch,
                        a.img.Px.data() + static_cast<std::size_t>(y) * a.img.Ancho, a.img.Ancho * 4u);
          SDL_UnlockSurface(s);
          cur = SDL_CreateColorCursor(s, a.hx, a.hy);
          SDL_FreeSurface(s);
        }
      }
    }
    if (!cur) cur = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  }
  if (cur) SDL_SetCursor(cur);
}

void MotorEscritorio::Traduce(const SDL_Event& ev) {
  Estado& e = E();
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
      if (TeclaDelMotor(ev.key)) break;
      // Las demás teclas que no escriben (mayúsculas, control, Alt...) no
      // llegan al juego.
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
        default:
          if (ev.key.keysym.sym >= SDLK_F2 && ev.key.keysym.sym <= SDLK_F12)
            TeclaEspecial(TeclaFuncion(2 + static_cast<int>(ev.key.keysym.sym - SDLK_F2)));
          break;
      }
      break;
    case SDL_MOUSEWHEEL: {
      if (RuedaConPunto()) {
        if (!PuntoRaton(ev.wheel.windowID, ev.wheel.mouseX, ev.wheel.mouseY, x, y)) break;
        if (x != e.rx || y != e.ry) RatonMueve(x, y);
      }
      const int pasos = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? ev.wheel.y : -ev.wheel.y;
      RatonRueda(pasos);
      break;
    }
    case SDL_QUIT: CierraSistema(); break;
    case SDL_WINDOWEVENT: EventoVentana(ev.window); break;
    default: break;
  }
}

bool MotorEscritorio::Atiende() {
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

// El teclado que se quedó sin dueño no avisa: se mira de vez en cuando,
// desde las esperas y los bucles que solo procesan.
void MotorEscritorio::VigilaTeclado() {
  const long long ahora = AhoraMs();
  if (ahora - tecladoVisto_ < 200) return;
  tecladoVisto_ = ahora;
  RecuperaTecladoPerdido(VentanaDelTeclado());
}

void MotorEscritorio::Procesa() {
  VigilaTeclado();
  Atiende();
  Presenta(false);
}

void MotorEscritorio::Espera(int ms_max) {
  if (Atiende()) {
    Presenta(false);
    return;
  }
  Presenta(false);
  long long limite = std::max(0, ms_max);
  long long t = ProximoVencimiento();
  if (t >= 0) limite = std::min(limite, std::max(0LL, t - AhoraMs()));
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, static_cast<int>(limite))) Traduce(ev);
  VigilaTeclado();
  Atiende();
  Presenta(false);
}

void MotorEscritorio::Duerme(int ms) {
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

std::unique_ptr<Motor> CreaMotorEscritorio(ModoPantalla modo, int ancho, int alto) {
  if (modo != ModoPantalla::Lienzo) return CreaMotorVentanasPropias(modo == ModoPantalla::AyudaSola);
  return CreaMotorLienzo(ancho, alto);
}

}  // namespace plataforma_interno
