// Dibujo de los controles estándar: marcos, foco, flechas, iconos de
// carpetas y unidades y la barra de desplazamiento.
#include <algorithm>
#include <cstring>

#include "plataforma/estandar_interno.h"

namespace estandar_interno {

namespace {
// Dos anillos de un píxel: luz arriba y a la izquierda, sombra abajo y a la
// derecha; el de fuera y el de dentro con sus colores.
void Marco(Superficie& s, int x, int y, int w, int h, Color luz, Color luzDentro, Color sombra,
           Color sombraDentro) {
  // The light lines stop one pixel short of the far corners, which belong to the shadow: with w =
  // 10 the light ends at x + 8 and the shadow takes column x + 9. The inner ring repeats this one
  // pixel further in.
  s.Linea(x, y, x + w - 2, y, luz);
  s.Linea(x, y, x, y + h - 2, luz);
  s.Linea(x + 1, y + 1, x + w - 3, y + 1, luzDentro);
  s.Linea(x + 1, y + 1, x + 1, y + h - 3, luzDentro);
  s.Linea(x, y + h - 1, x + w - 1, y + h - 1, sombra);
  s.Linea(x + w - 1, y, x + w - 1, y + h - 1, sombra);
  s.Linea(x + 1, y + h - 2, x + w - 2, y + h - 2, sombraDentro);
  s.Linea(x + w - 2, y + 1, x + w - 2, y + h - 2, sombraDentro);
}
}  // namespace

void MarcoRealzado(Superficie& s, int x, int y, int w, int h) {
  Marco(s, x, y, w, h, Blanco, GrisClaro, Negro, GrisOscuro);
}

void MarcoVentana(Superficie& s, int x, int y, int w, int h) {
  Marco(s, x, y, w, h, Gris, Blanco, Negro, GrisOscuro);
}

void MarcoHundido(Superficie& s, int x, int y, int w, int h) {
  // Same rings with dark colours on the light side and bright ones on the shadow side, which makes
  // the area look sunk.
  Marco(s, x, y, w, h, GrisOscuro, Negro, Blanco, Gris);
}

void Punteado(Superficie& s, int x, int y, int w, int h) {
  for (int i = 0; i < w; i += 2) {
    s.PonPixel(x + i, y, Negro);
    s.PonPixel(x + i, y + h - 1, Negro);
  }
  for (int j = 0; j < h; j += 2) {
    s.PonPixel(x, y + j, Negro);
    s.PonPixel(x + w - 1, y + j, Negro);
  }
}

void Flecha(Superficie& s, int cx, int cy, bool abajo, Color c) {
  for (int i = 0; i < 4; ++i) {
    // Rows go from the base to the tip, 7, 5, 3 and 1 pixels wide. Pointing down they run from cy
    // - 2 to cy + 1, pointing up the other way round.
    int fila = abajo ? cy - 2 + i : cy + 1 - i;
    s.Linea(cx - 3 + i, fila, cx + 3 - i, fila, c);
  }
}

void PintaDibujo(Superficie& s, int x, int y, const char* const* filas, int n) {
  // Each row ends at its own null character, so rows may differ in length, but n must not exceed
  // the number of strings in filas.
  for (int j = 0; j < n; ++j)
    for (int i = 0; filas[j][i]; ++i) {
      Color c;
      switch (filas[j][i]) {
        case 'K': c = Negro; break;
        case 'k': c = GrisOscuro; break;
        case 'g': c = Gris; break;
        case 'W': c = Blanco; break;
        case 'Y': c = ColorRGB(255, 255, 0); break;
        case 'y': c = ColorRGB(192, 192, 0); break;
        case 'V': c = ColorRGB(0, 192, 0); break;
        case 'A': c = ColorRGB(0, 0, 160); break;
        // A character without a colour, '.' among them, skips the PonPixel and leaves what was
        // underneath.
        default: continue;
      }
      s.PonPixel(x + i, y + j, c);
    }
}

namespace {
const char* const kCerrada[] = {
    "..kkkkk.........", ".kYWYWYk........", "kkkkkkkkkkkkkkk.", "kWYWYWYWYWYWYWyK",
    "kYWYWYWYWYWYWYyK", "kWYWYWYWYWYWYWyK", "kYWYWYWYWYWYWYyK", "kWYWYWYWYWYWYWyK",
    "kYWYWYWYWYWYWYyK", "kWYWYWYWYWYWYWyK", "kyyyyyyyyyyyyyyK", ".KKKKKKKKKKKKKKK",
};
const char* const kAbierta[] = {
    "..kkkkk.........", ".kYWYWYk........", "kYWYWYWkkkkkkk..", "kWYWYWYWYWYWYk..",
    "kYWYkkkkkkkkkkkk", "kWYkYYYYYYYYYYyK", "kYkYYYYYYYYYYyK.", "kWkYYYYYYYYYYyK.",
    "kkYYYYYYYYYYyK..", "kkYYYYYYYYYYyK..", "kyyyyyyyyyyyK...", ".KKKKKKKKKKKK...",
};
const char* const kDisquete[] = {
    "KKKKKKKKKKKKKK..", "KAKggggggggKAK..", "KAKggggKKggKAK..", "KAKggggKKggKAAK.",
    "KAKggggggggKAAAK", "KAAKKKKKKKKAAAAK", "KAAAAAAAAAAAAAAK", "KAAWWWWWWWWWWAAK",
    "KAAWkkkkkkkkWAAK", "KAAWWWWWWWWWWAAK", "KAAWkkkkkkkkWAAK", "KAAWWWWWWWWWWAAK",
    "KKKKKKKKKKKKKKKK",
};
const char* const kDisco[] = {
    "................", "................", "..kkkkkkkkkkkkk.", ".kWWWWWWWWWWWWkK",
    "kWWWWWWWWWWWWkgK", "kkkkkkkkkkkkkggK", "kgggggggggggkggK", "kggggggggVVgkgK.",
    "kgggggggggggkK..", "KKKKKKKKKKKKK...",
};
}  // namespace

void PintaIcono(Superficie& s, int x, int y, Dibujo d) {
  switch (d) {
    // The row counts are written by hand and must follow the arrays above if a drawing gains or
    // loses rows. The offsets added to y place drawings of different heights within the row.
    case Dibujo::CarpetaCerrada: PintaDibujo(s, x, y + 1, kCerrada, 12); break;
    case Dibujo::CarpetaAbierta: PintaDibujo(s, x, y + 1, kAbierta, 12); break;
    case Dibujo::Disquete: PintaDibujo(s, x, y + 1, kDisquete, 13); break;
    case Dibujo::DiscoDuro: PintaDibujo(s, x, y + 3, kDisco, 10); break;
  }
}

int Barra::AltoPulgar() const {
  // The track is what remains between the two square arrows: with Alto 100 and Ancho 16 it is 68.
  // A bar too short for both arrows gets a track of 0.
  int pista = std::max(0, Alto - 2 * Ancho);
  if (Total <= 0) return pista;
  // The thumb is to the track as the visible rows are to the total: 68 * 5 / 20 = 17. It is at
  // least 8 high, or the whole track if that is shorter, which also keeps the clamp limits in
  // order.
  return std::clamp(pista * Visibles / Total, std::min(8, pista), pista);
}

int Barra::PulgarY() const {
  int pista = std::max(0, Alto - 2 * Ancho), libre = pista - AltoPulgar();
  // At least 1, so the division below holds when everything fits. With libre = 51, 20 rows, 5
  // visible and Primera = 5, the thumb starts 51 * 5 / 15 = 17 below the top arrow.
  int recorrido = std::max(1, Total - Visibles);
  return Y + Ancho + libre * std::clamp(Primera, 0, recorrido) / recorrido;
}

int Barra::Zona(int x, int y) const {
  if (x < X || x >= X + Ancho || y < Y || y >= Y + Alto) return 9;
  // The arrows are ruled out first, so what is left can be sorted by comparing with the thumb
  // alone.
  if (y < Y + Ancho) return -1;
  if (y >= Y + Alto - Ancho) return 1;
  int py = PulgarY();
  if (y < py) return -2;
  if (y >= py + AltoPulgar()) return 2;
  return 0;
}

int Barra::PrimeraPara(int y) const {
  // Inverse of PulgarY. libre is at least 1 here because it becomes the divisor.
  int pista = std::max(0, Alto - 2 * Ancho), libre = std::max(1, pista - AltoPulgar());
  int recorrido = std::max(0, Total - Visibles);
  int desde = std::clamp(y - (Y + Ancho), 0, libre);
  // Half the divisor is added to round to the nearest row: 17 pixels down gives (17 * 15 + 25) /
  // 51 = 5, the row that PulgarY placed there.
  return (desde * recorrido + libre / 2) / libre;
}

void Barra::Pinta(Superficie& s) const {
  // Pista a cuadros claros, como la del sistema.
  for (int j = Y; j < Y + Alto; ++j)
    for (int i = X; i < X + Ancho; ++i) s.PonPixel(i, j, ((i + j) & 1) ? Blanco : Gris);
  for (int k = 0; k < 2; ++k) {
    int by = k ? Y + Alto - Ancho : Y;
    s.Caja(X, by, Ancho, Ancho, Gris);
    MarcoRealzado(s, X, by, Ancho, Ancho);
    Flecha(s, X + Ancho / 2 - 1, by + Ancho / 2 - 1, k == 1, Negro);
  }
  // Without hidden rows there is no thumb to drag, and just the track and arrows are drawn.
  if (Total > Visibles) {
    s.Caja(X, PulgarY(), Ancho, AltoPulgar(), Gris);
    MarcoRealzado(s, X, PulgarY(), Ancho, AltoPulgar());
  }
}

int ALaVista(int fila, int primera, int visibles, int total) {
  // Scrolls as little as possible: with primera 0 and 8 visible rows, row 12 gives 12 - 8 + 1 = 5,
  // leaving it last in view.
  if (fila < primera) primera = fila;
  if (fila >= primera + visibles) primera = fila - visibles + 1;
  // Also corrects a first row left too far down after the list shrinks. When everything fits the
  // result is 0.
  return std::clamp(primera, 0, std::max(0, total - visibles));
}

}  // namespace estandar_interno
