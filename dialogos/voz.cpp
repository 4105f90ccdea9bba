/*
 * Speaks phrases on the platform voice only while LecturaVoz is 1, and shows a single notice if
 * that voice is unavailable.
 */
#include "dialogos/voz.h"

#include "core/estado.h"
#include "dialogos/mensaje.h"
#include "plataforma/plataforma.h"

namespace {
bool avisado = false;
}  // namespace

void Di(const std::string& frase, bool corta) {
  if (Juego.LecturaVoz != 1 || frase.empty()) return;
  Voz& v = LaVoz();
  if (v.Disponible()) v.Di(frase, corta);
}

void CompruebaVoz() {
  if (Juego.LecturaVoz != 1 || avisado || LaVoz().Disponible()) return;
  // Set before Mensaje, so a call arriving meanwhile returns.
  avisado = true;
  Mensaje("Lectura en voz alta",
          "No se puede leer en voz alta: el servicio de voz (speech-dispatcher) no responde. "
          "El juego sigue igual, sin voz.",
          3, 1);
}
