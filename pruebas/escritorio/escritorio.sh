#!/usr/bin/env bash
# Las pruebas del escritorio de verdad bajo Xvfb. Uso:
#   escritorio.sh PRUEBAS_ESCRITORIO ZELOR31
# Sin gestor de ventanas, en 3840×2160: el motor del lienzo (escritorio.cpp)
# y el teclado que una segunda copia del juego deja sin dueño al cerrarse.
# Con ZEL_GESTOR=openbox (scripts/dependencias.sh --ventanas lo instala), en
# 1366×768 y 1920×1080: minimizar y volver, la ventana que se agranda y pasa a pantalla
# completa, y la ventana del juego (ZELORINA_VENTANA=1) que cabe con su marco
# en la pantalla y pasa a pantalla completa con F11. Sin Xvfb ni xdotool sale
# con 77 (se salta).
set -uo pipefail
PRUEBAS="$(realpath "$1")"
JUEGO="$(realpath "$2")"
for p in Xvfb xdotool xprop xwininfo; do
  command -v "$p" >/dev/null || { echo "Falta $p: se salta."; exit 77; }
done
TMP="$(mktemp -d)"
export SDL_AUDIODRIVER=dummy
# Las bibliotecas del sistema que abre el escritorio (dbus, la de X) dejan
# memoria sin liberar al salir; lo nuestro lo miran las demás pruebas.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset ZELORINA_GUION ZELORINA_ESCALA ZELORINA_PANTALLA ZELORINA_VENTANA WAYLAND_DISPLAY
PIDS=()
termina() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$TMP"
}
trap termina EXIT
FALLOS=0
falla() { echo "FALLA: $*"; FALLOS=$((FALLOS + 1)); }

# Un Xvfb nuevo de ANCHOxALTO en un número de pantalla libre.
servidor() {
  local fd="$TMP/pantalla.$1"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$fd" >/dev/null 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do [ -s "$fd" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$fd")"
}

# La ventana del juego, cuando se ve (una sola).
espera_ventana() {
  local n="${1:-1}"
  for _ in $(seq 400); do
    [ "$(xdotool search --onlyvisible --name '^Zelorina 3.1$' 2>/dev/null | wc -l)" -ge "$n" ] && return 0
    sleep 0.05
  done
  return 1
}

# --- Sin gestor -------------------------------------------------------------
servidor 3840x2160
timeout 120 "$PRUEBAS" --gtest_filter='Lienzo.*' --gtest_brief=1 || falla "pruebas del lienzo"

# Una segunda copia en la misma carpeta de datos dice «Programa en uso» y se
# cierra con Intro: el teclado vuelve a la primera, no se queda en nadie.
mkdir -p "$TMP/datos"
(cd "$TMP/datos" && exec "$JUEGO" >"$TMP/uno.txt" 2>&1) &
UNO=$!
PIDS+=($UNO)
espera_ventana 1 || { falla "la primera copia no abre su ventana"; tail -5 "$TMP/uno.txt"; }
PRIMERA="$(xdotool search --onlyvisible --name '^Zelorina 3.1$' | head -1)"
(cd "$TMP/datos" && exec "$JUEGO" >"$TMP/dos.txt" 2>&1) &
DOS=$!
PIDS+=($DOS)
espera_ventana 2 || falla "la segunda copia no abre su ventana"
sleep 0.5
xdotool key Return
for _ in $(seq 100); do kill -0 "$DOS" 2>/dev/null || break; sleep 0.05; done
kill -0 "$DOS" 2>/dev/null && falla "la segunda copia no se cierra"
FOCO=""
for _ in $(seq 40); do
  FOCO="$(xdotool getwindowfocus 2>/dev/null)" && [ "$FOCO" = "$PRIMERA" ] && break
  sleep 0.05
done
[ "$FOCO" = "$PRIMERA" ] || falla "el teclado se queda en «${FOCO:-ninguna}», no en la primera copia ($PRIMERA)"
kill "$UNO" 2>/dev/null
wait "$UNO" 2>/dev/null

# --- Con gestor ---------------------------------------------------------------
if [ "${ZEL_GESTOR:-}" != openbox ] || ! command -v openbox >/dev/null; then
  echo "Sin ZEL_GESTOR=openbox: las pruebas con gestor de ventanas se saltan."
  [ "$FALLOS" -eq 0 ] && exit 0 || exit 1
fi
# Lo que el gestor pone alrededor: izquierda, derecha, arriba, abajo.
marco() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }

for tam in 1366x768 1920x1080; do
  servidor "$tam"
  openbox --sm-disable >/dev/null 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
  if [ "$tam" = 1366x768 ]; then
    timeout 60 "$PRUEBAS" --gtest_filter='Gestor.*' --gtest_brief=1 || falla "pruebas con gestor"
  fi
  rm -rf "$TMP/ventana" && mkdir -p "$TMP/ventana"
  (cd "$TMP/ventana" && ZELORINA_VENTANA=1 exec "$JUEGO" >"$TMP/ventana.txt" 2>&1) &
  JUEGA=$!
  PIDS+=($JUEGA)
  espera_ventana 1 || falla "$tam: el juego no abre su ventana"
  W="$(xdotool search --onlyvisible --name '^Zelorina 3.1$' | head -1)"
  sleep 0.5
  read -r AW AH < <(xdotool getdisplaygeometry)
  # xwininfo y no xdotool, que bajo un gestor que enmarca suma el marco.
  INFO="$(xwininfo -id "$W")"
  X="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$INFO")"
  Y="$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$INFO")"
  WIDTH="$(sed -n 's/^ *Width: *//p' <<<"$INFO")"
  HEIGHT="$(sed -n 's/^ *Height: *//p' <<<"$INFO")"
  read -r IZ DE AR AB < <(marco "$W")
  # La ventana entera, marco incluido, en la pantalla.
  if [ "$((X - IZ))" -lt 0 ] || [ "$((Y - AR))" -lt 0 ] || [ "$((X + WIDTH + DE))" -gt "$AW" ] ||
    [ "$((Y + HEIGHT + AB))" -gt "$AH" ]; then
    falla "$tam: la ventana ${WIDTH}x${HEIGHT} en ($X, $Y) con el marco $IZ $DE $AR $AB no cabe"
  fi
  xprop -id "$W" WM_NORMAL_HINTS | grep -q "program specified maximum size" &&
    falla "$tam: la ventana no se puede agrandar"
  for tecla in F11 alt+Return; do
    xdotool key --window "$W" "$tecla"
    sleep 0.6
    xprop -id "$W" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
      falla "$tam: $tecla no pasa a pantalla completa"
    xdotool key --window "$W" "$tecla"
    sleep 0.6
    xprop -id "$W" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN &&
      falla "$tam: $tecla no vuelve a la ventana"
  done
  kill "$JUEGA" 2>/dev/null
  wait "$JUEGA" 2>/dev/null
done
[ "$FALLOS" -eq 0 ]
