#include "dialogos/sonido.h"

#include <string>

#include "core/bucle.h"
#include "core/estado.h"
#include "plataforma/plataforma.h"
#include "recursos/recursos.h"

namespace {
// Imagen del sonido que suena: la plataforma la lee mientras suena y queda
// válida hasta que otro sonido la sustituye.
const Recurso* DatosSonido = nullptr;
}  // namespace

void TocaSonido(int n) {
  if (Juego.Sonido != 1) return;
  DatosSonido = BuscaRecurso("ZEP_SOUND", std::to_string(n));
  // Un sonido que no está da silencio, nunca el del sistema.
  if (DatosSonido) ReproduceWav(DatosSonido->Datos, DatosSonido->Tam);
  // Cada sonido es también un momento en que se atienden los eventos; lo
  // que allí se pida (una partida nueva) lo ve quien hizo sonar o la espera
  // siguiente del bucle, nunca el sonido.
  AtiendeEventos();
}
