// Lo que debe cumplir el lector de la ayuda con cualquier par de ficheros
// (la entrada se parte en el primer byte 0: antes el .HLP, después el .CNT):
// temas con número y título de una línea, índice con niveles de 1 a 3, y
// enlaces que se parten sin perder texto.
#pragma once

#include <string>
#include <string_view>

#include "plataforma/ayuda.h"

inline std::string CompruebaAyuda(const std::string& datos) {
  const std::size_t corte = datos.find('\0');
  const std::string_view hlp = std::string_view(datos).substr(0, corte);
  const std::string_view cnt =
      corte == std::string::npos ? std::string_view() : std::string_view(datos).substr(corte + 1);
  const LibroAyuda libro = LeeAyuda(hlp, cnt);
  for (const TemaAyuda& t : libro.Temas) {
    if (t.Titulo.find('\n') != std::string::npos) return "título de varias líneas";
    if (libro.Busca(t.Numero) == nullptr) return "tema que no se encuentra por su número";
    for (const ParrafoAyuda& p : t.Parrafos) {
      std::size_t largo = 0;
      for (const TrozoAyuda& z : PartirEnlaces(p.Texto)) {
        if (z.Tema < 0) return "enlace a un tema negativo";
        largo += z.Texto.size();
      }
      if (largo > p.Texto.size()) return "los trozos tienen más texto que el párrafo";
    }
  }
  for (const EntradaIndice& e : libro.Indice)
    if (e.Nivel < 1 || e.Nivel > 3) return "nivel del índice fuera de 1 a 3";
  return "";
}
