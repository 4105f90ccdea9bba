#!/usr/bin/env bash
# Lo que gasta un programa que espera: arranca el motor de escritorio bajo
# Xvfb con un lienzo de 1920×1080, lo deja 10 s en EsperaEventos (con un
# temporizador de 1000 ms, como la mesa) y da los segundos de CPU de la
# espera, los del proceso entero y la memoria máxima.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
B="$RAIZ/build-bancos"
SEGUNDOS="${1:-10}"
bash "$RAIZ/scripts/dependencias.sh" --bancos
cmake -S "$RAIZ" -B "$B" -DCMAKE_BUILD_TYPE=Release -DZEL_PRUEBAS=OFF >/dev/null
cmake --build "$B" --target zel_demo_plataforma -j4 >/dev/null
SALIDA="$(mktemp)"
trap 'rm -f "$SALIDA"' EXIT
xvfb-run -a -s "-screen 0 1920x1080x24" \
  env ZELORINA_DEMO=espera ZELORINA_DEMO_SEGUNDOS="$SEGUNDOS" \
  /usr/bin/time -v "$B/herramientas/plataforma/zel_demo_plataforma" 2>"$SALIDA" |
  sed 's/^/programa: /'
usuario=$(awk -F': ' '/User time/ {print $2}' "$SALIDA")
sistema=$(awk -F': ' '/System time/ {print $2}' "$SALIDA")
pico=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$SALIDA")
echo "proceso entero (arranque incluido): CPU ${usuario} s de usuario + ${sistema} s de sistema; memoria máxima ${pico} KiB"
