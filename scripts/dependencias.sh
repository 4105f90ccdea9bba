#!/usr/bin/env bash
# Instala con apt-get los paquetes de Debian que falten. Idempotente: si no
# falta nada, no toca la red.
set -euo pipefail
PAQUETES=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev
  libsdl2-image-dev libx11-dev fonts-liberation libgtest-dev libgmock-dev
  libbenchmark-dev zlib1g-dev libmspack-dev mscompress desktop-file-utils
  clang libclang-rt-dev libssl-dev libboost-dev nlohmann-json3-dev libhiredis-dev
  redis-server)
# Los bancos de medida del escritorio corren bajo Xvfb; las pruebas, no.
if [ "${1:-}" = "--bancos" ]; then
  PAQUETES+=(xvfb xauth time)
fi
# La prueba del instalador de verdad (herramientas/instalar/xvfb.sh).
if [ "${1:-}" = "--ventanas" ]; then
  PAQUETES+=(xvfb xauth xdotool x11-utils imagemagick)
fi
FALTAN=()
for p in "${PAQUETES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    FALTAN+=("$p")
  fi
done
if [ ${#FALTAN[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Faltan paquetes de Debian y este usuario no puede instalarlos (no es root y" >&2
      echo "no hay sudo). Instálelos como root y vuelva a probar:" >&2
      echo "  apt-get install ${FALTAN[*]}" >&2
      exit 1
    fi
    SUDO="sudo"
  fi
  echo "Instalando: ${FALTAN[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${FALTAN[@]}"
fi
