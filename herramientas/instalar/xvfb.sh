#!/usr/bin/env bash
# El instalador de verdad bajo Xvfb a 1920×1080, manejado con xdotool como lo
# haría una persona: la lista de unidades con el ratón, la de carpetas con
# doble clic y con las flechas, Intro en los botones. Deja las capturas en
# CARPETA (por omisión build-pruebas/xvfb-instalar) y comprueba que el juego
# queda en C:\JUEGOS\VIEJOS. Necesita xvfb, xdotool e imagemagick y el
# disco hecho (cmake --build build-pruebas --target disco).
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
B="${B:-$RAIZ/build-pruebas}"
OUT="${1:-$B/xvfb-instalar}"
rm -rf "$OUT"
mkdir -p "$OUT/casa/Juegos/Viejos" "$OUT/casa/Musica"
PANTALLA=":${ZEL_XVFB:-97}"
Xvfb "$PANTALLA" -screen 0 1920x1080x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT
sleep 1
export DISPLAY="$PANTALLA"
# Las fugas que LeakSanitizer ve al salir son de libdbus, no nuestras.
ASAN_OPTIONS=detect_leaks=0 HOME="$OUT/casa" ZELINS_UNIDADES="A=$B/disco;C=$OUT/casa" SDL_AUDIODRIVER=dummy \
  "$B/disco/zelins31" > "$OUT/salida.txt" 2>&1 &
INSTALADOR=$!
sleep 2
foto() { import -window root "$OUT/$1.png"; }
clic() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
tecla() { xdotool key "$@"; sleep 0.4; }
# El diálogo, centrado algo por encima del medio: su área de cliente empieza
# en (735, 324).
CX=735 CY=324
foto 1-origen
# La lista de unidades se abre con un clic y C: se elige con otro.
clic $((CX + 230)) $((CY + 111))
foto 2-unidades-abierta
clic $((CX + 230)) $((CY + 101 + 21 + 1 + 16 + 8))
foto 3-unidad-c
# Vuelta a A: con el teclado (el foco está en la lista de unidades).
tecla Up
foto 4-unidad-a
tecla Return
sleep 1
foto 5-destino
# Destino: doble clic en Juegos, flecha abajo hasta Viejos e Intro la abre.
xdotool mousemove $((CX + 200)) $((CY + 130 + 2 + 16 + 8)) click --repeat 2 --delay 80 1
sleep 0.4
foto 6-juegos
tecla Down
tecla Return
foto 7-viejos
# Con la carpeta actual marcada, Intro es Continuar.
tecla Return
sleep 3
foto 8-final
tecla Return
wait $INSTALADOR && ESTADO=0 || ESTADO=$?
echo "zelins31 terminó con $ESTADO"
ls -la "$OUT/casa/Juegos/Viejos"
test "$ESTADO" = 0 && test -x "$OUT/casa/Juegos/Viejos/ZELOR31.EXE"
