/*
 * Works out where each domino lands as the line grows in two arms, turning clockwise at the
 * table's limits. AplicaJugada loads the arm's end into CursorX and CursorY and sets JugadaPrevia,
 * EsDoble and Cruzada. PasaLimite then tests the cursor, DoblaEsquina moves it and turns the arm
 * if needed, and SituaFicha fills Colocacion and leaves the cursor on the new outer edge, which
 * the caller stores as the arm's end.
 */
#include "mesa/logica/linea.h"

#include <algorithm>

#include "core/estado.h"

namespace {

Entero E(int v) { return static_cast<Entero>(v); }

// Registro de la ficha anterior del mismo brazo; el 0 queda a cero.
const Jugada& Previa() {
  static const Jugada vacia{};
  int k = Juego.JugadaPrevia;
  // An arm's first tile gets the empty record, so nothing counts as crossed before it and
  // SituaFicha makes no centre correction.
  if (k <= 0 || k >= static_cast<int>(Juego.Jugadas.size())) return vacia;
  return Juego.Jugadas[static_cast<std::size_t>(k)];
}

}  // namespace

bool PasaLimite(int lado) {
  const int d = Juego.DireccionExtremo[lado];
  if (d < 1 || d > 4) return false;
  // Sin saltos: 1 izquierda y 3 derecha miran x; 2 arriba y 4 abajo, y.
  const int v = (d & 1) ? Juego.CursorX : Juego.CursorY;
  const int limite = Juego.Limite[d][lado];
  // The comparison is strict: a cursor exactly on the limit still goes straight on.
  return d <= 2 ? v < limite : v > limite;
}

void DoblaEsquina(int lado) {
  RegistroJuego& J = Juego;
  const int d = J.DireccionExtremo[lado];
  const int x = J.CursorX, y = J.CursorY;
  const bool previaCruzada = Previa().Cruzada != 0;
  const bool pequena = J.PantallaPequena;
  int nx = x, ny = y;
  switch (d) {
    case 1:  // izquierda -> arriba
      if (previaCruzada) {
        // A crossed double sticks out 18 above the line: with the cursor at (300, 200) its top is
        // 182, and the next tile fills rows 105 to 181.
        ny = y - 18;
      } else if (x + 40 < J.Limite[1][lado]) {
        // More than 40 past the limit already, so the upright tile stands on the last tile's end
        // instead of beyond it.
        J.Cruzada = false;
      } else {
        nx = x - 40;
        ny = y + 40;
        if (J.EsDoble) {
          ny = y + 59;
          J.Cruzada = false;
        }
      }
      break;
    case 2:  // arriba -> derecha
      if (previaCruzada) {
        nx = x + 58;
      } else if (y + 40 < J.Limite[2][lado]) {
        nx = x + 39;
        J.Cruzada = false;
      } else {
        ny = y - 40;
        nx = x - 1;
        if (J.EsDoble) {
          if (!pequena) nx = x - 20;
          J.Cruzada = false;
        }
      }
      break;
    case 3:  // derecha -> abajo
      if (previaCruzada) {
        nx = x - 39;
        ny = y + 58;
      } else if (J.Limite[3][lado] < x - 40) {
        nx = x - 39;
        ny = y + 39;
        J.Cruzada = false;
      } else {
        nx = x + 1;
        ny = y - 1;
        if (J.EsDoble) {
          ny = y - 20;
          J.Cruzada = false;
        }
      }
      break;
    case 4:  // abajo -> izquierda
      if (previaCruzada) {
        ny = y - 39;
        nx = x - 18;
      } else if (J.Limite[4][lado] < y - 40) {
        ny = y - 40;
        J.Cruzada = false;
      } else {
        nx = x + 40;
        ny = y + 1;
        if (J.EsDoble) {
          // SituaFicha subtracts the 77 width, giving x - 18, which centres the double under the
          // column; the small table keeps it flush right.
          if (!pequena) nx = x + 59;
          J.Cruzada = false;
        }
      }
      break;
    default:
      return;
  }
  // En la mesa pequeña los brazos no deben salirse por arriba ni por abajo.
  if (pequena && lado == 1 && d == 2) ny = std::clamp(ny, 243, 274);
  // Here d is still the old direction; counting from EmpiezaLinea, both clamps act at their arm's
  // fourth corner.
  if (pequena && lado == 2 && d == 4) ny = std::clamp(ny, 127, 161);
  J.CursorX = E(nx);
  J.CursorY = E(ny);
  // Clockwise: 3 (right) becomes 4 (down), and 4 wraps to 1 (left).
  J.DireccionExtremo[lado] = E(d % 4 + 1);
}

void SituaFicha(int lado) {
  RegistroJuego& J = Juego;
  Jugada& c = J.Colocacion;
  const int d = J.DireccionExtremo[lado];
  const bool cruzada = J.Cruzada;
  const int cx = J.CursorX, cy = J.CursorY;
  int x = 0, y = 0, ancho = 0, alto = 0, dibujo = 0, ax = 0, ay = 0, bx = 0,
      by = 0, fila = 0;

  if (d == 1 || d == 3) {
    if (d == 1) {
      x = cruzada ? cx - 40 : cx - 77;
      y = cruzada ? cy - 18 : cy;
    } else {
      x = cx + 1;
      y = cruzada ? cy - 18 : cy;
    }
    // Mitad de la mesa por la x recién calculada, contra la mitad exacta.
    J.MitadPantalla = (2 * x >= J.AnchoPantalla) ? 1 : 2;
    // Al cruzar el centro las dos caras de ficha cambian de borde: se
    // corrigen 2 píxeles para que no quede hueco ni solape.
    const int mitadPrevia = Previa().MitadPantalla;
    // The half is not recomputed after the shift: on a width of 800, x = 399 is half 2 and stays
    // so when moved to 401.
    if (d == 1 && J.MitadPantalla == 2 && mitadPrevia == 1) x += 2;
    if (d == 3 && J.MitadPantalla == 1 && mitadPrevia == 2) x -= 2;
    const bool derecha = J.MitadPantalla == 1;
    const int xp = derecha ? x + 4 : x;
    if (cruzada) {
      ancho = 40;
      alto = 77;
      dibujo = derecha ? 352 : 310;
      ax = xp;
      ay = y;
      bx = xp;
      by = y + 37;
      fila = 1;
      J.CursorX = E(d == 1 ? x : x + 39);
    } else {
      ancho = 77;
      alto = 40;
      dibujo = derecha ? 474 : 395;
      if (d == 1) {
        // A is the half that touches the line and B the new open end, so going left A lies on the
        // right.
        ax = xp + 37;
        bx = xp;
      } else {
        ax = xp;
        bx = xp + 37;
      }
      ay = y;
      by = y;
      fila = 0;
      // The cursor rests on the tile's last pixel, x + 76 for a width of 77; the next tile starts
      // one further.
      J.CursorX = E(d == 1 ? x : x + 76);
    }
  } else if (d == 2) {
    if (cruzada) {
      x = cx - 18;
      y = cy - 40;
      ancho = 77;
      alto = 40;
      dibujo = 395;
      ax = x;
      ay = y;
      bx = x + 37;
      by = y;
      fila = 0;
    } else {
      x = cx;
      y = cy - 77;
      ancho = 40;
      alto = 77;
      dibujo = 310;
      ax = x;
      ay = y + 37;
      bx = x;
      by = y;
      fila = 1;
    }
    J.CursorY = E(y);
  } else if (d == 4) {
    if (cruzada) {
      x = cx - 18;
      y = cy + 1;
      ancho = 77;
      alto = 40;
      dibujo = 474;
      ax = x + 4;
      ay = y;
      bx = x + 41;
      by = y;
      fila = 0;
      J.CursorY = E(y + 39);
    } else {
      x = cx;
      y = cy + 1;
      ancho = 40;
      alto = 77;
      dibujo = 352;
      ax = x + 4;
      ay = y;
      bx = x + 4;
      by = y + 37;
      fila = 1;
      J.CursorY = E(y + 76);
    }
  }
  c.X = E(x);
  c.Y = E(y);
  c.Ancho = E(ancho);
  c.Alto = E(alto);
  // Only horizontal tiles recompute the half; a vertical one records the value already there.
  c.MitadPantalla = J.MitadPantalla;
  c.Dibujo = E(dibujo);
  c.PuntoAX = E(ax);
  c.PuntoAY = E(ay);
  c.PuntoBX = E(bx);
  c.PuntoBY = E(by);
  c.FilaPuntos = E(fila);
}

void EmpiezaLinea() {
  RegistroJuego& J = Juego;
  J.Extremos[1] = J.Extremos[2] = SinPinta;
  J.FichasExtremo[1] = J.FichasExtremo[2] = 0;
  J.ExtremoX[1] = J.CentroX;
  J.ExtremoX[2] = E(J.CentroX + 3);
  J.ExtremoY[1] = J.ExtremoY[2] = J.CentroY;
  J.DireccionExtremo[1] = 3;
  J.DireccionExtremo[2] = 1;
  // Plays count from 1, so slot 0 stays blank and JugadaPrevia can use 0 for none.
  J.Jugadas.assign(CapacidadJugadas + 1, Jugada{});
}
