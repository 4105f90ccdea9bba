/*
 * Turns the screen size into the table coordinates kept in Juego: hands, buttons, centre and
 * limits of the line, and the dealing grid. CalculaPosiciones has to run first, because SituaMano
 * and CalculaRejilla read the sizes and edges it stores. InicioHueco goes from a slot to its
 * coordinate, while HuecoEn goes back from a distance along the hand to the slot.
 */
#include "reglas/posiciones.h"

#include "core/estado.h"
#include "core/presentacion.h"

namespace {
Entero E(int v) { return static_cast<Entero>(v); }
}  // namespace

// 483 gives q = 241, which is odd, so the result is 242; -3 gives q = -1 and floor -2, already
// even, so -2.
int MitadRedondeada(int n) {
  // Con n impar el resultado está a media unidad de dos enteros: el par.
  int q = n / 2;  // trunca hacia cero
  if (n % 2 == 0) return q;
  int abajo = (n < 0) ? q - 1 : q;  // suelo de n / 2
  return (abajo % 2 == 0) ? abajo : abajo + 1;
}

void CalculaPosiciones() {
  RegistroJuego& J = Juego;
  int ancho = 800, alto = 600;
  Pres->TamanoPantalla(ancho, alto);
  J.AnchoPantalla = E(ancho);
  J.AltoPantalla = E(alto);
  const bool pequena = ancho < 800;
  J.PantallaPequena = pequena;

  if (pequena) {
    J.Mano1Y = 125;
    J.Mano1YFin = 398;
  } else {
    J.Mano1Y = E(MitadRedondeada(alto - 272));
    J.Mano1YFin = E(J.Mano1Y + 273);
  }
  J.Mano1XFin = 39;
  J.Mano2X = E(MitadRedondeada(ancho - 270));
  J.Mano2XFin = E(J.Mano2X + 271);
  J.Mano2YFin = 39;
  J.Mano3Y = J.Mano1Y;
  J.Mano3YFin = J.Mano1YFin;
  J.Mano3X = E(ancho - 40);
  J.Mano4X = E(MitadRedondeada(ancho - 308));
  J.Mano4XFin = E(J.Mano4X + 309);
  J.Mano4Y = E(alto - 77);

  J.CentroX = E(MitadRedondeada(ancho));
  J.CentroY = E(MitadRedondeada(alto - 117) + 20);

  // Límite(dirección, extremo) que el punto final debe pasar para doblar.
  J.Limite[1][1] = J.Limite[1][2] = E(pequena ? 116 : 136);
  // CentroY must be set by now, as two limits hang from it: at 800×600 it is 242 + 20 = 262, which
  // makes them 379 and 165.
  J.Limite[2][1] = E(J.CentroY + 117);
  J.Limite[2][2] = 136;
  J.Limite[3][1] = J.Limite[3][2] = E(ancho - (pequena ? 117 : 137));
  J.Limite[4][1] = E(alto - 175);
  J.Limite[4][2] = E(J.CentroY - 97);

  const int filaLateral = pequena ? 61 : 80;
  J.BotonX[1] = 5;
  J.BotonY[1] = E(filaLateral);
  J.BotonX[2] = 5;
  J.BotonY[2] = 4;
  J.BotonX[3] = E(pequena ? 69 : 85);
  J.BotonY[3] = 4;
  J.BotonX[4] = E(ancho - (pequena ? 119 : 135));
  J.BotonY[4] = 4;
  J.BotonX[5] = E(ancho - 54);
  J.BotonY[5] = 4;
  J.BotonX[6] = E(ancho - 40);
  J.BotonY[6] = E(filaLateral);

  J.EsperaContinuar = false;
  J.EsperaLado = false;
  J.EsperaSalidor = false;
  J.PeticionTutor = false;
}

int InicioHueco(int p, int s) {
  const RegistroJuego& J = Juego;
  const int principio = p == 1 ? J.Mano1Y : p == 2 ? J.Mano2X : p == 3 ? J.Mano3Y : J.Mano4X;
  return principio + PasoHueco(p) * (s - 1);
}

int HuecoEn(int p, int d, bool estricta) {
  if (p == 4) {
    // Below 4 the division would truncate to 0 and yield slot 1, hence the explicit 0. With d = 42
    // the slot is 1, but strict mode accepts only 4 to 40 there and returns 0.
    int s = d < 4 ? 0 : (d - 4) / 44 + 1;
    if (estricta && !(s * 44 - 40 <= d && d <= s * 44 - 4)) s = 0;
    return s;
  }
  // Here d from 0 to 7 also gives slot 1, unless strict, which wants 8 to 29 for it.
  int s = (d - 8) / 39 + 1;
  if (estricta && !(s * 39 - 31 <= d && d <= s * 39 - 10)) s = 0;
  return s;
}

// A hidden hand gets a strip 17 pixels deep; a manual deal treats every hand as shown. Any other p
// leaves the zone as it was.
void SituaMano(int p) {
  RegistroJuego& J = Juego;
  const bool vista =
      (p >= 1 && p <= 4 && J.FichasJugador[p] == 2) || J.RepartoManual;
  switch (p) {
    case 1:
      J.PosX = E(vista ? 0 : 23);
      J.PosY = J.Mano1Y;
      J.ZonaAncho = E(vista ? 42 : 17);
      J.ZonaAlto = E(J.Mano1YFin - J.Mano1Y);
      break;
    case 2:
      J.PosX = J.Mano2X;
      J.PosY = E(vista ? 0 : 23);
      J.ZonaAncho = E(J.Mano2XFin - J.Mano2X);
      J.ZonaAlto = E(vista ? 42 : 17);
      break;
    case 3:
      J.PosX = E(J.AnchoPantalla - (vista ? 42 : 39));
      J.PosY = J.Mano3Y;
      J.ZonaAncho = E(vista ? 42 : 17);
      J.ZonaAlto = E(J.Mano3YFin - J.Mano3Y);
      break;
    case 4:
      J.PosX = J.Mano4X;
      J.PosY = J.Mano4Y;
      J.ZonaAncho = E(J.Mano4XFin - J.Mano4X);
      J.ZonaAlto = E(vista ? 77 : 17);
      break;
    default:
      break;
  }
}

void CalculaRejilla() {
  Juego.RejillaX = E(MitadRedondeada(Juego.AnchoPantalla - 254));
  // (alto - 342) / 2 - 20 redondeado: restar 20 (par) no cambia la paridad.
  Juego.RejillaY = E(MitadRedondeada(Juego.AltoPantalla - 342) - 20);
}
