#!/usr/bin/env bash
# El paquete de Debian de verdad: una compilación Release aparte (solo el
# juego y lo que va con él), el .deb de CPack, su lista de ficheros, sus
# dependencias y lintian sin errores. Las salidas de lintian quedan en la
# carpeta de esa compilación, lintian.txt.
# Uso: deb.sh CARPETA_DE_LAS_FUENTES CARPETA_DE_COMPILACION
set -euo pipefail
RAIZ="$1" B="$2"
falla() { echo "FALLO: $*" >&2; exit 1; }
for herramienta in dpkg-deb dpkg-shlibdeps file lintian; do
  command -v "$herramienta" >/dev/null || {
    echo "falta $herramienta (bash scripts/dependencias.sh): se salta"
    exit 77
  }
done

mkdir -p "$B"
# El objetivo package compilaría todo (instalador, herramientas); el paquete
# solo lleva el juego. Lo que dicen la compilación y CPack, solo si fallan.
{ cmake -S "$RAIZ" -B "$B" -DCMAKE_BUILD_TYPE=Release -DZEL_PRUEBAS=OFF &&
  cmake --build "$B" -j"$(nproc)" --target zelor31 paquete_ficheros &&
  rm -f "$B"/*.deb && (cd "$B" && cpack -G DEB); } > "$B/compilacion.txt" 2>&1 ||
  { tail -40 "$B/compilacion.txt"; falla "no se ha podido hacer el paquete"; }
DEB="$B/zelorina_$(sed -n 's/^project(zelorina VERSION \([0-9.]*\).*/\1/p' "$RAIZ/CMakeLists.txt")_$(dpkg --print-architecture).deb"
[ -f "$DEB" ] || falla "no está $DEB: $(ls "$B"/*.deb 2>/dev/null)"

# La lista, con los permisos y el dueño de cada fichero.
dpkg-deb -c "$DEB" > "$B/contenido.txt"
awk '$1 !~ /^d/ {
       m = 0; for (i = 2; i <= 10; i++) if (substr($1, i, 1) != "-") m += 2 ^ (10 - i)
       if ($2 != "root/root") print "dueño", $2, $6
       printf "%o %s\n", m, substr($6, 2) }' "$B/contenido.txt" | sort > "$B/hay.txt"
grep -v '^#' "$RAIZ/paquete/ficheros.txt" | sort > "$B/lista.txt"
diff -u "$B/lista.txt" "$B/hay.txt" || falla "el paquete no lleva lo de paquete/ficheros.txt"

# Las dependencias salen de las bibliotecas que enlaza el programa.
DEPENDE="$(dpkg-deb -f "$DEB" Depends)"
for d in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 fonts-liberation; do
  [[ ", $DEPENDE," == *", $d"[\ ,]* ]] || falla "Depends no tiene $d: $DEPENDE"
done
dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/games/zelorina > "$B/zelorina"
file "$B/zelorina" | grep -q ", stripped" || falla "el programa del paquete no está limpio de símbolos"

# lintian, como root si hace falta (en la integración continua lo es).
estado=0
lintian --info --display-info --pedantic --fail-on error "$DEB" > "$B/lintian.txt" 2>&1 || estado=$?
grep -v 'running with root privileges' "$B/lintian.txt" || true
[ "$estado" = 0 ] || falla "lintian da errores (estado $estado)"
echo "paquete: $DEB, $(stat -c %s "$DEB") bytes; Depends: $DEPENDE"
