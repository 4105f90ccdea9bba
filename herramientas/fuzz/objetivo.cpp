// Objetivo de libFuzzer: ZEL_COMPRUEBA nombra la cabecera con la
// comprobación y ZEL_FUNCION la función que devuelve el primer fallo (o
// vacío) para una entrada cualquiera. La lógica corre con la presentación
// que no hace nada, la que tiene sin ventana.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include ZEL_COMPRUEBA

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string fallo = ZEL_FUNCION(std::string(reinterpret_cast<const char*>(datos), largo));
  if (!fallo.empty()) {
    std::fprintf(stderr, "fallo: %s\n", fallo.c_str());
    std::abort();
  }
  return 0;
}
