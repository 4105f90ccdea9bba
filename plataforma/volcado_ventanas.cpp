// Volcado de las ventanas abiertas para los guiones: lo que una persona lee
// en ellas, sin depender de qué programa las abrió.
#include <cstdio>
#include <sstream>

#include "base/json.h"
#include "plataforma/estandar.h"
#include "plataforma/interno.h"
#include "plataforma/texto.h"

namespace {

// The callers add no quotes around the result, so it has to come back already quoted and escaped.
std::string Cadena(const std::string& s) { return CadenaJson(s); }

const char* NombrePuntero(TipoPuntero t) {
  switch (t) {
    case TipoPuntero::Defecto: return "Defecto";
    case TipoPuntero::Flecha: return "Flecha";
    case TipoPuntero::RelojArena: return "RelojArena";
    case TipoPuntero::Prohibido: return "Prohibido";
    case TipoPuntero::Propio: return "Propio";
    case TipoPuntero::Ayuda: return "Ayuda";
  }
  // Reached only by a value outside the cases above; the text stays a plain name that needs no
  // escaping.
  return "?";
}

// Writes one complete JSON object. The fields shared by all controls come first, then a chain of
// casts picks the type: the first match wins, so a class deriving from another in the chain must
// be tested before its base or inside its branch.
void VuelcaControl(std::ostringstream& o, const Ventana& v, Control* c) {
  o << "{\"nombre\":" << Cadena(c->Nombre) << ",\"x\":" << c->X << ",\"y\":" << c->Y
    << ",\"ancho\":" << c->Ancho << ",\"alto\":" << c->Alto;
  // Written only for the focused control; a reader must take a missing key as false.
  if (v.Foco == c) o << ",\"foco\":true";
  if (auto* e = dynamic_cast<Etiqueta*>(c)) {
    o << ",\"tipo\":\"etiqueta\",\"texto\":" << Cadena(e->Texto);
  } else if (auto* t = dynamic_cast<CajaTexto*>(c)) {
    o << ",\"tipo\":\"caja\",\"texto\":" << Cadena(t->Texto);
    // This kind of box keeps the type "caja" and just gains one more key, which other boxes lack.
    if (auto* te = dynamic_cast<CajaTextoEstandar*>(c))
      o << ",\"seleccionado\":" << (te->TodoSeleccionado ? "true" : "false");
  } else if (auto* b = dynamic_cast<Boton*>(c)) {
    o << ",\"tipo\":\"boton\",\"texto\":" << Cadena(b->Texto);
  } else if (auto* l = dynamic_cast<Lista*>(c)) {
    o << ",\"tipo\":\"lista\",\"marcada\":" << l->Seleccionada() << ",\"lineas\":[";
    for (int i = 0; i < l->NumLineas(); ++i) o << (i ? "," : "") << Cadena(l->Linea(i));
    o << "]";
  } else if (auto* u = dynamic_cast<ListaUnidades*>(c)) {
    o << ",\"tipo\":\"unidades\",\"texto\":" << Cadena(u->Texto())
      << ",\"abierta\":" << (u->Abierta() ? "true" : "false") << ",\"lineas\":[";
    bool primero = true;
    for (char l : u->Letras()) {
      // Letter C comes out as "C:".
      o << (primero ? "" : ",") << Cadena(std::string(1, l) + ":");
      primero = false;
    }
    o << "]";
  } else if (auto* d = dynamic_cast<ListaCarpetas*>(c)) {
    o << ",\"tipo\":\"carpetas\",\"senda\":" << Cadena(d->Senda())
      << ",\"marcada\":" << d->Marcada() << ",\"primera\":" << d->PrimeraVisible()
      << ",\"lineas\":[";
    bool primero = true;
    for (const ListaCarpetas::Entrada& e : d->Entradas()) {
      // Two spaces per level, then the open or closed mark: an open entry JUEGOS at level 2 gives
      // "    [-] JUEGOS". A negative level would turn into a huge length in the cast.
      o << (primero ? "" : ",") << Cadena(std::string(static_cast<std::size_t>(e.Nivel) * 2, ' ') +
                                          (e.Abierta ? "[-] " : "[+] ") + e.Nombre);
      primero = false;
    }
    o << "]";
  } else {
    // Whatever no cast recognised still appears, with its name and position.
    o << ",\"tipo\":\"dibujo\"";
  }
  o << "}";
}

void VuelcaVentana(std::ostringstream& o, const Ventana& v) {
  const auto* d = dynamic_cast<const VentanaDialogo*>(&v);
  // Only dialogs have a separate title here; for other windows the name is repeated.
  o << "{\"nombre\":" << Cadena(v.Nombre) << ",\"titulo\":" << Cadena(d ? d->Titulo : v.Nombre)
    << ",\"x\":" << v.X << ",\"y\":" << v.Y << ",\"ancho\":" << v.Ancho << ",\"alto\":" << v.Alto
    << ",\"modal\":" << (v.EsModal() ? "true" : "false") << ",\"controles\":[";
  bool primero = true;
  for (Control* c : v.Controles()) {
    // Skipped before the comma is handled, so hidden controls leave no stray separator.
    if (!c->Visible) continue;
    if (!primero) o << ",";
    primero = false;
    VuelcaControl(o, v, c);
  }
  o << "]}";
}

}  // namespace

std::string VuelcaVentanas() {
  std::ostringstream o;
  o << "{\"puntero\":\"" << NombrePuntero(PunteroVisible().Tipo) << "\",\"ventanas\":[";
  bool primero = true;
  // Como se ven: primero las que no son modales, luego las modales.
  for (int modales = 0; modales < 2; ++modales)
    for (Ventana* v : plataforma_interno::TodasVentanas()) {
      // Pass 0 takes the non-modal windows and pass 1 the modal ones, each keeping the order of
      // the list; the comma flag spans both passes.
      if (!v->EsVisible() || v->EsModal() != (modales == 1)) continue;
      if (!primero) o << ",";
      primero = false;
      VuelcaVentana(o, *v);
    }
  o << "]}\n";
  return o.str();
}
