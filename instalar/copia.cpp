/*
 * Copies one file to its installed name, expanding it through libmspack when it starts with the
 * SZDD signature and copying the bytes unchanged otherwise. Both routes write to a temporary
 * descriptor through EscribeTodo, which also feeds the optional SHA-256. Only after the length,
 * the digest, the permissions and the flush to disk have succeeded is the temporary renamed over
 * the destination. LeeSumas parses the list that supplies the expected lengths and digests.
 */
#include "instalar/copia.h"

#include <fcntl.h>
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ficheros.h"

namespace {

// Un fichero abierto por nosotros que libmspack lee o escribe.
struct Fichero {
  int fd = -1;
  long long escritos = 0;
  long long tope = -1;  // la escritura no pasa de aquí (la longitud de la cabecera)
  int error = 0;        // errno de la última escritura fallida
  Sha256Progresivo* suma = nullptr;  // lo escrito, si se ha de comprobar
  // libmspack escribe de byte en byte: se junta antes de ir al disco.
  static constexpr std::size_t kTrozo = 1 << 16;
  std::unique_ptr<char[]> pendiente;
  std::size_t usados = 0;
};

// The digest takes the whole block once, before the loop, so partial writes and retries after
// EINTR do not count bytes twice. A write that returns 0 sets no errno, so it is recorded as a
// full disk.
bool EscribeTodo(Fichero& f, const char* p, std::size_t n) {
  if (f.suma) f.suma->Anade(p, n);
  while (n > 0) {
    ssize_t w = ::write(f.fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      f.error = w < 0 ? errno : ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool Vacia(Fichero& f) {
  bool bien = EscribeTodo(f, f.pendiente.get(), f.usados);
  f.usados = 0;
  return bien;
}

// El sistema de libmspack sobre nuestros dos descriptores: "origen" y
// "destino" son los únicos nombres que abre.
struct Sistema {
  // Must stay the first member: libmspack passes back a pointer to base, and Abre casts it to the
  // whole Sistema to reach the two files.
  mspack_system base;
  Fichero origen, destino;
};

mspack_file* Abre(mspack_system* self, const char* nombre, int modo) {
  Sistema* s = reinterpret_cast<Sistema*>(self);
  if (std::strcmp(nombre, "origen") == 0 && modo == MSPACK_SYS_OPEN_READ)
    return reinterpret_cast<mspack_file*>(&s->origen);
  if (std::strcmp(nombre, "destino") == 0 && modo == MSPACK_SYS_OPEN_WRITE)
    return reinterpret_cast<mspack_file*>(&s->destino);
  return nullptr;
}

// Nothing to close here: CopiaExpandida owns both descriptors and still needs the output one for
// fchmod and fsync.
void Cierra(mspack_file*) {}

int Lee(mspack_file* f, void* buf, int bytes) {
  Fichero* fi = reinterpret_cast<Fichero*>(f);
  for (;;) {
    ssize_t n = ::read(fi->fd, buf, static_cast<std::size_t>(bytes));
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? -1 : static_cast<int>(n);
  }
}

int Escribe(mspack_file* f, void* buf, int bytes) {
  Fichero* fi = reinterpret_cast<Fichero*>(f);
  if (bytes < 0) return -1;
  // Un comprimido dañado no llena el disco: no se escribe más de lo anunciado.
  if (fi->tope >= 0 && fi->escritos + bytes > fi->tope) {
    fi->error = EFBIG;
    return -1;
  }
  const char* p = static_cast<const char*>(buf);
  const std::size_t n = static_cast<std::size_t>(bytes);
  // Flushing first keeps the bytes in order and guarantees room for what follows. With 65530 bytes
  // pending and 10 arriving, the 65530 go out and the 10 start a new block. A block of 65536 or
  // more skips the buffer, which is empty by then.
  if (fi->usados + n > Fichero::kTrozo && !Vacia(*fi)) return -1;
  if (n >= Fichero::kTrozo) {
    if (!EscribeTodo(*fi, p, n)) return -1;
  } else if (n == 1) {
    fi->pendiente[fi->usados++] = *p;
  } else {
    std::memcpy(fi->pendiente.get() + fi->usados, p, n);
    fi->usados += n;
  }
  fi->escritos += bytes;
  return bytes;
}

int Busca(mspack_file* f, off_t desp, int modo) {
  Fichero* fi = reinterpret_cast<Fichero*>(f);
  int desde = modo == MSPACK_SYS_SEEK_START ? SEEK_SET : modo == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
  return ::lseek(fi->fd, desp, desde) < 0 ? -1 : 0;
}

off_t Dice(mspack_file* f) { return ::lseek(reinterpret_cast<Fichero*>(f)->fd, 0, SEEK_CUR); }

void Mensaje(mspack_file*, const char*, ...) {}
void* Pide(mspack_system*, std::size_t bytes) { return std::malloc(bytes); }
void Libera(void* p) { std::free(p); }
// libmspack passes the source first and the destination second, the reverse of memmove.
void CopiaMemoria(void* origen, void* destino, std::size_t bytes) { std::memmove(destino, origen, bytes); }

long long DeErrorMspack(int e, const Fichero& destino) {
  switch (e) {
    case MSPACK_ERR_OK: return 0;
    case MSPACK_ERR_READ:
    case MSPACK_ERR_SEEK: return ErrCopiaLectura;
    // EFBIG is what Escribe records when the data outgrows the announced length, so it is reported
    // as damaged input and not as a failed disk.
    case MSPACK_ERR_WRITE: return destino.error == EFBIG ? ErrCopiaLectura : ErrCopiaEscritura;
    case MSPACK_ERR_NOMEMORY: return ErrCopiaMemoria;
    case MSPACK_ERR_SIGNATURE:
    case MSPACK_ERR_DATAFORMAT: return ErrCopiaFormato;
  }
  return ErrCopiaLectura;
}

long long Expande(int entrada, int salida, Sha256Progresivo* suma) {
  Sistema s{};
  s.base.open = Abre;
  s.base.close = Cierra;
  s.base.read = Lee;
  s.base.write = Escribe;
  s.base.seek = Busca;
  s.base.tell = Dice;
  s.base.message = Mensaje;
  s.base.alloc = Pide;
  s.base.free = Libera;
  s.base.copy = CopiaMemoria;
  s.origen.fd = entrada;
  s.destino.fd = salida;
  s.destino.suma = suma;
  // Escribe stores into this buffer without checking it, so it has to exist before extraction
  // starts.
  s.destino.pendiente = std::make_unique<char[]>(Fichero::kTrozo);
  msszdd_decompressor* d = mspack_create_szdd_decompressor(&s.base);
  if (!d) return ErrCopiaMemoria;
  long long r;
  msszddd_header* h = d->open(d, "origen");
  if (!h) {
    r = DeErrorMspack(d->last_error(d), s.destino);
  } else {
    // The limit comes from the header, so it can only be set between open and extract.
    s.destino.tope = h->length;
    int e = d->extract(d, h, "destino");
    // The tail of the file, less than a full block, is usually still in memory. Without this flush
    // it would reach neither the disk nor the digest.
    if (e == MSPACK_ERR_OK && !Vacia(s.destino)) e = MSPACK_ERR_WRITE;
    r = DeErrorMspack(e, s.destino);
    // El formato no lleva suma de control: un truncado se nota en la longitud.
    if (r == 0 && s.destino.escritos != static_cast<long long>(h->length)) r = ErrCopiaLectura;
    if (r == 0) r = s.destino.escritos;
    d->close(d, h);
  }
  mspack_destroy_szdd_decompressor(d);
  return r;
}

long long CopiaTalCual(int entrada, int salida, Sha256Progresivo* suma) {
  std::vector<char> buf(1 << 16);
  long long total = 0;
  for (;;) {
    ssize_t n = ::read(entrada, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrCopiaOrigen;
    if (n == 0) return total;
    // This Fichero has no pending buffer: EscribeTodo needs only the descriptor and the digest,
    // and the blocks are already large.
    Fichero f;
    f.fd = salida;
    f.suma = suma;
    if (!EscribeTodo(f, buf.data(), static_cast<std::size_t>(n))) return ErrCopiaEscritura;
    total += n;
  }
}

}  // namespace

long long CopiaExpandida(const std::string& origen, const std::string& destino,
                         const CopiaEsperada* esperada) {
  // Una FIFO o un dispositivo con el nombre del origen no se abre en modo
  // bloqueante: no es un archivo del disco.
  const int entrada = AbreRegular(origen, O_RDONLY);
  if (entrada < 0) return ErrCopiaOrigen;
  char firma[8] = {};
  // pread does not move the file offset, so whichever route is chosen still reads from the first
  // byte.
  const ssize_t leidos = ::pread(entrada, firma, sizeof firma, 0);
  if (leidos < 0) {
    ::close(entrada);
    return ErrCopiaOrigen;
  }
  const std::size_t barra = destino.find_last_of('/');
  const std::string carpeta = barra == std::string::npos ? "." : destino.substr(0, barra + 1);
  const std::string base = barra == std::string::npos ? destino : destino.substr(barra + 1);
  // The temporary sits beside the destination because rename cannot cross file systems. For
  // example, /juegos/A.EXE is written as /juegos/.A.EXE.XXXXXX, and a bare A.EXE as
  // ./.A.EXE.XXXXXX.
  std::string temporal = carpeta + (barra == std::string::npos ? "/" : "") + "." + base + ".XXXXXX";
  const int salida = ::mkostemp(temporal.data(), O_CLOEXEC);
  if (salida < 0) {
    ::close(entrada);
    return ErrCopiaDestino;
  }
  // A file shorter than eight bytes cannot hold the signature and is copied unchanged.
  const bool comprimido = leidos == 8 && std::memcmp(firma, FirmaSzdd, 8) == 0;
  Sha256Progresivo suma;
  Sha256Progresivo* s = esperada ? &suma : nullptr;
  long long r = comprimido ? Expande(entrada, salida, s) : CopiaTalCual(entrada, salida, s);
  ::close(entrada);
  // Lo expandido ha de ser lo que dice la lista del disco: el formato no
  // lleva suma propia y un byte cambiado se expande sin error.
  if (r >= 0 && esperada &&
      (static_cast<std::uint64_t>(r) != esperada->Bytes || suma.Termina() != esperada->Suma))
    r = ErrCopiaSuma;
  // mkostemp creates the file readable only by its owner, hence the chmod. The fsync comes before
  // the rename so that the installed name does not point to data still waiting to be written.
  if (r >= 0 && (::fchmod(salida, 0644) != 0 || ::fsync(salida) != 0)) r = ErrCopiaEscritura;
  if (::close(salida) != 0 && r >= 0) r = ErrCopiaEscritura;
  if (r >= 0 && std::rename(temporal.c_str(), destino.c_str()) != 0) r = ErrCopiaDestino;
  // Every failure after the temporary was created passes through here, so it is removed whichever
  // step went wrong.
  if (r < 0) ::unlink(temporal.c_str());
  return r;
}

// Consumes the text line by line, and one bad line discards the whole list. An empty text gives an
// empty map, but a blank line in the middle is an error.
std::optional<std::map<std::string, CopiaEsperada>> LeeSumas(std::string_view texto) {
  std::map<std::string, CopiaEsperada> r;
  auto cifra = [](char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    return base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  while (!texto.empty()) {
    std::size_t fin = texto.find('\n');
    if (fin == std::string_view::npos) fin = texto.size();
    std::string_view l = texto.substr(0, fin);
    // The last line may lack its newline; min keeps the cut within the text.
    texto.remove_prefix(std::min(fin + 1, texto.size()));
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    CopiaEsperada e;
    // The shortest valid line has 70 characters: 64 of digest, two blanks, one digit, two blanks
    // and a one-letter name.
    if (l.size() < 64 + 2 + 1 + 2 + 1 || l.substr(64, 2) != "  ") return std::nullopt;
    for (std::size_t i = 0; i < 64; ++i) {
      const int v = cifra(l[i], 16);
      if (v < 0) return std::nullopt;
      // Two digits share a byte, high half first: "e3" leaves 0x0e and then 0xe3.
      e.Suma[i / 2] = static_cast<std::uint8_t>(e.Suma[i / 2] << 4 | v);
    }
    l.remove_prefix(66);
    const std::size_t blancos = l.find("  ");
    // Nineteen digits at most: 9999999999999999999 still fits in 64 bits, so the sum below cannot
    // overflow.
    if (blancos == 0 || blancos == std::string_view::npos || blancos > 19) return std::nullopt;
    for (char c : l.substr(0, blancos)) {
      const int v = cifra(c, 10);
      if (v < 0) return std::nullopt;
      e.Bytes = e.Bytes * 10 + static_cast<std::uint64_t>(v);
    }
    std::string nombre(l.substr(blancos + 2));
    // Only a bare name is accepted, with no blanks and no path separators.
    if (nombre.empty() || nombre.find_first_of(" /\\") != std::string::npos) return std::nullopt;
    // Done before inserting, so two names that differ only in case count as a repeat.
    for (char& c : nombre)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!r.emplace(std::move(nombre), e).second) return std::nullopt;
  }
  return r;
}
