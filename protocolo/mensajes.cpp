/*
 * Turns the text of a client message into a checked Mensaje, or into a reason in Spanish that can
 * be sent back. LeeMensaje goes from the cheapest test to the dearest: size, nesting, JSON syntax,
 * and then Interpreta, which picks the fields by message type. Inside, Campos and the small
 * readers throw Fallo at the first field that does not fit, and LeeMensaje turns that into an
 * error. One table links type names and Tipo values in both directions.
 */
#include "protocolo/mensajes.h"

#include <nlohmann/json.hpp>

#include <initializer_list>

namespace protocolo {

namespace {

using Json = nlohmann::json;

// El anidamiento se mira antes de analizar: un texto de miles de corchetes
// no llega al analizador.
bool AnidamientoBreve(std::string_view t) {
  // Brackets inside a string are text and do not count, so the scan follows quotes and
  // backslashes: in "a\"[" the escaped quote does not close the string. Unbalanced brackets are
  // left to the parser.
  int nivel = 0;
  bool cadena = false, escape = false;
  for (const char c : t) {
    if (cadena) {
      if (escape)
        escape = false;
      else if (c == '\\')
        escape = true;
      else if (c == '"')
        cadena = false;
      continue;
    }
    if (c == '"') {
      cadena = true;
    } else if (c == '{' || c == '[') {
      // With a limit of 3, "[[[" passes and the fourth opening bracket stops the scan.
      if (++nivel > TopeAnidamiento) return false;
    } else if (c == '}' || c == ']') {
      --nivel;
    }
  }
  return true;
}

// Thrown only inside this namespace and caught in LeeMensaje; motivo reaches the client as it is.
struct Fallo {
  std::string motivo;
};

// Campos de un objeto: cada uno se toma una vez; lo que sobre es un error.
class Campos {
 public:
  // Keeps a reference, so the JSON object must outlive the reader.
  explicit Campos(const Json& o) : o_(o) {}

  int Entero(const char* nombre, int minimo, int maximo) {
    const Json& v = Toma(nombre);
    if (!v.is_number_integer())
      throw Fallo{std::string("el campo «") + nombre + "» ha de ser un número entero"};
    // Read as long long so the range is tested before narrowing: 4294967297 is refused instead of
    // turning into 1 as an int.
    const auto n = v.get<long long>();
    if (n < minimo || n > maximo)
      throw Fallo{std::string("el campo «") + nombre + "» va de " + std::to_string(minimo) +
                  " a " + std::to_string(maximo)};
    return static_cast<int>(n);
  }
  int EnteroOpcional(const char* nombre, int minimo, int maximo, int siFalta) {
    // Only a missing field takes the default; one that is present but wrong still fails. The
    // default may lie outside the range, as with lado.
    return o_.contains(nombre) ? Entero(nombre, minimo, maximo) : siFalta;
  }
  bool Logico(const char* nombre) {
    const Json& v = Toma(nombre);
    if (!v.is_boolean()) throw Fallo{std::string("el campo «") + nombre + "» ha de ser true o false"};
    return v.get<bool>();
  }
  std::string Texto(const char* nombre, std::size_t tope) {
    const Json& v = Toma(nombre);
    if (!v.is_string()) throw Fallo{std::string("el campo «") + nombre + "» ha de ser un texto"};
    std::string s = v.get<std::string>();
    // The limit is in bytes, not characters: an "ñ" in UTF-8 uses two.
    if (s.size() > tope)
      throw Fallo{std::string("el campo «") + nombre + "» es demasiado largo"};
    return s;
  }
  const Json& Objeto(const char* nombre) {
    const Json& v = Toma(nombre);
    if (!v.is_object()) throw Fallo{std::string("el campo «") + nombre + "» ha de ser un objeto"};
    return v;
  }
  bool Tiene(const char* nombre) const { return o_.contains(nombre); }
  const Json& Toma(const char* nombre) {
    const auto it = o_.find(nombre);
    if (it == o_.end()) throw Fallo{std::string("falta el campo «") + nombre + "»"};
    // Fin compares this count with the size of the object, so a field must be taken only once.
    // Taking one twice could hide an extra field.
    ++usados_;
    return *it;
  }
  // Tras tomar los campos: nada más en el objeto.
  void Fin() const {
    // For {"tipo":"hola","version":1,"x":2} two fields were taken out of three, and the message is
    // refused.
    if (usados_ == o_.size()) return;
    throw Fallo{"el mensaje trae campos que no son de su tipo"};
  }

 private:
  const Json& o_;
  std::size_t usados_ = 0;
};

// The nested object gets its own Campos and its own count; the outer one counts "reglas" as a
// single field. Every rule is optional, and the defaults match those of the Reglas struct.
void LeeReglas(const Json& o, Reglas& r) {
  Campos c(o);
  r.SentidoJuego = c.EnteroOpcional("SentidoJuego", 1, 2, 1);
  r.CincoDobles = c.EnteroOpcional("CincoDobles", 1, 2, 1);
  r.PrimeraMano = c.EnteroOpcional("PrimeraMano", 1, 2, 1);
  r.SistemaAnotacion = c.EnteroOpcional("SistemaAnotacion", 1, 2, 1);
  r.PuntosGanador = c.EnteroOpcional("PuntosGanador", 1, 2, 1);
  r.EmpateGana = c.EnteroOpcional("EmpateGana", 1, 3, 1);
  r.EmpateSale = c.EnteroOpcional("EmpateSale", 1, 2, 1);
  r.TurnoSalida = c.EnteroOpcional("TurnoSalida", 1, 4, 1);
  r.PuntosPartida = c.EnteroOpcional("PuntosPartida", 1, TopePuntos, 30);
  c.Fin();
}

std::string Nombre(Campos& c) {
  std::string n = c.Texto("nombre", 30);
  bool visible = false;
  // As unsigned char, the bytes of accented letters stay above 0x7f and are not mistaken for
  // control characters. A name of spaces alone counts as empty.
  for (const unsigned char ch : n) {
    if (ch < 0x20 || ch == 0x7f) throw Fallo{"el nombre lleva caracteres de control"};
    visible = visible || ch != ' ';
  }
  if (!visible) throw Fallo{"el nombre está vacío"};
  return n;
}

std::string Codigo(Campos& c) {
  std::string s = c.Texto("codigo", LargoCodigo);
  if (!CodigoValido(s)) throw Fallo{"el código de mesa no es válido"};
  return s;
}

std::string Token(Campos& c) {
  std::string s = c.Texto("token", LargoToken);
  if (!TokenValido(s)) throw Fallo{"el token no es válido"};
  return s;
}

struct Entrada {
  const char* nombre;
  Tipo tipo;
};
// A new type needs its row here and its case in Interpreta; without the row the name is refused as
// unknown.
constexpr Entrada Tipos[] = {
    {"hola", Tipo::Hola},       {"crear", Tipo::Crear},     {"unirse", Tipo::Unirse},
    {"volver", Tipo::Volver},   {"maquina", Tipo::Maquina}, {"empezar", Tipo::Empezar},
    {"jugar", Tipo::Jugar},     {"pasar", Tipo::Pasar},     {"salidor", Tipo::Salidor},
    {"responder", Tipo::Responder}, {"dejar", Tipo::Dejar},
};

Mensaje Interpreta(const Json& o) {
  if (!o.is_object()) throw Fallo{"el mensaje ha de ser un objeto JSON"};
  Campos c(o);
  const std::string tipo = c.Texto("tipo", 16);
  Mensaje m;
  bool conocido = false;
  for (const Entrada& e : Tipos)
    if (tipo == e.nombre) {
      m.tipo = e.tipo;
      conocido = true;
    }
  if (!conocido) throw Fallo{"tipo de mensaje desconocido"};
  switch (m.tipo) {
    case Tipo::Hola:
      // Only the range is checked here; the number is not compared with the protocol's Version.
      m.version = c.Entero("version", 1, 1000000);
      break;
    case Tipo::Crear:
      m.nombre = Nombre(c);
      m.asiento = c.Entero("asiento", 1, 4);
      if (c.Tiene("reglas")) LeeReglas(c.Objeto("reglas"), m.reglas);
      m.plazo = c.EnteroOpcional("plazo", 0, TopePlazo, 0);
      break;
    case Tipo::Unirse:
      m.codigo = Codigo(c);
      m.nombre = Nombre(c);
      m.asiento = c.Entero("asiento", 1, 4);
      break;
    case Tipo::Volver:
      m.codigo = Codigo(c);
      m.asiento = c.Entero("asiento", 1, 4);
      m.token = Token(c);
      break;
    case Tipo::Maquina:
      m.token = Token(c);
      m.asiento = c.Entero("asiento", 1, 4);
      m.nivel = c.EnteroOpcional("nivel", 0, 100, 50);
      break;
    case Tipo::Empezar:
    case Tipo::Dejar:
      m.token = Token(c);
      break;
    case Tipo::Jugar: {
      m.token = Token(c);
      m.jugada = c.Entero("jugada", 1, 10000);
      // Taken raw because it is an array, which none of the typed readers accepts; its shape and
      // both ends are checked by hand.
      const Json& f = c.Toma("ficha");
      if (!f.is_array() || f.size() != 2 || !f[0].is_number_integer() ||
          !f[1].is_number_integer())
        throw Fallo{"la ficha ha de ser un par de pintas [a, b]"};
      const auto a = f[0].get<long long>(), b = f[1].get<long long>();
      if (a < 0 || a > 6 || b < 0 || b > 6) throw Fallo{"las pintas van de 0 a 6"};
      m.a = static_cast<int>(a);
      m.b = static_cast<int>(b);
      // A missing lado gives 0, but a 0 written in the message is refused, since the range is 1 to
      // 2.
      m.lado = c.EnteroOpcional("lado", 1, 2, 0);
      break;
    }
    case Tipo::Pasar:
      m.token = Token(c);
      m.jugada = c.Entero("jugada", 1, 10000);
      break;
    case Tipo::Salidor:
      m.token = Token(c);
      m.jugador = c.Entero("jugador", 1, 4);
      break;
    case Tipo::Responder:
      m.token = Token(c);
      m.seguir = c.Logico("seguir");
      break;
  }
  // Must come after the switch, once each type has taken its fields.
  c.Fin();
  return m;
}

}  // namespace

Lectura LeeMensaje(std::string_view texto) {
  Lectura l;
  if (texto.size() > TopeMensaje) {
    l.error = "mensaje demasiado largo";
    return l;
  }
  if (!AnidamientoBreve(texto)) {
    l.error = "mensaje demasiado anidado";
    return l;
  }
  // Sin excepciones: un texto que no es JSON (o no es UTF-8) sale descartado.
  const Json o = Json::parse(texto.begin(), texto.end(), nullptr, false);
  if (o.is_discarded()) {
    l.error = "el mensaje no es JSON válido";
    return l;
  }
  try {
    // m is assigned only if Interpreta returns, so after an error it keeps its default values.
    l.m = Interpreta(o);
    l.ok = true;
  } catch (const Fallo& f) {
    l.error = f.motivo;
  } catch (const Json::exception&) {
    l.error = "el mensaje no tiene la forma de su tipo";
  }
  return l;
}

const char* NombreTipo(Tipo t) {
  for (const Entrada& e : Tipos)
    if (e.tipo == t) return e.nombre;
  // For a value without a row in the table.
  return "?";
}

// The letters must match exactly: lower case is refused, not converted.
bool CodigoValido(std::string_view c) {
  if (c.size() != LargoCodigo) return false;
  for (const char ch : c)
    if (LetrasCodigo.find(ch) == std::string_view::npos) return false;
  return true;
}

// Only lower-case hexadecimal digits pass.
bool TokenValido(std::string_view t) {
  if (t.size() != LargoToken) return false;
  for (const char ch : t)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  return true;
}

}  // namespace protocolo
