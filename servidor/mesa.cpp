/*
 * Runs one domino table in its process: EjecutaMesa rebuilds the table from its journal and then
 * runs the game's own blocking loop, whose waits come back through PresMesa. Frames from the main
 * process enter through Atiende; the handlers check them against the globals E and Juego and leave
 * a valid answer in E.respuesta. The Resuelve functions collect that answer, or a substitute,
 * journal it with Anota and only then hand it to the game. While E.pendientes holds records, the
 * same path takes its answers from the journal and sends nothing, so a resumed match repeats
 * itself up to the last record.
 */
#include "servidor/mesa.h"

#include <poll.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <climits>
#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>

#include "base/ficheros.h"
#include "base/sha256.h"
#include "core/azar.h"
#include "core/bucle.h"
#include "core/estado.h"
#include "core/final.h"
#include "core/ini.h"
#include "core/reparto.h"
#include "core/presentacion.h"
#include "reglas/posiciones.h"
#include "reglas/jugadas.h"
#include "protocolo/compromiso.h"
#include "protocolo/mensajes.h"
#include "servidor/azar_seguro.h"
#include "servidor/enlace.h"
#include "servidor/maquina.h"

namespace {

using Json = nlohmann::json;
using protocolo::Mensaje;
using protocolo::Tipo;

// Being the largest value, it drops out of std::min against a real deadline; Atiende turns it into
// an endless poll.
constexpr long long Nunca = LLONG_MAX;
// Mensajes rechazados que una conexión puede acumular antes de cerrarla.
constexpr int TopeRechazos = 20;

// Monotonic, so a change of the system date moves no deadline. Its values mean nothing to another
// run, which is why none goes into the journal.
long long Ahora() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// La mesa se acaba de golpe (diario perdido, arriendo de otro): sale del
// bucle del juego hasta EjecutaMesa.
struct FinMesa {
  // Becomes the result of EjecutaMesa: 0 when the link to the main process fails, 4 when the lease
  // is lost.
  int codigo;
};

enum class Clase { Libre, Persona, Maquina };

// Journal records restore who sits here, but not conexion, desde or deja: after a resume each
// person has to come back with the token.
struct Asiento {
  Clase clase = Clase::Libre;
  std::string nombre;
  std::string huella;  // SHA-256 del token: el diario no guarda tokens
  int nivel = 50;
  // 0 means no connection, so that number can't identify a real one.
  std::uint64_t conexion = 0;
  long long desde = 0;  // sin conexión desde (ms); 0 si la tiene
  bool deja = false;    // la persona dejó el asiento al ordenador
};

// Lo que la partida espera ahora de un asiento.
enum class Espera { Nada, Turno, Salidor, CincoDobles };

// The first valid answer wins: the handlers reject further ones while hay is true, and each new
// wait starts from a blank Respuesta.
struct Respuesta {
  bool hay = false;
  bool pasa = false;
  int a = 0, b = 0, lado = 0;
  int jugador = 0;    // para el salidor
  bool seguir = false;
  bool maquina = false;
};

struct Estado {
  // Points to the parameter of EjecutaMesa, so it is valid only while that call runs.
  OpcionesMesa* o = nullptr;
  protocolo::Reglas reglas;
  int plazo = 0;  // segundos por jugada
  int creador = 0;
  enum class Fase { Nueva, Vestibulo, Partida, Terminada } fase = Fase::Nueva;
  std::uint64_t semilla = 0;
  // Seats are 1 to 4; index 0 is spare, which leaves 0 free to mean "no seat".
  Asiento asientos[5];
  // The reverse of Asiento::conexion. Both sides have to change together, as Sienta, Rechaza and
  // Cerrada do.
  std::map<std::uint64_t, int> conexiones;  // conexión -> asiento (0 sin él)
  std::map<std::uint64_t, int> rechazos;
  // Lo que queda por reproducir del diario al reanudar; vacío, en vivo.
  std::deque<Json> pendientes;
  // La espera en curso.
  Espera espera = Espera::Nada;
  // Seat being waited for and, in a turn, the number of the play expected from it.
  int quien = 0, jugada = 0;
  Respuesta respuesta;
  // La mano en juego: su reparto, su sal y su compromiso.
  protocolo::Reparto reparto;
  std::string sal, compromiso, textoReparto;
  // Guards the reveal: RevelaMano clears it, so a deal is not revealed twice.
  bool manoAbierta = false;  // anunciada y aún sin revelar
  // turnoJugada is nonzero from the moment a play is requested until JugadaHecha; Foto uses it to
  // leave out the play still open.
  int turnoJugador = 0, turnoJugada = 0;
  long long turnoPlazo = Nunca;
};

Estado E;

// Taking the last record switches to live at once, even halfway through a callback. Nobody is
// connected at that point, because no frames are read during replay, so the first live messages
// reach no one.
bool Reproduce() { return !E.pendientes.empty(); }

// --- Enlace con el principal

void EscribeTrama(char tipo, std::uint64_t conexion, const std::string& texto) {
  // A failed write means the main process can't be reached, and the table ends with code 0.
  if (EscribeTodo(E.o->fd, enlace::Trama(tipo, conexion, texto)) != 0) throw FinMesa{0};
}

void Envia(std::uint64_t conexion, const Json& j) {
  if (Reproduce() || conexion == 0) return;
  EscribeTrama(enlace::Envia, conexion, j.dump());
}

void EnviaAsiento(int s, const Json& j) { Envia(E.asientos[s].conexion, j); }

void Difunde(const Json& j) {
  if (Reproduce()) return;
  const std::string t = j.dump();
  for (int s = 1; s <= 4; ++s)
    if (E.asientos[s].conexion) EscribeTrama(enlace::Envia, E.asientos[s].conexion, t);
}

// Counts over the whole life of the connection, not in a row: with a limit of 20, the 21st
// rejection closes it. Its seat, if any, starts its grace period as if the person had
// disconnected.
void Rechaza(std::uint64_t conexion, Tipo tipo, const std::string& motivo) {
  Envia(conexion, Json{{"tipo", "error"}, {"a", protocolo::NombreTipo(tipo)}, {"motivo", motivo}});
  if (++E.rechazos[conexion] > TopeRechazos) {
    EscribeTrama(enlace::Cierra, conexion, "demasiados mensajes rechazados");
    const auto it = E.conexiones.find(conexion);
    if (it != E.conexiones.end() && it->second) {
      E.asientos[it->second].conexion = 0;
      E.asientos[it->second].desde = Ahora();
    }
    E.conexiones.erase(conexion);
  }
}

// Call it before announcing what the record tells. Does nothing in replay, where the record is
// already in the journal. If the lease has gone to another server, it warns the main process and
// unwinds out of the game with code 4.
void Anota(const Json& registro) {
  if (Reproduce()) return;
  if (!E.o->diario->Anade(registro.dump())) {
    EscribeTrama(enlace::Perdida, 0, "");
    throw FinMesa{4};
  }
}

// Needs a pending record, so callers check Reproduce first. A record of another class means the
// replayed game has taken a different path, and going on would feed it answers to other questions.
Json SiguienteRegistro(const char* clase) {
  Json r = std::move(E.pendientes.front());
  E.pendientes.pop_front();
  if (r.value("r", "") != clase)
    throw std::runtime_error(std::string("el diario no sigue: se esperaba ") + clase);
  return r;
}

// --- Asientos

bool JuegaMaquina(int s) {
  const Asiento& a = E.asientos[s];
  // Free seats count as machine too; JsonAsientos filters them out for display.
  if (a.clase != Clase::Persona) return true;
  if (a.deja) return true;
  // With a grace of 30000 ms and a connection lost at 1000, the machine takes over from 31000 on.
  return a.conexion == 0 && Ahora() - a.desde >= E.o->graciaMs;
}

// Cuándo vence la gracia del asiento (Nunca si tiene conexión).
long long FinGracia(int s) {
  const Asiento& a = E.asientos[s];
  // A seat handed over with deja has nothing left to wait for: JuegaMaquina is already true for
  // it.
  if (a.clase != Clase::Persona || a.conexion || a.deja) return Nunca;
  return a.desde + E.o->graciaMs;
}

const char* NombreClase(Clase c) {
  return c == Clase::Persona ? "persona" : c == Clase::Maquina ? "maquina" : "libre";
}

Json JsonAsientos() {
  Json v = Json::array();
  for (int s = 1; s <= 4; ++s) {
    const Asiento& a = E.asientos[s];
    v.push_back({{"asiento", s},
                 {"nombre", a.nombre},
                 {"clase", NombreClase(a.clase)},
                 {"conectado", a.clase == Clase::Persona && a.conexion != 0},
                 {"juega_maquina", a.clase != Clase::Libre && JuegaMaquina(s)}});
  }
  return v;
}

void DifundeAsientos() { Difunde({{"tipo", "asientos"}, {"asientos", JsonAsientos()}}); }

// Goes both to the clients and into the "crea" record, so renaming a key here breaks
// LeeReglasDiario on stored journals.
Json JsonReglas() {
  const protocolo::Reglas& r = E.reglas;
  return {{"SentidoJuego", r.SentidoJuego},       {"CincoDobles", r.CincoDobles},
          {"PrimeraMano", r.PrimeraMano},         {"SistemaAnotacion", r.SistemaAnotacion},
          {"PuntosGanador", r.PuntosGanador},     {"EmpateGana", r.EmpateGana},
          {"EmpateSale", r.EmpateSale},           {"TurnoSalida", r.TurnoSalida},
          {"PuntosPartida", r.PuntosPartida}};
}

// at throws when a key is missing, so an incomplete record stops the resume instead of playing
// with default rules.
protocolo::Reglas LeeReglasDiario(const Json& j) {
  protocolo::Reglas r;
  r.SentidoJuego = j.at("SentidoJuego");
  r.CincoDobles = j.at("CincoDobles");
  r.PrimeraMano = j.at("PrimeraMano");
  r.SistemaAnotacion = j.at("SistemaAnotacion");
  r.PuntosGanador = j.at("PuntosGanador");
  r.EmpateGana = j.at("EmpateGana");
  r.EmpateSale = j.at("EmpateSale");
  r.TurnoSalida = j.at("TurnoSalida");
  r.PuntosPartida = j.at("PuntosPartida");
  return r;
}

Json Ficha(int a, int b) { return Json::array({a, b}); }

Json ManoPropia(int s) {
  // Row 3 of Fichas marks a tile already played; rows 1 and 2 are its two halves.
  Json v = Json::array();
  for (int k = 1; k <= 7; ++k)
    if (Juego.Fichas[3][k][s] == 0 && EsPinta(Juego.Fichas[1][k][s]))
      v.push_back(Ficha(Juego.Fichas[1][k][s], Juego.Fichas[2][k][s]));
  return v;
}

// Las fichas de j que se pueden poner ahora, en el orden de su mano.
Json Jugables(int j) {
  Json v = Json::array();
  for (int k = 1; k <= 7; ++k)
    if (FichaJugable(j, k)) v.push_back(Ficha(Juego.Fichas[1][k][j], Juego.Fichas[2][k][j]));
  return v;
}

Json Totales() {
  Entero t1 = 0, t2 = 0;
  TotalesHasta(Juego.NumMano, t1, t2);
  return Json::array({t1, t2});
}

// Lo que una persona en la silla s ve de la mesa: para quien vuelve.
Json Foto(int s) {
  const char* fase = E.fase == Estado::Fase::Vestibulo ? "vestibulo"
                     : E.fase == Estado::Fase::Partida ? "partida"
                                                       : "terminada";
  Json f = {{"tipo", "estado"},     {"codigo", E.o->codigo}, {"asiento", s},
            {"fase", fase},         {"reglas", JsonReglas()}, {"plazo", E.plazo},
            {"creador", E.creador}, {"asientos", JsonAsientos()}};
  // In the lobby Juego has not been prepared yet, so nothing below may be read from it.
  if (E.fase == Estado::Fase::Vestibulo) return f;
  f["mano"] = Juego.NumMano;
  f["totales"] = Totales();
  Json h = Json::array();
  for (int m = 1; m <= Juego.NumMano && m < static_cast<int>(Juego.HistorialManos.size()); ++m) {
    const RegistroMano& r = Juego.HistorialManos[static_cast<std::size_t>(m)];
    h.push_back({r.PuntosP1, r.DecenasP1, r.PuntosP2, r.DecenasP2});
  }
  f["historial"] = h;
  if (E.manoAbierta) {
    f["compromiso"] = E.compromiso;
    // Only the hand of s goes out; of the others, the snapshot gives just the number of tiles.
    f["fichas"] = ManoPropia(s);
    // La mano entera del reparto, para comprobar el compromiso al revelarse.
    Json inicial = Json::array();
    // Taken from the saved deal, because ManoPropia shrinks with each play and the commitment
    // covers the seven original tiles.
    for (const auto& x : E.reparto.fichas[static_cast<std::size_t>(s)]) inicial.push_back(Ficha(x[0], x[1]));
    f["inicial"] = inicial;
    f["salidor"] = Juego.Salidor;
    Json jugadas = Json::array();
    // While play 8 is awaited turnoJugada is 8 and plays 1 to 7 are listed. After JugadaHecha it
    // is 0 and NumJugada already counts the play just made.
    const int hechas = E.turnoJugada > 0 ? E.turnoJugada - 1 : Juego.NumJugada;
    for (int n = 1; n <= hechas && n < static_cast<int>(Juego.Jugadas.size()); ++n) {
      const Jugada& r = Juego.Jugadas[static_cast<std::size_t>(n)];
      jugadas.push_back({{"jugada", n},
                         {"jugador", r.Jugador},
                         {"ficha", r.Lado == SinPinta ? Json(nullptr) : Ficha(r.FichaA, r.FichaB)},
                         {"lado", r.Lado == SinPinta ? 0 : r.Lado}});
    }
    f["jugadas"] = jugadas;
    f["cuentas"] = Json::array({Juego.NumFichas[1], Juego.NumFichas[2], Juego.NumFichas[3],
                                Juego.NumFichas[4]});
    f["extremos"] = Json::array({Juego.Extremos[1], Juego.Extremos[2]});
  }
  // Una pregunta pendiente para quien vuelve.
  if (E.espera == Espera::CincoDobles && s == E.quien) f["pregunta"] = "cinco_dobles";
  if (E.espera == Espera::Salidor && s == E.quien) f["pregunta"] = "salidor";
  if (E.espera == Espera::Turno) {
    f["turno"] = {{"jugador", E.quien}, {"jugada", E.jugada}};
    // Sent to the player in turn alone, since the list shows part of the hand.
    if (s == E.quien) f["turno"]["jugables"] = Jugables(s);
  }
  return f;
}

std::string NuevoToken(Asiento& a) {
  // The token leaves here once, for its owner; the table and the journal keep just the hash, which
  // is enough for Autentica and AtiendeVolver.
  const std::string token = AzarSeguroHex(protocolo::LargoToken / 2);
  a.huella = Sha256Hex(token);
  return token;
}

void Sienta(std::uint64_t conexion, int s) {
  // La conexión que tenía el asiento lo pierde; la que llega deja el suyo.
  Asiento& a = E.asientos[s];
  // The second condition matters when a person comes back to the seat on the same connection,
  // which would otherwise be closed.
  if (a.conexion && a.conexion != conexion) {
    EscribeTrama(enlace::Cierra, a.conexion, "el asiento se ha tomado desde otra conexión");
    E.conexiones.erase(a.conexion);
  }
  auto it = E.conexiones.find(conexion);
  // Moving from another seat leaves that one without a connection, and its grace period starts
  // now.
  if (it != E.conexiones.end() && it->second && it->second != s) {
    E.asientos[it->second].conexion = 0;
    E.asientos[it->second].desde = Ahora();
  }
  E.conexiones[conexion] = s;
  a.conexion = conexion;
  a.desde = 0;
  // Coming back takes the seat away from the machine, even after the person had left it on
  // purpose.
  a.deja = false;
}

// --- Mensajes de los clientes

// Asiento de la conexión si el token es el suyo; 0 (y el rechazo) si no.
int Autentica(std::uint64_t conexion, const Mensaje& m) {
  const auto it = E.conexiones.find(conexion);
  // Both the connection and the token must match: a valid token sent from a connection without a
  // seat is rejected, and has to go through Volver first.
  const int s = it == E.conexiones.end() ? 0 : it->second;
  if (s == 0) {
    Rechaza(conexion, m.tipo, "esta conexión no tiene asiento en la mesa");
    return 0;
  }
  if (Sha256Hex(m.token) != E.asientos[s].huella) {
    Rechaza(conexion, m.tipo, "el token no es el de su asiento");
    return 0;
  }
  return s;
}

void AtiendeCrear(std::uint64_t c, const Mensaje& m) {
  if (E.fase != Estado::Fase::Nueva) return Rechaza(c, m.tipo, "la mesa ya está creada");
  E.reglas = m.reglas;
  E.plazo = m.plazo;
  E.creador = m.asiento;
  Asiento& a = E.asientos[m.asiento];
  a.clase = Clase::Persona;
  a.nombre = NormalizaNombre(m.nombre);
  const std::string token = NuevoToken(a);
  // Journaled before the token is sent, so nobody receives a token for a seat that a resumed table
  // would not know.
  Anota({{"r", "crea"},
         {"reglas", JsonReglas()},
         {"plazo", E.plazo},
         {"asiento", m.asiento},
         {"nombre", a.nombre},
         {"huella", a.huella}});
  E.fase = Estado::Fase::Vestibulo;
  Sienta(c, m.asiento);
  Envia(c, {{"tipo", "sentado"}, {"codigo", E.o->codigo}, {"asiento", m.asiento}, {"token", token}});
  Envia(c, Foto(m.asiento));
}

void AtiendeUnirse(std::uint64_t c, const Mensaje& m) {
  if (E.fase != Estado::Fase::Vestibulo)
    return Rechaza(c, m.tipo, "la partida ya ha empezado: solo se puede volver a un asiento");
  Asiento& a = E.asientos[m.asiento];
  if (a.clase != Clase::Libre) return Rechaza(c, m.tipo, "ese asiento está ocupado");
  a.clase = Clase::Persona;
  a.nombre = NormalizaNombre(m.nombre);
  const std::string token = NuevoToken(a);
  // Same order as in AtiendeCrear: first the record, then the token.
  Anota({{"r", "sienta"}, {"asiento", m.asiento}, {"nombre", a.nombre}, {"huella", a.huella}});
  Sienta(c, m.asiento);
  Envia(c, {{"tipo", "sentado"}, {"codigo", E.o->codigo}, {"asiento", m.asiento}, {"token", token}});
  Envia(c, Foto(m.asiento));
  DifundeAsientos();
}

// Valid in the lobby, in play and after the end. Writes nothing to the journal, since connections
// aren't part of what is resumed, and the person keeps the same token.
void AtiendeVolver(std::uint64_t c, const Mensaje& m) {
  Asiento& a = E.asientos[m.asiento];
  if (a.clase != Clase::Persona || Sha256Hex(m.token) != a.huella)
    return Rechaza(c, m.tipo, "el token no es el de ese asiento");
  Sienta(c, m.asiento);
  Envia(c, {{"tipo", "sentado"}, {"codigo", E.o->codigo}, {"asiento", m.asiento}, {"token", m.token}});
  Envia(c, Foto(m.asiento));
  DifundeAsientos();
}

void AtiendeMaquina(std::uint64_t c, const Mensaje& m, int s) {
  if (s != E.creador) return Rechaza(c, m.tipo, "solo quien creó la mesa sienta al ordenador");
  if (E.fase != Estado::Fase::Vestibulo) return Rechaza(c, m.tipo, "la partida ya ha empezado");
  Asiento& a = E.asientos[m.asiento];
  if (a.clase != Clase::Libre) return Rechaza(c, m.tipo, "ese asiento está ocupado");
  a.clase = Clase::Maquina;
  a.nivel = m.nivel;
  a.nombre = NormalizaNombre("Jugador" + std::to_string(m.asiento));
  Anota({{"r", "maquina"}, {"asiento", m.asiento}, {"nivel", m.nivel}, {"nombre", a.nombre}});
  DifundeAsientos();
}

void AtiendeEmpezar(std::uint64_t c, const Mensaje& m, int s) {
  if (s != E.creador) return Rechaza(c, m.tipo, "solo quien creó la mesa la empieza");
  if (E.fase != Estado::Fase::Vestibulo) return Rechaza(c, m.tipo, "la partida ya ha empezado");
  for (int k = 1; k <= 4; ++k)
    if (E.asientos[k].clase == Clase::Libre)
      return Rechaza(c, m.tipo, "quedan asientos libres: siente a alguien o al ordenador");
  E.semilla = AzarSeguro64();
  // Written as text and read back with stoull, so the 64 bits survive exactly.
  Anota({{"r", "empieza"}, {"semilla", std::to_string(E.semilla)}});
  // Starts nothing by itself: the lobby loop in EjecutaMesa sees the new phase when Atiende
  // returns and begins the match there.
  E.fase = Estado::Fase::Partida;
}

bool CasaEn(int a, int b, int lado) {
  // On the first play the table is empty and anything fits. Otherwise lado must be 1 or 2, as it
  // indexes Extremos.
  return Juego.NumJugada == 1 || a == Juego.Extremos[lado] || b == Juego.Extremos[lado];
}

// Hueco de la ficha a-b sin poner en la mano de j; 0 si no la tiene.
int HuecoDe(int j, int a, int b) {
  for (int k = 1; k <= 7; ++k) {
    const int x = Juego.Fichas[1][k][j], y = Juego.Fichas[2][k][j];
    // Matches the tile either way round, so 3-5 finds a tile stored as 5-3, and skips tiles
    // already played.
    if (Juego.Fichas[3][k][j] == 0 && ((x == a && y == b) || (x == b && y == a))) return k;
  }
  return 0;
}

bool PuedeJugar(int j) {
  for (int k = 1; k <= 7; ++k)
    if (FichaJugable(j, k)) return true;
  return false;
}

void AtiendeJugada(std::uint64_t c, const Mensaje& m, int s) {
  // Atiende empties the whole queue before the waiting loop looks again, so a second play can
  // arrive with the first still uncollected; hay keeps it from replacing the first.
  if (E.espera != Espera::Turno || E.respuesta.hay)
    return Rechaza(c, m.tipo, "no se espera ninguna jugada");
  if (s != E.quien) return Rechaza(c, m.tipo, "no es su turno");
  // The number ties the message to one turn: while play 9 is awaited, a late message for play 8 is
  // rejected instead of being taken as the new play.
  if (m.jugada != E.jugada)
    return Rechaza(c, m.tipo, m.jugada < E.jugada ? "esa jugada ya está hecha"
                                                  : "esa jugada aún no ha llegado");
  Respuesta r;
  r.hay = true;
  if (m.tipo == Tipo::Pasar) {
    if (PuedeJugar(s)) return Rechaza(c, m.tipo, "no puede pasar: tiene ficha que casa");
    r.pasa = true;
  } else {
    const int k = HuecoDe(s, m.a, m.b);
    if (!k) return Rechaza(c, m.tipo, "esa ficha no está en su mano");
    if (!FichaJugable(s, k)) return Rechaza(c, m.tipo, "esa ficha no se puede poner ahora");
    if (m.lado && !CasaEn(m.a, m.b, m.lado))
      return Rechaza(c, m.tipo, "esa ficha no casa por ese extremo");
    const int e1 = Juego.Extremos[1], e2 = Juego.Extremos[2];
    // With ends 3 and 5, tile 5-3 fits both and the side must be given. With equal ends, or when
    // it is the last tile in the hand, no side is asked for.
    const bool dos = e1 != e2 && ((m.a == e1 && m.b == e2) || (m.a == e2 && m.b == e1));
    if (dos && Juego.NumFichas[s] > 1 && !m.lado)
      return Rechaza(c, m.tipo, "la ficha casa por los dos extremos: diga el lado");
    r.a = m.a;
    r.b = m.b;
    r.lado = m.lado ? m.lado : 1;
  }
  E.respuesta = r;
}

void AtiendeMensaje(std::uint64_t c, const std::string& texto) {
  // An unreadable message has no type of its own, so its rejection is reported under Hola.
  const protocolo::Lectura l = protocolo::LeeMensaje(texto);
  if (!l.ok) {
    Rechaza(c, Tipo::Hola, l.error);
    return;
  }
  const Mensaje& m = l.m;
  // These types come from connections that may not have a seat yet, so they are handled before
  // Autentica; the rest need seat and token.
  switch (m.tipo) {
    case Tipo::Crear:
      return AtiendeCrear(c, m);
    case Tipo::Unirse:
      return AtiendeUnirse(c, m);
    case Tipo::Volver:
      return AtiendeVolver(c, m);
    case Tipo::Hola:
      return Rechaza(c, m.tipo, "el saludo ya está hecho");
    default:
      break;
  }
  const int s = Autentica(c, m);
  if (!s) return;
  switch (m.tipo) {
    case Tipo::Maquina:
      return AtiendeMaquina(c, m, s);
    case Tipo::Empezar:
      return AtiendeEmpezar(c, m, s);
    case Tipo::Jugar:
    case Tipo::Pasar:
      return AtiendeJugada(c, m, s);
    case Tipo::Salidor:
      // Accepted just from the seat asked, and while its question is open and unanswered.
      if (E.espera != Espera::Salidor || E.respuesta.hay || s != E.quien)
        return Rechaza(c, m.tipo, "no le toca elegir quién sale");
      E.respuesta = Respuesta{};
      E.respuesta.hay = true;
      E.respuesta.jugador = m.jugador;
      return;
    case Tipo::Responder:
      if (E.espera != Espera::CincoDobles || E.respuesta.hay || s != E.quien)
        return Rechaza(c, m.tipo, "no hay pregunta para usted");
      E.respuesta = Respuesta{};
      E.respuesta.hay = true;
      E.respuesta.seguir = m.seguir;
      return;
    case Tipo::Dejar:
      // If the table is waiting for this seat, its loop checks JuegaMaquina again after Atiende
      // and stops waiting.
      E.asientos[s].deja = true;
      DifundeAsientos();
      return;
    default:
      return;
  }
}

void Cerrada(std::uint64_t c) {
  const auto it = E.conexiones.find(c);
  // Connections unknown here, such as one already removed by Rechaza or Sienta, are ignored.
  if (it == E.conexiones.end()) return;
  const int s = it->second;
  E.conexiones.erase(it);
  E.rechazos.erase(c);
  // Frees the seat only if it still belongs to this connection, so a late close does not push out
  // whoever has taken it since.
  if (s && E.asientos[s].conexion == c) {
    E.asientos[s].conexion = 0;
    E.asientos[s].desde = Ahora();
    DifundeAsientos();
  }
}

// Lee una trama del principal (bloquea, pero solo se llama con datos).
bool LeeTrama(enlace::Cab& cab, std::string& texto) {
  char h[enlace::Cabecera];
  std::size_t n = 0;
  // A read may return part of the header, so it is gathered until the 13 bytes are in. End of
  // stream or an error gives false, and Atiende ends the table.
  while (n < sizeof h) {
    const ssize_t r = ::read(E.o->fd, h + n, sizeof h - n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    n += static_cast<std::size_t>(r);
  }
  cab = enlace::LeeCabecera(h);
  // Checked before reserving memory: the limit is 1 << 20, that is 1048576 bytes.
  if (cab.largo > enlace::TopeTrama) return false;
  texto.assign(cab.largo, '\0');
  n = 0;
  while (n < cab.largo) {
    const ssize_t r = ::read(E.o->fd, texto.data() + n, cab.largo - n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    n += static_cast<std::size_t>(r);
  }
  return true;
}

// Espera hasta `hasta` (ms del reloj monótono) a que llegue algo y atiende
// todo lo que haya llegado. Sin principal, la mesa se acaba: lo suyo está en
// el diario y otro servidor (o este mismo, al volver) la seguirá.
void Atiende(long long hasta) {
  // Only the first poll waits. After a frame the timeout is 0, so the rest of the queue is handled
  // and the call returns as soon as it is empty.
  bool primera = true;
  for (;;) {
    int espera = 0;
    if (primera) {
      // poll takes -1 as no limit, so a deadline already past must become 0 instead of staying
      // negative: hasta 5000 at time 5200 gives -200, then 0, and still picks up what is waiting.
      const long long falta = hasta == Nunca ? -1 : hasta - Ahora();
      espera = falta < 0 ? (hasta == Nunca ? -1 : 0) : static_cast<int>(std::min<long long>(falta, INT_MAX));
    }
    pollfd p{E.o->fd, POLLIN, 0};
    const int r = ::poll(&p, 1, espera);
    // An interrupted first wait keeps primera true, so the time left is worked out again.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    primera = false;
    enlace::Cab cab;
    std::string texto;
    if (!LeeTrama(cab, texto)) throw FinMesa{0};
    if (cab.tipo == enlace::Mensaje)
      AtiendeMensaje(cab.conexion, texto);
    else if (cab.tipo == enlace::Cerrada)
      Cerrada(cab.conexion);
  }
}

// --- La partida

void AplicaRespuestaTurno(const Respuesta& r) {
  // The game takes a play by the slot of the tile in the hand, not by its halves, so HuecoDe
  // translates it. Clearing EsperaContinuar is what lets the game leave its wait.
  if (r.pasa) {
    Juego.JugadaManual = false;
  } else {
    Juego.JugadaManual = true;
    Juego.FichaPulsada = static_cast<Entero>(HuecoDe(Juego.JugadorActual, r.a, r.b));
    Juego.JugadaPulsada = Juego.NumJugada;
  }
  Juego.EsperaContinuar = false;
}

// Carries the side from ResuelveTurno to the later EsperaLado wait, which may come if the game
// asks where to put the tile.
int LadoPendiente = 1;

void ResuelveTurno() {
  const int j = Juego.JugadorActual, n = Juego.NumJugada;
  Respuesta r;
  if (Reproduce()) {
    const Json d = SiguienteRegistro("jugada");
    // The replayed game must ask for the same play from the same seat as the journal tells;
    // otherwise the match has diverged and can't go on.
    if (d.at("n") != n || d.at("j") != j) throw std::runtime_error("el diario no sigue: jugada");
    r.hay = true;
    // A pass is stored with SinPinta in both halves and side 0.
    r.pasa = d.at("a") == SinPinta;
    r.a = d.at("a");
    r.b = d.at("b");
    r.lado = d.at("l");
  } else {
    E.espera = Espera::Turno;
    E.quien = j;
    E.jugada = n;
    // Cleared before the turn is announced, so an answer to an earlier wait can't count for this
    // one.
    E.respuesta = Respuesta{};
    E.turnoJugada = n;
    // A plazo of 20 gives 20000 ms from now; 0 means no time limit.
    E.turnoPlazo = E.plazo ? Ahora() + E.plazo * 1000LL : Nunca;
    // A quien juega, además, las fichas que puede poner.
    Json t = {{"tipo", "turno"}, {"jugador", j}, {"jugada", n}, {"plazo", E.plazo}};
    // The other seats get the turn without the list of playable tiles, which would give away the
    // hand.
    for (int s = 1; s <= 4; ++s) {
      if (s != j) {
        EnviaAsiento(s, t);
        continue;
      }
      Json propio = t;
      propio["jugables"] = Jugables(j);
      EnviaAsiento(j, propio);
    }
    for (;;) {
      // Looked at before the clock, so a play that arrived in time wins even if the deadline
      // passes while it is being handled.
      if (E.respuesta.hay) break;
      if (JuegaMaquina(j) || Ahora() >= E.turnoPlazo) {
        const EleccionMaquina e = EligeMaquina(j, E.asientos[j].nivel);
        E.respuesta.hay = true;
        E.respuesta.maquina = true;
        E.respuesta.pasa = e.pasa;
        E.respuesta.a = e.a;
        E.respuesta.b = e.b;
        E.respuesta.lado = e.lado;
        break;
      }
      // Wakes at whichever comes first: with the turn ending at 60000 and the grace at 45000, the
      // machine plays at 45000.
      Atiende(std::min(E.turnoPlazo, FinGracia(j)));
    }
    r = E.respuesta;
    E.espera = Espera::Nada;
    // Written before the game applies the play: a table cut after this resumes with the play made,
    // and one cut before asks for the turn again. Replay does not read "o", which tells machine
    // from person.
    Anota({{"r", "jugada"},
           {"n", n},
           {"j", j},
           {"a", r.pasa ? SinPinta : r.a},
           {"b", r.pasa ? SinPinta : r.b},
           {"l", r.pasa ? 0 : r.lado},
           {"o", r.maquina ? "m" : "p"}});
  }
  // A pass has side 0 and becomes 1, so the value is always a valid end.
  LadoPendiente = r.lado == 2 ? 2 : 1;
  AplicaRespuestaTurno(r);
}

// Quien elige al salidor cuando se elige en cada mano: quien creó la mesa;
// sin él, la elección del ordenador pasa la salida al siguiente, como el
// turno rotatorio.
void ResuelveSalidor() {
  int p;
  if (Reproduce()) {
    p = SiguienteRegistro("salidor").at("p");
  } else {
    const int c = E.creador;
    E.espera = Espera::Salidor;
    E.quien = c;
    E.respuesta = Respuesta{};
    EnviaAsiento(c, {{"tipo", "pregunta"}, {"pregunta", "salidor"},
                     {"texto", "Elija el jugador que va a salir"}});
    while (!E.respuesta.hay && !JuegaMaquina(c)) Atiende(FinGracia(c));
    E.espera = Espera::Nada;
    // The result is journaled, not how it was reached, so replay does not depend on who was
    // connected.
    p = E.respuesta.hay ? E.respuesta.jugador : JugadorEnMesa(Juego.Salidor + Juego.Sentido);
    Anota({{"r", "salidor"}, {"p", p}});
  }
  // JugadorRaton carries the choice, and clearing EsperaSalidor ends the wait.
  Juego.JugadorRaton = static_cast<Entero>(p);
  Juego.EsperaSalidor = false;
}

bool ResuelveCincoDobles(int s, const std::string& texto) {
  bool seguir;
  if (Reproduce()) {
    seguir = SiguienteRegistro("cinco").at("seguir");
  } else {
    E.espera = Espera::CincoDobles;
    E.quien = s;
    E.respuesta = Respuesta{};
    // If the machine already holds the seat, no question goes out and the loop below ends at once.
    if (!JuegaMaquina(s))
      EnviaAsiento(s, {{"tipo", "pregunta"}, {"pregunta", "cinco_dobles"}, {"texto", texto}});
    // Uses the same time limit as a play; when it runs out, seguir ends up false.
    const long long plazo = E.plazo ? Ahora() + E.plazo * 1000LL : Nunca;
    while (!E.respuesta.hay && !JuegaMaquina(s) && Ahora() < plazo)
      Atiende(std::min(plazo, FinGracia(s)));
    E.espera = Espera::Nada;
    // El ordenador las rechaza, como el automático de la partida local.
    seguir = E.respuesta.hay && E.respuesta.seguir;
    Anota({{"r", "cinco"}, {"seguir", seguir}});
  }
  return seguir;
}

std::string TextoSinRetornos(std::string t) {
  std::string s;
  for (const char c : t)
    if (c != '\r') s += c;
  return s;
}

// Publishes salt and deal, with which each client can recompute the commitment received at the
// start. Call it only when the deal is over, since it shows the four hands.
void RevelaMano(const char* tipo, Json extra) {
  Json j = {{"tipo", tipo},        {"mano", Juego.NumMano},     {"compromiso", E.compromiso},
            {"sal", E.sal},        {"reparto", E.textoReparto}};
  for (auto& [k, v] : extra.items()) j[k] = v;
  Difunde(j);
  E.manoAbierta = false;
}

// Each wait of the game has to be answered by setting its data and clearing its flag; if a flag
// stayed up, the game would ask again.
struct PresMesa : Presentacion {
  double Reloj() override {
    // Cada siembra del azar del juego lleva 52 bits nuevos del sistema: con
    // lo visto de una mano no se adivina la siguiente.
    std::uint64_t v;
    if (Reproduce()) {
      v = std::stoull(SiguienteRegistro("azar").at("v").get<std::string>());
    } else {
      // Dropping 12 bits leaves 52, the ones a double holds exactly after the point.
      v = AzarSeguro64() >> 12;
      Anota({{"r", "azar"}, {"v", std::to_string(v)}});
    }
    // Gives a different value from 1 up to, but not including, 2 for each v, without rounding: v =
    // 2^51 gives 1.5.
    return 1.0 + static_cast<double>(v) * 0x1.0p-52;
  }

  void ProcesaEventos() override {
    // A deadline of 0 is already past, so this handles what is queued without blocking. In replay
    // nothing is read, and new connections wait until the table has caught up.
    if (!Reproduce()) Atiende(0);
  }

  void EsperaEventos() override {
    // The order matters: the waits for starter and side are recognised by a flag of their own, and
    // EsperaContinuar alone is left to mean the end of a hand.
    if (Juego.EsperaSalidor) return ResuelveSalidor();
    if (Juego.EsperaLado) {
      Juego.JugadaLado = static_cast<Entero>(LadoPendiente);
      Juego.EsperaLado = false;
      return;
    }
    if (Juego.EsperaContinuar && Juego.EsperaTurno && Juego.ManoEnCurso) return ResuelveTurno();
    if (Juego.EsperaContinuar) {
      // Tras la mano: el resultado, y sigue sin esperar a nadie.
      const ResultadoMano& r = UltimoResultado;
      // Several waits may follow the same hand; only the first finds it open and reveals it.
      if (E.manoAbierta) {
        Json manos = Json::array();
        for (int p = 1; p <= 4; ++p) manos.push_back(ManoPropia(p));
        RevelaMano("fin_mano", {{"fin", r.Domino ? "domino" : "cierre"},
                                {"pareja", r.Pareja},
                                {"puntos", r.Puntos},
                                {"decenas", r.Decenas},
                                {"repetida", r.Repetida},
                                {"quedan", manos},
                                {"totales", Totales()}});
      }
      Juego.EsperaContinuar = false;
      return;
    }
    // Throwing beats returning with the flags untouched, which would leave the game waiting
    // forever.
    throw std::logic_error("la mesa espera algo que nadie puede dar");
  }

  void Mensaje(const std::string& titulo, const std::string& texto, int, int tipo) override {
    // Questions are told apart by their exact title, so changing that text in the game sends them
    // down the notice path below.
    if (tipo == 2 && titulo == "Jugador con cinco dobles") {
      // Looks for the first seat with five or more doubles; if seats 1 to 3 have four or fewer, it
      // is seat 4.
      int s = 1;
      while (s < 4 && Juego.NumDobles[s] <= 4) ++s;
      Juego.RespuestaSi = ResuelveCincoDobles(s, TextoSinRetornos(texto));
      return;
    }
    // El histórico es de cada jugador, en su juego; la mesa no lo escribe.
    if (titulo == "Histórico de partidas jugadas") {
      Juego.RespuestaSi = false;
      return;
    }
    // Lo demás se cuenta a todos; las preguntas del resultado se aceptan
    // (la grabadora de la mano es cosa de cada juego).
    Difunde({{"tipo", "aviso"}, {"titulo", titulo}, {"texto", TextoSinRetornos(texto)}});
    Juego.RespuestaSi = true;
  }

  void DibujaNombres() override {
    // Tras cada reparto. Uno anunciado y sin jugar que se vuelve a repartir
    // (cinco dobles) se revela antes.
    if (E.manoAbierta) RevelaMano("mano_anulada", Json::object());
    // The deal is copied now, while the hands are whole. Seats keep their index from 1, but tiles
    // move from 1 to 7 down to 0 to 6.
    for (int p = 1; p <= 4; ++p)
      for (int k = 1; k <= 7; ++k)
        E.reparto.fichas[static_cast<std::size_t>(p)][static_cast<std::size_t>(k - 1)] = {
            Juego.Fichas[1][k][p], Juego.Fichas[2][k][p]};
    if (Reproduce()) {
      E.sal = SiguienteRegistro("sal").at("sal");
    } else {
      // The salt is journaled before the commitment goes out, so a resumed table recomputes the
      // same commitment the players already hold.
      E.sal = AzarSeguroHex(16);
      Anota({{"r", "sal"}, {"sal", E.sal}});
    }
    E.textoReparto = protocolo::TextoReparto(E.reparto);
    E.compromiso = protocolo::Compromiso(E.sal, E.textoReparto);
    E.manoAbierta = true;
    E.turnoJugada = 0;
    for (int s = 1; s <= 4; ++s)
      EnviaAsiento(s, {{"tipo", "mano"},
                       {"mano", Juego.NumMano + 1},
                       {"compromiso", E.compromiso},
                       {"fichas", ManoPropia(s)}});
  }

  void JugadaHecha() override {
    const Jugada& r = Juego.Jugadas[static_cast<std::size_t>(Juego.NumJugada)];
    const bool pasa = r.Lado == SinPinta;
    // Cleared before announcing the play, so that from here on Foto counts it as made.
    E.turnoJugada = 0;
    Difunde({{"tipo", "jugada"},
             {"jugada", Juego.NumJugada},
             {"jugador", r.Jugador},
             {"ficha", pasa ? Json(nullptr) : Ficha(r.FichaA, r.FichaB)},
             {"lado", pasa ? 0 : r.Lado},
             {"extremos", Json::array({Juego.Extremos[1], Juego.Extremos[2]})}});
  }
};

// El registro del juego para esta mesa: los ajustes por defecto con las
// reglas de la mesa, los cuatro asientos a mano (cada espera la contesta la
// mesa) y el reparto aleatorio.
void PreparaJuego() {
  Juego = RegistroJuego{};
  AjustesPorDefecto();
  // Partners sit opposite: 1 with 3 and 2 with 4. Index 0 is unused.
  const Entero comp[5] = {0, 3, 4, 1, 2};
  std::memcpy(Juego.Companero, comp, sizeof comp);
  const protocolo::Reglas& r = E.reglas;
  Juego.SentidoJuego = static_cast<Entero>(r.SentidoJuego);
  Juego.CincoDobles = static_cast<Entero>(r.CincoDobles);
  Juego.PrimeraMano = static_cast<Entero>(r.PrimeraMano);
  Juego.SistemaAnotacion = static_cast<Entero>(r.SistemaAnotacion);
  Juego.PuntosGanador = static_cast<Entero>(r.PuntosGanador);
  Juego.EmpateGana = static_cast<Entero>(r.EmpateGana);
  Juego.EmpateSale = static_cast<Entero>(r.EmpateSale);
  Juego.TurnoSalida = static_cast<Entero>(r.TurnoSalida);
  Juego.PuntosPartida = static_cast<Entero>(r.PuntosPartida);
  Juego.SistemaReparto = 1;
  Juego.PausaJugadas = 2;
  Juego.Velocidad = 100;
  Juego.Sentido = Juego.SentidoJuego == 2 ? -1 : 1;
  Juego.SaltoLinea = "\n";
  for (int s = 1; s <= 4; ++s) {
    // Machine seats are set up as manual too: their plays then go through ResuelveTurno and end up
    // in the journal like those of people.
    Juego.TipoJuego[s] = 2;
    Juego.Nivel[s] = static_cast<Entero>(E.asientos[s].nivel);
    Juego.Nombres[s] = E.asientos[s].nombre;
  }
  CalculaPosiciones();
}

void AplicaRegistroVestibulo(const Json& d) {
  // Applies the same changes as the lobby handlers, without messages or new records. A handler
  // that writes a new kind of record needs its branch here, or the resume throws.
  const std::string r = d.at("r");
  if (r == "crea") {
    E.reglas = LeeReglasDiario(d.at("reglas"));
    E.plazo = d.at("plazo");
    E.creador = d.at("asiento");
    Asiento& a = E.asientos[E.creador];
    a.clase = Clase::Persona;
    a.nombre = d.at("nombre");
    a.huella = d.at("huella");
    E.fase = Estado::Fase::Vestibulo;
  } else if (r == "sienta") {
    Asiento& a = E.asientos[d.at("asiento").get<int>()];
    a.clase = Clase::Persona;
    a.nombre = d.at("nombre");
    a.huella = d.at("huella");
  } else if (r == "maquina") {
    Asiento& a = E.asientos[d.at("asiento").get<int>()];
    a.clase = Clase::Maquina;
    a.nivel = d.at("nivel");
    a.nombre = d.at("nombre");
  } else if (r == "empieza") {
    E.semilla = std::stoull(d.at("semilla").get<std::string>());
    E.fase = Estado::Fase::Partida;
  } else if (r == "fin") {
    E.fase = Estado::Fase::Terminada;
  } else {
    throw std::runtime_error("registro del diario fuera de sitio: " + r);
  }
}

}  // namespace

int EjecutaMesa(OpcionesMesa o) {
  // Starts from a blank state, so nothing of an earlier call in this process remains.
  E = Estado{};
  E.o = &o;
  try {
    // Reanudar: el vestíbulo se rehace del diario; lo demás, jugando.
    for (const std::string& linea : o.diario->Lee()) {
      Json d = Json::parse(linea);
      // Records up to "empieza" are applied on the spot; later ones are queued, because they make
      // sense only as answers to the game while it runs again. "fin" is not queued: it marks the
      // match as finished, and the game is not replayed.
      if (E.fase == Estado::Fase::Partida || E.fase == Estado::Fase::Terminada) {
        if (d.value("r", "") == "fin")
          E.fase = Estado::Fase::Terminada;
        else
          E.pendientes.push_back(std::move(d));
      } else {
        AplicaRegistroVestibulo(d);
      }
    }
    const long long ahora = Ahora();
    // The time before the restart is unknown, so people get the full grace period from now to come
    // back.
    for (Asiento& a : E.asientos) a.desde = ahora;
    while (E.fase == Estado::Fase::Nueva || E.fase == Estado::Fase::Vestibulo) Atiende(Nunca);
    if (E.fase == Estado::Fase::Partida) {
      PreparaJuego();
      PresMesa pres;
      // Must be set before ComienzaPartida, whose waits arrive through it. pres is local, so Pres
      // has to stop pointing at it before this block ends.
      Pres = &pres;
      // El azar del juego parte siempre del mismo estado: la partida es la
      // misma al reanudarla desde el diario.
      std::memcpy(azar::Estado, azar::EstadoInicial, sizeof azar::Estado);
      PonSemillaBase(E.semilla);
      // Returns when the match is over; replay, live play and message handling all happen inside,
      // through the callbacks.
      ComienzaPartida();
      Pres = &PresentacionNula();
      // Leftover records mean that the replay ended sooner than the match in the journal, so the
      // two don't agree.
      if (Reproduce()) throw std::runtime_error("el diario sigue tras el final de la partida");
      Anota({{"r", "fin"}});
      E.fase = Estado::Fase::Terminada;
      Difunde({{"tipo", "fin_partida"},
               {"ganadora", Juego.UltimaParejaGanadora},
               {"totales", Json::array({Juego.TotalPareja1, Juego.TotalPareja2})}});
    }
    // Acabada, la mesa atiende aún a quien vuelva, y se cierra.
    const long long fin = Ahora() + o.esperaFinMs;
    while (Ahora() < fin) Atiende(fin);
    // The last frame, sent once the time for latecomers is over.
    EscribeTrama(enlace::Fin, 0, "");
    return 0;
  } catch (const FinMesa& f) {
    // FinMesa can come from deep inside the game, when pres has already been destroyed, so Pres is
    // put back here as well.
    Pres = &PresentacionNula();
    return f.codigo;
  }
}
