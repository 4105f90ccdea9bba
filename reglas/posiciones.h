// Posiciones de la mesa calculadas a partir del tamaño de la pantalla.
#pragma once

// Redondeo al entero más cercano con la mitad al par (n / 2 exacto).
int MitadRedondeada(int n);

// Tamaño de pantalla, mesa pequeña, manos, placas, botones, centro y límites
// de la línea de juego. Limpia también las banderas de espera y el tutor.
void CalculaPosiciones();
// Zona de la mano de p mientras se dibuja: PosX, PosY, ZonaAncho, ZonaAlto.
void SituaMano(int p);
// Esquina del triángulo del reparto manual, centrado en la pantalla.
void CalculaRejilla();
