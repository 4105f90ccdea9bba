# Casos del comprobador de capas (scripts/capas.cmake): cada uno, un árbol
# de un solo fichero con una línea; "pasa" o "falla" es lo que se espera.
# Uso: cmake -DCOMPROBADOR=scripts/capas.cmake -DTEMPORAL=carpeta -P casos.cmake
set(casos
  # Hacia abajo, sí.
  [=[mesa/botones.cpp|#include "dialogos/mensaje.h"|pasa]=]
  [=[mesa/raton.cpp|#include "mesa/logica/raton.h"|pasa]=]
  [=[dialogos/mensaje.cpp|#include "core/presentacion.h"|pasa]=]
  [=[core/bucle.cpp|#include "reglas/jugadas.h"|pasa]=]
  [=[core/bucle.cpp|#include "ia/eleccion.h"|pasa]=]
  [=[ia/eleccion.cpp|#include "reglas/jugadas.h"|pasa]=]
  [=[reglas/jugadas.cpp|#include "core/presentacion.h"|pasa]=]
  [=[core/presentacion.cpp|#include "core/estado.h"|pasa]=]
  [=[mesa/logica/raton.cpp|#include "core/esperas.h"|pasa]=]
  [=[plataforma/sonido.cpp|#include <SDL.h>|pasa]=]
  [=[personal/personal.cpp|#include "plataforma/texto.h"|pasa]=]
  [=[instalar/instalar.cpp|#include "plataforma/plataforma.h"|pasa]=]
  [=[core/final.cpp|#include "esperas.h"|pasa]=]
  [=[core/final.cpp|// #include "mesa/mesa.h"|pasa]=]
  [=[herramientas/zelsim/x.cpp|#include "mesa/mesa.h"|pasa]=]
  [=[pruebas/mesa/x.cpp|#include "plataforma/eventos.h"|pasa]=]
  [=[recursos/generador/lienzo.cpp|#include <SDL_ttf.h>|pasa]=]
  [=[instalar/menu.cpp|#include "base/ficheros.h"|pasa]=]
  # Hacia arriba, no.
  [=[core/final.cpp|#include "mesa/mesa.h"|falla]=]
  # La lógica, en un solo sentido: el registro, las reglas, el jugador
  # automático, el resto de core/ y lo que decide la mesa.
  [=[core/esperas.cpp|#include "mesa/logica/raton.h"|falla]=]
  [=[ia/eleccion.cpp|#include "core/bucle.h"|falla]=]
  [=[ia/eleccion.cpp|#include "mesa/logica/raton.h"|falla]=]
  [=[reglas/linea.cpp|#include "ia/eleccion.h"|falla]=]
  [=[reglas/jugadas.cpp|#include "core/esperas.h"|falla]=]
  [=[core/estado.h|#include "core/ini.h"|falla]=]
  [=[core/estado.cpp|#include "core/presentacion.h"|falla]=]
  [=[core/presentacion.h|#include "reglas/linea.h"|falla]=]
  [=[mesa/logica/pistas.cpp|  #  include "dialogos/mensaje.h"|falla]=]
  [=[dialogos/mensaje.cpp|#include "mesa/mesa.h"|falla]=]
  [=[personal/personal.h|#include "mesa/mesa.h"|falla]=]
  [=[plataforma/ayuda.cpp|#include "core/estado.h"|falla]=]
  [=[recursos/recursos.cpp|#include "plataforma/plataforma.h"|falla]=]
  [=[instalar/instalar.cpp|#include "core/ini.h"|falla]=]
  [=[instalar/instalar.cpp|#include "dialogos/mensaje.h"|falla]=]
  [=[mesa/mesa.cpp|#include "herramientas/zelsim/json.h"|falla]=]
  [=[base/ficheros.cpp|#include "core/guardado.h"|falla]=]
  [=[base/ficheros.cpp|#include "plataforma/texto.h"|falla]=]
  [=[servidor/mesa.cpp|#include "core/bucle.h"|pasa]=]
  [=[servidor/mesa.cpp|#include "protocolo/mensajes.h"|pasa]=]
  [=[servidor/mesa.cpp|#include "plataforma/plataforma.h"|falla]=]
  [=[servidor/mesa.cpp|#include "mesa/mesa.h"|falla]=]
  [=[protocolo/mensajes.cpp|#include "core/estado.h"|falla]=]
  [=[mesa/red.cpp|#include "protocolo/mensajes.h"|pasa]=]
  # SDL y las cabeceras internas de la plataforma, solo dentro de ella.
  [=[ia/eleccion.cpp|#include <SDL.h>|falla]=]
  [=[instalar/instalar.cpp|#include <SDL_image.h>|falla]=]
  [=[personal/personal.cpp|#include "plataforma/eventos.h"|falla]=]
  # Una carpeta nueva necesita su capa.
  [=[nueva/x.cpp|#include "core/estado.h"|falla]=]
)

set(fallos "")
set(n 0)
foreach(caso IN LISTS casos)
  string(REPLACE "|" ";" partes "${caso}")
  list(GET partes 0 fichero)
  list(GET partes 1 linea)
  list(GET partes 2 espera)
  set(raiz "${TEMPORAL}/${n}")
  math(EXPR n "${n} + 1")
  file(REMOVE_RECURSE "${raiz}")
  file(WRITE "${raiz}/${fichero}" "${linea}\nint x;\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DRAIZ=${raiz} -P ${COMPROBADOR}
                  RESULT_VARIABLE r OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
  if(espera STREQUAL "pasa" AND NOT r EQUAL 0)
    list(APPEND fallos "debería pasar: ${fichero}: ${linea}\n${salida}")
  elseif(espera STREQUAL "falla" AND (r EQUAL 0 OR NOT salida MATCHES "${fichero}"))
    list(APPEND fallos "debería fallar nombrando el fichero: ${fichero}: ${linea}\n${salida}")
  endif()
endforeach()
if(fallos)
  list(JOIN fallos "\n" texto)
  message(FATAL_ERROR "${texto}")
endif()
