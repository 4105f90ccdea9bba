#include "instalar/menu.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "base/ficheros.h"
#include "plataforma/unidades.h"
#include "recursos/recursos.h"

namespace fs = std::filesystem;

namespace {

const char kVendedor[] = "zelorina";
const char kComentarioJuego[] = "Dominó español por parejas";
const char kComentarioAyuda[] = "Reglas y manejo de ZELORINA";

fs::path CarpetaXdg(const char* variable, const char* porOmision) {
  if (const char* v = std::getenv(variable); v && *v == '/') return v;
  const char* h = std::getenv("HOME");
  return fs::path(h && *h ? h : "/") / porOmision;
}

fs::path Datos() { return CarpetaXdg("XDG_DATA_HOME", ".local/share"); }

fs::path FicheroMenu(const std::string& grupo) {
  return CarpetaXdg("XDG_CONFIG_HOME", ".config") / "menus" / "applications-merged" /
         ("user-" + IdMenu(grupo) + ".menu");
}

// Los ficheros del menú que este programa ha creado, para deshacerlos.
std::vector<fs::path>& Creados() {
  static std::vector<fs::path> c;
  return c;
}

// De una vez y sin seguir un enlace puesto en su sitio: el texto no sale de
// las carpetas del menú, y un fallo no deja ni temporales ni medio fichero.
bool Escribe(const fs::path& ruta, const std::string& contenido) {
  std::error_code e;
  fs::create_directories(ruta.parent_path(), e);
  struct stat st {};
  const bool nuevo = ::lstat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode);
  if (EscribeFichero(ruta.string(), contenido, EnlaceFinal::Sustituir) != 0) return false;
  if (nuevo) Creados().push_back(ruta);
  return true;
}

// Los accesos que ya lista el .menu del grupo, para conservarlos. Solo de un
// fichero regular nuestro: ni un enlace ni una FIFO puestos en su lugar.
std::vector<std::string> AccesosDelMenu(const fs::path& menu) {
  std::vector<std::string> r;
  const int fd = AbreRegular(menu.string(), O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return r;
  std::string texto;
  char buf[4096];
  for (ssize_t n; texto.size() < (1 << 20) && (n = ::read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    texto.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  std::istringstream f(texto);
  std::string l;
  while (std::getline(f, l)) {
    const std::size_t a = l.find("<Filename>"), b = l.find("</Filename>");
    if (a != std::string::npos && b != std::string::npos && b > a + 10)
      r.push_back(l.substr(a + 10, b - a - 10));
  }
  return r;
}

bool EscribeMenu(const std::string& grupo, const std::vector<std::string>& accesos) {
  const std::string id = IdMenu(grupo);
  std::string m =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      "    \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
      "<!-- Do not edit manually - generated and managed by xdg-desktop-menu -->\n"
      "<Menu>\n    <Name>Applications</Name>\n<Menu>\n    <Name>" + id +
      "</Name>\n    <Directory>" + id + ".directory</Directory>\n    <Include>\n";
  for (const std::string& a : accesos) m += "        <Filename>" + a + "</Filename>\n";
  m += "    </Include>\n</Menu>\n</Menu>\n";
  return Escribe(FicheroMenu(grupo), m);
}

bool EscribeIconos() {
  bool bien = true;
  for (auto [nombre, lado] : {std::pair{"zelorina-48", "48x48"}, std::pair{"zelorina", "256x256"}}) {
    const Recurso* r = BuscaRecurso("IMAGEN", nombre);
    bien = r && Escribe(Datos() / "icons" / "hicolor" / lado / "apps" / "zelorina.png",
                        std::string(reinterpret_cast<const char*>(r->Datos), r->Tam)) && bien;
  }
  return bien;
}

}  // namespace

void DeshaceMenu() {
  std::error_code e;
  for (const fs::path& p : Creados()) fs::remove(p, e);
  Creados().clear();
}

std::string IdMenu(const std::string& texto) {
  std::string id = kVendedor;
  id += '-';
  for (unsigned char c : texto) {
    const bool alfa = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c >= 'A' && c <= 'Z') id += static_cast<char>(c - 'A' + 'a');
    else if (alfa) id += static_cast<char>(c);
    else if (id.back() != '-') id += '-';
  }
  while (id.back() == '-') id.pop_back();
  return id;
}

std::string ValorDesktop(const std::string& valor) {
  std::string r;
  for (char c : valor) {
    switch (c) {
      case '\\': r += "\\\\"; break;
      case '\n': r += "\\n"; break;
      case '\t': r += "\\t"; break;
      case '\r': r += "\\r"; break;
      default: r += c;
    }
  }
  return r;
}

std::string ArgumentoExec(const std::string& argumento) {
  std::string r = "\"";
  for (char c : argumento) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') r += '\\';
    if (c == '%') r += '%';
    r += c;
  }
  return r + "\"";
}

bool CreaGrupoMenu(const std::string& grupo) {
  const std::string id = IdMenu(grupo);
  bool bien = Escribe(Datos() / "desktop-directories" / (id + ".directory"),
                      "[Desktop Entry]\nType=Directory\nName=" + ValorDesktop(grupo) +
                          "\nIcon=zelorina\n");
  bien = EscribeIconos() && bien;
  return EscribeMenu(grupo, AccesosDelMenu(FicheroMenu(grupo))) && bien;
}

bool CreaAccesoMenu(const std::string& grupo, const std::string& texto, const std::string& objetivo,
                    const std::string& argumentos) {
  auto ruta = ResuelveSenda(objetivo);
  if (!ruta) return false;
  const fs::path destino(*ruta);
  std::string exec;
  std::string ext = destino.extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool ayuda = ext == ".HLP";
  if (ayuda) {
    // El visor de ayuda es el del juego, arrancado solo para la ayuda.
    auto programa = ResuelveSenda(objetivo.substr(0, objetivo.find_last_of('\\') + 1) + "ZELOR31.EXE");
    if (!programa) return false;
    exec = ArgumentoExec(*programa) + " --ayuda " + ArgumentoExec(destino.string());
  } else {
    exec = ArgumentoExec(destino.string());
  }
  if (!argumentos.empty()) exec += " " + argumentos;
  const std::string fichero = IdMenu(texto) + ".desktop";
  bool bien = Escribe(Datos() / "applications" / fichero,
                      "[Desktop Entry]\nType=Application\nName=" + ValorDesktop(texto) +
                          "\nComment=" + (ayuda ? kComentarioAyuda : kComentarioJuego) +
                          "\nExec=" + ValorDesktop(exec) + "\nPath=" +
                          ValorDesktop(destino.parent_path().string()) +
                          // Los escritorios que ordenan por categorías y no
                          // leen los menús añadidos lo ponen con los juegos.
                          "\nIcon=zelorina\nTerminal=false\nCategories=Game;BoardGame;\n");
  std::vector<std::string> accesos = AccesosDelMenu(FicheroMenu(grupo));
  if (std::find(accesos.begin(), accesos.end(), fichero) == accesos.end()) accesos.push_back(fichero);
  return EscribeMenu(grupo, accesos) && bien;
}
