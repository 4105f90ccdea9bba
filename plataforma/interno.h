// Piezas internas de la plataforma, compartidas entre sus ficheros. Nadie
// fuera de plataforma/ las incluye.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <map>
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
// Con 'ppp' puntos por pulgada: 72 da su tamaño en píxeles del diseño; más,
// el mismo a escala.
TTF_Font* FuenteTtf(const Fuente& f, int ppp = 72);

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

// El dibujo de los recursos de una superficie a escala fraccionaria, a k
// veces el diseño, y las piezas que ya se han remuestreado de él.
struct DibujoOriginal {
  ImagenAlfa Img;
  int K = 1;
  Color Fondo = 0;
  mutable std::map<std::array<int, 6>, std::vector<Color>> Piezas;
};

// Lo que la plataforma hace con los píxeles de verdad de una superficie: la
// composición de las ventanas en el lienzo, el puntero y las imágenes de los
// recursos.
struct AccesoSuperficie {
  static Fraccion EscalaDe(const Superficie& s) { return {s.num_, s.den_}; }
  static int EnX(const Superficie& s, int x) { return s.EnX(x); }
  static int EnY(const Superficie& s, int y) { return s.EnY(y); }
  static bool AFisico(const Superficie& s, int& x, int& y, int& w, int& h) {
    return s.AFisico(x, y, w, h);
  }
  // Al componer una ventana en el lienzo: el punto (dx, dy) del diseño cae en
  // el píxel (fx, fy), y de ahí en adelante los píxeles siguen la rejilla de
  // la ventana, no la del lienzo (la ventana y sus controles casan entre sí).
  static void PonOrigen(Superficie& s, int dx, int fx, int dy, int fy) {
    s.rejilla_ = {dx, fx, dy, fy};
  }
  static void QuitaOrigen(Superficie& s) { s.rejilla_ = {}; }
  static void PonRecorteFisico(Superficie& s, int x, int y, int w, int h) {
    s.conRecorte_ = true;
    s.rx0_ = x, s.ry0_ = y, s.rx1_ = x + std::max(0, w), s.ry1_ = y + std::max(0, h);
  }
  static void CajaFisica(Superficie& s, int x, int y, int w, int h, Color c) {
    s.CajaFisica(x, y, w, h, c);
  }
  // Invierte un rectángulo de píxeles de verdad, dentro del recorte.
  static void InvierteFisico(Superficie& s, int x, int y, int w, int h);
  // La imagen tal cual, píxel a píxel de verdad, en el rectángulo (x, y, w,
  // h) de la superficie, salvo el color 'clave'.
  static void PintaConClave(Superficie& s, int x, int y, int w, int h, const Superficie& img,
                            Color clave);
  // Mezcla una imagen con alfa con su esquina en el píxel (x, y).
  static void MezclaFisica(Superficie& s, int x, int y, const ImagenAlfa& img);
  // Un dibujo de los recursos hecho a k veces el diseño, a la escala de la
  // superficie; con clave, el magenta de los recursos es transparente.
  static void PonDibujo(Superficie& s, const ImagenAlfa& img, int k, bool conClave);
};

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
