// Manejadores de la mesa: ratón, barra de botones y teclas, pistas y
// grabadora. Cada parte engancha los suyos a los controles de la mesa.
#pragma once

class Mesa;

void ConectaRaton(Mesa& mesa);
void ConectaBotones(Mesa& mesa);
void ConectaPistas(Mesa& mesa);
void ConectaGrabadora(Mesa& mesa);
void ConectaTeclado(Mesa& mesa);

// El puntero de la mesa según lo que hay bajo el ratón donde está ahora.
void RecuperaPunteroMesa();
// Oculta el rótulo de pistas y olvida la pista en curso.
void OcultaPista();
// Pulsación en el botón i de la barra (1..6) y en el de continuar, como si
// viniera del ratón; las teclas las usan también.
void PulsaBoton(int i);
void PulsaContinuar();
// Fin del programa: la mesa se descarga y el programa termina.
[[noreturn]] void TerminaPrograma();

// Revisión de una mano terminada (Cancelar en su resultado).
void EnciendeGrabadoraMesa();
void RetrocedeJugadaMesa();
