// El teclado sobre la mesa: las teclas que no escriben eligen una ficha de
// la mano, la ponen, eligen el extremo, pasan, reparten a mano y eligen al
// salidor. Aquí, lo que cada una cambia en el registro; la ventana dibuja la
// marca, suena y habla.
#pragma once

#include "core/estado.h"

// La mano del jugador actual atiende al teclado (TurnoDeLaPersona).
bool FichasDelTeclado();
// Deja FichaTeclado en una ficha sin poner de la mano del jugador actual: la
// elegida si aún está, si no la siguiente (o la anterior); 0 si no queda.
void AjustaFichaTeclado();
// La ficha sin poner siguiente (paso 1) o anterior (-1); con 'extremo', la
// última (1) o la primera (-1). Sin otra en ese sentido, se queda.
void MueveFichaTeclado(int paso, bool extremo = false);
// La ficha elegida se puede poner ahora.
bool FichaTecladoCabe();
// Pone la ficha elegida, como un clic en ella (FichaPulsada, JugadaManual).
// Falso si no cabe o no es el momento.
bool PonFichaTeclado();
// En el turno de la persona, ninguna ficha de su mano cabe.
bool SinFichaQuePoner();
// Pasa (acaba la espera sin ficha, y el bucle anota el pase) solo cuando
// nada cabe. Verdadero si ha pasado.
bool PasaTeclado();

// El reparto a mano atiende al teclado (sin una ficha arrastrada).
bool RepartoDelTeclado();
// La celda elegida tiene ficha; si no, la primera que la tenga.
void AjustaCeldaTeclado();
// Flechas por el triángulo: a la celda con ficha más cercana en ese sentido
// (en la fila de al lado, la de columna más próxima). Sin ninguna, se queda.
void MueveCeldaTeclado(int dfila, int dcolumna);
// La mano que recibe tiene sitio; si no, la siguiente que lo tenga.
void AjustaManoReparto();
// La mano que recibe pasa a la siguiente, tenga sitio o no.
void CambiaManoReparto();
// La ficha de la celda elegida va al primer hueco libre de la mano que
// recibe (o de la siguiente con sitio). Verdadero si ha ido; en 'hueco' el
// hueco.
bool DaFichaTeclado(int& hueco);
// La última ficha de la mano que recibe vuelve al triángulo; en fila y
// columna, su celda. Falso si la mano está vacía.
bool DevuelveFichaTeclado(int& fila, int& columna);

// La elección del salidor atiende al teclado.
bool SalidorDelTeclado();
// La mano señalada para salir: la siguiente (1) o la anterior (-1).
void MueveSalidorTeclado(int paso);
// Elige la mano señalada, como la pulsación en ella.
bool EligeSalidorTeclado();
