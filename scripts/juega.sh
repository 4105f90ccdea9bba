#!/usr/bin/env bash
# Instala lo que falte, compila y arranca ZELORINA. El juego guarda
# ZELOR31.INI y el histórico en su carpeta de datos (ZELORINA_DATOS, por
# defecto ~/.local/share/zelorina), que es su directorio de trabajo.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
bash "$RAIZ/scripts/dependencias.sh"
cmake -S "$RAIZ" -B "$RAIZ/build" -DCMAKE_BUILD_TYPE=Release -DZEL_PRUEBAS=OFF >/dev/null
cmake --build "$RAIZ/build" --target zelor31 -j"$(nproc)"
DATOS="${ZELORINA_DATOS:-$HOME/.local/share/zelorina}"
mkdir -p "$DATOS"
cd "$DATOS"
exec "$RAIZ/build/mesa/zelor31" "$@"
