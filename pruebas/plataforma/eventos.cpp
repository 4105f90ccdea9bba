#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "plataforma/eventos.h"
#include "plataforma/plataforma.h"

namespace {

// A fatal assertion leaves only this helper, not the test that called it, and it requires a
// function returning void.
void Arranca(const std::string& guion, int ancho = 800, int alto = 600) {
  auto error = IniciaGuion(guion, ancho, alto);
  ASSERT_FALSE(error.has_value()) << *error;
}

std::string Temporal(const std::string& nombre) {
  return (std::filesystem::temp_directory_path() /
          (nombre + "-" + std::to_string(::getpid())))
      .string();
}

// Una ventana con dos cajas que se solapan (B encima) y un registro de lo
// que le llega a cada una.
struct Escena {
  // The window is declared before its boxes, which hold on to it, and b after a, which puts b on
  // top where they overlap.
  Ventana v;
  CajaDibujo a{v}, b{v};
  std::vector<std::string> log;

  Escena() {
    // On screen A covers x 110 to 159 and y 60 to 109, and B x 140 to 189 and y 90 to 139. So
    // (115, 65) is 5,5 in A, while (145, 95) is 5,5 in B and 35,35 in A.
    v.Mueve(100, 50, 300, 200);
    a.Mueve(10, 10, 50, 50);
    b.Mueve(40, 40, 50, 50);
    Engancha("A", a.AlPulsar, a.AlMover, a.AlSoltar, a.AlClic, a.AlDobleClic);
    Engancha("B", b.AlPulsar, b.AlMover, b.AlSoltar, b.AlClic, b.AlDobleClic);
    Engancha("V", v.AlPulsar, v.AlMover, v.AlSoltar, v.AlClic, v.AlDobleClic);
    v.AlCerrarSistema = [this] { log.push_back("cierre"); };
    v.Muestra();
  }
  // The handlers arrive by reference, so the assignments below fill the fields of the control
  // itself.
  void Engancha(const std::string& n, AlRaton& p, AlRaton& m, AlRaton& s,
                std::function<void()>& c, std::function<void()>& d) {
    auto raton = [this, n](const char* que) {
      // The name is copied into the handler because the parameter n ends with this call. The
      // captured this ties the handlers to this Escena, which must stay where it is.
      return [this, n, que](int bt, int x, int y) {
        log.push_back(n + " " + que + " " + std::to_string(bt) + " " + std::to_string(x) +
                      "," + std::to_string(y));
      };
    };
    p = raton("pulsa");
    m = raton("mueve");
    s = raton("suelta");
    c = [this, n] { log.push_back(n + " clic"); };
    d = [this, n] { log.push_back(n + " dobleclic"); };
  }
};

using Log = std::vector<std::string>;

struct CasoClic {
  const char* guion;
  bool ocultaB;
  Log esperado;
};

TEST(Eventos, LleganAlControlDeEncimaEnSusCoordenadas) {
  // A click first moves the mouse there, with button 0, and a second click on the same spot adds
  // no move. In the last case A gets no click although 35,35 is inside it: B is on top at the
  // release point.
  const CasoClic casos[] = {
      {"clic 115 65", false, {"A mueve 0 5,5", "A pulsa 1 5,5", "A suelta 1 5,5", "A clic"}},
      {"clic 145 95 2", false, {"B mueve 0 5,5", "B pulsa 2 5,5", "B suelta 2 5,5", "B clic"}},
      {"clic 145 95", true, {"A mueve 0 35,35", "A pulsa 1 35,35", "A suelta 1 35,35", "A clic"}},
      {"clic 250 200", false, {"V mueve 0 150,150", "V pulsa 1 150,150", "V suelta 1 150,150", "V clic"}},
      {"clic 50 20", false, {}},
      {"mueve 115 65\npulsa 115 65", false, {"A mueve 0 5,5", "A pulsa 1 5,5"}},
      {"dobleclic 115 65", false,
       {"A mueve 0 5,5", "A pulsa 1 5,5", "A suelta 1 5,5", "A clic", "A pulsa 1 5,5",
        "A suelta 1 5,5", "A clic", "A dobleclic"}},
      {"clic 115 65\nespera 600\nclic 115 65", false,
       {"A mueve 0 5,5", "A pulsa 1 5,5", "A suelta 1 5,5", "A clic", "A pulsa 1 5,5",
        "A suelta 1 5,5", "A clic"}},
      // Captura: lo que sigue a la pulsación va al control pulsado, aunque el
      // ratón salga; soltar fuera no es clic.
      {"pulsa 115 65\nmueve 300 200\nsuelta 300 200", false,
       {"A mueve 0 5,5", "A pulsa 1 5,5", "A mueve 1 190,140", "A suelta 1 190,140"}},
      {"pulsa 115 65\nsuelta 145 95", false,
       {"A mueve 0 5,5", "A pulsa 1 5,5", "A mueve 1 35,35", "A suelta 1 35,35"}},
  };
  for (const CasoClic& c : casos) {
    Arranca(std::string(c.guion) + "\nespera 100000");
    Escena e;
    e.b.Visible = !c.ocultaB;
    // A wait returns early when it delivers something, so several are needed to get through
    // scripts with pauses.
    for (int i = 0; i < 5; ++i) EsperaEventos(1000);
    EXPECT_EQ(e.log, c.esperado) << c.guion;
  }
}

TEST(Eventos, OrdenesLleganASuTiempoVirtual) {
  Arranca("espera 500\nclic 115 65\nespera 250\nclic 115 65\nespera 100000");
  Escena e;
  std::vector<double> tiempos;
  e.a.AlClic = [&] { tiempos.push_back(Reloj()); };
  // La espera salta al momento de la orden, sin pasar de su límite.
  EsperaEventos(100);
  // The limit of 100 ms expires before the command at 500 ms. Waits are given in milliseconds and
  // Reloj answers in seconds.
  EXPECT_DOUBLE_EQ(Reloj(), 0.1);
  EXPECT_TRUE(tiempos.empty());
  // Each wait stops at the next command, so two clicks need two waits. The second click comes at
  // 0.5 + 0.25 = 0.75.
  EsperaEventos(10000);
  EsperaEventos(10000);
  ASSERT_EQ(tiempos.size(), 2u);
  EXPECT_DOUBLE_EQ(tiempos[0], 0.5);
  EXPECT_DOUBLE_EQ(tiempos[1], 0.75);
  // Duerme no entrega nada: lo pendiente espera a que se procesen eventos.
  Arranca("clic 115 65\nespera 100000");
  Escena f;
  int clics = 0;
  f.a.AlClic = [&] { ++clics; };
  Duerme(3000);
  EXPECT_EQ(clics, 0);
  EXPECT_DOUBLE_EQ(Reloj(), 3.0);
  ProcesaEventos();
  EXPECT_EQ(clics, 1);
}

TEST(Eventos, TeclasPasanPrimeroPorLaVentana) {
  Arranca("texto \"a+ñ\"\ntecla 8\ntecla 27\nespera 100000");
  Ventana v;
  v.Mueve(0, 0, 200, 100);
  CajaTexto t(v);
  t.Mueve(10, 10, 100, 20);
  v.Foco = &t;
  std::vector<int> vistas;
  int cambios = 0;
  t.AlCambiar = [&] { ++cambios; };
  // Returning true consumes the key, so '+' is seen here but does not reach the text box.
  v.AlTecla = [&](int c) {
    vistas.push_back(c);
    return c == '+' || c == 27;
  };
  v.Muestra();
  EsperaEventos(1000);
  EXPECT_EQ(vistas, (std::vector<int>{'a', '+', 241, 8, 27}));
  // The box receives 'a', 'ñ' and the backspace: three changes that leave "a". Keys are character
  // codes, 241 for 'ñ', and the cursor counts characters, not UTF-8 bytes.
  EXPECT_EQ(t.Texto, "a");
  EXPECT_EQ(t.PosicionCursor, 1);
  EXPECT_EQ(cambios, 3);
}

// Las teclas que no escriben llegan a la ventana si ningún control con el
// foco las toma; las de función, siempre a ella. Los controles de edición
// siguen recibiendo las suyas.
TEST(Eventos, TeclasEspecialesSinFocoVanALaVentana) {
  Arranca("tecla Izquierda\ntecla F2\ntecla AvPag\nespera 10\ntecla Izquierda\ntecla F5\n"
          "tecla F12\nespera 100000");
  Ventana v;
  v.Mueve(0, 0, 200, 100);
  CajaTexto t(v);
  t.Mueve(10, 10, 100, 20);
  t.PonTexto("ab");
  t.PosicionCursor = 2;
  std::vector<int> vistas;
  v.AlTeclaEspecial = [&](int c) { vistas.push_back(c); };
  v.Muestra();
  EsperaEventos(5);
  EXPECT_EQ(vistas, (std::vector<int>{TeclaIzquierda, TeclaFuncion(2), TeclaAvPag}));
  v.Foco = &t;
  EsperaEventos(1000);
  EXPECT_EQ(vistas, (std::vector<int>{TeclaIzquierda, TeclaFuncion(2), TeclaAvPag, TeclaFuncion(5),
                                      TeclaFuncion(12)}));
  EXPECT_EQ(t.PosicionCursor, 1) << "la flecha es de la caja con el foco";
}

// Una marca que no toma el ratón: lo de debajo recibe el clic y da el puntero.
TEST(Eventos, ControlQueNoTomaElRatonLoDejaPasar) {
  Arranca("mueve 145 95\nclic 145 95\nespera 100000");
  Escena e;
  e.b.TomaRaton = false;
  e.a.Cursor = Puntero::DeRecurso("ManoVerde");
  EsperaEventos(1000);
  EXPECT_EQ(e.log, (Log{"A mueve 0 35,35", "A pulsa 1 35,35", "A suelta 1 35,35", "A clic"}));
  EXPECT_EQ(PunteroVisible(), Puntero::DeRecurso("ManoVerde"));
}

// Sin pantalla, la voz apunta cada frase; «dicho» compara la siguiente y,
// si no es esa, el programa acaba con estado 3 diciendo qué se dijo.
TEST(Guion, LaVozApuntaYDichoCompara) {
  const std::string ruta = Temporal("dichos.txt");
  Arranca("espera 10\ndicho \"Ana pasa\"\ndicho \"Le toca a Ana\"\ndichos " + ruta +
          "\nespera 100000");
  ASSERT_TRUE(LaVoz().Disponible());
  LaVoz().Di("Ana pasa", true);
  LaVoz().Di("Le toca a Ana", false);
  EsperaEventos(1000);
  EXPECT_EQ(FrasesDichas(), (std::vector<std::string>{"Ana pasa", "Le toca a Ana"}));
  std::ifstream f(ruta);
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_EQ(ss.str(), "Ana pasa\nLe toca a Ana\n");
  std::remove(ruta.c_str());
  Arranca("espera 10\ndicho \"Ana pasa\"\ndicho \"Bartolome pasa\"\nespera 100000");
  LaVoz().Di("Ana pasa", true);
  LaVoz().Di("Ana pone el seis doble", true);
  try {
    EsperaEventos(1000);
    ADD_FAILURE() << "debía terminar";
  } catch (const FinDelPrograma& fin) {
    EXPECT_EQ(fin.Estado, 3);
  }
  TerminaPlataforma();
  EXPECT_FALSE(LaVoz().Disponible()) << "sin plataforma, la voz que no hace nada";
}

// A maximum of 0 means no limit, and the cursor is counted in characters.
struct CasoCaja {
  const char* guion;
  int maximo;
  bool soloLectura;
  const char* inicial;
  int cursor;
  const char* esperado;
};

TEST(Eventos, CajaDeTextoRespetaLongitudCursorYSoloLectura) {
  // Three backspaces on "ñandú" remove ú, d and n whole, leaving "ña". At cursor 0 a backspace
  // does nothing, and Enter and Tab are not inserted as text.
  const CasoCaja casos[] = {
      {"texto \"abcd\"", 3, false, "", 0, "abc"},
      {"texto \"xy\"", 0, false, "ab", 1, "axyb"},
      {"tecla 8\ntecla 8\ntecla 8", 0, false, "ñandú", 5, "ña"},
      {"tecla 8", 0, false, "abc", 0, "abc"},
      {"texto \"zz\"\ntecla 8", 0, true, "abc", 3, "abc"},
      {"tecla 13\ntecla 9", 0, false, "abc", 3, "abc"},
  };
  for (const CasoCaja& c : casos) {
    Arranca(std::string(c.guion) + "\nespera 100000");
    Ventana v;
    v.Mueve(0, 0, 200, 100);
    CajaTexto t(v);
    t.Mueve(10, 10, 100, 20);
    t.Texto = c.inicial;
    t.PosicionCursor = c.cursor;
    t.LongitudMaxima = c.maximo;
    t.SoloLectura = c.soloLectura;
    v.Foco = &t;
    v.Muestra();
    EsperaEventos(1000);
    EXPECT_EQ(t.Texto, c.esperado) << c.guion;
  }
}

TEST(Eventos, CajaDeTextoSeEditaConFlechasInicioFinYSuprimir) {
  // Sin ellas, un nombre solo se corrige borrando desde el final.
  struct Caso {
    const char* inicial;
    int cursor;
    std::vector<int> teclas;
    const char* esperado;
    int cursorFinal;
  };
  // In "ñandú" two steps left take the cursor from 5 to 3, where Delete removes the 'd' and leaves
  // the cursor at 3. At either end the arrows stay put, and Delete at the end has nothing to
  // remove.
  const Caso casos[] = {
      {"Jugador4", 7, {TeclaFin, 8, 8}, "Jugado", 6},
      {"Jugador4", 3, {TeclaInicio, TeclaSuprimir, 'B'}, "Bugador4", 1},
      {"ñandú", 5, {TeclaIzquierda, TeclaIzquierda, TeclaSuprimir}, "ñanú", 3},
      {"ab", 0, {TeclaIzquierda, TeclaSuprimir}, "b", 0},
      {"ab", 2, {TeclaDerecha, TeclaSuprimir}, "ab", 2},
      {"abc", 1, {TeclaDerecha, 'x'}, "abxc", 3},
  };
  for (const Caso& c : casos) {
    Arranca("espera 100000");
    Ventana v;
    CajaTexto t(v);
    t.Texto = c.inicial;
    t.PosicionCursor = c.cursor;
    t.LongitudMaxima = 9;
    // Keys go straight to the control, so neither the window nor the focus takes part.
    for (int k : c.teclas) t.RecibeTecla(k);
    EXPECT_EQ(t.Texto, c.esperado) << c.inicial;
    EXPECT_EQ(t.PosicionCursor, c.cursorFinal) << c.inicial;
  }
}

TEST(Eventos, ModalesAnidadasVuelvenEnOrden) {
  // La exterior abre la interior con su botón; la interior se cierra con el
  // suyo; luego la exterior. Entre medias, la exterior no recibe el ratón.
  Arranca(
      "clic 110 110\n"   // botón de la exterior: abre la interior
      "clic 110 110\n"   // cae en la interior (encima): nada para la exterior
      "clic 310 310\n"   // botón de la interior: la cierra
      "clic 110 110\n"   // la exterior, de nuevo: cuenta
      "clic 150 150\n"   // cierre de la exterior
      "espera 100000");
  std::vector<std::string> log;
  Ventana fondo;
  fondo.Mueve(0, 0, 800, 600);
  CajaDibujo enFondo(fondo);
  enFondo.Mueve(0, 0, 50, 50);
  enFondo.AlPulsar = [&](int, int, int) { log.push_back("fondo"); };
  fondo.Muestra();
  Ventana ext, inte;
  ext.Mueve(100, 100, 100, 100);
  inte.Mueve(100, 100, 300, 300);
  CajaDibujo abre(ext), cierra(ext), cierraInt(inte);
  // The button at screen 100 to 119 sits under the empty corner of the inner window, so the same
  // click at (110, 110) opens, is swallowed, and later counts again.
  abre.Mueve(0, 0, 20, 20);
  cierra.Mueve(40, 40, 20, 20);
  cierraInt.Mueve(200, 200, 20, 20);
  int veces = 0;
  abre.AlClic = [&] {
    log.push_back("abre " + std::to_string(++veces));
    if (veces == 1) {
      // This call runs its own event loop inside the click handler and returns only once the inner
      // window closes, so "vuelve interior" is logged before "abre 2".
      inte.MuestraModal();
      log.push_back("vuelve interior");
    }
  };
  cierra.AlClic = [&] { ext.Cierra(); };
  cierraInt.AlClic = [&] { inte.Cierra(); };
  Temporizador t;
  t.Intervalo = 10;
  t.Activo = true;
  int ticks = 0;
  t.AlVencer = [&] { ++ticks; };
  ext.MuestraModal();
  log.push_back("vuelve exterior");
  EXPECT_EQ(log, (std::vector<std::string>{"abre 1", "vuelve interior", "abre 2", "vuelve exterior"}));
  EXPECT_FALSE(ext.EsVisible());
  EXPECT_FALSE(inte.EsVisible());
  EXPECT_GE(ticks, 0);
}

// Una espera modal de la que se sale por una excepción (el fin del guion de
// una prueba) no deja la ventana modal: la de debajo vuelve a recibir el
// ratón y otra modal se abre y se cierra como siempre.
TEST(Eventos, ModalDejadaPorUnaExcepcionNoSeQuedaModal) {
  Arranca("clic 10 10\nespera 50\nclic 10 10\nespera 100000");
  std::vector<std::string> log;
  Ventana fondo, caja;
  fondo.Mueve(0, 0, 800, 600);
  CajaDibujo boton(fondo);
  boton.Mueve(0, 0, 50, 50);
  boton.AlPulsar = [&](int, int, int) { log.push_back("fondo"); };
  fondo.Muestra();
  caja.Mueve(0, 0, 100, 100);
  caja.AlPulsar = [&](int, int, int) { throw std::runtime_error("sale"); };
  EXPECT_THROW(caja.MuestraModal(), std::runtime_error);
  EXPECT_EQ(VentanaModal(), nullptr);
  EXPECT_FALSE(caja.EsModal());
  EXPECT_FALSE(caja.EsVisible());
  for (int i = 0; i < 100 && log.empty(); ++i) EsperaEventos(10);
  EXPECT_EQ(log, std::vector<std::string>{"fondo"});
  // La misma ventana vuelve a abrirse modal y a cerrarse.
  Temporizador t;
  t.Intervalo = 5;
  t.Activo = true;
  t.AlVencer = [&] { caja.Cierra(); };
  caja.MuestraModal();
  EXPECT_FALSE(caja.EsVisible());
  EXPECT_EQ(VentanaModal(), nullptr);
}

TEST(Eventos, TemporizadoresConElRelojVirtual) {
  Arranca("espera 100000");
  Temporizador t, quieto;
  t.Intervalo = 1000;
  quieto.Intervalo = 300;
  std::vector<double> vencen;
  int quietos = 0;
  t.AlVencer = [&] { vencen.push_back(Reloj()); };
  quieto.AlVencer = [&] { ++quietos; };
  t.Activo = true;
  // Activating a timer does not start its count; the next pass through the events does. Without
  // this call the start read below would not match the expiries.
  EsperaEventos(0);  // se arma
  double inicio = Reloj();
  while (Reloj() < inicio + 3.5) EsperaEventos(250);
  // In 3.5 seconds a one second timer expires at 1, 2 and 3. The other timer has a handler and an
  // interval but is not active, so it stays at zero.
  ASSERT_EQ(vencen.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(vencen[i], inicio + i + 1, 1e-9) << i;
  EXPECT_EQ(quietos, 0);
  // Dormido no vence; al despertar, uno solo, sin ráfaga.
  Duerme(5000);
  ProcesaEventos();
  EXPECT_EQ(vencen.size(), 4u);
  // Desactivado no vence; reactivado cuenta el intervalo desde entonces.
  t.Activo = false;
  EsperaEventos(3000);
  EXPECT_EQ(vencen.size(), 4u);
  t.Activo = true;
  EsperaEventos(0);
  double armado = Reloj();
  EsperaEventos(5000);
  // The wait of 5000 ms ends with the first expiry, so exactly one is added, one second after
  // rearming.
  ASSERT_EQ(vencen.size(), 5u);
  EXPECT_NEAR(vencen.back(), armado + 1, 1e-9);
}

TEST(Eventos, TemporizadorQueEsperaNoSeReentra) {
  Arranca("espera 100000");
  Temporizador t;
  t.Intervalo = 100;
  int dentro = 0, maximo = 0, veces = 0;
  t.AlVencer = [&] {
    ++veces;
    // dentro counts the calls in progress; a nested expiry would raise it to 2 and maximo would
    // keep that value.
    maximo = std::max(maximo, ++dentro);
    // The handler waits five of its own intervals, so the timer falls due again while it is still
    // running.
    for (int i = 0; i < 5; ++i) EsperaEventos(100);
    --dentro;
  };
  t.Activo = true;
  for (int i = 0; i < 20; ++i) EsperaEventos(100);
  EXPECT_GT(veces, 1);
  EXPECT_EQ(maximo, 1);
}

TEST(Eventos, PunteroSeLeeDeVuelta) {
  // Resource names are stored in capitals, so pointers compare equal whatever case they were asked
  // for in.
  EXPECT_EQ(Puntero::DeRecurso("ManoVerde").Nombre, "MANOVERDE");
  EXPECT_EQ(Puntero::DeRecurso("ManoVerde"), Puntero::DeRecurso("MANOVERDE"));
  EXPECT_NE(Puntero::DeRecurso("ManoVerde"), Puntero::DeRecurso("ManoRoja"));
  Arranca(
      "mueve 115 65\nespera 1\nmueve 250 200\nespera 1\npulsa 145 95\nespera 1\n"
      "mueve 10 10\nespera 1\nsuelta 10 10\nespera 100000");
  Escena e;
  e.a.Cursor = Puntero::DeRecurso("ManoIndice");
  e.b.Cursor = Puntero::Estandar(TipoPuntero::Prohibido);
  e.v.Cursor = Puntero::Estandar(TipoPuntero::RelojArena);
  EXPECT_EQ(e.a.Cursor.Tipo, TipoPuntero::Propio);
  EXPECT_EQ(e.a.Cursor.Nombre, "MANOINDICE");
  std::vector<Puntero> vistos;
  // One sample per scripted position: over A, over the bare window, over B, outside with B still
  // holding the mouse, and outside after the release.
  for (int i = 0; i < 5; ++i) {
    EsperaEventos(1);
    vistos.push_back(PunteroVisible());
  }
  const std::vector<Puntero> esperados = {
      Puntero::DeRecurso("MANOINDICE"),
      Puntero::Estandar(TipoPuntero::RelojArena),
      Puntero::Estandar(TipoPuntero::Prohibido),
      Puntero::Estandar(TipoPuntero::Prohibido),  // capturado por B, aun fuera
      Puntero::Estandar(TipoPuntero::Flecha),     // fuera de toda ventana
  };
  ASSERT_EQ(vistos.size(), esperados.size());
  for (std::size_t i = 0; i < vistos.size(); ++i)
    EXPECT_TRUE(vistos[i] == esperados[i]) << i << " " << vistos[i].Nombre;
  // Defecto en el control: el de su ventana.
  e.a.Cursor = Puntero{};
  // The scene survives the new script, so the same windows answer the new mouse position.
  Arranca("mueve 115 65\nespera 100000");
  EsperaEventos(0);
  EXPECT_TRUE(PunteroVisible() == Puntero::Estandar(TipoPuntero::RelojArena));
}

TEST(Eventos, CapturaEsLaPantallaConElPuntero) {
  std::string ruta = Temporal("captura.png");
  Arranca("mueve 60 50\ncaptura " + ruta + "\nespera 100000", 320, 240);
  Ventana v;
  v.Mueve(20, 10, 200, 150);
  // The colour depends on both coordinates, so a shifted or swapped picture would not match.
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) v.Imagen.PonPixel(x, y, ColorRGB(x, y, (x ^ y) & 255));
  Etiqueta et(v);
  et.Mueve(100, 100, 80, 20);
  et.Texto = "Hola";
  CajaDibujo c(v);
  // The window ends at screen x = 20 + 200 = 220, so only 10 of the 50 columns, from 210 on, are
  // seen: 215 is green and 225 black.
  c.Mueve(190, 140, 50, 50);  // sale de la ventana: se recorta en ella
  c.Imagen.PonColorFondo(0x00FF00);
  c.Imagen.Limpia();
  c.Cursor = Puntero::DeRecurso("NOEXISTE");  // sin recurso: la flecha
  v.Muestra();
  EsperaEventos(0);
  Superficie leida;
  ASSERT_TRUE(leida.CargaPngFichero(ruta));
  std::remove(ruta.c_str());
  EXPECT_EQ(leida.Ancho(), 320);
  EXPECT_EQ(leida.Alto(), 240);
  Superficie conPuntero, sinPuntero;
  // The mouse has not moved since the capture, so composing now with the pointer must give the
  // very pixels that were saved.
  ComponePantalla(conPuntero, true);
  ComponePantalla(sinPuntero, false);
  EXPECT_EQ(leida.Pixeles(), conPuntero.Pixeles());
  EXPECT_NE(conPuntero.Pixeles(), sinPuntero.Pixeles());
  EXPECT_EQ(conPuntero.Pixel(60, 50), 0u) << "la punta de la flecha";
  // Screen (30, 20) minus the window corner (20, 10) is (10, 10), whose colour is (10, 10, 10 ^ 10
  // = 0).
  EXPECT_EQ(sinPuntero.Pixel(30, 20), ColorRGB(10, 10, 0));
  EXPECT_EQ(sinPuntero.Pixel(215, 155), 0x00FF00u);
  EXPECT_EQ(sinPuntero.Pixel(225, 155), 0u) << "fuera de la ventana, negro";
  EXPECT_EQ(sinPuntero.Pixel(5, 5), 0u);
}

TEST(Eventos, VuelcaYCierraLlamanASusEnganches) {
  Arranca("vuelca estado.txt\ncierra\nespera 100000");
  Escena e;
  std::vector<std::string> volcados;
  // The hook receives the name exactly as the script wrote it.
  AlVolcarEstado = [&](const std::string& f) { volcados.push_back(f); };
  EsperaEventos(0);
  AlVolcarEstado = nullptr;
  EXPECT_EQ(volcados, std::vector<std::string>{"estado.txt"});
  EXPECT_EQ(e.log, Log{"cierre"});
}

TEST(Eventos, FinDelGuionCierraYLuegoTermina) {
  int cierres = 0, finales = 0;
  AlCerrarPrograma = [&] { ++finales; };
  {
    // Con manejador de cierre: se le llama; si el programa sigue esperando,
    // termina.
    Arranca("espera 200");
    Escena e;
    e.v.AlCerrarSistema = [&] { ++cierres; };
    EsperaEventos(100);
    EXPECT_EQ(cierres, 0);
    // The script ends at 200 ms, inside this wait. The window's own close handler runs first, and
    // the program gets a chance to finish by itself.
    EsperaEventos(1000);
    EXPECT_EQ(cierres, 1);
    EXPECT_EQ(finales, 0);
    // Caught by hand rather than with EXPECT_THROW so that the exit state can be read too.
    try {
      EsperaEventos(1000);
      ADD_FAILURE() << "debía terminar";
    } catch (const FinDelPrograma& f) {
      EXPECT_EQ(f.Estado, 0);
    }
    EXPECT_EQ(finales, 1);
  }
  {
    // Sin él: AlCerrarPrograma y fin.
    Arranca("");
    Ventana v;
    v.Mueve(0, 0, 10, 10);
    v.Muestra();
    EXPECT_THROW(EsperaEventos(10), FinDelPrograma);
    EXPECT_EQ(finales, 2);
  }
  // The hook refers to a local counter, so it must not remain set after this test.
  AlCerrarPrograma = nullptr;
}

TEST(Eventos, RestauraDevuelveLasVentanasMinimizadas) {
  Arranca("espera 100\nrestaura\nespera 100000");
  Escena e;
  e.v.Minimiza();
  ASSERT_TRUE(e.v.EsMinimizada());
  EsperaEventos(1000);
  EXPECT_FALSE(e.v.EsMinimizada());
  EXPECT_TRUE(IniciaGuion("restaura 1").has_value()) << "restaura no lleva datos";
}

TEST(Eventos, GuionQueSeAlargaSobreLaMarcha) {
  // Cada trozo cuenta su primera espera desde el final del anterior, espera
  // final incluida; un trozo vacío acaba el guion.
  Arranca("espera 100\nclic 115 65\nespera 50");
  Escena e;
  std::vector<double> tiempos;
  e.a.AlClic = [&] { tiempos.push_back(Reloj()); };
  // Un trozo de solo esperas (también de 0 ms) es una pausa, no el final.
  const char* const trozos[] = {"espera 200\nclic 115 65\nclic 115 65\nespera 10", "espera 0",
                                "espera 40", "espera 200\nclic 115 65\nclic 115 65\nespera 10"};
  int pedidos = 0;
  AlAcabarseGuion = [&]() -> std::string {
    ++pedidos;
    // Four pieces are handed out, then the empty string that ends the script, which makes five
    // requests in all.
    return pedidos <= 4 ? trozos[pedidos - 1] : "";
  };
  // The loop is bounded so that a script that did not end would fail the test rather than hang it.
  EXPECT_THROW(
      for (int i = 0; i < 100; ++i) EsperaEventos(1000), FinDelPrograma);
  AlAcabarseGuion = nullptr;
  EXPECT_EQ(pedidos, 5);
  // The first piece ends at 0.15, so the next clicks come at 0.15 + 0.2 = 0.35 and that piece ends
  // at 0.36. The two pauses add 0 and 0.04, and 0.4 + 0.2 gives 0.6.
  EXPECT_EQ(tiempos, (std::vector<double>{0.1, 0.35, 0.35, 0.6, 0.6}));
}

struct CasoGuion {
  const char* guion;
  int linea;
};

TEST(Guion, LineasMalFormadasSeNombran) {
  const CasoGuion casos[] = {
      {"salta 1 2", 1},
      {"# comentario\n\nmueve 1", 3},
      {"mueve 1 2 3", 1},
      {"clic a b", 1},
      {"clic 1 2 3", 1},
      {"pulsa 1 2 0", 1},
      {"espera -5", 1},
      {"espera", 1},
      {"texto \"sin cierre", 1},
      {"texto sin comillas", 1},
      {"texto \"a\" b", 1},
      {"tecla", 1},
      {"tecla 0", 1},
      {"tecla F13", 1},
      {"rueda", 1},
      {"rueda 0", 1},
      {"rueda 3 4", 1},
      {"tecla avpag\nrueda arriba", 2},
      {"captura", 1},
      {"cierra ya", 1},
      {"mueve 1 2\ndobleclic 1 2 2", 2},
      {"dicho sin comillas", 1},
      {"dicho \"a\" b", 1},
      {"dichos", 1},
  };
  for (const CasoGuion& c : casos) {
    auto error = IniciaGuion(c.guion);
    ASSERT_TRUE(error.has_value()) << c.guion;
    EXPECT_NE(error->find("línea " + std::to_string(c.linea) + ":"), std::string::npos)
        << *error;
  }
  EXPECT_FALSE(IniciaGuion(
                   "# prueba\n  mueve 1 2   # al centro\nPULSA 3 4 2\nsuelta -1 5\n"
                   "texto \"a # \\\"b\\\"\"  # comentario\ntecla 43\ncaptura c.png\n"
                   "vuelca e.txt\nespera 0\ntecla F1\ntecla MayTab\nrueda -2\ntecla f12\n"
                   "dicho \"Ana pasa\"\ndichos d.txt # también\ncierra\r\n")
                   .has_value());
  TerminaPlataforma();
}

TEST(Guion, MalFormadoTerminaElProgramaConEstado2) {
  std::string ruta = Temporal("malo.guion");
  {
    std::ofstream f(ruta);
    f << "mueve 1 2\nvuela 3\n";
  }
  // The statement runs in a child process, so neither the environment variable nor the exit
  // reaches the other tests. The last argument must match what the child writes to stderr.
  EXPECT_EXIT(
      {
        setenv("ZELORINA_GUION", ruta.c_str(), 1);
        IniciaPlataforma();
      },
      ::testing::ExitedWithCode(2), "línea 2");
  std::remove(ruta.c_str());
}

TEST(Eventos, ListaSeleccionaAlPulsarYSeDesplaza) {
  Arranca("clic 15 32\nespera 100000");
  Ventana v;
  v.Mueve(0, 0, 200, 200);
  Lista l(v);
  l.Mueve(10, 10, 150, 72);  // cinco líneas de 14
  for (int i = 0; i < 8; ++i) l.AgregaLinea("linea " + std::to_string(i));
  EXPECT_EQ(l.LineasVisibles(), 5);
  // Starts at -2 because -1 already means no selection, so a handler that did not run can be told
  // apart.
  int enClic = -2;
  l.AlClic = [&] { enClic = l.Seleccionada(); };
  v.Muestra();
  EsperaEventos(0);
  EXPECT_EQ(enClic, 1);
  l.Selecciona(7);
  EXPECT_EQ(l.LineaSuperior, 3);
  l.Selecciona(0);
  EXPECT_EQ(l.LineaSuperior, 0);
  // An index beyond the last line clears the selection instead of picking the nearest line.
  l.Selecciona(99);
  EXPECT_EQ(l.Seleccionada(), -1);
  l.Vacia();
  EXPECT_EQ(l.NumLineas(), 0);
}

TEST(Eventos, LaRuedaDesplazaLaListaSinSalirseDeSusLineas) {
  // The wheel command carries no position, so the mouse is first placed over the list.
  Arranca("mueve 50 40\nrueda 1\nvuelca a\nrueda 1\nvuelca b\nrueda -2\nvuelca c\n"
          "espera 100000");
  Ventana v;
  v.Mueve(0, 0, 200, 200);
  Lista l(v);
  l.Mueve(10, 10, 150, 72);  // cinco de ocho líneas a la vista
  for (int i = 0; i < 8; ++i) l.AgregaLinea("linea " + std::to_string(i));
  std::vector<int> superior;
  AlVolcarEstado = [&](const std::string&) { superior.push_back(l.LineaSuperior); };
  v.Muestra();
  EsperaEventos(0);
  AlVolcarEstado = nullptr;
  // The top line cannot pass 8 - 5 = 3, so the second step changes nothing, and two steps back
  // stop at 0.
  EXPECT_EQ(superior, (std::vector<int>{3, 3, 0}));
}

// Con ventanas propias el sistema dice en qué ventana cae el ratón: la
// pulsación llega a esa aunque en el registro la tape otra, y con una modal
// abierta solo cuenta si cae en la modal.
TEST(Eventos, ConVentanasPropiasElRatonLlegaALaVentanaDelSistema) {
  Arranca("espera 100000");
  // The internal state is used directly because the window reported by the system is set by hand
  // here, without a script command.
  auto& e = plataforma_interno::E();
  std::vector<std::string> log;
  auto apunta = [&log](const char* nombre) {
    return [&log, nombre](int, int x, int y) {
      log.push_back(std::string(nombre) + " " + std::to_string(x) + "," + std::to_string(y));
    };
  };
  Ventana abajo, arriba, modal;
  abajo.Mueve(100, 100, 200, 200);
  arriba.Mueve(150, 150, 200, 200);
  modal.Mueve(120, 120, 100, 100);
  abajo.AlPulsar = apunta("abajo");
  arriba.AlPulsar = apunta("arriba");
  modal.AlPulsar = apunta("modal");
  abajo.Muestra();
  arriba.Muestra();
  struct Caso {
    Ventana* sistema;  // nullptr: el lienzo, sin ventanas del sistema
    int x, y;
    const char* llega;  // "" nadie
  };
  auto pulsa = [&](const Caso& c) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    log.clear();
    e.ventanaRaton = c.sistema;
    plataforma_interno::RatonPulsa(c.x, c.y, 1);
    plataforma_interno::RatonSuelta(c.x, c.y, 1);
    EXPECT_EQ(log, c.llega[0] ? Log{c.llega} : Log{});
  };
  // At (200, 200) both windows overlap and the reported one wins. At (120, 120) the reported
  // window does not contain the point, and the press is dropped rather than passed to abajo, which
  // does.
  for (const Caso& c : {Caso{nullptr, 200, 200, "arriba 50,50"}, Caso{&abajo, 200, 200, "abajo 100,100"},
                        Caso{&arriba, 200, 200, "arriba 50,50"}, Caso{&arriba, 120, 120, ""}})
    pulsa(c);
  // La modal se abre encima y el temporizador pulsa mientras espera.
  Temporizador t;
  t.Intervalo = 10;
  t.Activo = true;
  // MuestraModal blocks, so the timer is the way to run these presses while the modal is open. It
  // turns itself off first so that it runs once.
  t.AlVencer = [&] {
    t.Activo = false;
    // With the modal open, a press reported for another window is lost even at a point inside the
    // modal. In the modal, 150 - 120 gives 30,30.
    for (const Caso& c : {Caso{&abajo, 150, 150, ""}, Caso{&modal, 150, 150, "modal 30,30"},
                          Caso{nullptr, 150, 150, "modal 30,30"}, Caso{&arriba, 250, 250, ""}})
      pulsa(c);
    modal.Cierra();
  };
  modal.MuestraModal();
  // The state still points to a local window, so it is cleared before that window is destroyed.
  e.ventanaRaton = nullptr;
}

// Cada ventana del sistema se compone sola con su esquina en (0, 0): se
// tiene que ver igual que en la pantalla compuesta, recortes y foco incluidos.
TEST(Eventos, VentanaCompuestaAparteSeVeComoEnLaPantalla) {
  Arranca("espera 100000");
  Ventana v;
  v.Mueve(37, 21, 160, 120);
  v.Imagen.PonColorFondo(ColorRGB(10, 20, 30));
  v.Imagen.Limpia();
  CajaDibujo fuera(v);  // sale por la izquierda de la ventana
  fuera.Mueve(-10, 5, 60, 40);
  fuera.Imagen.PonColorFondo(ColorRGB(200, 0, 0));
  fuera.Imagen.Limpia();
  fuera.MarcoFocoX = 12;
  fuera.MarcoFocoY = 4;
  fuera.MarcoFocoAncho = 30;
  fuera.MarcoFocoAlto = 20;
  // The focus frame is drawn for the focused control, so without this line the comparison would
  // not cover it.
  v.Foco = &fuera;
  Etiqueta texto(v);
  texto.Mueve(20, 60, 120, 20);
  texto.Texto = "Ventana propia";
  Lista lista(v);  // sale por la derecha y por abajo
  lista.Mueve(100, 80, 80, 60);
  for (int i = 0; i < 6; ++i) lista.AgregaLinea("fila " + std::to_string(i));
  lista.Selecciona(1);
  v.Muestra();
  Superficie pantalla, sola(v.Ancho, v.Alto);
  ComponePantalla(pantalla, false);
  v.Compone(sola, 0, 0);
  int distintos = 0;
  // Differences are counted so that a mismatch gives one failure instead of up to 160 × 120 =
  // 19200.
  for (int y = 0; y < v.Alto; ++y)
    for (int x = 0; x < v.Ancho; ++x) distintos += sola.Pixel(x, y) != pantalla.Pixel(v.X + x, v.Y + y);
  EXPECT_EQ(distintos, 0);
}

TEST(Eventos, ManejadorQueDestruyeSuVentana) {
  Arranca("clic 5 5\nclic 5 5\nespera 100000");
  auto v = std::make_unique<Ventana>();
  v->Mueve(0, 0, 100, 100);
  auto c = std::make_unique<CajaDibujo>(*v);
  c->Mueve(0, 0, 10, 10);
  c->AlPulsar = [&](int, int, int) {
    // The control goes before the window it was built on. The handler destroys its own control
    // while running, so the caller has to keep the callable alive until it returns, and the second
    // click must find nothing left.
    c.reset();
    v.reset();
  };
  v->Muestra();
  EsperaEventos(0);
  EXPECT_FALSE(v);
}

// WAV PCM de 8 bits, mono, con n muestras.
std::vector<unsigned char> Wav(int n) {
  std::vector<unsigned char> w;
  auto u32 = [&](unsigned v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto u16 = [&](unsigned v) {
    w.push_back(static_cast<unsigned char>(v));
    w.push_back(static_cast<unsigned char>(v >> 8));
  };
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out the first 8 bytes of the 44 byte header, hence 36 + n: 2241 for 2205
  // samples.
  u32(36 + n);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  // The byte rate equals the sample rate because each mono 8-bit sample takes one byte.
  u32(22050);
  u16(1);
  u16(8);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  u32(n);
  // Unsigned 8-bit samples rest at 128; the ramp reaches 128 + 19 * 4 = 204, so it fits in a byte.
  for (int i = 0; i < n; ++i) w.push_back(static_cast<unsigned char>(128 + (i % 20) * 4));
  return w;
}

TEST(Sonido, ImagenQueNoSePuedeReproducirEsSilencio) {
  Arranca("espera 100000");
  auto bueno = Wav(2205);
  ReproduceWav(bueno.data(), bueno.size());
  EXPECT_EQ(UltimoSonido(), bueno.data());
  std::vector<unsigned char> malo = bueno;
  malo[8] = 'X';  // ya no es WAVE
  ReproduceWav(malo.data(), malo.size());
  // A failed sound also replaces the previous one: the pointer to the good data must not linger.
  EXPECT_EQ(UltimoSonido(), nullptr);
  // Twenty bytes cut the file inside its format block, before any sample.
  ReproduceWav(bueno.data(), 20);
  EXPECT_EQ(UltimoSonido(), nullptr);
  ReproduceWav(nullptr, 0);
  EXPECT_EQ(UltimoSonido(), nullptr);
  TerminaPlataforma();
}

}  // namespace

namespace {

// Lo que se ve con el ratón sobre una caja que tiene ese puntero.
Superficie VistaConPuntero(const Puntero& p) {
  Superficie s;
  // A fatal assertion returns without a value, which this function cannot do, so it is wrapped in
  // a lambda returning void.
  [&] {
    ASSERT_FALSE(IniciaGuion("mueve 50 50\nespera 100000", 200, 200).has_value());
  }();
  Ventana v;
  v.Mueve(0, 0, 200, 200);
  v.Imagen.PonColorFondo(ColorRGB(0, 128, 0));
  v.Imagen.Limpia();
  CajaDibujo c(v);
  c.Mueve(0, 0, 200, 200);
  // Box and window share one colour, so any other pixel in the box belongs to the pointer.
  c.Imagen.PonColorFondo(ColorRGB(0, 128, 0));
  c.Imagen.Limpia();
  c.Cursor = p;
  v.Muestra();
  EsperaEventos(0);
  // Composed before the platform is shut down and while the window still exists.
  ComponePantalla(s, true);
  TerminaPlataforma();
  return s;
}

TEST(Eventos, PunterosPropiosSalenDeLosRecursos) {
  // The arrow is the reference: a missing resource must equal it and the available ones must
  // differ from it.
  Superficie flecha = VistaConPuntero(Puntero::Estandar(TipoPuntero::Flecha));
  Superficie falta = VistaConPuntero(Puntero::DeRecurso("NoExiste"));
  EXPECT_EQ(falta.Pixeles(), flecha.Pixeles()) << "sin recurso, la flecha";
  for (const char* n : {"ManoIndice", "ManoVerde", "ManoRoja", "Ordenar", "Girar", "ManoCerrada"}) {
    Superficie propio = VistaConPuntero(Puntero::DeRecurso(n));
    EXPECT_NE(propio.Pixeles(), flecha.Pixeles()) << n;
    // El dibujo cabe en 32×32 alrededor de su punto caliente.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (std::abs(x - 50) > 32 || std::abs(y - 50) > 32) {
          ASSERT_EQ(propio.Pixel(x, y), ColorRGB(0, 128, 0)) << n << " " << x << "," << y;
        }
  }
  for (auto t : {TipoPuntero::RelojArena, TipoPuntero::Prohibido})
    EXPECT_NE(VistaConPuntero(Puntero::Estandar(t)).Pixeles(), flecha.Pixeles());
}

}  // namespace

namespace {

// Un botón que abre una ventana modal al pulsarse: la modal suelta el ratón
// que el botón tenía capturado, así que los clics siguientes del guion son de
// la modal y, al cerrarse, nada vuelve al botón (ni clic ni otra pulsación).
TEST(Guion, ClicQueAbreUnaModalAlPulsar) {
  Arranca("clic 20 20\nespera 50\nclic 310 310\nespera 50\nclic 500 500\nespera 100000");
  std::vector<std::string> log;
  Ventana mesa;
  mesa.Mueve(0, 0, 800, 600);
  CajaDibujo boton(mesa);
  boton.Mueve(10, 10, 30, 30);
  Ventana modal;
  modal.Mueve(300, 300, 100, 100);
  CajaDibujo salir(modal);
  salir.Mueve(0, 0, 30, 30);
  boton.AlPulsar = [&](int, int, int) {
    log.push_back("boton pulsa");
    // The press handler does not return until the modal closes, so the release of this same click
    // arrives while the modal is open and the button gets neither "suelta" nor "clic".
    modal.MuestraModal();
    log.push_back("modal cerrada");
  };
  boton.AlSoltar = [&](int, int, int) { log.push_back("boton suelta"); };
  boton.AlClic = [&] { log.push_back("boton clic"); };
  salir.AlPulsar = [&](int, int, int) { log.push_back("salir pulsa"); };
  salir.AlClic = [&] {
    log.push_back("salir clic");
    modal.Cierra();
  };
  mesa.AlPulsar = [&](int, int x, int y) {
    log.push_back("mesa pulsa " + std::to_string(x) + "," + std::to_string(y));
  };
  mesa.Muestra();
  for (int i = 0; i < 20; ++i) EsperaEventos(100);
  // The third click reaches mesa at 500,500 because the modal has closed by then, and mesa starts
  // at (0, 0), so screen and window coordinates coincide.
  EXPECT_EQ(log, (Log{"boton pulsa", "salir pulsa", "salir clic", "modal cerrada",
                      "mesa pulsa 500,500"}));
}

}  // namespace
