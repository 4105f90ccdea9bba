// Careta de entrada: pantalla negra con el título que sube dos veces por una
// ventanilla enmarcada, o hasta que se pulsa una tecla.
#pragma once

class Ventana;

// Modal: vuelve cuando la careta se ha cerrado sola o con una tecla.
void MuestraCareta();
// La careta abierta, o nullptr (para las pruebas y los guiones).
Ventana* VentanaCareta();
// Fotogramas que pintó la última careta (para las pruebas).
int FotogramasCareta();
