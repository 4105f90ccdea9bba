// Lo que debe cumplir la resolución de sendas del instalador con cualquier
// texto (tecleado en el diálogo o dado en la línea de órdenes), sobre un
// árbol pequeño de dos unidades: sin fallos de memoria ni esperas largas;
// la senda completa es canónica y resuelve a lo mismo que la tecleada; lo
// resuelto cabe en una senda del sistema y no sale de su unidad; cambiar de
// directorio deja uno que existe. No crea nada en el disco.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "instalar/instalacion.h"
#include "plataforma/unidades.h"

namespace comprueba_sendas {

namespace fs = std::filesystem;

// A: un disco con dos archivos; C: una casa con carpetas que difieren solo
// en mayúsculas, una con letras de fuera de ASCII y un enlace a otra.
struct Arbol {
  fs::path raiz, a, c;
  Arbol() {
    const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    raiz = base / ("zel_fuzz_sendas_" + std::to_string(::getpid()));
    a = raiz / "disco";
    c = raiz / "casa";
    fs::remove_all(raiz);
    fs::create_directories(a);
    fs::create_directories(c / "Juegos" / "Viejos");
    fs::create_directories(c / "mayus");
    fs::create_directories(c / "MAYUS");
    fs::create_directories(c / "Ñandú" / "año");
    fs::create_directory_symlink("Juegos", c / "enlace");
    std::ofstream(a / "ZELOR31.EX_") << "x";
    std::ofstream(a / "leamed31.txt") << "x";
    std::ofstream(c / "fichero") << "x";
  }
  ~Arbol() {
    std::error_code e;
    fs::remove_all(raiz, e);
  }
};

inline bool EsNombreDeSistema(std::string_view n) {
  return !n.empty() && n != "." && n != ".." && n.size() <= NAME_MAX &&
         n.find('\0') == std::string_view::npos;
}

// Una senda del sistema: absoluta, sin "//" ni nombres "." o "..", y que
// cabe en PATH_MAX.
inline std::string FalloDeSistema(const std::string& ruta) {
  if (ruta.empty() || ruta[0] != '/') return "no es absoluta";
  if (ruta.size() >= PATH_MAX) return "pasa de PATH_MAX";
  if (ruta == "/") return "";
  for (std::size_t i = 1; i <= ruta.size();) {
    std::size_t f = ruta.find('/', i);
    if (f == std::string::npos) f = ruta.size();
    if (!EsNombreDeSistema(std::string_view(ruta).substr(i, f - i))) return "un nombre que no vale";
    i = f + 1;
  }
  return "";
}

}  // namespace comprueba_sendas

// Devuelve una descripción del primer fallo, o vacío si todo está bien.
inline std::string CompruebaSendas(const std::string& entrada) {
  using namespace comprueba_sendas;
  static const Arbol arbol;
  if (IniciaUnidades("A=" + arbol.a.string() + ";C=" + arbol.c.string())) return "la tabla";

  // Una senda del sistema se resuelve dentro del árbol, para no recorrer
  // el disco entero.
  if (!entrada.empty() && entrada[0] == '/') {
    if (auto r = ResuelveSenda(arbol.raiz.string() + entrada)) {
      const std::string f = FalloDeSistema(*r);
      if (!f.empty()) return "senda del sistema: " + f;
    }
  } else {
    const auto completa = SendaCompleta(entrada);
    const auto ruta = ResuelveSenda(entrada);
    if (completa) {
      const std::string& s = *completa;
      if (s.size() < 3 || s[1] != ':' || s[2] != '\\') return "la completa no empieza por X:\\";
      if (s.find("\\\\") != std::string::npos) return "la completa lleva dos barras seguidas";
      if (s.size() > 3 && s.back() == '\\') return "la completa acaba en barra";
      if (SendaCompleta(s) != completa) return "la completa no es canónica";
      if (ResuelveSenda(s) != ruta) return "la completa resuelve a otra cosa";
      if (ruta) {
        const std::string f = FalloDeSistema(*ruta);
        if (!f.empty()) return f;
        const std::string carpeta = BuscaUnidad(s[0])->Carpeta;
        if (*ruta != carpeta && ruta->rfind(carpeta + "/", 0) != 0) return "sale de su unidad";
      }
    } else if (ruta) {
      return "resuelve sin senda completa";
    }
  }

  std::string nombre;
  const int error = BuscaEntrada(entrada, nombre);
  if (error != SinError && !nombre.empty()) return "nombre con error";
  if (!nombre.empty() && !EsNombreDeSistema(nombre)) return "entrada que no es un nombre";

  if (entrada.empty() || entrada[0] != '/') {
    const char antes = UnidadActual();
    const auto completa = SendaCompleta(entrada);
    if (CambiaDirectorio(entrada) == SinError) {
      if (!completa) return "cambia a una senda sin completa";
      const std::string actual = DirectorioActual((*completa)[0]);
      if (actual != *completa) return "el directorio actual no es la senda completa";
      const auto ruta = ResuelveSenda(actual);
      std::error_code e;
      if (!ruta || !fs::is_directory(*ruta, e)) return "el directorio actual no existe";
    }
    if (UnidadActual() != antes) return "cambiar de directorio cambia de unidad";
  }

  const std::string origen = OrigenDeLineaOrdenes(entrada);
  if (entrada.empty() != origen.empty()) return "origen vacío o de más";
  if (!origen.empty() && (origen.back() != '\\' || origen.size() > entrada.size() + 1))
    return "origen mal cortado";
  return "";
}
