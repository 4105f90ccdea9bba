// Caja de mensajes: medidas, respuestas por botón y por tecla, y que la
// información no toca la respuesta anterior.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/estado.h"
#include "dialogos/mensaje.h"
#include "mesa/mesa.h"
#include "plataforma/plataforma.h"

namespace {

Control* Busca(Ventana& v, const std::string& nombre) {
  for (Control* c : v.Controles())
    if (c->Nombre == nombre) return c;
  return nullptr;
}

// Abre la caja y, ya mostrada, le hace lo que diga accion desde un
// temporizador (los temporizadores vencen durante la espera modal).
struct Medida {
  int alto = 0, ancho = 0, yBotones = 0;
  bool salir = false, si = false, no = false;
};
Medida Abre(int lineas, int tipo, const std::function<void(Ventana&)>& accion,
            const std::string& captura = {}) {
  // Cada caja con la plataforma recién arrancada: otras pruebas del mismo
  // proceso la arrancan con sus propios guiones.
  IniciaGuion("espera 100000000\n", 800, 600);
  Medida m;
  Temporizador t;
  t.Intervalo = 20;
  t.Activo = true;
  t.AlVencer = [&] {
    t.Activo = false;
    Ventana* caja = CajaMensaje();
    ASSERT_NE(caja, nullptr);
    m.alto = caja->Alto;
    m.ancho = caja->Ancho;
    Control* salir = Busca(*caja, "Pic_BotSalir");
    Control* si = Busca(*caja, "Pic_Si");
    Control* no = Busca(*caja, "Pic_No");
    m.salir = salir && salir->Visible;
    m.si = si && si->Visible;
    m.no = no && no->Visible;
    m.yBotones = (tipo == 1 ? salir : si)->Y;
    if (!captura.empty()) {
      Superficie pantalla;
      ComponePantalla(pantalla, false);
      std::filesystem::create_directories(ZEL_BINARIOS "/capturas");
      pantalla.GuardaPng(ZEL_BINARIOS "/capturas/" + captura);
    }
    accion(*caja);
  };
  std::string texto = "Primera línea";
  for (int i = 2; i <= lineas; ++i) texto += "\r\nLínea " + std::to_string(i);
  Mensaje(tipo == 1 ? "Información" : "Pregunta", texto, lineas, tipo);
  EXPECT_EQ(CajaMensaje(), nullptr);
  return m;
}

void Tecla(Ventana& v, int codigo) { v.AlTecla(codigo); }
void Clic(Ventana& v, const char* nombre) { Busca(v, nombre)->AlClic(); }
void Pulsa(Ventana& v, const char* nombre) { Busca(v, nombre)->AlPulsar(2, 5, 5); }

}  // namespace

TEST(Mensaje, AltoSegunLineasYBotonesDebajoDelTexto) {
  struct Caso {
    int lineas, tipo, alto;
  };
  for (const Caso& c : {Caso{1, 1, 141}, Caso{14, 1, 349}, Caso{2, 2, 157},
                        Caso{14, 2, 349}}) {
    SCOPED_TRACE(std::to_string(c.lineas) + " líneas, tipo " + std::to_string(c.tipo));
    const Medida m = Abre(c.lineas, c.tipo, [](Ventana& v) { Tecla(v, 13); },
                          "mensaje_" + std::to_string(c.tipo) + "_" +
                              std::to_string(c.lineas) + ".png");
    EXPECT_EQ(m.alto, c.alto);
    EXPECT_EQ(m.ancho, 400);
    EXPECT_EQ(m.yBotones, 16 * c.lineas + 68);
    EXPECT_EQ(m.salir, c.tipo == 1);
    EXPECT_EQ(m.si, c.tipo != 1);
    EXPECT_EQ(m.no, c.tipo != 1);
  }
}

// En una pregunta todo acepta salvo la cruz y Escape; la información se
// cierra con cualquier tecla, Escape incluido, y deja la respuesta como
// estaba.
TEST(Mensaje, Respuestas) {
  struct Caso {
    const char* nombre;
    int tipo;
    bool antes;
    std::function<void(Ventana&)> accion;
    bool despues;
  };
  const Caso casos[] = {
      {"visto bueno", 2, false, [](Ventana& v) { Clic(v, "Pic_Si"); }, true},
      {"cruz", 2, true, [](Ventana& v) { Clic(v, "Pic_No"); }, false},
      {"Escape", 2, true, [](Ventana& v) { Tecla(v, 27); }, false},
      {"Intro", 2, false, [](Ventana& v) { Tecla(v, 13); }, true},
      {"letra", 2, false, [](Ventana& v) { Tecla(v, 'n'); }, true},
      {"información con tecla, antes sí", 1, true, [](Ventana& v) { Tecla(v, 27); }, true},
      {"información con tecla, antes no", 1, false, [](Ventana& v) { Tecla(v, 13); }, false},
      {"información con la puerta", 1, true, [](Ventana& v) { Pulsa(v, "Pic_BotSalir"); }, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Juego.RespuestaSi = c.antes;
    Abre(2, c.tipo, c.accion);
    EXPECT_EQ(Juego.RespuestaSi, c.despues);
  }
}

TEST(Mensaje, PreguntaEmpiezaEnNo) {
  // Sin contestar todavía, la pregunta ya ha puesto la respuesta en falso.
  Juego.RespuestaSi = true;
  bool durante = true;
  Abre(1, 2, [&](Ventana& v) {
    durante = Juego.RespuestaSi;
    Tecla(v, 13);
  });
  EXPECT_FALSE(durante);
}

// Una tecla que no escribe (mayúsculas y tabulador) no contesta la pregunta
// ni cierra la información.
TEST(Mensaje, TeclaQueNoEscribeNoContesta) {
  for (int tipo : {1, 2}) {
    SCOPED_TRACE(tipo);
    Juego.RespuestaSi = false;
    bool abierta = false;
    Abre(1, tipo, [&](Ventana& v) {
      Tecla(v, TeclaTabAtras);
      abierta = v.EsVisible();
      Tecla(v, 27);
    });
    EXPECT_TRUE(abierta);
  }
}
