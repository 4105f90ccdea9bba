#!/usr/bin/env bash
# Lo que cuesta un fotograma del escritorio en cada tamaño de pantalla, bajo
# Xvfb: el primero (del arranque a la mesa en la pantalla; la mediana de
# cinco arranques), la mesa dibujada entera de nuevo, y los de un píxel
# cambiado, la mesa entera y una ficha que viaja («etapa»: la CPU del juego
# por etapa del viaje). «Time» es el reloj de pared por fotograma, hasta que
# Xvfb lo tiene; «CPU», lo que gasta el hilo del juego: dibujar, componer,
# escalar si hace falta y enviar lo que cambia. Uso:
#   bash herramientas/bancos/escritorio.sh [ANCHOxALTO...]
# Sin tamaños, 1366x768, 1280x1024, 1600x900, 1920x1080, 2560x1440 y
# 3840x2160. ZELORINA_ESCALA, si está, pasa al programa; BANCO, otro
# banco_escritorio que medir (el de otra compilación).
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
B="$RAIZ/build-bancos"
BANCO="${BANCO:-}"
if [ -z "$BANCO" ]; then
  bash "$RAIZ/scripts/dependencias.sh" --bancos
  cmake -S "$RAIZ" -B "$B" -DCMAKE_BUILD_TYPE=Release -DZEL_PRUEBAS=OFF -DZEL_BANCOS=ON >/dev/null
  cmake --build "$B" --target banco_escritorio -j4 >/dev/null 2>&1 ||
    { echo "banco_escritorio no compila: cmake --build $B --target banco_escritorio"; exit 1; }
  BANCO="$B/herramientas/bancos/banco_escritorio"
fi
TAMANOS=("$@")
[ ${#TAMANOS[@]} -gt 0 ] || TAMANOS=(1366x768 1280x1024 1600x900 1920x1080 2560x1440 3840x2160)
for t in "${TAMANOS[@]}"; do
  echo "== pantalla $t"
  primeros=()
  for _ in 1 2 3 4 5; do
    primeros+=("$(xvfb-run -a -s "-screen 0 ${t}x24" env SDL_AUDIODRIVER=dummy "$BANCO" \
      --benchmark_filter=PrimerFotograma --benchmark_format=csv 2>/dev/null |
      awk -F, '/PrimerFotograma/ {print $3 " ms, " $(NF-1) " MB"}' | head -1)")
  done
  printf '%s\n' "${primeros[@]}" | sort -n | sed -n 3p | sed 's/^/primer fotograma (mediana de 5): /'
  xvfb-run -a -s "-screen 0 ${t}x24" env SDL_AUDIODRIVER=dummy \
    "$BANCO" --benchmark_filter='-PrimerFotograma' --benchmark_format=console 2>&1 |
    grep -E 'Fotograma|Repintado|^-|Time'
done
