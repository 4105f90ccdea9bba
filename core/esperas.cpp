#include "core/esperas.h"

#include "core/estado.h"
#include "core/presentacion.h"

int Conductores = 0;

namespace {

void CompruebaAbandono() {
  if (PartidaNuevaPendiente()) throw PartidaAbandonada{};
}

}  // namespace

bool BucleEnMarcha() { return Conductores > 0; }
bool PartidaNuevaPendiente() { return Juego.NuevaPartidaPedida && Conductores > 0; }

bool AtiendeEventos() {
  // Lo que llegue después de la petición es ya de la partida nueva.
  if (PartidaNuevaPendiente()) return false;
  Pres->ProcesaEventos();
  return !PartidaNuevaPendiente();
}

void AtiendeEventosDelBucle() {
  CompruebaAbandono();
  Pres->ProcesaEventos();
  CompruebaAbandono();
}

void EsperaMientras(const bool& bandera) {
  // Throws even when bandera is already false, so an abandoned game never slips past a wait that
  // has ended.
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
  SueltaManoPersona();
  Pres->OcultaContinuar();
  Juego.EsperaContinuar = false;
}

void SueltaManoPersona() {
  const int p = DevuelveArrastreOrden();
  if (p) Pres->DevuelveArrastre(p);
  if (p || Juego.ModoOrdenar || Juego.ModoGirar) {
    Juego.ModoOrdenar = Juego.ModoGirar = false;
    // El puntero del modo no se queda hasta que el ratón se mueva.
    Pres->PonCursorMesa(PunteroMesa::Flecha);
  }
}

int DevuelveArrastreOrden() {
  RegistroJuego& J = Juego;
  if (!J.ArrastreOrden) return 0;
  J.ArrastreOrden = false;
  // La pulsación que empezó el arrastre ya no hace un clic cuando llegue su
  // suelta, quizá en otra jugada.
  J.BotonRaton = 0;
  // La ficha no ha salido de su hueco: basta con dibujar la mano.
  const int p = J.JugadorRaton, s = J.OrigenArrastre;
  if (p < 1 || p > 4 || s < 1 || s > 7) return 0;
  return p;
}
