// zelsim: simulador de ZELORINA sin ventana.
//   zelsim partidas N [--semilla S] [--ajuste Nombre=valor]... [--verifica] [--detalle]
//   zelsim mano [FICHERO]
//   zelsim duelo N --a CLASE --b CLASE [--procesos P] [--semilla S] [--ajuste Nombre=valor]...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "herramientas/zelsim/duelo.h"
#include "herramientas/zelsim/guion.h"
#include "herramientas/zelsim/simulador.h"

namespace {

int Uso() {
  std::cerr << "uso: zelsim partidas N [--semilla S] [--ajuste Nombre=valor]... [--muestras M]\n"
               "                      [--verifica] [--detalle]\n"
               "     zelsim mano [FICHERO]\n"
               "     zelsim duelo N --a CLASE --b CLASE [--procesos P] [--semilla S]\n"
               "                    [--ajuste Nombre=valor]...\n"
               "     CLASE: todas:NIVEL (ve todas las fichas) o limpio[:REPARTOS] (juega limpio)\n";
  return 2;
}

// Cuts at each comma and keeps empty fields: "a,,b" gives three values with the middle one empty,
// and an empty text gives one empty value, so the result has at least one element.
std::vector<std::string> Valores(const std::string& t) {
  std::vector<std::string> v;
  std::size_t desde = 0;
  for (;;) {
    const std::size_t c = t.find(',', desde);
    // For the last field c is npos, so the count is far too large on purpose; substr trims it to
    // the end of the text.
    v.push_back(t.substr(desde, c - desde));
    if (c == std::string::npos) return v;
    desde = c + 1;
  }
}

// Muestras del que juega limpio: uno o cuatro enteros positivos.
bool LeeMuestras(const std::string& t, int (&muestras)[5]) {
  // Two or three values are refused, since there would be no rule for spreading them over four
  // slots. The limit of six digits per value keeps std::stoi from overflowing, and it must be
  // tested before the conversion.
  const std::vector<std::string> v = Valores(t);
  bool bien = v.size() == 1 || v.size() == 4;
  for (std::size_t i = 0; bien && i < v.size(); ++i)
    bien = !v[i].empty() && v[i].size() < 7 &&
           v[i].find_first_not_of("0123456789") == std::string::npos && std::stoi(v[i]) > 0;
  if (!bien) {
    std::cerr << "zelsim: --muestras lleva uno o cuatro enteros positivos: " << t << "\n";
    return false;
  }
  // Fills slots 1 to 4 and leaves slot 0 alone. "500" puts 500 in all four; "100,200,300,400" puts
  // 300 in slot 3.
  for (int i = 1; i <= 4; ++i) muestras[i] = std::stoi(v[v.size() == 1 ? 0 : static_cast<std::size_t>(i - 1)]);
  return true;
}

int Partidas(int argc, char** argv) {
  if (argc < 3) return Uso();
  OpcionesPartidas o;
  try {
    const std::string n = argv[2];
    std::size_t fin = 0;
    o.Partidas = std::stol(n, &fin);
    // std::stol stops quietly at the first character it can't read: for "12abc" it returns 12 with
    // fin at 2, while the size is 5. Throwing here sends that case, zero and negatives to the same
    // message as a text with no number or one out of range.
    if (fin != n.size() || o.Partidas < 1) throw std::invalid_argument(n);
  } catch (const std::exception&) {
    std::cerr << "zelsim: el número de partidas debe ser un entero positivo: " << argv[2] << "\n";
    return 2;
  }
  // An option that takes a value matches only if another argument follows, so a trailing
  // "--semilla" drops to the last branch and is reported as unknown.
  for (int k = 3; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--verifica") {
      o.Verifica = true;
    } else if (a == "--detalle") {
      o.Detalle = true;
    } else if (a == "--muestras" && k + 1 < argc) {
      if (!LeeMuestras(argv[++k], o.Muestras)) return 2;
    } else if (a == "--semilla" && k + 1 < argc) {
      // Sólo cifras: stoull tomaría "-1" por el mayor de los números.
      const std::string s = argv[++k];
      const bool cifras = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
      try {
        // Digits alone may still exceed 64 bits; std::stoull then throws and ends in the same
        // catch.
        if (!cifras) throw std::invalid_argument(s);
        o.Semilla = std::stoull(s);
      } catch (const std::exception&) {
        std::cerr << "zelsim: semilla no válida: " << s << "\n";
        return 2;
      }
    } else if (a == "--ajuste" && k + 1 < argc) {
      const std::string t = argv[++k];
      const std::size_t igual = t.find('=');
      // Only the first '=' separates, so the value may hold more of them or be empty, but the name
      // may not be empty.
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
    // The simulation was handed std::cout and may have left text in its buffer; flushing first
    // puts that text ahead of the violation message. This path returns 1, which sets it apart from
    // the 2 of bad input.
    std::cout.flush();
    std::cerr << "zelsim: violación: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

// Un entero positivo de la línea de órdenes.
bool LeePositivo(const std::string& t, long& v) {
  // Accepting digits only rules out the signs and leading blanks that std::stol would take. "0"
  // passes this test and is refused by the return value, with v already overwritten.
  if (t.empty() || t.size() > 12 || t.find_first_not_of("0123456789") != std::string::npos) return false;
  v = std::stol(t);
  return v > 0;
}

int Duelo(int argc, char** argv) {
  if (argc < 3) return Uso();
  OpcionesDuelo o;
  if (!LeePositivo(argv[2], o.Dobles)) {
    std::cerr << "zelsim: el número de partidas dobles debe ser un entero positivo: " << argv[2] << "\n";
    return 2;
  }
  // These record which class has been given, because the options come in any order and the check
  // has to wait until the loop ends.
  bool a = false, b = false;
  for (int k = 3; k < argc; ++k) {
    const std::string x = argv[k];
    // Peeks at the next argument without consuming it; the branches that use it advance k
    // themselves. Being empty here also means there is no next argument, hence the k + 1 < argc
    // test in each of them.
    const std::string valor = k + 1 < argc ? argv[k + 1] : "";
    long n = 0;
    if ((x == "--a" || x == "--b") && k + 1 < argc) {
      if (!LeeJugadorDuelo(valor, x == "--a" ? o.A : o.B)) {
        std::cerr << "zelsim: clase de jugador no válida: " << valor << "\n";
        return 2;
      }
      (x == "--a" ? a : b) = true;
      ++k;
    } else if (x == "--procesos" && k + 1 < argc) {
      if (!LeePositivo(valor, n) || n > 64) {
        std::cerr << "zelsim: procesos de 1 a 64: " << valor << "\n";
        return 2;
      }
      // n is already between 1 and 64, so the narrowing loses nothing.
      o.Procesos = static_cast<int>(n);
      ++k;
    } else if (x == "--semilla" && k + 1 < argc) {
      if (valor.empty() || valor.find_first_not_of("0123456789") != std::string::npos) {
        std::cerr << "zelsim: semilla no válida: " << valor << "\n";
        return 2;
      }
      o.Semilla = std::stoull(valor);
      ++k;
    } else if (x == "--ajuste" && k + 1 < argc) {
      const std::size_t igual = valor.find('=');
      if (igual == std::string::npos || igual == 0) {
        std::cerr << "zelsim: se espera --ajuste Nombre=valor: " << valor << "\n";
        return 2;
      }
      o.Ajustes.push_back({valor.substr(0, igual), Valores(valor.substr(igual + 1))});
      ++k;
    } else {
      std::cerr << "zelsim: opción desconocida: " << x << "\n";
      return Uso();
    }
  }
  if (!a || !b) {
    std::cerr << "zelsim: el duelo pide las dos clases, --a y --b\n";
    return 2;
  }
  try {
    std::cout << TextoDuelo(o, JuegaDuelo(o)) << std::flush;
  } catch (const ErrorEntrada& e) {
    std::cerr << "zelsim: " << e.what() << "\n";
    return 2;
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
    // The script is solved before anything is written, so one that throws ErrorGuion leaves no
    // partial result on the output.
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
  if (orden == "duelo") return Duelo(argc, argv);
  return Uso();
}
