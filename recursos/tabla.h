// Tabla provisional, sin recursos, hasta que se incrusten los generados.
#pragma once
#include <span>
#include "recursos/recursos.h"
inline std::span<const Recurso> TodosRecursos() { return {}; }
