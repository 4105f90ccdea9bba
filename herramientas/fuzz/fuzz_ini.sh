#!/usr/bin/env bash
# Compila con clang y libFuzzer (ASan + UBSan) el objetivo de CargaIni y lo
# lanza sobre las semillas. Uso: herramientas/fuzz/fuzz_ini.sh [segundos]
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
SEG="${1:-120}"
OUT="${FUZZ_SALIDA:-$RAIZ/build-fuzz}"
mkdir -p "$OUT/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I"$RAIZ" \
  "$RAIZ/herramientas/fuzz/fuzz_ini.cpp" "$RAIZ/core/ini.cpp" \
  "$RAIZ/core/estado.cpp" "$RAIZ/core/presentacion.cpp" -o "$OUT/fuzz_ini"
cp -n "$RAIZ"/herramientas/fuzz/semillas/ini/* "$OUT/corpus/" 2>/dev/null || true
"$OUT/fuzz_ini" -max_total_time="$SEG" -max_len=8192 \
  -artifact_prefix="$OUT/" "$OUT/corpus"
