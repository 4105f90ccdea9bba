#include "core/esperas.h"

#include "core/estado.h"
#include "core/presentacion.h"

int Conductores = 0;

namespace {

void CompruebaAbandono() {
  if (Juego.NuevaPartidaPedida && Conductores > 0) throw PartidaAbandonada{};
}

}  // namespace

bool BucleEnMarcha() { return Conductores > 0; }

void AtiendeEventos() {
  CompruebaAbandono();
  Pres->ProcesaEventos();
  CompruebaAbandono();
}

void EsperaMientras(const bool& bandera) {
  CompruebaAbandono();
  while (bandera) {
    Pres->EsperaEventos();
    CompruebaAbandono();
  }
}

void MuestraContinuar(const std::string& texto) {
  Pres->MuestraContinuar(texto);
  Juego.EsperaContinuar = true;
}

void OcultaContinuar() {
  Pres->OcultaContinuar();
  Juego.EsperaContinuar = false;
}
