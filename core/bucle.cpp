#include "core/bucle.h"

#include "core/estado.h"
#include "core/presentacion.h"

// Provisional: el bucle de juego llega con su rama.

void ComienzaPartida() {}
bool BucleEnMarcha() { return false; }
void AtiendeEventos() { Pres->ProcesaEventos(); }
void EsperaMientras(const bool& bandera) {
  while (bandera) Pres->EsperaEventos();
}
void MuestraContinuar(const std::string& texto) {
  Pres->MuestraContinuar(texto);
  Juego.EsperaContinuar = true;
}
void OcultaContinuar() {
  Pres->OcultaContinuar();
  Juego.EsperaContinuar = false;
}
void JuegaPartida() {}
