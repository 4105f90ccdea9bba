// El segundo fichero de ajustes, ZELOR31.OPC, junto a ZELOR31.INI en la
// carpeta de datos: lo que ZELOR31.INI no guarda, porque su formato no
// cambia. Es texto, una línea por ajuste, "Clave=valor"; una línea que
// empieza por # es un comentario. Cada ajuste es una fila de la tabla de
// opciones.cpp (entero con su rango, o texto con su largo): para añadir uno
// basta su fila. Las claves que este programa no conoce se conservan.
#pragma once

#include <string>

inline constexpr const char* NombreOpciones = "ZELOR31.OPC";

// Valores por defecto de todas las opciones.
void OpcionesPorDefecto();
// Lee el fichero en el registro del juego. Si falta, quedan los valores por
// defecto (se escribe al cambiar algo). Si está dañado, lo dice una vez y
// toma los valores por defecto de lo que no entiende; si existe y no se
// puede leer, o es de solo lectura, no se escribe en toda la sesión.
void CargaOpciones();
// Interpreta un contenido en el registro; devuelve lo que no se entendió
// (vacío si nada).
std::string InterpretaOpciones(const std::string& contenido);
// El contenido que se grabaría con el registro de ahora.
std::string TextoOpciones();
// La escala de la mesa guardada en el fichero de la carpeta (en décimas; 0
// la que se elige sola, también si falta o no se entiende), sin avisos ni
// tocar el registro: el arranque la pide antes de abrir la pantalla.
int EscalaGuardada(const std::string& carpeta);
// Graba el fichero si algo cambió desde que se leyó o grabó: de una vez, y
// si falla lo dice (los cambios valen para la sesión). Solo con la carpeta
// de datos propia (ReservaCarpeta).
void GuardaOpciones();
