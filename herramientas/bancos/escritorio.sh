#!/usr/bin/env bash
# Lo que cuesta un fotograma del escritorio en cada tamaño de pantalla, bajo
# Xvfb: con un píxel cambiado, con la mesa entera y con una ficha que viaja
# («etapa»: la CPU del juego por etapa del viaje). «Time» es el reloj de
# pared por fotograma, hasta que Xvfb lo tiene; «CPU», lo que gasta el hilo
# del juego: componer, escalar y enviar lo que cambia. Uso:
#   bash herramientas/bancos/escritorio.sh [ANCHOxALTO...]
# Sin tamaños, 1366x768, 1920x1080, 2560x1440 y 3840x2160. ZELORINA_ESCALA,
# si está, pasa al programa.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
B="$RAIZ/build-bancos"
bash "$RAIZ/scripts/dependencias.sh" --bancos
cmake -S "$RAIZ" -B "$B" -DCMAKE_BUILD_TYPE=Release -DZEL_PRUEBAS=OFF -DZEL_BANCOS=ON >/dev/null
cmake --build "$B" --target banco_escritorio -j4 >/dev/null 2>&1 ||
  { echo "banco_escritorio no compila: cmake --build $B --target banco_escritorio"; exit 1; }
TAMANOS=("$@")
[ ${#TAMANOS[@]} -gt 0 ] || TAMANOS=(1366x768 1920x1080 2560x1440 3840x2160)
for t in "${TAMANOS[@]}"; do
  echo "== pantalla $t"
  xvfb-run -a -s "-screen 0 ${t}x24" env SDL_AUDIODRIVER=dummy \
    "$B/herramientas/bancos/banco_escritorio" --benchmark_format=console 2>&1 |
    grep -E 'Fotograma|^-|Time'
done
