#include "core/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

#include "base/utf8.h"
#include "core/estado.h"
#include "core/guardado.h"
#include "core/historico.h"
#include "core/opciones.h"
#include "core/presentacion.h"

namespace {

const char* const NombreFichero = "ZELOR31.INI";
// Un fichero de ajustes sano ocupa unos kilobytes; uno mayor no es de este
// programa y no se lee (ni se pisa).
constexpr std::size_t TopeLectura = 16u << 20;

// Números de error que ve la persona (los de siempre de este programa).
enum : int {
  ErrDesbordamiento = 6,
  ErrMemoria = 7,
  ErrTipo = 13,
  ErrNoExiste = 53,
  ErrEscritura = 57,
  ErrDiscoLleno = 61,
  ErrFinFichero = 62,
  ErrAcceso = 75,
  ErrCarpeta = 76,
};

// El fichero existe pero no se pudo leer: en esta sesión no se escribe.
bool Protegido = false;
// Ya se enseñó el aviso de la carga: los demás fallos se reparan callando.
bool Avisado = false;
// El último fallo de una grabación en segundo plano ya se contó.
bool AvisadoFondo = false;
// La última escritura en segundo plano que ya se miró.
unsigned long EscrituraVista = 0;
// Ya se dijo que el fichero es de sólo lectura y no se escribe.
bool AvisadoSoloLectura = false;

std::string TextoError(int n) {
  switch (n) {
    case ErrNoExiste:
      return "No se encuentra el fichero de inicialización ZELOR31.INI. Se ha "
             " procedido  a  crearlo automáticamente  con  los  valores "
             "establecidos por defecto.";
    case 68:
      return "RUD ERROR 68: Unidad 0: no preparada";
    case ErrCarpeta:
      return "RUD ERROR 76: No existe el fichero de inicialización ZELOR31.INI";
    case ErrMemoria:
      return "RUD ERROR 7 : Insuficiente memoria";
    case ErrAcceso:
      return "RUD ERROR 75: No se puede leer el fichero de inicialización "
             "ZELOR31.INI. Se juega con los valores establecidos por defecto "
             "y el fichero se deja como está.";
  }
  return "RUD ERROR " + std::to_string(n);
}

void Aviso(const std::string& texto) {
  if (Avisado) return;
  Avisado = true;
  Pres->Mensaje("Error en la carga de datos iniciales", texto, 3, 1);
}

void Fallo(int n) {
  Juego.ErrorIni = static_cast<Entero>(n);
  if (n != ErrDesbordamiento) Aviso(TextoError(n));
}

std::string Carpeta() {
  return Juego.DirPrograma.empty() ? "." : Juego.DirPrograma;
}

std::string Ruta() { return Carpeta() + "/" + NombreFichero; }

// --- Lectura de campos

// Un campo tal como viene en la línea: texto entre comillas o en bruto.
struct Campo {
  std::string texto;
  bool entrecomillado = false;
};

std::vector<std::string> ParteEnLineas(const std::string& s) {
  std::vector<std::string> lineas;
  std::string actual;
  bool algo = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r' || c == '\n') {
      lineas.push_back(actual);
      actual.clear();
      algo = false;
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      actual += c;
      algo = true;
    }
  }
  if (algo) lineas.push_back(actual);
  return lineas;
}

std::vector<Campo> PartelCampos(const std::string& linea) {
  std::vector<Campo> campos;
  std::size_t i = 0;
  const std::size_t n = linea.size();
  if (n == 0) return campos;
  for (;;) {
    Campo c;
    while (i < n && (linea[i] == ' ' || linea[i] == '\t')) ++i;
    if (i < n && linea[i] == '"') {
      // El texto termina en la comilla siguiente: el formato no admite otra.
      c.entrecomillado = true;
      const std::size_t fin = linea.find('"', i + 1);
      const std::size_t hasta = (fin == std::string::npos) ? n : fin;
      c.texto = linea.substr(i + 1, hasta - i - 1);
      i = (fin == std::string::npos) ? n : fin + 1;
      const std::size_t coma = linea.find(',', i);
      i = (coma == std::string::npos) ? n + 1 : coma + 1;
    } else {
      const std::size_t coma = linea.find(',', i);
      const std::size_t hasta = (coma == std::string::npos) ? n : coma;
      std::string t = linea.substr(i, hasta - i);
      while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
      c.texto = t;
      i = (coma == std::string::npos) ? n + 1 : coma + 1;
    }
    campos.push_back(c);
    if (i > n) break;
  }
  return campos;
}

// Lector de una línea: cada lectura que falla avisa y deja el campo como
// estaba.
class Lector {
 public:
  explicit Lector(const std::string& linea) : campos_(PartelCampos(linea)) {}
  explicit Lector(std::vector<Campo> campos) : campos_(std::move(campos)) {}

  void Texto(std::string& destino) {
    const Campo* c = Siguiente();
    if (c) destino = c->texto;
  }

  void Numero(Entero& destino) {
    const Campo* c = Siguiente();
    if (!c) return;
    long v = 0;
    const int e = ANumero(c->texto, v);
    if (e) return Fallo(e);
    destino = static_cast<Entero>(v);
  }

  void Logico(bool& destino) {
    const Campo* c = Siguiente();
    if (!c) return;
    std::string t = c->texto;
    for (char& ch : t)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (t == "#TRUE#") {
      destino = true;
    } else if (t == "#FALSE#") {
      destino = false;
    } else {
      long v = 0;
      const int e = ANumero(c->texto, v);
      if (e) return Fallo(e == ErrDesbordamiento ? ErrTipo : e);
      destino = v != 0;
    }
  }

 private:
  const Campo* Siguiente() {
    if (pos_ >= campos_.size()) {
      Fallo(ErrFinFichero);
      return nullptr;
    }
    return &campos_[pos_++];
  }

  // Entero con signo, opcionalmente con decimales (redondeo al par);
  // vacío vale 0. 13 si no es un número, 6 si no cabe en 16 bits.
  static int ANumero(const std::string& t, long& v) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (i == t.size()) {
      v = 0;
      return 0;
    }
    bool negativo = false;
    if (t[i] == '-' || t[i] == '+') negativo = t[i++] == '-';
    long entero = 0;
    bool digitos = false, grande = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      digitos = true;
      if (entero < 1000000) entero = entero * 10 + (t[i] - '0');
      else grande = true;
      ++i;
    }
    int decimas = -1;
    bool resto = false;
    if (i < t.size() && t[i] == '.') {
      ++i;
      while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        digitos = true;
        if (decimas < 0) decimas = t[i] - '0';
        else if (t[i] != '0') resto = true;
        ++i;
      }
    }
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (!digitos || i != t.size()) return ErrTipo;
    if (decimas > 5 || (decimas == 5 && (resto || entero % 2 == 1))) ++entero;
    if (negativo) entero = -entero;
    if (grande || entero < -32768 || entero > 32767) return ErrDesbordamiento;
    v = entero;
    return 0;
  }

  std::vector<Campo> campos_;
  std::size_t pos_ = 0;
};

// --- Nombres

char32_t Minuscula(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // ÁÉÍÑÓÚÜ...
  return c;
}

bool Imprimible(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != '"';
}

// Texto limpio: sin comillas ni controles y con 9 caracteres como mucho.
// Lo que sobra no se llega a mirar: un nombre de un mega cuesta lo mismo.
std::string Limpia(const std::string& s, bool minusculas) {
  std::string r;
  int n = 0;
  bool inicio = true;
  for (std::size_t i = 0; i < s.size();) {
    char32_t c = LeeUtf8(s, i);
    if (!Imprimible(c)) continue;
    if (inicio && c == ' ') continue;
    if (minusculas && !inicio) c = Minuscula(c);
    inicio = false;
    AnadeUtf8(r, c);
    if (++n == 9) break;
  }
  return r;
}

// --- Escritura

std::string Comillas(const std::string& s) {
  std::string r = "\"";
  for (char c : s)
    if (c != '"' && c != '\r' && c != '\n') r += c;
  return r + "\"";
}

bool EnRango(int v, int desde, int hasta) { return v >= desde && v <= hasta; }

// Los ajustes con sus límites de lectura y el valor que toma uno fuera de
// ellos; los de cada jugador van de 1 a 4.
struct Limite {
  const char* nombre;
  Entero* campo;
  bool porJugador;
  int minimo, maximo, reparado;
};

std::vector<Limite> Limites() {
  RegistroJuego& J = Juego;
  return {
      {"FichasJugador", J.FichasJugador, true, 1, 2, 1},
      {"TipoJuego", J.TipoJuego, true, 1, 2, 1},
      {"Nivel", J.Nivel, true, 0, 100, 50},
      {"PausaJugadas", &J.PausaJugadas, false, 1, 2, 1},
      {"FichasPuestas", &J.FichasPuestas, false, 1, 2, 2},
      {"SentidoJuego", &J.SentidoJuego, false, 1, 2, 1},
      {"Sonido", &J.Sonido, false, 1, 2, 1},
      {"InfoBotones", &J.InfoBotones, false, 1, 2, 1},
      {"SistemaReparto", &J.SistemaReparto, false, 1, 2, 1},
      {"CincoDobles", &J.CincoDobles, false, 1, 2, 1},
      {"PrimeraMano", &J.PrimeraMano, false, 1, 2, 1},
      {"SistemaAnotacion", &J.SistemaAnotacion, false, 1, 2, 1},
      {"EmpateSale", &J.EmpateSale, false, 1, 2, 1},
      {"PuntosGanador", &J.PuntosGanador, false, 1, 2, 1},
      {"EmpateGana", &J.EmpateGana, false, 1, 3, 1},
      {"TurnoSalida", &J.TurnoSalida, false, 1, 4, 1},
      // El marcador muestra tres cifras; por debajo de 1 no hay partida.
      {"PuntosPartida", &J.PuntosPartida, false, 1, 999, 30},
      {"Velocidad", &J.Velocidad, false, 0, 100, 50},
  };
}

void Repara() {
  RegistroJuego& J = Juego;
  for (int i = 1; i <= 4; ++i) J.Nombres[i] = NormalizaNombre(J.Nombres[i]);
  // Una meta de más de tres cifras se queda en la mayor que cabe.
  if (J.PuntosPartida > 999) J.PuntosPartida = 999;
  for (const Limite& l : Limites())
    for (int i = l.porJugador ? 1 : 0; i <= (l.porJugador ? 4 : 0); ++i)
      if (!EnRango(l.campo[i], l.minimo, l.maximo)) l.campo[i] = static_cast<Entero>(l.reparado);
  // Una partida pendiente sin ninguna mano terminada no se puede seguir.
  if (J.PartidaPendiente && J.NumMano < 1) J.PartidaPendiente = false;
  if (J.NumMano > TopeManos) J.NumMano = TopeManos;
  if (!EnRango(J.UltimaParejaGanadora, 0, 2)) J.UltimaParejaGanadora = 0;
  for (RegistroMano& r : J.HistorialManos) {
    if (J.PartidaPendiente) r.NombreSalidor = Limpia(r.NombreSalidor, false);
    else r = RegistroMano{};
  }
  // Quien anote la mano siguiente escribe en HistorialManos(NumMano).
  if (J.NumMano >= 0 &&
      J.HistorialManos.size() < static_cast<std::size_t>(J.NumMano) + 2)
    J.HistorialManos.resize(static_cast<std::size_t>(J.NumMano) + 2);
}

// Número de error de un errno al leer o escribir el fichero.
int ErrorDe(int e) {
  switch (e) {
    case ENOENT: return ErrNoExiste;
    case ENOTDIR: return ErrCarpeta;
    case ENOMEM: return ErrMemoria;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrDiscoLleno;
    case EIO: return ErrEscritura;
  }
  return ErrAcceso;
}

// Al escribir, lo que no existe es la carpeta.
int ErrorDeEscritura(int e) {
  if (!e) return 0;
  return e == ENOENT ? ErrCarpeta : ErrorDe(e);
}

// Verdadero si la carpeta de datos existe; una carpeta borrada mientras era
// la actual sigue abriéndose, pero ya no tiene ningún enlace.
bool ExisteCarpeta(const std::string& dir) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_nlink > 0;
}

// Lee el fichero entero; 0 o el número de error.
int LeeFichero(std::string& contenido) {
  if (!ExisteCarpeta(Carpeta())) return ErrCarpeta;
  const int fd = AbreRegular(Ruta(), O_RDONLY);
  if (fd < 0) return ErrorDe(errno);
  int error = 0;
  char trozo[65536];
  for (;;) {
    const ssize_t n = ::read(fd, trozo, sizeof trozo);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = ErrorDe(errno);
      if (error == ErrNoExiste || error == ErrCarpeta) error = ErrAcceso;
      break;
    }
    if (n == 0) break;
    if (contenido.size() + static_cast<std::size_t>(n) > TopeLectura) {
      error = ErrAcceso;
      break;
    }
    contenido.append(trozo, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return error;
}

}  // namespace

std::string NormalizaNombre(const std::string& nombre) {
  return Limpia(nombre, true);
}

bool LimitesAjuste(const std::string& nombre, int& minimo, int& maximo) {
  for (const Limite& l : Limites())
    if (nombre == l.nombre) {
      minimo = l.minimo;
      maximo = l.maximo;
      return true;
    }
  return false;
}

std::string LimpiaNombre(const std::string& nombre) {
  return Limpia(nombre, false);
}

void AjustesPorDefecto() {
  RegistroJuego& J = Juego;
  for (int i = 1; i <= 4; ++i) J.Nombres[i] = "Jugador" + std::to_string(i);
  const Entero niveles[5] = {0, 50, 50, 50, 100};
  for (int i = 1; i <= 4; ++i) {
    J.Nivel[i] = niveles[i];
    J.FichasJugador[i] = i == 4 ? 2 : 1;
    J.TipoJuego[i] = i == 4 ? 2 : 1;
  }
  J.PausaJugadas = J.FichasPuestas = J.SentidoJuego = J.Sonido = 1;
  J.InfoBotones = 1;
  J.CincoDobles = J.SistemaReparto = J.PrimeraMano = J.SistemaAnotacion = 1;
  J.EmpateGana = J.EmpateSale = J.TurnoSalida = J.PuntosGanador = 1;
  J.PuntosPartida = 30;
  J.Velocidad = 50;
  J.PartidaPendiente = false;
}

void InterpretaIni(const std::string& contenido0) {
  RegistroJuego& J = Juego;
  Avisado = false;
  // Un editor de Windows puede dejar la marca de orden de bytes delante.
  const std::string bom = "\xEF\xBB\xBF";
  const std::string contenido =
      contenido0.compare(0, bom.size(), bom) == 0 ? contenido0.substr(bom.size()) : contenido0;
  const std::vector<std::string> lineas = ParteEnLineas(contenido);
  auto linea = [&](std::size_t k) {
    return k < lineas.size() ? lineas[k] : std::string();
  };

  // Lo que no se pueda leer queda como en el fichero por defecto, no en la
  // primera opción: la persona sigue siendo el jugador 4 y con nombre.
  AjustesPorDefecto();
  J.NumMano = 0;
  J.Salidor = 0;
  J.UltimaParejaGanadora = 0;

  Lector l1(linea(0));
  for (int i = 1; i <= 4; ++i) l1.Texto(J.Nombres[i]);
  for (int i = 1; i <= 4; ++i) l1.Numero(J.Nivel[i]);
  l1.Numero(J.PausaJugadas);
  l1.Numero(J.FichasPuestas);
  l1.Numero(J.SentidoJuego);
  l1.Numero(J.Sonido);
  for (int i = 1; i <= 4; ++i) l1.Numero(J.FichasJugador[i]);
  for (int i = 1; i <= 4; ++i) l1.Numero(J.TipoJuego[i]);
  l1.Numero(J.SistemaReparto);
  l1.Numero(J.CincoDobles);
  l1.Numero(J.PrimeraMano);
  l1.Numero(J.SistemaAnotacion);
  l1.Numero(J.PuntosGanador);
  l1.Numero(J.EmpateGana);
  l1.Numero(J.EmpateSale);
  l1.Numero(J.TurnoSalida);
  l1.Numero(J.InfoBotones);

  Lector l2(linea(1));
  l2.Numero(J.PuntosPartida);
  l2.Numero(J.Velocidad);
  l2.Logico(J.PartidaPendiente);
  l2.Numero(J.NumMano);
  l2.Numero(J.Salidor);
  l2.Numero(J.UltimaParejaGanadora);

  // Las manos son las que el fichero trae de verdad, no las anunciadas: una
  // cuenta dañada no llena el fichero de registros vacíos al grabarlo.
  if (J.NumMano > TopeManos) J.NumMano = TopeManos;
  for (int k = 1; k <= J.NumMano; ++k) {
    const std::size_t n = static_cast<std::size_t>(k) + 1;
    if (n >= lineas.size()) {
      Fallo(ErrFinFichero);
      J.NumMano = static_cast<Entero>(k - 1);
      break;
    }
    if (J.HistorialManos.size() <= static_cast<std::size_t>(k))
      J.HistorialManos.resize(static_cast<std::size_t>(k) + 1);
    RegistroMano& r = J.HistorialManos[static_cast<std::size_t>(k)];
    Lector lr(lineas[n]);
    lr.Texto(r.NombreSalidor);
    lr.Numero(r.PuntosP1);
    lr.Numero(r.DecenasP1);
    lr.Numero(r.PuntosP2);
    lr.Numero(r.DecenasP2);
  }
  Repara();
  // Lo leído está entre dos manos: NumMano manos terminadas y la siguiente
  // por repartir, con su salidor tal como vino.
  J.ManoAnotada = true;
}

int ManosGuardables() {
  const RegistroJuego& J = Juego;
  // La mano que decidió la partida también: al seguirla, la partida se
  // termina sin repartir (nunca se vuelve a jugar la mano que la decidió).
  return J.ManoAnotada ? J.NumMano : J.NumMano - 1;
}

namespace {

// El texto del fichero; con `equivalente`, el salidor va dentro de 1..4: dos
// textos que sólo difieren en eso (4 entre dos manos, 0 durante la mano
// siguiente o tras repetirla, con Sentido +1) dejan la misma partida, y no
// se escribe otra vez.
std::string TextoIniCon(bool equivalente) {
  const RegistroJuego& J = Juego;
  const std::string fin = "\r\n";
  auto n = [](int v) { return std::to_string(v); };
  std::string s;
  for (int i = 1; i <= 4; ++i) s += Comillas(J.Nombres[i]) + ",";
  for (int i = 1; i <= 4; ++i) s += n(J.Nivel[i]) + ",";
  s += n(J.PausaJugadas) + "," + n(J.FichasPuestas) + "," +
       n(J.SentidoJuego) + "," + n(J.Sonido) + ",";
  for (int i = 1; i <= 4; ++i) s += n(J.FichasJugador[i]) + ",";
  for (int i = 1; i <= 4; ++i) s += n(J.TipoJuego[i]) + ",";
  s += n(J.SistemaReparto) + "," + n(J.CincoDobles) + "," + n(J.PrimeraMano) +
       "," + n(J.SistemaAnotacion) + "," + n(J.PuntosGanador) + "," +
       n(J.EmpateGana) + "," + n(J.EmpateSale) + "," + n(J.TurnoSalida) + "," +
       n(J.InfoBotones) + fin;
  // Una partida que no ha terminado su primera mano no se guarda. Entre dos
  // manos, la que se reparta al seguir es la siguiente, y su salidor rota
  // desde el de la última; sin nada que guardar, el salidor va tal cual y el
  // fichero por defecto se queda como estaba.
  const int terminadas = ManosGuardables();
  const bool entreManos = J.ManoAnotada && terminadas == J.NumMano;
  const bool pendiente = J.PartidaPendiente && terminadas >= 1;
  int Salidor = entreManos || terminadas < 1 ? J.Salidor : J.Salidor - J.Sentido;
  if (equivalente && terminadas >= 1) Salidor = ((Salidor - 1) % 4 + 4) % 4 + 1;
  s += n(J.PuntosPartida) + "," + n(J.Velocidad) + "," +
       (pendiente ? "#TRUE#" : "#FALSE#") + "," + n(terminadas) + "," +
       n(Salidor) + "," + n(J.UltimaParejaGanadora) + fin;
  for (int k = 1; k <= terminadas; ++k) {
    const RegistroMano r = static_cast<std::size_t>(k) < J.HistorialManos.size()
                               ? J.HistorialManos[static_cast<std::size_t>(k)]
                               : RegistroMano{};
    s += Comillas(r.NombreSalidor) + "," + n(r.PuntosP1) + "," +
         n(r.DecenasP1) + "," + n(r.PuntosP2) + "," + n(r.DecenasP2) + fin;
  }
  return s;
}

}  // namespace

std::string TextoIni() { return TextoIniCon(false); }

namespace {

// Dice una vez que el fichero es de sólo lectura: es lo que quiere quien lo
// tiene, y se juega con él sin escribirlo. Verdadero si lo es.
bool RespetaSoloLectura() {
  if (!SoloLectura(Ruta())) return false;
  if (!AvisadoSoloLectura) {
    AvisadoSoloLectura = true;
    Pres->Mensaje("Fichero de sólo lectura",
                  "El fichero de inicialización ZELOR31.INI es de sólo lectura: se juega "
                  "con sus valores, pero ni los ajustes ni la partida se graban en él.",
                  3, 1);
  }
  return true;
}

// Lo que GrabaIni escribiría y su equivalente, o falso si no se debe
// escribir o no cabe en memoria.
bool ContenidoAGrabar(std::string& contenido, std::string& clave) {
  if (Protegido || RespetaSoloLectura()) return false;
  try {
    contenido = TextoIniCon(false);
    clave = TextoIniCon(true);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

enum class Grabado { Escrito, NoSeEscribe, Fallo };

// GrabaIni con lo que pasó: escrito, no se debía escribir o falló (error).
Grabado GrabaIniComo(int& error) {
  error = 0;
  if (Protegido || RespetaSoloLectura()) return Grabado::NoSeEscribe;
  if (ManosGuardables() < 1) Juego.PartidaPendiente = false;
  std::string contenido, clave;
  try {
    contenido = TextoIniCon(false);
    clave = TextoIniCon(true);
  } catch (const std::bad_alloc&) {
    error = ErrMemoria;
    return Grabado::Fallo;
  }
  // Tras lo encargado antes, que no debe escribirse después de esto.
  error = ErrorDeEscritura(EscribeEnOrden(Ruta(), std::move(contenido), std::move(clave)));
  // Su resultado lo dice quien llama: la revisión de fondo no lo repite.
  EscrituraVista = UltimaEscritura(Ruta()).numero;
  if (!error) AvisadoFondo = false;
  return error ? Grabado::Fallo : Grabado::Escrito;
}

}  // namespace

int GrabaIni() {
  // Un fichero que existe y no se pudo leer no se pisa (ya se avisó al
  // cargarlo de que se dejaría como está), ni uno de sólo lectura.
  int error = 0;
  GrabaIniComo(error);
  return error;
}

void AvisaGrabacion() {
  const Escritura e = UltimaEscritura(Ruta());
  if (e.numero == EscrituraVista) return;
  EscrituraVista = e.numero;
  if (!e.error) {
    AvisadoFondo = false;
    return;
  }
  if (AvisadoFondo) return;
  AvisadoFondo = true;
  Pres->Mensaje("Error en la grabación de datos",
                "No se ha podido grabar el fichero ZELOR31.INI (RUD ERROR " +
                    std::to_string(ErrorDeEscritura(e.error)) +
                    "). La partida en curso no queda guardada mientras no se pueda grabar.",
                3, 1);
}

void GuardaPartida() {
  if (!CarpetaPropia(Carpeta())) return;
  // La anterior, si aún no acabó (una mano entera después no pasa con un
  // disco sano), y su fallo, si lo hubo: así el disco va como mucho una
  // mano por detrás del juego y un fallo se dice en cuanto se sabe.
  EsperaEncargos();
  AvisaGrabacion();
  std::string contenido, clave;
  if (!ContenidoAGrabar(contenido, clave)) return;
  EncargaFichero(Ruta(), std::move(contenido), std::move(clave));
}

void GuardaPartidaAnotada() {
  if (!CarpetaPropia(Carpeta())) return;
  EsperaEncargos();
  AvisaGrabacion();
  std::string contenido, clave;
  // Sin escribir los ajustes, el apunte se queda: el arranque siguiente
  // sabrá que la partida pendiente del fichero ya está en el histórico.
  if (!ContenidoAGrabar(contenido, clave)) return;
  EncargaFichero(Ruta(), std::move(contenido), std::move(clave));
  EncargaBorradoTras(RutaApunte(), Ruta());
  // El final de una partida es cuando se sabe si quedó guardado: se dice ya.
  EsperaEncargos();
  AvisaGrabacion();
}

bool ReservaCarpeta() {
  if (!BloqueaCarpeta(Carpeta())) return false;
  BorraTemporales(Carpeta(), NombreFichero);
  BorraTemporales(Carpeta(), NombreApunte);
  BorraTemporales(Carpeta(), NombreOpciones);
  return true;
}

namespace {

// Lee el fichero (o toma los valores por defecto) con sus avisos; 0 o el
// número del error.
int LeeYRepara() {
  RegistroJuego& J = Juego;
  J.ErrorIni = 0;
  Avisado = false;
  Protegido = false;
  AvisadoSoloLectura = false;
  std::string contenido;
  int error = 0;
  try {
    error = LeeFichero(contenido);
  } catch (const std::bad_alloc&) {
    error = ErrMemoria;
  }
  if (!error) {
    try {
      InterpretaIni(contenido);
    } catch (const std::bad_alloc&) {
      Fallo(ErrMemoria);
      Repara();
    }
    return 0;
  }
  AjustesPorDefecto();
  if (error == ErrNoExiste) {
    // Se crea antes de decir que se ha creado.
    J.ErrorIni = ErrNoExiste;
    const int e = GrabaIni();
    if (!e) {
      Fallo(ErrNoExiste);
      return error;
    }
    J.ErrorIni = static_cast<Entero>(e);
    Aviso("RUD ERROR " + std::to_string(e) +
          ": No se encuentra el fichero de inicialización ZELOR31.INI ni se "
          "ha podido crear. Se juega con los valores establecidos por defecto.");
    return e;
  }
  // Un fichero que existe y no se pudo leer no se pisa nunca.
  Protegido = error != ErrCarpeta;
  Fallo(error);
  return error;
}

// Un corte entre anotar una partida en el histórico y grabar que ya no está
// pendiente: se termina la anotación y la partida no se sigue.
void TerminaAnotacion() {
  if (!TerminaApunte()) return;
  Juego.PartidaPendiente = false;
  int error = 0;
  if (GrabaIniComo(error) == Grabado::Escrito) BorraApunte();
}

}  // namespace

void CargaIni() {
  LeeYRepara();
  // Se juega con él; se dice ya, antes de la partida, que no se escribirá.
  if (!Protegido) RespetaSoloLectura();
  TerminaAnotacion();
}
