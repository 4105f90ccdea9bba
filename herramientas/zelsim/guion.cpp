/*
 * Plays one hand from a written script through the game's own loop and answers in JSON with either
 * the next move the game would choose or how the hand ended. LeeGuion checks the text and keeps
 * line numbers for later errors. ResuelveGuion prepares the global registry, applies the settings,
 * lets EmpiezaMano lay out the hand and starts JuegaPartida. PresGuion stands in for the players,
 * using up one step at each turn's wait. When the steps or the hand run out it stores the answer
 * and throws FinGuion to leave the loop.
 */
#include "herramientas/zelsim/guion.h"

#include <deque>
#include <sstream>
#include <vector>

#include "core/bucle.h"
#include "core/estado.h"
#include "core/final.h"
#include "core/presentacion.h"
#include "herramientas/zelsim/json.h"
#include "herramientas/zelsim/simulador.h"
#include "ia/eleccion.h"
#include "reglas/jugadas.h"

namespace {

enum class TipoPaso { Ficha, Pasa, Auto };
struct Paso {
  // Kept so that an error found while playing can still point to the line of the script.
  int Linea;
  TipoPaso Tipo;
  int A = SinPinta, B = SinPinta, Lado = 1;
};

struct Guion {
  int Ancho = 800, Alto = 600;
  std::vector<std::pair<int, std::vector<std::string>>> Ajustes;  // línea, nombre y valores
  // Salidor 0 means that the script did not name a leader; EmpiezaMano then takes the holder of
  // the double six.
  int NumMano = 1, Salidor = 0, UltimaParejaGanadora = 0;
  // By player, place in the hand and half of the tile. Players and places count from 1.
  int Manos[5][8][2] = {};
  bool HayMano[5] = {};
  std::deque<Paso> Pasos;
  bool Tutor = false;
  int Lineas = 0;
};

std::string Ficha(int a, int b) { return std::to_string(a) + "-" + std::to_string(b); }

// "63" gives 6 and 3. Either half may come first, and a and b are written only if the text is
// valid.
bool LeeFicha(const std::string& t, int& a, int& b) {
  if (t.size() != 2 || t[0] < '0' || t[0] > '6' || t[1] < '0' || t[1] > '6') return false;
  a = t[0] - '0';
  b = t[1] - '0';
  return true;
}

// Accepts digits only, so no sign, and at most six, which keeps stoi from overflowing. v is
// already changed when the value turns out to be out of range.
bool LeeNumero(const std::string& t, int minimo, int maximo, int& v) {
  if (t.empty() || t.size() > 6) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  v = std::stoi(t);
  return v >= minimo && v <= maximo;
}

Guion LeeGuion(std::istream& in) {
  Guion g;
  // Indexed by the larger half and then the smaller, so 36 and 63 are the same tile. A 0 means
  // free, as players count from 1.
  int dueno[7][7] = {};  // jugador que ya tiene la ficha (mayor, menor)
  std::string linea;
  int n = 0;
  while (std::getline(in, linea)) {
    // Blank lines and comments count too, so that error messages give the line as seen in an
    // editor.
    ++n;
    if (const auto h = linea.find('#'); h != std::string::npos) linea.erase(h);
    std::istringstream ss(linea);
    std::vector<std::string> t;
    for (std::string p; ss >> p;) t.push_back(p);
    if (t.empty()) continue;
    const std::string& orden = t[0];
    // Throws, so the code after a call to falla can take the order as valid.
    auto falla = [n](const std::string& m) { throw ErrorGuion(n, m); };
    const bool preparacion = orden == "pantalla" || orden == "ajuste" || orden == "estado" ||
                             orden == "mano";
    // The table is set up once, before the first step is played; a setting placed between plays
    // would have no moment to take effect.
    if (preparacion && !g.Pasos.empty())
      falla("'" + orden + "' debe ir antes de las jugadas");
    if (orden == "pantalla") {
      if (t.size() != 3 || !LeeNumero(t[1], 320, 4000, g.Ancho) ||
          !LeeNumero(t[2], 240, 4000, g.Alto))
        falla("se espera 'pantalla ANCHO ALTO' (de 320x240 a 4000x4000)");
    } else if (orden == "ajuste") {
      if (t.size() < 3) falla("se espera 'ajuste Nombre valor...'");
      // Only stored here: settings can be applied once the registry is prepared, and the line
      // number goes along in case the value is refused.
      g.Ajustes.push_back({n, std::vector<std::string>(t.begin() + 1, t.end())});
    } else if (orden == "estado") {
      if (t.size() != 3) falla("se espera 'estado Nombre valor'");
      bool bien = false;
      if (t[1] == "NumMano")
        bien = LeeNumero(t[2], 1, CapacidadHistorial, g.NumMano);
      else if (t[1] == "Salidor")
        bien = LeeNumero(t[2], 1, 4, g.Salidor);
      else if (t[1] == "UltimaParejaGanadora")
        bien = LeeNumero(t[2], 0, 2, g.UltimaParejaGanadora);
      else
        falla("estado desconocido: " + t[1] + " (NumMano, Salidor o UltimaParejaGanadora)");
      if (!bien) falla("valor no válido para " + t[1] + ": " + t[2]);
    } else if (orden == "mano") {
      int p = 0;
      // Nine words: the order, the player and seven tiles, so tile s is word s + 1.
      if (t.size() != 9 || !LeeNumero(t[1], 1, 4, p))
        falla("se espera 'mano JUGADOR' y siete fichas");
      if (g.HayMano[p]) falla("la mano del jugador " + t[1] + " ya se dio");
      g.HayMano[p] = true;
      for (int s = 1; s <= 7; ++s) {
        int a, b;
        if (!LeeFicha(t[static_cast<std::size_t>(s) + 1], a, b))
          falla("ficha no válida: " + t[static_cast<std::size_t>(s) + 1]);
        int& d = dueno[std::max(a, b)][std::min(a, b)];
        if (d) falla("la ficha " + Ficha(a, b) + " está repetida (ya es del jugador " +
                     std::to_string(d) + ")");
        d = p;
        g.Manos[p][s][0] = a;
        g.Manos[p][s][1] = b;
      }
    } else if (orden == "jugada") {
      Paso paso{n, TipoPaso::Ficha};
      if (t.size() == 2 && t[1] == "pasa") {
        paso.Tipo = TipoPaso::Pasa;
      } else {
        // "jugada 63 2" plays 6-3 on side 2. Without a side, Paso keeps its default of 1.
        if ((t.size() != 2 && t.size() != 3) || !LeeFicha(t[1], paso.A, paso.B))
          falla("se espera 'jugada AB [LADO]' o 'jugada pasa'");
        if (t.size() == 3 && !LeeNumero(t[2], 1, 2, paso.Lado)) falla("el lado es 1 o 2");
      }
      g.Pasos.push_back(paso);
    } else if (orden == "auto") {
      if (t.size() != 1) falla("'auto' va solo");
      g.Pasos.push_back({n, TipoPaso::Auto});
    } else if (orden == "tutor") {
      if (t.size() != 1) falla("'tutor' va solo");
      // Allowed anywhere, even after plays, because it only affects the choice made at the end of
      // the script.
      g.Tutor = true;
    } else {
      falla("orden desconocida: " + orden);
    }
  }
  g.Lineas = n;
  // The fault belongs to no written line, so it is given as the one after the last: a script of 10
  // lines reports 11. Four hands without repeats use up the 28 tiles, so the double six has an
  // owner.
  for (int p = 1; p <= 4; ++p)
    if (!g.HayMano[p]) throw ErrorGuion(n + 1, "falta la mano del jugador " + std::to_string(p));
  return g;
}

// Estadísticas de la mano inicial y línea vacía, como al repartir.
void EmpiezaMano(const Guion& g) {
  // Needs a freshly prepared registry: CuentaPalo is added to without being cleared, and the
  // centre and the direction of play are read from it.
  RegistroJuego& J = Juego;
  for (int i = 1; i <= 4; ++i) {
    J.NumFichas[i] = 7;
    J.NumDobles[i] = 0;
    for (int s = 1; s <= 7; ++s) {
      const int a = g.Manos[i][s][0], b = g.Manos[i][s][1];
      J.Fichas[1][s][i] = static_cast<Entero>(a);
      J.Fichas[2][s][i] = static_cast<Entero>(b);
      J.Fichas[3][s][i] = 0;
      // A double counts once in its suit: 6-6 adds 1 to the sixes, while 6-3 adds 1 to the sixes
      // and 1 to the threes.
      ++J.CuentaPalo[a][i];
      if (b != a) ++J.CuentaPalo[b][i];
      if (a == b) {
        J.DuenoDoble[a] = static_cast<Entero>(i);
        ++J.NumDobles[i];
        if (a == 6) J.DuenoSeisDoble = static_cast<Entero>(i);
      }
    }
    // Orders the seven suits from most to fewest tiles, and the higher suit first on a tie. With
    // three sixes, three twos and one five the order begins 6, 2, 5.
    int r = 0;
    for (int c = 7; c >= 0; --c)
      for (int p = 6; p >= 0; --p)
        if (J.CuentaPalo[p][i] == c) J.OrdenPalos[++r][i] = static_cast<Entero>(p);
  }
  RecuentaFichas();
  J.NumMano = static_cast<Entero>(g.NumMano);
  J.Salidor = static_cast<Entero>(g.Salidor ? g.Salidor : J.DuenoSeisDoble);
  J.UltimaParejaGanadora = static_cast<Entero>(g.UltimaParejaGanadora);
  // One step before the leader in the direction of play, so that adding Sentido gives the leader.
  J.JugadorActual = static_cast<Entero>(J.Salidor - J.Sentido);
  J.NumJugada = 0;
  J.Extremos[1] = J.Extremos[2] = SinPinta;
  J.FichasExtremo[1] = J.FichasExtremo[2] = 0;
  J.ExtremoX[1] = J.CentroX;
  J.ExtremoX[2] = static_cast<Entero>(J.CentroX + 3);
  J.ExtremoY[1] = J.ExtremoY[2] = J.CentroY;
  J.DireccionExtremo[1] = 3;
  J.DireccionExtremo[2] = 1;
  // One extra place because plays count from 1.
  J.Jugadas.assign(CapacidadJugadas + 1, Jugada{});
  // Marks the hand as already under way, for JuegaPartida to go on with it.
  J.ManoEnCurso = true;
  J.PartidaPendiente = true;
  for (int i = 1; i <= 4; ++i) J.TipoJuego[i] = 2;  // cada turno espera al guion
}

// Not an error: it carries nothing and only unwinds the game's loop once salida is ready.
struct FinGuion {};

struct Visto {
  std::string titulo, texto;
};

// La persona del guion: en cada espera de turno hace el paso siguiente.
struct PresGuion : Presentacion {
  // Not owned. The steps are taken out of this script as they are played, so what remains tells
  // whether any are left over.
  Guion* g = nullptr;
  // The side of the last tile step, held until the game asks for it.
  int ladoPendiente = 1;
  // Plays made so far; it tells Estado how far to read in Jugadas.
  int aplicadas = 0;
  std::vector<Visto> mensajes;
  std::string salida;  // objeto "siguiente" o "fin"

  void Mensaje(const std::string& t, const std::string& x, int, int tipo) override {
    mensajes.push_back({t, x});
    // A question is answered at once, with no one to ask: yes, except for the one with this title.
    if (tipo == 2) Juego.RespuestaSi = t != "Histórico de partidas jugadas";
  }
  void JugadaHecha() override { ++aplicadas; }

  // The order of the tests matters. A pending question about the side belongs to the step already
  // taken, so it is answered before a new one is used, and waits that are not for a turn return
  // without touching anything.
  void EsperaEventos() override {
    RegistroJuego& J = Juego;
    if (J.EsperaLado) {
      J.JugadaLado = static_cast<Entero>(ladoPendiente);
      J.EsperaLado = false;
      return;
    }
    if (!J.EsperaContinuar) return;
    if (!J.ManoEnCurso) {
      // Steps left over once the hand is over are an error, reported at the first of them.
      if (!g->Pasos.empty()) throw ErrorGuion(g->Pasos.front().Linea, "la mano ya ha terminado");
      salida = Fin();
      throw FinGuion{};
    }
    if (g->Pasos.empty()) {
      salida = Siguiente();
      throw FinGuion{};
    }
    const Paso p = g->Pasos.front();
    g->Pasos.pop_front();
    const int j = J.JugadorActual;
    // A tile fits if either half equals either end: with ends 6 and 2, 6-3 fits and 5-4 does not.
    // On the first play there are no ends yet, so anything fits.
    auto cabe = [](int a, int b) {
      const RegistroJuego& J = Juego;
      if (J.NumJugada == 1) return true;
      return a == J.Extremos[1] || a == J.Extremos[2] || b == J.Extremos[1] ||
             b == J.Extremos[2];
    };
    switch (p.Tipo) {
      // Sets neither a tile nor JugadaManual; it just lets the game go on.
      case TipoPaso::Auto:
        break;
      case TipoPaso::Pasa:
        // A pass is accepted only if no tile still in the hand fits; a 0 in the third row marks a
        // tile not yet played.
        for (int s = 1; s <= 7; ++s)
          if (J.Fichas[3][s][j] == 0 && cabe(J.Fichas[1][s][j], J.Fichas[2][s][j]))
            throw ErrorGuion(p.Linea, "el jugador " + std::to_string(j) + " no puede pasar: " +
                                          Ficha(J.Fichas[1][s][j], J.Fichas[2][s][j]) +
                                          " cabe en la mesa");
        break;
      case TipoPaso::Ficha: {
        // Places count from 1, so 0 means not found. Both orders of the halves are compared, since
        // the script may write the tile either way round.
        int hueco = 0;
        for (int s = 1; s <= 7; ++s) {
          const int a = J.Fichas[1][s][j], b = J.Fichas[2][s][j];
          if (J.Fichas[3][s][j] == 0 && ((a == p.A && b == p.B) || (a == p.B && b == p.A)))
            hueco = s;
        }
        if (!hueco)
          throw ErrorGuion(p.Linea, "la ficha " + Ficha(p.A, p.B) +
                                        " no está en la mano del jugador " + std::to_string(j));
        if (!cabe(p.A, p.B))
          throw ErrorGuion(p.Linea, "la ficha " + Ficha(p.A, p.B) + " no casa con los extremos " +
                                        std::to_string(J.Extremos[1]) + " y " +
                                        std::to_string(J.Extremos[2]));
        // On the first play cabe accepts anything, so the rule about leading with the double six
        // needs its own test.
        if (J.NumJugada == 1 && SaleConSeisDoble(j) && !(p.A == 6 && p.B == 6))
          throw ErrorGuion(p.Linea, "en la primera mano se sale con el seis doble");
        // Leaves the registry as if the person had pressed the tile in this turn. The side is kept
        // apart, to be given if the game asks.
        J.FichaPulsada = static_cast<Entero>(hueco);
        J.JugadaPulsada = J.NumJugada;
        J.JugadaManual = true;
        ladoPendiente = p.Lado;
        break;
      }
    }
    // Reached only with a valid step, as the errors above throw first. Until it is cleared the
    // turn goes on waiting.
    J.EsperaContinuar = false;
  }

  // Returns members without the outer braces, which Siguiente and Fin add around their own part.
  std::string Estado(int jugadas) const {
    const RegistroJuego& J = Juego;
    std::string r = "\"jugadas\":[";
    for (int n = 1; n <= jugadas; ++n) {
      if (n > 1) r += ",";
      r += JsonJugada(J.Jugadas[static_cast<std::size_t>(n)]);
    }
    r += "],\"saberpalo\":[";
    for (int i = 1; i <= 4; ++i) {
      r += i > 1 ? ",[" : "[";
      for (int p = 0; p <= 6; ++p) r += (p ? "," : "") + std::to_string(J.SaberPalo[p][i]);
      r += "]";
    }
    r += "],\"extremos\":[" + std::to_string(J.Extremos[1]) + "," + std::to_string(J.Extremos[2]) +
         "],\"fichasextremo\":[" + std::to_string(J.FichasExtremo[1]) + "," +
         std::to_string(J.FichasExtremo[2]) + "],\"numfichas\":[";
    for (int i = 1; i <= 4; ++i) r += (i > 1 ? "," : "") + std::to_string(J.NumFichas[i]);
    return r + "]";
  }

  std::string Siguiente() {
    RegistroJuego& J = Juego;
    // Taken before EligeJugada, which writes to the registry, so that the answer shows the table
    // as the script left it.
    const std::string estado = Estado(aplicadas);
    // On only during this choice, so that automatic moves earlier in the script are not made under
    // it.
    J.PeticionTutor = g->Tutor;
    EligeJugada();
    J.PeticionTutor = false;
    return "{" + estado + ",\"siguiente\":{\"jugador\":" + std::to_string(J.JugadorActual) +
           ",\"JugadaA\":" + std::to_string(J.JugadaA) + ",\"JugadaB\":" +
           std::to_string(J.JugadaB) + ",\"JugadaLado\":" + std::to_string(J.JugadaLado) +
           ",\"NumOpciones\":" + std::to_string(J.NumOpciones) +
           ",\"ConEleccion\":" + (J.ConEleccion ? "true" : "false") + "}}";
  }

  std::string Fin() const {
    const RegistroJuego& J = Juego;
    // Holds the result of the hand just closed, so Fin is only meaningful once the hand is over.
    const ResultadoMano& r = UltimoResultado;
    std::string s = "{" + Estado(aplicadas) + ",\"fin\":{\"tipo\":" +
                    (r.Domino ? "\"domino\"" : "\"cierre\"") +
                    ",\"pareja\":" + std::to_string(r.Pareja) +
                    ",\"puntos\":" + std::to_string(r.Puntos) +
                    ",\"decenas\":" + std::to_string(r.Decenas) +
                    ",\"repetida\":" + (r.Repetida ? "true" : "false") + ",\"sumapuntos\":[";
    for (int i = 1; i <= 4; ++i)
      s += (i > 1 ? "," : "") + std::to_string(static_cast<int>(J.SumaPuntos[i]));
    s += "],\"mensajes\":[";
    for (std::size_t k = 0; k < mensajes.size(); ++k)
      s += (k ? ",{\"titulo\":" : "{\"titulo\":") + CadenaJson(mensajes[k].titulo) +
           ",\"texto\":" + CadenaJson(mensajes[k].texto) + "}";
    return s + "]}}";
  }
};

}  // namespace

std::string ResuelveGuion(std::istream& entrada) {
  Guion g = LeeGuion(entrada);
  // Comes first because the settings and EmpiezaMano write on the registry, and the hand takes its
  // centre from it.
  PreparaRegistro(g.Ancho, g.Alto);
  Juego.Velocidad = 100;
  for (const auto& [linea, valores] : g.Ajustes) {
    try {
      // LeeGuion guarantees a name and at least one value. A refused setting is thrown again with
      // its line in the script.
      PonAjuste(valores[0], std::vector<std::string>(valores.begin() + 1, valores.end()));
    } catch (const ErrorEntrada& e) {
      throw ErrorGuion(linea, e.what());
    }
  }
  // After the settings, so that the hand's own values prevail, such as TipoJuego, which must be 2
  // for each turn to wait for the script.
  EmpiezaMano(g);
  PresGuion pres;
  pres.g = &g;
  Presentacion* antes = Pres;
  Pres = &pres;
  try {
    // Returns by itself only if the game ends with this hand, and the answer is then built here.
    // Otherwise FinGuion arrives with salida already filled.
    JuegaPartida();
    // La partida terminó con esta mano (objetivo alcanzado).
    if (!g.Pasos.empty()) throw ErrorGuion(g.Pasos.front().Linea, "la mano ya ha terminado");
    pres.salida = pres.Fin();
  } catch (const FinGuion&) {
  } catch (...) {
    // pres is local, so the global pointer must be put back before the exception leaves this
    // function.
    Pres = antes;
    throw;
  }
  Pres = antes;
  return pres.salida;
}
