#include "herramientas/tormenta/comprobacion.h"

#include <algorithm>

#include "core/estado.h"
#include "core/final.h"
#include "herramientas/reglas/reglas.h"
#include "mesa/logica/raton.h"
#include "mesa/mesa.h"

namespace {

using reglas::Ficha;

std::string N(int v) { return std::to_string(v); }
std::string Hueco(int p, int s) { return "el hueco " + N(s) + " del jugador " + N(p); }

// Marca de puesta de un hueco (la ficha que se arrastra sigue en el suyo).
int Marca(int p, int s) { return Juego.Fichas[3][s][p]; }

// Firma del reparto: las fichas de cada mano, sin importar su orden.
unsigned long long FirmaReparto() {
  unsigned long long f = static_cast<unsigned long long>(Juego.NumMano);
  for (int p = 1; p <= 4; ++p) {
    unsigned long long m = 0;
    for (int s = 1; s <= 7; ++s) {
      const int a = Juego.Fichas[1][s][p], b = Juego.Fichas[2][s][p];
      if (a >= 0 && a <= 6 && b >= 0 && b <= 6) m |= 1ull << (std::max(a, b) * 7 + std::min(a, b));
    }
    f = f * 1000003ull ^ m * static_cast<unsigned long long>(p);
  }
  return f;
}

}  // namespace

std::vector<std::string> Comprobador::Comprueba(Momento m) {
  ++comprobaciones_;
  if (m == Momento::Jugada) ++jugadas_;
  std::vector<std::string> v;
  const RegistroJuego& J = Juego;
  const bool espera = m == Momento::Espera;
  // Nada de la persona sobrevive a una espera ni llega a otro jugador.
  const bool manejo = J.ModoOrdenar || J.ModoGirar || J.ArrastreOrden;
  if (manejo && (!espera || !TurnoDeLaPersona()))
    v.push_back(std::string(J.ArrastreOrden ? "arrastre" : "modo del botón derecho") +
                (espera ? " en una espera que no es la de la persona" : " tras acabar la espera"));
  if (J.ArrastreReparto && !(espera && J.RepartoManual))
    v.push_back("ficha del triángulo en vuelo fuera del reparto a mano");
  if (MesaCreada()) {
    const Mesa& mesa = LaMesa();
    if (mesa.Pic_Mover.Visible && !J.ArrastreOrden && !J.ArrastreReparto)
      v.push_back("la ficha que viaja con el puntero sigue a la vista sin arrastre");
    if (espera && mesa.Ima_FlechaDer.Visible != J.EsperaLado)
      v.push_back(J.EsperaLado ? "se espera el extremo sin flechas" : "flechas sin esperar el extremo");
  }
  if (J.PartidaPendiente) {
    if (J.RepartoManual)
      RepartoManual(v);
    else if (J.NumMano >= 1)
      Mano(m, v);
  }
  return v;
}

void Comprobador::RepartoManual(std::vector<std::string>& v) {
  const RegistroJuego& J = Juego;
  int vista[7][7] = {};
  for (int p = 1; p <= 4; ++p) {
    int n = 0;
    for (int s = 1; s <= 7; ++s) {
      const int a = J.Fichas[1][s][p], b = J.Fichas[2][s][p];
      if (a == SinPinta) continue;
      ++n;
      if (a < 0 || a > 6 || b < 0 || b > 6) {
        v.push_back(Hueco(p, s) + " tiene " + N(a) + "-" + N(b));
        continue;
      }
      ++vista[std::max(a, b)][std::min(a, b)];
    }
    if (n != J.NumFichas[p])
      v.push_back("en el reparto a mano el jugador " + N(p) + " tiene " + N(n) +
                  " fichas y NumFichas " + N(J.NumFichas[p]));
  }
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= a; ++b) {
      const int n = vista[a][b] + (J.Rejilla[b][a] ? 1 : 0);
      if (n != 1) v.push_back("en el reparto a mano la " + N(a) + "-" + N(b) + " está " + N(n) + " veces");
    }
}

void Comprobador::Mano(Momento m, std::vector<std::string>& v) {
  const RegistroJuego& J = Juego;
  // Jugadas aplicadas en este momento.
  const bool acabada = !J.ManoEnCurso;  // la espera de Continuar tras la mano
  const bool salidor = J.EsperaSalidor;
  int k = J.NumJugada;
  if (m == Momento::Espera && !acabada && !salidor) k = J.NumJugada - 1;
  if (salidor) k = 0;
  if (m == Momento::Espera && acabada && !salidor && k < 1) return;  // entre partidas

  // La salida obligada del 6-6 depende de los ajustes del momento en que se
  // eligió: solo se juzga si se vieron antes de la salida y no han cambiado.
  const unsigned long long reparto = FirmaReparto();
  if (reparto != manoDeReglas_) {
    manoDeReglas_ = reparto;
    primeraMano_ = J.PrimeraMano;
    turnoSalida_ = J.TurnoSalida;
    reglasVistas_ = k == 0;
  }
  if (primeraMano_ != J.PrimeraMano || turnoSalida_ != J.TurnoSalida) reglasVistas_ = false;
  bool salidorConSeis = false;
  if (J.Salidor >= 1 && J.Salidor <= 4)
    for (int s = 1; s <= 7; ++s)
      salidorConSeis |= J.Fichas[1][s][J.Salidor] == 6 && J.Fichas[2][s][J.Salidor] == 6;
  const bool seisDoble = reglasVistas_ && salidorConSeis && J.NumMano == 1 &&
                         J.PrimeraMano == 1 && J.TurnoSalida != 4;

  reglas::Reparto r;
  for (int p = 1; p <= 4; ++p)
    for (int s = 1; s <= 7; ++s) r[p][s] = {J.Fichas[1][s][p], J.Fichas[2][s][p]};
  reglas::Mano mano(r, salidor ? 1 : J.Salidor, J.Sentido, seisDoble && !salidor);
  if (!mano.ErrorReparto().empty()) v.push_back("reparto: " + mano.ErrorReparto());
  for (int n = 1; n <= k; ++n) {
    if (n >= static_cast<int>(J.Jugadas.size())) {
      v.push_back("falta el registro de la jugada " + N(n));
      return;
    }
    const Jugada& j = J.Jugadas[static_cast<std::size_t>(n)];
    const std::string e = mano.Aplica({j.Jugador, {j.FichaA, j.FichaB}, j.Lado});
    if (!e.empty()) {
      v.push_back("jugada " + N(n) + ": " + e);
      return;
    }
  }
  for (int p = 1; p <= 4; ++p) {
    for (int s = 1; s <= 7; ++s)
      if (Marca(p, s) != (mano.Puesta(p, s) ? 1 : 0))
        v.push_back(Hueco(p, s) + " (" + reglas::Texto(mano.FichaEn(p, s)) + ") está " +
                    (Marca(p, s) ? "puesto" : "en la mano") + " y las jugadas dicen lo contrario");
    if (J.NumFichas[p] != mano.NumFichas(p))
      v.push_back("NumFichas del jugador " + N(p) + " es " + N(J.NumFichas[p]) + " y le quedan " +
                  N(mano.NumFichas(p)));
  }
  for (int l = 1; l <= 2; ++l) {
    if (J.Extremos[l] != mano.Extremo(l))
      v.push_back("el extremo " + N(l) + " es " + N(J.Extremos[l]) + " y la línea acaba en " +
                  N(mano.Extremo(l)));
    if (J.FichasExtremo[l] != mano.FichasExtremo(l))
      v.push_back("FichasExtremo(" + N(l) + ") es " + N(J.FichasExtremo[l]) + " y son " +
                  N(mano.FichasExtremo(l)));
  }
  if (salidor) {
    Lienzo(k, v);
    return;
  }
  if (m == Momento::Espera && !acabada) {
    // La revisión de una mano terminada llega con la grabadora hasta su final.
    if (mano.Terminada() && !J.RevisionFinal)
      v.push_back("la mano sigue tras su dominó o su cierre");
    if (J.JugadorActual != mano.Turno())
      v.push_back("espera al jugador " + N(J.JugadorActual) + " y toca al " + N(mano.Turno()));
  } else {
    if (k >= 1 && J.JugadorActual != mano.Ultimo())
      v.push_back("el jugador actual es el " + N(J.JugadorActual) + " y la última jugada es del " +
                  N(mano.Ultimo()));
    if (m != Momento::Jugada && !mano.Terminada())
      v.push_back("la mano se da por acabada sin dominó ni cierre");
  }
  if (m == Momento::FinMano && reparto != ultimoReparto_) {
    ultimoReparto_ = reparto;
    ++manosAcabadas_;
  }
  if (m == Momento::FinMano) ++finesVistos_;
  // El resultado, una vez por final de mano, en la espera de Continuar que
  // lo sigue (anotado con los ajustes de ese momento).
  if (acabada && m == Momento::Espera && resultadoDe_ != finesVistos_ && mano.Terminada()) {
    resultadoDe_ = finesVistos_;
    for (int p = 1; p <= 4; ++p)
      if (J.SumaPuntos[p] != static_cast<float>(mano.Pintas(p)))
        v.push_back("SumaPuntos(" + N(p) + ") es " + N(static_cast<int>(J.SumaPuntos[p])) +
                    " y le quedan " + N(mano.Pintas(p)));
    const reglas::Resultado e =
        reglas::ResultadoMano(mano, J.Salidor, {J.PuntosGanador, J.EmpateGana});
    const ResultadoMano& d = UltimoResultado;
    if (e.Repetida != d.Repetida || e.Pareja != d.Pareja || e.Puntos != d.Puntos ||
        e.Decenas != d.Decenas)
      v.push_back("resultado: gana la pareja " + N(d.Pareja) + " con " + N(d.Puntos) +
                  " puntos y debía ganar la " + N(e.Pareja) + " con " + N(e.Puntos));
    if (!e.Repetida && J.ManoAnotada) {
      const RegistroMano& h = J.HistorialManos[static_cast<std::size_t>(J.NumMano)];
      const int puntos = e.Pareja == 1 ? h.PuntosP1 : h.PuntosP2;
      const int otros = e.Pareja == 1 ? h.PuntosP2 + h.DecenasP2 : h.PuntosP1 + h.DecenasP1;
      if (puntos != e.Puntos || otros != 0)
        v.push_back("la mano " + N(J.NumMano) + " se anota con " + N(puntos) + " puntos y eran " +
                    N(e.Puntos));
    }
  }
  if (!acabada) Lienzo(k, v);
}

// Ninguna mano oculta de un automático enseña una ficha: en la pantalla,
// dentro de su banda, no hay caras de ficha (casi blancas).
void Comprobador::Lienzo(int aplicadas, std::vector<std::string>& v) {
  if (!MesaCreada()) return;
  const RegistroJuego& J = Juego;
  Mesa& mesa = LaMesa();
  bool alguna = false;
  for (int p = 1; p <= 4; ++p) alguna |= J.TipoJuego[p] == 1 && J.FichasJugador[p] == 1;
  if (!alguna) return;
  // Sin dibujo nuevo ni controles movidos, la pantalla es la de antes.
  unsigned long long firma = Superficie::Generacion();
  for (const Control* c : mesa.Controles())
    firma = firma * 31 + static_cast<unsigned long long>(c->Visible) +
            (static_cast<unsigned long long>(c->X) << 8) + (static_cast<unsigned long long>(c->Y) << 24);
  for (int p = 1; p <= 4; ++p) firma = firma * 7 + static_cast<unsigned long long>(J.FichasJugador[p] * 3 + J.TipoJuego[p]);
  firma = firma * 13 + static_cast<unsigned long long>(aplicadas);
  if (firma == firmaLienzo_) return;
  firmaLienzo_ = firma;
  ++lienzos_;
  // La pantalla en las bandas de las manos: la imagen de la mesa y, encima,
  // la ficha que viaja con el puntero (lo que tapan los demás controles no
  // cuenta). Componer la pantalla entera en cada espera haría la tormenta
  // cien veces más lenta.
  const Superficie& fondo = mesa.Imagen;
  const CajaDibujo& mover = mesa.Pic_Mover;
  auto pixel = [&](int x, int y) {
    if (mover.Visible && x >= mover.X && y >= mover.Y && x < mover.X + mover.Ancho &&
        y < mover.Y + mover.Alto)
      return mover.Imagen.Pixel(x - mover.X, y - mover.Y);
    return fondo.Pixel(x - mesa.X, y - mesa.Y);
  };
  // Lo que tapan los controles (botones, rótulos, grabadora) no es la mano,
  // ni las fichas de la línea, que en las mesas grandes llegan a las bandas;
  // la ficha que viaja con el puntero sí cuenta.
  struct Rect {
    int x, y, w, h;
  };
  std::vector<Rect> tapan;
  for (const Control* c : mesa.Controles())
    if (c->Visible && c != &mesa.Pic_Mover) tapan.push_back({c->X, c->Y, c->Ancho, c->Alto});
  for (int n = 1; n <= aplicadas && n < static_cast<int>(J.Jugadas.size()); ++n) {
    const Jugada& j = J.Jugadas[static_cast<std::size_t>(n)];
    if (j.Lado != SinPinta) tapan.push_back({j.X, j.Y, j.Ancho + 1, j.Alto + 1});
  }
  const int W = J.AnchoPantalla;
  struct Banda {
    int x0, y0, x1, y1;
  };
  const Banda bandas[5] = {{},
                           {0, J.Mano1Y, 42, J.Mano1YFin},
                           {J.Mano2X, 0, J.Mano2XFin, 42},
                           {W - 42, J.Mano3Y, W - 1, J.Mano3YFin},
                           {J.Mano4X, J.Mano4Y, J.Mano4XFin, J.Mano4Y + 77}};
  for (int p = 1; p <= 4; ++p) {
    if (J.TipoJuego[p] != 1 || J.FichasJugador[p] != 1) continue;
    const Banda& b = bandas[p];
    int cara = 0;
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) {
        const Color c = pixel(x, y);
        if (((c >> 16) & 255) < 230 || ((c >> 8) & 255) < 230 || (c & 255) < 230) continue;
        bool tapado = false;
        for (const Rect& t : tapan) tapado |= x >= t.x && y >= t.y && x < t.x + t.w && y < t.y + t.h;
        cara += !tapado;
      }
    if (cara > 40) {
      v.push_back("la mano oculta del jugador " + N(p) + " enseña la cara de una ficha (" +
                  N(cara) + " píxeles)");
      Superficie pantalla;
      ComponePantalla(pantalla, false);
      pantalla.GuardaPng("mano_oculta_" + N(p) + ".png");
    }
  }
}
