#include "servidor/diario.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "base/ficheros.h"
#include "base/sha256.h"
#include "servidor/compartido.h"
#include "servidor/redis.h"

namespace {

std::string Comprobacion(std::string_view registro) {
  return Sha256Hex(registro).substr(0, 16);
}

class EnFichero : public Diario {
 public:
  EnFichero(std::string ruta, bool sincroniza, std::string archivo)
      : ruta_(std::move(ruta)), archivo_(std::move(archivo)), sincroniza_(sincroniza) {
    fd_ = AbreRegular(ruta_, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("no se puede abrir el diario " + ruta_);
    // Un solo escritor: la mesa de un servidor cortado que aún no ha salido
    // suelta el cerrojo al salir.
    while (::flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) throw std::runtime_error("no se puede tomar el diario " + ruta_);
    const std::string texto = Todo();
    std::size_t bueno = 0;
    LeeTextoDiario(texto, &bueno);
    // Lo que sigue a la última línea buena es un corte: fuera, para que lo
    // que se añada no quede detrás de basura.
    if (bueno < texto.size() && ::ftruncate(fd_, static_cast<off_t>(bueno)) != 0)
      throw std::runtime_error("no se puede recortar el diario " + ruta_);
  }
  ~EnFichero() override { ::close(fd_); }

  std::vector<std::string> Lee() override { return LeeTextoDiario(Todo()); }

  bool Anade(const std::string& registro) override {
    if (EscribeTodo(fd_, LineaDiario(registro)) != 0)
      throw std::runtime_error("no se puede escribir el diario " + ruta_);
    if (sincroniza_ && ::fdatasync(fd_) != 0)
      throw std::runtime_error("no se puede sincronizar el diario " + ruta_);
    return true;
  }

  void Archiva() override {
    ::mkdir(archivo_.c_str(), 0700);
    const std::size_t barra = ruta_.rfind('/');
    const std::string destino =
        archivo_ + "/" + (barra == std::string::npos ? ruta_ : ruta_.substr(barra + 1));
    if (::rename(ruta_.c_str(), destino.c_str()) != 0)
      throw std::runtime_error("no se puede archivar el diario " + ruta_);
  }

 private:
  std::string Todo() {
    std::string t;
    char b[65536];
    off_t pos = 0;
    for (;;) {
      const ssize_t n = ::pread(fd_, b, sizeof b, pos);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      t.append(b, static_cast<std::size_t>(n));
      pos += n;
    }
    return t;
  }
  std::string ruta_, archivo_;
  bool sincroniza_;
  int fd_ = -1;
};

class EnRedis : public Diario {
 public:
  EnRedis(const std::string& host, int puerto, std::string codigo, std::string servidor,
          long long epoca, int arriendoMs, int dias)
      : r_(host, puerto),
        codigo_(std::move(codigo)),
        servidor_(std::move(servidor)),
        epoca_(epoca),
        ms_(arriendoMs),
        dias_(dias) {}

  std::vector<std::string> Lee() override {
    for (;;) {
      const RespuestaRedis r = r_.Orden({"LRANGE", ClaveDiario(codigo_), "0", "-1"});
      if (r.ok && !r.error) {
        std::string texto;
        for (const std::string& l : r.lista) texto += l;
        largo_ = static_cast<long long>(r.lista.size());
        return LeeTextoDiario(texto);
      }
      Espera();
    }
  }

  bool Anade(const std::string& registro) override {
    const std::string linea = LineaDiario(registro);
    // Sin Redis la mesa espera: nada se ve antes de quedar escrito.
    for (;;) {
      const long long n = AnadeDiario(r_, codigo_, servidor_, epoca_, ms_, largo_, linea);
      if (n == SinRespuesta) {
        Espera();
        continue;
      }
      if (n < 0) return false;
      largo_ = n;
      return true;
    }
  }

  void Archiva() override {
    // Sin Redis, unos segundos; si no vuelve, la mesa queda viva y otro
    // servidor la reanuda, ve que acabó y la archiva.
    for (int i = 0; i < 50 && ArchivaMesa(r_, codigo_, epoca_, dias_) == SinRespuesta; ++i) Espera();
  }

 private:
  static void Espera() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }
  Redis r_;
  std::string codigo_, servidor_;
  long long epoca_;
  int ms_, dias_;
  long long largo_ = 0;
};

}  // namespace

std::string LineaDiario(std::string_view registro) {
  std::string l = Comprobacion(registro);
  l += ' ';
  l.append(registro);
  l += '\n';
  return l;
}

bool LeeLineaDiario(std::string_view linea, std::string& registro) {
  if (linea.size() < 18 || linea[16] != ' ') return false;
  const std::string_view r = linea.substr(17);
  if (Comprobacion(r) != linea.substr(0, 16)) return false;
  registro.assign(r);
  return true;
}

std::vector<std::string> LeeTextoDiario(std::string_view texto, std::size_t* bueno) {
  std::vector<std::string> v;
  std::size_t pos = 0;
  while (pos < texto.size()) {
    const std::size_t fin = texto.find('\n', pos);
    std::string r;
    if (fin == std::string_view::npos || !LeeLineaDiario(texto.substr(pos, fin - pos), r)) break;
    v.push_back(std::move(r));
    pos = fin + 1;
  }
  if (bueno) *bueno = pos;
  return v;
}

std::unique_ptr<Diario> DiarioFichero(const std::string& ruta, bool sincroniza,
                                      const std::string& archivo) {
  return std::make_unique<EnFichero>(ruta, sincroniza, archivo);
}

std::unique_ptr<Diario> DiarioRedis(const std::string& host, int puerto, const std::string& codigo,
                                    const std::string& servidor, long long epoca, int arriendoMs,
                                    int dias) {
  return std::make_unique<EnRedis>(host, puerto, codigo, servidor, epoca, arriendoMs, dias);
}
