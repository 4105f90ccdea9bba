// La presentación del juego sobre la ventana de la mesa: lo que la lógica
// enseña o pide (core/presentacion.h) se dibuja aquí.
#pragma once

#include "core/presentacion.h"

// Gives the game logic a concrete table to talk to: calls made through the base pointer Pres land
// on these overrides. The class declares no data of its own, so whatever the drawing needs must
// live elsewhere. The program's main puts this object in Pres once the platform is started and
// before it calls Main.
class PresentacionMesa : public Presentacion {
 public:
  double Reloj() override;
  void Duerme(int ms) override;
  void ProcesaEventos() override;
  void EsperaEventos() override;
  bool PiensaAparte() override;
  void EsperaEventosHasta(int ms) override;
  void Mensaje(const std::string& titulo, const std::string& texto, int lineas,
               int tipo) override;
  void TocaSonido(int n) override;
  bool SonidoAudible() override;
  void MuestraCareta() override;
  void CargaMesa() override;
  void TamanoPantalla(int& ancho, int& alto) override;
  void PreparaMesa() override;
  void MuestraMesa() override;
  bool LetraGrande() override;
  void LimpiaMesa() override;
  void Refresca() override;
  void PonCursorMesa(PunteroMesa p) override;
  void PunteroBajoDialogo(PunteroMesa p) override;
  void PunteroTrasDialogo() override;
  void DisponibleBoton(int i, bool disponible) override;
  void DibujaBotones() override;
  void DibujaMano(int p) override;
  void DibujaNombres() override;
  void SenalaTurno() override;
  void SenalaFicha() override;
  void RecorreMano() override;
  void LlevaFicha() override;
  void DevuelveFicha() override;
  void AvisaPaso() override;
  void AvisaDomino() override;
  void DibujaFichaRejilla(int p, int q) override;
  // The mouse code calls this through Pres when the pointer moves with no button down during an
  // ordering drag; p is the nonzero value from DevuelveArrastreOrden.
  void DevuelveArrastre(int p) override;
  void MuestraContinuar(const std::string& texto) override;
  void RenombraContinuar(const std::string& nombre) override;
  void OcultaContinuar() override;
  void MuestraFlechas(bool visibles) override;
  void OcultaIndiTuto() override;
  void MuestraGrabadora() override;
  void OcultaGrabadora() override;
  void QuitaGrabadora() override;
  void MuestraCajaSalidor() override;
  void BorraCajaSalidor() override;
  void EnciendeGrabadora() override;
  void RetrocedeJugada() override;
  // Lo que se dice en voz alta (y la marca del teclado al día).
  void JugadaHecha() override;
  void ManoDecidida() override;
  void TurnoEnEspera() override;
  void ManoAnotada() override;
};

// Hands out a reference whose address main keeps in Pres, so the object must outlive the event
// loop.
PresentacionMesa& LaPresentacionMesa();
