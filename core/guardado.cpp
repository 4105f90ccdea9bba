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
