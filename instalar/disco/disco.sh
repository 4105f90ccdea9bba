#!/usr/bin/env bash
# Arma el disco de distribución: zelins31 y los seis archivos que instala.
# Uso: disco.sh CARPETA ZELOR31 ZELINS31 INI_DEFECTO HLP CNT CARPETA_TEXTOS
set -euo pipefail
DISCO="$1" JUEGO="$2" INSTALADOR="$3" INI="$4" HLP="$5" CNT="$6" TEXTOS="$7"
command -v mscompress >/dev/null || {
  echo "falta mscompress (paquete mscompress): bash scripts/dependencias.sh" >&2
  exit 1
}
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
rm -rf "$DISCO"
mkdir -p "$DISCO"

# mscompress escribe NOMBRE_ (el formato SZDD de COMPRESS); en el disco va
# el nombre 8.3 con la última letra cambiada por "_".
comprime() {
  cp "$1" "$TMP/$2"
  (cd "$TMP" && mscompress "$2")
  mv "$TMP/$2_" "$DISCO/$3"
}
comprime "$JUEGO" ZELOR31.EXE ZELOR31.EX_
comprime "$HLP" ZELOR31.HLP ZELOR31.HL_
comprime "$CNT" ZELOR31.CNT ZELOR31.CN_
mkdir "$TMP/ini"
"$INI" "$TMP/ini"
cp "$TMP/ini/ZELOR31.INI" "$DISCO/ZELOR31.INI"
cp "$INSTALADOR" "$DISCO/zelins31"
chmod 755 "$DISCO/zelins31"

tam() { stat -c %s "$1"; }
miles() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/.&/;ta'; }
{
  printf '  %-13s %12s bytes\n' zelins31 "$(miles "$(tam "$DISCO/zelins31")")"
  for par in ZELOR31.EX_:"$JUEGO" ZELOR31.HL_:"$HLP" ZELOR31.CN_:"$CNT"; do
    n="${par%%:*}" o="${par#*:}"
    printf '  %-13s %12s bytes (expandido: %s bytes)\n' "$n" \
      "$(miles "$(tam "$DISCO/$n")")" "$(miles "$(tam "$o")")"
  done
  printf '  %-13s %12s bytes\n' ZELOR31.INI "$(miles "$(tam "$DISCO/ZELOR31.INI")")"
} > "$TMP/tabla"
# Los textos van con CR LF.
crlf() { sed 's/\r*$/\r/' "$1" > "$2"; }
crlf "$TEXTOS/LEAMED31.TXT" "$DISCO/LEAMED31.TXT"
printf '  %-13s %12s bytes\n' LEAMED31.TXT "$(miles "$(tam "$DISCO/LEAMED31.TXT")")" >> "$TMP/tabla"
total=$(( $(tam "$JUEGO") + $(tam "$HLP") + $(tam "$CNT") + $(tam "$DISCO/ZELOR31.INI") + \
          $(tam "$DISCO/LEAMED31.TXT") ))
sed -e "/@FICHEROS@/{r $TMP/tabla" -e 'd}' -e "s/@INSTALADOS@/$(miles "$total")/" \
  "$TEXTOS/VENDORD1.TXT" > "$TMP/vendor"
crlf "$TMP/vendor" "$DISCO/VENDORD1.TXT"
# La lista con que el instalador comprueba cada copia: SHA-256, bytes y
# nombre de cada archivo ya expandido.
suma() { printf '%s  %s  %s\n' "$(sha256sum < "$1" | cut -d' ' -f1)" "$(tam "$1")" "$2"; }
{
  suma "$JUEGO" ZELOR31.EXE
  suma "$HLP" ZELOR31.HLP
  suma "$CNT" ZELOR31.CNT
  for n in ZELOR31.INI LEAMED31.TXT VENDORD1.TXT; do suma "$DISCO/$n" "$n"; done
} > "$DISCO/ZELOR31.SHA"
echo "Disco de distribución en $DISCO"
