// Lo que debe cumplir el lector de cursores con cualquier fichero: sin leer
// fuera de él, o una imagen entera con sus píxeles.
#pragma once

#include <string>

#include "plataforma/punteros.h"

inline std::string CompruebaCursor(const std::string& datos) {
  plataforma_interno::Puntero32 p;
  const bool ok =
      plataforma_interno::LeeCursor(reinterpret_cast<const unsigned char*>(datos.data()), datos.size(), p);
  if (ok != p.ok) return "ok no dice lo que devuelve";
  if (!ok) return "";
  if (p.img.Ancho <= 0 || p.img.Alto <= 0) return "imagen vacía leída como buena";
  if (p.img.Px.size() != static_cast<std::size_t>(p.img.Ancho) * p.img.Alto)
    return "píxeles que no son los de la imagen";
  if (p.hx < 0 || p.hy < 0) return "punto caliente negativo";
  return "";
}
