#include "plataforma/plataforma.h"

void AbreAyuda(const std::string&, int, int) {}
