// Dónde guarda el juego sus ficheros: los ajustes, la partida pendiente, el
// histórico y cualquier otro que escriba en DirPrograma.
//
// Un juego instalado para todos (el paquete: el programa en PREFIJO/games y
// lo suyo en PREFIJO/share/games/zelorina) no puede escribir junto a sí:
// guarda en la carpeta de datos del usuario, ZELORINA_DATOS o, según la
// norma XDG, $XDG_DATA_HOME/zelorina (~/.local/share/zelorina). Cualquier
// otra copia (la del disco en ~/ZELOR31, la de la compilación) guarda en su
// directorio actual, como siempre.
#pragma once

#include <functional>
#include <string>

// Lee una variable de entorno (nullptr si no está); las pruebas dan la suya.
using LeeEntorno = std::function<const char*(const char*)>;

struct EleccionCarpeta {
  std::string Carpeta;     // la carpeta de datos, absoluta
  std::string Compartida;  // la de los ficheros instalados; vacía si no lo está
  std::string Error;       // por qué no hay carpeta (no se pudo saber la personal)
};

// La carpeta de los ficheros instalados de un programa en ruta (su ruta real,
// sin enlaces), o vacía si el programa no está instalado así.
std::string CarpetaCompartida(const std::string& programa);

// Elige sin crear nada. actual: el directorio actual; sin HOME se usa la
// carpeta personal de la base de usuarios.
EleccionCarpeta EligeCarpeta(const std::string& programa, const std::string& actual,
                             const LeeEntorno& entorno);

// Crea lo que falte de la carpeta (0700, como pide la norma XDG; lo que ya
// existe no se toca) y, si aún no tiene ZELOR31.INI, pone el de la carpeta
// compartida, los ajustes con que empieza el juego. Vacío si bien, o el
// motivo en castellano.
std::string PreparaCarpeta(const EleccionCarpeta& eleccion);

// La carpeta de datos que elegiría Main, sin crear ni tocar nada (vacía si
// no se sabe): para leer antes de arrancar lo que el arranque necesita.
std::string CarpetaDatosElegida();

// Lo que usa Main: elige la carpeta de este programa, la prepara y la hace
// el directorio actual. Falso con el texto del aviso en error.
bool EntraEnCarpetaDatos(std::string& carpeta, std::string& error);

// La ayuda que abre "--ayuda" sin fichero: la instalada junto al juego, o
// ZELOR31.HLP del directorio actual.
std::string FicheroAyudaPorOmision();
