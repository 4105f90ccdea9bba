/*
 * Builds JSON text by appending to strings: JsonTexto and AnadeJsonTexto quote and escape text,
 * AnadeNumero writes numbers, and JsonJugada turns one play into an object.
 */
#include "herramientas/zelsim/json.h"

#include <charconv>
#include <cstdio>

std::string JsonTexto(const std::string& s) {
  std::string r;
  AnadeJsonTexto(r, s);
  return r;
}

void AnadeJsonTexto(std::string& r, const std::string& s) {
  r += '"';
  // Read as unsigned so that bytes from 0x80 up don't turn negative and pass for control
  // characters; accented UTF-8 letters are copied unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"': r += "\\\""; break;
      case '\\': r += "\\\\"; break;
      case '\n': r += "\\n"; break;
      case '\r': r += "\\r"; break;
      case '\t': r += "\\t"; break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          r += b;
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  r += '"';
}

void AnadeNumero(std::string& r, long v) {
  // A 64-bit long takes 20 characters at most, sign included. to_chars adds no null, so the end
  // comes from its pointer.
  char b[24];
  const auto fin = std::to_chars(b, b + sizeof b, v).ptr;
  r.append(b, fin);
}

std::string JsonJugada(const Jugada& j) {
  std::string r = "{";
  auto campo = [&r](const char* n, int v) {
    // A length above 1 means a field already follows the opening brace.
    if (r.size() > 1) r += ",";
    r += "\"";
    r += n;
    r += "\":" + std::to_string(v);
  };
  campo("Jugador", j.Jugador);
  campo("FichaA", j.FichaA);
  campo("FichaB", j.FichaB);
  campo("Lado", j.Lado);
  campo("ConEleccion", j.ConEleccion);
  campo("X", j.X);
  campo("Y", j.Y);
  campo("Ancho", j.Ancho);
  campo("Alto", j.Alto);
  campo("MitadPantalla", j.MitadPantalla);
  campo("Dibujo", j.Dibujo);
  campo("PuntoAX", j.PuntoAX);
  campo("PuntoAY", j.PuntoAY);
  campo("PuntoBX", j.PuntoBX);
  campo("PuntoBY", j.PuntoBY);
  campo("FilaPuntos", j.FilaPuntos);
  campo("Doble", j.Doble);
  campo("Cruzada", j.Cruzada);
  campo("XAntes", j.XAntes);
  campo("YAntes", j.YAntes);
  campo("XDespues", j.XDespues);
  campo("YDespues", j.YDespues);
  campo("Extremo1", j.Extremo1);
  campo("Extremo2", j.Extremo2);
  campo("DireccionAntes", j.DireccionAntes);
  campo("DireccionDespues", j.DireccionDespues);
  return r + "}";
}
