// Posiciones de la mesa calculadas a partir del tamaño de la pantalla.
#pragma once

// Redondeo al entero más cercano con la mitad al par (n / 2 exacto).
int MitadRedondeada(int n);

// Tamaño de pantalla, mesa pequeña, manos, placas, botones, centro y límites
// de la línea de juego. Limpia también las banderas de espera y el tutor.
void CalculaPosiciones();
// Los huecos de una mano, en fila desde su principio (Mano1Y, Mano2X, Mano3Y o
// Mano4X): las de los lados y la de arriba avanzan 39 píxeles por hueco y
// la ficha ocupa 22 de ellos, tras 8; la de abajo avanza 44 y la ficha ocupa
// 37, tras 4. Dibujo, ratón, tutor y pensar miden desde aquí.
constexpr int PasoHueco(int p) { return p == 4 ? 44 : 39; }
// Dónde empieza el paso del hueco s de la mano p a lo largo de la mano: en
// y para las manos 1 y 3, en x para la 2 y la 4.
int InicioHueco(int p, int s);
// Hueco bajo un punto a d píxeles del principio de la mano de p; con
// estricta, 0 si el punto no cae en la ficha. Sin comprobar que exista.
int HuecoEn(int p, int d, bool estricta);
// Zona de la mano de p mientras se dibuja: PosX, PosY, ZonaAncho, ZonaAlto.
void SituaMano(int p);
// Esquina del triángulo del reparto manual, centrado en la pantalla.
void CalculaRejilla();
