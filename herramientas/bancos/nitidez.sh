#!/usr/bin/env bash
# La mesa en varias pantallas, antes y después de dibujar a su escala: una
# partida nueva con la caja de mensajes que la empieza. De cada pantalla,
# cuatro recortes (la placa con el nombre del jugador de abajo, su primera
# ficha, la botonera de la izquierda y la caja de mensajes) lado a lado y su
# nitidez: de los píxeles de borde (los que tienen a su lado un salto de al
# menos el 30 % del gris), la parte que está en un extremo del salto de su
# entorno de 5×5 (a menos de un 15 % de su mínimo o su máximo). Un dibujo
# ampliado con suavizado deja sus bordes a medio camino; uno ampliado por el
# vecino más próximo, los deja en los extremos pero en escalones.
#
# Uso: bash herramientas/bancos/nitidez.sh CARPETA ANTES AHORA [AMPLIA]
# ANTES y AHORA son dos zelor31 (el de antes dibuja el lienzo a escala 1);
# AMPLIA, el amplia_captura de los bancos (por omisión, junto a AHORA en su
# compilación). Sin pantalla, con el guion: el de antes en su lienzo, ampliado
# a la pantalla como lo hacía su escritorio, y el de ahora con
# ZELORINA_MONITOR; la misma semilla da la misma partida en los dos. Con
# XVFB=1, el escritorio de verdad bajo Xvfb, fotografiado con import (el
# reparto depende del reloj: las fichas pueden ser otras). Deja en CARPETA
# cada pantalla (antes_ANCHOxALTO.png...), cada recorte, los dos recortes lado
# a lado (lado_ANCHOxALTO_RECORTE.png) y la tabla (nitidez.txt). TAMANOS
# cambia las pantallas (1920x1080, 1600x900, 1280x1024 y 3840x2160).
set -euo pipefail
[ $# -ge 3 ] || { sed -n 2,23p "$0"; exit 2; }
SALIDA="$1"
ANTES="$(realpath "$2")" AHORA="$(realpath "$3")"
AMPLIA="${4:-$(dirname "$AHORA")/../herramientas/bancos/amplia_captura}"
mkdir -p "$SALIDA"
read -r -a TAMANOS <<< "${TAMANOS:-1920x1080 1600x900 1280x1024 3840x2160}"
TRABAJO="$(mktemp -d)"
trap 'rm -rf "$TRABAJO"' EXIT
INI=$'"Jugador1","Jugador2","Jugador3","Jugador4",50,50,50,100,1,1,1,2,1,1,1,2,1,1,1,2,1,1,1,1,1,1,1,1,1\r\n30,50,#FALSE#,-1,0,0\r\n'

# El lienzo que elige el juego en cada pantalla: el de ahora lo dice sin
# pantalla, con ZELORINA_MONITOR.
lienzo() {
  local d="$TRABAJO/lienzo"
  rm -rf "$d" && mkdir -p "$d"
  printf '%s' "$INI" > "$d/ZELOR31.INI"
  printf 'espera 30\ntecla 32\nespera 500\nvuelca v.json\n' > "$d/guion.txt"
  (cd "$d" && ZELORINA_GUION=guion.txt ZELORINA_MONITOR="$1" "$AHORA" > salida.txt 2>&1)
  sed -E 's/.*"AnchoPantalla":([0-9]+),"AltoPantalla":([0-9]+).*/\1 \2/' "$d/v.json"
}

# La parte de los píxeles de borde que está en un extremo de su salto.
nitidez() {
  local g="$TRABAJO/g.png"
  convert "$1" -colorspace Gray "$g"
  convert "$g" -morphology Erode Square:2 "$TRABAJO/min.png"
  convert "$g" -morphology Dilate Square:2 "$TRABAJO/max.png"
  convert "$g" -morphology Edge Square:1 -threshold 30% "$TRABAJO/borde.png"
  local bordes firmes
  bordes=$(convert "$TRABAJO/borde.png" -format "%[fx:mean*w*h]" info:)
  firmes=$(convert "$g" "$TRABAJO/min.png" "$TRABAJO/max.png" "$TRABAJO/borde.png" \
    -fx "s=u[2]-u[1]; l=s>0?(u[0]-u[1])/s:0; u[3]>0.5&&(l<=0.15||l>=0.85)?1:0" \
    -format "%[fx:mean*w*h]" info:)
  awk -v b="$bordes" -v f="$firmes" 'BEGIN { if (b > 0) printf "%.1f %% de %d", 100 * f / b, b; else print "-" }'
}


# La pantalla de un zelor31 ($1) en la pantalla $2, en el fichero $3; $4 dice
# si es el de antes.
fotografia() {
  local programa="$1" t="$2" foto="$3" antes="$4" lw="$5" lh="$6" dir="$TRABAJO/partida"
  local sw=${t%x*} sh=${t#*x}
  rm -rf "$dir" && mkdir -p "$dir"
  printf '%s' "$INI" > "$dir/ZELOR31.INI"
  if [ "${XVFB:-0}" = 1 ]; then
    local px py qx qy
    px=$(( (30 * sw + lw / 2) / lw )) py=$(( (29 * sh + lh / 2) / lh ))
    qx=$(( ((lw / 2 + 60) * sw) / lw )) qy=$(( (200 * sh) / lh ))
    xvfb-run -a -s "-screen 0 ${t}x24" bash -c '
      cd "$1" && ZELORINA_SEMILLA=3 SDL_AUDIODRIVER=dummy "$2" > salida.txt 2>&1 &
      juego=$!
      sleep 3; xdotool key space; sleep 1
      xdotool mousemove "$4" "$5" click 1; sleep 4
      xdotool mousemove "$6" "$7"; sleep 1
      import -window root "$3"
      kill "$juego"; wait "$juego" 2>/dev/null || true' _ "$dir" "$programa" "$foto" \
      "$px" "$py" "$qx" "$qy"
    return
  fi
  printf 'espera 30\ntecla 32\nespera 500\nmueve 30 29\nclic 30 29\nespera 5000\nmueve %d 200\nespera 100\ncaptura pantalla.png\n' \
    $(( lw / 2 + 60 )) > "$dir/guion.txt"
  if [ "$antes" = 1 ]; then
    (cd "$dir" && ZELORINA_GUION=guion.txt ZELORINA_SEMILLA=3 ZELORINA_PANTALLA="${lw}x$lh" \
      "$programa" > salida.txt 2>&1)
    "$AMPLIA" "$dir/pantalla.png" "$sw" "$sh" "$foto"
  else
    (cd "$dir" && ZELORINA_GUION=guion.txt ZELORINA_SEMILLA=3 ZELORINA_MONITOR="$t" \
      "$programa" > salida.txt 2>&1)
    cp "$dir/pantalla.png" "$foto"
  fi
}

printf '%-10s %-6s %-8s %s\n' pantalla cual recorte nitidez > "$SALIDA/nitidez.txt"
for t in "${TAMANOS[@]}"; do
  sw=${t%x*} sh=${t#*x}
  read -r lw lh <<< "$(lienzo "$t")"
  # Mano4X: la mitad de lo que sobra, redondeada al par.
  d=$(( lw - 308 )) m4x=$(( (lw - 308) / 2 )) m4y=$(( lh - 77 ))
  if (( d % 2 == 1 && m4x % 2 == 1 )); then m4x=$(( m4x + 1 )); fi
  # Los recortes, en el lienzo: x, y, ancho y alto.
  declare -A recortes=(
    [placa]="$(( m4x + 309 + 22 )) $(( m4y + 46 )) 79 20"
    [ficha]="$m4x $m4y 44 77"
    [botonera]="0 0 140 135"
    [mensaje]="$(( (lw - 400) / 2 )) $(( (lh - 157) / 2 )) 400 157"
  )
  for cual in antes ahora; do
    programa=$AHORA
    [ "$cual" = antes ] && programa=$ANTES
    foto="$SALIDA/${cual}_$t.png"
    fotografia "$programa" "$t" "$foto" "$([ "$cual" = antes ] && echo 1 || echo 0)" "$lw" "$lh"
    for r in placa ficha botonera mensaje; do
      read -r x y w h <<< "${recortes[$r]}"
      x0=$(( (x * sw + lw / 2) / lw )) y0=$(( (y * sh + lh / 2) / lh ))
      x1=$(( ((x + w) * sw + lw / 2) / lw )) y1=$(( ((y + h) * sh + lh / 2) / lh ))
      convert "$foto" -crop "$(( x1 - x0 ))x$(( y1 - y0 ))+$x0+$y0" +repage "$SALIDA/${cual}_${t}_$r.png"
      printf '%-10s %-6s %-8s %s\n' "$t" "$cual" "$r" "$(nitidez "$SALIDA/${cual}_${t}_$r.png")" >> "$SALIDA/nitidez.txt"
    done
  done
  for r in placa ficha botonera mensaje; do
    convert "$SALIDA/antes_${t}_$r.png" "$SALIDA/ahora_${t}_$r.png" -background '#202020' -splice 8x0 \
      +append "$SALIDA/lado_${t}_$r.png"
  done
done
cat "$SALIDA/nitidez.txt"
