/*
 * Lets the keys do on the table what the mouse does: choose and play a tile, pass, deal by hand
 * and pick who starts. The selection lives in Juego as FichaTeclado, FilaTeclado, ColumnaTeclado
 * and ManoTeclado, and the Ajusta functions move it to a usable place when the hand or the grid
 * has changed. A play ends in the same fields as a click, under the same TurnoDeLaPersona test.
 */
#include "mesa/logica/teclado.h"

#include <cstdlib>

#include "core/esperas.h"
#include "mesa/logica/raton.h"
#include "reglas/jugadas.h"

namespace {

RegistroJuego& J = Juego;

Entero E(int v) { return static_cast<Entero>(v); }

// Una ficha que el teclado puede elegir: está y no se ha puesto.
bool Elegible(int p, int s) {
  // Narrower than the mouse test: a played tile cannot be chosen even while it is shown in changed
  // colours.
  return p >= 1 && p <= 4 && s >= 1 && s <= 7 && J.Fichas[1][s][p] != SinPinta &&
         J.Fichas[3][s][p] == 0;
}

bool Celda(int fila, int columna) {
  // The column never exceeds the row, which is the higher half. The range tests go first to
  // protect the index.
  return fila >= 0 && fila <= 6 && columna >= 0 && columna <= fila && J.Rejilla[columna][fila];
}

// Asks for both a count below 7 and a real free slot, so DaFichaTeclado is sure to find one.
bool ConSitio(int p) {
  if (p < 1 || p > 4 || J.NumFichas[p] >= 7) return false;
  for (int s = 1; s <= 7; ++s)
    if (J.Fichas[1][s][p] == SinPinta) return true;
  return false;
}

}  // namespace

bool FichasDelTeclado() { return TurnoDeLaPersona(); }

void AjustaFichaTeclado() {
  const int p = J.JugadorActual;
  if (Elegible(p, J.FichaTeclado)) return;
  // If slot 5 was chosen and is gone, the order is 5, 6, 7 and then 4 down to 1.
  const int desde = J.FichaTeclado >= 1 && J.FichaTeclado <= 7 ? J.FichaTeclado : 1;
  for (int s = desde; s <= 7; ++s)
    if (Elegible(p, s)) return void(J.FichaTeclado = E(s));
  for (int s = desde - 1; s >= 1; --s)
    if (Elegible(p, s)) return void(J.FichaTeclado = E(s));
  J.FichaTeclado = 0;
}

void MueveFichaTeclado(int paso, bool extremo) {
  AjustaFichaTeclado();
  const int p = J.JugadorActual;
  if (J.FichaTeclado == 0) return;
  if (extremo) {
    // With paso 1 it starts at 7 and walks back, with -1 at 1 and walks forward, so the first hit
    // is the end tile. paso must not be 0.
    for (int s = paso > 0 ? 7 : 1; s >= 1 && s <= 7; s -= paso)
      if (Elegible(p, s)) return void(J.FichaTeclado = E(s));
    return;
  }
  for (int s = J.FichaTeclado + paso; s >= 1 && s <= 7; s += paso)
    if (Elegible(p, s)) return void(J.FichaTeclado = E(s));
}

bool FichaTecladoCabe() { return FichaJugable(J.JugadorActual, J.FichaTeclado); }

bool PonFichaTeclado() {
  // Las mismas condiciones que el clic: ni en los modos del botón derecho ni
  // con una ficha que no cabe.
  if (!TurnoDeLaPersona() || J.ModoOrdenar || J.ModoGirar || !FichaTecladoCabe()) return false;
  J.FichaPulsada = J.FichaTeclado;
  J.JugadaPulsada = J.NumJugada;
  OcultaContinuar();
  J.JugadaManual = true;
  return true;
}

bool SinFichaQuePoner() {
  if (!TurnoDeLaPersona()) return false;
  for (int s = 1; s <= 7; ++s)
    if (FichaJugable(J.JugadorActual, s)) return false;
  return true;
}

bool PasaTeclado() {
  if (!SinFichaQuePoner() || J.ModoOrdenar || J.ModoGirar) return false;
  // Como el botón Continuar sin ficha: el bucle juega por la persona, que
  // sin nada que poner pasa.
  OcultaContinuar();
  return true;
}

bool RepartoDelTeclado() { return J.RepartoManual && !J.ArrastreReparto; }

// With an empty grid the selection stays as it was, so callers test Celda again.
void AjustaCeldaTeclado() {
  if (Celda(J.FilaTeclado, J.ColumnaTeclado)) return;
  for (int f = 0; f <= 6; ++f)
    for (int c = 0; c <= f; ++c)
      if (Celda(f, c)) {
        J.FilaTeclado = E(f);
        J.ColumnaTeclado = E(c);
        return;
      }
}

void MueveCeldaTeclado(int dfila, int dcolumna) {
  AjustaCeldaTeclado();
  const int f0 = J.FilaTeclado, c0 = J.ColumnaTeclado;
  if (!Celda(f0, c0)) return;
  if (dcolumna != 0) {
    for (int c = c0 + dcolumna; c >= 0 && c <= f0; c += dcolumna)
      if (Celda(f0, c)) return void(J.ColumnaTeclado = E(c));
    return;
  }
  // Hacia arriba o abajo: la primera fila en ese sentido con alguna ficha, y
  // en ella la columna más cercana (a igual distancia, la de la izquierda).
  for (int f = f0 + dfila; f >= 0 && f <= 6; f += dfila) {
    int mejor = -1;
    // The strict < keeps the left one on a tie: from column 3, with tiles in 2 and 4, it stays
    // with 2.
    for (int c = 0; c <= f; ++c)
      if (Celda(f, c) && (mejor < 0 || std::abs(c - c0) < std::abs(mejor - c0))) mejor = c;
    if (mejor >= 0) {
      J.FilaTeclado = E(f);
      J.ColumnaTeclado = E(mejor);
      return;
    }
  }
}

void AjustaManoReparto() {
  const int desde = J.ManoTeclado >= 1 && J.ManoTeclado <= 4 ? J.ManoTeclado : 1;
  for (int k = 0; k < 4; ++k) {
    // From hand 3 it tries 3, 4, 1, 2; if none has room, ManoTeclado does not change.
    const int p = (desde - 1 + k) % 4 + 1;
    if (ConSitio(p)) return void(J.ManoTeclado = E(p));
  }
}

void CambiaManoReparto() {
  J.ManoTeclado = E(J.ManoTeclado >= 1 && J.ManoTeclado <= 3 ? J.ManoTeclado + 1 : 1);
}

bool DaFichaTeclado(int& hueco) {
  hueco = 0;
  if (!RepartoDelTeclado()) return false;
  AjustaCeldaTeclado();
  const int f = J.FilaTeclado, c = J.ColumnaTeclado;
  if (!Celda(f, c)) return false;
  AjustaManoReparto();
  const int p = J.ManoTeclado;
  if (!ConSitio(p)) return false;
  for (int s = 1; s <= 7 && hueco == 0; ++s)
    if (J.Fichas[1][s][p] == SinPinta) hueco = s;
  J.Fichas[1][hueco][p] = E(f);
  J.Fichas[2][hueco][p] = E(c);
  ++J.NumFichas[p];
  J.Rejilla[c][f] = false;
  // The cell is now empty and the hand may be full, so both choices are settled again for the next
  // key.
  AjustaCeldaTeclado();
  AjustaManoReparto();
  return true;
}

bool DevuelveFichaTeclado(int& fila, int& columna) {
  fila = columna = SinPinta;
  const int p = J.ManoTeclado;
  if (!RepartoDelTeclado() || p < 1 || p > 4) return false;
  for (int s = 7; s >= 1; --s) {
    const int a = J.Fichas[1][s][p], b = J.Fichas[2][s][p];
    if (a == SinPinta) continue;
    fila = a > b ? a : b;
    columna = a > b ? b : a;
    J.Rejilla[columna][fila] = true;
    J.Fichas[1][s][p] = SinPinta;
    --J.NumFichas[p];
    // The selection moves to the returned tile, so it can be dealt again at once.
    J.FilaTeclado = E(fila);
    J.ColumnaTeclado = E(columna);
    return true;
  }
  return false;
}

bool SalidorDelTeclado() { return J.EsperaSalidor; }

void MueveSalidorTeclado(int paso) {
  // With no hand chosen, forward gives (0 - 1 + 1 + 8) % 4 + 1 = 1 and backward (1 - 1 - 1 + 8) %
  // 4 + 1 = 4. The 8 keeps the remainder from going negative.
  const int p = J.ManoTeclado >= 1 && J.ManoTeclado <= 4 ? J.ManoTeclado : (paso > 0 ? 0 : 1);
  J.ManoTeclado = E((p - 1 + paso + 8) % 4 + 1);
}

bool EligeSalidorTeclado() {
  if (!J.EsperaSalidor || J.ManoTeclado < 1 || J.ManoTeclado > 4) return false;
  // The chosen hand goes into JugadorRaton, the field where the mouse leaves it.
  J.JugadorRaton = J.ManoTeclado;
  J.EsperaSalidor = false;
  return true;
}
