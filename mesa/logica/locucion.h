// Lo que se dice en voz alta de la partida, en frases cortas: quién juega,
// cada jugada y cada pase, la mano y los extremos, la ficha elegida, el
// final de la mano y el tanteo. Solo texto: quien habla es la ventana.
#pragma once

#include <string>

#include "core/estado.h"

// «el seis cuatro», «el blanco doble»: la pinta mayor primero.
std::string NombreFicha(int a, int b);
// El nombre del jugador sin los blancos de relleno.
std::string NombreJugador(int p);
// La frase con su primera letra en mayúscula.
std::string Mayuscula(std::string frase);
// «Ana pone el seis cuatro a la derecha», «Ana sale con el seis doble»,
// «Ana pasa»: la jugada n de Jugadas.
std::string FraseJugada(int n);
// «Le toca a Ana».
std::string FraseTurno(int jugador);
// Las fichas sin poner del jugador y los dos extremos abiertos.
std::string FraseMano(int jugador);
// La ficha del hueco s del jugador actual y si cabe.
std::string FraseFichaElegida(int s);
// El consejo del tutor (JugadaA, JugadaB y JugadaLado, o el pase).
std::string FraseConsejo();
// «Dominó de Ana» o «Mano cerrada».
std::string FraseFinMano(bool domino);
// Los totales de las dos parejas tras anotar la mano.
std::string FraseTanteo();
// Una caja de mensajes: el título (sin las letras separadas de «C i e r r e»),
// el texto en frases y sus botones.
std::string FraseMensaje(const std::string& titulo, const std::string& texto, int tipo);
