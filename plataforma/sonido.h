// El dispositivo de sonido del escritorio.
#pragma once

namespace plataforma_interno {

// Tras SDL_Init: abre el dispositivo, si lo hay (si no, silencio).
void AbreSonido();
void CierraSonido();

}  // namespace plataforma_interno
