# Comprueba las capas del programa en los #include de cada carpeta: una
# carpeta solo incluye lo suyo y lo de las capas de debajo (ARQUITECTURA.md).
# Uso: cmake -DRAIZ=carpeta_de_las_fuentes -P capas.cmake
# Sale con error, con la lista de lo que sobra, si alguna lo incumple.
cmake_minimum_required(VERSION 3.25)
if(NOT RAIZ OR NOT IS_DIRECTORY "${RAIZ}")
  message(FATAL_ERROR "Falta -DRAIZ=carpeta de las fuentes")
endif()

# Carpetas con capa, la más larga antes que la que la contiene. Un nombre
# sin barra final puede ser también un fichero de una carpeta, con su
# cabecera y su fuente: core/estado es core/estado.h y core/estado.cpp.
set(modulos mesa/logica recursos/generador recursos base plataforma motor honesto core/estado
            core/presentacion core reglas ia dialogos personal mesa instalar protocolo
            servidor herramientas pruebas)
# Las que pueden incluirlo todo: herramientas, pruebas y el generador de
# recursos, que se ejecuta al compilar.
set(libres herramientas pruebas recursos/generador)

# Lo que cada carpeta puede incluir. La lógica va en un solo sentido. Abajo,
# el motor de reglas, que solo se ve a sí mismo y a la base (una mano en un
# estado compacto, las reglas del jugador automático sobre cualquier
# posición y la vista de una silla), y el jugador que juega limpio, que ve el
# motor y nunca el registro del juego: que no ve las fichas de los otros lo
# dice su fila. Encima, el registro del juego y la presentación (que están en
# core/, pero no ven nada más de core/), las reglas de las jugadas y la
# colocación, el jugador automático, el resto de core/ (arranque, reparto,
# bucle, final, ficheros) y lo que decide la mesa sobre el registro
# (mesa/logica).
set(capa_motor motor base)
set(capa_honesto honesto motor base)
set(registro core/estado core/presentacion)
set(capa_core_estado core/estado motor base)
set(capa_core_presentacion ${registro} motor base)
set(capa_reglas reglas ${registro} motor base)
set(capa_ia ia reglas ${registro} motor base)
set(capa_core core ia reglas ${registro} honesto motor base)
set(capa_mesa_logica mesa/logica core ia reglas ${registro} honesto motor base)
set(logica ${capa_mesa_logica})
set(capa_recursos recursos)
# La base no ve nada del programa; la ven todas las demás.
set(capa_base base)
set(capa_plataforma plataforma recursos base)
set(capa_dialogos dialogos ${logica} plataforma recursos)
set(capa_personal personal dialogos ${logica} plataforma recursos)
set(capa_mesa mesa personal dialogos ${logica} protocolo plataforma recursos)
set(capa_instalar instalar plataforma recursos base)
# El protocolo de las mesas en red, sobre la base: lo ven el servidor y la
# mesa del juego, que será su cliente.
set(capa_protocolo protocolo base)
# El servidor: la lógica del juego y el protocolo, sin ventanas.
set(capa_servidor servidor protocolo ${logica})

# La cara de la plataforma; sus demás cabeceras son suyas.
set(cara_plataforma plataforma/plataforma.h plataforma/texto.h plataforma/estandar.h
                    plataforma/unidades.h)

function(modulo_de ruta salida)
  foreach(m IN LISTS modulos)
    string(LENGTH "${m}/" n)
    string(SUBSTRING "${ruta}" 0 ${n} cabeza)
    if(cabeza STREQUAL "${m}/" OR cabeza STREQUAL "${m}.")
      set(${salida} ${m} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${salida} "" PARENT_SCOPE)
endfunction()

# Las fuentes, fuera de las carpetas ocultas y de las de compilación.
set(fuentes "")
file(GLOB entradas RELATIVE "${RAIZ}" LIST_DIRECTORIES true "${RAIZ}/*")
foreach(e IN LISTS entradas)
  if(NOT IS_DIRECTORY "${RAIZ}/${e}" OR e MATCHES "^(\\.|build)" OR
     EXISTS "${RAIZ}/${e}/CMakeCache.txt")
    continue()
  endif()
  file(GLOB_RECURSE f RELATIVE "${RAIZ}" "${RAIZ}/${e}/*.cpp" "${RAIZ}/${e}/*.h"
       "${RAIZ}/${e}/*.cc" "${RAIZ}/${e}/*.hpp")
  list(APPEND fuentes ${f})
endforeach()
list(SORT fuentes)

set(errores "")
foreach(f IN LISTS fuentes)
  modulo_de("${f}" m)
  if(m STREQUAL "")
    string(REGEX REPLACE "/.*" "" carpeta "${f}")
    list(APPEND errores "${f}: la carpeta ${carpeta}/ no tiene capa en scripts/capas.cmake")
    continue()
  endif()
  if(m IN_LIST libres)
    continue()
  endif()
  string(REPLACE "/" "_" variable "capa_${m}")
  set(permitidos ${${variable}})
  file(STRINGS "${RAIZ}/${f}" lineas REGEX "^[ \t]*#[ \t]*include")
  foreach(l IN LISTS lineas)
    if(l MATCHES "<(SDL[^>]*)>")
      if(NOT m STREQUAL "plataforma")
        list(APPEND errores "${f}: incluye <${CMAKE_MATCH_1}>: SDL solo se ve en plataforma/")
      endif()
      continue()
    endif()
    if(NOT l MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(inc "${CMAKE_MATCH_1}")
    modulo_de("${inc}" destino)
    # Sin carpeta (junto al fichero) o de fuera del programa: nada que mirar.
    if(destino STREQUAL "")
      continue()
    endif()
    if(NOT destino IN_LIST permitidos)
      list(APPEND errores "${f}: incluye \"${inc}\": ${m}/ no ve ${destino}/")
    elseif(destino STREQUAL "plataforma" AND NOT m STREQUAL "plataforma" AND
           NOT inc IN_LIST cara_plataforma)
      list(APPEND errores
           "${f}: incluye \"${inc}\", interna de plataforma/ (fuera se usa plataforma.h)")
    endif()
  endforeach()
endforeach()

if(errores)
  list(JOIN errores "\n  " texto)
  message(FATAL_ERROR "Includes que rompen las capas (véase ARQUITECTURA.md):\n  ${texto}")
endif()
