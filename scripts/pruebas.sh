#!/usr/bin/env bash
# Instala lo que falte, compila con AddressSanitizer y UndefinedBehaviorSanitizer
# (avisos como errores) y pasa todas las pruebas. Compila también con clang
# los objetivos de fuzz, para que no dejen de enlazar, y pasa cada uno una
# vez por sus semillas.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
bash "$RAIZ/scripts/dependencias.sh"
B="$RAIZ/build-pruebas"
cmake -S "$RAIZ" -B "$B" -DCMAKE_BUILD_TYPE=Debug -DZEL_SANEADORES=ON \
  -DZEL_ERRORES=ON -DZEL_PRUEBAS=ON >/dev/null
cmake --build "$B" -j"$(nproc)"
F="$RAIZ/build-fuzz"
CC=clang CXX=clang++ cmake -S "$RAIZ" -B "$F" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_FUZZ=ON \
  -DZEL_PRUEBAS=OFF >/dev/null
cmake --build "$F" -j"$(nproc)" --target fuzz
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for objetivo in "$F"/herramientas/fuzz/fuzz_*; do
  [ -x "$objetivo" ] || continue
  if ! salida=$("$objetivo" -runs=0 "$RAIZ/herramientas/fuzz/semillas/${objetivo##*/fuzz_}" 2>&1); then
    echo "$salida"
    exit 1
  fi
done
cd "$B"
ctest --output-on-failure -j"$(nproc)" --timeout 600
