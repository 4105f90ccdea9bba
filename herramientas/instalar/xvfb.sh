#!/usr/bin/env bash
# El instalador de verdad bajo Xvfb a 1920×1080, manejado con xdotool como lo
# haría una persona, y después la ayuda instalada desde su acceso del menú.
# Cada diálogo es una ventana del escritorio a su tamaño, en su sitio y con
# su título, sin nada detrás (la raíz de Xvfb es blanca: lo negro sería
# nuestro). Se comprueba además: las listas de unidades y de carpetas con el
# ratón, las flechas y la rueda; el diálogo arrastrado por su barra de
# título; el mensaje de reintento (falta un archivo en el disco) encima de la
# ventana de progreso, también tras pulsar en esta; mayúsculas y tabulador en
# sus botones; y que el juego queda en C:\JUEGOS\VIEJOS. La ayuda sola es una
# ventana titulada con el título de la ayuda y el programa acaba al cerrarla.
#
# Con ZEL_GESTOR=openbox (o la orden de otro gestor de ventanas instalado)
# todo ocurre bajo ese gestor; la ayuda se cierra con Alt+F4 del gestor, y
# un diálogo cerrado así cancela la instalación.
# Deja las capturas en CARPETA (por omisión build-pruebas/xvfb-instalar).
# Necesita xvfb, xauth, xdotool, x11-utils e imagemagick (los instala
# scripts/dependencias.sh) y el disco hecho (cmake --build build-pruebas
# --target disco). La tanda de pruebas lo pasa como Instalar.Xvfb; sin
# Xvfb o sus herramientas termina con 77, que ctest cuenta como saltada.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
B="${B:-$RAIZ/build-pruebas}"
OUT="${1:-$B/xvfb-instalar}"
GESTOR="${ZEL_GESTOR:-}"
TITULO="Instalación de ZELORINA 3.1"
for orden in Xvfb xdotool xwininfo import convert compare; do
  if ! command -v "$orden" >/dev/null; then
    echo "Se salta: falta $orden (bash scripts/dependencias.sh)"
    exit 77
  fi
done
[ -x "$B/disco/zelins31" ] || { echo "FALLO: falta el disco en $B/disco" >&2; exit 1; }
rm -rf "$OUT"
mkdir -p "$OUT/casa/Juegos/Viejos" "$OUT/casa/Musica"
# Bastantes carpetas para que la lista de C:\ se desplace.
for i in 01 02 03 04 05 06 07 08 09 10 11 12; do mkdir -p "$OUT/casa/Varios$i"; done
# El disco sin LEAMED31.TXT: su copia pregunta si se reintenta.
cp -al "$B/disco" "$OUT/disco"
rm "$OUT/disco/LEAMED31.TXT"

# Xvfb elige una pantalla libre y la dice por el descriptor 3: en la misma
# máquina puede haber otras pruebas con la suya.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -wr 3>"$OUT/pantalla" >/dev/null 2>&1 &
XVFB=$!
PIDS=()
trap 'for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; kill $XVFB 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$OUT/pantalla" ] && break
  kill -0 $XVFB 2>/dev/null || { echo "FALLO: Xvfb no arranca" >&2; exit 1; }
  sleep 0.1
done
[ -s "$OUT/pantalla" ] || { echo "FALLO: Xvfb no dice su pantalla" >&2; exit 1; }
export DISPLAY=":$(cat "$OUT/pantalla")"
if [ -n "$GESTOR" ]; then
  $GESTOR >/dev/null 2>&1 &
  PIDS+=($!)
  sleep 1
fi
# Las fugas que LeakSanitizer ve al salir son de libdbus, no nuestras.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy

falla() {
  echo "FALLO: $*" >&2
  exit 1
}
foto() { import -window root "$OUT/$1.png"; }
# Color de un punto de la última foto, en hexadecimal (000080).
color() { convert "$OUT/$1.png" -format "%[hex:p{$2,$3}]" info:; }
recorte() { convert "$OUT/$1.png" -crop "$4x$5+$2+$3" +repage "$OUT/$6.png"; }
clic() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
tecla() { xdotool key "$@"; sleep 0.4; }
arrastra() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.4
}
# Las ventanas del sistema con un título: "id ancho alto x y" de cada una,
# de la de encima a la de debajo.
ventanas() {
  xwininfo -root -tree | awk -v t="\"$1\":" 'index($0, t) {
      split($(NF-1), g, /[x+]/); split($NF, a, /\+/); print $1, g[1], g[2], a[2], a[3] }'
}
# Espera (hasta 30 s) una ventana con ese título y tamaño que no sea la
# ventana ANTERIOR, y deja en V_ID, V_X y V_Y la suya.
espera_ventana() {
  local t=$1 w=$2 h=$3 anterior=${4:-} id ww hh x y
  for _ in $(seq 300); do
    while read -r id ww hh x y; do
      if [ "$ww" = "$w" ] && [ "$hh" = "$h" ] && [ "$id" != "$anterior" ]; then
        V_ID=$id V_X=$x V_Y=$y
        return 0
      fi
    done < <(ventanas "$t")
    sleep 0.1
  done
  falla "no aparece la ventana «$t» de ${w}x$h"
}
# Como espera_ventana, una de cualquier tamaño menos los dados.
espera_otra() {
  local t=$1 id ww hh x y
  shift
  for _ in $(seq 300); do
    while read -r id ww hh x y; do
      if ! printf '%s\n' "$@" | grep -qx "${ww}x$hh"; then
        V_ID=$id V_X=$x V_Y=$y V_W=$ww V_H=$hh
        return 0
      fi
    done < <(ventanas "$t")
    sleep 0.1
  done
  falla "no aparece otra ventana «$t»"
}
# La ventana ID en (x, y), como la dejó un arrastre.
en_sitio() {
  local id ww hh x y
  for _ in $(seq 20); do
    while read -r id ww hh x y; do
      [ "$id" = "$1" ] && [ "$x" = "$2" ] && [ "$y" = "$3" ] && return 0
    done < <(ventanas "$4")
    sleep 0.1
  done
  falla "la ventana $1 no está en ($2, $3): $(ventanas "$4" | tr '\n' ' ')"
}
igual() { compare -metric AE "$OUT/$1.png" "$OUT/$2.png" null: 2>/dev/null; }

HOME="$OUT/casa" ZELINS_UNIDADES="A=$OUT/disco;C=$OUT/casa" "$B/disco/zelins31" \
  > "$OUT/salida.txt" 2>&1 &
INSTALADOR=$!
PIDS+=($INSTALADOR)

# El diálogo de origen, 455×311, centrado algo por encima del medio de la
# pantalla de verdad; su área de cliente empieza 3 y 21 más allá.
espera_ventana "$TITULO" 455 311
[ "$V_X $V_Y" = "732 303" ] || falla "el diálogo de origen está en ($V_X, $V_Y)"
ORIGEN=$V_ID
sleep 0.5
foto 1-origen
[ "$(color 1-origen 5 5)" = FFFFFF ] || falla "hay algo detrás del diálogo"
[ "$(color 1-origen $((V_X + 435)) $((V_Y + 10)))" = 000080 ] || falla "sin barra de título"
CX=$((V_X + 3)) CY=$((V_Y + 21))
# La lista de unidades se abre con un clic y C: se elige con otro.
clic $((CX + 230)) $((CY + 111))
foto 2-unidades-abierta
clic $((CX + 230)) $((CY + 101 + 21 + 1 + 16 + 8))
foto 3-unidad-c
# Vuelta a A: con el teclado (el foco está en la lista de unidades).
tecla Up
foto 4-unidad-a
tecla Return

# El de destino, arrastrado por su barra de título 200 a la derecha y 100
# abajo: la ventana del sistema va con él y todo sigue respondiendo allí.
espera_ventana "$TITULO" 455 311 "$ORIGEN"
DESTINO=$V_ID
sleep 0.5
foto 5-destino
arrastra $((V_X + 100)) $((V_Y + 10)) $((V_X + 300)) $((V_Y + 110))
en_sitio "$DESTINO" $((V_X + 200)) $((V_Y + 100)) "$TITULO"
CX=$((V_X + 200 + 3)) CY=$((V_Y + 100 + 21))
foto 6-arrastrado
# La rueda sobre la lista de carpetas la desplaza, y de vuelta.
xdotool mousemove $((CX + 250)) $((CY + 170))
sleep 0.3
foto 7a
recorte 7a $((CX + 161)) $((CY + 130)) 269 92 7a-lista
xdotool click 5
sleep 0.4
foto 7-rueda
recorte 7-rueda $((CX + 161)) $((CY + 130)) 269 92 7-lista
igual 7a-lista 7-lista && falla "la rueda no desplaza la lista de carpetas"
xdotool click 4
sleep 0.4
foto 7b
recorte 7b $((CX + 161)) $((CY + 130)) 269 92 7b-lista
igual 7a-lista 7b-lista || falla "la rueda no vuelve la lista a su principio"
# Doble clic en Juegos, flecha abajo hasta Viejos e Intro la abre.
xdotool mousemove $((CX + 200)) $((CY + 130 + 2 + 16 + 8)) click --repeat 2 --delay 80 1
sleep 0.4
foto 8-juegos
tecla Down
tecla Return
foto 9-viejos
# Con la carpeta actual marcada, Intro es Continuar.
tecla Return

# La copia: falta LEAMED31.TXT y se pregunta, en una ventana encima de la
# de progreso; pulsar en la de progreso no la pone encima.
espera_ventana "$TITULO" 362 153
PX=$V_X PY=$V_Y
[ "$PX $PY" = "779 382" ] || falla "la ventana de progreso está en ($PX, $PY)"
espera_otra "$TITULO" 362x153
MX=$V_X MY=$V_Y
sleep 0.5
foto 10-reintento
# Un punto de la barra de título del mensaje, sin letras, dentro de la otra.
TX=$((PX + 362 - 30)) TY=$((MY + 10))
[ "$(color 10-reintento $TX $TY)" = 000080 ] ||
  falla "el mensaje no está encima de la ventana de progreso"
clic $((PX + 150)) $((PY + 10))
foto 11-progreso-pulsado
[ "$(color 11-progreso-pulsado $TX $TY)" = 000080 ] ||
  falla "la ventana de progreso ha tapado el mensaje"
# Apartado el mensaje, se ve la barra ya empezada.
arrastra $((MX + 100)) $((MY + 10)) $((MX + 100)) $((MY + 210))
en_sitio "$V_ID" "$MX" $((MY + 200)) "$TITULO"
foto 12-barra
[ "$(color 12-barra $((PX + 3 + 26)) $((PY + 21 + 99)))" = 000080 ] || falla "la barra no ha empezado"
# Con el archivo en su sitio, mayúsculas y tabulador dos veces llevan de
# Anular a Reintentar, e Intro reintenta.
ln "$B/disco/LEAMED31.TXT" "$OUT/disco/LEAMED31.TXT"
tecla shift+Tab
tecla shift+Tab
foto 13-reintentar
tecla Return

espera_otra "$TITULO" 362x153 "${V_W}x$V_H"
sleep 0.5
foto 14-final
tecla Return
wait $INSTALADOR && ESTADO=0 || ESTADO=$?
echo "zelins31 terminó con $ESTADO"
ls -la "$OUT/casa/Juegos/Viejos"
test "$ESTADO" = 0 || falla "zelins31 terminó con $ESTADO"
test -x "$OUT/casa/Juegos/Viejos/ZELOR31.EXE" || falla "el juego no está instalado"
test -f "$OUT/casa/Juegos/Viejos/LEAMED31.TXT" || falla "falta LEAMED31.TXT tras reintentar"

# La ayuda, con la orden y la carpeta de su acceso del menú.
ACCESO="$OUT/casa/.local/share/applications/zelorina-ayuda-de-zelorina-3-1.desktop"
ORDEN=$(sed -n 's/^Exec=//p' "$ACCESO")
CARPETA=$(sed -n 's/^Path=//p' "$ACCESO")
(cd "$CARPETA" && eval "exec $ORDEN") > "$OUT/ayuda.txt" 2>&1 &
AYUDA=$!
PIDS+=($AYUDA)
# Del tamaño que dentro del juego: sus 600×460 en el lienzo de 1385×779 que
# el juego tendría en esta pantalla, a 1,39.
espera_ventana "Ayuda de Zelorina 3.1" 832 638
if [ -z "$GESTOR" ]; then
  [ "$V_X $V_Y" = "543 220" ] || falla "la ayuda está en ($V_X, $V_Y)"
fi
sleep 0.5
foto 15-ayuda
[ "$(color 15-ayuda 5 5)" = FFFFFF ] || falla "hay algo detrás de la ayuda"
if [ -n "$GESTOR" ]; then
  xdotool windowactivate --sync "$V_ID"
  tecla alt+F4
else
  tecla Escape
fi
wait $AYUDA && ESTADO=0 || ESTADO=$?
test "$ESTADO" = 0 || falla "la ayuda terminó con $ESTADO"

# Con gestor de ventanas, cerrar un diálogo con Alt+F4 es como Escape: se
# cancela la instalación y lo dice.
if [ -n "$GESTOR" ]; then
  HOME="$OUT/casa" ZELINS_UNIDADES="A=$OUT/disco;C=$OUT/casa" "$B/disco/zelins31" \
    > "$OUT/salida-cierre.txt" 2>&1 &
  INSTALADOR=$!
  PIDS+=($INSTALADOR)
  espera_ventana "$TITULO" 455 311
  ORIGEN=$V_ID
  sleep 0.5
  xdotool windowactivate --sync "$ORIGEN"
  tecla alt+F4
  espera_otra "$TITULO" 455x311
  sleep 0.5
  foto 16-cerrado
  tecla Return
  wait $INSTALADOR && ESTADO=0 || ESTADO=$?
  test "$ESTADO" = 1 || falla "cerrado el diálogo, zelins31 terminó con $ESTADO"
fi
echo "Todo bien${GESTOR:+ bajo $GESTOR}; capturas en $OUT"
