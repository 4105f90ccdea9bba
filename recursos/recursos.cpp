/*
 * Walks the table in order and returns a pointer to the first entry whose type and name both
 * match.
 */
#include "recursos/recursos.h"

#include <cctype>

#include "recursos/tabla.h"

namespace {
bool IgualSinCaja(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast to unsigned char matters because toupper is undefined for negative values other than
  // EOF.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

const Recurso* BuscaRecurso(std::string_view tipo, std::string_view nombre) {
  for (const Recurso& r : TodosRecursos())
    if (IgualSinCaja(r.Tipo, tipo) && IgualSinCaja(r.Nombre, nombre)) return &r;
  return nullptr;
}
