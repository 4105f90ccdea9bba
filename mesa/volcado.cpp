/*
 * Turns the global game record, plus the table's controls when a table exists, into one JSON
 * object. Each section function receives the same open Objeto and appends its own keys, so the
 * order of calls in VolcadoJson is the order of keys in the text. Sections that need the window
 * test MesaCreada before touching LaMesa, and leave their keys out or their object empty
 * otherwise. VuelcaEstado writes the finished text to disk.
 */
#include "mesa/volcado.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "base/json.h"
#include "core/estado.h"
#include "dialogos/mensaje.h"
#include "mesa/mesa.h"

namespace {

// The result already carries its quotes, so callers add none around it.
std::string Cadena(const std::string& s) { return CadenaJson(s); }

// Ties the braces to a scope: the constructor opens the object and the destructor closes it, even
// on an early return. Pass it by reference, since a copy would write a second closing brace.
class Objeto {
 public:
  explicit Objeto(std::ostringstream& o) : o_(o) { o_ << '{'; }
  ~Objeto() { o_ << '}'; }
  // Leaves the stream just after the colon, so the caller must write exactly one value before the
  // next field. The name goes out as given and must need no escaping.
  std::ostringstream& Campo(const char* nombre) {
    if (!primero_) o_ << ',';
    primero_ = false;
    o_ << '"' << nombre << "\":";
    return o_;
  }
  void Num(const char* n, long v) { Campo(n) << v; }
  void Log(const char* n, bool v) { Campo(n) << (v ? "true" : "false"); }
  void Txt(const char* n, const std::string& v) { Campo(n) << Cadena(v); }
  // Both bounds are included: Lista("Extremos", J.Extremos, 1, 2) writes two numbers. If desde is
  // above hasta the result is [].
  template <class T>
  void Lista(const char* n, const T* v, int desde, int hasta) {
    auto& o = Campo(n);
    o << '[';
    for (int i = desde; i <= hasta; ++i) o << (i > desde ? "," : "") << v[i];
    o << ']';
  }

 private:
  std::ostringstream& o_;
  bool primero_ = true;
};

// A custom pointer is given by its name, a standard one by the number of its type, also as text.
std::string NombrePuntero(const Puntero& p) {
  return p.Tipo == TipoPuntero::Propio ? p.Nombre : std::to_string(static_cast<int>(p.Tipo));
}

void Controles(std::ostringstream& o) {
  Objeto c(o);
  // Returning here still yields {}, because c closes its brace on the way out.
  if (!MesaCreada()) return;
  Mesa& m = LaMesa();
  for (const Control* k : m.Controles()) {
    auto& s = c.Campo(k->Nombre.c_str());
    s << "{\"visible\":" << (k->Visible ? "true" : "false") << ",\"x\":" << k->X
      << ",\"y\":" << k->Y << ",\"ancho\":" << k->Ancho << ",\"alto\":" << k->Alto
      << ",\"cursor\":" << Cadena(NombrePuntero(k->Cursor)) << '}';
  }
}

// La partida y las esperas del bucle.
void Partida(Objeto& r) {
  const RegistroJuego& J = Juego;
  r.Num("AnchoPantalla", J.AnchoPantalla);
  r.Num("AltoPantalla", J.AltoPantalla);
  r.Log("PantallaPequena", J.PantallaPequena);
  r.Log("PartidaPendiente", J.PartidaPendiente);
  r.Log("ManoEnCurso", J.ManoEnCurso);
  r.Num("NumMano", J.NumMano);
  r.Log("ManoAnotada", J.ManoAnotada);
  r.Num("NumJugada", J.NumJugada);
  r.Num("Salidor", J.Salidor);
  r.Num("JugadorActual", J.JugadorActual);
  r.Num("TotalPareja1", J.TotalPareja1);
  r.Num("TotalPareja2", J.TotalPareja2);
  r.Num("UltimaParejaGanadora", J.UltimaParejaGanadora);
  r.Lista("Extremos", J.Extremos, 1, 2);
  r.Lista("NumFichas", J.NumFichas, 1, 4);
  r.Log("EsperaContinuar", J.EsperaContinuar);
  // Without a table this key is absent, not empty.
  if (MesaCreada()) r.Txt("TextoContinuar", LaMesa().TextoContinuar);
  r.Num("Ayuda", TemaAyudaAbierto());
  r.Log("EsperaLado", J.EsperaLado);
  r.Log("EsperaSalidor", J.EsperaSalidor);
  r.Log("RespuestaSi", J.RespuestaSi);
}

void Ajustes(Objeto& r) {
  const RegistroJuego& J = Juego;
  r.Num("PausaJugadas", J.PausaJugadas);
  r.Num("FichasPuestas", J.FichasPuestas);
  r.Num("Sonido", J.Sonido);
  r.Num("Velocidad", J.Velocidad);
  r.Num("PuntosPartida", J.PuntosPartida);
  r.Lista("FichasJugador", J.FichasJugador, 1, 4);
  r.Lista("TipoJuego", J.TipoJuego, 1, 4);
  // Written by hand because Lista sends its elements unquoted.
  auto& s = r.Campo("Nombres");
  s << '[';
  for (int p = 1; p <= 4; ++p) s << (p > 1 ? "," : "") << Cadena(J.Nombres[p]);
  s << ']';
}

// Manos: [jugador][hueco] = [A, B, puesta]
void Manos(Objeto& r) {
  const RegistroJuego& J = Juego;
  auto& s = r.Campo("Fichas");
  s << '[';
  for (int p = 1; p <= 4; ++p) {
    s << (p > 1 ? "," : "") << '[';
    // The record is indexed field, slot, player, and the output turns that round: Fichas[1][3][2]
    // becomes the first number of the third triple in the second list.
    for (int h = 1; h <= 7; ++h)
      s << (h > 1 ? "," : "") << '[' << J.Fichas[1][h][p] << ',' << J.Fichas[2][h][p] << ','
        << J.Fichas[3][h][p] << ']';
    s << ']';
  }
  s << ']';
}

void Jugadas(Objeto& r) {
  const RegistroJuego& J = Juego;
  auto& s = r.Campo("Jugadas");
  s << '[';
  // Entry 0 is skipped, so the last usable index is size - 1. With NumJugada 5 and four entries, n
  // is 3; with an empty list n is -1 and the loop does not run.
  const int n = std::min<int>(J.NumJugada, static_cast<int>(J.Jugadas.size()) - 1);
  for (int k = 1; k <= n; ++k) {
    const Jugada& j = J.Jugadas[static_cast<std::size_t>(k)];
    s << (k > 1 ? "," : "") << '[' << j.Jugador << ',' << j.FichaA << ',' << j.FichaB << ','
      << j.Lado << ',' << j.X << ',' << j.Y << ',' << j.Ancho << ',' << j.Alto << ','
      << j.Dibujo << ']';
  }
  s << ']';
}

void Historial(Objeto& r) {
  const RegistroJuego& J = Juego;
  auto& s = r.Campo("HistorialManos");
  s << '[';
  // Same limit as in Jugadas: the hand counter may run ahead of the stored entries, and only those
  // that exist are read.
  const int n = std::min<int>(J.NumMano, static_cast<int>(J.HistorialManos.size()) - 1);
  for (int k = 1; k <= n; ++k) {
    const RegistroMano& h = J.HistorialManos[static_cast<std::size_t>(k)];
    s << (k > 1 ? "," : "") << '[' << Cadena(h.NombreSalidor) << ',' << h.PuntosP1 << ','
      << h.DecenasP1 << ',' << h.PuntosP2 << ',' << h.DecenasP2 << ']';
  }
  s << ']';
}

// La caja de mensaje abierta: sus textos y su alto, o null.
void Mensaje(Objeto& r) {
  auto& s = r.Campo("Mensaje");
  Ventana* caja = CajaMensaje();
  if (!caja) {
    s << "null";
    return;
  }
  s << '{';
  bool primero = true;
  for (const Control* k : caja->Controles()) {
    // Only text boxes are listed, each as a key with its text; other controls in the window are
    // passed over.
    if (const auto* t = dynamic_cast<const CajaTexto*>(k)) {
      s << (primero ? "" : ",") << Cadena(t->Nombre) << ':' << Cadena(t->Texto);
      primero = false;
    }
  }
  // This height belongs to the window itself. The comma depends on primero, as a box with no text
  // controls would otherwise start with one.
  s << (primero ? "" : ",") << "\"alto\":" << caja->Alto << '}';
}

// Ratón, punteros y el triángulo del reparto a mano.
void Raton(Objeto& r) {
  const RegistroJuego& J = Juego;
  r.Num("ModoRaton", J.ModoRaton);
  // An empty name means no modal window is open.
  r.Txt("Modal", VentanaModal() ? VentanaModal()->Nombre : "");
  // El puntero que se ve (el que sale en una captura) y el de la mesa.
  r.Txt("Puntero", NombrePuntero(PunteroVisible()));
  if (MesaCreada()) r.Txt("CursorMesa", NombrePuntero(LaMesa().Cursor));
  r.Log("ArrastreReparto", J.ArrastreReparto);
  r.Log("ArrastreOrden", J.ArrastreOrden);
  // Fila p, columnas 0..p; 1 = la ficha está.
  auto& s = r.Campo("Rejilla");
  s << '[';
  for (int p = 0; p <= 6; ++p) {
    s << (p ? "," : "") << '"';
    // The column is the first index and the row the second. Row 2 reads Rejilla[0][2],
    // Rejilla[1][2] and Rejilla[2][2], giving three characters.
    for (int q = 0; q <= p; ++q) s << (J.Rejilla[q][p] ? '1' : '0');
    s << '"';
  }
  s << ']';
}

// El teclado: la ficha elegida, la celda del triángulo y la mano señalada.
void Teclado(Objeto& r) {
  const RegistroJuego& J = Juego;
  r.Num("FichaTeclado", J.FichaTeclado);
  r.Num("FichaPulsada", J.FichaPulsada);
  r.Num("FilaTeclado", J.FilaTeclado);
  r.Num("ColumnaTeclado", J.ColumnaTeclado);
  r.Num("ManoTeclado", J.ManoTeclado);
  r.Log("MarcaTeclado", J.MarcaTeclado);
}

// Tutor (la jugada que aconsejó y el nivel, que no debe tocar) y los modos de
// la mano de la persona.
void TutorYModos(Objeto& r) {
  const RegistroJuego& J = Juego;
  r.Log("PeticionTutor", J.PeticionTutor);
  r.Lista("Nivel", J.Nivel, 1, 4);
  r.Num("JugadaA", J.JugadaA);
  r.Num("JugadaB", J.JugadaB);
  r.Num("JugadaLado", J.JugadaLado);
  r.Num("NumOpciones", J.NumOpciones);
  r.Log("ModoOrdenar", J.ModoOrdenar);
  r.Log("ModoGirar", J.ModoGirar);
  r.Log("RepartoManual", J.RepartoManual);
  r.Log("JugadaManual", J.JugadaManual);
  r.Log("EsperaTurno", J.EsperaTurno);
}

// La grabadora y su lista, y la pista mostrada.
void Grabadora(Objeto& r) {
  const RegistroJuego& J = Juego;
  r.Log("RevisionFinal", J.RevisionFinal);
  r.Num("FinGrabacion", J.FinGrabacion);
  r.Log("ListaGrabadoraVisible", J.ListaGrabadoraVisible);
  r.Num("LineaGrabadora", J.LineaGrabadora);
  r.Num("PistaMostrada", J.PistaMostrada);
  // Without a table the dump keeps the fields above but lacks LineasGrabadora and
  // LineaSeleccionada.
  if (!MesaCreada()) return;
  const Lista& l = LaMesa().Lis_Grabadora;
  auto& s = r.Campo("LineasGrabadora");
  s << '[';
  // List lines count from 0, unlike the players, slots and moves above.
  for (int i = 0; i < l.NumLineas(); ++i) s << (i ? "," : "") << Cadena(l.Linea(i));
  s << ']';
  r.Num("LineaSeleccionada", l.Seleccionada());
}

}  // namespace

std::string VolcadoJson() {
  std::ostringstream o;
  {
    // The inner block matters: r must be destroyed before o.str() is read, or the final brace
    // would be missing.
    Objeto r(o);
    Partida(r);
    Ajustes(r);
    Manos(r);
    Jugadas(r);
    Historial(r);
    Mensaje(r);
    Raton(r);
    Teclado(r);
    TutorYModos(r);
    Grabadora(r);
    // Profundidad de la pila en el momento del volcado: una partida nueva
    // pedida en una espera no debe dejar la anterior debajo.
    r.Num("Pila", static_cast<long>(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) & 0xFFFFFFF));
    // Campo writes the key and Controles supplies its value as a nested object, closed before r
    // closes its own.
    Controles(r.Campo("Controles"));
  }
  return o.str();
}

bool VuelcaEstado(const std::string& fichero) {
  // An existing file is replaced whole, so a shorter dump leaves no tail of the previous one.
  std::ofstream f(fichero, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f << VolcadoJson() << '\n';
  return static_cast<bool>(f);
}
