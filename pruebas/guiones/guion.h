// Arranca el programa entero con un guion en una carpeta temporal propia y
// deja a mano lo que escribió: ZELOR31.INI, volcados y capturas.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

struct Ejecucion {
  fs::path dir;
  int estado = -1;
  std::string Lee(const std::string& fichero) const {
    std::ifstream f(dir / fichero, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool Existe(const std::string& fichero) const { return fs::exists(dir / fichero); }
};

// La careta de entrada dura unos 15 s de reloj virtual: cada guion la pasa
// con una tecla, salvo el que empieza por ConCareta. La tecla llega al final
// del segundo fotograma, a los 43 ms (1 del sonido de entrada, 1 de la
// activación y dos veces 20 de pausa y 1 de eventos); la primera espera del
// guion se acorta otro tanto para que sus órdenes lleguen en el mismo
// instante que sin careta, porque el reparto depende del reloj.
inline const std::string ConCareta = "# con careta\n";
inline constexpr int FinCareta = 43;
inline std::string PasaCareta(const std::string& guion) {
  if (guion.rfind(ConCareta, 0) == 0) return guion;
  std::string resto = guion;
  if (resto.rfind("espera ", 0) == 0) {
    const std::size_t fin = resto.find('\n');
    const long ms = std::stol(resto.substr(7, fin - 7));
    resto = "espera " + std::to_string(std::max(0L, ms - FinCareta)) +
            (fin == std::string::npos ? "" : resto.substr(fin));
  }
  return "espera 30\ntecla 32\n" + resto;
}

// ini vacío: sin fichero de ajustes. Las capturas quedan también en
// build/capturas/<nombre>_<fichero> para mirarlas.
inline Ejecucion EjecutaGuionEn(const fs::path& dir, const std::string& guion,
                                const std::string& pantalla, const std::string& ini = {},
                                int semilla = 0) {
  Ejecucion r;
  r.dir = dir;
  const std::string nombre = dir.filename().string();
  fs::create_directories(r.dir);
  if (!ini.empty()) std::ofstream(r.dir / "ZELOR31.INI", std::ios::binary) << ini;
  std::ofstream(r.dir / "guion.txt") << PasaCareta(guion);
  const std::string orden = "cd '" + r.dir.string() + "' && ZELORINA_GUION=guion.txt " +
                            "ZELORINA_SEMILLA=" + std::to_string(semilla) +
                            " ZELORINA_PANTALLA=" + pantalla + " '" + ZEL_PROGRAMA +
                            "' > salida.txt 2>&1";
  const int s = std::system(orden.c_str());
  r.estado = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  fs::create_directories(fs::path(ZEL_BINARIOS) / "capturas");
  for (const auto& f : fs::directory_iterator(r.dir))
    if (f.path().extension() == ".png")
      fs::copy_file(f.path(),
                    fs::path(ZEL_BINARIOS) / "capturas" / (nombre + "_" + f.path().filename().string()),
                    fs::copy_options::overwrite_existing);
  return r;
}

inline Ejecucion EjecutaGuion(const std::string& nombre, const std::string& guion,
                              const std::string& pantalla, const std::string& ini = {},
                              int semilla = 0) {
  const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / nombre;
  fs::remove_all(dir);
  return EjecutaGuionEn(dir, guion, pantalla, ini, semilla);
}

// Ajustes con cuatro jugadores del ordenador, sin pausa entre jugadas ni
// sonido; visibles: las manos a la vista (1 ocultas, 2 visibles).
inline std::string AjustesOrdenador(int fichasPuestas, const std::string& visibles,
                                    const std::string& estado = "30,50,#FALSE#,-1,0,0") {
  return "\"Ana\",\"Bartolomé\",\"Maximiliano\",\"Dolores\",50,50,50,50,2," +
         std::to_string(fichasPuestas) + ",1,2," + visibles +
         ",1,1,1,1,1,1,1,1,1,1,1,1,1\r\n" + estado + "\r\n";
}
