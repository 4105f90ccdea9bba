/*
 * Turns a pointer position and a button into changes in the global record Juego, without drawing.
 * CalculaEstadoRaton looks for the tile under the pointer with LocalizaFicha and gives a state
 * number; CambiaModoRaton keeps it in ModoRaton, and DecidePulsacion reads it there to choose the
 * action of a press. The actions use JugadorRaton, FichaRaton, FilaRejilla and ColumnaRejilla as
 * the last search left them, so the state has to be computed before the press is handled.
 * ArrastreOrden and ArrastreReparto tie the start of each kind of drag to its release.
 */
#include "mesa/logica/raton.h"

#include "core/esperas.h"
#include "reglas/jugadas.h"
#include "reglas/posiciones.h"

namespace {

RegistroJuego& J = Juego;

bool JugadorValido(int p) { return p >= 1 && p <= 4; }
bool HuecoValido(int s) { return s >= 1 && s <= 7; }

// Una ficha jugada solo se ve (y se puede tocar) si cambia de color.
bool FichaVisible(int jugador, int hueco) {
  // Fichas[3] holds the mark of the tile: 0 is still to be played, and 1 is visible only while
  // FichasPuestas is 2.
  Entero marca = J.Fichas[3][hueco][jugador];
  return marca == 0 || (marca == 1 && J.FichasPuestas == 2);
}

// Sobre una ficha visible de la mano del jugador actual.
bool SobreFichaPropia() {
  return J.FichaRaton != 0 && J.JugadorRaton == J.JugadorActual &&
         JugadorValido(J.JugadorActual) && HuecoValido(J.FichaRaton) &&
         FichaVisible(J.JugadorActual, J.FichaRaton);
}

}  // namespace

// The bands are tested one after another without else. On a miss only JugadorRaton goes to 0 and
// FichaRaton keeps its earlier value, so callers must look at JugadorRaton before using the slot.
void LocalizaFicha(int x, int y, bool estricta) {
  J.JugadorRaton = 0;
  auto acierta = [&](int jugador, int hueco) {
    J.JugadorRaton = static_cast<Entero>(jugador);
    J.FichaRaton = static_cast<Entero>(hueco);
  };
  if (x < 43 && J.Mano1Y + 8 <= y && y <= J.Mano1Y + 263)
    acierta(1, HuecoEn(1, y - J.Mano1Y, estricta));
  if (J.Mano2X + 8 <= x && x <= J.Mano2X + 263 && y < 43)
    acierta(2, HuecoEn(2, x - J.Mano2X, estricta));
  if (x >= J.AnchoPantalla - 42 && J.Mano3Y + 8 <= y && y <= J.Mano3Y + 263)
    acierta(3, HuecoEn(3, y - J.Mano3Y, estricta));
  if (J.Mano4X <= x && x <= J.Mano4XFin && y >= J.Mano4Y)
    acierta(4, HuecoEn(4, x - J.Mano4X, estricta));
}

bool ValidaFicha() { return FichaJugable(J.JugadorActual, J.FichaRaton); }

// JugadaManual makes this false as soon as a tile has been put down, so a second click or key
// cannot play again in the same wait.
bool TurnoDeLaPersona() {
  int p = J.JugadorActual;
  return JugadorValido(p) && J.TipoJuego[p] == 2 && J.PartidaPendiente && J.ManoEnCurso &&
         J.EsperaTurno && J.EsperaContinuar && !J.JugadaManual && !J.EsperaLado &&
         !J.ListaGrabadoraVisible && !J.RepartoManual;
}

EstadoRaton CalculaEstadoRaton(int x, int y) {
  EstadoRaton e;
  // Fuera de la espera de su jugada, la mano no atiende ni en los modos del
  // botón derecho: lo que llegue tarde no toca la mano de otro.
  const bool persona = TurnoDeLaPersona();
  if (persona && !J.ModoOrdenar && !J.ModoGirar) {
    LocalizaFicha(x, y, true);
    if (J.JugadorRaton == J.JugadorActual && J.FichaRaton != 0 && !J.EsperaLado &&
        HuecoValido(J.FichaRaton)) {
      if (ValidaFicha())
        e.S = 2;
      else if (FichaVisible(J.JugadorActual, J.FichaRaton))
        e.S = 3;
    }
  } else if (persona) {
    // During a drag no search is made, so JugadorRaton and FichaRaton still name the tile that was
    // picked up.
    if (J.ModoOrdenar && J.ArrastreOrden) {
      e.S = 6;
    } else {
      LocalizaFicha(x, y, true);
      if (SobreFichaPropia()) e.S = J.ModoOrdenar ? 4 : 5;
    }
  } else if (J.RepartoManual) {
    if (J.ArrastreReparto) {
      e.S = 6;
    } else {
      LocalizaFicha(x, y, true);
      int dx = x - J.RejillaX, dy = y - J.RejillaY;
      if (dx >= 0 && dx <= 253 && dy >= 0 && dy <= 341) {
        // Cells are 39 by 50 pixels but the tile fills only 20 by 42, and 9 stands for the gap.
        // With dx 45, column 1 covers 39 to 58 and is hit; with dx 60 it is past 58 and becomes 9.
        // Rejilla is then read with that 9, so those entries must exist and stay false.
        int fila = dy / 50, columna = dx / 39;
        if (dy > fila * 50 + 41) fila = 9;
        if (dx > columna * 39 + 19) columna = 9;
        J.FilaRejilla = static_cast<Entero>(fila);
        J.ColumnaRejilla = static_cast<Entero>(columna);
        if (J.Rejilla[columna][fila]) e.S = 4;
      } else if (J.JugadorRaton != 0 && HuecoValido(J.FichaRaton) &&
                 J.Fichas[1][J.FichaRaton][J.JugadorRaton] != SinPinta) {
        e.S = 2;
      }
    }
  } else if (J.EsperaSalidor) {
    // The search is not strict because only the hand matters here, not the tile.
    LocalizaFicha(x, y, false);
    if (J.JugadorRaton != 0) e.S = 1;
  } else {
    e.Quieto = true;
  }
  return e;
}

// A quiet 0 is stored too, although the answer is then false and the pointer stays as it was.
bool CambiaModoRaton(const EstadoRaton& e) {
  if (e.S == J.ModoRaton) return false;
  J.ModoRaton = e.S;
  return !(e.S == 0 && e.Quieto);
}

// State 4 is a grid tile while dealing and an own tile while ordering, so the RepartoManual tests
// go first. State 2 outside the deal gives Ninguna, since ClicMesa plays that tile.
AccionPulsacion DecidePulsacion(int boton) {
  if (boton == 2) {
    if (!J.ListaGrabadoraVisible && !J.RepartoManual && J.ModoRaton >= 2 &&
        J.ModoRaton <= 5)
      return AccionPulsacion::CambiaModo;
    return AccionPulsacion::Ninguna;
  }
  if (boton != 1) return AccionPulsacion::Ninguna;
  if (J.ModoRaton == 4 && J.RepartoManual) return AccionPulsacion::TomaDeRejilla;
  if (J.ModoRaton == 2 && J.RepartoManual) return AccionPulsacion::DevuelveARejilla;
  if (J.ModoRaton == 4 && J.ModoOrdenar) return AccionPulsacion::EmpiezaOrden;
  if (J.ModoRaton == 5) return AccionPulsacion::GiraFicha;
  if (J.ModoRaton == 1 && J.EsperaSalidor) return AccionPulsacion::EligeSalidor;
  return AccionPulsacion::Ninguna;
}

// Only the flags change; ModoRaton gets its new number when the state is next computed. From 3 a
// press sets ModoOrdenar, the same tile then gives 4, and another press goes on to ModoGirar.
void CambiaModoDerecho() {
  switch (J.ModoRaton) {
    case 2:
    case 3:
      J.ModoOrdenar = true;
      break;
    case 4:
      J.ModoOrdenar = false;
      J.ModoGirar = true;
      break;
    case 5:
      J.ModoGirar = false;
      break;
    default:
      break;
  }
}

// The tile stays set in Rejilla during the drag; MoverX and MoverY get the corner of its cell.
void TomaDeRejilla() {
  J.ArrastreReparto = true;
  J.MoverX = static_cast<Entero>(J.RejillaX + 39 * J.ColumnaRejilla);
  J.MoverY = static_cast<Entero>(J.RejillaY + 50 * J.FilaRejilla);
}

void DevuelveARejilla(int& fila, int& columna) {
  int p = J.JugadorRaton, s = J.FichaRaton;
  fila = columna = SinPinta;
  // On this exit fila and columna stay at SinPinta: nothing went back.
  if (!JugadorValido(p) || !HuecoValido(s) || J.Fichas[1][s][p] == SinPinta) return;
  int a = J.Fichas[1][s][p], b = J.Fichas[2][s][p];
  // En el triángulo la fila es la pinta mayor.
  fila = a > b ? a : b;
  // A tile held as 2 and 5 goes to row 5, column 2, whichever way round it lies in the hand.
  columna = a > b ? b : a;
  J.Rejilla[columna][fila] = true;
  // SinPinta in the first half is what marks a slot as free.
  J.Fichas[1][s][p] = SinPinta;
  --J.NumFichas[p];
}

void EmpiezaArrastreOrden() {
  int p = J.JugadorRaton, s = J.FichaRaton;
  if (!JugadorValido(p) || !HuecoValido(s)) return;
  J.ArrastreOrden = true;
  J.OrigenArrastre = static_cast<Entero>(s);
  // La ficha sigue en su hueco hasta la suelta: lo que se cuenta, se guarda
  // o se aconseja la ve en la mano. Solo el dibujo deja el hueco vacío.
  J.MarcaArrastre = J.Fichas[3][s][p];
}

void GiraFichaRaton() {
  int p = J.JugadorRaton, s = J.FichaRaton;
  if (!JugadorValido(p) || !HuecoValido(s)) return;
  Entero t = J.Fichas[1][s][p];
  J.Fichas[1][s][p] = J.Fichas[2][s][p];
  J.Fichas[2][s][p] = t;
}

void EligeSalidorRaton() { J.EsperaSalidor = false; }

// Hand 2 has its height pinned to 36, so its tile slides only sideways; hand 4 has no maximum for
// y.
void LimitaArrastreOrden(int& x, int& y) {
  auto minimo = [](int& v, int m) { if (v < m) v = m; };
  auto maximo = [](int& v, int m) { if (v > m) v = m; };
  switch (J.JugadorRaton) {
    case 1:
      minimo(y, J.Mano1Y + 34);
      maximo(y, J.Mano1YFin - 6);
      maximo(x, J.Mano1XFin - 3);
      minimo(x, 15);
      break;
    case 2:
      y = 36;
      maximo(x, J.Mano2XFin - 14);
      minimo(x, J.Mano2X + 23);
      break;
    case 3:
      minimo(y, J.Mano3Y + 34);
      maximo(y, J.Mano3YFin - 6);
      minimo(x, J.Mano3X + 13);
      maximo(x, J.AnchoPantalla - 5);
      break;
    case 4:
      minimo(x, J.Mano4X + 19);
      maximo(x, J.Mano4XFin - 10);
      minimo(y, J.Mano4Y + 37);
      break;
    default:
      break;
  }
}

// Every false result leaves the drag as it was, so the tile can still fall in another hand. The
// grid cell is cleared only once a slot has been filled.
bool DejaFichaReparto(int x, int y) {
  if (!J.RepartoManual || !J.ArrastreReparto) return false;
  LocalizaFicha(x, y, false);
  int p = J.JugadorRaton;
  if (!JugadorValido(p) || J.NumFichas[p] >= 7) return false;
  int hueco = 0;
  for (int s = 1; s <= 7 && hueco == 0; ++s)
    if (J.Fichas[1][s][p] == SinPinta) hueco = s;
  if (hueco == 0) return false;  // mano llena aunque NumFichas diga otra cosa
  J.ArrastreReparto = false;
  ++J.NumFichas[p];
  J.Fichas[1][hueco][p] = J.FilaRejilla;
  J.Fichas[2][hueco][p] = J.ColumnaRejilla;
  J.Rejilla[J.ColumnaRejilla][J.FilaRejilla] = false;
  J.ModoRaton = 0;
  return true;
}

void SueltaReparto() { J.ArrastreReparto = false; }

void SueltaOrden(int izquierda, int arriba) {
  int p = J.JugadorRaton, origen = J.OrigenArrastre;
  J.ArrastreOrden = false;
  if (!JugadorValido(p) || !HuecoValido(origen)) return;
  // This search overwrites JugadorRaton and FichaRaton, which is why p was read before it.
  LocalizaFicha(izquierda + 20, arriba + 29, false);
  int destino = J.FichaRaton;
  // El arrastre no sale de la banda de su mano; si aun así cae fuera, la
  // ficha vuelve a su hueco.
  if (J.JugadorRaton != p || !HuecoValido(destino)) destino = origen;
  J.JugadorRaton = static_cast<Entero>(p);
  J.FichaRaton = static_cast<Entero>(destino);
  if (destino != origen) {
    Entero a = J.Fichas[1][origen][p], b = J.Fichas[2][origen][p];
    // The tiles change places: from slot 2 to slot 6, tile 6 comes to 2 and the dragged one goes
    // to 6. Its mark is written last, from MarcaArrastre.
    for (int k = 1; k <= 3; ++k) J.Fichas[k][origen][p] = J.Fichas[k][destino][p];
    J.Fichas[1][destino][p] = a;
    J.Fichas[2][destino][p] = b;
  }
  J.Fichas[3][destino][p] = J.MarcaArrastre;
}

bool DevuelveArrastreReparto() {
  if (!J.ArrastreReparto) return false;
  J.ArrastreReparto = false;
  return true;
}

bool ClicMesa() {
  // El estado del clic es el de su pulsación (o del último movimiento): la
  // espera puede haber acabado entretanto, y la ficha ha de seguir valiendo.
  if (J.BotonRaton != 1 || J.ModoRaton != 2 || !TurnoDeLaPersona() || J.ModoOrdenar ||
      J.ModoGirar || J.JugadorRaton != J.JugadorActual || !ValidaFicha())
    return false;
  J.FichaPulsada = J.FichaRaton;
  J.JugadaPulsada = J.NumJugada;
  OcultaContinuar();
  J.JugadaManual = true;
  return true;
}

bool ClicFlecha(int lado) {
  // Clearing EsperaLado below makes a second arrow click do nothing.
  if (!J.EsperaLado) return false;
  J.JugadaLado = static_cast<Entero>(lado);
  J.EsperaLado = false;
  return true;
}
