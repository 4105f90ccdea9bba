#include "core/guardado.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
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

struct Encargo {
  std::string ruta, contenido;
  bool borra = false;  // borrar el fichero en lugar de escribirlo
};

// Un hilo que escribe los encargos en orden. Al terminar el programa acaba
// lo que tenga pendiente antes de irse.
class Grabador {
 public:
  Grabador();
  ~Grabador() {
    {
      std::lock_guard<std::mutex> l(s_->m);
      s_->fin = true;
    }
    s_->hay.notify_all();
    if (hilo_ && hilo_->joinable()) hilo_->join();
    delete s_;
  }

  void Encarga(Encargo e) {
    Sincro& s = *s_;
    std::lock_guard<std::mutex> l(s.m);
    bool sustituido = false;
    for (Encargo& p : s.cola)
      if (p.ruta == e.ruta && !p.borra && !e.borra) {
        p = std::move(e);
        sustituido = true;
        break;
      }
    if (!sustituido) s.cola.push_back(std::move(e));
    if (!hilo_) hilo_ = std::make_unique<std::thread>([this, &s] { Trabaja(s); });
    s.hay.notify_all();
  }

  void Espera() {
    Sincro& s = *s_;
    std::unique_lock<std::mutex> l(s.m);
    s.libre.wait(l, [&s] { return s.cola.empty() && !s.ocupado; });
  }

  int Error() {
    std::lock_guard<std::mutex> l(s_->m);
    return s_->error;
  }

  // Un proceso hijo (fork) no tiene el hilo, y sus esperas y encargos son del
  // padre: empieza con otros, nuevos (los de antes no se tocan: el hilo que
  // esperaba en ellos no existe aquí).
  void AntesDeFork() { s_->m.lock(); }
  void TrasForkPadre() { s_->m.unlock(); }
  void TrasForkHijo() {
    [[maybe_unused]] std::thread* sinHilo = hilo_.release();
    [[maybe_unused]] Sincro* viejo = s_;
    s_ = new Sincro;
  }

 private:
  struct Sincro {
    std::mutex m;
    std::condition_variable hay, libre;
    std::deque<Encargo> cola;
    bool ocupado = false, fin = false;
    int error = 0;
  };

  static void Trabaja(Sincro& s) {
    std::unique_lock<std::mutex> l(s.m);
    for (;;) {
      s.hay.wait(l, [&s] { return s.fin || !s.cola.empty(); });
      if (s.cola.empty()) return;
      Encargo e = std::move(s.cola.front());
      s.cola.pop_front();
      s.ocupado = true;
      l.unlock();
      const int r = e.borra ? 0 : EscribeFichero(e.ruta, e.contenido);
      if (e.borra) ::unlink(e.ruta.c_str());
      l.lock();
      if (!e.borra) s.error = r;
      s.ocupado = false;
      s.libre.notify_all();
    }
  }

  Sincro* s_ = new Sincro;
  std::unique_ptr<std::thread> hilo_;
};

Grabador& ElGrabador() {
  static Grabador g;
  return g;
}

Grabador::Grabador() {
  pthread_atfork([] { ElGrabador().AntesDeFork(); }, [] { ElGrabador().TrasForkPadre(); },
                 [] { ElGrabador().TrasForkHijo(); });
}

struct Cerrojo {
  int fd = -1;
  bool propia = false;
  std::string carpeta;
};

Cerrojo& ElCerrojo() {
  static Cerrojo c;
  return c;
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

int EscribeFichero(const std::string& ruta0, const std::string& contenido) {
  const std::string ruta = SigueEnlaces(ruta0);
  mode_t modo = 0;
  struct stat st {};
  if (::stat(ruta.c_str(), &st) == 0) {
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

void EncargaFichero(const std::string& ruta, std::string contenido) {
  ElGrabador().Encarga({ruta, std::move(contenido)});
}

void EncargaBorrado(const std::string& ruta) { ElGrabador().Encarga({ruta, {}, true}); }

void EsperaEncargos() { ElGrabador().Espera(); }

int ErrorEncargos() { return ElGrabador().Error(); }

void BorraTemporales(const std::string& carpeta, const std::string& nombre) {
  DIR* d = ::opendir(carpeta.c_str());
  if (!d) return;
  const std::string prefijo = nombre + ".";
  while (const dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n.size() != prefijo.size() + 6 || n.compare(0, prefijo.size(), prefijo) != 0) continue;
    bool propio = true;
    for (std::size_t i = prefijo.size(); i < n.size(); ++i)
      propio = propio && std::isalnum(static_cast<unsigned char>(n[i]));
    const std::string ruta = carpeta + "/" + n;
    struct stat st {};
    if (propio && ::lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(ruta.c_str());
  }
  ::closedir(d);
}

bool BloqueaCarpeta(const std::string& carpeta) {
  Cerrojo& c = ElCerrojo();
  if (c.propia && c.carpeta == carpeta) return true;
  if (c.fd >= 0) ::close(c.fd);
  c = Cerrojo{};
  const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return false;
  } else if (fd >= 0) {
    c.fd = fd;
  }
  c.propia = true;
  c.carpeta = carpeta;
  return true;
}

bool CarpetaPropia(const std::string& carpeta) {
  const Cerrojo& c = ElCerrojo();
  return c.propia && c.carpeta == carpeta;
}
