/*
 * Checks the simulator's output one line at a time, each line being a whole game in JSON. Lector
 * turns the text into a tree of Valor, LeeAjustes takes the settings from it, and RevisaLinea
 * replays every hand through Partida, comparing winner and totals at the end. Counts and error
 * texts build up in the same Revision from line to line, and JsonRevision sums them up. A missing
 * field or malformed text throws, and RevisaLinea turns that into one more error, so the caller
 * can go on with the next line.
 */
#include "herramientas/reglas/revision.h"

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "herramientas/reglas/reglas.h"

namespace reglas {

namespace {

// Lo justo de JSON para leer las líneas del simulador.
struct Valor {
  enum Tipo { Nulo, Logico, Numero, Texto, Lista, Objeto } tipo = Nulo;
  long numero = 0;
  bool logico = false;
  std::string texto;
  std::vector<Valor> lista;
  std::map<std::string, Valor> objeto;

  // Throws on a missing key instead of giving an empty value, so a field that is not there cannot
  // pass for a zero.
  const Valor& operator[](const std::string& clave) const {
    const auto it = objeto.find(clave);
    if (tipo != Objeto || it == objeto.end()) throw std::runtime_error("falta «" + clave + "»");
    return it->second;
  }
  const Valor& operator[](std::size_t i) const {
    if (tipo != Lista || i >= lista.size()) throw std::runtime_error("lista corta");
    return lista[i];
  }
  int Entero() const {
    if (tipo != Numero) throw std::runtime_error("se esperaba un número");
    return static_cast<int>(numero);
  }
  // For keys that may be absent: it answers without throwing, also when the value is not an
  // object.
  bool Tiene(const std::string& clave) const { return tipo == Objeto && objeto.count(clave); }
};

// Recursive descent over one line, with i_ as the only cursor. It keeps a reference to the text,
// which must outlive it.
class Lector {
 public:
  explicit Lector(const std::string& t) : t_(t) {}
  Valor Lee() {
    Valor v = Uno();
    Blancos();
    // Anything but blanks after the first value is an error, so two objects on one line are not
    // accepted.
    if (i_ != t_.size()) Falla("sobra texto");
    return v;
  }

 private:
  [[noreturn]] void Falla(const std::string& que) {
    throw std::runtime_error("JSON: " + que + " en la posición " + std::to_string(i_));
  }
  void Blancos() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\r')) ++i_;
  }
  bool Toma(char c) {
    Blancos();
    if (i_ < t_.size() && t_[i_] == c) return ++i_, true;
    return false;
  }
  void Espera(char c) {
    if (!Toma(c)) Falla(std::string("se esperaba «") + c + "»");
  }
  std::string Cadena() {
    Espera('"');
    std::string s;
    while (i_ < t_.size() && t_[i_] != '"') {
      // Skips the backslash and keeps the next character as it is, so an escaped quote does not
      // end the string.
      if (t_[i_] == '\\' && i_ + 1 < t_.size()) ++i_;
      s += t_[i_++];
    }
    Espera('"');
    return s;
  }
  Valor Uno() {
    Valor v;
    Blancos();
    if (i_ >= t_.size()) Falla("fin inesperado");
    const char c = t_[i_];
    if (c == '{') {
      ++i_;
      v.tipo = Valor::Objeto;
      // The empty object is handled apart, because the loop below demands a key at once.
      if (Toma('}')) return v;
      do {
        const std::string k = Cadena();
        Espera(':');
        // If a key is repeated, the last value stays.
        v.objeto[k] = Uno();
      } while (Toma(','));
      Espera('}');
    } else if (c == '[') {
      ++i_;
      v.tipo = Valor::Lista;
      if (Toma(']')) return v;
      do v.lista.push_back(Uno());
      while (Toma(','));
      Espera(']');
    } else if (c == '"') {
      v.tipo = Valor::Texto;
      v.texto = Cadena();
    } else if (t_.compare(i_, 4, "true") == 0 || t_.compare(i_, 5, "false") == 0) {
      v.tipo = Valor::Logico;
      v.logico = t_[i_] == 't';
      i_ += v.logico ? 4 : 5;
    } else if (t_.compare(i_, 4, "null") == 0) {
      i_ += 4;
    } else {
      // Los decimales (los segundos del resumen) se leen y se truncan.
      const char* desde = t_.c_str() + i_;
      char* fin = nullptr;
      const double d = std::strtod(desde, &fin);
      // strtod did not advance, so this is not a number; without this check the cursor would stay
      // where it is and a zero would be taken as read.
      if (fin == desde) Falla("valor no válido");
      v.tipo = Valor::Numero;
      v.numero = static_cast<long>(d);
      i_ += static_cast<std::size_t>(fin - desde);
    }
    return v;
  }
  const std::string& t_;
  std::size_t i_ = 0;
};

AjustesPartida LeeAjustes(const Valor& v) {
  AjustesPartida a;
  // The game stores the direction as 1 or 2, while Siguiente needs a step of +1 or -1.
  a.Sentido = v["SentidoJuego"].Entero() == 2 ? -1 : 1;
  a.PrimeraMano = v["PrimeraMano"].Entero();
  a.TurnoSalida = v["TurnoSalida"].Entero();
  a.CincoDobles = v["CincoDobles"].Entero();
  // The JSON list counts from 0 and the players from 1.
  for (int p = 1; p <= 4; ++p) a.TipoJuego[p] = v["TipoJuego"][p - 1].Entero();
  a.SistemaAnotacion = v["SistemaAnotacion"].Entero();
  a.EmpateSale = v["EmpateSale"].Entero();
  a.PuntosPartida = v["PuntosPartida"].Entero();
  a.Anota.PuntosGanador = v["PuntosGanador"].Entero();
  a.Anota.EmpateGana = v["EmpateGana"].Entero();
  return a;
}

}  // namespace

void RevisaLinea(const std::string& linea, Revision& r) {
  if (linea.find_first_not_of(" \t\r") == std::string::npos) return;
  // Taken before the count goes up, so it already carries this game's number. A line that cannot
  // be parsed does not use the number up, and the next game gets the same one.
  const std::string donde = "partida " + std::to_string(r.Partidas + 1);
  try {
    const Valor v = Lector(linea).Lee();
    // The simulator's closing summary is not a game and is not counted.
    if (v.Tiene("resumen")) return;
    ++r.Partidas;
    if (!v.Tiene("detalle")) throw std::runtime_error("sin detalle (falta --detalle)");
    Partida partida(LeeAjustes(v["ajustes"]));
    for (const Valor& m : v["detalle"].lista) {
      ++r.Manos;
      // r.Manos runs on across games, so the number in the message is the hand's place in the
      // whole input, not the one inside its game.
      const std::string enMano = donde + ", mano " + std::to_string(r.Manos);
      auto error = [&](const std::string& que) {
        if (!que.empty()) r.Errores.push_back(enMano + ": " + que);
      };
      Reparto reparto;
      for (int p = 1; p <= 4; ++p)
        for (int s = 1; s <= 7; ++s)
          reparto[p][s] = {m["reparto"][p - 1][s - 1][0].Entero(),
                           m["reparto"][p - 1][s - 1][1].Entero()};
      error(partida.EmpiezaMano(reparto, m["salidor"].Entero()));
      // Partida does not advance the number when a hand is repeated, so two hands in a row may
      // rightly carry the same one.
      if (m["mano"].Entero() != partida.NumMano())
        error("es la mano " + std::to_string(m["mano"].Entero()) + " y debía ser la " +
              std::to_string(partida.NumMano()));
      int n = 0;
      for (const Valor& j : m["jugadas"].lista) {
        ++n;
        ++r.Jugadas;
        const Movimiento mov{j[0].Entero(), {j[1].Entero(), j[2].Entero()}, j[3].Entero()};
        // A rejected move is not applied and the replay goes on, so one bad move can bring further
        // errors in the same hand.
        const std::string e = partida.Actual().Aplica(mov);
        if (!e.empty()) error("jugada " + std::to_string(n) + ": " + e);
      }
      Resultado res;
      res.Domino = m["fin"].texto == "domino";
      res.Repetida = m["repetida"].logico;
      res.Pareja = m["pareja"].Entero();
      res.Puntos = m["puntos"].Entero();
      res.Decenas = m["decenas"].Entero();
      // Compares the reported result with the replayed one; if the moves did not finish the hand,
      // that is the only thing it reports.
      error(partida.AcabaMano(res));
    }
    if (!partida.Acabada())
      r.Errores.push_back(donde + ": acaba sin que una pareja llegue a los puntos de la partida");
    // Only the winner of a hand adds points, so the pair that reaches the target is the one that
    // won the last hand.
    if (v["ganadora"].Entero() != partida.Ganadora())
      r.Errores.push_back(donde + ": gana la pareja " + std::to_string(v["ganadora"].Entero()) +
                          " y era la " + std::to_string(partida.Ganadora()));
    for (int k = 1; k <= 2; ++k)
      if (v["TotalPareja" + std::to_string(k)].Entero() != partida.Total(k))
        r.Errores.push_back(donde + ": el total de la pareja " + std::to_string(k) + " es " +
                            std::to_string(v["TotalPareja" + std::to_string(k)].Entero()) +
                            " y era " + std::to_string(partida.Total(k)));
  } catch (const std::exception& e) {
    // The rest of the line is dropped, but the hands and moves counted so far and their errors
    // stay in r.
    r.Errores.push_back(donde + ": línea que no se entiende: " + e.what());
  }
}

// Gives only how many errors there are; their texts stay in r.Errores. All the values are numbers,
// so nothing needs escaping.
std::string JsonRevision(const Revision& r) {
  return "{\"revision\":{\"partidas\":" + std::to_string(r.Partidas) +
         ",\"manos\":" + std::to_string(r.Manos) + ",\"jugadas\":" + std::to_string(r.Jugadas) +
         ",\"errores\":" + std::to_string(r.Errores.size()) + "}}";
}

}  // namespace reglas
