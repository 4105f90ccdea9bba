#include "reglas/jugadas.h"

#include <algorithm>
#include <bit>

#include "core/presentacion.h"
#include "reglas/linea.h"

namespace {

Entero E(int v) { return static_cast<Entero>(v); }
Entero Logico(bool b) { return b ? Verdadero : Falso; }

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

bool SaleConSeisDoble(int p) {
  const RegistroJuego& J = Juego;
  if (p < 1 || p > 4) return false;
  bool tiene = false;
  for (int s = 1; s <= 7; ++s)
    tiene |= J.Fichas[1][s][p] == 6 && J.Fichas[2][s][p] == 6 && J.Fichas[3][s][p] == 0;
  return SaleObligadoConSeisDoble(J.NumMano, J.PrimeraMano, J.TurnoSalida, tiene);
}

bool FichaJugable(int p, int s) {
  const RegistroJuego& J = Juego;
  if (p < 1 || p > 4 || s < 1 || s > 7) return false;
  int a = J.Fichas[1][s][p], b = J.Fichas[2][s][p];
  if (J.Fichas[3][s][p] == 1 || a == SinPinta) return false;
  if (J.NumJugada == 1) return !SaleConSeisDoble(p) || (a == 6 && b == 6);
  return a == J.Extremos[1] || a == J.Extremos[2] || b == J.Extremos[1] ||
         b == J.Extremos[2];
}

void BuscaFicha(int a, int b, int jugador) {
  if (jugador < 1 || jugador > 4) return;
  // Sin saltos, que el hueco no se predice: un bit por hueco que la tiene, y
  // vale el último.
  // Las dos pintas de un hueco en un solo número, para compararlo de una vez
  // con la ficha en los dos órdenes.
  if (a != static_cast<Entero>(a) || b != static_cast<Entero>(b)) return;  // no cabe en un hueco
  const unsigned a16 = static_cast<std::uint16_t>(a), b16 = static_cast<std::uint16_t>(b);
  const unsigned ab = (a16 << 16) | b16, ba = (b16 << 16) | a16;
  unsigned huecos = 0;
  for (int s = 1; s <= 7; ++s) {
    const unsigned x = static_cast<std::uint16_t>(Juego.Fichas[1][s][jugador]);
    const unsigned y = static_cast<std::uint16_t>(Juego.Fichas[2][s][jugador]);
    const unsigned k = (x << 16) | y;
    huecos |= static_cast<unsigned>((k == ab) | (k == ba)) << s;
  }
  if (huecos != 0) Juego.PosFicha = E(std::bit_width(huecos) - 1);
}

void AmpliaJugadas(int n) {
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
  if (J.JugadaLado == SinPinta) {
    Jugada r;
    r.FichaA = SinPinta;
    r.FichaB = SinPinta;
    r.ConEleccion = Falso;
    r.Jugador = J.JugadorActual;
    r.Lado = J.JugadaLado;
    r.Extremo1 = J.Extremos[1];
    r.Extremo2 = J.Extremos[2];
    Registro(J.NumJugada) = r;
    return;
  }
  // Todo lo que se lee, antes de escribir en la lista: tras cada escritura
  // el compilador tendría que releer el registro del juego.
  const int lado = J.JugadaLado;
  const Entero jugador = J.JugadorActual, a = J.JugadaA, b = J.JugadaB;
  const Entero eleccion = Logico(J.ConEleccion), doble = Logico(J.EsDoble);
  const Entero cruzada = Logico(J.Cruzada);
  const Entero direccion = J.DireccionExtremo[lado], xAntes = J.ExtremoX[lado];
  const Entero yAntes = J.ExtremoY[lado], xDespues = J.CursorX, yDespues = J.CursorY;
  const Entero e1 = J.Extremos[1], e2 = J.Extremos[2];
  const Jugada c = J.Colocacion;
  Jugada& r = Registro(J.NumJugada);
  // Los campos 6-16 y la dirección de antes vienen de la colocación; los
  // demás se ponen todos aquí.
  r = c;
  r.Jugador = jugador;
  r.FichaA = a;
  r.FichaB = b;
  r.Lado = static_cast<Entero>(lado);
  r.ConEleccion = eleccion;
  r.Doble = doble;
  r.Cruzada = cruzada;
  r.DireccionDespues = direccion;
  r.XAntes = xAntes;
  r.YAntes = yAntes;
  r.XDespues = xDespues;
  r.YDespues = yDespues;
  r.Extremo1 = e1;
  r.Extremo2 = e2;
}

void HaceJugada(int modo) {
  RegistroJuego& J = Juego;
  const int s = (modo == 1) ? 1 : -1;
  // Los campos que se leen, a variables: el registro no cambia aquí, pero el
  // compilador no lo sabe y los volvería a leer tras cada escritura en Juego.
  const Jugada& r = Registro(J.NumJugada);
  const int j = r.Jugador, lado = r.Lado, a = r.FichaA, b = r.FichaB;
  const int eleccion = r.ConEleccion != Falso;

  if (lado == SinPinta) {
    // El aviso puede atender eventos: lo que se lee del registro, antes.
    const int e1 = r.Extremo1, e2 = r.Extremo2;
    Pres->AvisaPaso();
    // El que pasa no tiene ninguna de las dos pintas abiertas.
    SumaSaber(e1, j, -6 * s);
    if (e2 != e1) SumaSaber(e2, j, -6 * s);
    return;
  }
  if ((lado != 1 && lado != 2) || j < 1 || j > 4) return;

  J.NumFichas[j] = E(J.NumFichas[j] - s);
  J.FichasExtremo[lado] = E(J.FichasExtremo[lado] + s);
  J.Extremos[lado] = E((s > 0) ? b : a);
  J.PosFicha = 0;
  BuscaFicha(a, b, j);
  if (J.PosFicha >= 1) {
    J.Fichas[3][J.PosFicha][j] = E(s > 0 ? 1 : 0);
    CuentaFichaPuesta(j, a, b, s > 0);
  }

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
    J.Extremos[2] = E(a);
    if (EsPinta(a)) J.SaberPalo[a][j] = 4;
    if (EsPinta(b)) J.SaberPalo[b][j] = 4;
    // La salida obligada del seis doble no dice nada más del jugador.
    if (J.NumMano == 1 && J.PrimeraMano == 1) return;
    SumaSaber(a, j, 3 * s);
    SumaSaber(b, j, 3 * s);
    return;
  }

  // Tercera jugada sobre la pinta del doble de salida en vez de la que abrió
  // el segundo: al tercero le falta, o no le conviene, esa otra pinta.
  if (J.NumJugada == 3 && J.Jugadas.size() > 2) {
    const Jugada& j1 = J.Jugadas[1];
    const Jugada& j2 = J.Jugadas[2];
    if (j1.FichaA == j1.FichaB && j2.Lado != SinPinta && a == j1.FichaA)
      SumaSaber(j2.FichaB, j, -2 * s);
  }

  // Sin saltos, que no se predicen: sin elección no cambia nada; un doble
  // suma s a su pinta y otra ficha, -2s a la tapada y 3s a la abierta.
  const int c = eleccion * s;
  const int doble = a == b;
  SumaSaber(a, j, c * (doble - 2 * !doble));
  SumaSaber(b, j, 3 * c * !doble);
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
  // La última jugada anterior por este extremo, o 0. Casi siempre es una de
  // las tres anteriores: esas se miran sin saltos.
  int previa = std::min<int>(J.NumJugada - 1, static_cast<int>(J.Jugadas.size()) - 1);
  if (previa >= 1) {
    // De aquí abajo el índice 0 existe y su Lado (0) no es ninguno.
    auto otroLado = [&J, lado](int k) {
      return (k > 0) & (J.Jugadas[static_cast<std::size_t>(k)].Lado != lado);
    };
    for (int vuelta = 0; vuelta < 3; ++vuelta) previa -= otroLado(previa);
    while (otroLado(previa)) --previa;
  }
  J.JugadaPrevia = E(previa > 0 ? previa : 0);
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
