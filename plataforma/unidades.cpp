// Tabla de unidades, unidad y directorio actuales, y resolución de sendas
// sin distinguir mayúsculas.
#include "plataforma/unidades.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "plataforma/texto.h"

namespace fs = std::filesystem;

namespace {

// State shared by all the functions below through U(). The table stays sorted by letter, and a
// unit with no entry in directorio is at its root.
struct EstadoUnidades {
  std::vector<Unidad> tabla;
  char actual = 'C';
  std::map<char, std::vector<std::string>> directorio;  // nombres bajo la raíz
  // Set before the table is filled: PonTabla calls BuscaUnidad, which calls LeeSiHaceFalta, and a
  // false value there would start the load again.
  bool leida = false;
};

EstadoUnidades& U() {
  static EstadoUnidades u;
  return u;
}

// Gives the ASCII capital, or 0 for anything else. No unit in the table has letter 0, so a search
// for it finds nothing.
char Letra(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return (c >= 'A' && c <= 'Z') ? c : 0;
}

std::string Recorta(std::string_view s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(" \t") - a + 1));
}

// Makes the path absolute and resolves "." and ".." on the text alone, without following links.
// The final slash goes, except in "/", so that callers can add their own separator: "/home/ana/"
// becomes "/home/ana".
std::string Normaliza(const fs::path& p) {
  std::string s = fs::absolute(p).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string CarpetaPersonal() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::string CarpetaPrograma() {
  std::error_code e;
  fs::path exe = fs::read_symlink("/proc/self/exe", e);
  if (e) return fs::current_path().string();
  return exe.parent_path().string();
}

bool EsCarpeta(const std::string& ruta) {
  struct stat st {};
  return ::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reading is needed to list the folder and execute permission to go down into it, so both are
// required.
bool Legible(const Unidad& u) {
  return EsCarpeta(u.Carpeta) && ::access(u.Carpeta.c_str(), R_OK | X_OK) == 0;
}

// Una senda de unidad partida: la letra y los nombres bajo la raíz.
struct Partida {
  char letra = 0;
  std::vector<std::string> nombres;
};

// ".." removes the last name and does nothing at the root, so the list never climbs above it: {a}
// with "..", "..", "b" ends as {b}.
void Anade(std::vector<std::string>& nombres, std::string_view trozo) {
  if (trozo.empty() || trozo == ".") return;
  if (trozo == "..") {
    if (!nombres.empty()) nombres.pop_back();
    return;
  }
  nombres.emplace_back(trozo);
}

void Parte(std::string_view resto, std::vector<std::string>& nombres) {
  std::size_t i = 0;
  // The <= lets a last empty piece through, which Anade drops; f + 1 then passes the end and stops
  // the loop.
  while (i <= resto.size()) {
    std::size_t f = resto.find_first_of("\\/", i);
    if (f == std::string_view::npos) f = resto.size();
    Anade(nombres, resto.substr(i, f - i));
    i = f + 1;
  }
}

// Splits a path into unit and names, or returns nothing if the letter is invalid or not in the
// table. Callers run LeeSiHaceFalta first, since u.actual is read here before BuscaUnidad could
// load the table.
std::optional<Partida> PartePorUnidad(std::string_view senda) {
  EstadoUnidades& u = U();
  Partida p;
  std::string_view resto = senda;
  if (senda.size() >= 2 && senda[1] == ':') {
    p.letra = Letra(senda[0]);
    if (!p.letra) return std::nullopt;
    resto = senda.substr(2);
  } else {
    p.letra = u.actual;
  }
  if (!BuscaUnidad(p.letra)) return std::nullopt;
  // Without a leading bar the path continues from the directory of its own unit. If C is in
  // {docs}, "C:x" gives {docs, x}, "C:\x" gives {x} and "C:" gives {docs}.
  if (resto.empty() || (resto[0] != '\\' && resto[0] != '/')) p.nombres = u.directorio[p.letra];
  Parte(resto, p.nombres);
  return p;
}

std::string Une(char letra, const std::vector<std::string>& nombres) {
  std::string s = std::string(1, letra) + ":\\";
  for (std::size_t i = 0; i < nombres.size(); ++i) s += (i ? "\\" : "") + nombres[i];
  return s;
}

// La entrada de la carpeta abierta que casa con 'nombre': igual, si no sin
// mayúsculas; si ninguna, el nombre tal cual.
std::string CasaNombre(int carpeta, const std::string& nombre) {
  struct stat st {};
  // The exact name wins without reading the folder, which also settles the case of two entries
  // that differ just in capitals.
  if (::fstatat(carpeta, nombre.c_str(), &st, 0) == 0) return nombre;
  // The descriptor received was opened with O_PATH and can't be listed, so the same folder is
  // opened again for reading. Once fdopendir succeeds, closedir closes this one; if it fails, it
  // must be closed by hand.
  const int fd = ::openat(carpeta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) ::close(fd);
    return nombre;
  }
  const std::string buscado = Mayusculas(nombre);
  std::string r = nombre;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n != "." && n != ".." && Mayusculas(n) == buscado) {
      r = n;
      break;
    }
  }
  ::closedir(d);
  return r;
}

// La senda del sistema que se alcanza bajando por los nombres desde 'base',
// con la caja que tenga cada uno en el disco. Nada si no puede ser una senda:
// más larga que PATH_MAX, un nombre más largo que NAME_MAX o con un nulo.
// Se baja de carpeta abierta en carpeta abierta, buscando cada nombre solo
// en la suya, y bajo uno que no existe ya no se busca: el coste crece con la
// longitud de la senda y no con su cuadrado.
std::optional<std::string> Baja(std::string base, const std::vector<std::string>& nombres) {
  std::size_t largo = base.size();
  for (const std::string& n : nombres) {
    if (n.size() > NAME_MAX || n.find('\0') != std::string::npos) return std::nullopt;
    // One extra byte per name for its separator: "/home/ana" with {docs, x} adds up to 9 + 5 + 2 =
    // 16.
    largo += 1 + n.size();
  }
  // PATH_MAX counts the terminating null, so a length equal to it is already too long.
  if (largo >= PATH_MAX) return std::nullopt;
  base.reserve(largo);
  int carpeta = ::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (const std::string& n : nombres) {
    const std::string nombre = carpeta >= 0 ? CasaNombre(carpeta, n) : n;
    if (carpeta >= 0) {
      // Fails on a missing name or on one that is not a folder. From there carpeta is negative and
      // the remaining names are added as written, so a result doesn't prove that the path exists;
      // CreaDirectorio relies on this for the folder it will make.
      const int dentro = ::openat(carpeta, nombre.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      ::close(carpeta);
      carpeta = dentro;
    }
    if (base != "/") base += '/';
    base += nombre;
  }
  if (carpeta >= 0) ::close(carpeta);
  return base;
}

int ErrorDeErrno(int e) {
  switch (e) {
    case EEXIST: return ErrAccesoSenda;
    case ENOENT:
    case ENOTDIR: return ErrSendaNoEncontrada;
    case EACCES:
    case EPERM:
    case EROFS: return ErrPermiso;
    case ENAMETOOLONG: return ErrNombreFichero;
    case ENOSPC: return 61;  // disco lleno
  }
  return ErrAccesoSenda;
}

// The error text of the load is dropped here. After a failure the table is empty and leida stays
// true, so there is no second attempt and unit searches find nothing.
void LeeSiHaceFalta() {
  if (!U().leida) IniciaUnidades();
}

}  // namespace

// Capitalises ASCII, the Latin-1 letters and four others whose capital lies elsewhere; other
// characters pass unchanged. 0xF7 is the division sign, inside the letter range but without a
// capital. Example: é, 0xE9, becomes É, 0xC9.
std::string Mayusculas(std::string_view texto) {
  std::string r;
  for (char32_t c : DecodificaUtf8(texto)) {
    if (c >= 'a' && c <= 'z') c -= 32;
    else if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 32;
    else if (c == 0xFF) c = 0x178;
    else if (c == 0x161 || c == 0x153 || c == 0x17E) c -= 1;
    r += CodificaUtf8(c);
  }
  return r;
}

namespace {

// Needs a table that is not empty, because of front(), and leida already true. The table is stored
// before BuscaUnidad looks for C in it; without C, the lowest letter becomes current.
void PonTabla(std::vector<Unidad> tabla) {
  EstadoUnidades& u = U();
  std::sort(tabla.begin(), tabla.end(),
            [](const Unidad& a, const Unidad& b) { return a.Letra < b.Letra; });
  u.tabla = std::move(tabla);
  u.actual = BuscaUnidad('C') ? 'C' : u.tabla.front().Letra;
}

}  // namespace

std::optional<std::string> IniciaUnidades(std::string_view tabla) {
  EstadoUnidades& u = U();
  // Starts from nothing, so the current directories are forgotten too. The units read are stored
  // at the end by PonTabla, and an error on the way leaves the table empty.
  u = EstadoUnidades{};
  u.leida = true;
  std::vector<Unidad> leidas;
  std::size_t i = 0;
  while (i <= tabla.size()) {
    std::size_t f = tabla.find(';', i);
    if (f == std::string_view::npos) f = tabla.size();
    const std::string parte = Recorta(tabla.substr(i, f - i));
    i = f + 1;
    if (parte.empty()) continue;
    auto error = [&](const std::string& motivo) {
      return "ZELINS_UNIDADES no es válida en «" + parte + "»: " + motivo +
             " (se escribe LETRA=carpeta, como «C=/home/ana;D=/media/disco»)";
    };
    const char l = parte.size() >= 2 && parte[1] == '=' ? Letra(parte[0]) : 0;
    if (!l) return error("falta la letra de la unidad y «=»");
    std::string carpeta = parte.substr(2);
    Unidad un;
    un.Letra = l;
    // A last "=" followed by digits alone is a pretended free space: "D=/media/disco=1000" gives
    // the folder "/media/disco" and 1000 bytes. With anything else after it, the "=" belongs to
    // the folder name.
    if (std::size_t igual = carpeta.rfind('='); igual != std::string::npos) {
      const std::string bytes = carpeta.substr(igual + 1);
      // Nineteen digits at most, since the largest such number still fits in 64 bits and stoull
      // can't overflow.
      if (!bytes.empty() && bytes.size() <= 19 &&
          std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        un.LibreFingido = std::stoull(bytes);
        carpeta.erase(igual);
      }
    }
    // Checked after removing the byte count, so that "C==5" is rejected as well.
    if (carpeta.empty()) return error("falta la carpeta");
    for (const Unidad& otra : leidas)
      if (otra.Letra == l) return error(std::string("la unidad ") + l + ": sale dos veces");
    un.Carpeta = Normaliza(carpeta);
    leidas.push_back(std::move(un));
  }
  if (leidas.empty()) return "ZELINS_UNIDADES no nombra ninguna unidad (se escribe LETRA=carpeta, "
                             "como «C=/home/ana;D=/media/disco»)";
  PonTabla(std::move(leidas));
  return std::nullopt;
}

std::optional<std::string> IniciaUnidades() {
  if (const char* t = std::getenv("ZELINS_UNIDADES"); t && *t) {
    auto error = IniciaUnidades(std::string_view(t));
    if (error) U().tabla.clear();
    return error;
  }
  // La de por omisión se hace con las carpetas tal como son: sus nombres
  // pueden llevar lo que separa o cierra un campo de la variable.
  U() = EstadoUnidades{};
  U().leida = true;
  Unidad a, c;
  a.Letra = 'A';
  a.Carpeta = Normaliza(CarpetaPrograma());
  c.Letra = 'C';
  c.Carpeta = Normaliza(CarpetaPersonal());
  PonTabla({a, c});
  return std::nullopt;
}

const std::vector<Unidad>& TablaUnidades() {
  LeeSiHaceFalta();
  return U().tabla;
}

// Accepts either case. The pointer goes into the table itself and stops being valid when
// IniciaUnidades replaces it.
const Unidad* BuscaUnidad(char letra) {
  LeeSiHaceFalta();
  letra = Letra(letra);
  for (const Unidad& un : U().tabla)
    if (un.Letra == letra) return &un;
  return nullptr;
}

int CambiaUnidad(char letra) {
  const Unidad* un = BuscaUnidad(letra);
  if (!un || !Legible(*un)) return ErrUnidadNoDisponible;
  U().actual = un->Letra;
  return SinError;
}

char UnidadActual() {
  LeeSiHaceFalta();
  return U().actual;
}

// Changes the directory of the unit named in the path, not the current unit: with C current,
// "D:\x" moves D and C stays current. Nothing is stored until the folder has been found on disk.
int CambiaDirectorio(std::string_view senda) {
  LeeSiHaceFalta();
  auto p = PartePorUnidad(senda);
  if (!p) return ErrUnidadNoDisponible;
  // Can't be null: PartePorUnidad has already found this letter in the table.
  const Unidad& un = *BuscaUnidad(p->letra);
  if (!Legible(un)) return ErrUnidadNoDisponible;
  const auto ruta = Baja(un.Carpeta, p->nombres);
  if (!ruta) return ErrNombreFichero;
  if (!EsCarpeta(*ruta)) return ErrSendaNoEncontrada;
  U().directorio[p->letra] = p->nombres;
  return SinError;
}

std::string DirectorioActual(char letra) {
  LeeSiHaceFalta();
  letra = Letra(letra);
  return Une(letra, U().directorio[letra]);
}

// Creates just the last folder; a missing parent ends in ErrSendaNoEncontrada. As Baja matches
// names without regard to case, asking for "DOCS" where "Docs" exists reaches the existing one and
// gives ErrAccesoSenda.
int CreaDirectorio(std::string_view senda) {
  LeeSiHaceFalta();
  auto p = PartePorUnidad(senda);
  if (!p) return ErrUnidadNoDisponible;
  const Unidad& un = *BuscaUnidad(p->letra);
  if (!Legible(un)) return ErrUnidadNoDisponible;
  if (p->nombres.empty()) return ErrAccesoSenda;  // la raíz siempre existe
  const auto ruta = Baja(un.Carpeta, p->nombres);
  if (!ruta) return ErrNombreFichero;
  if (::mkdir(ruta->c_str(), 0755) != 0) return ErrorDeErrno(errno);
  return SinError;
}

// Works on the text and the current directories without looking at the disk, so the path may not
// exist and keeps the capitals it was given.
std::optional<std::string> SendaCompleta(std::string_view senda) {
  LeeSiHaceFalta();
  auto p = PartePorUnidad(senda);
  if (!p) return std::nullopt;
  return Une(p->letra, p->nombres);
}

std::optional<std::string> ResuelveSenda(std::string_view senda) {
  LeeSiHaceFalta();
  // A leading "/" means a system path from the real root, while a leading "\" means the root of
  // the current unit.
  if (!senda.empty() && senda[0] == '/') {
    std::vector<std::string> nombres;
    Parte(senda, nombres);
    return Baja("/", nombres);
  }
  auto p = PartePorUnidad(senda);
  if (!p) return std::nullopt;
  return Baja(BuscaUnidad(p->letra)->Carpeta, p->nombres);
}

// The reverse of ResuelveSenda. Links are resolved on both sides before comparing, and the unit
// with the longest folder wins: with C=/home/ana and D=/home/ana/fotos, "/home/ana/fotos/x" gives
// "D:\X".
std::optional<std::string> SendaDeCarpeta(const std::string& carpeta) {
  LeeSiHaceFalta();
  std::error_code e;
  const std::string ruta = Normaliza(fs::weakly_canonical(carpeta, e));
  const Unidad* mejor = nullptr;
  std::string resto;
  std::size_t largo = 0;
  for (const Unidad& un : U().tabla) {
    std::string base = Normaliza(fs::weakly_canonical(un.Carpeta, e));
    // The closing slash keeps "/home/anabel" from counting as inside "/home/ana".
    std::string prefijo = base == "/" ? "/" : base + "/";
    if (ruta != base && ruta.rfind(prefijo, 0) != 0) continue;
    if (mejor && base.size() <= largo) continue;
    mejor = &un;
    largo = base.size();
    resto = ruta == base ? "" : ruta.substr(prefijo.size());
  }
  if (!mejor) return std::nullopt;
  std::vector<std::string> nombres;
  Parte(resto, nombres);
  return Mayusculas(Une(mejor->Letra, nombres));
}

// Finds the first file, in byte order, that matches the last name of the path. Finding none, or a
// folder that can't be opened, is not an error: it returns SinError with nombre empty.
int BuscaEntrada(std::string_view senda, std::string& nombre) {
  LeeSiHaceFalta();
  nombre.clear();
  std::string carpeta, patron;
  if (!senda.empty() && senda[0] == '/') {
    auto r = ResuelveSenda(senda);
    if (!r) return ErrNombreFichero;
    carpeta = *r;
  } else {
    if (senda.size() >= 2 && senda[1] == ':' && !Letra(senda[0])) return ErrNombreFichero;
    auto p = PartePorUnidad(senda);
    if (!p) return ErrUnidadNoDisponible;
    const Unidad& un = *BuscaUnidad(p->letra);
    if (!Legible(un)) return ErrUnidadNoDisponible;
    auto r = Baja(un.Carpeta, p->nombres);
    if (!r) return ErrNombreFichero;
    carpeta = *r;
  }
  // A path ending in a bar, or just "C:", has no pattern and any regular file will do.
  const bool soloCarpeta = !senda.empty() && (senda.back() == '\\' || senda.back() == '/' ||
                                              (senda.size() == 2 && senda[1] == ':'));
  if (!soloCarpeta) {
    const std::size_t barra = carpeta.find_last_of('/');
    patron = carpeta.substr(barra + 1);
    carpeta = barra == 0 ? "/" : carpeta.substr(0, barra);
  }
  std::error_code e;
  std::vector<std::string> casan;
  for (fs::directory_iterator it(carpeta, e), fin; !e && it != fin; it.increment(e)) {
    if (!it->is_regular_file(e)) continue;
    const std::string n = it->path().filename().string();
    const bool comodin = patron.find_first_of("*?") != std::string::npos;
    // Without "*" or "?" the names are compared whole, so a "[" in the pattern is then an ordinary
    // character and not an fnmatch set.
    if (patron.empty() || (comodin ? ::fnmatch(patron.c_str(), n.c_str(), FNM_CASEFOLD) == 0
                                   : Mayusculas(n) == Mayusculas(patron)))
      casan.push_back(n);
  }
  std::sort(casan.begin(), casan.end());
  if (!casan.empty()) nombre = casan.front();
  return SinError;
}

std::uint64_t EspacioLibreUnidad(char letra) {
  const Unidad* un = BuscaUnidad(letra);
  if (!un) return 0;
  // The pretended value goes first, even when it is 0, and the disk isn't asked.
  if (un->LibreFingido) return *un->LibreFingido;
  struct statvfs s {};
  if (::statvfs(un->Carpeta.c_str(), &s) != 0) return 0;
  // f_bavail counts blocks of f_frsize bytes; both are widened before multiplying so that the
  // product is made in 64 bits.
  return static_cast<std::uint64_t>(s.f_bavail) * static_cast<std::uint64_t>(s.f_frsize);
}

std::string DirectorioSistema() {
  LeeSiHaceFalta();
  std::string datos;
  // A relative value is ignored and the usual folder under the personal one is used instead.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') datos = x;
  else datos = CarpetaPersonal() + "/.local/share";
  if (auto s = SendaDeCarpeta(datos)) return *s;
  // After a failed load there is no first unit, and front() below needs one.
  if (U().tabla.empty()) return "C:\\";
  return std::string(1, BuscaUnidad('C') ? 'C' : U().tabla.front().Letra) + ":\\";
}

// Gives the names as they are on disk, without hidden ones, and an empty list if the path can't be
// resolved or opened.
std::vector<std::string> Subcarpetas(std::string_view senda) {
  std::vector<std::string> r;
  auto ruta = ResuelveSenda(senda);
  if (!ruta) return r;
  std::error_code e;
  for (fs::directory_iterator it(*ruta, e), fin; !e && it != fin; it.increment(e)) {
    const std::string n = it->path().filename().string();
    std::error_code e2;
    if (n.empty() || n[0] == '.' || !fs::is_directory(it->path(), e2)) continue;
    r.push_back(n);
  }
  std::sort(r.begin(), r.end(), [](const std::string& a, const std::string& b) {
    const std::string ma = Mayusculas(a), mb = Mayusculas(b);
    // Names equal in capitals are ordered by their bytes, so "Ab" and "ab" have a fixed order.
    return ma != mb ? ma < mb : a < b;
  });
  return r;
}
