/*
 * Builds JSON text by appending to strings: one function adds an integer to the caller's buffer,
 * the other turns a play record into a flat object. Keys are literals and values are integers, so
 * nothing here needs escaping.
 */
#include "herramientas/zelsim/json.h"

#include <charconv>

void AnadeNumero(std::string& r, long v) {
  // A 64-bit long takes at most 20 characters, sign included, so to_chars cannot run out of room
  // and its error code is not looked at.
  char b[24];
  const auto fin = std::to_chars(b, b + sizeof b, v).ptr;
  r.append(b, fin);
}

std::string JsonJugada(const Jugada& j) {
  std::string r = "{";
  auto campo = [&r](const char* n, int v) {
    // A size of 1 means r holds just the opening brace, so the first field gets no comma.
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
