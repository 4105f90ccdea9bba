#include "core/reparto.h"

#include <bit>
#include <string>

#include "core/azar.h"
#include "core/esperas.h"
#include "core/estado.h"
#include "core/inicio.h"
#include "core/presentacion.h"
#include "reglas/linea.h"
#include "reglas/posiciones.h"

namespace {

Entero E(int v) { return static_cast<Entero>(v); }

// Entero uniforme en 1..n como lo da Int(azar * n + 1). Azar() es un múltiplo
// exacto de 2^-53, así que multiplicar sus 53 bits por n * 2^-53 (exacto)
// redondea igual que Azar() * n, con una multiplicación menos.
int Sorteo(int n) {
  const double bits = static_cast<double>(static_cast<std::int64_t>(azar::Siguiente() >> 11));
  return static_cast<int>(bits * (n * 0x1.0p-53) + 1);
}

std::string Recorta(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

bool ManosCompletas() {
  for (int i = 1; i <= 4; ++i)
    if (Juego.NumFichas[i] < 7) return false;
  return true;
}

// Deja la mesa usable si la espera sale por una partida nueva.
// Una ficha del triángulo que aún vuela no pasa a la mano siguiente.
struct FinRepartoManual {
  ~FinRepartoManual() {
    Juego.RepartoManual = false;
    Juego.ArrastreReparto = false;
  }
};
struct FinEleccionSalidor {
  ~FinEleccionSalidor() {
    Juego.EsperaSalidor = false;
    Pres->DisponibleBoton(3, true);
  }
};

// Reparto a mano desde el triángulo. Falso si entretanto se pasó al reparto
// aleatorio y hay que empezar la mano de nuevo.
bool RepartoManualMesa() {
  RegistroJuego& J = Juego;
  FinRepartoManual fin;
  Pres->PonCursorMesa(PunteroMesa::Flecha);
  J.ModoRaton = 0;
  Pres->DisponibleBoton(4, false);
  J.RepartoManual = true;
  for (int i = 1; i <= 4; ++i)
    for (int s = 1; s <= 7; ++s) {
      J.Fichas[1][s][i] = SinPinta;
      J.Fichas[2][s][i] = SinPinta;
    }
  for (auto& columna : J.Rejilla)
    for (bool& celda : columna) celda = false;
  CalculaRejilla();
  for (int p = 0; p <= 6; ++p)
    for (int q = 0; q <= p; ++q) {
      J.Rejilla[q][p] = true;
      Pres->DibujaFichaRejilla(p, q);
      Pres->Refresca();
      Pausa(40);
    }
  for (int i = 1; i <= 4; ++i) Pres->DibujaMano(i);
  // La persona reparte con el ratón; los manejadores de la mesa llenan las
  // manos. Cada vuelta bloquea hasta el siguiente evento.
  while (!ManosCompletas()) {
    if (J.SistemaReparto == 1) return false;
    Pres->EsperaEventos();
    AtiendeEventosDelBucle();
  }
  J.RepartoManual = false;
  for (int i = 1; i <= 4; ++i)
    if (J.FichasJugador[i] == 1) Pres->DibujaMano(i);
  Pres->PonCursorMesa(PunteroMesa::RelojArena);
  return true;
}

void Estadisticas() {
  RegistroJuego& J = Juego;
  for (int i = 1; i <= 4; ++i) {
    J.NumDobles[i] = 0;
    for (int s = 1; s <= 7; ++s) {
      const int a = J.Fichas[1][s][i], b = J.Fichas[2][s][i];
      if (a < 0 || a > 6 || b < 0 || b > 6) continue;
      // Sin saltos: qué fichas son dobles no se predice.
      const bool doble = a == b;
      ++J.CuentaPalo[a][i];
      J.CuentaPalo[b][i] = E(J.CuentaPalo[b][i] + !doble);
      const int seis = (J.PrimeraMano == 1) & (a == 6) & doble;
      J.DuenoSeisDoble = E(seis * i + (1 - seis) * J.DuenoSeisDoble);
      J.DuenoDoble[a] = E(doble * i + !doble * J.DuenoDoble[a]);
      J.NumDobles[i] = E(J.NumDobles[i] + doble);
    }
  }
}

// Lo mismo que Estadisticas tras el reparto al azar, leído de su recuento:
// cada ficha está en una mano, una sola vez.
void EstadisticasRepartidas() {
  RegistroJuego& J = Juego;
  const RecuentoFichas& r = J.Recuento;
  std::uint32_t dobles = 0;
  for (int v = 0; v <= 6; ++v) {
    dobles |= 1u << NumeroFicha(v, v);
    J.DuenoDoble[v] = r.Dueno[NumeroFicha(v, v)];
  }
  for (int i = 1; i <= 4; ++i) {
    for (int p = 0; p <= 6; ++p) J.CuentaPalo[p][i] = r.EnMano[p][i];
    J.NumDobles[i] = E(std::popcount(r.Mano[i] & dobles));
  }
  if (J.PrimeraMano == 1) J.DuenoSeisDoble = r.Dueno[NumeroFicha(6, 6)];
}

// Verdadero cuando la mano sigue; falso si hay que repartir de nuevo.
bool AceptaCincoDobles() {
  RegistroJuego& J = Juego;
  if (J.CincoDobles != 2) return true;
  for (int i = 1; i <= 4; ++i) {
    if (J.NumDobles[i] <= 4) continue;
    const std::string inicio = "El jugador " + J.Nombres[i] +
                               " tiene cinco o más dobles entre sus siete "
                               "fichas iniciales";
    if (J.TipoJuego[i] == 2) {
      Pres->Mensaje("Jugador con cinco dobles",
                    inicio + ". ¿Desea seguir jugando con ellas (tecla "
                             "Aceptar) o rechazarlas y repetir la mano "
                             "(tecla Cancelar)?",
                    3, 2);
      return J.RespuestaSi;
    }
    Pres->Mensaje("Jugador con cinco dobles",
                  inicio + " y ha optado por rechazarlas y repetir la mano.",
                  2, 1);
    return false;
  }
  return true;
}

// Pintas de más a menos frecuentes; a igual cuenta, la más alta primero. El
// rango de cada pinta se cuenta sin saltos: las que van antes que ella.
void OrdenaPalos() {
  RegistroJuego& J = Juego;
  for (int i = 1; i <= 4; ++i) {
    for (int p = 0; p <= 6; ++p) {
      const int c = J.CuentaPalo[p][i];
      int antes = 0;
      for (int q = 0; q <= 6; ++q) {
        const int d = J.CuentaPalo[q][i];
        antes += (d > c) | ((d == c) & (q > p));
      }
      J.OrdenPalos[antes + 1][i] = E(p);
    }
  }
}

int Fuerza(int x) { return Juego.CuentaPalo[Juego.OrdenPalos[1][x]][x]; }

void EligeSalidor() {
  RegistroJuego& J = Juego;
  switch (J.TurnoSalida) {
    case 2:
    case 3: {
      // Pareja 1 (2 y 4) o pareja 2 (1 y 3); sin ganadora, como si hubiera
      // ganado la pareja 2.
      const bool pareja1 = (J.TurnoSalida == 2) == (J.UltimaParejaGanadora == 1);
      const int a = pareja1 ? 2 : 1, c = pareja1 ? 4 : 3;
      int salidor;
      if (Fuerza(a) != Fuerza(c))
        salidor = Fuerza(a) > Fuerza(c) ? a : c;
      else
        salidor = J.NumDobles[a] < J.NumDobles[c] ? a : c;
      J.Salidor = E(salidor);
      break;
    }
    case 4: {
      FinEleccionSalidor fin;
      Pres->MuestraCajaSalidor();
      Pres->PonCursorMesa(PunteroMesa::Flecha);
      Pres->DisponibleBoton(3, false);
      J.EsperaSalidor = true;
      EsperaMientras(J.EsperaSalidor);
      J.Salidor = E(JugadorEnMesa(J.JugadorRaton));
      Pres->BorraCajaSalidor();
      break;
    }
    default:
      J.Salidor = E(JugadorEnMesa(J.Salidor + J.Sentido));
      break;
  }
}

void PalosDeSalida() {
  RegistroJuego& J = Juego;
  const int s = J.Salidor;
  if (s < 1 || s > 4) return;
  const int r = Sorteo(3);
  auto iguales = [&] {
    return J.CuentaPalo[J.OrdenPalos[1][s]][s] ==
           J.CuentaPalo[J.OrdenPalos[2][s]][s];
  };
  auto cambia = [&] {
    const Entero t = J.OrdenPalos[1][s];
    J.OrdenPalos[1][s] = J.OrdenPalos[2][s];
    J.OrdenPalos[2][s] = t;
  };
  if (iguales() && r == 1) cambia();
  if (iguales() && J.DuenoDoble[J.OrdenPalos[1][s]] != s) cambia();
}

}  // namespace

int JugadorEnMesa(int p) { return ((p - 1) % 4 + 4) % 4 + 1; }

void RepartoAleatorio() {
  RegistroJuego& J = Juego;
  SiembraAzarReloj();
  // Las fichas en orden (0-0, 1-0, 1-1, 2-0...) van a posiciones 1..28 libres,
  // sorteando hasta dar con una; sin saltos que dependan del número sacado,
  // que no se predicen: cada número se acepta o no con cuentas y el bucle
  // solo mira cuántas fichas van. Saca los mismos números, en el mismo orden.
  // Número de ficha en ese orden: el de NumeroFicha.
  static constexpr struct Orden {
    Entero A[28], B[28];
    constexpr Orden() : A(), B() {
      int k = 0;
      for (int p = 0; p <= 6; ++p)
        for (int q = 0; q <= p; ++q, ++k) {
          A[k] = static_cast<Entero>(p);
          B[k] = static_cast<Entero>(q);
        }
    }
  } Fichas;
  // Sitio de sobra: un número sacado nunca pasa de 29.
  std::uint32_t ocupadas = 0;  // bit de cada posición con ficha
  int ficha[32] = {};
  for (int k = 0; k < 28;) {
    const int pos = Sorteo(28);
    const int libre = !((ocupadas >> pos) & 1u);
    ocupadas |= static_cast<std::uint32_t>(libre) << pos;
    ficha[pos] = libre ? k : ficha[pos];
    k += libre;
  }
  for (int i = 1; i <= 4; ++i) J.NumFichas[i] = 0;
  // El recuento se lleva a la vez: cada ficha sale una sola vez y ninguna
  // está puesta, así que es el que daría RecuentaFichas sin mirar las manos.
  RecuentoFichas r;
  for (int repartidas = 0; repartidas < 28; ++repartidas) {
    int pos, jugador;
    do pos = Sorteo(28);
    while (!((ocupadas >> pos) & 1u));
    do jugador = Sorteo(4);
    while (J.NumFichas[jugador] >= 7);
    ocupadas &= ~(1u << pos);
    const int s = ++J.NumFichas[jugador];
    const int t = ficha[pos], a = Fichas.A[t], b = Fichas.B[t];
    J.Fichas[1][s][jugador] = static_cast<Entero>(a);
    J.Fichas[2][s][jugador] = static_cast<Entero>(b);
    r.Dueno[t] = static_cast<Entero>(jugador);
    r.Mano[jugador] |= 1u << t;
    ++r.EnMano[a][jugador];
    r.EnMano[b][jugador] = static_cast<Entero>(r.EnMano[b][jugador] + (b != a));
    r.Puntos[jugador] = static_cast<Entero>(r.Puntos[jugador] + a + b);
  }
  J.Recuento = r;
}

void RepartoMano() {
  RegistroJuego& J = Juego;
  for (;;) {
    Pres->LimpiaMesa();
    Pres->DibujaBotones();
    // El tutor no aconseja sobre manos a medio repartir, tampoco cuando la
    // partida nueva se pidió en el turno de la persona.
    Pres->DisponibleBoton(4, false);
    if (J.SistemaReparto == 1) {
      Pres->TocaSonido(15);
      // La pausa deja acabar el barajado; si no se oye, no se espera.
      if (J.Sonido == 1 && Pres->SonidoAudible()) Pausa(3300);
    }
    J.NumJugada = 0;
    for (int i = 1; i <= 4; ++i) {
      J.NumFichas[i] = 0;
      for (int s = 1; s <= 7; ++s) J.Fichas[3][s][i] = 0;
      for (int p = 0; p <= 6; ++p) {
        J.CuentaPalo[p][i] = 0;
        J.SaberPalo[p][i] = 0;
      }
    }
    for (auto& d : J.DuenoDoble) d = 0;

    const bool manual = J.SistemaReparto == 2;
    if (manual) {
      if (!RepartoManualMesa()) continue;
      Estadisticas();
      RecuentaFichas();
    } else {
      RepartoAleatorio();
      EstadisticasRepartidas();
    }
    for (int i = 1; i <= 4; ++i) {
      Pres->DibujaMano(i);
      if (!manual) Pres->TocaSonido(2);
      Pausa(200);
    }
    Pres->DibujaNombres();

    if (!AceptaCincoDobles()) continue;
    OrdenaPalos();
    J.Extremos[1] = J.Extremos[2] = SinPinta;
    J.FichasExtremo[1] = J.FichasExtremo[2] = 0;

    const bool primera = J.NumMano == 0;
    // Con el tope, la cuenta no da la vuelta a los 16 bits.
    if (J.NumMano < TopeManos) ++J.NumMano;
    J.ManoAnotada = false;
    if (primera && J.TurnoSalida != 4) {
      std::string linea;
      if (J.PrimeraMano == 2) {
        J.DuenoSeisDoble = E(Sorteo(4));
        linea = "Se ha sorteado el jugador que comienza la partida.";
      } else {
        linea = "Sale el jugador que tiene el seis doble.";
      }
      const int d = JugadorEnMesa(J.DuenoSeisDoble);
      Pres->Mensaje("Comienza la Partida",
                    linea + J.SaltoLinea + "Sale " + Recorta(J.Nombres[d]) + ".",
                    2, 1);
      J.Salidor = E(d);
    }
    if (J.NumMano > 1 || J.TurnoSalida == 4) EligeSalidor();

    J.JugadorActual = E(J.Salidor - J.Sentido);
    EmpiezaLinea();
    J.ManoEnCurso = true;
    PalosDeSalida();
    return;
  }
}
