// Piezas internas de la plataforma, compartidas entre sus ficheros. Nadie
// fuera de plataforma/ las incluye.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/escala.h"
#include "plataforma/plataforma.h"

namespace plataforma_interno {

// Los bucles de píxeles de las fichas y las letras, también en AVX2 donde la
// hay: el programa elige al arrancar.
#if defined(__x86_64__)
#define ZEL_VECTORES __attribute__((target_clones("avx2", "default")))
#else
#define ZEL_VECTORES
#endif

// Cuenta un dibujo en Superficie::Generacion.
void CuentaDibujo();

// Fuente abierta para una cara, tamaño y estilo; nullptr si no hay letra.
TTF_Font* FuenteTtf(const Fuente& f);

// Un blanco (o una serie) que se ensancha Extra píxeles: Antes es el byte
// donde empieza, tras la letra que lo invade.
struct HuecoBlanco {
  std::size_t Antes;
  int Extra;
};
// Los blancos del texto que hay que ensanchar para que se vean como blancos
// entre las letras que los rodean; en orden.
std::vector<HuecoBlanco> HuecosBlancos(TTF_Font* t, std::string_view texto);

bool DecodificaImagen(const void* datos, std::size_t tam, ImagenAlfa& img,
                      const char* tipo = nullptr);

// Mezcla un píxel ARGB sobre un color de la superficie.
inline Color Mezcla(Color fondo, std::uint32_t argb) {
  unsigned a = argb >> 24;
  if (a == 255) return argb & 0xFFFFFF;
  if (a == 0) return fondo;
  auto canal = [&](int s) {
    unsigned f = (fondo >> s) & 255, c = (argb >> s) & 255;
    return ((c * a + f * (255 - a) + 127) / 255) << s;
  };
  return canal(16) | canal(8) | canal(0);
}

// El registro del núcleo de eventos (eventos.cpp), para ventanas, controles y
// temporizadores.
struct Estado;
Estado& E();

std::vector<Ventana*>& TodasVentanas();
bool PlataformaIniciada();
void RegistraVentana(Ventana* v);
void OlvidaVentana(Ventana* v);
void RegistraTemporizador(Temporizador* t);
void OlvidaTemporizador(Temporizador* t);
void OlvidaControl(Control* c);
void VentanaMostrada(Ventana* v);
void VentanaOcultada(Ventana* v);
// Pide al sistema que minimice la ventana; falso sin escritorio.
bool MinimizaEscritorio(Ventana* v);

}  // namespace plataforma_interno
