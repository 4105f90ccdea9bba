// Geometría de la línea de juego: cada brazo crece en espiral en el sentido
// de las agujas del reloj y dobla la esquina al pasar su límite.
#pragma once

// Verdadero cuando el cursor ha pasado el límite del brazo del extremo
// lado en su dirección actual: toca doblar la esquina.
bool PasaLimite(int lado);
// Dobla el brazo de lado: ajusta CursorX, CursorY y Cruzada y avanza
// DireccionExtremo(lado) (tras 4 viene 1).
void DoblaEsquina(int lado);
// Calcula en Juego.Colocacion los campos 6-16 de la ficha que se coloca en
// lado (según la dirección, Cruzada, el cursor y JugadaPrevia) y lleva el
// cursor al nuevo punto final del brazo.
void SituaFicha(int lado);
// Línea vacía de principio de mano: extremos 9, brazos en el centro (el 1
// crece a la derecha, el 2 a la izquierda) y lista de jugadas vacía con
// sitio para 40.
void EmpiezaLinea();
