#!/usr/bin/env bash
# Las pruebas largas de las mesas en red, todas en loopback y con su final:
# la carga de un servidor solo (diarios en carpeta), de uno y de dos que
# comparten Redis; kill -9 de un servidor bajo carga (el otro sigue sus
# mesas) y de Redis bajo carga (vuelve a los dos segundos). Cada corrida deja
# la línea JSON de zelcarga en $B/carga/ y un resumen en $B/carga/resumen.txt.
#   B=build-rel MESAS="25 50 100" SEGUNDOS=30 HILOS=2 FSYNC=always \
#     bash herramientas/carga/largas.sh [escenario...]
# Escenarios: solo redis1 redis2 muere redis_cae maquinas (todos, sin nombrar
# ninguno); maquinas: un servidor solo con el ordenador en dos asientos de
# cada mesa, a nivel 50 (NIVEL).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
B=${B:-$raiz/build-rel}
SRV=$B/servidor/zelservidor
CARGA=$B/herramientas/carga/zelcarga
SEGUNDOS=${SEGUNDOS:-30}
MESAS=${MESAS:-"25 50 100 200"}
MESAS_FALLO=${MESAS_FALLO:-50}
# Hilos de zelcarga: que la herramienta no sea el cuello de botella.
HILOS=${HILOS:-2}
# Cómo guarda Redis: always (cada orden, lo que dice el README) o everysec.
FSYNC=${FSYNC:-always}
for p in "$SRV" "$CARGA"; do
  [ -x "$p" ] || { echo "falta $p: cmake --build $B --target zelservidor zelcarga" >&2; exit 2; }
done
command -v redis-server >/dev/null || { echo "falta redis-server (scripts/dependencias.sh)" >&2; exit 2; }
salida=$B/carga
mkdir -p "$salida"
tmp=$(mktemp -d /tmp/zelcarga.XXXXXX)
vivos=()

# Solo se mata lo que es hijo de este guion: un pid que ya acabó y se volvió
# a dar a otro proceso no se toca.
mata() {  # SEÑAL PID...
  local s=$1 p
  shift
  for p in "$@"; do
    [ "$(awk '{print $4}' "/proc/$p/stat" 2>/dev/null)" = "$$" ] && kill "$s" "$p" 2>/dev/null || true
  done
}

limpia() {
  mata -9 "${vivos[@]}"
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap limpia EXIT

# Un puerto de loopback en el que no escucha nadie, por debajo de los que el
# sistema da a las conexiones salientes (los de los jugadores).
libre() {
  local p
  while :; do
    p=$((20000 + RANDOM % 10000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return; fi
  done
}

# Cada corrida con su Redis vacío (RDIR) en un puerto libre (RPUERTO).
redis_nuevo() {
  local intento
  RDIR=$(mktemp -d "$tmp/redis.XXXXXX")
  for intento in 1 2 3 4 5; do
    RPUERTO=$(libre)
    redis_arranca && return
  done
  echo "redis-server no arranca:" >&2
  tail -5 "$RDIR/log" >&2
  exit 1
}

redis_arranca() {
  redis-server --port "$RPUERTO" --bind 127.0.0.1 --dir "$RDIR" --appendonly yes \
    --appendfsync "$FSYNC" --save '' --logfile "$RDIR/log" --daemonize no &
  RPID=$!
  vivos+=("$RPID")
  for _ in $(seq 100); do
    redis-cli -p "$RPUERTO" ping 2>/dev/null | grep -q PONG && return 0
    kill -0 "$RPID" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# servidor NOMBRE OPCIONES...: deja su pid en PID_NOMBRE y su url en URL_NOMBRE.
servidor() {
  local n=$1
  shift
  rm -f "$tmp/$n.listo"
  "$SRV" --escucha 127.0.0.1:0 --listo "$tmp/$n.listo" "$@" 2>>"$salida/$n.log" &
  local pid=$!
  vivos+=("$pid")
  for _ in $(seq 200); do [ -s "$tmp/$n.listo" ] && break; sleep 0.05; done
  [ -s "$tmp/$n.listo" ] || { echo "el servidor $n no escucha" >&2; exit 1; }
  printf -v "PID_$n" %s "$pid"
  printf -v "URL_$n" %s "ws://127.0.0.1:$(cat "$tmp/$n.listo")"
}

para() {
  mata -TERM "$@"
  for p in "$@"; do wait "$p" 2>/dev/null || true; done
}

corre() {  # nombre resto de zelcarga
  local n=$1
  shift
  echo "== $n" >&2
  "$CARGA" carga --segundos "$SEGUNDOS" --hilos "$HILOS" "$@" >"$salida/$n.json" 2>"$salida/$n.err" || true
  echo "$n $(cat "$salida/$n.json")" | tee -a "$salida/resumen.txt"
  # Lo que dijeron los servidores en esta corrida, con su nombre.
  local s
  for s in a b; do [ -f "$salida/$s.log" ] && mv "$salida/$s.log" "$salida/${n}_$s.log"; done
  return 0
}

escenarios=("$@")
[ ${#escenarios[@]} -gt 0 ] || escenarios=(solo redis1 redis2 muere redis_cae maquinas)
echo "# $(date -Is) $(nproc) núcleos, carga $(cut -d' ' -f1-3 /proc/loadavg), Redis appendfsync $FSYNC" >>"$salida/resumen.txt"
for e in "${escenarios[@]}"; do
  case $e in
    solo)
      for n in $MESAS; do
        servidor a --datos "$(mktemp -d "$tmp/mesas.XXXXXX")" --fin-ms 1000
        corre "solo_$n" --servidor "$URL_a" --mesas "$n" --mide-pid "$PID_a"
        para "$PID_a"
      done
      ;;
    maquinas)
      for n in $MESAS; do
        servidor a --datos "$(mktemp -d "$tmp/mesas.XXXXXX")" --fin-ms 1000
        corre "maquinas_$n" --servidor "$URL_a" --mesas "$n" --maquinas 2 --nivel "${NIVEL:-50}" \
          --mide-pid "$PID_a"
        para "$PID_a"
      done
      ;;
    redis1 | redis2)
      for n in $MESAS; do
        redis_nuevo
        servidor a --redis "127.0.0.1:$RPUERTO" --fin-ms 1000
        if [ "$e" = redis1 ]; then
          corre "redis1_$n" --servidor "$URL_a" --mesas "$n" --mide-pid "$PID_a"
          para "$PID_a" "$RPID"
        else
          servidor b --redis "127.0.0.1:$RPUERTO" --fin-ms 1000
          corre "redis2_$n" --servidor "$URL_a,$URL_b" --cruzado --mesas "$n" \
            --mide-pid "$PID_a,$PID_b"
          para "$PID_a" "$PID_b" "$RPID"
        fi
      done
      ;;
    muere | redis_cae)
      redis_nuevo
      servidor a --redis "127.0.0.1:$RPUERTO" --fin-ms 1000
      servidor b --redis "127.0.0.1:$RPUERTO" --fin-ms 1000
      (
        sleep $((SEGUNDOS / 3))
        if [ "$e" = muere ]; then
          mata -9 "$PID_a"
          echo "kill -9 del servidor a ($PID_a)" >&2
        else
          mata -9 "$RPID"
          echo "kill -9 de Redis" >&2
        fi
      ) &
      corte=$!
      if [ "$e" = redis_cae ]; then
        # Vuelve a los dos segundos, en su puerto y con lo que tenía.
        ( sleep $((SEGUNDOS / 3 + 2)); exec redis-server --port "$RPUERTO" --bind 127.0.0.1 \
            --dir "$RDIR" --appendonly yes --appendfsync "$FSYNC" --save '' \
            --logfile "$RDIR/log" --daemonize no ) &
        vivos+=($!)
      fi
      corre "$e" --servidor "$URL_a,$URL_b" --cruzado --mesas "$MESAS_FALLO" --mide-pid "$PID_b"
      wait "$corte" 2>/dev/null || true
      echo "$e: mesas tomadas por b: $(grep -c tomada "$salida/${e}_b.log" || true)" | tee -a "$salida/resumen.txt"
      para "$PID_a" "$PID_b" "${vivos[@]}"
      ;;
    *)
      echo "escenario desconocido: $e" >&2
      exit 2
      ;;
  esac
done
