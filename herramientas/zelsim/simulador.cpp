#include "herramientas/zelsim/simulador.h"

#include <chrono>
#include <cstring>
#include <map>

#include "core/azar.h"
#include "core/bucle.h"
#include "core/estado.h"
#include "core/final.h"
#include "core/ini.h"
#include "core/presentacion.h"
#include "herramientas/zelsim/json.h"
#include "mesa/logica/jugadas.h"
#include "mesa/logica/posiciones.h"

namespace {

struct Ajuste {
  Entero* campo;  // escalar o [5]
  bool porJugador;
  int minimo, maximo;
};

std::map<std::string, Ajuste> TablaAjustes() {
  RegistroJuego& J = Juego;
  return {
      {"PausaJugadas", {&J.PausaJugadas, false, 1, 2}},
      {"FichasPuestas", {&J.FichasPuestas, false, 1, 2}},
      {"SentidoJuego", {&J.SentidoJuego, false, 1, 2}},
      {"Sonido", {&J.Sonido, false, 1, 2}},
      {"InfoBotones", {&J.InfoBotones, false, 1, 2}},
      {"CincoDobles", {&J.CincoDobles, false, 1, 2}},
      {"SistemaReparto", {&J.SistemaReparto, false, 1, 1}},  // el manual pide una persona
      {"PrimeraMano", {&J.PrimeraMano, false, 1, 2}},
      {"SistemaAnotacion", {&J.SistemaAnotacion, false, 1, 2}},
      {"PuntosGanador", {&J.PuntosGanador, false, 1, 2}},
      {"EmpateGana", {&J.EmpateGana, false, 1, 3}},
      {"EmpateSale", {&J.EmpateSale, false, 1, 2}},
      {"TurnoSalida", {&J.TurnoSalida, false, 1, 4}},
      {"Velocidad", {&J.Velocidad, false, 0, 100}},
      {"PuntosPartida", {&J.PuntosPartida, false, 1, 32767}},
      {"FichasJugador", {J.FichasJugador, true, 1, 2}},
      {"TipoJuego", {J.TipoJuego, true, 1, 2}},
      {"Nivel", {J.Nivel, true, 0, 100}},
  };
}

bool LeeNumero(const std::string& t, long& v) {
  if (t.empty()) return false;
  char* fin = nullptr;
  v = std::strtol(t.c_str(), &fin, 10);
  return *fin == '\0';
}

// Presentación del simulador: contesta que sí, pulsa Continuar al momento,
// elige salidor por turno y comprueba el estado si se le pide.
std::string Num(int v) { return std::to_string(v); }

// Una mano entera en JSON: número, salidor, las cuatro manos como se
// repartieron (huecos 1 a 7), las jugadas como se anotaron y el resultado.
std::string JsonMano(const std::string& reparto) {
  const RegistroJuego& J = Juego;
  std::string t = "{\"mano\":" + Num(J.NumMano) + ",\"salidor\":" + Num(J.Salidor) +
                  ",\"reparto\":" + reparto + ",\"jugadas\":[";
  for (int n = 1; n <= J.NumJugada; ++n) {
    const Jugada& r = J.Jugadas[static_cast<std::size_t>(n)];
    t += (n > 1 ? ",[" : "[") + Num(r.Jugador) + "," + Num(r.FichaA) + "," + Num(r.FichaB) + "," +
         Num(r.Lado) + "]";
  }
  return t + "]";
}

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

struct PresSimulador : Presentacion {
  bool verifica = false;
  bool detalle = false;
  long manos = 0;
  double reloj = 0;
  // Con detalle: la mano en juego, desde su reparto, y las ya terminadas.
  std::string reparto, manoAcabada;
  std::vector<std::string> detalles;
  double Reloj() override { return reloj += 0.013; }
  void EsperaEventos() override {
    // La espera de Continuar tras la mano: el resultado ya está decidido.
    if (!manoAcabada.empty() && !Juego.ManoEnCurso) {
      const ResultadoMano& r = UltimoResultado;
      detalles.push_back(manoAcabada + ",\"fin\":\"" + (r.Domino ? "domino" : "cierre") +
                         "\",\"pareja\":" + Num(r.Pareja) + ",\"puntos\":" + Num(r.Puntos) +
                         ",\"decenas\":" + Num(r.Decenas) +
                         ",\"repetida\":" + (r.Repetida ? "true" : "false") + "}");
      manoAcabada.clear();
    }
    Juego.EsperaContinuar = false;
    if (Juego.EsperaLado) {
      Juego.JugadaLado = 1;
      Juego.EsperaLado = false;
    }
    if (Juego.EsperaSalidor) {
      Juego.JugadorRaton = static_cast<Entero>(Juego.NumMano % 4 + 1);
      Juego.EsperaSalidor = false;
    }
  }
  void Mensaje(const std::string& titulo, const std::string&, int, int tipo) override {
    // Todo se acepta salvo anotar en el histórico: el simulador no escribe
    // ficheros.
    if (tipo == 2) Juego.RespuestaSi = titulo != "Histórico de partidas jugadas";
  }
  void JugadaHecha() override {
    // Tras la salida las manos siguen en el orden del reparto: solo cambian
    // las marcas de puesta.
    if (detalle && Juego.NumJugada == 1) reparto = JsonReparto();
    if (verifica) VerificaEstado();
  }
  void ManoDecidida() override {
    ++manos;
    if (detalle) manoAcabada = JsonMano(reparto);
    if (verifica) VerificaIdaYVuelta();
  }
};

std::string Ficha(int a, int b) { return std::to_string(a) + "-" + std::to_string(b); }

}  // namespace

void PreparaRegistro(int ancho, int alto) {
  Juego = RegistroJuego{};
  AjustesPorDefecto();
  const Entero comp[5] = {0, 3, 4, 1, 2};
  std::memcpy(Juego.Companero, comp, sizeof comp);
  Juego.Sentido = Juego.SentidoJuego == 2 ? -1 : 1;
  Juego.SaltoLinea = "\r\n";
  struct Tamano : Presentacion {
    int w, h;
    void TamanoPantalla(int& a, int& b) override { a = w, b = h; }
  } tam;
  tam.w = ancho;
  tam.h = alto;
  Presentacion* antes = Pres;
  Pres = &tam;
  CalculaPosiciones();
  Pres = antes;
}

void PonAjuste(const std::string& nombre, const std::vector<std::string>& valores) {
  if (nombre == "Nombres") {
    if (valores.size() != 4) throw ErrorEntrada("Nombres necesita cuatro nombres");
    for (int i = 1; i <= 4; ++i) Juego.Nombres[i] = NormalizaNombre(valores[i - 1]);
    return;
  }
  const auto tabla = TablaAjustes();
  const auto it = tabla.find(nombre);
  if (it == tabla.end()) throw ErrorEntrada("ajuste desconocido: " + nombre);
  const Ajuste& a = it->second;
  const std::size_t n = a.porJugador ? 4 : 1;
  if (valores.size() != n && !(a.porJugador && valores.size() == 1))
    throw ErrorEntrada("el ajuste " + nombre + " lleva " + (n == 4 ? "uno o cuatro valores" : "un valor"));
  for (std::size_t k = 0; k < n; ++k) {
    long v;
    const std::string& t = valores[valores.size() == 1 ? 0 : k];
    if (!LeeNumero(t, v) || v < a.minimo || v > a.maximo)
      throw ErrorEntrada("valor no válido para " + nombre + ": " + t + " (de " +
                         std::to_string(a.minimo) + " a " + std::to_string(a.maximo) + ")");
    a.campo[a.porJugador ? k + 1 : 0] = static_cast<Entero>(v);
  }
  if (nombre == "SentidoJuego") Juego.Sentido = Juego.SentidoJuego == 2 ? -1 : 1;
}

void VerificaEstado() {
  const RegistroJuego& J = Juego;
  int vista[7][7] = {};
  int puestas = 0;
  for (int i = 1; i <= 4; ++i) {
    int enMano = 0;
    for (int s = 1; s <= 7; ++s) {
      const int a = J.Fichas[1][s][i], b = J.Fichas[2][s][i];
      if (a < 0 || a > 6 || b < 0 || b > 6)
        throw Violacion("hueco " + std::to_string(s) + " del jugador " + std::to_string(i) +
                        " sin ficha válida");
      ++vista[std::max(a, b)][std::min(a, b)];
      if (J.Fichas[3][s][i] == 0)
        ++enMano;
      else
        ++puestas;
    }
    if (enMano != J.NumFichas[i])
      throw Violacion("NumFichas del jugador " + std::to_string(i) + " es " +
                      std::to_string(J.NumFichas[i]) + " y tiene " + std::to_string(enMano));
  }
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= a; ++b)
      if (vista[a][b] != 1)
        throw Violacion("la ficha " + Ficha(a, b) + " está " + std::to_string(vista[a][b]) +
                        " veces");
  int porLado[3] = {}, fichas = 0;
  int ultimo[3] = {SinPinta, SinPinta, SinPinta};
  for (int n = 1; n <= J.NumJugada; ++n) {
    const Jugada& r = J.Jugadas[static_cast<std::size_t>(n)];
    if (r.Lado == SinPinta) continue;
    if (r.Lado != 1 && r.Lado != 2) throw Violacion("jugada " + std::to_string(n) + " sin lado");
    ++porLado[r.Lado];
    ++fichas;
    ultimo[r.Lado] = r.FichaB;
    // La ficha de la jugada está puesta en la mano de quien la jugó.
    bool esta = false;
    for (int s = 1; s <= 7; ++s) {
      const int a = J.Fichas[1][s][r.Jugador], b = J.Fichas[2][s][r.Jugador];
      if (((a == r.FichaA && b == r.FichaB) || (a == r.FichaB && b == r.FichaA)) &&
          J.Fichas[3][s][r.Jugador] != 0)
        esta = true;
    }
    if (!esta)
      throw Violacion("la ficha " + Ficha(r.FichaA, r.FichaB) + " de la jugada " +
                      std::to_string(n) + " no está puesta en la mano del jugador " +
                      std::to_string(r.Jugador));
  }
  if (fichas != puestas)
    throw Violacion(std::to_string(puestas) + " fichas puestas y " + std::to_string(fichas) +
                    " jugadas con ficha");
  for (int l = 1; l <= 2; ++l)
    if (porLado[l] != J.FichasExtremo[l])
      throw Violacion("FichasExtremo(" + std::to_string(l) + ") no cuadra con las jugadas");
  if (J.NumJugada >= 1) {
    if (ultimo[2] == SinPinta) ultimo[2] = J.Jugadas[1].FichaA;
    for (int l = 1; l <= 2; ++l)
      if (J.Extremos[l] != ultimo[l])
        throw Violacion("Extremos(" + std::to_string(l) + ") es " + std::to_string(J.Extremos[l]) +
                        " y la línea acaba en " + std::to_string(ultimo[l]));
  }
}

void VerificaIdaYVuelta() {
  VerificaEstado();
  const RegistroJuego antes = Juego;
  auto igual = [&antes] {
    const RegistroJuego& J = Juego;
    return std::memcmp(J.Fichas, antes.Fichas, sizeof J.Fichas) == 0 &&
           std::memcmp(J.NumFichas, antes.NumFichas, sizeof J.NumFichas) == 0 &&
           std::memcmp(J.Extremos, antes.Extremos, sizeof J.Extremos) == 0 &&
           std::memcmp(J.FichasExtremo, antes.FichasExtremo, sizeof J.FichasExtremo) == 0 &&
           std::memcmp(J.DireccionExtremo, antes.DireccionExtremo, sizeof J.DireccionExtremo) == 0 &&
           std::memcmp(J.ExtremoX, antes.ExtremoX, sizeof J.ExtremoX) == 0 &&
           std::memcmp(J.ExtremoY, antes.ExtremoY, sizeof J.ExtremoY) == 0 &&
           std::memcmp(J.SaberPalo, antes.SaberPalo, sizeof J.SaberPalo) == 0 &&
           J.NumJugada == antes.NumJugada && J.JugadorActual == antes.JugadorActual &&
           J.Jugadas == antes.Jugadas;
  };
  const int ultima = Juego.NumJugada;
  TurnoSiguiente();
  while (Juego.NumJugada > 1) DeshaceUltimaJugada();
  for (int i = 1; i <= 4; ++i)
    if (Juego.NumFichas[i] != 7)
      throw Violacion("tras retroceder la mano el jugador " + std::to_string(i) + " tiene " +
                      std::to_string(Juego.NumFichas[i]) + " fichas");
  while (Juego.NumJugada <= ultima) RehaceSiguienteJugada();
  TurnoAnterior();
  if (!igual()) throw Violacion("retroceder y avanzar la mano no la deja igual");
}

ResumenPartidas JuegaPartidas(const OpcionesPartidas& o, std::ostream* salida) {
  PreparaRegistro();
  for (const auto& [nombre, valores] : o.Ajustes) PonAjuste(nombre, valores);
  for (int i = 1; i <= 4; ++i) Juego.TipoJuego[i] = Juego.TipoJuego[i] == 2 ? 2 : 1;
  Juego.Velocidad = 100;
  const RegistroJuego base = Juego;

  PresSimulador pres;
  pres.verifica = o.Verifica;
  pres.detalle = o.Detalle;
  Presentacion* antes = Pres;
  Pres = &pres;
  PonSemillaBase(o.Semilla);
  ResumenPartidas r;
  const auto t0 = std::chrono::steady_clock::now();
  try {
    for (long k = 1; k <= o.Partidas; ++k) {
      const long manosAntes = pres.manos;
      // Cada partida parte de los mismos ajustes, como tras pulsar Nueva.
      Juego = base;
      pres.detalles.clear();
      ComienzaPartida();
      const int g = Juego.UltimaParejaGanadora;
      ++r.Partidas;
      if (g == 1 || g == 2) ++r.Ganadas[g];
      if (salida) {
        std::string l = "{\"partida\":" + std::to_string(k) + ",\"manos\":[";
        for (int m = 1; m <= Juego.NumMano; ++m) {
          const RegistroMano& h = Juego.HistorialManos[static_cast<std::size_t>(m)];
          if (m > 1) l += ",";
          l += "{\"NombreSalidor\":" + JsonTexto(h.NombreSalidor) +
               ",\"PuntosP1\":" + std::to_string(h.PuntosP1) +
               ",\"DecenasP1\":" + std::to_string(h.DecenasP1) +
               ",\"PuntosP2\":" + std::to_string(h.PuntosP2) +
               ",\"DecenasP2\":" + std::to_string(h.DecenasP2) + "}";
        }
        l += "],\"manos_jugadas\":" + std::to_string(pres.manos - manosAntes) +
             ",\"ganadora\":" + std::to_string(g) +
             ",\"TotalPareja1\":" + std::to_string(Juego.TotalPareja1) +
             ",\"TotalPareja2\":" + std::to_string(Juego.TotalPareja2);
        if (o.Detalle) {
          l += ",\"ajustes\":" + JsonAjustes() + ",\"detalle\":[";
          for (std::size_t k = 0; k < pres.detalles.size(); ++k)
            l += (k ? "," : "") + pres.detalles[k];
          l += "]";
        }
        l += "}\n";
        *salida << l;
      }
    }
  } catch (...) {
    Pres = antes;
    throw;
  }
  Pres = antes;
  r.Manos = pres.manos;
  r.Segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

std::string JsonResumen(const ResumenPartidas& r) {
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
