// La grabadora en la mesa: teclas y lista sobre los controles Pic_Grabadora
// y Lis_Grabadora; el recorrido de las jugadas está en mesa/logica/grabadora.
#include "mesa/logica/grabadora.h"

#include <cmath>

#include "core/estado.h"
#include "core/inicio.h"
#include "core/presentacion.h"
#include "dialogos/cursor.h"
#include "mesa/interaccion.h"
#include "mesa/logica/pistas.h"
#include "mesa/logica/raton.h"
#include "mesa/mesa.h"

namespace {

RegistroJuego& J = Juego;

// Sitio de cada tecla en el panel y sus dibujos suelta y pulsada en
// Pic_BmpVario.
struct DibujoTecla {
  int x, y, ancho, alto, sueltaX, sueltaY, pulsadaX, pulsadaY;
};
// Row 0 is filler so key codes 1 to 6 index the table directly; pressing key 2 copies 21 by 13
// pixels from (55, 127) to (4, 25).
const DibujoTecla Teclas[7] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {6, 6, 42, 13, 6, 108, 57, 108},
    {4, 25, 21, 13, 4, 127, 55, 127},
    {25, 25, 21, 13, 25, 127, 76, 127},
    {4, 41, 21, 13, 4, 143, 55, 143},
    {25, 41, 21, 13, 25, 143, 76, 143},
    {14, 57, 21, 13, 14, 159, 65, 159},
};

class VistaMesa : public VistaGrabadora {
 public:
  void PintaTecla(int tecla, bool pulsada) override {
    if (tecla < 1 || tecla > 6) return;
    Mesa& m = LaMesa();
    const DibujoTecla& t = Teclas[tecla];
    m.Pic_Grabadora.Imagen.Copia(t.x, t.y, t.ancho, t.alto, m.Pic_BmpVario,
                                 pulsada ? t.pulsadaX : t.sueltaX,
                                 pulsada ? t.pulsadaY : t.sueltaY);
    RefrescaMesa();
  }
  void LlenaLista(const std::vector<std::string>& lineas) override {
    Lista& l = LaMesa().Lis_Grabadora;
    // Also undoes a double-click enlargement, since 72 high at Mano4Y + 3 is the size
    // GeometriaDobleClic returns to. Halves round to even by default: Mano4X = 400 gives 118.5,
    // hence 118.
    l.Mueve(static_cast<int>(std::nearbyint((J.Mano4X - 165 + 2) / 2.0)), J.Mano4Y + 3, 165,
            72);
    l.Vacia();
    for (const std::string& t : lineas) l.AgregaLinea(t);
    l.LineaSuperior = 0;
  }
  void SeleccionaLinea(int i) override {
    Lista& l = LaMesa().Lis_Grabadora;
    l.Selecciona(i);
    if (i >= 0) {
      // La lista desplaza lo justo para que la seleccionada se vea.
      int visibles = l.LineasVisibles() > 0 ? l.LineasVisibles() : 1;
      if (i < l.LineaSuperior) l.LineaSuperior = i;
      if (i >= l.LineaSuperior + visibles) l.LineaSuperior = i - visibles + 1;
    }
    RefrescaMesa();
  }
  int LineaSuperior() override { return LaMesa().Lis_Grabadora.LineaSuperior; }
  int LineasVisibles() override { return LaMesa().Lis_Grabadora.LineasVisibles(); }
  int NumLineas() override { return LaMesa().Lis_Grabadora.NumLineas(); }
  void MuestraLista(bool visible) override {
    Lista& l = LaMesa().Lis_Grabadora;
    l.Visible = visible;
    if (visible) l.TraeAlFrente();
    RefrescaMesa();
  }
  void OcultaPanel() override { LaMesa().Pic_Grabadora.Oculta(); }
  void CursorPanel(int c) override {
    CajaDibujo& g = LaMesa().Pic_Grabadora;
    if (c == 1)
      PonCursor(g, "ManoIndice");
    else
      g.Cursor = Puntero::Estandar(c == 2 ? TipoPuntero::RelojArena : TipoPuntero::Flecha);
  }
  void BotonesGrabadora(bool encendida) override {
    Mesa& m = LaMesa();
    Pres->DisponibleBoton(2, !encendida);
    Pres->DisponibleBoton(3, !encendida);
    Pres->DisponibleBoton(4, !encendida && TurnoDeLaPersona());
    if (encendida)
      m.Pic_BotContinuar.Cursor = Puntero::Estandar(TipoPuntero::Prohibido);
    else
      PonCursor(m.Pic_BotContinuar, "ManoIndice");
  }
  // The :: reaches the global function; without it the method would call itself forever.
  void Pausa(int n) override { ::Pausa(n); }
  void Refresca() override { RefrescaMesa(); }
};

void DobleClic() {
  Lista& l = LaMesa().Lis_Grabadora;
  int arriba = 0, alto = 0, primera = -1;
  GeometriaDobleClic(l.Y, l.NumLineas(), l.Seleccionada(), l.LineaSuperior, arriba, alto,
                     primera);
  // The normal height is exactly 72, so a taller result means the list is growing; six lines ask
  // for 14 * 6 + 2 = 86.
  const bool crece = alto > 72;
  l.Mueve(l.X, arriba, l.Ancho, alto);
  if (crece) {
    l.LineaSuperior = 0;
    l.TraeAlFrente();
    // Selecting the same line again scrolls it into view when the enlarged list still can't show
    // it from row 0.
    if (l.Seleccionada() >= 0) VistaGrab->SeleccionaLinea(l.Seleccionada());
  } else if (primera >= 0) {
    l.LineaSuperior = primera;
  }
  RefrescaMesa();
}

}  // namespace

// La revisión de una mano terminada vuelve a poner el panel, que el final
// de la mano quitó.
void EnciendeGrabadoraMesa() {
  Pres->MuestraGrabadora();
  EnciendeGrabadora();
}
void RetrocedeJugadaMesa() { RetrocedeJugada(); }

void ConectaGrabadora(Mesa& m) {
  static VistaMesa vista;
  VistaGrab = &vista;
  CajaDibujo& g = m.Pic_Grabadora;
  g.AlMover = [&g](int, int x, int y) {
    int pista = MueveEnGrabadora(x, y);
    if (PunteroSobrePista(pista, g.X, g.Y, x, y)) {
      // Otra tecla: el rótulo de la anterior se va.
      const Entero nueva = J.PistaActual;
      OcultaPista();
      J.PistaActual = nueva;
    }
  };
  g.AlPulsar = [](int, int x, int y) {
    // Lo que el tutor estimó era para la mesa de antes.
    OcultaConsejos();
    PulsaGrabadora(x, y);
    RefrescaMesa();
  };
  Lista& l = m.Lis_Grabadora;
  l.Letra = Fuente{"Courier New", 8.25, false, false};
  l.ColorTexto = ColorRGB(0, 0, 192);
  l.AlClic = [&l] {
    l.Selecciona(LineaTrasClic());
    RefrescaMesa();
  };
  l.AlDobleClic = DobleClic;
}
