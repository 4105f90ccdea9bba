#!/usr/bin/env bash
# Instala lo que falte, compila con AddressSanitizer y UndefinedBehaviorSanitizer
# (avisos como errores) y pasa todas las pruebas.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
bash "$RAIZ/scripts/dependencias.sh"
B="$RAIZ/build-pruebas"
cmake -S "$RAIZ" -B "$B" -DCMAKE_BUILD_TYPE=Debug -DZEL_SANEADORES=ON \
  -DZEL_ERRORES=ON -DZEL_PRUEBAS=ON >/dev/null
cmake --build "$B" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$B"
ctest --output-on-failure -j"$(nproc)" --timeout 600
