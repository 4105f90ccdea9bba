// Tabla de los recursos incrustados; la define el fichero que CMake genera
// a partir de recursos/datos.
#pragma once
#include <span>

#include "recursos/recursos.h"
