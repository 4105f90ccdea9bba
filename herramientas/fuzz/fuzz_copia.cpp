// Objetivo de libFuzzer para la copia que expande del instalador.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "herramientas/fuzz/comprueba_copia.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  // The static makes one folder per process on the first call; the pid in its name keeps fuzzers
  // running in parallel out of each other's files.
  static const std::filesystem::path carpeta = [] {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    auto p = base / ("zel_fuzz_copia_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  const std::string fallo =
      CompruebaCopia(std::string(reinterpret_cast<const char*>(datos), largo), carpeta);
  if (!fallo.empty()) {
    std::fprintf(stderr, "fallo: %s\n", fallo.c_str());
    // libFuzzer takes the abort as a crash and keeps the input that caused it.
    std::abort();
  }
  return 0;
}
