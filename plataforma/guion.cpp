// Lector de guiones: órdenes, coordenadas, botones, teclas y textos, con
// el error en la línea que lo tiene.
#include "plataforma/guion.h"

#include <cctype>
#include <map>
#include <sstream>

#include "plataforma/texto.h"

namespace plataforma_interno {

namespace {

// Including \r makes scripts with Windows line endings read the same. A blank string comes back
// empty.
std::string Recorta(std::string_view s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// The limit of 12 characters keeps std::stoll from overflowing, and so from throwing. A lone sign
// or "1.5" is rejected. When the number is well formed but out of range, v is written all the
// same, so it counts only if the result is true.
bool LeeEntero(const std::string& t, long long minimo, long long maximo, long long& v) {
  if (t.empty()) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size() || t.size() > 12) return false;
  for (std::size_t j = i; j < t.size(); ++j)
    if (t[j] < '0' || t[j] > '9') return false;
  v = std::stoll(t);
  return v >= minimo && v <= maximo;
}

// Las teclas que no escriben, por su nombre en el guion; 0 si no es ninguna.
int TeclaPorNombre(std::string n) {
  // Upper and lower case are equal here. The cast is needed because std::tolower is undefined for
  // negative values, which a UTF-8 byte can give as char.
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::pair<const char*, int> nombres[] = {
      {"f1", TeclaAyuda},         {"maytab", TeclaTabAtras}, {"izquierda", TeclaIzquierda},
      {"derecha", TeclaDerecha},  {"arriba", TeclaArriba},   {"abajo", TeclaAbajo},
      {"inicio", TeclaInicio},    {"fin", TeclaFin},         {"supr", TeclaSuprimir},
      {"repag", TeclaRePag},      {"avpag", TeclaAvPag},     {"altizquierda", TeclaVolver},
  };
  for (const auto& [nombre, codigo] : nombres)
    if (n == nombre) return codigo;
  // F1 is not in this loop because the table already gives it as TeclaAyuda. "f13" or "f02" match
  // nothing and return 0.
  for (int f = 2; f <= 12; ++f)
    if (n == "f" + std::to_string(f)) return TeclaFuncion(f);
  return 0;
}

}  // namespace

// Adds to ordenes without emptying it. Returning nullopt means success; on error the orders
// already read stay in the vector, with no closing Fin, so the caller must not take them for a
// whole script.
std::optional<std::string> LeeGuion(std::string_view texto, const std::string& nombre,
                                    std::vector<Orden>& ordenes) {
  std::size_t i = 0;
  int num = 0;
  // The waits add up and go to the next order: "espera 100", "espera 50" and "clic 10 20" give a
  // single Clic with ms = 150. No order of type Espera is produced.
  long long espera = 0;
  while (i <= texto.size()) {
    std::size_t fin = texto.find('\n', i);
    std::string_view linea = texto.substr(i, fin == std::string_view::npos ? std::string_view::npos : fin - i);
    // Going past the size ends the loop. A text that ends in a newline gets one more turn with an
    // empty line, which is skipped.
    i = (fin == std::string_view::npos) ? texto.size() + 1 : fin + 1;
    // Counted before skipping blanks and comments, so the number in an error matches the script's
    // real line.
    ++num;
    std::string l = Recorta(linea);
    auto error = [&](const std::string& motivo) {
      return "Error en el guion " + nombre + ", línea " + std::to_string(num) + ": " + motivo +
             ": «" + l + "»";
    };
    if (l.empty() || l[0] == '#') continue;
    std::size_t esp = l.find_first_of(" \t");
    std::string orden = l.substr(0, esp);
    // Without the check, an order with no data would call substr with npos, which throws.
    std::string resto = esp == std::string::npos ? "" : Recorta(l.substr(esp));
    for (char& c : orden) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Orden o;
    o.linea = num;
    // Handled before comments are cut and words are split, since a quoted text may contain # and
    // spaces.
    if (orden == "texto" || orden == "dicho") {
      if (resto.empty() || resto[0] != '"') return error("el texto va entre comillas");
      std::string t;
      std::size_t j = 1;
      bool cerrado = false;
      for (; j < resto.size(); ++j) {
        // The backslash takes the next character literally: \" gives a quote and \n gives the
        // letter n, not a newline. As the last character it stands for itself, and the missing
        // closing quote is then reported.
        if (resto[j] == '\\' && j + 1 < resto.size()) {
          t += resto[++j];
        } else if (resto[j] == '"') {
          cerrado = true;
          break;
        } else {
          t += resto[j];
        }
      }
      if (!cerrado) return error("faltan las comillas de cierre");
      std::string cola = Recorta(resto.substr(j + 1));
      if (!cola.empty() && cola[0] != '#') return error("sobra algo tras el texto");
      if (orden == "dicho") {
        // The expected phrase is kept as the bytes that were written, while "texto" is decoded
        // into characters below.
        o.tipo = Orden::Dicho;
        o.fichero = t;
        o.ms = espera;
        espera = 0;
        ordenes.push_back(o);
        continue;
      }
      o.tipo = Orden::Tecla;
      // The whole text travels in a single order. An empty one gives no keys but still carries its
      // wait.
      o.teclas = DecodificaUtf8(t);
      // Como con «tecla», no hay tecla de código 0.
      for (char32_t c : o.teclas)
        if (c == 0) return error("el texto lleva un carácter nulo");
      o.ms = espera;
      espera = 0;
      ordenes.push_back(o);
      continue;
    }
    // In the three orders that take a file name, # may be part of it, so the rest of the line is
    // used whole, spaces included.
    if (std::size_t h = resto.find('#'); h != std::string::npos && orden != "captura" &&
                                          orden != "vuelca" && orden != "dichos")
      resto = Recorta(resto.substr(0, h));
    std::vector<std::string> args;
    {
      std::istringstream ss(resto);
      std::string a;
      while (ss >> a) args.push_back(a);
    }
    // Returns the error, or nullopt if the count fits. It must be called before indexing args,
    // which may be empty.
    auto numeros = [&](std::size_t minimo, std::size_t maximo) -> std::optional<std::string> {
      if (args.size() < minimo) return error("faltan datos");
      if (args.size() > maximo) return error("sobran datos");
      return std::nullopt;
    };
    long long v = 0;
    const long long kCoord = 1000000;
    if (orden == "espera") {
      if (auto e = numeros(1, 1)) return e;
      if (!LeeEntero(args[0], 0, 100000000, v)) return error("milisegundos no válidos «" + args[0] + "»");
      espera += v;
      continue;
    } else if (orden == "mueve" || orden == "pulsa" || orden == "suelta" || orden == "clic" ||
               orden == "dobleclic") {
      // The third datum is optional where a button is allowed; without it, the 1 that Orden sets
      // by default remains.
      bool conBoton = orden != "mueve" && orden != "dobleclic";
      if (auto e = numeros(2, conBoton ? 3 : 2)) return e;
      long long x, y;
      if (!LeeEntero(args[0], -kCoord, kCoord, x)) return error("coordenada no válida «" + args[0] + "»");
      if (!LeeEntero(args[1], -kCoord, kCoord, y)) return error("coordenada no válida «" + args[1] + "»");
      // The range already checked, up to a million either way, fits in an int, so nothing is lost.
      o.x = static_cast<int>(x);
      o.y = static_cast<int>(y);
      if (args.size() == 3) {
        if (!LeeEntero(args[2], 1, 2, v)) return error("el botón es 1 (izquierdo) o 2 (derecho)");
        o.boton = static_cast<int>(v);
      }
      o.tipo = orden == "mueve"    ? Orden::Mueve
               : orden == "pulsa"  ? Orden::Pulsa
               : orden == "suelta" ? Orden::Suelta
               : orden == "clic"   ? Orden::Clic
                                   : Orden::DobleClic;
    } else if (orden == "tecla") {
      if (auto e = numeros(1, 1)) return e;
      // Names are tried first, and the rest must be a numeric code: "tecla 5" is code 5, not the
      // character 5, which is 53. "tecla a" is an error.
      if (const int especial = TeclaPorNombre(args[0])) {
        o.tipo = Orden::Especial;
        o.codigo = especial;
      } else {
        if (!LeeEntero(args[0], 1, 0x10FFFF, v))
          return error("código de tecla no válido «" + args[0] + "»");
        o.tipo = Orden::Tecla;
        o.teclas = {static_cast<char32_t>(v)};
      }
    } else if (orden == "rueda") {
      if (auto e = numeros(1, 1)) return e;
      // The range includes 0, which would not turn the wheel, so it is rejected separately.
      if (!LeeEntero(args[0], -100, 100, v) || v == 0)
        return error("pasos de la rueda no válidos «" + args[0] + "»");
      o.tipo = Orden::Rueda;
      o.codigo = static_cast<int>(v);
    } else if (orden == "captura" || orden == "vuelca" || orden == "dichos") {
      if (resto.empty()) return error("falta el nombre del fichero");
      o.tipo = orden == "captura" ? Orden::Captura : orden == "vuelca" ? Orden::Vuelca : Orden::Dichos;
      o.fichero = resto;
    } else if (orden == "cierra" || orden == "restaura") {
      if (auto e = numeros(0, 0)) return e;
      o.tipo = orden == "cierra" ? Orden::Cierra : Orden::Restaura;
    } else {
      return error("orden desconocida «" + orden + "»");
    }
    // Shared by the orders that do not finish earlier with continue; resetting the wait keeps it
    // from being counted twice.
    o.ms = espera;
    espera = 0;
    ordenes.push_back(o);
  }
  Orden fin;
  fin.tipo = Orden::Fin;
  // A wait at the end of the script has no order after it, so Fin carries it: a final "espera 500"
  // delays the end by 500 ms.
  fin.ms = espera;
  ordenes.push_back(fin);
  return std::nullopt;
}

}  // namespace plataforma_interno
