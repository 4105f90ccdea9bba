// zelsim: simulador de ZELORINA sin ventana.
//   zelsim partidas N [--semilla S] [--ajuste Nombre=valor]... [--verifica] [--detalle]
//   zelsim mano [FICHERO]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "herramientas/zelsim/guion.h"
#include "herramientas/zelsim/simulador.h"

namespace {

// Returns the exit code for bad input as well as printing, so callers can end with a single return
// Uso().
int Uso() {
  std::cerr << "uso: zelsim partidas N [--semilla S] [--ajuste Nombre=valor]... [--verifica] [--detalle]\n"
               "     zelsim mano [FICHERO]\n";
  return 2;
}

// Empty pieces are kept: "4,,2" gives "4", "" and "2", and an empty text gives one empty string,
// so the result has at least one element.
std::vector<std::string> Valores(const std::string& t) {
  std::vector<std::string> v;
  std::size_t desde = 0;
  for (;;) {
    const std::size_t c = t.find(',', desde);
    // On the last piece c is npos, so the count exceeds what is left and substr stops at the end
    // of the text.
    v.push_back(t.substr(desde, c - desde));
    if (c == std::string::npos) return v;
    desde = c + 1;
  }
}

int Partidas(int argc, char** argv) {
  if (argc < 3) return Uso();
  OpcionesPartidas o;
  try {
    const std::string n = argv[2];
    std::size_t fin = 0;
    o.Partidas = std::stol(n, &fin);
    // stol stops at the first character it cannot use; comparing fin with the length rejects
    // "12x", which would otherwise pass as 12.
    if (fin != n.size() || o.Partidas < 1) throw std::invalid_argument(n);
  } catch (const std::exception&) {
    std::cerr << "zelsim: el número de partidas debe ser un entero positivo: " << argv[2] << "\n";
    return 2;
  }
  // An option that needs a value but comes last fails its k + 1 < argc test and ends up in the
  // unknown option branch.
  for (int k = 3; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--verifica") {
      o.Verifica = true;
    } else if (a == "--detalle") {
      o.Detalle = true;
    } else if (a == "--semilla" && k + 1 < argc) {
      // Sólo cifras: stoull tomaría "-1" por el mayor de los números.
      const std::string s = argv[++k];
      const bool cifras = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
      try {
        if (!cifras) throw std::invalid_argument(s);
        // Digits alone may still overflow 64 bits; stoull then throws out_of_range, caught by the
        // same handler.
        o.Semilla = std::stoull(s);
      } catch (const std::exception&) {
        std::cerr << "zelsim: semilla no válida: " << s << "\n";
        return 2;
      }
    } else if (a == "--ajuste" && k + 1 < argc) {
      const std::string t = argv[++k];
      const std::size_t igual = t.find('=');
      // Only the first equals sign splits, so later ones stay in the value; position 0 would mean
      // an empty name.
      if (igual == std::string::npos || igual == 0) {
        std::cerr << "zelsim: se espera --ajuste Nombre=valor: " << t << "\n";
        return 2;
      }
      o.Ajustes.push_back({t.substr(0, igual), Valores(t.substr(igual + 1))});
    } else {
      std::cerr << "zelsim: opción desconocida: " << a << "\n";
      return Uso();
    }
  }
  try {
    const ResumenPartidas r = JuegaPartidas(o, &std::cout);
    std::cout << JsonResumen(r) << "\n";
  } catch (const ErrorEntrada& e) {
    std::cerr << "zelsim: " << e.what() << "\n";
    return 2;
  } catch (const Violacion& e) {
    // Pushes out the game lines already written before the violation is reported on the other
    // stream.
    std::cout.flush();
    std::cerr << "zelsim: violación: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

int Mano(int argc, char** argv) {
  if (argc > 3) return Uso();
  // Declared outside the if because in may point to it until the script has been read.
  std::ifstream f;
  std::istream* in = &std::cin;
  const std::string nombre = argc == 3 ? argv[2] : "entrada estándar";
  if (argc == 3) {
    f.open(argv[2]);
    if (!f) {
      std::cerr << "zelsim: no se puede abrir " << argv[2] << "\n";
      return 2;
    }
    in = &f;
  }
  try {
    std::cout << ResuelveGuion(*in) << "\n";
  } catch (const ErrorGuion& e) {
    std::cerr << "zelsim: " << nombre << ", línea " << e.Linea << ": " << e.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Uso();
  const std::string orden = argv[1];
  if (orden == "partidas") return Partidas(argc, argv);
  if (orden == "mano") return Mano(argc, argv);
  return Uso();
}
