#include "mesa/logica/jugadas.h"

#include "core/presentacion.h"
#include "mesa/logica/linea.h"

namespace {

Entero E(int v) { return static_cast<Entero>(v); }
Entero Logico(bool b) { return b ? Verdadero : Falso; }
bool EsPinta(int p) { return p >= 0 && p <= 6; }

// Suma a la memoria de un jugador sobre una pinta (9 = sin pinta: nada).
void SumaSaber(int pinta, int jugador, int cantidad) {
  if (!EsPinta(pinta) || jugador < 1 || jugador > 4) return;
  Juego.SaberPalo[pinta][jugador] = E(Juego.SaberPalo[pinta][jugador] + cantidad);
}

Jugada& Registro(int n) {
  AseguraJugadas(n);
  return Juego.Jugadas[static_cast<std::size_t>(n)];
}

}  // namespace

void BuscaFicha(int a, int b, int jugador) {
  if (jugador < 1 || jugador > 4) return;
  for (int s = 1; s <= 7; ++s) {
    int x = Juego.Fichas[1][s][jugador], y = Juego.Fichas[2][s][jugador];
    if ((x == a && y == b) || (x == b && y == a)) Juego.PosFicha = E(s);
  }
}

void AseguraJugadas(int n) {
  if (n < 0) return;
  std::size_t necesario = static_cast<std::size_t>(n) + 1;
  if (Juego.Jugadas.size() < necesario) {
    // Crece a saltos de 40 para no copiar la lista en cada jugada.
    std::size_t nuevo = Juego.Jugadas.size() < 41 ? 41 : Juego.Jugadas.size();
    while (nuevo < necesario) nuevo += 40;
    Juego.Jugadas.resize(nuevo);
  }
}

void GrabaJugada() {
  RegistroJuego& J = Juego;
  Jugada& r = Registro(J.NumJugada);
  r = Jugada{};
  r.Jugador = J.JugadorActual;
  r.Lado = J.JugadaLado;
  if (J.JugadaLado == SinPinta) {
    r.FichaA = SinPinta;
    r.FichaB = SinPinta;
    r.ConEleccion = Falso;
  } else {
    const Jugada& c = J.Colocacion;
    r.FichaA = J.JugadaA;
    r.FichaB = J.JugadaB;
    r.ConEleccion = Logico(J.ConEleccion);
    r.X = c.X;
    r.Y = c.Y;
    r.Ancho = c.Ancho;
    r.Alto = c.Alto;
    r.MitadPantalla = c.MitadPantalla;
    r.Dibujo = c.Dibujo;
    r.PuntoAX = c.PuntoAX;
    r.PuntoAY = c.PuntoAY;
    r.PuntoBX = c.PuntoBX;
    r.PuntoBY = c.PuntoBY;
    r.FilaPuntos = c.FilaPuntos;
    r.Doble = Logico(J.EsDoble);
    r.Cruzada = Logico(J.Cruzada);
    r.DireccionAntes = c.DireccionAntes;
    r.DireccionDespues = J.DireccionExtremo[J.JugadaLado];
    r.XAntes = J.ExtremoX[J.JugadaLado];
    r.YAntes = J.ExtremoY[J.JugadaLado];
    r.XDespues = J.CursorX;
    r.YDespues = J.CursorY;
  }
  r.Extremo1 = J.Extremos[1];
  r.Extremo2 = J.Extremos[2];
}

void HaceJugada(int modo) {
  RegistroJuego& J = Juego;
  const int s = (modo == 1) ? 1 : -1;
  const Jugada r = Registro(J.NumJugada);
  const int j = r.Jugador;

  if (r.Lado == SinPinta) {
    Pres->AvisaPaso();
    // El que pasa no tiene ninguna de las dos pintas abiertas.
    SumaSaber(r.Extremo1, j, -6 * s);
    if (r.Extremo2 != r.Extremo1) SumaSaber(r.Extremo2, j, -6 * s);
    return;
  }
  if ((r.Lado != 1 && r.Lado != 2) || j < 1 || j > 4) return;

  J.NumFichas[j] = E(J.NumFichas[j] - s);
  J.FichasExtremo[r.Lado] = E(J.FichasExtremo[r.Lado] + s);
  J.Extremos[r.Lado] = (s > 0) ? r.FichaB : r.FichaA;

  J.PosFicha = 0;
  BuscaFicha(r.FichaA, r.FichaB, j);
  if (J.PosFicha >= 1) J.Fichas[3][J.PosFicha][j] = E(s > 0 ? 1 : 0);

  if (J.NumJugada == 1 && s < 0) {
    // Sin la salida la mano vuelve a su principio: la línea vacía y nada
    // sabido de nadie (la salida no solo suma a la memoria, también la pone).
    J.Extremos[1] = J.Extremos[2] = SinPinta;
    for (auto& pinta : J.SaberPalo)
      for (Entero& v : pinta) v = 0;
    return;
  }
  if (J.NumJugada == 1) {
    // La salida abre los dos extremos y enseña las dos pintas (también al
    // rehacerla desde la grabadora).
    J.Extremos[2] = r.FichaA;
    if (EsPinta(r.FichaA)) J.SaberPalo[r.FichaA][j] = 4;
    if (EsPinta(r.FichaB)) J.SaberPalo[r.FichaB][j] = 4;
    // La salida obligada del seis doble no dice nada más del jugador.
    if (J.NumMano == 1 && J.PrimeraMano == 1) return;
    SumaSaber(r.FichaA, j, 3 * s);
    SumaSaber(r.FichaB, j, 3 * s);
    return;
  }

  // Tercera jugada sobre la pinta del doble de salida en vez de la que abrió
  // el segundo: al tercero le falta, o no le conviene, esa otra pinta.
  if (J.NumJugada == 3 && J.Jugadas.size() > 2) {
    const Jugada& j1 = J.Jugadas[1];
    const Jugada& j2 = J.Jugadas[2];
    if (j1.FichaA == j1.FichaB && j2.Lado != SinPinta && r.FichaA == j1.FichaA)
      SumaSaber(j2.FichaB, j, -2 * s);
  }

  if (r.ConEleccion == Falso) return;
  if (r.FichaA == r.FichaB) {
    SumaSaber(r.FichaA, j, s);
  } else {
    SumaSaber(r.FichaA, j, -2 * s);
    SumaSaber(r.FichaB, j, 3 * s);
  }
}

void AplicaJugada() {
  RegistroJuego& J = Juego;
  if (J.JugadaLado == SinPinta) {
    GrabaJugada();
    HaceJugada(1);
    return;
  }

  Pres->SenalaFicha();

  if (J.NumJugada == 1) {
    J.JugadaLado = 1;  // la salida abre siempre por el extremo 1
    J.Extremos[2] = J.JugadaA;  // el registro la guarda así
  } else {
    if (J.Extremos[1] == J.Extremos[2])
      J.JugadaLado = E(J.FichasExtremo[1] < J.FichasExtremo[2] ? 1 : 2);
    // Con extremos iguales quien elige ya pone la pinta que casa en A; girar
    // sólo corrige una ficha que llega al revés.
    if (J.JugadaA != J.Extremos[J.JugadaLado]) GiraJugada();
  }

  const int lado = J.JugadaLado;
  J.CursorX = J.ExtremoX[lado];
  J.CursorY = J.ExtremoY[lado];
  J.JugadaPrevia = 0;
  for (int k = J.NumJugada - 1; k >= 1; --k) {
    if (k < static_cast<int>(J.Jugadas.size()) &&
        J.Jugadas[static_cast<std::size_t>(k)].Lado == lado) {
      J.JugadaPrevia = E(k);
      break;
    }
  }
  J.EsDoble = (J.JugadaA == J.JugadaB);
  J.Cruzada = J.EsDoble;
  J.Colocacion.DireccionAntes = J.DireccionExtremo[lado];

  if (PasaLimite(lado)) DoblaEsquina(lado);
  const int d = J.DireccionExtremo[lado];
  if ((d == 2 || d == 4) && J.Cruzada && J.PantallaPequena) J.Cruzada = false;
  SituaFicha(lado);

  GrabaJugada();
  J.ExtremoX[lado] = J.CursorX;
  J.ExtremoY[lado] = J.CursorY;

  Pres->DisponibleBoton(4, false);
  Pres->OcultaIndiTuto();

  HaceJugada(1);

  Pres->LlevaFicha();
  if (J.NumJugada == 1) Pres->MuestraGrabadora();
}

void DeshaceUltimaJugada() {
  RegistroJuego& J = Juego;
  if (J.NumJugada <= 1) return;  // nada antes de la primera jugada
  TurnoAnterior();
  HaceJugada(2);
  const Jugada& r = J.Jugadas[static_cast<std::size_t>(J.NumJugada)];
  if (r.Lado == 1 || r.Lado == 2) {
    J.DireccionExtremo[r.Lado] = r.DireccionAntes;
    J.ExtremoX[r.Lado] = r.XAntes;
    J.ExtremoY[r.Lado] = r.YAntes;
  }
}

void RehaceSiguienteJugada() {
  RegistroJuego& J = Juego;
  if (J.NumJugada < 1) return;
  HaceJugada(1);  // asegura el registro aunque esté más allá de la lista
  const Jugada& r = J.Jugadas[static_cast<std::size_t>(J.NumJugada)];
  if (r.Lado == 1 || r.Lado == 2) {
    J.DireccionExtremo[r.Lado] = r.DireccionDespues;
    J.ExtremoX[r.Lado] = r.XDespues;
    J.ExtremoY[r.Lado] = r.YDespues;
  }
  TurnoSiguiente();
}
