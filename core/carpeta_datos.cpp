#include "core/carpeta_datos.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/ficheros.h"

namespace fs = std::filesystem;

namespace {

const char kNombreIni[] = "ZELOR31.INI";

std::string DirectorioActual() {
  std::vector<char> buf(4096);
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) return buf.data();
    if (buf.size() > (1u << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
}

std::string ProgramaActual() {
  std::error_code e;
  const fs::path p = fs::read_symlink("/proc/self/exe", e);
  return e ? std::string() : p.string();
}

// Sin barras dobles ni la final: la ruta sale en el aviso y en las pruebas.
std::string Limpia(const std::string& ruta) {
  std::string r = fs::path(ruta).lexically_normal().string();
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

std::string Motivo(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "no tiene permiso";
    case EROFS: return "está en un disco de solo lectura";
    case ENOSPC:
    case EDQUOT: return "no queda espacio en el disco";
    case ENOTDIR: return "una parte de la ruta no es una carpeta";
    case ENAMETOOLONG: return "la ruta es demasiado larga";
    case ELOOP: return "la ruta tiene demasiados enlaces simbólicos";
    default: return "error " + std::to_string(error) + " del sistema";
  }
}

std::string TextoFallo(const std::string& carpeta, const std::string& motivo) {
  return "No se puede preparar la carpeta de datos de ZELORINA, " + carpeta + ": " + motivo +
         ". El programa se cierra sin tocar nada.";
}

// Cada carpeta que falta, de la raíz hacia abajo, con 0700.
std::string CreaCarpetas(const std::string& carpeta) {
  const fs::path destino(carpeta);
  fs::path prefijo;
  for (const fs::path& parte : destino) {
    prefijo /= parte;
    if (parte == "/" || ::mkdir(prefijo.c_str(), 0700) == 0) continue;
    const int e = errno;
    struct stat st {};
    if (e == EEXIST && ::stat(prefijo.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      return prefijo == destino ? "ya existe y no es una carpeta" : Motivo(ENOTDIR);
    }
    return Motivo(e);
  }
  if (::access(carpeta.c_str(), W_OK | X_OK) != 0) return Motivo(errno);
  return {};
}

// Los ajustes con que empieza el juego, como los deja el instalador del
// disco. Se enlazan ya escritos y nunca sobre un fichero que ya esté (ni un
// enlace roto): otra sesión que arranca a la vez no pisa nada. Un fallo no
// importa: sin fichero el juego crea el suyo y lo dice. Verdadero si los puso.
bool PonAjustesIniciales(const std::string& carpeta, const std::string& compartida) {
  const std::string destino = carpeta + "/" + kNombreIni;
  struct stat st {};
  if (::lstat(destino.c_str(), &st) == 0 || errno != ENOENT) return false;
  const int origen = AbreRegular(compartida + "/" + kNombreIni, O_RDONLY);
  if (origen < 0) return false;
  std::string contenido;
  char buf[4096];
  for (ssize_t n; (n = ::read(origen, buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(origen);
      return false;
    }
    contenido.append(buf, static_cast<std::size_t>(n));
  }
  ::close(origen);
  // Con el nombre de los temporales del juego, que borra al arrancar el que
  // dejara un corte.
  std::string temporal = destino + ".XXXXXX";
  const int fd = ::mkostemp(temporal.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool escrito = EscribeTodo(fd, contenido) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  // link no pisa: si otra sesión lo puso antes, vale el suyo.
  const bool puesto = escrito && ::link(temporal.c_str(), destino.c_str()) == 0;
  ::unlink(temporal.c_str());
  return puesto;
}

}  // namespace

std::string CarpetaCompartida(const std::string& programa) {
  const fs::path carpeta = fs::path(programa).parent_path();
  if (carpeta.filename() != "games") return {};
  const fs::path compartida = carpeta.parent_path() / "share" / "games" / "zelorina";
  std::error_code e;
  return fs::is_directory(compartida, e) ? compartida.string() : std::string();
}

EleccionCarpeta EligeCarpeta(const std::string& programa, const std::string& actual,
                             const LeeEntorno& entorno) {
  EleccionCarpeta r;
  r.Compartida = CarpetaCompartida(programa);
  if (r.Compartida.empty()) {
    r.Carpeta = actual;
    return r;
  }
  auto variable = [&](const char* nombre) -> std::string {
    const char* v = entorno(nombre);
    return v ? v : "";
  };
  if (const std::string datos = variable("ZELORINA_DATOS"); !datos.empty()) {
    r.Carpeta = Limpia(datos[0] == '/' ? datos : actual + "/" + datos);
    return r;
  }
  // La norma XDG: una ruta relativa en la variable no vale y se ignora.
  if (const std::string xdg = variable("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/') {
    r.Carpeta = Limpia(xdg + "/zelorina");
    return r;
  }
  std::string casa = variable("HOME");
  if (casa.empty() || casa[0] != '/') {
    const passwd* pw = ::getpwuid(::getuid());
    casa = pw && pw->pw_dir ? pw->pw_dir : "";
  }
  if (casa.empty() || casa[0] != '/') {
    r.Error = "No se sabe cuál es su carpeta personal: la variable HOME no la dice y la base "
              "de usuarios tampoco. Indique una carpeta de datos con ZELORINA_DATOS.";
    return r;
  }
  r.Carpeta = Limpia(casa + "/.local/share/zelorina");
  return r;
}

std::string PreparaCarpeta(const EleccionCarpeta& eleccion) {
  if (eleccion.Compartida.empty()) return {};
  if (std::string motivo = CreaCarpetas(eleccion.Carpeta); !motivo.empty())
    return TextoFallo(eleccion.Carpeta, motivo);
  PonAjustesIniciales(eleccion.Carpeta, eleccion.Compartida);
  return {};
}

std::string CarpetaDatosElegida() {
  return EligeCarpeta(ProgramaActual(), DirectorioActual(), [](const char* v) { return std::getenv(v); })
      .Carpeta;
}

bool EntraEnCarpetaDatos(std::string& carpeta, std::string& error) {
  const EleccionCarpeta e =
      EligeCarpeta(ProgramaActual(), DirectorioActual(), [](const char* v) { return std::getenv(v); });
  error = e.Error.empty() ? PreparaCarpeta(e) : e.Error;
  if (!error.empty()) return false;
  // El directorio actual es siempre la carpeta de datos, como en la copia
  // del disco: lo que el juego abra por su nombre también queda allí.
  if (!e.Compartida.empty() && ::chdir(e.Carpeta.c_str()) != 0) {
    error = TextoFallo(e.Carpeta, Motivo(errno));
    return false;
  }
  carpeta = e.Carpeta;
  return true;
}

std::string FicheroAyudaPorOmision() {
  const std::string compartida = CarpetaCompartida(ProgramaActual());
  return compartida.empty() ? "ZELOR31.HLP" : compartida + "/ZELOR31.HLP";
}
