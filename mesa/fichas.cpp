// Fichas en la mesa: dibujo desde el registro de la jugada y viaje entre la
// mano y la línea de juego.
#include "core/estado.h"
#include "core/inicio.h"
#include "dialogos/sonido.h"
#include "mesa/mesa.h"
#include "reglas/jugadas.h"
#include "reglas/posiciones.h"

namespace {

const Jugada& RegistroJugada(int n) {
  AseguraJugadas(n);
  return Juego.Jugadas[static_cast<std::size_t>(n)];
}

// Ficha y pintas del registro en destino, con la esquina de la ficha en
// (x, y): la mesa la pone en su sitio; el sprite, en (0, 0).
void PintaFicha(Superficie& destino, const Jugada& r, int x, int y) {
  const Mesa& m = LaMesa();
  CopiaEnmascarada(destino, x, y, r.Ancho, r.Alto, m.Pic_Dibujos, r.Dibujo, 0,
                   r.Dibujo, 80);
  DibujaPunto(destino, r.FichaA, r.PuntoAX - r.X + x, r.PuntoAY - r.Y + y,
              r.FilaPuntos);
  DibujaPunto(destino, r.FichaB, r.PuntoBX - r.X + x, r.PuntoBY - r.Y + y,
              r.FilaPuntos);
}

// El sprite en (x, y) con la ficha sobre lo que tapa de la mesa, como se ve
// la ficha quieta: sin el fondo del sprite en las esquinas de la máscara.
void PintaSprite(CajaDibujo& mover, const Jugada& r, int x, int y) {
  mover.Mueve(x, y);
  mover.Imagen.Limpia();
  mover.Imagen.Copia(0, 0, r.Ancho, r.Alto, LaMesa().Imagen, x, y);
  PintaFicha(mover.Imagen, r, 0, 0);
}

// Un paso de 10 píxeles hacia el destino; el que llegaría o pasaría se
// queda justo en él.
int PasoHacia(int v, int destino) {
  if (destino - v > 10) return v + 10;
  if (v - destino > 10) return v - 10;
  return destino;
}

}  // namespace

void DibujaPunto(Superficie& destino, int pinta, int x, int y, int fila) {
  if (pinta <= 0 || pinta > 6) return;
  destino.Copia(x + 3, y + 3, 30, 30, LaMesa().Pic_PunNeg, 30 * (pinta - 1),
                30 * fila);
}

void DibujaPuntito(int pinta, int x, int y, int fila) {
  if (pinta <= 0 || pinta > 6) return;
  Mesa& m = LaMesa();
  m.Imagen.Copia(x + 2, y + 2, 16, 16, m.Pic_Puntitos, 16 * (pinta - 1),
                 17 * fila);
}

void DibujaFicha(int n) {
  const Jugada& r = RegistroJugada(n);
  PintaFicha(LaMesa().Imagen, r, r.X, r.Y);
}

void PosicionHueco(int p, int s, int& x, int& y) {
  const RegistroJuego& J = Juego;
  const bool vista = p >= 1 && p <= 4 && J.FichasJugador[p] == 2;
  switch (p) {
    case 1:
      x = vista ? 0 : 23;
      y = InicioHueco(1, s);
      break;
    case 2:
      x = InicioHueco(2, s);
      y = vista ? 0 : 23;
      break;
    case 3:
      x = J.AnchoPantalla - 39;
      y = InicioHueco(3, s);
      break;
    default:
      x = InicioHueco(4, s);
      y = J.Mano4Y;
      break;
  }
}

void MueveFicha(int modo) {
  Mesa& m = LaMesa();
  const Jugada& r = RegistroJugada(Juego.NumJugada);
  CajaDibujo& mover = m.Pic_Mover;
  mover.Mueve(Juego.MoverX, Juego.MoverY, r.Ancho, r.Alto);
  PintaSprite(mover, r, Juego.MoverX, Juego.MoverY);

  // De vuelta, la ficha ya no está en la mesa: el sprite la enseña en su
  // sitio desde ahora, sin dejar un hueco durante la pausa.
  if (modo == 2) {
    mover.Muestra();
    mover.TraeAlFrente();
    RefrescaMesa();
  }
  Pausa(100);
  if (modo == 1) TocaSonido(2);
  mover.Muestra();
  mover.TraeAlFrente();
  RefrescaMesa();
  Pausa(100);
  TocaSonido(3);

  int x = Juego.MoverX, y = Juego.MoverY;
  const int dx = Juego.DestinoX, dy = Juego.DestinoY;
  for (int paso = 1; x != dx || y != dy; ++paso) {
    x = PasoHacia(x, dx);
    y = PasoHacia(y, dy);
    PintaSprite(mover, r, x, y);
    Juego.MoverX = static_cast<Entero>(x);
    Juego.MoverY = static_cast<Entero>(y);
    RefrescaMesa();
    if (paso == 4 && Juego.NumJugada == 2) CapturaMomento(modo == 1 ? "viaje" : "vuelta");
    Pausa(5);
  }
}

void LlevaFicha() {
  const int n = Juego.NumJugada;
  const Jugada r = RegistroJugada(n);
  DibujaMano(Juego.JugadorActual);
  Juego.DestinoX = r.X;
  Juego.DestinoY = r.Y;
  BuscaFicha(r.FichaA, r.FichaB, r.Jugador);
  int x = 0, y = 0;
  PosicionHueco(r.Jugador, Juego.PosFicha, x, y);
  Juego.MoverX = static_cast<Entero>(x);
  Juego.MoverY = static_cast<Entero>(y);
  MueveFicha(1);
  DibujaFicha(n);
  if (n > 1) TocaSonido(1);
  LaMesa().Pic_Mover.Oculta();
  RefrescaMesa();
  if (n == 18) CapturaMomento("linea");
}

void DevuelveFicha() {
  const int n = Juego.NumJugada;
  const Jugada r = RegistroJugada(n);
  BuscaFicha(r.FichaA, r.FichaB, r.Jugador);
  int x = 0, y = 0;
  PosicionHueco(r.Jugador, Juego.PosFicha, x, y);
  Juego.DestinoX = static_cast<Entero>(x);
  Juego.DestinoY = static_cast<Entero>(y);
  Juego.MoverX = r.X;
  Juego.MoverY = r.Y;
  // El borrado corta a las vecinas que montan sobre la ficha: se vuelven a
  // dibujar todas las anteriores, en orden.
  BorraMesa(r.X, r.Y, r.Ancho, r.Alto);
  for (int k = 1; k < n; ++k)
    if (RegistroJugada(k).Lado != SinPinta) DibujaFicha(k);
  MueveFicha(2);
  DibujaMano(r.Jugador);
  LaMesa().Pic_Mover.Oculta();
  RefrescaMesa();
  TocaSonido(2);
}
