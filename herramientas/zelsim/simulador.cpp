/*
 * Plays whole games by running the game's own loop over the global register Juego, with a
 * presentation that answers its waits at once. JuegaPartidas prepares the register, applies the
 * settings, keeps the result as a base and goes back to it before each game. While a game runs,
 * the loop calls back into PresSimulador, which counts hands, gathers their detail and runs the
 * checks if asked. A failed check throws Violacion, which crosses the loop and leaves
 * JuegaPartidas once Pres has been put back. Juego and Pres are shared by all of this, so two
 * simulations cannot run at the same time.
 */
#include "herramientas/zelsim/simulador.h"

#include <bit>
#include <chrono>
#include <cstring>
#include <map>

#include "core/azar.h"
#include "core/bucle.h"
#include "core/estado.h"
#include "core/final.h"
#include "core/ini.h"
#include "core/limpio.h"
#include "core/presentacion.h"
#include "herramientas/zelsim/json.h"
#include "mesa/logica/grabadora.h"
#include "reglas/jugadas.h"
#include "reglas/posiciones.h"

namespace {

// The pointer leads to a scalar or to the start of a five-element array; porJugador tells which,
// and so whether PonAjuste writes to element 0 or to elements 1 to 4.
struct Ajuste {
  Entero* campo;  // escalar o [5]
  bool porJugador;
};

// Los ajustes que se pueden dar; sus límites, los de la lectura del fichero.
std::map<std::string, Ajuste> TablaAjustes() {
  // The pointers lead into the global register itself, so a write through the table takes effect
  // at once.
  RegistroJuego& J = Juego;
  return {
      {"PausaJugadas", {&J.PausaJugadas, false}},
      {"FichasPuestas", {&J.FichasPuestas, false}},
      {"SentidoJuego", {&J.SentidoJuego, false}},
      {"Sonido", {&J.Sonido, false}},
      {"InfoBotones", {&J.InfoBotones, false}},
      {"CincoDobles", {&J.CincoDobles, false}},
      {"SistemaReparto", {&J.SistemaReparto, false}},
      {"PrimeraMano", {&J.PrimeraMano, false}},
      {"SistemaAnotacion", {&J.SistemaAnotacion, false}},
      {"PuntosGanador", {&J.PuntosGanador, false}},
      {"EmpateGana", {&J.EmpateGana, false}},
      {"EmpateSale", {&J.EmpateSale, false}},
      {"TurnoSalida", {&J.TurnoSalida, false}},
      {"Velocidad", {&J.Velocidad, false}},
      {"PuntosPartida", {&J.PuntosPartida, false}},
      {"FichasJugador", {J.FichasJugador, true}},
      {"TipoJuego", {J.TipoJuego, true}},
      {"Nivel", {J.Nivel, true}},
  };
}

// Accepts the text if strtol consumes it to the end: "12x" stops at the x and fails. An
// overflowing number comes back as the largest or smallest long, so callers must check the range
// before narrowing v.
bool LeeNumero(const std::string& t, long& v) {
  if (t.empty()) return false;
  char* fin = nullptr;
  v = std::strtol(t.c_str(), &fin, 10);
  return *fin == '\0';
}

std::string Num(int v) { return std::to_string(v); }

// Una mano entera en JSON: número, salidor, las cuatro manos como se
// repartieron (huecos 1 a 7), las jugadas como se anotaron y el resultado.
std::string JsonMano(const std::string& reparto) {
  const RegistroJuego& J = Juego;
  std::string t = "{\"mano\":" + Num(J.NumMano) + ",\"salidor\":" + Num(J.Salidor) +
                  ",\"reparto\":" + reparto + ",\"jugadas\":[";
  // Plays are numbered from 1 to NumJugada inclusive, and those that put no tile down are written
  // as well.
  for (int n = 1; n <= J.NumJugada; ++n) {
    const Jugada& r = J.Jugadas[static_cast<std::size_t>(n)];
    t += (n > 1 ? ",[" : "[") + Num(r.Jugador) + "," + Num(r.FichaA) + "," + Num(r.FichaB) + "," +
         Num(r.Lado) + "]";
  }
  // The object is left open on purpose: the result is not added here, and
  // PresSimulador::EsperaEventos appends it together with the closing brace.
  return t + "]";
}

// Fichas is indexed by half (1 or 2), slot and player. The output turns that round: four players,
// each with seven [a,b] pairs in slot order, including tiles already placed.
std::string JsonReparto() {
  const RegistroJuego& J = Juego;
  std::string t = "[";
  for (int p = 1; p <= 4; ++p) {
    t += p > 1 ? ",[" : "[";
    for (int s = 1; s <= 7; ++s)
      t += (s > 1 ? ",[" : "[") + Num(J.Fichas[1][s][p]) + "," + Num(J.Fichas[2][s][p]) + "]";
    t += "]";
  }
  return t + "]";
}

std::string JsonAjustes() {
  const RegistroJuego& J = Juego;
  std::string tipos;
  for (int p = 1; p <= 4; ++p) tipos += (p > 1 ? "," : "") + Num(J.TipoJuego[p]);
  return "{\"SentidoJuego\":" + Num(J.SentidoJuego) + ",\"PrimeraMano\":" + Num(J.PrimeraMano) +
         ",\"TurnoSalida\":" + Num(J.TurnoSalida) + ",\"CincoDobles\":" + Num(J.CincoDobles) +
         ",\"TipoJuego\":[" + tipos + "],\"SistemaAnotacion\":" + Num(J.SistemaAnotacion) +
         ",\"PuntosGanador\":" + Num(J.PuntosGanador) + ",\"EmpateGana\":" + Num(J.EmpateGana) +
         ",\"EmpateSale\":" + Num(J.EmpateSale) + ",\"PuntosPartida\":" + Num(J.PuntosPartida) + "}";
}

// Presentación del simulador: la de sin mesa, que además comprueba el estado
// si se le pide y apunta cada mano con detalle.
struct PresSimulador : PresSinMesa {
  bool verifica = false;
  bool detalle = false;
  // Runs on through all the games; JuegaPartidas subtracts its earlier value to get the hands of
  // one game.
  long manos = 0;
  double reloj = 0;
  // Con detalle: la mano en juego, desde su reparto, y las ya terminadas.
  std::string reparto, manoAcabada;
  // Finished hands of the current game, emptied by JuegaPartidas before the next one starts.
  std::vector<std::string> detalles;
  // Simulated clock: it moves forward 0.013 each time it is asked, so what the loop sees depends
  // on the number of queries and not on the speed of the machine.
  double Reloj() override { return reloj += 0.013; }
  void EsperaEventos() override {
    // La espera de Continuar tras la mano: el resultado ya está decidido.
    if (!manoAcabada.empty() && !Juego.ManoEnCurso) {
      const ResultadoMano& r = UltimoResultado;
      detalles.push_back(manoAcabada + ",\"fin\":\"" + (r.Domino ? "domino" : "cierre") +
                         "\",\"pareja\":" + Num(r.Pareja) + ",\"puntos\":" + Num(r.Puntos) +
                         ",\"decenas\":" + Num(r.Decenas) +
                         ",\"repetida\":" + (r.Repetida ? "true" : "false") + "}");
      // Emptying the text marks the hand as delivered; otherwise another wait before the next hand
      // would add it again.
      manoAcabada.clear();
    }
    // The base version must still run, with or without detail, because it clears the flags the
    // loop is waiting on.
    PresSinMesa::EsperaEventos();
  }
  void JugadaHecha() override {
    // Tras la salida las manos siguen en el orden del reparto: solo cambian
    // las marcas de puesta.
    if (detalle && Juego.NumJugada == 1) reparto = JsonReparto();
    if (verifica) VerificaJugada();
  }
  void ManoDecidida() override {
    ++manos;
    // Takes the deal saved at the first play and the plays made since; the result follows in
    // EsperaEventos.
    if (detalle) manoAcabada = JsonMano(reparto);
    // Takes the hand back and replays it on the live register, so it has to leave everything as it
    // was for the loop to go on.
    if (verifica) VerificaIdaYVuelta();
  }
};

}  // namespace

// Answers whatever the loop is waiting for by writing the reply and lowering the matching flag, as
// a person at the table would do with the mouse.
void PresSinMesa::EsperaEventos() {
  Juego.EsperaContinuar = false;
  if (Juego.EsperaLado) {
    // When the tile fits at both ends, side 1 is the fixed answer.
    Juego.JugadaLado = 1;
    Juego.EsperaLado = false;
  }
  if (Juego.EsperaSalidor) {
    // The turn comes from the hand number: hands 1, 2, 3 and 4 give players 2, 3, 4 and 1.
    Juego.JugadorRaton = static_cast<Entero>(Juego.NumMano % 4 + 1);
    Juego.EsperaSalidor = false;
  }
}

void PresSinMesa::Mensaje(const std::string& titulo, const std::string&, int, int tipo) {
  // Type 2 is the one that expects a reply; others leave RespuestaSi alone. The question to refuse
  // is recognised by its exact title, so a change to that text elsewhere would turn the answer
  // into yes.
  if (tipo == 2) Juego.RespuestaSi = titulo != "Histórico de partidas jugadas";
}

void PonPresupuestos(const int (&muestras)[5]) {
  // Seats are 1 to 4; muestras[0] is not used.
  for (int i = 1; i <= 4; ++i) PresupuestoAsiento[i] = Presupuesto{muestras[i], 0, nullptr};
}

namespace {

std::string Ficha(int a, int b) { return std::to_string(a) + "-" + std::to_string(b); }

}  // namespace

void PreparaRegistro(int ancho, int alto) {
  // Wipes the whole register, history and settings included, so this has to come before any
  // PonAjuste.
  Juego = RegistroJuego{};
  AjustesPorDefecto();
  // Partners sit opposite: 1 with 3 and 2 with 4. Element 0 is filler, since players count from 1.
  const Entero comp[5] = {0, 3, 4, 1, 2};
  std::memcpy(Juego.Companero, comp, sizeof comp);
  Juego.Sentido = Juego.SentidoJuego == 2 ? -1 : 1;
  Juego.SaltoLinea = "\r\n";
  // Throwaway presentation whose one job is to report the requested table size while the positions
  // are worked out.
  struct Tamano : Presentacion {
    int w, h;
    void TamanoPantalla(int& a, int& b) override { a = w, b = h; }
  } tam;
  tam.w = ancho;
  tam.h = alto;
  Presentacion* antes = Pres;
  Pres = &tam;
  CalculaPosiciones();
  // tam dies on return, so Pres must stop pointing to it here.
  Pres = antes;
}

// Names and player class are handled apart, before the table, because they are not looked up in
// it. The other settings go through TablaAjustes and the limits of LimitesAjuste. Unknown names, a
// wrong number of values or a value out of range throw ErrorEntrada.
void PonAjuste(const std::string& nombre, const std::vector<std::string>& valores) {
  if (nombre == "Nombres") {
    if (valores.size() != 4) throw ErrorEntrada("Nombres necesita cuatro nombres");
    for (int i = 1; i <= 4; ++i) Juego.Nombres[i] = NormalizaNombre(valores[i - 1]);
    return;
  }
  if (nombre == "ClaseJugador") {
    // Qué jugador automático juega cada silla: 1 ve todas las fichas, 2
    // juega limpio.
    if (valores.size() != 4 && valores.size() != 1)
      throw ErrorEntrada("el ajuste ClaseJugador lleva uno o cuatro valores");
    for (int i = 1; i <= 4; ++i) {
      long v;
      // A single value serves all four seats; with four, seat i takes value i - 1.
      const std::string& t = valores[valores.size() == 1 ? 0 : static_cast<std::size_t>(i - 1)];
      if (!LeeNumero(t, v) || v < 1 || v > 2)
        throw ErrorEntrada("valor no válido para ClaseJugador: " + t + " (1 o 2)");
      Juego.ClaseJugador[i] = static_cast<Entero>(v);
    }
    return;
  }
  const auto tabla = TablaAjustes();
  const auto it = tabla.find(nombre);
  if (it == tabla.end()) throw ErrorEntrada("ajuste desconocido: " + nombre);
  const Ajuste& a = it->second;
  int minimo = 0, maximo = 0;
  LimitesAjuste(nombre, minimo, maximo);
  // El reparto manual pide una persona.
  if (nombre == "SistemaReparto") maximo = 1;
  const std::size_t n = a.porJugador ? 4 : 1;
  // A per-player setting also takes one value, which is repeated for the four seats; a scalar
  // takes exactly one.
  if (valores.size() != n && !(a.porJugador && valores.size() == 1))
    throw ErrorEntrada("el ajuste " + nombre + " lleva " + (n == 4 ? "uno o cuatro valores" : "un valor"));
  for (std::size_t k = 0; k < n; ++k) {
    long v;
    const std::string& t = valores[valores.size() == 1 ? 0 : k];
    if (!LeeNumero(t, v) || v < minimo || v > maximo)
      throw ErrorEntrada("valor no válido para " + nombre + ": " + t + " (de " +
                         std::to_string(minimo) + " a " + std::to_string(maximo) + ")");
    // The range was checked as long, before narrowing. Per-player arrays start at 1, so k = 0 goes
    // to campo[1], while a scalar is always campo[0].
    a.campo[a.porJugador ? k + 1 : 0] = static_cast<Entero>(v);
  }
  // Sentido is derived from SentidoJuego and must follow it: 2 gives -1, anything else gives 1.
  if (nombre == "SentidoJuego") Juego.Sentido = Juego.SentidoJuego == 2 ? -1 : 1;
}

// Rebuilds the state from two sources, the hands and the list of plays, and compares them with
// each other and with the stored counters. The first mismatch throws Violacion.
void VerificaEstado() {
  const RegistroJuego& J = Juego;
  // Por número de ficha: cuántas veces está, de quién es y si está puesta.
  int vista[28] = {}, dueno[28] = {};
  bool puesta[28] = {};
  int puestas = 0;
  for (int i = 1; i <= 4; ++i) {
    int enMano = 0;
    for (int s = 1; s <= 7; ++s) {
      const int a = J.Fichas[1][s][i], b = J.Fichas[2][s][i];
      // Both halves must be valid before NumeroFicha, whose result indexes the arrays of 28.
      if (!EsPinta(a) || !EsPinta(b))
        throw Violacion("hueco " + std::to_string(s) + " del jugador " + std::to_string(i) +
                        " sin ficha válida");
      const int t = NumeroFicha(a, b);
      ++vista[t];
      dueno[t] = i;
      puesta[t] = J.Fichas[3][s][i] != 0;
      if (puesta[t])
        ++puestas;
      else
        ++enMano;
    }
    if (enMano != J.NumFichas[i])
      throw Violacion("NumFichas del jugador " + std::to_string(i) + " es " +
                      std::to_string(J.NumFichas[i]) + " y tiene " + std::to_string(enMano));
  }
  // The pairs with b <= a are 1 + 2 + ... + 7 = 28, the full set. Exactly one copy of each rules
  // out both duplicates and missing tiles.
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= a; ++b)
      if (vista[NumeroFicha(a, b)] != 1)
        throw Violacion("la ficha " + Ficha(a, b) + " está " +
                        std::to_string(vista[NumeroFicha(a, b)]) + " veces");
  int porLado[3] = {}, fichas = 0;
  int ultimo[3] = {SinPinta, SinPinta, SinPinta};
  for (int n = 1; n <= J.NumJugada; ++n) {
    const Jugada& r = J.Jugadas[static_cast<std::size_t>(n)];
    // A play without a side put no tile down, so it counts neither as a tile nor towards an end.
    if (r.Lado == SinPinta) continue;
    if (r.Lado != 1 && r.Lado != 2) throw Violacion("jugada " + std::to_string(n) + " sin lado");
    ++porLado[r.Lado];
    ++fichas;
    // FichaB is the half left facing outwards, so the last one on a side is the open end there.
    ultimo[r.Lado] = r.FichaB;
    // La ficha de la jugada está puesta en la mano de quien la jugó.
    const bool valida = EsPinta(r.FichaA) && EsPinta(r.FichaB);
    const int t = valida ? NumeroFicha(r.FichaA, r.FichaB) : 0;
    if (!valida || dueno[t] != r.Jugador || !puesta[t])
      throw Violacion("la ficha " + Ficha(r.FichaA, r.FichaB) + " de la jugada " +
                      std::to_string(n) + " no está puesta en la mano del jugador " +
                      std::to_string(r.Jugador));
  }
  // Looks from the other direction: the tiles marked as placed in the hands must be as many as the
  // plays that have a side.
  if (fichas != puestas)
    throw Violacion(std::to_string(puestas) + " fichas puestas y " + std::to_string(fichas) +
                    " jugadas con ficha");
  for (int l = 1; l <= 2; ++l)
    if (porLado[l] != J.FichasExtremo[l])
      throw Violacion("FichasExtremo(" + std::to_string(l) + ") no cuadra con las jugadas");
  if (J.NumJugada >= 1) {
    // With nothing on side 2, that end is still the other half of the opening tile: opening with
    // 6-5 on side 1 leaves ends 5 and 6.
    if (ultimo[2] == SinPinta) ultimo[2] = J.Jugadas[1].FichaA;
    for (int l = 1; l <= 2; ++l)
      if (J.Extremos[l] != ultimo[l])
        throw Violacion("Extremos(" + std::to_string(l) + ") es " + std::to_string(J.Extremos[l]) +
                        " y la línea acaba en " + std::to_string(ultimo[l]));
  }
  // El recuento que lleva cada jugada es el que sale de las manos.
  const RecuentoFichas llevado = Juego.Recuento;
  // This overwrites Juego.Recuento, which is why the carried value was copied first. If both agree
  // the register ends up unchanged; if not, the check throws.
  RecuentaFichas();
  if (!(Juego.Recuento == llevado))
    throw Violacion("el recuento de fichas no cuadra con las manos");
}

void VerificaJugada() {
  const RegistroJuego& J = Juego;
  // Before the first play, or with a number beyond the list, there is no record to look at.
  if (J.NumJugada < 1 || J.NumJugada >= static_cast<int>(J.Jugadas.size())) return;
  const Jugada& r = J.Jugadas[static_cast<std::size_t>(J.NumJugada)];
  const int j = r.Jugador;
  if (j < 1 || j > 4) throw Violacion("jugada " + std::to_string(J.NumJugada) + " sin jugador");
  // La mano de quien ha jugado, la única que la jugada cambia.
  int enMano = 0;
  bool esta = false;
  std::uint32_t mano = 0, mesa = 0;
  for (int s = 1; s <= 7; ++s) {
    const int a = J.Fichas[1][s][j], b = J.Fichas[2][s][j];
    if (!EsPinta(a) || !EsPinta(b))
      throw Violacion("hueco " + std::to_string(s) + " del jugador " + std::to_string(j) +
                      " sin ficha válida");
    // One bit per tile number, 0 to 27, so a hand fits in 32 bits and can be compared with the
    // recount in one go.
    const std::uint32_t bit = 1u << NumeroFicha(a, b);
    if (J.Fichas[3][s][j] == 0) {
      ++enMano;
      mano |= bit;
    } else {
      mesa |= bit;
      // The record may hold the tile turned round with respect to the hand, so both orders count
      // as a match.
      esta = esta || (a == r.FichaA && b == r.FichaB) || (a == r.FichaB && b == r.FichaA);
    }
  }
  if (enMano != J.NumFichas[j])
    throw Violacion("NumFichas del jugador " + std::to_string(j) + " es " +
                    std::to_string(J.NumFichas[j]) + " y tiene " + std::to_string(enMano));
  if (r.Lado != SinPinta) {
    if (r.Lado != 1 && r.Lado != 2)
      throw Violacion("jugada " + std::to_string(J.NumJugada) + " sin lado");
    if (!esta)
      throw Violacion("la ficha " + Ficha(r.FichaA, r.FichaB) + " de la jugada " +
                      std::to_string(J.NumJugada) + " no está puesta en la mano del jugador " +
                      std::to_string(j));
    if (J.Extremos[r.Lado] != r.FichaB)
      throw Violacion("Extremos(" + std::to_string(r.Lado) + ") es " +
                      std::to_string(J.Extremos[r.Lado]) + " y la línea acaba en " +
                      std::to_string(r.FichaB));
  }
  // Mesa has one bit per placed tile, so its number of set bits must equal the tiles on both
  // sides: 5 and 3 need 8 bits.
  const int puestas = std::popcount(J.Recuento.Mesa);
  if (puestas != J.FichasExtremo[1] + J.FichasExtremo[2])
    throw Violacion(std::to_string(puestas) + " fichas puestas y " +
                    std::to_string(J.FichasExtremo[1] + J.FichasExtremo[2]) +
                    " jugadas con ficha");
  // The hand must match bit for bit, but Mesa also holds the other players' tiles, so it need only
  // contain this player's.
  if (J.Recuento.Mano[j] != mano || (J.Recuento.Mesa & mesa) != mesa)
    throw Violacion("el recuento de fichas del jugador " + std::to_string(j) +
                    " no cuadra con su mano");
}

// Takes a snapshot, steps the recorder back to the start and forward again, then compares.
// Checking the state first means that a later mismatch points to the recorder and not to a hand
// that was already wrong.
void VerificaIdaYVuelta() {
  VerificaEstado();
  // Lo que retroceder y avanzar debe dejar igual.
  struct Foto {
    Entero Fichas[4][8][5], NumFichas[5], Extremos[3], FichasExtremo[3];
    Entero DireccionExtremo[3], ExtremoX[3], ExtremoY[3], SaberPalo[7][5];
    Entero NumJugada, JugadorActual;
    RecuentoFichas Recuento;
    bool operator==(const Foto&) const = default;
  };
  auto toma = [] {
    const RegistroJuego& J = Juego;
    // f starts uninitialised and the comparison covers all its members, so a field added to Foto
    // must be copied here too. The memcpy sizes come from Foto, whose array dimensions must match
    // those of the register.
    Foto f;
    std::memcpy(f.Fichas, J.Fichas, sizeof f.Fichas);
    std::memcpy(f.NumFichas, J.NumFichas, sizeof f.NumFichas);
    std::memcpy(f.Extremos, J.Extremos, sizeof f.Extremos);
    std::memcpy(f.FichasExtremo, J.FichasExtremo, sizeof f.FichasExtremo);
    std::memcpy(f.DireccionExtremo, J.DireccionExtremo, sizeof f.DireccionExtremo);
    std::memcpy(f.ExtremoX, J.ExtremoX, sizeof f.ExtremoX);
    std::memcpy(f.ExtremoY, J.ExtremoY, sizeof f.ExtremoY);
    std::memcpy(f.SaberPalo, J.SaberPalo, sizeof f.SaberPalo);
    f.NumJugada = J.NumJugada;
    f.JugadorActual = J.JugadorActual;
    f.Recuento = J.Recuento;
    return f;
  };
  const Foto antes = toma();
  // La copia conserva su memoria de una mano a otra.
  static std::vector<Jugada> jugadas;
  jugadas = Juego.Jugadas;
  const int ultima = Juego.NumJugada;
  // Los pasos de la grabadora, como con la lista encendida al final de la
  // mano; lo que ella apunta para su lista y para Continuar se deja como
  // estaba, que el bucle sigue.
  const Entero finGrabacion = Juego.FinGrabacion, linea = Juego.LineaGrabadora;
  const bool esperaContinuar = Juego.EsperaContinuar;
  // Paired with TurnoAnterior after the replay: the snapshot includes the current player, so the
  // two must cancel out.
  TurnoSiguiente();
  Juego.FinGrabacion = Juego.NumJugada;
  while (Juego.NumJugada > 1) RetrocedeJugada();
  // Back at play 1 no tile should be on the table, so the four players must hold their seven
  // again.
  for (int i = 1; i <= 4; ++i)
    if (Juego.NumFichas[i] != 7)
      throw Violacion("tras retroceder la mano el jugador " + std::to_string(i) + " tiene " +
                      std::to_string(Juego.NumFichas[i]) + " fichas");
  while (Juego.NumJugada <= ultima) {
    const int n = Juego.NumJugada;
    AvanzaJugada();
    // Without this check a recorder that stands still would keep the loop running for ever.
    if (Juego.NumJugada == n)
      throw Violacion("la grabadora no avanza desde la jugada " + std::to_string(n));
  }
  // The loop ends with NumJugada past ultima while the snapshot holds ultima itself, so this step
  // back has to come before the comparison.
  TurnoAnterior();
  Juego.FinGrabacion = finGrabacion;
  Juego.LineaGrabadora = linea;
  Juego.EsperaContinuar = esperaContinuar;
  // The list of plays is compared as well, since stepping through the hand could have rewritten a
  // record.
  if (!(toma() == antes) || Juego.Jugadas != jugadas)
    throw Violacion("retroceder y avanzar la mano no la deja igual");
}

ResumenPartidas JuegaPartidas(const OpcionesPartidas& o, std::ostream* salida) {
  PreparaRegistro();
  // Applied in the order given, so if a name is repeated the last one wins.
  for (const auto& [nombre, valores] : o.Ajustes) PonAjuste(nombre, valores);
  // Runs after the settings and overrides them: a seat set to 2 keeps it and any other value
  // becomes 1.
  for (int i = 1; i <= 4; ++i) Juego.TipoJuego[i] = Juego.TipoJuego[i] == 2 ? 2 : 1;
  // Also fixed after the settings, so a Velocidad given among them has no effect.
  Juego.Velocidad = 100;
  // El histórico de manos no va en la copia de cada partida: la partida
  // nueva lo vacía, y copiarlo costaba más que una mano.
  RegistroJuego base = Juego;
  base.HistorialManos.clear();

  PonPresupuestos(o.Muestras);
  PresSimulador pres;
  pres.verifica = o.Verifica;
  pres.detalle = o.Detalle;
  Presentacion* antes = Pres;
  Pres = &pres;
  // Seeded once for the whole run, not again for each game.
  PonSemillaBase(o.Semilla);
  ResumenPartidas r;
  std::string linea;
  const auto t0 = std::chrono::steady_clock::now();
  try {
    for (long k = 1; k <= o.Partidas; ++k) {
      const long manosAntes = pres.manos;
      // Cada partida parte de los mismos ajustes, como tras pulsar Nueva.
      std::vector<RegistroMano> manos;
      // The history is set aside, the base with its empty history is copied over the register, and
      // the old vector goes back in with its memory ready for reuse.
      manos.swap(Juego.HistorialManos);
      Juego = base;
      Juego.HistorialManos.swap(manos);
      pres.detalles.clear();
      // Runs the whole game and returns when it is over; the callbacks of pres, and any Violacion
      // they throw, happen inside this call.
      ComienzaPartida();
      const int g = Juego.UltimaParejaGanadora;
      ++r.Partidas;
      // A game whose winner is neither 1 nor 2 still counts as played, so the two totals may add
      // up to less than Partidas.
      if (g == 1 || g == 2) ++r.Ganadas[g];
      if (salida) {
        // La línea se escribe sobre la de la partida anterior, sin textos
        // intermedios.
        std::string& l = linea;
        l = "{\"partida\":";
        AnadeNumero(l, k);
        l += ",\"manos\":[";
        // Hands in the history count from 1, so the vector must reach index NumMano.
        for (int m = 1; m <= Juego.NumMano; ++m) {
          const RegistroMano& h = Juego.HistorialManos[static_cast<std::size_t>(m)];
          if (m > 1) l += ',';
          l += "{\"NombreSalidor\":";
          AnadeCadenaJson(l, h.NombreSalidor);
          l += ",\"PuntosP1\":";
          AnadeNumero(l, h.PuntosP1);
          l += ",\"DecenasP1\":";
          AnadeNumero(l, h.DecenasP1);
          l += ",\"PuntosP2\":";
          AnadeNumero(l, h.PuntosP2);
          l += ",\"DecenasP2\":";
          AnadeNumero(l, h.DecenasP2);
          l += '}';
        }
        l += "],\"manos_jugadas\":";
        // Comes from the calls to ManoDecidida and not from NumMano: a total of 108 before the
        // game and 120 after it gives 12.
        AnadeNumero(l, pres.manos - manosAntes);
        l += ",\"ganadora\":";
        AnadeNumero(l, g);
        l += ",\"TotalPareja1\":";
        AnadeNumero(l, Juego.TotalPareja1);
        l += ",\"TotalPareja2\":";
        AnadeNumero(l, Juego.TotalPareja2);
        if (o.Detalle) {
          l += ",\"ajustes\":" + JsonAjustes() + ",\"detalle\":[";
          // This k hides the game number of the outer loop, which is already written in the line.
          for (std::size_t k = 0; k < pres.detalles.size(); ++k)
            l += (k ? "," : "") + pres.detalles[k];
          l += "]";
        }
        l += "}\n";
        *salida << l;
      }
    }
  } catch (...) {
    // pres is local, so Pres must be put back before the exception destroys it; the caller still
    // receives the original error.
    Pres = antes;
    throw;
  }
  Pres = antes;
  r.Manos = pres.manos;
  // The time covers the games and the writing of their lines, but not the preparation of the
  // register.
  r.Segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

std::string JsonResumen(const ResumenPartidas& r) {
  // A run too short to measure would divide by zero, so the rates use a tiny time instead, while
  // the seconds printed remain the measured ones. With 1000 games in 2 seconds the rate is 500.0.
  const double s = r.Segundos > 0 ? r.Segundos : 1e-9;
  char b[256];
  std::snprintf(b, sizeof b,
                "{\"resumen\":{\"partidas\":%ld,\"manos\":%ld,\"ganadas_pareja1\":%ld,"
                "\"ganadas_pareja2\":%ld,\"segundos\":%.3f,\"partidas_por_segundo\":%.1f,"
                "\"manos_por_segundo\":%.1f}}",
                r.Partidas, r.Manos, r.Ganadas[1], r.Ganadas[2], r.Segundos,
                static_cast<double>(r.Partidas) / s, static_cast<double>(r.Manos) / s);
  return b;
}
