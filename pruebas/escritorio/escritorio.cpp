// El motor del lienzo de verdad, en el servidor X que dé DISPLAY (Xvfb en
// las pruebas, escritorio.sh): del punto de la ventana al del lienzo a
// varias escalas, la traducción de las teclas y minimizar y volver. Los
// eventos llegan por la cola de SDL (los que SDL haría de los de X) y, en
// un caso de cada, de X mismo con xdotool.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "plataforma/plataforma.h"

namespace {

// Una caja con el foco que apunta las teclas de edición que recibe.
struct Caja : CajaDibujo {
  using CajaDibujo::CajaDibujo;
  std::vector<int>* teclas = nullptr;
  void RecibeTecla(int codigo) override { teclas->push_back(codigo); }
};

void PonVariable(const char* nombre, const char* valor) {
  if (valor)
    setenv(nombre, valor, 1);
  else
    unsetenv(nombre);
}

// El escritorio arrancado con esas variables y una ventana que cubre el
// lienzo y apunta lo que le llega.
struct Escritorio {
  Ventana v;
  Caja caja{v};
  int rx = -1, ry = -1;
  std::vector<int> teclas;
  int ayudas = 0;

  Escritorio(const char* escala, const char* pantalla, const char* ventana = nullptr) {
    PonVariable("ZELORINA_ESCALA", escala);
    PonVariable("ZELORINA_PANTALLA", pantalla);
    PonVariable("ZELORINA_VENTANA", ventana);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    IniciaPlataforma(ModoPantalla::Lienzo);
    v.Mueve(0, 0, AnchoPantalla(), AltoPantalla());
    caja.Mueve(0, 0, 10, 10);
    caja.teclas = &teclas;
    v.Foco = &caja;
    v.AlMover = [this](int, int x, int y) { rx = x, ry = y; };
    v.AlTecla = [this](int c) {
      teclas.push_back(c);
      return true;
    };
    v.AlAyuda = [this] { ++ayudas; };
    v.Muestra();
    Atiende(100);
  }
  ~Escritorio() { TerminaPlataforma(); }

  // Atiende la cola unos ms: lo que X manda tarda en llegar.
  static void Atiende(int ms) {
    const double fin = Reloj() + ms / 1000.0;
    while (Reloj() < fin) EsperaEventos(10);
  }
  static SDL_Window* VentanaSdl() {
    for (Uint32 id = 1; id < 64; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
  }
  static void Empuja(SDL_Event ev) {
    ev.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&ev);
    ProcesaEventos();
  }
  void Mueve(int wx, int wy) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = wx;
    ev.motion.y = wy;
    Empuja(ev);
  }
  void Pulsa(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = k;
    ev.key.keysym.mod = mod;
    Empuja(ev);
  }
};

bool ConXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// A pantalla completa en 3840×2160: la escala entera, la fraccionaria, la
// grande y un lienzo pedido que no llena la pantalla (con bordes negros).
TEST(Lienzo, ElPuntoDeLaVentanaVaAlDelLienzo) {
  struct Caso {
    const char* escala;
    const char* pantalla;
    int ancho, alto;    // el lienzo que sale
    int wx, wy, x, y;   // un punto de la ventana y el del lienzo
  };
  const Caso casos[] = {
      {"2", nullptr, 1920, 1080, 101, 51, 50, 25},
      {"2", nullptr, 1920, 1080, 3839, 2159, 1919, 1079},
      {"1.5", nullptr, 2560, 1440, 151, 76, 100, 50},
      {"4", "960x540", 960, 540, 403, 203, 100, 50},
      // 1920 × 1536 en medio: desde (960, 312).
      {"1.5", "1280x1024", 1280, 1024, 960 + 150, 312 + 76, 100, 50},
      {"1.5", "1280x1024", 1280, 1024, 959, 311, -1, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.escala) + " " + (c.pantalla ? c.pantalla : "") + " " +
                 std::to_string(c.wx) + "," + std::to_string(c.wy));
    Escritorio d(c.escala, c.pantalla);
    ASSERT_EQ(AnchoPantalla(), c.ancho);
    ASSERT_EQ(AltoPantalla(), c.alto);
    d.Mueve(c.wx, c.wy);
    int x = 0, y = 0;
    PosicionRaton(x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    if (c.x >= 0) {
      EXPECT_EQ(d.rx, c.x);
      EXPECT_EQ(d.ry, c.y);
    }
    // El mismo punto desde X: la ventana está en (0, 0) de la pantalla.
    if (!ConXdotool()) continue;
    const std::string orden =
        "xdotool mousemove " + std::to_string(c.wx + 1) + " " + std::to_string(c.wy);
    ASSERT_EQ(std::system(orden.c_str()), 0);
    const std::string vuelta =
        "xdotool mousemove " + std::to_string(c.wx) + " " + std::to_string(c.wy);
    ASSERT_EQ(std::system(vuelta.c_str()), 0);
    Escritorio::Atiende(150);
    PosicionRaton(x, y);
    EXPECT_EQ(x, c.x) << "desde X";
    EXPECT_EQ(y, c.y) << "desde X";
  }
}

// Las teclas del escritorio, como las reciben la ventana y el control con el
// foco; las que no escriben y no tienen uso no llegan.
TEST(Lienzo, TraduceLasTeclas) {
  Escritorio d("1", "800x600");
  struct Caso {
    SDL_Keycode tecla;
    Uint16 mod;
    std::vector<int> llegan;
    int ayudas;
  };
  const Caso casos[] = {
      {SDLK_ESCAPE, KMOD_NONE, {27}, 0},
      {SDLK_RETURN, KMOD_NONE, {13}, 0},
      {SDLK_KP_ENTER, KMOD_NONE, {13}, 0},
      {SDLK_BACKSPACE, KMOD_NONE, {8}, 0},
      {SDLK_TAB, KMOD_NONE, {9}, 0},
      {SDLK_TAB, KMOD_LSHIFT, {TeclaTabAtras}, 0},
      {SDLK_LEFT, KMOD_NONE, {TeclaIzquierda}, 0},
      {SDLK_PAGEDOWN, KMOD_NONE, {TeclaAvPag}, 0},
      {SDLK_HOME, KMOD_NONE, {TeclaInicio}, 0},
      {SDLK_DELETE, KMOD_NONE, {TeclaSuprimir}, 0},
      {SDLK_F1, KMOD_NONE, {}, 1},
      {SDLK_F2, KMOD_NONE, {}, 0},
      {SDLK_LSHIFT, KMOD_LSHIFT, {}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(SDL_GetKeyName(c.tecla));
    d.teclas.clear();
    d.ayudas = 0;
    d.Pulsa(c.tecla, c.mod);
    EXPECT_EQ(d.teclas, c.llegan);
    EXPECT_EQ(d.ayudas, c.ayudas);
  }
  // Lo que se escribe llega por carácter, también fuera del ASCII.
  d.teclas.clear();
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  std::snprintf(ev.text.text, sizeof ev.text.text, "%s", "añ€");
  Escritorio::Empuja(ev);
  EXPECT_EQ(d.teclas, (std::vector<int>{'a', 0xF1, 0x20AC}));
  // Y desde X, con el teclado en la ventana.
  if (!ConXdotool()) return;
  d.teclas.clear();
  ASSERT_EQ(std::system("xdotool key Escape"), 0);
  Escritorio::Atiende(150);
  EXPECT_EQ(d.teclas, std::vector<int>{27});
}

// Con gestor de ventanas (escritorio.sh lo arranca si lo hay): la ventana
// se minimiza y, al volver, se ve otra vez. Sin gestor nadie la minimiza.
TEST(Gestor, MinimizaYVuelve) {
  if (!std::getenv("ZEL_GESTOR")) GTEST_SKIP() << "sin gestor de ventanas";
  Escritorio d(nullptr, nullptr, "1");
  SDL_Window* w = Escritorio::VentanaSdl();
  ASSERT_NE(w, nullptr);
  d.v.Minimiza();
  for (int i = 0; i < 100 && !(SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED); ++i)
    Escritorio::Atiende(10);
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED);
  // Vuelve como la trae la persona, por el gestor (SDL_RestoreWindow se
  // queda esperando a X si el gestor tarda).
  ASSERT_EQ(std::system("timeout 5 xdotool search --name '^Zelorina 3.1$' windowactivate"), 0);
  for (int i = 0; i < 100 && (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED); ++i)
    Escritorio::Atiende(10);
  EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED);
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
  EXPECT_FALSE(d.v.EsMinimizada());
  // Tras volver, el punto sigue yendo a su sitio.
  d.Mueve(10, 10);
  EXPECT_GE(d.rx, 0);
}

// En una ventana, agrandada o a pantalla completa con F11 y Alt+Intro, el
// lienzo cabe entero y el punto vuelve a él.
TEST(Gestor, LaVentanaSeAgrandaYPasaAPantallaCompleta) {
  if (!std::getenv("ZEL_GESTOR")) GTEST_SKIP() << "sin gestor de ventanas";
  Escritorio d(nullptr, nullptr, "1");
  SDL_Window* w = Escritorio::VentanaSdl();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
  auto centro = [&](const char* paso) {
    SCOPED_TRACE(paso);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    d.Mueve(ww / 2, wh / 2);
    EXPECT_NEAR(d.rx, AnchoPantalla() / 2, 1);
    EXPECT_NEAR(d.ry, AltoPantalla() / 2, 1);
    // La esquina del lienzo toca el borde de la ventana por un lado o por
    // el otro: cabe entero y tan grande como puede.
    d.Mueve(0, 0);
    int x = 0, y = 0;
    PosicionRaton(x, y);
    EXPECT_TRUE((x == 0 && y <= 0) || (y == 0 && x <= 0)) << x << "," << y;
  };
  centro("al abrir");
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_SetWindowSize(w, ww * 3 / 4, wh * 2 / 3);
  Escritorio::Atiende(300);
  centro("más pequeña");
  SDL_Rect pantalla{};
  SDL_GetDisplayBounds(0, &pantalla);
  for (const bool altIntro : {false, true}) {
    SCOPED_TRACE(altIntro ? "Alt+Intro" : "F11");
    d.teclas.clear();
    if (altIntro)
      d.Pulsa(SDLK_RETURN, KMOD_LALT);
    else
      d.Pulsa(SDLK_F11);
    Escritorio::Atiende(400);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(ww, pantalla.w);
    EXPECT_EQ(wh, pantalla.h);
    centro("a pantalla completa");
    if (altIntro)
      d.Pulsa(SDLK_KP_ENTER, KMOD_RALT);
    else
      d.Pulsa(SDLK_F11);
    Escritorio::Atiende(400);
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    centro("de vuelta en la ventana");
    // Ni F11 ni Alt+Intro llegan al juego.
    EXPECT_TRUE(d.teclas.empty());
  }
}

}  // namespace
