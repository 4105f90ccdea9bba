#include "core/historico.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/estado.h"
#include "core/guardado.h"
#include "core/ini.h"

namespace {

// Swaps separators one for one, since a tab inside a name would add a field and the reader accepts
// exactly 13.
std::string Limpio(const std::string& nombre) {
  std::string s = nombre;
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

// The whole text must be the number: "12x", " 12" and "+12" fail. A number outside the limits has
// already been stored in v when false is returned, so callers pass a scratch variable.
bool LeeEntero(const std::string& t, int minimo, int maximo, int& v) {
  if (t.empty()) return false;
  const char* fin = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), fin, v);
  return ec == std::errc{} && p == fin && v >= minimo && v <= maximo;
}

// Keeps empty fields, so "a\t\tb" gives three and positions never shift; an empty line gives one
// empty field.
std::vector<std::string> Parte(const std::string& linea) {
  std::vector<std::string> campos;
  std::size_t desde = 0;
  for (;;) {
    const std::size_t tab = linea.find('\t', desde);
    campos.push_back(linea.substr(desde, tab - desde));
    if (tab == std::string::npos) return campos;
    desde = tab + 1;
  }
}

// Parte el fichero en líneas según llega. Una línea sana no pasa de unos
// cientos de bytes: una más larga se cuenta como dañada sin guardarla.
struct Lineas {
  static constexpr std::size_t TopeLinea = 4096;
  std::vector<EntradaHistorico> entradas;
  int malas = 0;
  // Survives between calls to Anade, so a line split across two reads is joined again.
  std::string linea;
  bool larga = false;

  void Anade(const char* datos, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (datos[i] == '\n') {
        Termina();
      } else if (!larga) {
        linea += datos[i];
        if (linea.size() > TopeLinea) {
          larga = true;
          linea.clear();
        }
      }
    }
  }
  // Runs at each newline and once more when the data ends, for a last line without one. With
  // nothing pending it adds no entry and counts no damage.
  void Termina() {
    if (larga) {
      ++malas;
    } else if (!linea.empty() && linea != "\r") {
      EntradaHistorico e;
      if (LeeLineaHistorico(linea, e))
        entradas.push_back(e);
      else
        ++malas;
    }
    linea.clear();
    larga = false;
  }
};

// CarpetaPropia compares folder names as text, so this must give the same string that ini.cpp used
// to take the lock.
std::string CarpetaDatos() { return Juego.DirPrograma.empty() ? "." : Juego.DirPrograma; }

std::string EnCarpeta(const char* nombre) { return CarpetaDatos() + "/" + nombre; }

// Añade una línea entera o nada.
bool AnadeLinea(std::string linea, const std::string& ruta) {
  // Read access is needed too, because the last byte is examined below.
  const int fd = AbreRegular(ruta, O_RDWR | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return false;
  // Si la última línea quedó a medias (un corte al escribirla), la nueva
  // empieza en su propia línea y la dañada se saltará al leer.
  const off_t tam = ::lseek(fd, 0, SEEK_END);
  if (tam > 0) {
    char ultimo = '\n';
    if (::pread(fd, &ultimo, 1, tam - 1) == 1 && ultimo != '\n') linea.insert(0, "\n");
  }
  bool bien = tam >= 0 && EscribeTodo(fd, linea) == 0;
  bien = bien && ::fsync(fd) == 0;
  // Un disco lleno a media línea no deja el trozo: el fichero vuelve a
  // quedar como estaba.
  if (!bien && tam >= 0) {
    while (::ftruncate(fd, tam) != 0 && errno == EINTR) {
    }
    ::fsync(fd);
  }
  // close goes first in the expression so that the descriptor is released even after a failure.
  bien = (::close(fd) == 0) && bien;
  return bien;
}

}  // namespace

std::string RutaHistorico() { return EnCarpeta(NombreHistorico); }

std::string RutaApunte() { return EnCarpeta(NombreApunte); }

std::string LineaHistorico(const EntradaHistorico& e) {
  char fecha[32];
  // Zero padding keeps the widths fixed, as in "2024-03-05" and "09:07"; the reader cuts these
  // fields by position.
  std::snprintf(fecha, sizeof fecha, "%04d-%02d-%02d\t%02d:%02d", e.Anno, e.Mes, e.Dia, e.Hora,
                e.Minuto);
  std::string l = "H1\t";
  l += fecha;
  for (const std::string& n : {e.Ganadores[0], e.Ganadores[1], e.Perdedores[0], e.Perdedores[1]})
    l += "\t" + Limpio(n);
  // The order must match fields 7 to 12 in LeeLineaHistorico.
  for (int v : {e.PuntosGanadores, e.PuntosPerdedores, e.ParejaGanadora, e.SistemaAnotacion,
                e.PuntosPartida, e.Manos})
    l += "\t" + std::to_string(v);
  return l + "\n";
}

bool LeeLineaHistorico(const std::string& linea0, EntradaHistorico& e) {
  std::string linea = linea0;
  if (!linea.empty() && linea.back() == '\r') linea.pop_back();
  const std::vector<std::string> c = Parte(linea);
  if (c.size() != 13 || c[0] != "H1") return false;
  // Filled apart and copied at the end, so a rejected line leaves e untouched.
  EntradaHistorico r;
  const std::string& f = c[1];
  const std::string& h = c[2];
  // The lengths are checked before indexing. The day is not checked against the month: 31 February
  // passes.
  if (f.size() != 10 || f[4] != '-' || f[7] != '-' || h.size() != 5 || h[2] != ':') return false;
  if (!LeeEntero(f.substr(0, 4), 1, 9999, r.Anno) || !LeeEntero(f.substr(5, 2), 1, 12, r.Mes) ||
      !LeeEntero(f.substr(8, 2), 1, 31, r.Dia) || !LeeEntero(h.substr(0, 2), 0, 23, r.Hora) ||
      !LeeEntero(h.substr(3, 2), 0, 59, r.Minuto))
    return false;
  // Los nombres, como en los ajustes: un nombre enorme en un fichero dañado
  // no llega a la ventana.
  r.Ganadores[0] = LimpiaNombre(c[3]);
  r.Ganadores[1] = LimpiaNombre(c[4]);
  r.Perdedores[0] = LimpiaNombre(c[5]);
  r.Perdedores[1] = LimpiaNombre(c[6]);
  if (!LeeEntero(c[7], 0, 999, r.PuntosGanadores) || !LeeEntero(c[8], 0, 999, r.PuntosPerdedores) ||
      !LeeEntero(c[9], 1, 2, r.ParejaGanadora) || !LeeEntero(c[10], 1, 2, r.SistemaAnotacion) ||
      !LeeEntero(c[11], 1, 32767, r.PuntosPartida) || !LeeEntero(c[12], 0, 32767, r.Manos))
    return false;
  e = r;
  return true;
}

bool AnadeHistorico(const EntradaHistorico& e, const std::string& ruta) {
  return AnadeLinea(LineaHistorico(e), ruta);
}

std::string TextoApunte(long long tam, const EntradaHistorico& e) {
  return std::to_string(tam) + "\n" + LineaHistorico(e);
}

bool LeeApunte(const std::string& contenido, long long& tam, EntradaHistorico& e) {
  const std::size_t salto = contenido.find('\n');
  // El tamaño como lo escribe to_string: sin ceros delante.
  if (salto == std::string::npos || salto == 0 || salto > 18) return false;
  if (salto > 1 && contenido[0] == '0') return false;
  long long t = -1;
  const char* fin = contenido.data() + salto;
  for (const char* c = contenido.data(); c < fin; ++c)
    if (*c < '0' || *c > '9') return false;
  if (std::from_chars(contenido.data(), fin, t).ptr != fin) return false;
  // Una sola línea, la que escribe LineaHistorico: otra cosa (un salto dentro,
  // un nombre sin limpiar) añadida tal cual rompería el histórico.
  const std::string linea = contenido.substr(salto + 1);
  EntradaHistorico r;
  if (linea.empty() || linea.back() != '\n' ||
      !LeeLineaHistorico(linea.substr(0, linea.size() - 1), r) || LineaHistorico(r) != linea)
    return false;
  tam = t;
  e = r;
  return true;
}

std::string AnotaPartida(const EntradaHistorico& e0) {
  const std::string ruta = RutaHistorico(), apunte = RutaApunte();
  // Lo que se anota es lo que se leerá: el apunte lleva la misma línea que el
  // histórico, y el arranque la reconoce.
  EntradaHistorico e = e0;
  const std::string escrita = LineaHistorico(e0);
  LeeLineaHistorico(escrita.substr(0, escrita.size() - 1), e);
  struct stat st {};
  const long long tam = ::stat(ruta.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
  if (EscribeFichero(apunte, TextoApunte(tam, e)) != 0) return NombreApunte;
  if (AnadeLinea(LineaHistorico(e), ruta)) return {};
  BorraRegular(apunte);
  return NombreHistorico;
}

void BorraApunte() { BorraRegular(RutaApunte()); }

bool TerminaApunte() {
  // Lo que no es un fichero regular no es un apunte nuestro: ni se lee ni se
  // borra.
  const int fd = AbreRegular(RutaApunte(), O_RDONLY);
  if (fd < 0) return false;
  // Un apunte ocupa una línea; uno mayor no es de este programa.
  constexpr std::size_t Tope = 2 * Lineas::TopeLinea;
  std::string contenido;
  char trozo[4096];
  for (ssize_t n; contenido.size() <= Tope && (n = ::read(fd, trozo, sizeof trozo)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    contenido.append(trozo, static_cast<std::size_t>(n));
  }
  ::close(fd);
  long long tam = -1;
  EntradaHistorico e;
  if (contenido.size() > Tope || !LeeApunte(contenido, tam, e)) {
    BorraApunte();  // un apunte dañado: la partida no llegó a anotarse
    return false;
  }
  const std::string linea = LineaHistorico(e), ruta = RutaHistorico();
  // La línea llegó si está donde acababa el histórico (tras el salto que se
  // pone si la última quedó a medias); si no, se añade.
  bool llego = false;
  const int h = AbreRegular(ruta, O_RDONLY);
  if (h >= 0) {
    std::string visto(linea.size() + 1, '\0');
    const ssize_t n = tam >= 0 ? ::pread(h, visto.data(), visto.size(), static_cast<off_t>(tam)) : -1;
    ::close(h);
    if (n > 0) {
      visto.resize(static_cast<std::size_t>(n));
      llego = visto.compare(0, linea.size(), linea) == 0 ||
              (visto[0] == '\n' && visto.compare(1, linea.size(), linea) == 0);
    }
  }
  return llego || AnadeLinea(linea, ruta);
}

std::vector<EntradaHistorico> InterpretaHistorico(const std::string& contenido, int* danadas) {
  Lineas l;
  l.Anade(contenido.data(), contenido.size());
  l.Termina();
  if (danadas) *danadas = l.malas;
  // The move is explicit because a member of a local object would otherwise be copied.
  return std::move(l.entradas);
}

std::vector<EntradaHistorico> LeeHistorico(const std::string& ruta, int* danadas, bool* ilegible) {
  if (ilegible) *ilegible = false;
  if (danadas) *danadas = 0;
  const int fd = AbreRegular(ruta, O_RDONLY);
  if (fd < 0) {
    // A missing file is just an empty history, not an unreadable one.
    if (ilegible) *ilegible = errno != ENOENT;
    return {};
  }
  Lineas l;
  char trozo[65536];
  for (;;) {
    const ssize_t n = ::read(fd, trozo, sizeof trozo);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Entries read before the error are still returned, so the caller can get a partial list
      // together with this flag.
      if (n < 0 && ilegible) *ilegible = true;
      break;
    }
    l.Anade(trozo, static_cast<std::size_t>(n));
  }
  l.Termina();
  ::close(fd);
  if (danadas) *danadas = l.malas;
  return std::move(l.entradas);
}

std::vector<EntradaHistorico> LeeHistoricoReciente(const std::string& ruta, std::size_t tope,
                                                   int* danadas, bool* ilegible, bool* recortado) {
  if (ilegible) *ilegible = false;
  if (danadas) *danadas = 0;
  if (recortado) *recortado = false;
  const int fd = AbreRegular(ruta, O_RDONLY);
  if (fd < 0) {
    if (ilegible) *ilegible = errno != ENOENT;
    return {};
  }
  struct stat st {};
  off_t pos = ::fstat(fd, &st) == 0 ? st.st_size : 0;
  constexpr off_t TopeBytes = 16 << 20;
  const off_t desde = pos > TopeBytes ? pos - TopeBytes : 0;
  std::vector<EntradaHistorico> nuevas;  // la más reciente primero
  int malas = 0;
  // El principio aún sin ver de la línea que empieza el trozo leído; si pasa
  // del tope de una línea, sólo se sabe que es larga.
  std::string resto;
  bool larga = false;
  auto Linea = [&](const char* a, std::size_t n, bool esLarga) {
    if (esLarga || n > Lineas::TopeLinea) {
      ++malas;
      return;
    }
    if (n == 0 || (n == 1 && a[0] == '\r')) return;
    EntradaHistorico e;
    if (LeeLineaHistorico(std::string(a, n), e))
      nuevas.push_back(std::move(e));
    else
      ++malas;
  };
  char trozo[65536];
  bool completo = true;
  while (pos > desde && nuevas.size() < tope) {
    const off_t n = std::min<off_t>(static_cast<off_t>(sizeof trozo), pos - desde);
    ssize_t leido;
    while ((leido = ::pread(fd, trozo, static_cast<std::size_t>(n), pos - n)) < 0 && errno == EINTR) {
    }
    if (leido != n) {
      if (ilegible) *ilegible = true;
      completo = false;
      break;
    }
    pos -= n;
    std::string datos(trozo, static_cast<std::size_t>(n));
    if (!larga) datos += resto;
    // Las líneas enteras del trozo, de la última a la primera.
    std::size_t fin = datos.size();
    bool finLarga = larga;
    for (std::size_t i = datos.size(); i-- > 0;) {
      if (datos[i] != '\n') continue;
      Linea(datos.data() + i + 1, fin - i - 1, finLarga);
      fin = i;
      finLarga = false;
      if (nuevas.size() >= tope) break;
    }
    if (nuevas.size() >= tope) {
      completo = false;
      break;
    }
    if (finLarga || fin > Lineas::TopeLinea) {
      larga = true;
      resto.clear();
    } else {
      resto.assign(datos, 0, fin);
      larga = false;
    }
  }
  ::close(fd);
  // Lo que queda al principio del fichero es su primera línea.
  if (completo && pos == 0 && nuevas.size() < tope) Linea(resto.data(), resto.size(), larga);
  if (recortado) *recortado = !completo || pos > 0;
  if (danadas) *danadas = malas;
  return {std::make_move_iterator(nuevas.rbegin()), std::make_move_iterator(nuevas.rend())};
}
