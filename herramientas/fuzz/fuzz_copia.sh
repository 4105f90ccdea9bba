#!/usr/bin/env bash
# Compila con clang y libFuzzer (ASan + UBSan) el objetivo de la copia que
# expande del instalador y lo lanza sobre las semillas.
# Uso: herramientas/fuzz/fuzz_copia.sh [segundos]
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
SEG="${1:-120}"
OUT="${FUZZ_SALIDA:-$RAIZ/build-fuzz}"
mkdir -p "$OUT/corpus_copia"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I"$RAIZ" $(pkg-config --cflags libmspack) \
  "$RAIZ/herramientas/fuzz/fuzz_copia.cpp" "$RAIZ/instalar/copia.cpp" \
  $(pkg-config --libs libmspack) -o "$OUT/fuzz_copia"
cp -n "$RAIZ"/herramientas/fuzz/semillas/copia/* "$OUT/corpus_copia/" 2>/dev/null || true
"$OUT/fuzz_copia" -max_total_time="$SEG" -max_len=4096 \
  -artifact_prefix="$OUT/copia-" "$OUT/corpus_copia"
