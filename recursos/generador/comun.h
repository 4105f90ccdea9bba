// Piezas compartidas por los dibujos del generador.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "recursos/generador/lienzo.h"

// Colores de la casa.
namespace Paleta {
inline const Rgba Marfil = Col(250, 246, 233);
inline const Rgba Canto = Col(196, 190, 176);
inline const Rgba CantoOscuro = Col(138, 132, 120);
inline const Rgba Linea = Col(40, 36, 32);
inline const Rgba Ebano = Col(52, 38, 40);
inline const Rgba Laton = Col(212, 168, 72);
inline const Rgba Gris = Col(192, 192, 192);
inline const Rgba GrisOscuro = Col(128, 128, 128);
inline const Rgba Magenta = Col(255, 0, 255);
inline const Rgba Negro = Col(0, 0, 0);
inline const Rgba Blanco = Col(255, 255, 255);
}  // namespace Paleta

// Conjunto de imágenes producidas, por nombre.
using Imagenes = std::map<std::string, Imagen>;

// Coloca un objeto dibujado sobre transparente como cara (negra fuera) y
// máscara (blanca fuera, negra dentro). A escala 1 el borde suavizado queda
// compuesto sobre negro, que hace de perfil; a más, la máscara lleva los
// grises del borde y la cara, el dibujo premultiplicado sobre negro.
void PonEnmascarado(Imagen& hoja, const Imagen& obj, int cx, int cy, int mx, int my);
// Imagen de 32×32 con magenta como transparente; los píxeles de borde se
// componen sobre el color del perfil para que no quede halo rosa.
Imagen ConMagenta(const Imagen& obj, Rgba perfil);
// Compone un objeto sobre un fondo liso y devuelve la imagen opaca.
Imagen SobreFondo(const Imagen& obj, Rgba fondo);
// Marco en relieve o hundido de un píxel de ancho.
void Relieve(Imagen& im, int x, int y, int w, int h, bool hundido, Rgba claro, Rgba oscuro);

// Dibujos concretos.
void DibujaFichas(Imagenes& out, Rgba fondo_marmol);
Imagen DibujaMarmol();
void DibujaVario(Imagenes& out);
void DibujaVentanas(Imagenes& out);
// El icono del juego en los tamaños del tema hicolor, para el paquete.
std::map<int, Imagen> DibujaIconosEscritorio();
void DibujaIndicadores(Imagenes& out);
std::map<std::string, Imagen> DibujaCursores();
// El ordenador con disquetes del diálogo de carpetas del instalador (94×106).
Imagen DibujaInstalador();

// Piezas reutilizadas entre dibujos.
void PintaPuerta(Lienzo& l, float x, float y, float escala, bool con_fondo);
void PintaManoIndice(Lienzo& l, float ox, float oy, float escala, float giro, Rgba relleno,
                     Rgba perfil);
