// Manos, nombres, botones y avisos alrededor de la línea de juego.
#include <algorithm>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "core/estado.h"
#include "core/final.h"
#include "core/inicio.h"
#include "dialogos/cursor.h"
#include "dialogos/sonido.h"
#include "mesa/mesa.h"
#include "reglas/jugadas.h"
#include "reglas/posiciones.h"


namespace {

const Color Negro = ColorRGB(0, 0, 0);

// Los nombres se cortan y se deletrean por letras, no por bytes.
std::vector<std::string> Letras(const std::string& s) {
  std::vector<std::string> v;
  // LeeUtf8 moves i past one whole letter, so each piece runs from desde to the new i and an
  // accented letter is a single entry.
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t desde = i;
    LeeUtf8(s, i);
    v.push_back(s.substr(desde, i - desde));
  }
  return v;
}

// n counts letters; it is turned into a byte offset so that the cut does not fall inside one.
std::string Primeras(const std::string& s, std::size_t n) {
  return s.substr(0, DesplazamientoUtf8(s, static_cast<int>(n)));
}

std::string Recorta(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  // A name that is empty or all blanks gives an empty string.
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// During the deal by hand all four hands are face up, whatever FichasJugador says.
bool ManoVista(int p) { return Juego.FichasJugador[p] == 2 || Juego.RepartoManual; }

// La ficha de la persona que espera a las flechas sale de su fila hacia el
// centro de la mesa, para que se vea a qué ficha se refieren.
constexpr int Elevacion = 10;
// The one tile that is raised, with p 0 for none. CaraEnMano reads it, so the tile stays raised
// through every redraw until this is cleared.
struct FichaElegida {
  int p = 0, s = 0;
} elegida;

void Desplazamiento(int p, int& dx, int& dy) {
  dx = p == 1 ? Elevacion : p == 3 ? -Elevacion : 0;
  dy = p == 2 ? Elevacion : p == 4 ? -Elevacion : 0;
}

// Rectángulo de la cara de la ficha del hueco s de una mano vista.
void CaraEnMano(int p, int s, int& x, int& y, int& w, int& h) {
  // PosX and PosY are the ones SituaMano left, so SituaMano(p) must have run for this same hand
  // just before. The shift of a raised tile is added here, which keeps drawing and erasing in
  // agreement.
  const RegistroJuego& J = Juego;
  switch (p) {
    case 1: x = J.PosX, y = InicioHueco(1, s) + 8, w = 42, h = 21; break;
    case 2: x = InicioHueco(2, s) + 8, y = J.PosY, w = 20, h = 42; break;
    case 3: x = J.PosX, y = InicioHueco(3, s) + 8, w = 42, h = 21; break;
    default: x = InicioHueco(4, s), y = J.Mano4Y, w = 44, h = 77; break;
  }
  if (p == elegida.p && s == elegida.s) {
    int dx = 0, dy = 0;
    Desplazamiento(p, dx, dy);
    x += dx;
    y += dy;
  }
}

// Zona que DibujaMano borra: toda el área de la mano, vista u oculta.
void BorraZonaMano(int p) {
  const RegistroJuego& J = Juego;
  // A raised tile sticks out of its area (in hand 4, 10 pixels above Mano4Y); QuitaMarcaFicha
  // cleans that part.
  switch (p) {
    case 1: BorraMesa(0, J.Mano1Y, 42, J.Mano1YFin - J.Mano1Y); break;
    case 2: BorraMesa(J.Mano2X, 0, J.Mano2XFin - J.Mano2X, 42); break;
    case 3:
      BorraMesa(J.AnchoPantalla - 42, J.Mano3Y, 42, J.Mano3YFin - J.Mano3Y);
      break;
    default: BorraMesa(J.Mano4X, J.Mano4Y, J.Mano4XFin - J.Mano4X, 77); break;
  }
}

// Cifra alineada a la derecha en el ancho de n cifras.
void CifraDerecha(Superficie& s, int x, int y, int valor, int n,
                  const Fuente& f, Color c) {
  const std::string t = std::to_string(valor);
  // The room kept is that of n zeros: with n 2, a 7 ends at the same pixel as a 42.
  const int ancho = Superficie::AnchoTexto(std::string(static_cast<std::size_t>(n), '0'), f);
  s.Texto(x + ancho - Superficie::AnchoTexto(t, f), y, t, f, c);
}

struct Icono {
  int x, w, h;
};
// Entry 0 is empty because the buttons are numbered from 1.
constexpr Icono Iconos[7] = {{0, 0, 0},    {0, 39, 50},  {91, 50, 50},
                             {233, 50, 39}, {142, 50, 39}, {40, 50, 50},
                             {193, 39, 50}};

}  // namespace

// --- Fondo y barra de botones

void PreparaMesa() {
  Mesa& m = LaMesa();
  const int W = Juego.AnchoPantalla, H = Juego.AltoPantalla;
  // La baldosa se repite sin huecos sobre cualquier tamaño de pantalla; hasta
  // 1280×768 coincide con las copias de siempre (bandas de 320×200).
  m.Pic_Marmol = Superficie(W + 9, H + 2, ColorRGB(192, 160, 160));
  const int bw = m.Marmol.Ancho() > 0 ? m.Marmol.Ancho() : 320;
  const int bh = m.Marmol.Alto() > 0 ? m.Marmol.Alto() : 200;
  // If the tile image has no width, nothing is copied and the plain colour above stays as the
  // background.
  if (m.Marmol.Ancho() > 0)
    for (int y = 0; y < m.Pic_Marmol.Alto(); y += bh)
      for (int x = 0; x < m.Pic_Marmol.Ancho(); x += bw)
        m.Pic_Marmol.Copia(x, y, bw, bh, m.Marmol, 0, 0);
  m.Mueve(0, 0, W + 2, H + 2);
  m.Imagen.PonImagenFondo(m.Pic_Marmol);
  m.Imagen.Limpia();

  for (int i = 1; i <= 6; ++i) {
    CajaDibujo& b = m.Pic_Boton[i];
    const int x = Juego.BotonX[i], y = Juego.BotonY[i];
    b.Mueve(x, y, Iconos[i].w, Iconos[i].h);
    // Each button is a control of its own, so it takes the piece of marble that lies at its
    // position; that way the pattern goes on without a break around the icon.
    Superficie fondo(Iconos[i].w, Iconos[i].h);
    fondo.Copia(0, 0, Iconos[i].w, Iconos[i].h, m.Pic_Marmol, x, y);
    b.Imagen.PonImagenFondo(fondo);
    PonCursor(b, "ManoIndice");
    b.Muestra();
  }
  // Has to come after the loop, which gives the hand pointer to all six.
  m.Pic_Boton[4].Cursor = Puntero::Estandar(TipoPuntero::Prohibido);

  // Lo que coloca el cálculo de posiciones y no es lógica: los controles.
  m.Pic_Grabadora.Mueve(W - 58, Juego.Mano4Y + 1, 50, 75);
  m.Ima_FlechaIzq.Mueve(W / 2 - 48, Juego.CentroY + 58);
  m.Ima_FlechaDer.Mueve(W / 2 + 16, Juego.CentroY + 58);
  PonCursor(m.Ima_FlechaIzq, "ManoIndice");
  PonCursor(m.Ima_FlechaDer, "ManoIndice");
  DibujaBotones();
}

void DibujaBotones() {
  Mesa& m = LaMesa();
  for (int i = 1; i <= 6; ++i) {
    CajaDibujo& b = m.Pic_Boton[i];
    b.Imagen.Limpia();
    CopiaEnmascarada(b.Imagen, 0, 0, Iconos[i].w, Iconos[i].h, m.Pic_BmpVario,
                     Iconos[i].x, 0, Iconos[i].x, 51);
  }
  // Goes before the totals are read. The clamp to 0..999 affects only what is drawn, not the
  // record.
  SumaTotales();
  const int t1 = std::clamp<int>(Juego.TotalPareja1, 0, 999);
  const int t2 = std::clamp<int>(Juego.TotalPareja2, 0, 999);
  Superficie& s = m.Pic_Boton[6].Imagen;
  const Fuente f{"MS Sans Serif", 8.25, true, false};
  const Color azul = ColorRGB(0, 0, 128);
  // One total of 100 or more changes the layout for both: 95 and 105 go on a line each with room
  // for three digits, while 95 and 40 go side by side with room for two.
  if (t1 >= 100 || t2 >= 100) {
    s.Texto(1, 10, "N:", f, Negro);
    CifraDerecha(s, 14, 10, t1, 3, f, azul);
    s.Texto(1, 26, "E:", f, Negro);
    CifraDerecha(s, 14, 26, t2, 3, f, azul);
  } else {
    s.Texto(6, 8, "N   E", f, Negro);
    s.Texto(2, 10, "__ __", f, Negro);
    CifraDerecha(s, 3, 26, t1, 2, f, azul);
    CifraDerecha(s, 20, 26, t2, 2, f, azul);
  }
}

// --- Manos

void DibujaMano(int p) {
  if (p < 1 || p > 4) return;
  Mesa& m = LaMesa();
  Superficie& t = m.Imagen;
  RegistroJuego& J = Juego;
  // Los consejos del tutor son de la mano tal como estaba.
  if (m.ManoConsejos == p) OcultaConsejos();
  BorraZonaMano(p);
  // The area just erased includes the strip where a hidden hand has the letters of its name, so
  // the names are painted again, and before the tiles.
  if (J.ManoEnCurso) DibujaNombres();
  SituaMano(p);
  const bool vista = J.FichasJugador[p] == 2;
  for (int s = 1; s <= 7; ++s) {
    const int a = J.Fichas[1][s][p], b = J.Fichas[2][s][p];
    if (a == SinPinta) continue;
    const bool puesta = J.Fichas[3][s][p] == 1;
    // Outside the deal by hand, a played tile shows its face only in a seen hand with
    // FichasPuestas at 2, and then inverted; otherwise it leaves a gap. Tiles still to be played
    // in a hidden hand show their back.
    const bool cara =
        J.RepartoManual || (vista && (!puesta || J.FichasPuestas == 2));
    if (cara) {
      // Leaves a hole where the dragged tile was picked up; its data stays in that slot until
      // SueltaOrden.
      if (J.ArrastreOrden && s == J.OrigenArrastre) continue;
      int x = 0, y = 0, w = 0, h = 0;
      CaraEnMano(p, s, x, y, w, h);
      switch (p) {
        case 1:
          // The blank tile goes down first, then the two halves 21 pixels apart, and the inversion
          // last so that it covers everything.
          t.Copia(x, y, 42, 21, m.Pic_Puntitos, 97, 22);
          DibujaPuntito(a, x, y, 0);
          DibujaPuntito(b, x + 21, y, 0);
          if (puesta) t.Invierte(x, y, 42, 21);
          break;
        case 2:
          t.Copia(x, y, 20, 42, m.Pic_Puntitos, 140, 0);
          DibujaPuntito(a, x, y, 1);
          DibujaPuntito(b, x, y + 21, 1);
          if (puesta) t.Invierte(x, y, 20, 42);
          break;
        case 3:
          t.Copia(x, y, 42, 21, m.Pic_Puntitos, 97, 0);
          DibujaPuntito(a, x + 1, y, 0);
          DibujaPuntito(b, x + 22, y, 0);
          if (puesta) t.Invierte(x, y, 42, 21);
          break;
        default:
          // Hand 4 takes a separate piece of Pic_Dibujos for each slot, 44 pixels apart: slot 3
          // comes from x 88, with its mask 80 rows down.
          CopiaEnmascarada(t, x, y, 44, 77, m.Pic_Dibujos, 44 * (s - 1), 0,
                           44 * (s - 1), 80);
          DibujaPunto(t, a, x + 4, y + 4, 1);
          DibujaPunto(t, b, x + 4, y + 41, 1);
          if (puesta) t.Invierte(x + 4, y + 4, 36, 77);
          break;
      }
    } else if (!puesta) {
      switch (p) {
        case 1:
          CopiaEnmascarada(t, 23, InicioHueco(1, s), 17, 38,
                           m.Pic_Dibujos, 395, 41, 476, 41);
          break;
        case 2:
          CopiaEnmascarada(t, InicioHueco(2, s), 23, 36, 17,
                           m.Pic_Dibujos, 414, 41, 495, 41);
          break;
        case 3:
          CopiaEnmascarada(t, J.AnchoPantalla - 39, InicioHueco(3, s),
                           17, 38, m.Pic_Dibujos, 452, 41, 533, 41);
          break;
        default:
          CopiaEnmascarada(t, InicioHueco(4, s), J.Mano4Y, 36, 17,
                           m.Pic_Dibujos, 414, 62, 495, 62);
          break;
      }
    }
  }
  ColocaMarcaTeclado();
  RefrescaMesa();
}

void RectanguloFicha(int p, int s, int& x, int& y, int& w, int& h) {
  // A hand or slot out of range gives a rectangle of zeros. For a hidden hand the result is the
  // back, in the same place where DibujaMano paints it.
  x = y = w = h = 0;
  if (p < 1 || p > 4 || s < 1 || s > 7) return;
  SituaMano(p);
  if (Juego.FichasJugador[p] == 2 || Juego.RepartoManual) {
    CaraEnMano(p, s, x, y, w, h);
    // La ficha de abajo ocupa 40 de los 44 píxeles de su hueco: los 4
    // primeros son la separación con la de al lado.
    if (p == 4) x += 4, w = 40;
    return;
  }
  switch (p) {
    case 1: x = 23, y = InicioHueco(1, s), w = 17, h = 38; break;
    case 2: x = InicioHueco(2, s), y = 23, w = 36, h = 17; break;
    case 3: x = Juego.AnchoPantalla - 39, y = InicioHueco(3, s), w = 17, h = 38; break;
    default: x = InicioHueco(4, s), y = Juego.Mano4Y, w = 36, h = 17; break;
  }
}

void MarcaFichaElegida(int p, int s) {
  // Lowering the earlier tile first keeps just one raised. With p or s out of range, that is all
  // this call does.
  QuitaMarcaFicha();
  if (p < 1 || p > 4 || s < 1 || s > 7) return;
  elegida = {p, s};
  DibujaMano(p);
}

void QuitaMarcaFicha() {
  const FichaElegida e = elegida;
  if (e.p == 0) return;
  // Lo que la ficha levantada tapaba fuera de su mano vuelve del mármol, con
  // las fichas de la línea que llegaran hasta ahí.
  SituaMano(e.p);
  int x = 0, y = 0, w = 0, h = 0;
  CaraEnMano(e.p, e.s, x, y, w, h);
  // Cleared only after CaraEnMano has given the raised rectangle, which it works out from elegida,
  // and before DibujaMano, which must now paint the tile back in its row.
  elegida = {};
  BorraMesa(x, y, w, h);
  // The play numbered NumJugada is left out: with 5, tiles 1 to 4 are painted again. The size of
  // Jugadas caps the loop.
  const int hechas = std::min<int>(Juego.NumJugada, static_cast<int>(Juego.Jugadas.size()));
  for (int k = 1; k < hechas; ++k)
    if (Juego.Jugadas[static_cast<std::size_t>(k)].Lado != SinPinta) DibujaFicha(k);
  DibujaMano(e.p);
}

// Paints nothing: a tile drawn raised stays like that on the table until its hand and the part
// outside it are painted again.
void OlvidaMarcaFicha() { elegida = {}; }

// Draws all four names, whichever hand asked for it. The plates of seen hands are erased first
// even if the hand is now hidden, so that an old name does not stay behind.
void DibujaNombres() {
  Mesa& m = LaMesa();
  Superficie& t = m.Imagen;
  const RegistroJuego& J = Juego;
  const int W = J.AnchoPantalla;
  const int x4 = J.Mano4XFin + (J.PantallaPequena ? 16 : 26);
  BorraMesa(0, J.Mano1Y - 14, 50, 13);
  BorraMesa(J.Mano2XFin + 1, 13, 75, 14);
  // El nombre del jugador 3 no se corta: si no cabe hasta el borde de la
  // pantalla, la placa se corre a la izquierda lo que haga falta.
  const int ancho3 = Superficie::AnchoTexto(Recorta(J.Nombres[3]), m.LetraNombres);
  // With W at 1024 the usual place is 977. A name 60 wide starts at 1024 - 1 - 60 = 963, while one
  // 30 wide stays at 977.
  const int x3 = ManoVista(3) ? std::min(W - 47, W - 1 - ancho3) : W - 47;
  BorraMesa(x3, J.Mano3Y - 14, W - 1 - x3, 13);
  BorraMesa(x4, J.Mano4Y + 50, 75, 14);
  for (int p = 1; p <= 4; ++p) {
    const std::string nombre = Recorta(J.Nombres[p]);
    if (ManoVista(p)) {
      std::string texto = nombre;
      int x = 0, y = 0;
      switch (p) {
        case 1:
          // The plate of hand 1 is 50 pixels wide; a longer name is cut to seven letters.
          if (Superficie::AnchoTexto(texto, m.LetraNombres) > 50)
            texto = Primeras(texto, 7);
          y = J.Mano1Y - 14;
          break;
        case 2: x = J.Mano2XFin + 1; y = 13; break;
        case 3: x = x3; y = J.Mano3Y - 14; break;
        default: x = x4; y = J.Mano4Y + 50; break;
      }
      t.Texto(x, y, texto, m.LetraNombres, Negro);
    } else {
      switch (p) {
        case 1: BorraMesa(3, J.Mano1Y, 18, 155); break;
        case 2: BorraMesa(J.Mano2X, 0, 155, 18); break;
        case 3: BorraMesa(W - 13, J.Mano3Y, 18, 155); break;
        default: BorraMesa(J.Mano4X, J.Mano4Y + 30, 300, 18); break;
      }
      const auto letras = Letras(nombre);
      // Letters go every 16 pixels, the first at 10 and the ninth at 16 * 9 - 6 = 138, inside the
      // 155 erased above for hands 1 to 3. Further letters are dropped.
      for (int i = 1; i <= 9 && i <= static_cast<int>(letras.size()); ++i) {
        const std::string& l = letras[static_cast<std::size_t>(i - 1)];
        switch (p) {
          case 1: t.Texto(3, J.Mano1Y + 16 * i - 6, l, m.Letra, Negro); break;
          case 2: t.Texto(J.Mano2X + 16 * i - 6, 3, l, m.Letra, Negro); break;
          case 3: t.Texto(W - 13, J.Mano3Y + 16 * i - 6, l, m.Letra, Negro); break;
          default: t.Texto(J.Mano4X + 16 * i - 6, J.Mano4Y + 30, l, m.Letra, Negro); break;
        }
      }
    }
  }
}

void SenalaTurno() {
  if (Juego.NumJugada == 1) CapturaMomento("reparto");
  for (int vez = 0; vez < 2; ++vez) {
    // Gives the position and size of the zone that the next line erases. The hand disappears and
    // comes back twice, and ends up drawn.
    SituaMano(Juego.JugadorActual);
    BorraMesa(Juego.PosX, Juego.PosY, Juego.ZonaAncho, Juego.ZonaAlto);
    RefrescaMesa();
    Pausa(170);
    DibujaMano(Juego.JugadorActual);
    Pausa(140);
  }
}

// Con la mano oculta, el nombre va letra a letra en la franja de junto a los
// dorsos, donde la mano que piensa y los avisos se ponen para una mano a la
// vista: se corren hacia los dorsos lo justo para no tapar ninguna letra
// (con un píxel de aire).
void PosicionPensar(int p, int s, int& x, int& y) {
  const RegistroJuego& J = Juego;
  const bool oculta = !ManoVista(p);
  switch (p) {
    // A hidden hand moves the picture inwards by 15, 18 or 13 pixels for hands 1, 2 and 3; hand 4
    // uses the same place in both cases.
    case 1: x = oculta ? 16 : 1; y = InicioHueco(1, s) + 5; break;
    case 2: x = InicioHueco(2, s) + 5; y = oculta ? 18 : 0; break;
    case 3: x = J.AnchoPantalla - (oculta ? 46 : 33); y = InicioHueco(3, s) + 5; break;
    default: x = InicioHueco(4, s) + 4; y = J.Mano4Y + 45; break;
  }
}

namespace {
void PreparaPensar() {
  Mesa& m = LaMesa();
  // Keeps the index into Ima_ManoPensar between 1 and 4.
  const int p = std::clamp<int>(Juego.JugadorActual, 1, 4);
  m.Ima_Pensar.Imagen = m.Ima_ManoPensar[p];
  m.Ima_Pensar.TraeAlFrente();
}
void ColocaPensar(int s) {
  int x = 0, y = 0;
  PosicionPensar(Juego.JugadorActual, s, x, y);
  LaMesa().Ima_Pensar.Mueve(x, y);
}
}  // namespace

void SenalaFicha() {
  BuscaFicha(Juego.JugadaA, Juego.JugadaB, Juego.JugadorActual);
  // When the person made the play, the search above has still been done and only the blinking is
  // skipped.
  if (Juego.JugadaManual) return;
  Mesa& m = LaMesa();
  PreparaPensar();
  ColocaPensar(Juego.PosFicha);
  for (int vez = 0; vez < 2; ++vez) {
    m.Ima_Pensar.Muestra();
    RefrescaMesa();
    Pausa(125);
    m.Ima_Pensar.Oculta();
    RefrescaMesa();
    Pausa(125);
  }
}

void RecorreMano() {
  Mesa& m = LaMesa();
  const int p = Juego.JugadorActual;
  if (p < 1 || p > 4) return;
  PreparaPensar();
  auto visita = [&](int s) {
    // Played tiles and empty slots are passed over without a pause, so a short hand takes less
    // time.
    if (Juego.Fichas[3][s][p] != 0 || Juego.Fichas[1][s][p] == SinPinta) return;
    ColocaPensar(s);
    m.Ima_Pensar.Muestra();
    RefrescaMesa();
    Pausa(125);
    m.Ima_Pensar.Oculta();
  };
  // Forward, back and forward again without stopping twice at either end: a full hand makes 7 + 6
  // + 6 = 19 stops.
  for (int s = 1; s <= 7; ++s) visita(s);
  for (int s = 6; s >= 1; --s) visita(s);
  for (int s = 2; s <= 7; ++s) visita(s);
  // visita hides the picture without refreshing, so the last hide needs this refresh to reach the
  // screen.
  RefrescaMesa();
}

// --- Avisos

void PosicionAviso(int p, int& x, int& y) {
  const RegistroJuego& J = Juego;
  // Centres a width of 32: on a screen 1024 wide it gives 496.
  const int medio = MitadRedondeada(J.AnchoPantalla - 32);
  const bool oculta = !ManoVista(p);
  switch (p) {
    case 1: x = oculta ? 14 : 3; y = J.Mano1Y + 120; break;
    case 2: x = medio; y = oculta ? 15 : 3; break;
    case 3: x = J.AnchoPantalla - (oculta ? 45 : 36); y = J.Mano3Y + 120; break;
    default: x = medio + (oculta ? 12 : 0); y = J.AltoPantalla - 58; break;
  }
}

void AvisaPaso() {
  Mesa& m = LaMesa();
  Pausa(300);
  int x = 0, y = 0;
  PosicionAviso(Juego.JugadorActual, x, y);
  m.Ima_Paso.Mueve(x, y);
  m.Ima_Paso.TraeAlFrente();
  for (int vez = 0; vez < 2; ++vez) {
    m.Ima_Paso.Muestra();
    RefrescaMesa();
    // Taken only on the first flash, once the sign has been shown and the table refreshed.
    if (vez == 0) CapturaMomento("paso");
    TocaSonido(11);
    Pausa(220);
    m.Ima_Paso.Oculta();
    RefrescaMesa();
    Pausa(130);
  }
}

// Works like AvisaPaso, with four quicker flashes and without playing a sound here.
void AvisaDomino() {
  Mesa& m = LaMesa();
  int x = 0, y = 0;
  PosicionAviso(Juego.JugadorActual, x, y);
  m.Ima_Ganoyo.Mueve(x, y);
  m.Ima_Ganoyo.TraeAlFrente();
  for (int vez = 0; vez < 4; ++vez) {
    m.Ima_Ganoyo.Muestra();
    RefrescaMesa();
    if (vez == 0) CapturaMomento("domino");
    Pausa(180);
    m.Ima_Ganoyo.Oculta();
    RefrescaMesa();
    Pausa(80);
  }
}

// --- Reparto a mano y elección del salidor

void DibujaFichaRejilla(int p, int q) {
  Mesa& m = LaMesa();
  // p is the row and q the column, on the same 39 by 50 grid with which CalculaEstadoRaton finds
  // the tile, so the two must change together. Tile 5, 2 goes 78 to the right and 250 down.
  const int x = Juego.RejillaX + 39 * q, y = Juego.RejillaY + 50 * p;
  m.Imagen.Copia(x, y, 20, 42, m.Pic_Puntitos, 140, 0);
  DibujaPuntito(p, x, y, 1);
  DibujaPuntito(q, x, y + 21, 1);
  // Painting also marks the cell as occupied, and that is what lets the mouse and the keyboard
  // pick the tile. Values outside 0 to 6 are not written to Rejilla.
  if (q >= 0 && q <= 6 && p >= 0 && p <= 6) Juego.Rejilla[q][p] = true;
  TocaSonido(2);
}

namespace {
// Used by both drawing and erasing, so the two act on the same place.
void EsquinaCajaSalidor(int& x, int& y) {
  x = MitadRedondeada(Juego.AnchoPantalla - 280);
  y = MitadRedondeada(Juego.AltoPantalla - 60);
}
}  // namespace

void MuestraCajaSalidor() {
  Superficie& t = LaMesa().Imagen;
  int x = 0, y = 0;
  EsquinaCajaSalidor(x, y);
  t.Caja(x, y, 280, 60, ColorRGB(0, 128, 0));
  t.Rectangulo(x, y, 280, 60, ColorRGB(0, 255, 0));
  t.Linea(x + 1, y + 60, x + 280, y + 60, Negro);
  t.Linea(x + 280, y + 1, x + 280, y + 60, Negro);
  t.Texto(x + 30, y + 20, "Elija el jugador que va a salir",
          Fuente{"Arial", 12.0, true, false}, ColorRGB(255, 255, 255));
  RefrescaMesa();
}

void BorraCajaSalidor() {
  int x = 0, y = 0;
  EsquinaCajaSalidor(x, y);
  // One pixel more each way than the box, because the black lines run along x + 280 and y + 60.
  BorraMesa(x, y, 281, 61);
  RefrescaMesa();
}

// --- Botón Continuar

void PintaContinuar(const std::string& texto) {
  Mesa& m = LaMesa();
  CajaDibujo& b = m.Pic_BotContinuar;
  b.Mueve(Juego.Mano4XFin + (Juego.PantallaPequena ? 16 : 36),
          Juego.Mano4Y + 16, 83, 24);
  b.Imagen.Copia(0, 0, 83, 24, m.Pic_BmpVario, 197, 146);
  // Kept as received, blanks included; only the drawing uses the trimmed text.
  m.TextoContinuar = texto;
  if (m.Lis_Grabadora.Visible)
    b.Cursor = Puntero::Estandar(TipoPuntero::Prohibido);
  else
    PonCursor(b, "ManoIndice");
  const std::string t = Recorta(texto);
  const Color amarillo = ColorRGB(255, 255, 0);
  // Centres the text in the 83 pixels of the button. A width of 61 gives 11; one of 75 gives 4,
  // less than the margin of 5, so only the first seven letters are written, starting at 5.
  const int x = (83 - Superficie::AnchoTexto(t, m.Letra)) / 2;
  if (x < 5)
    b.Imagen.Texto(5, 4, Primeras(t, 7), m.Letra, amarillo);
  else
    b.Imagen.Texto(x, 4, t, m.Letra, amarillo);
  b.Muestra();
  RefrescaMesa();
}
