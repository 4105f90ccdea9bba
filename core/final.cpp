#include "core/final.h"

#include <charconv>
#include <ctime>

#include "core/esperas.h"
#include "core/estado.h"
#include "core/historico.h"
#include "core/ini.h"
#include "core/presentacion.h"
#include "core/reparto.h"

// Reset for every hand that ends. Pareja, Puntos and Decenas are filled only after the result is
// accepted, so a cancelled or repeated hand leaves them at their defaults.
ResultadoMano UltimoResultado;

namespace {

const char* const Retroceder = "(Pulse el botón Cancelar si desea retroceder)";

// Los textos de cada mano se escriben sobre TextoMensaje, que conserva su
// memoria de una mano a otra, sin textos intermedios.
template <typename... Trozos>
void Anade(std::string& t, const Trozos&... trozos) {
  (t += ... += trozos);
}
void AnadePareja(std::string& t, int pareja) {
  Anade(t, Juego.Nombres[pareja == 1 ? 2 : 1], " y ", Juego.Nombres[pareja == 1 ? 4 : 3]);
}

long Suma(int a, int b) {
  return static_cast<long>(Juego.SumaPuntos[a] + Juego.SumaPuntos[b]);
}

void DescubreManos() {
  for (int p = 1; p <= 4; ++p) {
    const Entero antes = Juego.FichasJugador[p];
    // The setting is switched to 2 just for the drawing and put back at once, so the player's own
    // choice survives the end of the hand.
    Juego.FichasJugador[p] = 2;
    Pres->DibujaMano(p);
    Juego.FichasJugador[p] = antes;
  }
}

void AnotaHistorico() {
  const int ganadora = ParejaVencedora();
  EntradaHistorico e;
  const std::time_t ahora = std::time(nullptr);
  std::tm t{};
  localtime_r(&ahora, &t);
  e.Anno = t.tm_year + 1900;
  e.Mes = t.tm_mon + 1;
  e.Dia = t.tm_mday;
  e.Hora = t.tm_hour;
  e.Minuto = t.tm_min;
  const int a = ganadora == 1 ? 2 : 1, b = ganadora == 1 ? 4 : 3;
  const int c = ganadora == 1 ? 1 : 2, d = ganadora == 1 ? 3 : 4;
  e.Ganadores[0] = Juego.Nombres[a];
  e.Ganadores[1] = Juego.Nombres[b];
  e.Perdedores[0] = Juego.Nombres[c];
  e.Perdedores[1] = Juego.Nombres[d];
  e.ParejaGanadora = ganadora;
  e.PuntosGanadores = ganadora == 1 ? Juego.TotalPareja1 : Juego.TotalPareja2;
  e.PuntosPerdedores = ganadora == 1 ? Juego.TotalPareja2 : Juego.TotalPareja1;
  e.SistemaAnotacion = Juego.SistemaAnotacion;
  e.PuntosPartida = Juego.PuntosPartida;
  e.Manos = Juego.NumMano;
  const std::string fallido = AnotaPartida(e);
  if (!fallido.empty())
    Pres->Mensaje("Histórico de partidas jugadas",
                  "No se ha podido escribir en el fichero " + fallido +
                      "; la partida no queda en el Histórico.",
                  2, 1);
}

// --- Los pasos del final de una mano

// La mano ya no se juega: ni grabadora, ni tutor, ni modos del ratón.
void CierraMano() {
  SueltaManoPersona();
  Pres->ManoDecidida();
  Juego.ManoEnCurso = false;
  Pres->OcultaGrabadora();
  // Con la mano decidida no hay jugada que aconsejar.
  Pres->DisponibleBoton(4, false);
  Pres->PonCursorMesa(PunteroMesa::Flecha);
  Juego.ModoRaton = 0;
  Juego.RevisionFinal = false;
}

// Los puntos que le quedan a cada jugador en la mano.
void CuentaPuntos() {
  for (int p = 1; p <= 4; ++p) {
    int s = 0;
    for (int k = 1; k <= 7; ++k)
      if (Juego.Fichas[3][k][p] == 0 && Juego.Fichas[1][k][p] != SinPinta)
        s += Juego.Fichas[1][k][p] + Juego.Fichas[2][k][p];
    Juego.SumaPuntos[p] = static_cast<float>(s);
  }
}

// Lo que decide un cierre antes de anotarlo.
struct Cierre {
  bool repetir = false;   // empate con "Se repite la mano"
  bool decidido = false;  // empate que gana una pareja por la regla
  bool aceptado = true;   // falso: Cancelar, se revisa la mano
};

// El mensaje del cierre con sus sumas y lo que dice la regla del empate.
Cierre ResuelveCierre(long s1, long s2) {
  Cierre c;
  const std::string& sl = Juego.SaltoLinea;
  std::string& t = Juego.TextoMensaje;
  t.clear();
  AnadePareja(t, 1);
  Anade(t, " : ", TextoNumero(s1), sl);
  AnadePareja(t, 2);
  Anade(t, " : ", TextoNumero(s2));
  int lineas = 3;
  if (s1 == s2) {
    lineas = 4;
    const int salio = ParejaDe(Juego.Salidor);
    switch (Juego.EmpateGana) {
      case 2:
        Anade(t, sl, "EMPATE -> Gana la pareja que salió.");
        Juego.UltimaParejaGanadora = static_cast<Entero>(salio);
        c.decidido = true;
        break;
      case 3:
        Anade(t, sl, "EMPATE -> Gana la pareja que no salió.");
        Juego.UltimaParejaGanadora = static_cast<Entero>(3 - salio);
        c.decidido = true;
        break;
      default:
        Anade(t, sl, "EMPATE -> Se repite la mano",
              Juego.EmpateSale == 2 ? " y se corre el turno de salida."
                                    : " y sale el mismo jugador.");
        c.repetir = true;
    }
  }
  Anade(t, sl, Retroceder);
  Pres->Mensaje("C i e r r e", t, lineas, 2);
  c.aceptado = Juego.RespuestaSi;
  return c;
}

// La pareja que gana una mano no repetida.
int GanadoraDeLaMano(bool domino, bool decidido, long s1, long s2) {
  const int j = Juego.JugadorActual;
  if (domino) return ParejaDe(j);
  if (decidido) return Juego.UltimaParejaGanadora;
  const int ganadora = s1 < s2 ? 1 : 2;
  // Quien cerró la mano la pierde.
  if (ParejaDe(j) != ganadora) Pres->TocaSonido(17);
  return ganadora;
}

// El mensaje "Final de la Mano"; falso si se contesta Cancelar.
bool AceptaResultado(int ganadora, long puntos, int decenas) {
  std::string& t = Juego.TextoMensaje;
  t.clear();
  Anade(t, "Puntos : ", TextoNumero(puntos));
  if (Juego.SistemaAnotacion != 2) Anade(t, "       Decenas : ", TextoNumero(decenas));
  Anade(t, Juego.SaltoLinea, ganadora == 1 ? "Habeis ganado la mano " : "Han ganado la mano ");
  AnadePareja(t, ganadora);
  Anade(t, Juego.SaltoLinea, Retroceder);
  Pres->Mensaje("Final de la Mano", t, 3, 2);
  return Juego.RespuestaSi;
}

// Anota la mano NumMano en HistorialManos y la graba.
void AnotaMano(int ganadora, long puntos, int decenas) {
  const std::size_t m = static_cast<std::size_t>(Juego.NumMano < 1 ? 1 : Juego.NumMano);
  if (Juego.HistorialManos.size() <= m) Juego.HistorialManos.resize(m + 1);
  RegistroMano& r = Juego.HistorialManos[m];
  r = RegistroMano{};
  r.NombreSalidor = Juego.Nombres[Juego.Salidor >= 1 && Juego.Salidor <= 4 ? Juego.Salidor : 0];
  (ganadora == 1 ? r.PuntosP1 : r.PuntosP2) = static_cast<Entero>(puntos);
  (ganadora == 1 ? r.DecenasP1 : r.DecenasP2) = static_cast<Entero>(decenas);
  Juego.ManoAnotada = true;
  // Lo que grabaría salir ahora, por si el programa no llega a salir.
  GuardaPartida();
}

// Entre dos manos otra vez tras un empate repetido: las terminadas son
// NumMano y el reparto de la repetida parte del salidor ya corregido.
void PreparaRepeticion() {
  if (Juego.EmpateSale != 2) Juego.Salidor = static_cast<Entero>(Juego.Salidor - Juego.Sentido);
  --Juego.NumMano;
  Juego.ManoAnotada = true;
  GuardaPartida();
}

}  // namespace

std::string TextoNumero(long n) {
  // El número tras un blanco, o tras su signo; de una vez, sin textos de paso.
  char t[24] = {' '};
  // Digits start at t + 1, leaving the blank in t[0]. 25 gives " 25", while -3 skips the blank and
  // gives "-3".
  char* fin = std::to_chars(t + 1, t + sizeof t, n).ptr;
  return std::string(n < 0 ? t + 1 : t, fin);
}

// Rounds up to whole tens: 10 points give 1, 11 give 2, and zero or less gives 0.
int DecenasDe(int puntos) { return puntos <= 0 ? 0 : (puntos - 1) / 10 + 1; }

void TotalesHasta(int hasta, Entero& total1, Entero& total2) {
  long t1 = 0, t2 = 0;
  // Stops at the last entry the history really has, so a hand number beyond its size reads nothing
  // out of range.
  const int ultima = std::min<int>(hasta, static_cast<int>(Juego.HistorialManos.size()) - 1);
  for (int m = 1; m <= ultima; ++m) {
    const RegistroMano& r = Juego.HistorialManos[static_cast<std::size_t>(m)];
    if (Juego.SistemaAnotacion == 2) {
      t1 += r.PuntosP1;
      t2 += r.PuntosP2;
    } else {
      t1 += r.DecenasP1;
      t2 += r.DecenasP2;
    }
  }
  // The sums run in long and are capped before narrowing to 16 bits: 1000 or more is stored as
  // 999.
  total1 = static_cast<Entero>(t1 >= 1000 ? 999 : t1);
  total2 = static_cast<Entero>(t2 >= 1000 ? 999 : t2);
}

void SumaTotales() { TotalesHasta(Juego.NumMano, Juego.TotalPareja1, Juego.TotalPareja2); }

void RetrocedeFinal() {
  Juego.ManoEnCurso = true;
  Juego.RevisionFinal = true;
  for (int p = 1; p <= 4; ++p) Pres->DibujaMano(p);
  // Steps one past the last play to mark where the review ends. After 20 plays FinGrabacion
  // becomes 21; when the loop reaches that number again it steps back and calls TerminaMano once
  // more.
  TurnoSiguiente();
  // La grabadora lo fija también; así el bucle reconoce el final aunque la
  // presentación no tenga grabadora.
  Juego.FinGrabacion = Juego.NumJugada;
  Pres->EnciendeGrabadora();
  Pres->RetrocedeJugada();
  TurnoAnterior();
}

int ParejaVencedora() {
  const int meta = Juego.PuntosPartida;
  const bool p1 = Juego.TotalPareja1 >= meta, p2 = Juego.TotalPareja2 >= meta;
  // Sólo una llega a la meta en una partida jugada; con las dos (un fichero
  // editado), la que ganó la última mano, o la de más puntos.
  if (p1 != p2) return p1 ? 1 : 2;
  if (Juego.UltimaParejaGanadora == 1 || Juego.UltimaParejaGanadora == 2)
    return Juego.UltimaParejaGanadora;
  return Juego.TotalPareja1 >= Juego.TotalPareja2 ? 1 : 2;
}

bool PartidaDecidida() {
  SumaTotales();
  return Juego.TotalPareja1 >= Juego.PuntosPartida || Juego.TotalPareja2 >= Juego.PuntosPartida;
}

void TerminaPartida() {
  SueltaManoPersona();
  const int ganadora = ParejaVencedora();
  std::string& t = Juego.TextoMensaje;
  t.clear();
  Anade(t, ganadora == 1 ? "Habeis ganado la partida " : "Han ganado la partida ",
        Juego.SaltoLinea);
  AnadePareja(t, ganadora);
  Pres->TocaSonido(14);
  Pres->Mensaje("Final de Partida", Juego.TextoMensaje, 2, 1);
  Pres->Mensaje("Histórico de partidas jugadas", "¿Se actualiza el Histórico de partidas?", 1, 2);
  if (Juego.RespuestaSi) AnotaHistorico();
  Pres->LimpiaMesa();
  Juego.ManoAnotada = false;
  Juego.PartidaPendiente = false;
  Juego.NumJugada = 0;
  // Ya en el histórico: un corte desde aquí no debe seguir la partida. El
  // apunte de la anotación se borra cuando esto queda escrito.
  GuardaPartidaAnotada();
}

TrasMano TerminaMano() {
  const int j = Juego.JugadorActual;
  CierraMano();
  const bool domino = Juego.NumFichas[j] == 0;
  if (domino) {
    Pres->TocaSonido(14);
    Pres->AvisaDomino();
  }
  DescubreManos();
  CuentaPuntos();
  Juego.UltimaParejaGanadora = 0;
  UltimoResultado = ResultadoMano{};
  UltimoResultado.Domino = domino;

  const long s1 = Suma(2, 4), s2 = Suma(1, 3);
  Cierre cierre;
  if (!domino) {
    cierre = ResuelveCierre(s1, s2);
    if (!cierre.aceptado) {
      RetrocedeFinal();
      return TrasMano::Revision;
    }
  }

  if (!cierre.repetir) {
    const int ganadora = GanadoraDeLaMano(domino, cierre.decidido, s1, s2);
    Juego.UltimaParejaGanadora = static_cast<Entero>(ganadora);
    long puntos = Suma(1, 3) + Suma(2, 4);
    if (domino && Juego.PuntosGanador == 2) puntos = ganadora == 1 ? s2 : s1;
    const int decenas = DecenasDe(static_cast<int>(puntos));
    if (!AceptaResultado(ganadora, puntos, decenas)) {
      RetrocedeFinal();
      return TrasMano::Revision;
    }
    AnotaMano(ganadora, puntos, decenas);
    UltimoResultado.Pareja = ganadora;
    UltimoResultado.Puntos = static_cast<int>(puntos);
    UltimoResultado.Decenas = decenas;
  }
  UltimoResultado.Repetida = cierre.repetir;

  Pres->DibujaBotones();
  if (!cierre.repetir) Pres->ManoAnotada();
  MuestraContinuar("Continuar");
  EsperaMientras(Juego.EsperaContinuar);
  // La grabación de la mano ya tuvo tiempo: si falló, se dice ahora.
  AvisaGrabacion();

  if (PartidaDecidida()) {
    TerminaPartida();
    return TrasMano::Fin;
  }
  if (cierre.repetir) PreparaRepeticion();
  RepartoMano();
  return TrasMano::Siguiente;
}
