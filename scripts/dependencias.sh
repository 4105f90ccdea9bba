#!/usr/bin/env bash
# Instala con apt-get los paquetes de Debian que falten. Idempotente: si no
# falta nada, no toca la red.
set -euo pipefail
PAQUETES=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev
  libsdl2-image-dev libx11-dev fonts-liberation libgtest-dev libgmock-dev
  libbenchmark-dev zlib1g-dev libmspack-dev mscompress desktop-file-utils
  clang libclang-rt-dev libssl-dev
  # Las mesas en red: Boost.Beast, JSON, Redis (cliente y servidor).
  libboost-dev nlohmann-json3-dev libhiredis-dev redis-server
  # Ventanas de verdad bajo Xvfb, que la tanda de pruebas pasa si están (el
  # instalador con herramientas/instalar/xvfb.sh, el escritorio con
  # pruebas/escritorio/escritorio.sh) y los bancos del escritorio.
  xvfb xauth xdotool x11-utils imagemagick)
# La lectura en voz alta: la biblioteca de speech-dispatcher, el servicio y
# una voz castellana de espeak-ng (la prueba de la voz arranca el servicio
# con su módulo dummy).
PAQUETES+=(libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng espeak-ng)
# El paquete de Debian: dpkg-shlibdeps (de dpkg-dev) y file sacan sus
# dependencias; appstream y lintian lo revisan en las pruebas.
PAQUETES+=(dpkg-dev file appstream lintian)
# Los bancos de medida del escritorio miden además con time.
if [ "${1:-}" = "--bancos" ]; then
  PAQUETES+=(time)
fi
# Las pruebas del escritorio con un gestor de ventanas (ZEL_GESTOR=openbox
# con pruebas/escritorio/escritorio.sh).
if [ "${1:-}" = "--ventanas" ]; then
  PAQUETES+=(openbox)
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
