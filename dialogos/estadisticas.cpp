/*
 * Builds a modal page of statistics from a history that has already been read, and draws it as
 * charts, bars, streaks and a table of names. Dibuja is the centre: it recalculates Datos for the
 * scope in Cuenta, repaints the background and buttons, and then fills either the five chart boxes
 * or a single notice. The constructor ends with that call, and the scope buttons and EligeAlcance
 * repeat it after changing Cuenta. Text written in the boxes, the summary and the notes are also
 * kept in Textos, which the functions at the end expose along with the open page. The page holds
 * the history by reference, so the caller must keep it alive as long as the page.
 */
#include "dialogos/estadisticas.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

#include "core/estado.h"
#include "core/historico_csv.h"
#include "core/presentacion.h"
#include "dialogos/cursor.h"
#include "dialogos/marco.h"
#include "dialogos/mensaje.h"
#include "dialogos/sonido.h"
#include "dialogos/ventana_historico.h"
#include "plataforma/plataforma.h"

namespace {

const Color Gris = ColorRGB(192, 192, 192);
const Color GrisOscuro = ColorRGB(128, 128, 128);
const Color Sombra = ColorRGB(64, 64, 64);
const Color Blanco = ColorRGB(255, 255, 255);
const Color Negro = 0;
const Color Azul = ColorRGB(0, 0, 255);
const Color Rejilla = ColorRGB(222, 222, 222);
const Color Eje = ColorRGB(96, 96, 96);
const Color Apagado = ColorRGB(96, 96, 96);
const Color ColorBarras = ColorRGB(0, 128, 96);
// Nosotros y Ellos, como en el marcador: azul y rojo, oscuros para que se
// lean sobre blanco.
const Color ColorPareja[3] = {0, ColorRGB(0, 0, 208), ColorRGB(200, 0, 0)};
// Indexed by pair number, 1 or 2, like ColorPareja; entry 0 is filler so that no index needs
// shifting.
const char* const NombrePareja[3] = {"", "Nosotros", "Ellos"};

const Fuente LetraTitulo{"Arial", 12, true, false};
const Fuente Letra{"MS Sans Serif", 8.25, false, false};
const Fuente LetraGrafica{"Arial", 8.25, false, false};
const Fuente LetraNegrita{"Arial", 8.25, true, false};
const Fuente LetraBoton{"Arial", 9, true, false};
const Fuente LetraBotonPequena{"Arial", 7.5, false, false};
const Fuente LetraBotonGrande{"Arial", 13.5, true, false};
const Fuente LetraPistas{"MS Sans Serif", 8.25, false, false};

// Page size in pixels. The bottom right buttons and the hint limits are worked out from it, but
// the frames below are fixed figures laid out for this size and have to be changed with it.
constexpr int W = 760, H = 564;
constexpr int TemaAyudaPagina = 62;

// Rectangle of a group in page coordinates. PreparaCaja derives the drawing box from it and
// DibujaMarco paints its outline, so moving a frame here moves both.
struct Marco {
  int X, Y, Ancho, Alto;
  const char* Titulo;
};
// Los grupos de la página y, dentro de cada uno, su caja de dibujo.
const Marco MarcoGanadas{12, 54, 484, 254, "  Partidas ganadas, de la primera a la última  "};
const Marco MarcoPorcentajes{508, 54, 240, 122, "  Partidas ganadas por pareja  "};
const Marco MarcoRachas{508, 186, 240, 122, "  Racha más larga  "};
const Marco MarcoPuntos{12, 320, 484, 164, "  Puntos por mano  "};
const Marco MarcoAbajo{508, 320, 240, 164, "  El asiento de abajo  "};
const Marco MarcoAlcance{12, 496, 180, 62, "  Partidas que se cuentan  "};
// Indexed by button number 1 to 3, with entry 0 as filler. The order must agree with
// PistasAlcance, with the names in the constructor and with the figures that DibujaBotonAlcance
// paints on buttons 2 and 3.
const Alcance Alcances[4] = {Alcance::Todas, Alcance::Todas, Alcance::Ultimas10,
                             Alcance::Ultimas50};
const char* const PistasAlcance[4] = {"", "Cuenta todas las partidas leídas",
                                      "Cuenta solo las 10 últimas partidas",
                                      "Cuenta solo las 50 últimas partidas"};

// The date as text. Callers compare two of these to decide between a single day and a range, so
// two games on the same date collapse into one.
std::string Fecha(const EntradaHistorico& e) { return TextosDePartida(e).Fecha; }

// Joins number and noun: 1 gives "1 partida", while 0 and 7 take the plural.
std::string Partidas(long long n) {
  return TextoEntero(n) + (n == 1 ? " partida" : " partidas");
}

// The page itself. Its boxes are members built on *this, and the handlers capture this, so the
// object must stay where it was created.
class PaginaEstadisticas : public Ventana {
 public:
  explicit PaginaEstadisticas(const HistoricoLeido& leido);

  CajaDibujo Pic_Ganadas{*this};
  CajaDibujo Pic_Porcentajes{*this};
  CajaDibujo Pic_Rachas{*this};
  CajaDibujo Pic_Puntos{*this};
  CajaDibujo Pic_Abajo{*this};
  CajaDibujo Pic_Aviso{*this};
  MatrizControles<CajaDibujo, 3> Pic_BotAlcance{*this};
  CajaDibujo Pic_BotExportar{*this};
  CajaDibujo Pic_BotSalir{*this};
  CajaDibujo Pic_RotuloPistas{*this};
  // Se arma al entrar el puntero en un botón: si sigue ahí un segundo
  // después, sale su rótulo.
  std::unique_ptr<Temporizador> Tim_Pistas;

  // Not a copy: Resumen, the charts and Exporta read it again whenever they run, so it must
  // outlive the page and not change under it.
  const HistoricoLeido& Leido;
  // Chosen scope. Changing it has no visible effect until Dibuja runs, because Datos and the
  // pressed button are refreshed there.
  Alcance Cuenta = Alcance::Todas;
  // Result for the current Cuenta. Its Primera is an index into Leido.Partidas, and the counted
  // games run from there to the end of that vector.
  Estadisticas Datos;
  // Pairs of control name and text, in drawing order. Dibuja empties it first, so it describes
  // only the latest drawing; lines painted straight on the page carry the name of the page.
  std::vector<std::pair<std::string, std::string>> Textos;

  // Todo lo que cambia con el alcance.
  void Dibuja();

 private:
  void DibujaFondo();
  void DibujaNotas();
  void DibujaMarco(const Marco& m);
  void DibujaBotonAlcance(int i);
  void PreparaCaja(CajaDibujo& c, const Marco& m, const char* nombre);
  void Escribe(CajaDibujo& c, int x, int y, const std::string& t, const Fuente& f, Color color);
  void EscribeDerecha(CajaDibujo& c, int x, int y, const std::string& t, const Fuente& f,
                      Color color);
  void EscribeCentrado(CajaDibujo& c, int cx, int y, const std::string& t, const Fuente& f,
                       Color color);
  int EscribeParrafo(CajaDibujo& c, int x, int y, int ancho, const std::string& t,
                     const Fuente& f, Color color, bool centrado);
  void DibujaGanadas();
  void DibujaPorcentajes();
  void DibujaRachas();
  void DibujaPuntos();
  void DibujaAbajo();
  void DibujaAviso(const std::string& titular, const std::string& detalle);
  std::string Resumen() const;
  void Exporta();
  // Gives a button its name, pointer, help topic, click guard and delayed hint; accion holds just
  // what is particular to that button.
  void Boton(CajaDibujo& b, const char* nombre, int numeroPista, std::function<void()> accion);
  // The pointer shape is the state: Boton reads the prohibited pointer back to refuse clicks, so
  // there is no separate flag to keep in step.
  void PonDisponible(CajaDibujo& b, bool disponible);
  void MuestraPista(int numero);
  void OcultaPista();

  // True while a button's action runs, so that a click handled in the meantime is dropped.
  bool ocupado_ = false;
  // Pistas de los botones, como las de la mesa: la del botón bajo el puntero.
  int pistaActual_ = 0, pistaMostrada_ = 0;
  // Pointer column and the top and bottom edges of the button under it, in page coordinates;
  // MuestraPista places the hint from them.
  int pistaX_ = 0, pistaArriba_ = 0, pistaAbajo_ = 0;
  // Indexed by hint number: 1 to 3 for the scopes, 4 for export, 5 for exit. Number 0 means no
  // hint, so its text stays empty.
  std::string textosPista_[6];
};

// Page being shown modally, or nullptr. It does not own the page; MuestraEstadisticas sets it and
// puts it back.
PaginaEstadisticas* abierta = nullptr;

// Places the boxes and wires the handlers, then draws once. Pres must already be set, even when
// the page is never shown, because the pointer is changed here.
PaginaEstadisticas::PaginaEstadisticas(const HistoricoLeido& leido) : Leido(leido) {
  Nombre = "Estadisticas";
  Pres->PunteroBajoDialogo(PunteroMesa::Flecha);
  Mueve(0, 0, W, H);
  Centra();
  Imagen.PonColorFondo(Gris);

  PreparaCaja(Pic_Ganadas, MarcoGanadas, "Pic_Ganadas");
  PreparaCaja(Pic_Porcentajes, MarcoPorcentajes, "Pic_Porcentajes");
  PreparaCaja(Pic_Rachas, MarcoRachas, "Pic_Rachas");
  PreparaCaja(Pic_Puntos, MarcoPuntos, "Pic_Puntos");
  PreparaCaja(Pic_Abajo, MarcoAbajo, "Pic_Abajo");
  // Sin nada que dibujar, un solo recuadro con la frase en lugar de los cinco.
  const Marco aviso{MarcoGanadas.X, MarcoGanadas.Y, W - 2 * MarcoGanadas.X,
                    MarcoPuntos.Y + MarcoPuntos.Alto - MarcoGanadas.Y, ""};
  // Covers the area of the five groups: 736 wide (760 - 2 * 12) and 430 high (320 + 164 - 54).
  // Dibuja makes either this box or the five visible, not both.
  PreparaCaja(Pic_Aviso, aviso, "Pic_Aviso");

  const char* nombres[4] = {"", "Pic_BotTodas", "Pic_BotUltimas10", "Pic_BotUltimas50"};
  for (int i = 1; i <= 3; ++i) {
    CajaDibujo& b = Pic_BotAlcance[i];
    // Left edges fall at 22, 78 and 134, which leaves 6 pixels between buttons; the last one ends
    // at 184, inside the frame that ends at 192.
    b.Mueve(MarcoAlcance.X + 10 + (i - 1) * 56, MarcoAlcance.Y + 8, 50, 50);
    textosPista_[i] = PistasAlcance[i];
    Boton(b, nombres[i], i, [this, i] {
      TocaSonido(9);
      // The sound plays in any case, but pressing the scope already chosen ends here and saves
      // recalculating and redrawing the same page.
      if (Cuenta == Alcances[i]) return;
      Cuenta = Alcances[i];
      Dibuja();
      Refresca();
    });
  }
  Pic_BotExportar.Mueve(W - 120, H - 64, 50, 50);
  Pic_BotExportar.Imagen.PonColorFondo(Gris);
  CargaImagen(Pic_BotExportar.Imagen, "Pic_BotExportar");
  textosPista_[4] = std::string("Exporta el histórico a ") + NombreCsv;
  Boton(Pic_BotExportar, "Pic_BotExportar", 4, [this] { Exporta(); });
  Pic_BotSalir.Mueve(W - 64, H - 64, 50, 50);
  PintaPuertaSalir(Pic_BotSalir);
  textosPista_[5] = "Vuelve al histórico";
  Boton(Pic_BotSalir, "Pic_BotSalir", 5, [this] {
    TocaSonido(5);
    Cierra();
  });

  Pic_RotuloPistas.Nombre = "Pic_RotuloPistas";
  Pic_RotuloPistas.Imagen.PonColorFondo(ColorRGB(255, 255, 192));
  Pic_RotuloPistas.Borde = true;
  Pic_RotuloPistas.Oculta();
  // Moving onto a chart, the notice or the bare page means the pointer has left the buttons, so
  // the hint is hidden and a pending one is cancelled.
  for (CajaDibujo* c : {&Pic_Ganadas, &Pic_Porcentajes, &Pic_Rachas, &Pic_Puntos, &Pic_Abajo,
                        &Pic_Aviso})
    c->AlMover = [this](int, int, int) { OcultaPista(); };
  AlMover = [this](int, int, int) { OcultaPista(); };
  AlTecla = [](int) { return true; };
  AlAyuda = [] { AbreAyuda("ZELOR31.HLP", 1, TemaAyudaPagina); };
  AlCerrarSistema = [this] { Cierra(); };

  // Has to come last: Boton has given each button the hand pointer, and Dibuja replaces it with
  // the prohibited one where there is nothing to count or export.
  Dibuja();
}

void PaginaEstadisticas::Boton(CajaDibujo& b, const char* nombre, int numeroPista,
                               std::function<void()> accion) {
  b.Nombre = nombre;
  b.TemaAyuda = TemaAyudaPagina;
  PonCursor(b, "ManoIndice");
  // The action is copied into the handler, while b is captured by reference; that works because
  // the buttons are members and live as long as their handlers.
  b.AlPulsar = [this, &b, accion](int, int, int) {
    // Un botón no disponible lleva el puntero prohibido; el sonido atiende
    // eventos, y una segunda pulsación entretanto no hace nada.
    if (b.Cursor.Tipo == TipoPuntero::Prohibido || ocupado_) return;
    // Also clears pistaActual_, so a hint whose timer is still running does not appear over the
    // result of the click.
    OcultaPista();
    ocupado_ = true;
    accion();
    ocupado_ = false;
  };
  b.AlMover = [this, &b, numeroPista](int, int x, int) {
    // x arrives relative to the button, so b.X is added. The position is stored before the early
    // return below, and so the hint comes out where the pointer is when the second ends, not where
    // it entered.
    pistaX_ = b.X + x;
    pistaArriba_ = b.Y;
    pistaAbajo_ = b.Y + b.Alto;
    if (numeroPista == pistaActual_) return;
    OcultaPista();
    pistaActual_ = numeroPista;
    // Replacing the timer destroys the previous one, so moving from one button to the next
    // restarts the full second.
    Tim_Pistas = std::make_unique<Temporizador>();
    Tim_Pistas->Intervalo = 1000;
    Tim_Pistas->AlVencer = [this, numeroPista] {
      // Turned off at the first tick so that it fires once. The comparison that follows discards a
      // tick that arrives after the pointer has left, since OcultaPista resets pistaActual_ to 0
      // without stopping the timer.
      Tim_Pistas->Activo = false;
      if (pistaActual_ == numeroPista) MuestraPista(numeroPista);
    };
    Tim_Pistas->Activo = true;
  };
}

void PaginaEstadisticas::PonDisponible(CajaDibujo& b, bool disponible) {
  if (disponible)
    PonCursor(b, "ManoIndice");
  else
    b.Cursor = Puntero::Estandar(TipoPuntero::Prohibido);
}

// Does nothing when hints are switched off in Juego.InfoBotones, for number 0, or when that hint
// is already on screen.
void PaginaEstadisticas::MuestraPista(int numero) {
  if (Juego.InfoBotones != 1 || numero <= 0 || numero == pistaMostrada_) return;
  pistaMostrada_ = numero;
  const std::string t = " " + textosPista_[numero] + " ";
  const int ancho = Superficie::AnchoTexto(t, LetraPistas) + 2, alto = 17;
  // Desde el puntero, bajo el botón como en la mesa; si no cabe, encima, y
  // siempre dentro de la página y sin tapar el botón.
  int x = std::clamp(pistaX_, 2, W - ancho - 2), y = pistaAbajo_ + 3;
  // For a scope button, whose bottom is at 554, y would be 557 and the hint would end at 574, past
  // the limit of 562. It goes above instead, at 504 - 17 - 3 = 484.
  if (y + alto > H - 2) y = pistaArriba_ - alto - 3;
  Pic_RotuloPistas.Mueve(x, y, ancho, alto);
  Pic_RotuloPistas.Imagen.Limpia();
  Pic_RotuloPistas.Imagen.Texto(1, 2, t, LetraPistas, Negro);
  Pic_RotuloPistas.Muestra();
  Pic_RotuloPistas.TraeAlFrente();
  Refresca();
}

// Forgets the hint even if none is visible, which is what cancels a pending one. The page is
// refreshed only when the label was really showing, as this runs on each pointer move outside the
// buttons.
void PaginaEstadisticas::OcultaPista() {
  pistaActual_ = pistaMostrada_ = 0;
  if (!Pic_RotuloPistas.Visible) return;
  Pic_RotuloPistas.Oculta();
  Refresca();
}

// El recuadro de un grupo y, dentro, la caja blanca hundida donde se dibuja.
void PaginaEstadisticas::PreparaCaja(CajaDibujo& c, const Marco& m, const char* nombre) {
  // The name matters beyond identification: Escribe stores it in Textos beside each text. The box
  // leaves 10 pixels at the sides, 12 above for the title and 8 below.
  c.Nombre = nombre;
  c.Mueve(m.X + 10, m.Y + 12, m.Ancho - 20, m.Alto - 20);
  c.Imagen.PonColorFondo(Blanco);
}

// Two rectangles one pixel apart, white and then dark grey, look like a groove. The title
// straddles the top line, so it has to be painted after them.
void PaginaEstadisticas::DibujaMarco(const Marco& m) {
  Imagen.Rectangulo(m.X, m.Y, m.Ancho, m.Alto, Blanco);
  Imagen.Rectangulo(m.X + 1, m.Y + 1, m.Ancho, m.Alto, GrisOscuro);
  // El rótulo en relieve sobre la raya de arriba, como en la personalización.
  const int x = m.X + 12;
  Imagen.Texto(x, m.Y - 7, m.Titulo, Letra, Blanco, true, Gris);
  Imagen.Texto(x + 1, m.Y - 6, m.Titulo, Letra, Azul);
}

// Clears the whole page image, so the group frames must be drawn later. Datos must be up to date
// before the call because the summary is taken from it.
void PaginaEstadisticas::DibujaFondo() {
  Imagen.Limpia();
  DibujaMarcoRealzado(Imagen, W, H);
  const std::string titulo = "Estadísticas de las partidas";
  const int x = (W - Superficie::AnchoTexto(titulo, LetraTitulo)) / 2;
  Imagen.Texto(x, 8, titulo, LetraTitulo, Blanco);
  Imagen.Texto(x + 1, 9, titulo, LetraTitulo, Azul);
  const std::string r = Resumen();
  if (!r.empty()) {
    Imagen.Texto((W - Superficie::AnchoTexto(r, Letra)) / 2, 31, r, Letra, Negro);
    Textos.push_back({Nombre, r});
  }
  DibujaMarco(MarcoAlcance);
  DibujaNotas();
}

// Builds the line under the title. With 10 games counted out of 37 it reads "Las 10 partidas más
// recientes de 37", followed by the range of dates, or by a single date if both ends match. It is
// empty when nothing is counted, which also protects the two accesses to Leido.Partidas.
std::string PaginaEstadisticas::Resumen() const {
  if (Datos.Partidas == 0) return {};
  const EntradaHistorico& a = Leido.Partidas[static_cast<std::size_t>(Datos.Primera)];
  const EntradaHistorico& b = Leido.Partidas.back();
  std::string r;
  if (Datos.Partidas < Datos.Leidas)
    r = "Las " + Partidas(Datos.Partidas) + " más recientes de " + TextoEntero(Datos.Leidas);
  else if (Datos.Partidas == 1)
    r = "La única partida";
  else
    r = "Las " + Partidas(Datos.Partidas);
  if (Leido.Recortado) r += " leídas";
  return r + (Fecha(a) == Fecha(b) ? " del " + Fecha(a) : ", del " + Fecha(a) + " al " + Fecha(b));
}

// Lo que hay que saber de lo leído, en el hueco entre los botones de abajo.
void PaginaEstadisticas::DibujaNotas() {
  std::vector<std::string> notas;
  if (Leido.Recortado)
    notas.push_back("El histórico es muy grande: solo se han leído sus " +
                    TextoEntero(static_cast<long long>(Leido.Partidas.size())) +
                    " partidas más recientes.");
  if (Leido.Danadas > 0)
    notas.push_back(Leido.Danadas == 1
                        ? std::string("1 línea dañada del fichero no se cuenta.")
                        : TextoEntero(Leido.Danadas) + " líneas dañadas del fichero no se cuentan.");
  // x is 12 + 180 + 16 = 208 and the width 760 - 136 - 208 = 416, so the text stops at 624, 16
  // pixels before the export button at 640.
  const int x = MarcoAlcance.X + MarcoAlcance.Ancho + 16, ancho = W - 136 - x;
  const int alto = Superficie::AltoTexto(Letra) + 2;
  int y = MarcoAlcance.Y + 10;
  for (const std::string& n : notas)
    for (const std::string& l : PartePorAncho(n, Letra, ancho)) {
      Imagen.Texto(x, y, l, Letra, Negro);
      Textos.push_back({Nombre, l});
      y += alto;
    }
}

// Single way of writing inside a box: it paints and records in Textos. Text painted directly on
// c.Imagen would be missing from TextosEstadisticas.
void PaginaEstadisticas::Escribe(CajaDibujo& c, int x, int y, const std::string& t,
                                 const Fuente& f, Color color) {
  c.Imagen.Texto(x, y, t, f, color);
  Textos.push_back({c.Nombre, t});
}

// Here x is the right edge of the text, which keeps columns of figures aligned whatever their
// length.
void PaginaEstadisticas::EscribeDerecha(CajaDibujo& c, int x, int y, const std::string& t,
                                        const Fuente& f, Color color) {
  Escribe(c, x - Superficie::AnchoTexto(t, f), y, t, f, color);
}

void PaginaEstadisticas::EscribeCentrado(CajaDibujo& c, int cx, int y, const std::string& t,
                                         const Fuente& f, Color color) {
  Escribe(c, cx - Superficie::AnchoTexto(t, f) / 2, y, t, f, color);
}

// Writes the text wrapped to ancho and returns the y just below the last line. Each wrapped line
// becomes a separate entry in Textos.
int PaginaEstadisticas::EscribeParrafo(CajaDibujo& c, int x, int y, int ancho,
                                       const std::string& t, const Fuente& f, Color color,
                                       bool centrado) {
  const int alto = Superficie::AltoTexto(f) + 2;
  for (const std::string& l : PartePorAncho(t, f, ancho)) {
    if (centrado)
      EscribeCentrado(c, x + ancho / 2, y, l, f, color);
    else
      Escribe(c, x, y, l, f, color);
    y += alto;
  }
  return y;
}

// El borde hundido de una caja de dibujo, sobre su propia imagen.
void Hunde(CajaDibujo& c) {
  // Dark lines above and to the left and light ones opposite give the sunken look. It must follow
  // Limpia, which would erase it, and the contents should stay out of the outer two pixels.
  Superficie& s = c.Imagen;
  const int w = c.Ancho, h = c.Alto;
  s.Linea(0, 0, w - 1, 0, GrisOscuro);
  s.Linea(0, 0, 0, h - 1, GrisOscuro);
  s.Linea(1, 1, w - 2, 1, Sombra);
  s.Linea(1, 1, 1, h - 2, Sombra);
  s.Linea(0, h - 1, w - 1, h - 1, Blanco);
  s.Linea(w - 1, 0, w - 1, h - 1, Blanco);
  s.Linea(1, h - 2, w - 2, h - 2, Gris);
  s.Linea(w - 2, 1, w - 2, h - 2, Gris);
}

// Redraws everything that depends on Cuenta. The order counts: the texts are emptied before
// anything writes, Datos is calculated before the summary and the buttons use it, and the
// background is cleared before the frames go on top. It does not refresh the screen; that is left
// to the caller.
void PaginaEstadisticas::Dibuja() {
  Textos.clear();
  Datos = CalculaEstadisticas(Leido.Partidas, Cuenta);
  DibujaFondo();
  for (int i = 1; i <= 3; ++i) {
    DibujaBotonAlcance(i);
    PonDisponible(Pic_BotAlcance[i], Datos.Leidas > 0);
  }
  // Depends on what was read and not on the scope, because Exporta writes the whole of
  // Leido.Partidas.
  PonDisponible(Pic_BotExportar, !Leido.Partidas.empty());
  CajaDibujo* graficas[] = {&Pic_Ganadas, &Pic_Porcentajes, &Pic_Rachas, &Pic_Puntos, &Pic_Abajo};
  const bool vacia = Datos.Partidas == 0;
  // The unused boxes are hidden, not cleared, so an old drawing may remain in them until they are
  // drawn again.
  for (CajaDibujo* c : graficas) c->Visible = !vacia;
  Pic_Aviso.Visible = vacia;
  if (vacia) {
    // The most serious cause goes first: an unreadable file, then a file with damaged lines only,
    // and last a history without games.
    if (Leido.Ilegible)
      DibujaAviso(std::string("No se puede leer el fichero ") + NombreHistorico + ".",
                  "Mientras no se pueda leer, no hay estadísticas. El fichero no se ha tocado.");
    else if (Leido.Danadas > 0)
      DibujaAviso("El histórico no tiene ninguna partida que se pueda leer.",
                  "Sus líneas están dañadas: no se cuentan, y el fichero no se ha tocado.");
    else
      DibujaAviso("Aún no hay partidas en el histórico.",
                  "Al terminar una partida, conteste que sí a «¿Se actualiza el Histórico de "
                  "partidas?»: aquí verá cómo juega cada pareja.");
    // The chart methods rely on at least one game: they index Leido.Partidas with Datos.Primera or
    // divide by totals, so none may run with an empty selection.
    return;
  }
  for (const Marco* m : {&MarcoGanadas, &MarcoPorcentajes, &MarcoRachas, &MarcoPuntos,
                         &MarcoAbajo})
    DibujaMarco(*m);
  DibujaGanadas();
  DibujaPorcentajes();
  DibujaRachas();
  DibujaPuntos();
  DibujaAbajo();
}

void PaginaEstadisticas::DibujaAviso(const std::string& titular, const std::string& detalle) {
  CajaDibujo& c = Pic_Aviso;
  c.Imagen.Limpia();
  Hunde(c);
  // The detail starts a fixed 30 pixels below the headline, so the headline has to fit in the
  // space above it. With the box 716 wide, the detail occupies 440 pixels from x = 138.
  const int y = c.Alto / 2 - 30;
  EscribeParrafo(c, 40, y, c.Ancho - 80, titular, LetraTitulo, Negro, true);
  EscribeParrafo(c, c.Ancho / 2 - 220, y + 30, 440, detalle, LetraGrafica, Apagado, true);
}

// Un botón de alcance: la cara gris en relieve con su rótulo; el elegido,
// hundido y en azul.
void PaginaEstadisticas::DibujaBotonAlcance(int i) {
  CajaDibujo& b = Pic_BotAlcance[i];
  Superficie& s = b.Imagen;
  s.PonColorFondo(Gris);
  s.Limpia();
  const bool elegido = Cuenta == Alcances[i];
  // Swapping light and dark turns the raised edge into a sunken one; the coordinates stay the same
  // for both states.
  const Color claro = elegido ? Sombra : Blanco, oscuro = elegido ? Blanco : Sombra;
  const Color claro2 = elegido ? GrisOscuro : ColorRGB(228, 228, 228),
              oscuro2 = elegido ? ColorRGB(228, 228, 228) : GrisOscuro;
  s.Linea(0, 0, 49, 0, claro);
  s.Linea(0, 0, 0, 49, claro);
  s.Linea(0, 49, 49, 49, oscuro);
  s.Linea(49, 0, 49, 49, oscuro);
  s.Linea(1, 1, 48, 1, claro2);
  s.Linea(1, 1, 1, 48, claro2);
  s.Linea(1, 48, 48, 48, oscuro2);
  s.Linea(48, 1, 48, 48, oscuro2);
  const Color tinta = elegido ? Azul : Negro;
  // The label of the chosen button moves one pixel right and down, following the sunken face.
  const int d = elegido ? 1 : 0;
  auto centrado = [&](int y, const std::string& t, const Fuente& f) {
    s.Texto(25 + d - Superficie::AnchoTexto(t, f) / 2, y + d, t, f, tinta);
  };
  if (i == 1) {
    centrado(18, "Todas", LetraBoton);
  } else {
    centrado(8, "Últimas", LetraBotonPequena);
    centrado(20, i == 2 ? "10" : "50", LetraBotonGrande);
  }
}

// Las ganadas de cada pareja tras cada partida: dos líneas que suben.
void PaginaEstadisticas::DibujaGanadas() {
  CajaDibujo& c = Pic_Ganadas;
  Superficie& s = c.Imagen;
  s.Limpia();
  Hunde(c);
  const int n = Datos.Partidas;
  const long long maxima = std::max(Datos.Ganadas[1], Datos.Ganadas[2]);
  // With 23 wins at most the step is 5 and the top is rounded up to 25, so the highest value falls
  // on or under the last grid line. The max with pasoY keeps topeY above zero, since Y divides by
  // it.
  const long long pasoY = PasoEje(maxima, 5);
  const long long topeY = std::max(pasoY, (maxima + pasoY - 1) / pasoY * pasoY);
  const int alto = Superficie::AltoTexto(LetraGrafica);
  // The margin is measured with the widest label, the top value, so larger histories push the axis
  // to the right instead of cutting figures. Below the axis there is room for two lines: the marks
  // and the dates.
  const int margenIzq = 14 + Superficie::AnchoTexto(TextoEntero(topeY), LetraGrafica);
  const int x0 = margenIzq, x1 = c.Ancho - 18, y0 = 26, y1 = c.Alto - 2 * alto - 14;
  const int pw = x1 - x0, ph = y1 - y0;
  // Both scales multiply in long long before dividing, so long histories do not overflow. Y is
  // measured upwards from y1, because pixel rows grow downwards.
  auto X = [&](long long k) { return x0 + static_cast<int>(k * pw / std::max(n, 1)); };
  auto Y = [&](long long v) { return y1 - static_cast<int>(v * ph / topeY); };
  // Rejilla y marcas del eje de las ganadas.
  for (long long v = 0; v <= topeY; v += pasoY) {
    if (v > 0) s.Linea(x0 + 1, Y(v), x1, Y(v), Rejilla);
    EscribeDerecha(c, x0 - 5, Y(v) - alto / 2, TextoEntero(v), LetraGrafica, Negro);
  }
  // Marcas del eje de las partidas.
  const long long pasoX = PasoEje(n, 6);
  // Starts at the first step because the vertical axis already labels the zero. With 37 games the
  // step is 10, and the marks are 10, 20 and 30.
  for (long long k = pasoX; k <= n; k += pasoX) {
    s.Linea(X(k), y1, X(k), y1 + 3, Eje);
    EscribeCentrado(c, X(k), y1 + 4, TextoEntero(k), LetraGrafica, Negro);
  }
  s.Linea(x0, y0 - 4, x0, y1, Eje);
  s.Linea(x0, y1, x1 + 4, y1, Eje);
  const EntradaHistorico& a = Leido.Partidas[static_cast<std::size_t>(Datos.Primera)];
  const EntradaHistorico& b = Leido.Partidas.back();
  const std::string fechas =
      Fecha(a) == Fecha(b) ? "el " + Fecha(a) : "del " + Fecha(a) + " al " + Fecha(b);
  EscribeCentrado(c, (x0 + x1) / 2, y1 + alto + 7, "Partidas jugadas, " + fechas, LetraGrafica,
                  Negro);
  // La leyenda, arriba: cada pareja con su color y sus asientos.
  int xl = x0 + 8;
  // Each entry starts where the previous one ends, by measured text width, so changing a name or
  // font does not make them overlap.
  for (int p : {1, 2}) {
    s.Linea(xl, 12, xl + 18, 12, ColorPareja[p], 2);
    const std::string t = std::string(NombrePareja[p]) + (p == 1 ? " (2 y 4)" : " (1 y 3)");
    Escribe(c, xl + 24, 12 - alto / 2, t, LetraNegrita, ColorPareja[p]);
    xl += 24 + Superficie::AnchoTexto(t, LetraNegrita) + 22;
  }
  // Con más partidas que columnas, un punto por columna: el valor de la
  // última partida que cae en ella, sin recorrer las demás.
  const std::vector<int>& g1 = Datos.AcumuladasPareja1;
  // With 1000 games and 400 columns, k takes the values 2, 5, 7, 10 and so on. The last i equals
  // puntos, so k is exactly n and the line always reaches the final result.
  const long long puntos = std::min<long long>(n, pw);
  // Nosotros is drawn second and so stays on top where the two lines coincide.
  for (int p : {2, 1}) {
    // A game not won by pair 1 counts for pair 2: with g1[7] = 4, the second line is at 3. Indices
    // 0 to n are read, so the vector needs n + 1 entries, the first for the state before any game.
    auto valor = [&](long long k) { return p == 1 ? g1[k] : k - g1[k]; };
    long long kAnterior = 0;
    for (long long i = 1; i <= puntos; ++i) {
      const long long k = i * n / puntos;
      s.Linea(X(kAnterior), Y(valor(kAnterior)), X(k), Y(valor(k)), ColorPareja[p], 2);
      kAnterior = k;
    }
    // Con pocas partidas, cada una se ve.
    if (n <= 40)
      for (long long k = 1; k <= n; ++k) s.Caja(X(k) - 2, Y(valor(k)) - 2, 5, 5, ColorPareja[p]);
  }
}

void PaginaEstadisticas::DibujaPorcentajes() {
  CajaDibujo& c = Pic_Porcentajes;
  Superficie& s = c.Imagen;
  s.Limpia();
  Hunde(c);
  const int x0 = 10, x1 = c.Ancho - 10, alto = Superficie::AltoTexto(LetraGrafica);
  for (int p : {1, 2}) {
    // One block per pair, at y = 8 and y = 54: name and percentage, bar, and the count beneath.
    const int y = 8 + (p - 1) * 46;
    Escribe(c, x0, y, NombrePareja[p], LetraNegrita, ColorPareja[p]);
    EscribeDerecha(c, x1, y, TextoPorcentaje(Datos.Ganadas[p], Datos.Partidas), LetraNegrita,
                   ColorPareja[p]);
    const int yb = y + alto + 3;
    s.Caja(x0, yb, x1 - x0, 12, Rejilla);
    // The bar is 200 pixels wide, so 7 wins in 12 games fill 200 * 7 / 12 = 116. The outline is
    // painted after the fill so that the fill does not cover it.
    const int lleno = static_cast<int>(static_cast<long long>(x1 - x0) * Datos.Ganadas[p] /
                                       std::max(Datos.Partidas, 1));
    if (lleno > 0) s.Caja(x0, yb, lleno, 12, ColorPareja[p]);
    s.Rectangulo(x0, yb, x1 - x0, 12, Eje);
    EscribeDerecha(c, x1, yb + 13,
                   TextoEntero(Datos.Ganadas[p]) + (Datos.Ganadas[p] == 1 ? " ganada de " : " ganadas de ") +
                       TextoEntero(Datos.Partidas),
                   LetraGrafica, Negro);
  }
}

void PaginaEstadisticas::DibujaRachas() {
  CajaDibujo& c = Pic_Rachas;
  c.Imagen.Limpia();
  Hunde(c);
  const int alto = Superficie::AltoTexto(LetraGrafica) + 2;
  int y = 7;
  for (int p : {1, 2}) {
    const RachaPareja& r = Datos.Racha[p];
    const std::string nombre = std::string(NombrePareja[p]) + ": ";
    Escribe(c, 10, y, nombre, LetraNegrita, ColorPareja[p]);
    const int xr = 10 + Superficie::AnchoTexto(nombre, LetraNegrita);
    if (r.Partidas == 0) {
      Escribe(c, xr, y, "ninguna partida ganada", LetraGrafica, Negro);
      // Advances two lines although only one was written, so the other pair and the current streak
      // keep their places.
      y += 2 * alto;
      continue;
    }
    Escribe(c, xr, y, Partidas(r.Partidas) + (r.Partidas == 1 ? " ganada" : " seguidas"),
            LetraGrafica, Negro);
    // Desde and Hasta count from the first game in scope, not from the start of the history. With
    // Primera = 40 and Desde = 3, the date comes from Partidas[43].
    const EntradaHistorico& a = Leido.Partidas[static_cast<std::size_t>(Datos.Primera + r.Desde)];
    const EntradaHistorico& b = Leido.Partidas[static_cast<std::size_t>(Datos.Primera + r.Hasta)];
    Escribe(c, xr, y + alto,
            Fecha(a) == Fecha(b) ? "el " + Fecha(a) : "del " + Fecha(a) + " al " + Fecha(b),
            LetraGrafica, Apagado);
    y += 2 * alto;
  }
  // Used directly as an index into NombrePareja, so it must be 1 or 2 for a name to appear.
  const int p = Datos.RachaActualPareja;
  y += 4;
  c.Imagen.Linea(10, y - 3, c.Ancho - 10, y - 3, Rejilla);
  Escribe(c, 10, y,
          "Ahora: " + std::string(NombrePareja[p]) + ", " + Partidas(Datos.RachaActual) +
              (Datos.RachaActual == 1 ? " ganada" : " seguidas"),
          LetraGrafica, Negro);
}

// Partidas según sus puntos por mano, en barras.
void PaginaEstadisticas::DibujaPuntos() {
  CajaDibujo& c = Pic_Puntos;
  Superficie& s = c.Imagen;
  s.Limpia();
  Hunde(c);
  const HistogramaPuntos& h = Datos.Puntos;
  const int alto = Superficie::AltoTexto(LetraGrafica);
  // Sistema 2 is counted in "puntos" and the other non-zero value in "decenas"; 0 means no game in
  // scope has hands, and then only a sentence is shown. The two units are not mixed: games of the
  // other system are just mentioned as left out.
  const std::string unidad = h.Sistema == 2 ? "puntos" : "decenas";
  if (h.Sistema == 0) {
    EscribeParrafo(c, 30, c.Alto / 2 - alto, c.Ancho - 60,
                   "Ninguna de estas partidas tiene manos anotadas: no hay puntos por mano que "
                   "contar.",
                   LetraGrafica, Negro, true);
    return;
  }
  // Arriba, la media de todas las manos y, debajo, lo que queda fuera.
  Escribe(c, 10, 6,
          "Media: " + TextoDecimas(Decimas(h.Puntos, h.Manos)) + " " + unidad + " por mano, en " +
              Partidas(h.Contadas) + (h.Sistema == 2 ? " por unidades" : " por decenas"),
          LetraNegrita, Negro);
  // Joins up to two reasons, as in "No entran 3 partidas por decenas y 1 partida sin manos." The
  // verb is singular only when a single game is left out in total.
  std::string fuera;
  if (h.DelOtroSistema > 0)
    fuera = Partidas(h.DelOtroSistema) + (h.Sistema == 2 ? " por decenas" : " por unidades");
  if (h.SinManos > 0) fuera += (fuera.empty() ? "" : " y ") + Partidas(h.SinManos) + " sin manos";
  int y0 = 6 + alto + 4;
  if (!fuera.empty()) {
    const bool una = h.DelOtroSistema + h.SinManos == 1;
    Escribe(c, 10, y0 - 2, (una ? "No entra " : "No entran ") + fuera + ".", LetraGrafica,
            Apagado);
    // The extra line pushes down the top of the chart, so the bars get shorter instead of running
    // into the text.
    y0 += alto;
  }
  y0 += alto + 4;  // los números sobre las barras
  const int x0 = 16, x1 = c.Ancho - 16, y1 = c.Alto - 2 * alto - 12;
  const int barras = static_cast<int>(h.Cuentas.size());
  // Needs at least one interval in Cuentas: the maximum is dereferenced here and X divides by
  // their number.
  const int maxima = *std::max_element(h.Cuentas.begin(), h.Cuentas.end());
  // Edges come from the total width and not from adding up rounded widths, so the last one falls
  // exactly on x1. With 5 bars between 16 and 448 they are 16, 102, 188, 275, 361 and 448.
  auto X = [&](int k) { return x0 + (x1 - x0) * k / barras; };
  for (int k = 0; k < barras; ++k) {
    const int n = h.Cuentas[static_cast<std::size_t>(k)];
    const int xa = X(k) + 2, xb = X(k + 1) - 2;
    // An empty interval gets neither bar nor number. This test also guards the division: if some n
    // is positive, maxima is at least 1.
    if (n > 0) {
      const int ya = y1 - static_cast<int>(static_cast<long long>(y1 - y0) * n / maxima);
      s.Caja(xa, ya, xb - xa, y1 - ya, ColorBarras);
      s.Rectangulo(xa, ya, xb - xa, y1 - ya, ColorRGB(0, 80, 60));
      EscribeCentrado(c, (xa + xb) / 2, ya - alto - 1, TextoEntero(n), LetraGrafica, Negro);
    }
  }
  s.Linea(x0 - 4, y1, x1 + 4, y1, Eje);
  // Los bordes de las barras, en la unidad de la media.
  for (int k = 0; k <= barras; ++k) {
    s.Linea(X(k), y1, X(k), y1 + 3, Eje);
    const std::string t = k == barras && h.UltimaAbierta
                              ? "o más"
                              : TextoDecimas(h.DesdeDecimas + static_cast<long long>(k) * h.AnchoDecimas);
    EscribeCentrado(c, X(k), y1 + 4, t, LetraGrafica, Negro);
  }
  EscribeCentrado(c, (x0 + x1) / 2, y1 + alto + 6,
                  (h.Sistema == 2 ? "Puntos" : "Decenas") +
                      std::string(" por mano, de media en cada partida; sobre cada barra, sus partidas"),
                  LetraGrafica, Negro);
}

void PaginaEstadisticas::DibujaAbajo() {
  CajaDibujo& c = Pic_Abajo;
  Superficie& s = c.Imagen;
  s.Limpia();
  Hunde(c);
  const std::vector<FilaNombre>& filas = Datos.Abajo;
  // With a single name, a table would repeat the figures already given for Nosotros, so a sentence
  // replaces it.
  if (filas.size() == 1) {
    const FilaNombre& f = filas.front();
    EscribeParrafo(c, 12, 20, c.Ancho - 24,
                   "En el asiento de abajo, el del jugador 4, se ha sentado siempre " + f.Nombre +
                       ": sus partidas son las de Nosotros.",
                   LetraGrafica, Negro, true);
    EscribeParrafo(c, 12, 82, c.Ancho - 24,
                   "Si otro nombre se sienta ahí, esta caja dirá las partidas de cada uno.",
                   LetraGrafica, Apagado, true);
    return;
  }
  const int alto = Superficie::AltoTexto(LetraGrafica) + 3;
  // Except for xNombre these are right edges, as EscribeDerecha expects.
  const int xNombre = 10, xJugadas = 112, xGanadas = 160, xPorcentaje = c.Ancho - 10;
  int y = 6;
  Escribe(c, xNombre, y, "Jugador 4", LetraNegrita, Negro);
  EscribeDerecha(c, xJugadas, y, "Jugó", LetraNegrita, Negro);
  EscribeDerecha(c, xGanadas, y, "Ganó", LetraNegrita, Negro);
  EscribeDerecha(c, xPorcentaje, y, "%", LetraNegrita, Negro);
  y += alto;
  s.Linea(8, y - 1, c.Ancho - 8, y - 1, Eje);
  // Las filas que caben; si sobran nombres, la última dice cuántos.
  const int caben = (c.Alto - 8 - y) / alto;
  const int mostradas =
      static_cast<int>(filas.size()) <= caben ? static_cast<int>(filas.size()) : caben - 1;
  for (int i = 0; i < mostradas; ++i) {
    const FilaNombre& f = filas[static_cast<std::size_t>(i)];
    // The band goes before the text of its row, which it would otherwise cover, and leaves the
    // sunken border untouched at both sides.
    if (i % 2 == 1) s.Caja(3, y - 1, c.Ancho - 6, alto, ColorRGB(240, 240, 248));
    // Player 4 belongs to pair 1, as the chart legend says, hence that pair's colour.
    Escribe(c, xNombre, y, f.Nombre, LetraGrafica, ColorPareja[1]);
    EscribeDerecha(c, xJugadas, y, TextoEntero(f.Partidas), LetraGrafica, Negro);
    EscribeDerecha(c, xGanadas, y, TextoEntero(f.Ganadas), LetraGrafica, Negro);
    EscribeDerecha(c, xPorcentaje, y, TextoPorcentaje(f.Ganadas, f.Partidas), LetraGrafica,
                   Negro);
    y += alto;
  }
  const int resto = static_cast<int>(filas.size()) - mostradas;
  if (resto > 0)
    Escribe(c, xNombre, y,
            "y " + TextoEntero(resto) + (resto == 1 ? " nombre más" : " nombres más"),
            LetraGrafica, Apagado);
}

// Turns an errno value into the end of a sentence, without capital or full stop, because Exporta
// places it between a colon and its own closing text. Codes not listed keep their number, so the
// message still tells them apart.
std::string ErrorEnCastellano(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
      return "no hay permiso para escribir en su carpeta";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "el disco está lleno";
    case EROFS:
      return "el disco es de solo lectura";
    case EISDIR:
    case EINVAL:
      return "ya hay algo con ese nombre que no es un fichero";
    default:
      return "error " + std::to_string(e) + " del sistema";
  }
}

// Writes every game that was read, whatever scope is chosen on the page, and reports the outcome
// in a message. A result of 0 from ExportaCsv is taken as success and anything else as an error
// code.
void PaginaEstadisticas::Exporta() {
  TocaSonido(9);
  const int e = ExportaCsv(Leido.Partidas, RutaCsv());
  const std::string n = TextoEntero(static_cast<long long>(Leido.Partidas.size()));
  std::string t;
  if (e != 0)
    t = std::string("No se ha podido escribir ") + NombreCsv + ": " + ErrorEnCastellano(e) +
        ". El histórico sigue como estaba.";
  else if (Leido.Recortado)
    t = "Se han escrito las " + n + " partidas más recientes del histórico en " + NombreCsv +
        ", junto a " + NombreHistorico + "; las más antiguas no se han leído.";
  else
    t = std::string(Leido.Partidas.size() == 1 ? "Se ha escrito la única partida" : "Se han escrito las " + n + " partidas") +
        " del histórico en " + NombreCsv + ", junto a " + NombreHistorico +
        ", para abrirlo con una hoja de cálculo.";
  Mensaje("Exportar el histórico", t, 3, 1);
}

}  // namespace

// Smallest step of the form 1, 2 or 5 times a power of ten that covers maximo in at most marcas
// steps, rounding up. For 130 and 5 marks, 20 would need 7 steps and 50 needs 3, so it returns 50.
// A maximum of 0 gives 1, so the result can be used as a divisor.
long long PasoEje(long long maximo, int marcas) {
  // With zero marks or fewer no step would satisfy a positive maximum, and the loop would not end.
  marcas = std::max(marcas, 1);
  for (long long potencia = 1;; potencia *= 10)
    for (long long m : {1, 2, 5}) {
      const long long paso = m * potencia;
      if ((maximo + paso - 1) / paso <= marcas) return paso;
    }
}

// Fills each line with as many whole words as fit. Repeated spaces are reduced to one, and an
// empty text gives no lines at all.
std::vector<std::string> PartePorAncho(const std::string& texto, const Fuente& f, int ancho) {
  std::vector<std::string> lineas;
  std::string linea;
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t fin = std::min(texto.find(' ', i), texto.size());
    const std::string palabra = texto.substr(i, fin - i);
    // Skips the space. After the last word this goes beyond the end of the text, which is what
    // finishes the loop.
    i = fin + 1;
    if (palabra.empty()) continue;
    const std::string prueba = linea.empty() ? palabra : linea + " " + palabra;
    // A word wider than ancho is not split: it takes a line of its own and sticks out. The check
    // for an empty line avoids adding a blank one before it.
    if (!linea.empty() && Superficie::AnchoTexto(prueba, f) > ancho) {
      lineas.push_back(linea);
      linea = palabra;
    } else {
      linea = prueba;
    }
  }
  if (!linea.empty()) lineas.push_back(linea);
  return lineas;
}

// Shows the page and returns when it is closed. abierta is set before the modal wait so that the
// query functions work during it, and the earlier value is restored afterwards, before p destroys
// the page.
void MuestraEstadisticas(const HistoricoLeido& leido) {
  auto p = std::make_unique<PaginaEstadisticas>(leido);
  PaginaEstadisticas* anterior = abierta;
  abierta = p.get();
  p->MuestraModal();
  if (abierta == p.get()) abierta = anterior;
  Pres->PunteroBajoDialogo(PunteroMesa::Flecha);
}

// Builds and draws the page without showing it. abierta is not touched, so the query functions
// below do not see this page, and leido must outlive the returned object.
std::unique_ptr<Ventana> PaginaSinMostrar(const HistoricoLeido& leido) {
  return std::make_unique<PaginaEstadisticas>(leido);
}

void EligeAlcance(Ventana& pagina, Alcance alcance) {
  // The cast is not checked: pagina has to be a page created here, by PaginaSinMostrar or
  // MuestraEstadisticas. Unlike the buttons, this plays no sound and does not refresh the screen.
  auto& p = static_cast<PaginaEstadisticas&>(pagina);
  p.Cuenta = alcance;
  p.Dibuja();
}

Ventana* VentanaEstadisticas() { return abierta; }
// Without an open page it answers Todas, the same scope a new page starts with.
Alcance AlcanceEstadisticas() { return abierta ? abierta->Cuenta : Alcance::Todas; }
// Points inside the open page: it stops being valid when the page is destroyed, and its contents
// change with each Dibuja. TextosEstadisticas, in contrast, returns a copy that the caller can
// keep.
const Estadisticas* EstadisticasAbiertas() { return abierta ? &abierta->Datos : nullptr; }
std::vector<std::pair<std::string, std::string>> TextosEstadisticas() {
  return abierta ? abierta->Textos : std::vector<std::pair<std::string, std::string>>{};
}
