/*
 * Shows the saved games as a paged binder sheet, newest first. MuestraHistorico builds the window
 * and waits on it; the constructor reads the history into Leido once, and page turns and the
 * statistics page work from that copy. Drawing takes two steps, DibujaCarpeta for the blank ruled
 * sheet and then DibujaHoja for the text, and a page turn repeats both in that order.
 * PartidasDeHoja, NumeroHojas and TextosDePartida hold the paging and wording rules without
 * touching the window, while abierta lets the accessor functions find the open one.
 */
#include "dialogos/ventana_historico.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/estado.h"
#include "core/inicio.h"
#include "core/presentacion.h"
#include "dialogos/cursor.h"
#include "dialogos/estadisticas.h"
#include "dialogos/sonido.h"
#include "plataforma/plataforma.h"

namespace {

const Color Gris = ColorRGB(192, 192, 192);
const Color GrisOscuro = ColorRGB(128, 128, 128);
const Color Blanco = ColorRGB(255, 255, 255);
const Color Negro = 0;
const Color Azul = ColorRGB(0, 0, 255);
const Color Rojo = ColorRGB(255, 0, 0);
const Color Verde = ColorRGB(0, 255, 0);
const Fuente LetraHoja{"Arial", 8.25, false, true};
const Fuente LetraCabecera{"Arial", 8.25, true, false};

// Franjas de las partidas entre las rayas verdes, y columnas entre las rojas.
const int Franjas[PartidasPorHoja + 1] = {20, 50, 82, 114, 146, 178, 210, 242, 272};
// DibujaCarpeta derives the right and bottom rules from the box size instead: 330 - 5 = 325 must
// stay equal to ColFin, and 289 - 17 = 272 to the last entry of Franjas, or text and rules drift
// apart.
const int ColFecha = 15, ColHora = 84, ColNombres = 122, ColPuntos = 282, ColFin = 325;

class Historic : public Ventana {
 public:
  Historic();

  CajaDibujo Pic_Carpeta{*this};
  CajaDibujo Pic_BotSalir{*this};
  CajaDibujo Pic_BotEstadisticas{*this};

  HistoricoLeido Leido;
  // These four references alias fields of Leido, so what the constructor stores through them is
  // also what MuestraEstadisticas receives. Leido has to stay declared before them.
  std::vector<EntradaHistorico>& Partidas = Leido.Partidas;  // en el orden del fichero
  int& Danadas = Leido.Danadas;
  bool& Ilegible = Leido.Ilegible;
  bool& Recortado = Leido.Recortado;  // hay partidas más antiguas que no se leyeron
  int Hoja = 1;
  int ZonaCarpeta = 0;
  int ZonaCarpetaAnterior = 0;

  void DibujaCarpeta();
  void DibujaHoja();

 private:
  void EscribeCabecera();
  void PulsaCarpeta(int x, int y);
  // La hoja siguiente (más antiguas) o la anterior, si la hay.
  void PasaHoja(bool derecha);
  void EscribeEn(int x0, int x1, int y0, int y1, int x, int y, const std::string& t,
                 const Fuente& f);
  bool pasando_ = false;
  bool enEstadisticas_ = false;
};

// Not an owner: the unique_ptr in MuestraHistorico holds the window. It is set once the
// constructor has returned, so the accessors do not see a half-built window.
Historic* abierta = nullptr;

// With the 289-pixel box the corner starts at y = 273, just under the last band (272), so a click
// on a game does not turn the page.
bool EsquinaIzquierda(const CajaDibujo& c, int x, int y) {
  return x <= 25 && y >= c.Alto - 16;
}
bool EsquinaDerecha(const CajaDibujo& c, int x, int y) {
  return x >= c.Ancho - 25 && y >= c.Alto - 16;
}

Historic::Historic() {
  Nombre = "Historic";
  Pres->PunteroBajoDialogo(PunteroMesa::Flecha);
  const int W = 359, H = 372;
  Mueve(0, 0, W, H);
  Centra();
  Imagen.PonColorFondo(Gris);
  Imagen.Limpia();
  Imagen.Linea(1, 1, W - 1, 1, Blanco, 2);
  Imagen.Linea(1, 1, 1, H - 1, Blanco, 2);
  Imagen.Linea(W - 1, 1, W - 1, H - 1, Blanco, 2);
  Imagen.Linea(1, H - 1, W - 1, H - 1, Blanco, 2);
  // The dark lines go last because they cover the white just drawn on the right and bottom edges,
  // which gives the raised look.
  Imagen.Linea(W - 1, H - 1, W - 1, 1, GrisOscuro, 2);
  Imagen.Linea(W - 1, H - 1, 1, H - 1, GrisOscuro, 2);

  Pic_BotSalir.Nombre = "Pic_BotSalir";
  Pic_BotSalir.Mueve(295, 314, 50, 50);
  PintaPuertaSalir(Pic_BotSalir);
  PonCursor(Pic_BotSalir, "ManoIndice");
  Pic_BotSalir.AlPulsar = [this](int, int, int) {
    TocaSonido(5);
    Cierra();
  };

  // Las estadísticas, con lo ya leído: ni se vuelve a leer ni se escribe.
  Pic_BotEstadisticas.Nombre = "Pic_BotEstadisticas";
  Pic_BotEstadisticas.Mueve(14, 314, 50, 50);
  Pic_BotEstadisticas.Imagen.PonColorFondo(Gris);
  CargaImagen(Pic_BotEstadisticas.Imagen, "Pic_BotEstadisticas");
  PonCursor(Pic_BotEstadisticas, "ManoIndice");
  Pic_BotEstadisticas.AlPulsar = [this](int, int, int) {
    if (enEstadisticas_) return;
    // Set before the sound, which attends events: a second press arriving there would otherwise
    // open another statistics page.
    enEstadisticas_ = true;
    TocaSonido(9);
    MuestraEstadisticas(Leido);
    enEstadisticas_ = false;
  };

  Pic_Carpeta.Nombre = "Pic_Carpeta";
  Pic_Carpeta.Mueve(14, 14, 330, 289);
  Superficie pieza;
  pieza.PonColorFondo(Blanco);
  CargaImagen(pieza, "Pic_Carpeta");
  Pic_Carpeta.Imagen.PonColorFondo(Blanco);
  Pic_Carpeta.Imagen.PonImagenFondo(pieza);
  Pic_Carpeta.AlMover = [this](int, int x, int y) {
    ZonaCarpeta = EsquinaIzquierda(Pic_Carpeta, x, y) || EsquinaDerecha(Pic_Carpeta, x, y) ? 7 : 0;
    // Mouse moves come in a stream; the pointer is changed just when it enters or leaves a corner.
    if (ZonaCarpeta == ZonaCarpetaAnterior) return;
    if (ZonaCarpeta == 0)
      Pic_Carpeta.Cursor = Puntero::Estandar(TipoPuntero::Flecha);
    else
      PonCursor(Pic_Carpeta, "ManoIndice");
    ZonaCarpetaAnterior = ZonaCarpeta;
  };
  Pic_Carpeta.AlPulsar = [this](int, int x, int y) { PulsaCarpeta(x, y); };
  AlTecla = [](int) { return true; };
  // Sin ratón: RePág y AvPág pasan las hojas como sus esquinas y F3 cierra.
  AlTeclaEspecial = [this](int codigo) {
    // The handler ignores its three arguments, so the values passed here are irrelevant.
    if (codigo == TeclaFuncion(3)) Pic_BotSalir.AlPulsar(1, 0, 0);
    if (codigo == TeclaRePag || codigo == TeclaAvPag) PasaHoja(codigo == TeclaAvPag);
  };

  // Un fichero dañado enseña lo que se pudo leer; sin fichero, la hoja vacía.
  Partidas = LeeHistoricoReciente(RutaHistorico(), PartidasLeidas, &Danadas, &Ilegible, &Recortado);
  // Both steps need the read finished: the bands show its games and the foot shows its counts and
  // error flags.
  DibujaCarpeta();
  DibujaHoja();
}

// Rebuilds the blank sheet by stretching the small loaded piece over the whole box with copies of
// the surface onto itself. The order matters, as later copies overwrite the areas that earlier
// ones read.
void Historic::DibujaCarpeta() {
  Superficie& s = Pic_Carpeta.Imagen;
  const int w = Pic_Carpeta.Ancho, h = Pic_Carpeta.Alto;
  s.Limpia();
  // The bottom edge is taken from rows 25 to 41 of the piece, so it must be moved before the loop
  // below paints over them.
  s.Copia(0, 272, 51, 17, s, 0, 25);
  // Ten copies of 23 rows fill y = 25 to 254; the next line adds the 17 rows from 255 to 271,
  // ending where the bottom edge begins.
  for (int y = 25; y <= 232; y += 23) s.Copia(0, y, 51, 23, s, 0, 2);
  s.Copia(0, 255, 51, 17, s, 0, 2);
  // The right edge sits in columns 26 to 50 of the piece. It is copied to its place at 305 and its
  // old spot is then blanked, once the full height is in place.
  s.Copia(305, 0, 25, 289, s, 26, 0);
  s.Caja(26, 0, 25, 289, Blanco);
  s.Linea(26, 0, 305, 0, Negro);
  s.Linea(26, 288, 305, 288, Negro);
  const int x1 = w - 5, y1 = h - 17;
  s.Rectangulo(15, 5, x1 - 15 + 1, y1 - 5 + 1, Rojo);
  s.Linea(15, 20, x1, 20, Rojo);
  for (int x : {ColHora, ColNombres, ColPuntos}) s.Linea(x, 5, x, y1, Rojo);
  for (int k = 1; k < PartidasPorHoja; ++k) s.Linea(15, Franjas[k], x1, Franjas[k], Verde);
  EscribeCabecera();
}

// La cabecera es una sola línea desde (33, 6), pero con la letra de aquí
// "Puntos" caería sobre su raya: cada título va donde lo pondría la línea
// entera y, si pisa la raya de su columna, justo tras ella.
void Historic::EscribeCabecera() {
  const std::string cabecera = "Fecha         Hora    Ganadores / Perdedores       Puntos";
  const int rayas[] = {ColFecha, ColHora, ColNombres, ColPuntos};
  std::size_t desde = 0;
  for (int k = 0; k < 4 && desde < cabecera.size(); ++k) {
    // Two blanks in a row end a title, so the single blanks in "Ganadores / Perdedores" do not
    // split it. The last title runs to the end of the string.
    std::size_t fin = k < 3 ? cabecera.find("  ", desde) : cabecera.size();
    const std::string titulo = cabecera.substr(desde, fin - desde);
    // The width of the text before the title gives its place in the whole line. For "Fecha" that
    // is max(33 + 0, 15 + 3) = 33.
    const int x = std::max(33 + Superficie::AnchoTexto(cabecera.substr(0, desde), LetraCabecera),
                           rayas[k] + 3);
    Pic_Carpeta.Imagen.Texto(x, 6, titulo, LetraCabecera, Azul);
    desde = cabecera.find_first_not_of(' ', fin);
  }
}

// Texto recortado a su casilla, entre las rayas: un nombre largo no pisa la
// columna de al lado.
void Historic::EscribeEn(int x0, int x1, int y0, int y1, int x, int y, const std::string& t,
                         const Fuente& f) {
  Superficie& s = Pic_Carpeta.Imagen;
  // The clip leaves the rules themselves out: the date cell of the first band, 15 to 84 by 20 to
  // 50, allows x = 16 to 83 and y = 21 to 49.
  s.PonRecorte(x0 + 1, y0 + 1, x1 - x0 - 1, y1 - y0 - 1);
  s.Texto(x, y, t, f, Azul);
  s.QuitaRecorte();
}

// Writes the games of page Hoja and the foot. It does not erase earlier band text, so
// DibujaCarpeta must run first when the page changes.
void Historic::DibujaHoja() {
  const int alto = Superficie::AltoTexto(LetraHoja);
  const std::vector<EntradaHistorico> hoja = PartidasDeHoja(Partidas, Hoja);
  if (Partidas.empty()) {
    const std::string t = "No hay partidas en el histórico.";
    const int x = ColFecha + (ColFin - ColFecha - Superficie::AnchoTexto(t, LetraHoja)) / 2;
    // Sin partidas no hay columnas que respetar: la línea cruza la franja.
    Pic_Carpeta.Imagen.Caja(ColFecha + 1, Franjas[0] + 1, ColFin - ColFecha - 1,
                            Franjas[1] - Franjas[0] - 1, Blanco);
    EscribeEn(ColFecha, ColFin, Franjas[0], Franjas[1], x,
              Franjas[0] + (Franjas[1] - Franjas[0] - alto) / 2, t, LetraHoja);
  }
  for (std::size_t k = 0; k < hoja.size(); ++k) {
    const TextosPartida t = TextosDePartida(hoja[k]);
    const int y0 = Franjas[k], y1 = Franjas[k + 1];
    // Centres two lines of text in the band. With letters 14 pixels high, the band from 20 to 50
    // gives a = 20 + (30 - 28) / 2 = 21 and b = 35.
    const int a = y0 + (y1 - y0 - 2 * alto) / 2, b = a + alto;
    EscribeEn(ColFecha, ColHora, y0, y1, ColFecha + 4, a, t.Fecha, LetraHoja);
    EscribeEn(ColFecha, ColHora, y0, y1, ColFecha + 4, b, t.Meta, LetraHoja);
    EscribeEn(ColHora, ColNombres, y0, y1, ColHora + 4, a, t.Hora, LetraHoja);
    EscribeEn(ColNombres, ColPuntos, y0, y1, ColNombres + 5, a, t.Ganadores, LetraHoja);
    EscribeEn(ColNombres, ColPuntos, y0, y1, ColNombres + 5, b, t.Perdedores, LetraHoja);
    // Points are aligned on the right, six pixels before the edge, so their units line up.
    const int d = ColFin - 6;
    EscribeEn(ColPuntos, ColFin, y0, y1, d - Superficie::AnchoTexto(t.PuntosGanadores, LetraHoja),
              a, t.PuntosGanadores, LetraHoja);
    EscribeEn(ColPuntos, ColFin, y0, y1,
              d - Superficie::AnchoTexto(t.PuntosPerdedores, LetraHoja), b, t.PuntosPerdedores,
              LetraHoja);
  }
  // Pie entre las dos esquinas: la hoja y, si las hay, las líneas dañadas
  // o que el fichero no se puede leer.
  Superficie& s = Pic_Carpeta.Imagen;
  const int y0 = Franjas[PartidasPorHoja] + 1, y1 = Pic_Carpeta.Alto - 1;
  s.Caja(51, y0, 305 - 51, y1 - y0, Blanco);
  // An empty history still reads "Hoja 1 de 1". With 10000 games loaded and older ones left out,
  // the foot begins "Hoja 1 de 1250 · sólo las 10000 más recientes".
  std::string pie = "Hoja " + std::to_string(Hoja) + " de " +
                    std::to_string(NumeroHojas(static_cast<int>(Partidas.size())));
  if (Recortado) pie += " · sólo las " + std::to_string(Partidas.size()) + " más recientes";
  if (Danadas == 1) pie += " · 1 línea dañada no se muestra";
  if (Danadas > 1) pie += " · " + std::to_string(Danadas) + " líneas dañadas no se muestran";
  if (Ilegible) pie += " · no se puede leer " + std::string(NombreHistorico);
  const int x = (Pic_Carpeta.Ancho - Superficie::AnchoTexto(pie, LetraHoja)) / 2;
  EscribeEn(50, 305, y0 - 1, y1 + 1, x, y0 + (y1 - y0 - alto) / 2, pie, LetraHoja);
}

void Historic::PulsaCarpeta(int x, int y) {
  const bool derecha = EsquinaDerecha(Pic_Carpeta, x, y);
  const bool izquierda = EsquinaIzquierda(Pic_Carpeta, x, y);
  if (derecha || izquierda) PasaHoja(derecha);
}

// The sound and the pause come before the limits are checked, so a press on the first or last page
// is still heard but redraws nothing.
void Historic::PasaHoja(bool derecha) {
  // El sonido atiende eventos: otra pulsación entretanto no pasa dos hojas.
  if (pasando_) return;
  pasando_ = true;
  TocaSonido(10);
  Pausa(200);
  pasando_ = false;
  const int hojas = NumeroHojas(static_cast<int>(Partidas.size()));
  // clamp needs a lower bound no greater than the upper one; NumeroHojas returns at least 1, which
  // keeps that true with no games.
  const int nueva = std::clamp(Hoja + (derecha ? 1 : -1), 1, hojas);
  if (nueva == Hoja) return;
  Hoja = nueva;
  DibujaCarpeta();
  DibujaHoja();
  Refresca();
}

// Pads to two digits without cutting longer numbers: 7 gives "07" and 123 stays "123".
std::string DosCifras(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

}  // namespace

// Rounds up: 16 games give 23 / 8 = 2 pages, and 17 give 24 / 8 = 3.
int NumeroHojas(int partidas) {
  return partidas <= 0 ? 1 : (partidas + PartidasPorHoja - 1) / PartidasPorHoja;
}

// Walks the file order backwards from the newest game of the page. With 20 games, page 1 takes
// indices 19 down to 12 and page 3 starts at 19 - 16 = 3 and takes 3 down to 0.
std::vector<EntradaHistorico> PartidasDeHoja(const std::vector<EntradaHistorico>& todas,
                                             int hoja) {
  std::vector<EntradaHistorico> r;
  if (hoja < 1) return r;
  const long n = static_cast<long>(todas.size());
  // Signed arithmetic is needed here: past the last page this goes negative (page 4 of 20 games
  // gives -5) and the loop simply does not run.
  const long desde = n - 1 - static_cast<long>(hoja - 1) * PartidasPorHoja;
  for (long i = desde; i >= 0 && i > desde - PartidasPorHoja; --i)
    r.push_back(todas[static_cast<std::size_t>(i)]);
  return r;
}

TextosPartida TextosDePartida(const EntradaHistorico& e) {
  TextosPartida t;
  t.Fecha = DosCifras(e.Dia) + "/" + DosCifras(e.Mes) + "/" + std::to_string(e.Anno);
  t.Hora = DosCifras(e.Hora) + ":" + DosCifras(e.Minuto);
  t.Ganadores = e.Ganadores[0] + " y " + e.Ganadores[1];
  t.Perdedores = e.Perdedores[0] + " y " + e.Perdedores[1];
  t.PuntosGanadores = std::to_string(e.PuntosGanadores);
  t.PuntosPerdedores = std::to_string(e.PuntosPerdedores);
  // The unit follows the scoring system stored with the game, not the current setting: 40 gives "a
  // 40 ptos." under system 2 and "a 40 dec." under another.
  t.Meta = "a " + std::to_string(e.PuntosPartida) + (e.SistemaAnotacion == 2 ? " ptos." : " dec.");
  return t;
}

void MuestraHistorico() {
  auto h = std::make_unique<Historic>();
  // Set before the modal wait, which is when the accessors below are of use.
  abierta = h.get();
  h->MuestraModal();
  if (abierta == h.get()) abierta = nullptr;
  Pres->PunteroTrasDialogo();
}

Ventana* VentanaHistorico() { return abierta; }
// Pages count from 1, so 0 can only mean that no window is open.
int HojaHistorico() { return abierta ? abierta->Hoja : 0; }
int HojasHistorico() {
  return abierta ? NumeroHojas(static_cast<int>(abierta->Partidas.size())) : 0;
}
