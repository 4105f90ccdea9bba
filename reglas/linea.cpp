#include "reglas/linea.h"

#include <algorithm>

#include "core/estado.h"

namespace {

Entero E(int v) { return static_cast<Entero>(v); }

// Registro de la ficha anterior del mismo brazo; el 0 queda a cero.
const Jugada& Previa() {
  static const Jugada vacia{};
  int k = Juego.JugadaPrevia;
  if (k <= 0 || k >= static_cast<int>(Juego.Jugadas.size())) return vacia;
  return Juego.Jugadas[static_cast<std::size_t>(k)];
}

}  // namespace

bool PasaLimite(int lado) {
  const int d = Juego.DireccionExtremo[lado];
  if (d < 1 || d > 4) return false;
  // Sin saltos, que la dirección no se predice: 1 izquierda y 3 derecha miran
  // x; 2 arriba y 4 abajo, y; 1 y 2 pasan por debajo del límite, 3 y 4 por
  // encima.
  const int horizontal = d & 1;
  const int v = horizontal * Juego.CursorX + (1 - horizontal) * Juego.CursorY;
  const int limite = Juego.Limite[d][lado];
  return ((d <= 2) & (v < limite)) | ((d > 2) & (v > limite));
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
        ny = y - 18;
      } else if (x + 40 < J.Limite[1][lado]) {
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
  if (pequena && lado == 2 && d == 4) ny = std::clamp(ny, 127, 161);
  J.CursorX = E(nx);
  J.CursorY = E(ny);
  J.DireccionExtremo[lado] = E(d % 4 + 1);
}

namespace {

// Colocación de una ficha por dirección del brazo (1 izquierda, 2 arriba, 3
// derecha, 4 abajo) y según vaya cruzada o no: desplazamientos desde el
// cursor, tamaño, dibujo en la mitad izquierda y derecha de la mesa, puntos
// de las dos pintas desde la ficha (en horizontal, desde la x ya corregida
// por la mitad) y avance del cursor desde la ficha.
struct Colocaciones {
  int dx, dy, ancho, alto, dibujoIzq, dibujoDer, ax, ay, bx, by, fila, avanceX, avanceY;
};
constexpr Colocaciones TablaColocacion[5][2] = {
    {{}, {}},
    {{-77, 0, 77, 40, 395, 474, 37, 0, 0, 0, 0, 0, 0},
     {-40, -18, 40, 77, 310, 352, 0, 0, 0, 37, 1, 0, 0}},
    {{0, -77, 40, 77, 310, 310, 0, 37, 0, 0, 1, 0, 0},
     {-18, -40, 77, 40, 395, 395, 0, 0, 37, 0, 0, 0, 0}},
    {{1, 0, 77, 40, 395, 474, 0, 0, 37, 0, 0, 76, 0},
     {1, -18, 40, 77, 310, 352, 0, 0, 0, 37, 1, 39, 0}},
    {{0, 1, 40, 77, 352, 352, 4, 0, 4, 37, 1, 0, 76},
     {-18, 1, 77, 40, 474, 474, 4, 0, 41, 0, 0, 0, 39}},
};

}  // namespace

// Sin saltos por dirección, que no se predice: la tabla da la colocación y
// solo el brazo horizontal mira la mitad de la mesa.
void SituaFicha(int lado) {
  RegistroJuego& J = Juego;
  Jugada& c = J.Colocacion;
  const int d = J.DireccionExtremo[lado];
  if (d < 1 || d > 4) {
    c.X = c.Y = c.Ancho = c.Alto = c.Dibujo = 0;
    c.PuntoAX = c.PuntoAY = c.PuntoBX = c.PuntoBY = c.FilaPuntos = 0;
    c.MitadPantalla = J.MitadPantalla;
    return;
  }
  const Colocaciones& t = TablaColocacion[d][J.Cruzada ? 1 : 0];
  const int horizontal = d & 1;
  int x = J.CursorX + t.dx;
  const int y = J.CursorY + t.dy;
  // Mitad de la mesa por la x recién calculada, contra la mitad exacta.
  const int mitad = 2 - (2 * x >= J.AnchoPantalla);
  J.MitadPantalla = E(horizontal * mitad + (1 - horizontal) * J.MitadPantalla);
  // Al cruzar el centro las dos caras de ficha cambian de borde: se
  // corrigen 2 píxeles para que no quede hueco ni solape.
  const int mitadPrevia = Previa().MitadPantalla;
  x += 2 * ((d == 1) & (mitad == 2) & (mitadPrevia == 1));
  x -= 2 * ((d == 3) & (mitad == 1) & (mitadPrevia == 2));
  const int derecha = horizontal & (J.MitadPantalla == 1);
  const int xp = x + 4 * derecha;
  J.CursorX = E(horizontal * (x + t.avanceX) + (1 - horizontal) * J.CursorX);
  J.CursorY = E((1 - horizontal) * (y + t.avanceY) + horizontal * J.CursorY);
  c.X = E(x);
  c.Y = E(y);
  c.Ancho = E(t.ancho);
  c.Alto = E(t.alto);
  c.MitadPantalla = J.MitadPantalla;
  c.Dibujo = E(derecha ? t.dibujoDer : t.dibujoIzq);
  c.PuntoAX = E(xp + t.ax);
  c.PuntoAY = E(y + t.ay);
  c.PuntoBX = E(xp + t.bx);
  c.PuntoBY = E(y + t.by);
  c.FilaPuntos = E(t.fila);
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
  J.Jugadas.assign(CapacidadJugadas + 1, Jugada{});
}
