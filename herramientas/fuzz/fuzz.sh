#!/usr/bin/env bash
# Compila con clang y libFuzzer (ASan + UBSan) los objetivos de fuzz y lanza
# uno sobre sus semillas. Uso: herramientas/fuzz/fuzz.sh OBJETIVO [segundos]
# (OBJETIVO: ini, historico, apunte, mano, guion, copia, sendas). Lo que encuentre queda en
# build-fuzz/hallazgos/; el corpus crecido, en build-fuzz/corpus/OBJETIVO.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
OBJ="${1:?uso: fuzz.sh OBJETIVO [segundos]}"
SEG="${2:-120}"
B="${FUZZ_SALIDA:-$RAIZ/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$RAIZ" -B "$B" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_FUZZ=ON \
  -DZEL_PRUEBAS=OFF >/dev/null
cmake --build "$B" -j4 --target "fuzz_$OBJ"
mkdir -p "$B/corpus/$OBJ" "$B/hallazgos"
cp -n "$RAIZ/herramientas/fuzz/semillas/$OBJ"/* "$B/corpus/$OBJ/" 2>/dev/null || true
"$B/herramientas/fuzz/fuzz_$OBJ" -max_total_time="$SEG" -max_len=8192 -timeout=10 \
  -artifact_prefix="$B/hallazgos/$OBJ-" "$B/corpus/$OBJ"
