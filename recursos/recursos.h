// Recursos incrustados en el programa al compilar (los genera
// recursos/generador y se guardan en recursos/datos). Se buscan por tipo y
// por nombre, sin distinguir mayúsculas.
//
// Tipos:
// - "ZEP_SOUND": imágenes WAV (PCM mono de 8 bits), nombres "1".."12", "14",
//   "15", "17".
// - "CURSOR": ficheros .cur con una entrada de 32×32 (la primera) y otras de
//   64, 96 y 128, cada una con PNG dentro y el punto activo (12, 1) a su
//   escala: "MANOINDICE", "MANOVERDE", "MANOROJA", "ORDENAR",
//   "GIRAR", "MANOCERRADA".
// - "IMAGEN": PNG. Hojas Pic_Dibujos, Pic_PunNeg, Pic_Puntitos, Pic_BmpVario;
//   Pic_BmpSalir, Marmol (fondo de 320×200 que se repite sin costura),
//   Pic_Si, Pic_No, Pic_Puntos, Pic_BotHistorico, Pic_Carpeta, Pic_Logo,
//   Pic_Icono, Pic_Bmp, Direccion1 (directo), Direccion2 (inverso);
//   imágenes de 32×32 Ima_ManoPensar1..4, Ima_Paso, Ima_Ganoyo,
//   Ima_IndiTuto, Ima_FlechaDer, Ima_FlechaIzq, cuyo color transparente es
//   el magenta RGB(255, 0, 255) (ColorTransparente); e Icono48 e Icono256,
//   con canal alfa, para el escritorio. Cada una salvo los iconos, también
//   dibujada a 2, 3 y 4 veces su tamaño ("Pic_Dibujos@2"...), con las
//   máscaras suavizadas, para las pantallas grandes.
// - "AYUDA": "ZELOR31.HLP" y "ZELOR31.CNT", texto UTF-8.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

struct Recurso {
  std::string_view Tipo;
  std::string_view Nombre;
  const unsigned char* Datos;
  std::size_t Tam;
};

// Color transparente de las imágenes de 32×32 (0xRRGGBB).
inline constexpr unsigned ColorTransparente = 0xFF00FF;

// nullptr si no existe.
const Recurso* BuscaRecurso(std::string_view tipo, std::string_view nombre);
std::span<const Recurso> TodosRecursos();
