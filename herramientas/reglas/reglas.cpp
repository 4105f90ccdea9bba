/*
 * Replays a domino game from its deals and moves and puts into words whatever breaks the rules.
 * Partida checks who leads and builds a Mano from the deal, Mano accepts or rejects each move, and
 * ResultadoMano scores the finished hand so that Partida can compare it with the reported result.
 * The calls go in that order: EmpiezaMano, Aplica on Actual() for each move, then AcabaMano. An
 * empty string means that all agrees; deal and score mismatches are gathered into one text, while
 * Aplica stops at the first.
 */
#include "herramientas/reglas/reglas.h"

namespace reglas {

namespace {

std::string N(int v) { return std::to_string(v); }

bool TienePinta(Ficha f, int p) { return f.a == p || f.b == p; }

// Fuerza de un candidato a salir: cuántas fichas tiene de su pinta más
// repetida (un doble cuenta una vez).
int Fuerza(const Reparto& r, int p) {
  int mejor = 0;
  for (int pinta = 0; pinta <= 6; ++pinta) {
    int n = 0;
    // TienePinta adds at most one per tile, so 6-6, 6-3 and 6-1 give 3 for the sixes, not 4.
    for (int s = 1; s <= 7; ++s) n += TienePinta(r[p][s], pinta);
    if (n > mejor) mejor = n;
  }
  return mejor;
}

int Dobles(const Reparto& r, int p) {
  int n = 0;
  for (int s = 1; s <= 7; ++s) n += r[p][s].a == r[p][s].b;
  return n;
}

}  // namespace

bool MismaFicha(Ficha x, Ficha y) {
  return (x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a);
}

std::string Texto(Ficha f) { return N(f.a) + "-" + N(f.b); }

int Pareja(int jugador) { return jugador == 2 || jugador == 4 ? 1 : 2; }

// The extra +4 is for the negative remainder in C++: from player 1 with s = -1, -1 % 4 is -1, then
// 3, and the result is player 4.
int Siguiente(int p, int s) { return ((p - 1 + s) % 4 + 4) % 4 + 1; }

// 10 points give 9 / 10 + 1 = 1 and 11 give 10 / 10 + 1 = 2.
int Decenas(int puntos) { return puntos <= 0 ? 0 : (puntos - 1) / 10 + 1; }

// Faults in the deal are only noted in errorReparto_; the hand is still built, so its moves can be
// replayed.
Mano::Mano(const Reparto& r, int salidor, int sentido, bool seisDoble)
    : turno_(salidor), sentido_(sentido), seisDoble_(seisDoble) {
  bool vista[7][7] = {};
  for (int p = 1; p <= 4; ++p)
    for (int s = 1; s <= 7; ++s) {
      const Ficha f = r[p][s];
      manos_[p][s] = f;
      // Must come before vista is indexed, since a value such as Nada would fall outside the 7x7
      // table.
      if (f.a < 0 || f.a > 6 || f.b < 0 || f.b > 6) {
        errorReparto_ += "hueco " + N(s) + " del jugador " + N(p) + " sin ficha; ";
        continue;
      }
      // The larger number goes first, so 3-6 and 6-3 mark the same cell and the search for missing
      // tiles needs only b <= a.
      bool& v = vista[f.a > f.b ? f.a : f.b][f.a > f.b ? f.b : f.a];
      if (v) errorReparto_ += "la " + Texto(f) + " está dos veces; ";
      v = true;
    }
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= a; ++b)
      if (!vista[a][b]) errorReparto_ += "falta la " + N(a) + "-" + N(b) + "; ";
  if (salidor < 1 || salidor > 4) {
    errorReparto_ += "salidor " + N(salidor) + "; ";
    turno_ = 1;
  } else if (seisDoble) {
    bool tiene = false;
    for (int s = 1; s <= 7; ++s) tiene |= MismaFicha(r[salidor][s], {6, 6});
    if (!tiene) errorReparto_ += "sale el " + N(salidor) + " y el 6-6 es de otro; ";
  }
}

int Mano::NumFichas(int p) const {
  int n = 0;
  for (int s = 1; s <= 7; ++s) n += !puesta_[p][s];
  return n;
}

int Mano::Pintas(int p) const {
  int n = 0;
  for (int s = 1; s <= 7; ++s)
    if (!puesta_[p][s]) n += manos_[p][s].a + manos_[p][s].b;
  return n;
}

bool Mano::PuedePoner(int p) const {
  for (int s = 1; s <= 7; ++s)
    if (!puesta_[p][s] && (TienePinta(manos_[p][s], extremos_[1]) ||
                           TienePinta(manos_[p][s], extremos_[2])))
      return true;
  return false;
}

// Every check returns before any field changes, so a rejected move leaves the turn, the ends and
// the tiles as they were.
std::string Mano::Aplica(const Movimiento& m) {
  const int p = m.jugador;
  if (terminada_) return "jugada después del final de la mano";
  if (p != turno_) return "juega el " + N(p) + " y tocaba al " + N(turno_);
  if (m.lado == Nada) {
    if (jugadas_ == 0) return "el salidor pasa";
    if (PuedePoner(p)) return "el " + N(p) + " pasa con ficha que casa";
  } else {
    if (jugadas_ == 0 && seisDoble_ && !MismaFicha(m.ficha, {6, 6}))
      return "la salida no es el 6-6";
    int hueco = 0;
    for (int s = 1; s <= 7 && !hueco; ++s)
      if (!puesta_[p][s] && MismaFicha(manos_[p][s], m.ficha)) hueco = s;
    if (!hueco) return "el " + N(p) + " pone la " + Texto(m.ficha) + ", que no tiene en la mano";
    if (jugadas_ == 0) {
      if (m.lado != 1) return "la salida va al extremo " + N(m.lado);
      // The lead opens both ends at once: 6-6 leaves a 6 on each, and 5-2 leaves 5 on end 2 and 2
      // on end 1.
      extremos_[2] = m.ficha.a;
      extremos_[1] = m.ficha.b;
    } else {
      if (m.lado != 1 && m.lado != 2) return "extremo " + N(m.lado);
      // The order inside the tile matters here: with a 6 open, 6-3 is accepted and leaves 3, but
      // 3-6 is rejected even though it is the same tile.
      if (m.ficha.a != extremos_[m.lado])
        return "la " + Texto(m.ficha) + " no casa con el " + N(extremos_[m.lado]) +
               " del extremo " + N(m.lado);
      extremos_[m.lado] = m.ficha.b;
    }
    ++fichasExtremo_[m.lado];
    puesta_[p][hueco] = true;
  }
  ++jugadas_;
  ultimo_ = p;
  turno_ = Siguiente(p, sentido_);
  if (m.lado == Nada) return "";
  if (NumFichas(p) == 0) {
    terminada_ = domino_ = true;
  } else if (extremos_[1] == extremos_[2]) {
    int puestas = 0;
    // Each number is on seven tiles. With equal ends and all seven on the table, nobody can play
    // again and the hand is blocked.
    for (int q = 1; q <= 4; ++q)
      for (int s = 1; s <= 7; ++s)
        puestas += puesta_[q][s] && TienePinta(manos_[q][s], extremos_[1]);
    terminada_ = puestas == 7;
  }
  return "";
}

Resultado ResultadoMano(const Mano& m, int salidor, const Anotacion& a) {
  Resultado r;
  r.Domino = m.Domino();
  const int s1 = m.Pintas(2) + m.Pintas(4), s2 = m.Pintas(1) + m.Pintas(3);
  // Starts from the tiles left in all four hands, which is what a blocked hand scores; only a
  // domino can narrow it to the losing pair.
  r.Puntos = s1 + s2;
  if (r.Domino) {
    r.Pareja = Pareja(m.Ultimo());
    if (a.PuntosGanador == 2) r.Puntos = r.Pareja == 1 ? s2 : s1;
  } else if (s1 != s2) {
    r.Pareja = s1 < s2 ? 1 : 2;
  } else if (a.EmpateGana == 2) {
    r.Pareja = Pareja(salidor);
  } else if (a.EmpateGana == 3) {
    // 3 minus the pair swaps 1 and 2.
    r.Pareja = 3 - Pareja(salidor);
  } else {
    r.Repetida = true;
    r.Puntos = 0;
  }
  r.Decenas = Decenas(r.Puntos);
  return r;
}

std::string Partida::EmpiezaMano(const Reparto& r, int salidor) {
  std::string e;
  if (acabada_) e += "mano tras el final de la partida; ";
  // A repeated hand keeps its number, so a repeated first hand is still treated as the first.
  if (!repetida_) ++numMano_;
  const bool primera = numMano_ == 1;
  int debe = 0;  // 0: cualquiera
  if (primera && a_.TurnoSalida != 4) {
    if (a_.PrimeraMano == 1)
      for (int p = 1; p <= 4; ++p)
        for (int s = 1; s <= 7; ++s)
          if (MismaFicha(r[p][s], {6, 6})) debe = p;
  } else if (a_.TurnoSalida == 1) {
    debe = repetida_ && a_.EmpateSale == 1 ? salidor_ : Siguiente(salidor_, a_.Sentido);
  } else if (a_.TurnoSalida == 2 || a_.TurnoSalida == 3) {
    // True when pair 1 must lead: it won and the winners lead, or pair 2 won and the losers do.
    // The stronger partner then leads; on equal strength the one with fewer doubles, and if that
    // ties too, c.
    const bool pareja1 = (a_.TurnoSalida == 2) == (ultimaGanadora_ == 1);
    const int x = pareja1 ? 2 : 1, c = pareja1 ? 4 : 3;
    if (Fuerza(r, x) != Fuerza(r, c))
      debe = Fuerza(r, x) > Fuerza(r, c) ? x : c;
    else
      debe = Dobles(r, x) < Dobles(r, c) ? x : c;
  }
  if (debe && salidor != debe)
    e += "sale el " + N(salidor) + " y debía salir el " + N(debe) + "; ";
  if (a_.CincoDobles == 2)
    for (int p = 1; p <= 4; ++p)
      if (Dobles(r, p) > 4) {
        if (a_.TipoJuego[p] != 2) e += "el automático " + N(p) + " juega con cinco dobles; ";
        // There are only seven doubles, so no second player can hold five.
        break;
      }
  // Keeps the player who really led, even if another was due, so the next rotation follows the
  // game as played.
  salidor_ = salidor;
  mano_.clear();
  mano_.emplace_back(r, salidor, a_.Sentido,
                     primera && a_.PrimeraMano == 1 && a_.TurnoSalida != 4);
  return e + Actual().ErrorReparto();
}

// An unfinished hand returns before touching the totals or the winner. Otherwise the state
// advances with the result worked out here, not with the reported one, so one wrong score does not
// spread to later hands.
std::string Partida::AcabaMano(const Resultado& j) {
  const Mano& m = Actual();
  if (!m.Terminada()) return "la mano acaba sin dominó ni cierre tras " + N(m.Jugadas()) + " jugadas";
  const Resultado r = ResultadoMano(m, salidor_, a_.Anota);
  std::string e;
  if (r.Domino != j.Domino) e += r.Domino ? "era dominó; " : "era cierre; ";
  if (r.Repetida != j.Repetida) e += r.Repetida ? "se repetía; " : "no se repetía; ";
  if (r.Pareja != j.Pareja) e += "gana la pareja " + N(j.Pareja) + " y era la " + N(r.Pareja) + "; ";
  if (r.Puntos != j.Puntos) e += N(j.Puntos) + " puntos y eran " + N(r.Puntos) + "; ";
  if (r.Decenas != j.Decenas) e += N(j.Decenas) + " decenas y eran " + N(r.Decenas) + "; ";
  repetida_ = r.Repetida;
  ultimaGanadora_ = r.Pareja;
  if (!r.Repetida) {
    total_[r.Pareja] += a_.SistemaAnotacion == 2 ? r.Puntos : r.Decenas;
    if (total_[r.Pareja] > 999) total_[r.Pareja] = 999;
  }
  acabada_ = total_[1] >= a_.PuntosPartida || total_[2] >= a_.PuntosPartida;
  return e;
}

}  // namespace reglas
