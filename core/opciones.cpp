#include "core/opciones.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/ficheros.h"
#include "core/estado.h"
#include "core/guardado.h"
#include "core/presentacion.h"

namespace {

// Un fichero sano ocupa unos cientos de bytes; uno mucho mayor no es de
// este programa y no se lee (ni se pisa).
constexpr std::size_t TopeLectura = 64u << 10;
// Líneas de claves desconocidas que se conservan, como mucho.
constexpr std::size_t TopeDesconocidas = 64;

// Una opción: un entero del registro con su rango, o un texto con su largo
// máximo.
struct Opcion {
  const char* clave;
  Entero* entero;
  std::string* texto;
  int minimo, maximo;
  int defecto;
  const char* defectoTexto;
};

std::vector<Opcion> Tabla() {
  RegistroJuego& J = Juego;
  return {
      {"ClaseJugador1", &J.ClaseJugador[1], nullptr, VeTodas, JuegaLimpio, VeTodas, ""},
      {"ClaseJugador2", &J.ClaseJugador[2], nullptr, VeTodas, JuegaLimpio, VeTodas, ""},
      {"ClaseJugador3", &J.ClaseJugador[3], nullptr, VeTodas, JuegaLimpio, VeTodas, ""},
      {"ClaseJugador4", &J.ClaseJugador[4], nullptr, VeTodas, JuegaLimpio, VeTodas, ""},
      {"ClaseTutor", &J.ClaseTutor, nullptr, VeTodas, JuegaLimpio, VeTodas, ""},
      {"LecturaVoz", &J.LecturaVoz, nullptr, 1, 2, 2, ""},
      {"EscalaMesa", &J.EscalaMesa, nullptr, 0, 80, 0, ""},
  };
}

const char* const Cabecera =
    "# Ajustes de ZELORINA que no van en ZELOR31.INI, una línea por ajuste: Clave=valor.\n"
    "# ClaseJugador1 a ClaseJugador4 y ClaseTutor: 1 ve todas las fichas, 2 juega limpio.\n"
    "# LecturaVoz: 1 en voz alta, 2 no. EscalaMesa: en décimas, 0 sola.\n";

// Lo que se leyó o grabó por última vez: si no cambia, no se graba.
std::string Grabado;
// Líneas de claves desconocidas, tal como venían.
std::vector<std::string> Desconocidas;
// El fichero existe y no se puede leer o es de solo lectura: no se pisa.
bool Protegido = false;
// Un fallo al grabar se dice una vez por sesión.
bool AvisadoGrabar = false;

// Por qué no se pudo leer o escribir, para la persona.
std::string Causa(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
      return "no hay permiso";
    case EINVAL:
    case EISDIR:
      return "no es un fichero normal";
    case EFBIG:
      return "es demasiado grande";
    case ENOSPC:
    case EDQUOT:
      return "el disco está lleno";
    case EROFS:
      return "el disco es de solo lectura";
    case ENOENT:
      return "no existe la carpeta de datos";
    default:
      return "error " + std::to_string(e) + " del sistema";
  }
}

std::string Carpeta() { return Juego.DirPrograma.empty() ? "." : Juego.DirPrograma; }
std::string Ruta() { return Carpeta() + "/" + NombreOpciones; }

void Aviso(const std::string& texto) {
  Pres->Mensaje("Error en la carga de datos iniciales", texto, 3, 1);
}

bool ClaveValida(const std::string& c) {
  if (c.empty() || c.size() > 40) return false;
  for (char ch : c)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
          ch == '_'))
      return false;
  return true;
}

// Texto imprimible en UTF-8 (sin controles), como mucho n bytes.
bool TextoValido(const std::string& t, std::size_t n) {
  if (t.size() > n) return false;
  for (unsigned char ch : t)
    if (ch < 32 || ch == 127) return false;
  return true;
}

bool LeeEntero(const std::string& t, int& v) {
  if (t.empty() || t.size() > 6) return false;
  std::size_t i = t[0] == '-' ? 1 : 0;
  if (i == t.size()) return false;
  v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  if (t[0] == '-') v = -v;
  return true;
}

std::string SinBlancos(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// 0, o errno de la lectura (EFBIG si es demasiado grande).
int LeeFichero(std::string& contenido) {
  const int fd = AbreRegular(Ruta(), O_RDONLY);
  if (fd < 0) return errno;
  int error = 0;
  char trozo[4096];
  for (;;) {
    const ssize_t n = ::read(fd, trozo, sizeof trozo);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) break;
    if (contenido.size() + static_cast<std::size_t>(n) > TopeLectura) {
      error = EFBIG;
      break;
    }
    contenido.append(trozo, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return error;
}

}  // namespace

void OpcionesPorDefecto() {
  for (const Opcion& o : Tabla()) {
    if (o.entero) *o.entero = static_cast<Entero>(o.defecto);
    if (o.texto) *o.texto = o.defectoTexto;
  }
}

std::string InterpretaOpciones(const std::string& contenido) {
  OpcionesPorDefecto();
  Desconocidas.clear();
  const std::vector<Opcion> tabla = Tabla();
  std::vector<bool> vista(tabla.size(), false);
  std::string mal;
  int numero = 0;
  std::size_t i = 0;
  while (i < contenido.size()) {
    std::size_t fin = contenido.find('\n', i);
    if (fin == std::string::npos) fin = contenido.size();
    std::string linea = contenido.substr(i, fin - i);
    i = fin + 1;
    ++numero;
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    if (numero == 1 && linea.compare(0, 3, "\xEF\xBB\xBF") == 0) linea.erase(0, 3);
    const std::string limpia = SinBlancos(linea);
    if (limpia.empty() || limpia[0] == '#') continue;
    const std::size_t igual = limpia.find('=');
    const std::string clave = igual == std::string::npos ? "" : SinBlancos(limpia.substr(0, igual));
    const std::string valor = igual == std::string::npos ? "" : SinBlancos(limpia.substr(igual + 1));
    auto apunta = [&](const std::string& que) {
      if (mal.empty()) mal = "línea " + std::to_string(numero) + ": " + que;
    };
    if (!ClaveValida(clave)) {
      apunta("no es Clave=valor");
      continue;
    }
    std::size_t k = 0;
    while (k < tabla.size() && clave != tabla[k].clave) ++k;
    if (k == tabla.size()) {
      if (TextoValido(valor, 200) && Desconocidas.size() < TopeDesconocidas)
        Desconocidas.push_back(clave + "=" + valor);
      else
        apunta("valor no válido para " + clave);
      continue;
    }
    const Opcion& o = tabla[k];
    if (vista[k]) {
      apunta(clave + " repetida");
      continue;
    }
    vista[k] = true;
    if (o.entero) {
      int v = 0;
      if (LeeEntero(valor, v) && v >= o.minimo && v <= o.maximo)
        *o.entero = static_cast<Entero>(v);
      else
        apunta("valor no válido para " + clave + ": " + valor);
    } else if (o.texto) {
      if (TextoValido(valor, static_cast<std::size_t>(o.maximo)))
        *o.texto = valor;
      else
        apunta("valor no válido para " + clave);
    }
  }
  return mal;
}

std::string TextoOpciones() {
  std::string s = Cabecera;
  for (const Opcion& o : Tabla()) {
    s += o.clave;
    s += '=';
    s += o.entero ? std::to_string(*o.entero) : *o.texto;
    s += '\n';
  }
  for (const std::string& l : Desconocidas) s += l + "\n";
  return s;
}

void CargaOpciones() {
  Protegido = false;
  AvisadoGrabar = false;
  Grabado.clear();
  std::string contenido;
  const int error = LeeFichero(contenido);
  if (error == ENOENT) {
    // Sin fichero, los valores por defecto; se escribe cuando algo cambia.
    OpcionesPorDefecto();
    Desconocidas.clear();
    Grabado = TextoOpciones();
    return;
  }
  if (error) {
    OpcionesPorDefecto();
    Desconocidas.clear();
    Protegido = true;
    Aviso("No se puede leer el fichero de ajustes " + std::string(NombreOpciones) + " (" +
          Causa(error) +
          "). Se juega con los valores establecidos por defecto y el fichero se deja como está.");
    return;
  }
  const std::string mal = InterpretaOpciones(contenido);
  // Lo que se escribiría sin cambiar nada: un fichero sano se deja como está
  // aunque no venga con el orden y los comentarios de este programa.
  Grabado = TextoOpciones();
  // Un fichero de solo lectura es cosa de quien lo puso así: no se pisa.
  Protegido = ::access(Ruta().c_str(), W_OK) != 0;
  if (!mal.empty()) {
    // Dañado: se rehará con lo que se entendió en cuanto algo cambie.
    Grabado.clear();
    Aviso("El fichero de ajustes " + std::string(NombreOpciones) + " está dañado (" + mal +
          "). Lo que no se entiende toma su valor por defecto.");
  }
}

int EscalaGuardada(const std::string& carpeta) {
  const RegistroJuego antes = Juego;
  Juego.DirPrograma = carpeta;
  std::string contenido;
  int escala = 0;
  if (!carpeta.empty() && LeeFichero(contenido) == 0) {
    InterpretaOpciones(contenido);
    escala = Juego.EscalaMesa;
  }
  Juego = antes;
  Desconocidas.clear();
  return escala >= 10 ? escala : 0;
}

void GuardaOpciones() {
  const std::string texto = TextoOpciones();
  if (texto == Grabado || !CarpetaPropia(Carpeta())) return;
  const int e = Protegido ? EACCES : EscribeFichero(Ruta(), texto);
  if (e == 0) {
    Grabado = texto;
    return;
  }
  if (AvisadoGrabar) return;
  AvisadoGrabar = true;
  Pres->Mensaje("Error en la grabación de datos",
                "No se ha podido grabar el fichero de ajustes " + std::string(NombreOpciones) +
                    " (" + Causa(e) + "): los cambios valen solo para esta sesión.",
                2, 1);
}
