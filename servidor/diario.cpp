/*
 * Keeps a table's records as checksummed lines, in a local file or in a Redis list, and reads them
 * back up to the first line that does not match. Both stores share LineaDiario and LeeTextoDiario,
 * so their text has the same format. The file store relies on an exclusive lock held for the life
 * of the object; the Redis store checks the lease and appends in a single script. Anade blocks
 * until the record is stored: file trouble throws, while Redis trouble is retried.
 */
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
#include "servidor/redis.h"

// One script, because Redis runs it atomically: with a separate GET and SET, two servers could
// both see the lease free and both take it.
const char* const GuionArriendo =
    "local v = redis.call('GET', KEYS[1]) "
    "if v == ARGV[1] then redis.call('PEXPIRE', KEYS[1], ARGV[2]) return 1 end "
    "if not v then redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) return 1 end "
    "return 0";

namespace {

// El registro se añade solo si el arriendo es nuestro: KEYS[1] arriendo,
// KEYS[2] diario, ARGV[1] servidor, ARGV[2] milisegundos, ARGV[3] línea.
const char* const GuionAnade =
    "local v = redis.call('GET', KEYS[1]) "
    "if v and v ~= ARGV[1] then return -1 end "
    "redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) "
    "return redis.call('RPUSH', KEYS[2], ARGV[3])";

// Keeps 64 of the 256 bits as 16 digits; LeeLineaDiario relies on that width to find the blank and
// the record.
std::string Comprobacion(std::string_view registro) {
  return Sha256Hex(registro).substr(0, 16);
}

class EnFichero : public Diario {
 public:
  EnFichero(std::string ruta, bool sincroniza) : ruta_(std::move(ruta)), sincroniza_(sincroniza) {
    fd_ = AbreRegular(ruta_, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("no se puede abrir el diario " + ruta_);
    // Un solo escritor: la mesa de un servidor cortado que aún no ha salido
    // suelta el cerrojo al salir.
    while (::flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) throw std::runtime_error("no se puede tomar el diario " + ruta_);
    // Read after taking the lock, since the previous holder may still be appending. If 100 bytes
    // hold good lines up to byte 80, the file is cut to 80 and the next append starts there.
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
    // Never false here: the lock keeps a second EnFichero out, and failures throw.
    return true;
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
  std::string ruta_;
  bool sincroniza_;
  int fd_ = -1;
};

class EnRedis : public Diario {
 public:
  EnRedis(const std::string& host, int puerto, std::string codigo, std::string servidor,
          int arriendoMs)
      : r_(host, puerto),
        codigo_(std::move(codigo)),
        servidor_(std::move(servidor)),
        ms_(std::to_string(arriendoMs)) {}

  std::vector<std::string> Lee() override {
    for (;;) {
      const RespuestaRedis r = r_.Orden({"LRANGE", ClaveDiario(codigo_), "0", "-1"});
      if (r.ok && !r.error) {
        std::string texto;
        // Elements keep their line break, so joining them gives the same text a file would hold.
        for (const std::string& l : r.lista) texto += l;
        return LeeTextoDiario(texto);
      }
      Espera();
    }
  }

  bool Anade(const std::string& registro) override {
    const std::string linea = LineaDiario(registro);
    // Sin Redis la mesa espera: nada se ve antes de quedar escrito.
    for (;;) {
      const RespuestaRedis r = r_.Orden({"EVAL", GuionAnade, "2", ClaveArriendo(codigo_),
                                         ClaveDiario(codigo_), servidor_, ms_, linea});
      // RPUSH gives the new length, so 7 means stored; -1 means another server holds the lease.
      if (r.ok && !r.error) return r.entero >= 0;
      Espera();
    }
  }

 private:
  static void Espera() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }
  Redis r_;
  std::string codigo_, servidor_, ms_;
};

}  // namespace

std::string ClaveArriendo(const std::string& codigo) { return "zel:mesa:" + codigo + ":arriendo"; }
std::string ClaveDiario(const std::string& codigo) { return "zel:mesa:" + codigo + ":diario"; }

std::string LineaDiario(std::string_view registro) {
  // The record must not contain a line break, or reading would split it; "{}" becomes 16 + 1 + 2 +
  // 1 = 20 bytes.
  std::string l = Comprobacion(registro);
  l += ' ';
  l.append(registro);
  l += '\n';
  return l;
}

bool LeeLineaDiario(std::string_view linea, std::string& registro) {
  // 18 is 16 digits, the blank and at least one byte of record. On false, registro is left
  // untouched.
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
  // pos moves only past accepted lines: two lines of 30 bytes and a torn tail of 12 give 60 and
  // two records.
  if (bueno) *bueno = pos;
  return v;
}

std::unique_ptr<Diario> DiarioFichero(const std::string& ruta, bool sincroniza) {
  return std::make_unique<EnFichero>(ruta, sincroniza);
}

std::unique_ptr<Diario> DiarioRedis(const std::string& host, int puerto, const std::string& codigo,
                                    const std::string& servidor, int arriendoMs) {
  return std::make_unique<EnRedis>(host, puerto, codigo, servidor, arriendoMs);
}
