// Las voces de los motores, detrás de la cara Voz de plataforma.h.
#pragma once

#include <memory>

#include "plataforma/plataforma.h"

namespace plataforma_interno {

// La del escritorio: speech-dispatcher, que se conecta la primera vez que se
// pregunta si está (el servicio se arranca solo si está instalado).
std::unique_ptr<Voz> CreaVozSpeechd();
// La del motor sin pantalla: apunta cada frase en FrasesDichas.
std::unique_ptr<Voz> CreaVozGrabada();
// Pone la voz del motor que arranca (nullptr: la que no hace nada) y olvida
// las frases apuntadas.
void PonVoz(std::unique_ptr<Voz> voz);

}  // namespace plataforma_interno
