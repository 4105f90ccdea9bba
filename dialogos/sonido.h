// Efectos de sonido del juego (recursos ZEP_SOUND "1".."17").
#pragma once

// Suena n si Sonido es 1 ("Activado") y atiende una vez los eventos
// pendientes; con el sonido apagado no hace nada, ni atiende eventos.
void TocaSonido(int n);
