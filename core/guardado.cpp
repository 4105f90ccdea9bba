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
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Encargo {
  std::string ruta, contenido, clave;
  bool borra = false;  // borrar el fichero en lugar de escribirlo
  std::string tras;    // al borrar: la escritura que ha de haber salido bien
};

// Lo último que se escribió bien en una ruta, para no escribirlo otra vez
// mientras el fichero siga siendo aquel.
struct Escrito {
  std::string clave;
  struct stat st {};
};

bool MismoFichero(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Un hilo que escribe los encargos en orden. Al terminar el programa acaba
// lo que tenga pendiente antes de irse; un borrado que aún espera a una
// escritura buena se queda sin hacer (el arranque siguiente lo resuelve).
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

  Escritura Ultima(const std::string& ruta) {
    std::lock_guard<std::mutex> l(s_->m);
    const auto i = s_->ultima.find(ruta);
    return i == s_->ultima.end() ? Escritura{} : i->second;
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
    unsigned long escrituras = 0;
    std::map<std::string, Escritura> ultima;
    // Sólo las toca el hilo.
    std::map<std::string, Escrito> escrito;
    std::vector<Encargo> aplazados;  // borrados que esperan una escritura buena
  };

  // Fuera del cerrojo: el disco puede tardar.
  static int Escribe(Sincro& s, const Encargo& e) {
    auto i = s.escrito.find(e.ruta);
    struct stat st {};
    if (i != s.escrito.end() && i->second.clave == e.clave &&
        ::stat(e.ruta.c_str(), &st) == 0 && MismoFichero(st, i->second.st))
      return 0;
    const int r = EscribeFichero(e.ruta, e.contenido);
    if (r == 0 && ::stat(e.ruta.c_str(), &st) == 0)
      s.escrito[e.ruta] = Escrito{e.clave, st};
    else
      s.escrito.erase(e.ruta);
    return r;
  }

  static void Trabaja(Sincro& s) {
    std::unique_lock<std::mutex> l(s.m);
    for (;;) {
      s.hay.wait(l, [&s] { return s.fin || !s.cola.empty(); });
      if (s.cola.empty()) return;
      Encargo e = std::move(s.cola.front());
      s.cola.pop_front();
      s.ocupado = true;
      if (e.borra) {
        const auto i = s.ultima.find(e.tras);
        const bool bien = i != s.ultima.end() && i->second.error == 0;
        l.unlock();
        if (bien) BorraRegular(e.ruta);
        else s.aplazados.push_back(std::move(e));
        l.lock();
      } else {
        l.unlock();
        const int r = Escribe(s, e);
        std::vector<Encargo> listos;
        for (auto p = s.aplazados.begin(); r == 0 && p != s.aplazados.end();) {
          if (p->tras == e.ruta) {
            listos.push_back(std::move(*p));
            p = s.aplazados.erase(p);
          } else {
            ++p;
          }
        }
        for (const Encargo& b : listos) BorraRegular(b.ruta);
        l.lock();
        s.ultima[e.ruta] = Escritura{++s.escrituras, r};
      }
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

void EncargaFichero(const std::string& ruta, std::string contenido, std::string clave) {
  if (clave.empty()) clave = contenido;
  ElGrabador().Encarga({ruta, std::move(contenido), std::move(clave), false, {}});
}

void EncargaBorradoTras(const std::string& ruta, const std::string& tras) {
  ElGrabador().Encarga({ruta, {}, {}, true, tras});
}

void EsperaEncargos() { ElGrabador().Espera(); }

Escritura UltimaEscritura(const std::string& ruta) { return ElGrabador().Ultima(ruta); }

int EscribeEnOrden(const std::string& ruta, std::string contenido, std::string clave) {
  EncargaFichero(ruta, std::move(contenido), std::move(clave));
  EsperaEncargos();
  return UltimaEscritura(ruta).error;
}

void BorraRegular(const std::string& ruta) {
  struct stat st {};
  if (::lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(ruta.c_str());
}

bool SoloLectura(const std::string& ruta) {
  struct stat st {};
  if (::stat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // El superusuario puede escribir en todo: sólo los permisos dicen qué quiere
  // el dueño.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, ruta.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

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
