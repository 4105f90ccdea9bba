#include "base/ficheros.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

std::string CarpetaDe(const std::string& ruta) {
  const std::size_t barra = ruta.rfind('/');
  if (barra == std::string::npos) return ".";
  return barra == 0 ? "/" : ruta.substr(0, barra);
}

// El fichero al que lleva la ruta si es un enlace simbólico (o una cadena de
// ellos): quien guarda sus ajustes en otra parte con un enlace quiere que se
// escriba allí, no que el enlace se cambie por un fichero.
std::string SigueEnlaces(std::string ruta) {
  for (int saltos = 0; saltos < 40; ++saltos) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return ruta;
    std::vector<char> destino(PATH_MAX);
    const ssize_t n = ::readlink(ruta.c_str(), destino.data(), destino.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= destino.size()) return ruta;
    std::string siguiente(destino.data(), static_cast<std::size_t>(n));
    if (siguiente[0] != '/') siguiente = CarpetaDe(ruta) + "/" + siguiente;
    ruta = siguiente;
  }
  return ruta;
}

// Permisos de un fichero nuevo: 0644 menos la máscara del proceso, leída sin
// cambiarla (umask() la cambiaría para todos los hilos).
mode_t ModoNuevo() {
  mode_t mascara = 022;
  std::ifstream estado("/proc/self/status");
  for (std::string linea; std::getline(estado, linea);)
    if (linea.rfind("Umask:", 0) == 0) {
      mascara = static_cast<mode_t>(std::strtoul(linea.c_str() + 6, nullptr, 8));
      break;
    }
  return 0644 & ~mascara;
}

void SincronizaCarpeta(const std::string& carpeta) {
  const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int AbreRegular(const std::string& ruta, int banderas, int modo) {
  struct stat st {};
  if (::stat(ruta.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  // Aun así, entre la consulta y la apertura podría aparecer una FIFO: se
  // abre sin bloqueo y se mira lo abierto.
  const int fd = ::open(ruta.c_str(), banderas | O_NONBLOCK | O_CLOEXEC, modo);
  if (fd < 0) return -1;
  struct stat sf {};
  if (::fstat(fd, &sf) != 0 || !S_ISREG(sf.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int EscribeTodo(int fd, const std::string& contenido) {
  std::size_t hecho = 0;
  while (hecho < contenido.size()) {
    const ssize_t n = ::write(fd, contenido.data() + hecho, contenido.size() - hecho);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    hecho += static_cast<std::size_t>(n);
  }
  return 0;
}

int EscribeFichero(const std::string& ruta0, const std::string& contenido, EnlaceFinal enlace) {
  const bool sigue = enlace == EnlaceFinal::Seguir;
  const std::string ruta = sigue ? SigueEnlaces(ruta0) : ruta0;
  mode_t modo = 0;
  struct stat st {};
  if ((sigue ? ::stat(ruta.c_str(), &st) : ::lstat(ruta.c_str(), &st)) == 0 &&
      !S_ISLNK(st.st_mode)) {
    // Una FIFO o una carpeta con el nombre del fichero no se sustituye.
    if (!S_ISREG(st.st_mode)) return EINVAL;
    modo = st.st_mode & 07777;
  } else {
    modo = ModoNuevo();
  }
  // mkostemp crea con O_EXCL: nunca sigue un enlace ni reutiliza un
  // temporal que quedó de un corte.
  std::string temporal = ruta + ".XXXXXX";
  const int fd = ::mkostemp(temporal.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int error = ::fchmod(fd, modo) != 0 ? errno : 0;
  if (!error) error = EscribeTodo(fd, contenido);
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && std::rename(temporal.c_str(), ruta.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temporal.c_str());
    return error;
  }
  // La carpeta también, para que el cambio de nombre sobreviva a un corte.
  SincronizaCarpeta(CarpetaDe(ruta));
  return 0;
}

