// Objetivo de libFuzzer para la lectura del fichero de ajustes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/presentacion.h"
#include "herramientas/fuzz/comprueba_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos,
                                      std::size_t largo) {
  // The reading runs without a window. No settings pass from one input to the next, because
  // CompruebaIni resets Juego before it reads.
  Pres = &PresentacionNula();
  const std::string fallo =
      CompruebaIni(std::string(reinterpret_cast<const char*>(datos), largo));
  if (!fallo.empty()) {
    std::fprintf(stderr, "fallo: %s\n", fallo.c_str());
    // Aborting makes libFuzzer save this input.
    std::abort();
  }
  return 0;
}
