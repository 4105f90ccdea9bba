// El motor del lienzo: todas las ventanas de la plataforma compuestas en un
// lienzo, escalado a una ventana del sistema a pantalla completa o, con
// ZELORINA_VENTANA=1, en una ventana normal que cabe en el área de trabajo y
// se puede agrandar (F11 o Alt+Intro pasan de una a otra). Del lienzo solo
// se compone, escala y envía a la ventana lo que cambia: una ficha que viaja
// o un dibujo que se anima no presentan la pantalla entera (que con un
// OpenGL por software costaba un núcleo entero).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/escala.h"
#include "plataforma/escritorio.h"
#include "plataforma/eventos.h"

namespace plataforma_interno {

namespace {

class MotorLienzo : public MotorEscritorio {
 public:
  MotorLienzo(int ancho, int alto);
  ~MotorLienzo() override {
    if (ventanaSdl_) SDL_DestroyWindow(ventanaSdl_);
  }
  void Presenta(bool forzar) override;
  bool Minimiza(Ventana& v) override;

 protected:
  bool PuntoRaton(Uint32 ventana, int wx, int wy, int& x, int& y) override;
  void EventoVentana(const SDL_WindowEvent& ev) override;
  bool TeclaDelMotor(const SDL_KeyboardEvent& tecla) override;
  SDL_Window* VentanaDelTeclado() override { return ventanaSdl_; }

 private:
  void PreparaDestino(int ow, int oh);
  SDL_Rect PresentaZona(SDL_Surface* s, const Zona& z);
  // La ventana normal más grande que cabe en el área de trabajo con su
  // marco, para el lienzo a 'escala' como mucho, centrada en ella.
  void AjustaVentana(double escala);
  void CambiaPantallaCompleta();
  void MideMarco();

  SDL_Window* ventanaSdl_ = nullptr;
  Superficie lienzo_;
  // Donde se ve el lienzo, en píxeles de la ventana; el resto, negro.
  SDL_Rect destino_{0, 0, 0, 0};
  int anchoSalida_ = 0, altoSalida_ = 0;
  // La escala elegida con el lienzo, para la salida de ese tamaño; en otra
  // (la ventana agrandada, la pantalla completa) el lienzo cabe entero.
  double escala_ = 1;
  int anchoElegido_ = 0, altoElegido_ = 0;
  Ampliacion ampliacion_;
  std::vector<std::uint32_t> fila_;  // la zona de la ventana, para convertirla
  bool forzarPresenta_ = true;
  // El marco del gestor de ventanas: arriba, izquierda, abajo y derecha.
  int marco_[4] = {0, 0, 0, 0};
  bool marcoMedido_ = false;
};

// Píxeles del marco que pone el gestor de ventanas, cuando lo dice: espera
// un poco a que lo diga tras mostrar la ventana. Sin gestor, nada.
void MotorLienzo::MideMarco() {
  marcoMedido_ = true;
  for (int i = 0; i < 25; ++i) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(ventanaSdl_, &marco_[0], &marco_[1], &marco_[2], &marco_[3]) == 0 &&
        marco_[0] + marco_[1] + marco_[2] + marco_[3] > 0)
      return;
    SDL_Delay(8);
  }
  marco_[0] = marco_[1] = marco_[2] = marco_[3] = 0;
}

MotorLienzo::MotorLienzo(int ancho, int alto) {
  Estado& e = E();
  bool ventana = false;
  if (const char* v = std::getenv("ZELORINA_VENTANA")) ventana = std::string(v) == "1";
  const double forzada = EscalaForzada();
  SDL_Rect util{0, 0, 800, 600};
  if (SDL_GetDisplayUsableBounds(0, &util) != 0) {
    SDL_DisplayMode modo;
    if (SDL_GetDesktopDisplayMode(0, &modo) == 0) util = {0, 0, modo.w, modo.h};
  }
  // La ventana normal nace del tamaño del área de trabajo, para saber su
  // marco antes de elegir el lienzo que cabe dentro.
  const Uint32 banderas = (ventana ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP) |
                          SDL_WINDOW_ALLOW_HIGHDPI;
  ventanaSdl_ = SDL_CreateWindow("Zelorina 3.1", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 std::max(1, util.w), std::max(1, util.h), banderas);
  if (!ventanaSdl_) {
    std::fprintf(stderr, "No se puede abrir la ventana: %s\n", SDL_GetError());
    std::exit(1);
  }
  PonIcono(ventanaSdl_);
  // Se dibuja en la superficie de la ventana, sin tarjeta: así se le puede
  // enviar solo lo que cambia. Tiene los píxeles de verdad de la ventana (en
  // pantallas de alta densidad, más que su tamaño): la escala se elige con
  // ellos. En X11 la superficie se envía tal cual (memoria compartida, por
  // rectángulos); por omisión SDL la pasaría por una textura de OpenGL que se
  // presenta entera en cada cambio.
  const char* video = SDL_GetCurrentVideoDriver();
  if (video && std::string(video) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Lienzo l;
  if (ventana) {
    MideMarco();
    const int aw = std::max(1, util.w - marco_[1] - marco_[3]);
    const int ah = std::max(1, util.h - marco_[0] - marco_[2]);
    l = EligeLienzo(aw, ah, forzada, ancho, alto, e.costeLienzo);
    e.ancho = l.Ancho;
    e.alto = l.Alto;
    AjustaVentana(l.Escala);
  }
  SDL_Surface* salida = SDL_GetWindowSurface(ventanaSdl_);
  if (!salida) {
    std::fprintf(stderr, "No se puede dibujar en la ventana: %s\n", SDL_GetError());
    std::exit(1);
  }
  const int ow = salida->w, oh = salida->h;
  if (!ventana) {
    l = EligeLienzo(ow, oh, forzada, ancho, alto, e.costeLienzo);
    escala_ = l.Escala;
  } else {
    // En los píxeles de verdad de la ventana (más que su tamaño en pantallas
    // de alta densidad).
    escala_ = std::min(double(ow) / l.Ancho, double(oh) / l.Alto);
  }
  e.ancho = l.Ancho;
  e.alto = l.Alto;
  anchoElegido_ = ow;
  altoElegido_ = oh;
  // Todo se dibuja ya a esta escala, en los píxeles de la pantalla: el
  // lienzo va a la ventana tal cual.
  PonEscalaDibujo(FraccionDe(escala_));
  escala_ = EscalaDibujo().Valor();
  escalaPuntero_ = escala_;
  lienzo_ = Superficie(l.Ancho, l.Alto);
  PreparaDestino(ow, oh);
  Listo();
  forzarPresenta_ = true;
}

void MotorLienzo::AjustaVentana(double escala) {
  const Estado& e = E();
  SDL_Rect util{0, 0, 800, 600};
  SDL_GetDisplayUsableBounds(0, &util);
  if (!marcoMedido_) MideMarco();
  const int arriba = marco_[0], izquierda = marco_[1];
  const int aw = std::max(1, util.w - marco_[1] - marco_[3]);
  const int ah = std::max(1, util.h - marco_[0] - marco_[2]);
  const double cabe = std::min({escala, double(aw) / e.ancho, double(ah) / e.alto});
  const int ww = std::max(1, static_cast<int>(std::lround(e.ancho * cabe)));
  const int wh = std::max(1, static_cast<int>(std::lround(e.alto * cabe)));
  SDL_SetWindowSize(ventanaSdl_, ww, wh);
  const int x = util.x + izquierda + (aw - ww) / 2, y = util.y + arriba + (ah - wh) / 2;
  SDL_SetWindowPosition(ventanaSdl_, x, y);
}

void MotorLienzo::CambiaPantallaCompleta() {
  const bool completa = SDL_GetWindowFlags(ventanaSdl_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(ventanaSdl_, completa ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (completa) {
    // La de pantalla completa nace del tamaño de la pantalla: al dejarla,
    // cabe en el área de trabajo.
    SDL_SetWindowResizable(ventanaSdl_, SDL_TRUE);
    marcoMedido_ = false;
    AjustaVentana(escala_);
  }
  forzarPresenta_ = true;
}

bool MotorLienzo::TeclaDelMotor(const SDL_KeyboardEvent& t) {
  const SDL_Keycode k = t.keysym.sym;
  const bool altIntro = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (t.keysym.mod & KMOD_ALT);
  if (k != SDLK_F11 && !altIntro) return false;
  if (!t.repeat) CambiaPantallaCompleta();
  return true;
}

// Destino del lienzo en una salida de ow × oh, centrado, y su ampliación. El
// lienzo ya está dibujado a la escala de la salida que se eligió: a ella va
// píxel a píxel (el redondeo puede dejar un píxel de más o de menos); en
// otra (la ventana agrandada, la pantalla completa) se amplía o reduce.
void MotorLienzo::PreparaDestino(int ow, int oh) {
  anchoSalida_ = ow;
  altoSalida_ = oh;
  const int lw = lienzo_.AnchoPixeles(), lh = lienzo_.AltoPixeles();
  const double escala = ow == anchoElegido_ && oh == altoElegido_
                            ? 1.0
                            : std::min(double(ow) / std::max(1, lw), double(oh) / std::max(1, lh));
  const int dwid = std::min(ow, static_cast<int>(std::lround(lw * escala)));
  const int dhei = std::min(oh, static_cast<int>(std::lround(lh * escala)));
  destino_ = {(ow - dwid) / 2, (oh - dhei) / 2, dwid, dhei};
  ampliacion_.Prepara(lw, lh, dwid, dhei, escala);
}

// Lleva una zona del lienzo a la ventana; devuelve lo que ha tocado de ella.
SDL_Rect MotorLienzo::PresentaZona(SDL_Surface* s, const Zona& z) {
  const Color* px = std::as_const(lienzo_).Pixeles().data();
  int x0, y0, x1, y1;  // en el destino, [x0, x1) × [y0, y1)
  ampliacion_.Alcance(z.X, z.Y, z.Ancho, z.Alto, x0, y0, x1, y1);
  x1 = std::min(x1, destino_.w), y1 = std::min(y1, destino_.h);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  const bool directo = s->format->format == SDL_PIXELFORMAT_RGB888 ||
                       s->format->format == SDL_PIXELFORMAT_ARGB8888;
  char* salida = static_cast<char*>(s->pixels) + static_cast<std::size_t>(destino_.y + y0) * s->pitch +
                 static_cast<std::size_t>(destino_.x + x0) * s->format->BytesPerPixel;
  if (directo) {
    // En RGB888 el byte de arriba no cuenta: a escala 1 basta copiar.
    ampliacion_.Zona(px, x0, y0, x1, y1, reinterpret_cast<std::uint32_t*>(salida), s->pitch / 4,
                     s->format->format != SDL_PIXELFORMAT_RGB888);
  } else {
    fila_.resize(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
    ampliacion_.Zona(px, x0, y0, x1, y1, fila_.data(), x1 - x0);
    SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_ARGB8888, fila_.data(), (x1 - x0) * 4,
                      s->format->format, salida, s->pitch);
  }
  return {destino_.x + x0, destino_.y + y0, x1 - x0, y1 - y0};
}

void MotorLienzo::Presenta(bool forzar) {
  SDL_Surface* s = SDL_GetWindowSurface(ventanaSdl_);
  if (!s) return;
  // La ventana puede haber cambiado de tamaño: todo de nuevo, con su borde.
  const bool otroTamano = s->w != anchoSalida_ || s->h != altoSalida_;
  if (otroTamano) PreparaDestino(s->w, s->h);
  const bool todo = forzar || forzarPresenta_ || otroTamano;
  forzarPresenta_ = false;
  const std::vector<Zona> zonas = ComponeCambios(lienzo_, todo);
  // El puntero cambia también sin que cambie la pantalla: al cerrarse un
  // diálogo vuelve el de la ficha que está bajo el ratón quieto.
  if (zonas.empty()) return RenuevaPuntero();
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
    SDL_UpdateWindowSurfaceRects(ventanaSdl_, tocado.data(), static_cast<int>(tocado.size()));
  RenuevaPuntero();
}

bool MotorLienzo::PuntoRaton(Uint32, int wx, int wy, int& x, int& y) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(ventanaSdl_, &ww, &wh);
  const int ow = anchoSalida_, oh = altoSalida_;
  double fx = ww > 0 ? double(ow) / ww : 1, fy = wh > 0 ? double(oh) / wh : 1;
  const Estado& e = E();
  x = static_cast<int>(std::floor((wx * fx - destino_.x) * e.ancho / std::max(1, destino_.w)));
  y = static_cast<int>(std::floor((wy * fy - destino_.y) * e.alto / std::max(1, destino_.h)));
  return true;
}

void MotorLienzo::EventoVentana(const SDL_WindowEvent& ev) {
  // La ventana vuelve a verse: todo se presenta de nuevo (el sistema puede
  // haber perdido lo que había en ella).
  if (ev.event == SDL_WINDOWEVENT_RESTORED || ev.event == SDL_WINDOWEVENT_SHOWN ||
      ev.event == SDL_WINDOWEVENT_EXPOSED)
    RestauraVentanas();
  if (ev.event == SDL_WINDOWEVENT_CLOSE) CierraSistema();
  forzarPresenta_ = true;
}

bool MotorLienzo::Minimiza(Ventana&) {
  SDL_MinimizeWindow(ventanaSdl_);
  return true;
}

}  // namespace

std::unique_ptr<Motor> CreaMotorLienzo(int ancho, int alto) {
  return std::make_unique<MotorLienzo>(ancho, alto);
}

}  // namespace plataforma_interno
