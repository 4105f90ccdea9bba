#!/usr/bin/env bash
# Lo que instala el paquete, desde esta compilación y sin hacer el .deb:
# la entrada del escritorio y la ficha de AppStream pasan sus validadores, se
# instala lo de paquete/ficheros.txt con sus permisos, y el juego instalado,
# arrancado por un usuario nuevo, guarda en su carpeta XDG y en ningún otro
# sitio.
# Uso: instalado.sh CARPETA_DE_COMPILACION CARPETA_DE_LAS_FUENTES
set -euo pipefail
B="$1" RAIZ="$2"
ID=es.zelorina.zelorina
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
falla() { echo "FALLO: $*" >&2; exit 1; }

for herramienta in desktop-file-validate appstreamcli; do
  command -v "$herramienta" >/dev/null || {
    echo "falta $herramienta (bash scripts/dependencias.sh): se salta"
    exit 77
  }
done
desktop-file-validate "$B/paquete/$ID.desktop"
appstreamcli validate --no-net --pedantic "$B/paquete/$ID.metainfo.xml"

R="$T/raiz"
DESTDIR="$R" cmake --install "$B" --prefix /usr >/dev/null
# Los mismos ficheros que el paquete, con sus permisos.
(cd "$R" && find . ! -type d -printf '%m /%P\n' | sort) > "$T/hay"
grep -v '^#' "$RAIZ/paquete/ficheros.txt" | sort > "$T/lista"
diff -u "$T/lista" "$T/hay" || falla "lo instalado no es lo de paquete/ficheros.txt"
# La ficha, la entrada y los iconos juntos, como los verá un centro de software.
appstreamcli validate-tree --no-net "$R" || falla "appstreamcli validate-tree"
grep -qx "Exec=zelorina" "$R/usr/share/applications/$ID.desktop"

# El juego instalado, por alguien que nunca lo ha abierto: su carpeta
# personal existe y nada más; arranca en otra carpeta, pasa la careta y
# cierra. Lo que escriba solo puede ir a ~/.local/share/zelorina.
CASA="$T/casa" TRABAJO="$T/trabajo"
mkdir -m 755 "$CASA" "$TRABAJO"
(cd "$R" && find . | sort) > "$T/antes"
printf 'espera 30\ntecla 32\nespera 2000\nvuelca %s\n' "$T/estado.json" > "$T/guion.txt"
estado=0
(cd "$TRABAJO" && env -u XDG_DATA_HOME -u ZELORINA_DATOS HOME="$CASA" \
   ZELORINA_GUION="$T/guion.txt" ZELORINA_PANTALLA=800x600 "$R/usr/games/zelorina") \
   > "$T/salida" 2>&1 || estado=$?
[ "$estado" = 0 ] || { cat "$T/salida"; falla "el juego instalado sale con $estado"; }
DATOS="$CASA/.local/share/zelorina"
[ -d "$DATOS" ] || falla "no ha creado $DATOS"
for c in "$CASA/.local" "$CASA/.local/share" "$DATOS"; do
  [ "$(stat -c %a "$c")" = 700 ] || falla "$c tiene permisos $(stat -c %a "$c"), no 700"
done
[ "$(stat -c %a "$CASA")" = 755 ] || falla "ha cambiado los permisos de la carpeta personal"
cmp "$DATOS/ZELOR31.INI" "$R/usr/share/games/zelorina/ZELOR31.INI" ||
  falla "los ajustes del usuario no son los iniciales"
# Con sus ajustes iniciales, sin el aviso del fichero que falta.
grep -q '"Mensaje":null' "$T/estado.json" || falla "hay un mensaje abierto: $(cat "$T/estado.json")"
[ -z "$(ls -A "$TRABAJO")" ] || falla "ha escrito en el directorio actual: $(ls -A "$TRABAJO")"
[ "$(cd "$CASA" && find . -mindepth 1 ! -path './.local*')" = "" ] ||
  falla "ha escrito fuera de la carpeta de datos"
(cd "$R" && find . | sort) > "$T/despues"
diff -u "$T/antes" "$T/despues" || falla "ha escrito junto al programa instalado"
echo "instalado: bien; en la carpeta de datos: $(ls "$DATOS" | tr '\n' ' ')"
