#include "mesa/presentacion_mesa.h"

#include "core/estado.h"
#include "dialogos/careta.h"
#include "dialogos/cursor.h"
#include "dialogos/mensaje.h"
#include "dialogos/sonido.h"
#include "dialogos/voz.h"
#include "mesa/interaccion.h"
#include "mesa/logica/locucion.h"
#include "mesa/logica/teclado.h"
#include "mesa/logica/grabadora.h"
#include "mesa/mesa.h"
#include "plataforma/plataforma.h"

double PresentacionMesa::Reloj() { return ::Reloj(); }
void PresentacionMesa::Duerme(int ms) { ::Duerme(ms); }
void PresentacionMesa::ProcesaEventos() { ::ProcesaEventos(); }
void PresentacionMesa::EsperaEventos() { ::EsperaEventos(); }
bool PresentacionMesa::PiensaAparte() { return !SinPantalla(); }
void PresentacionMesa::EsperaEventosHasta(int ms) { ::EsperaEventos(ms); }

void PresentacionMesa::Mensaje(const std::string& titulo,
                               const std::string& texto, int lineas, int tipo) {
  ::Mensaje(titulo, texto, lineas, tipo);
}
void PresentacionMesa::TocaSonido(int n) { ::TocaSonido(n); }
bool PresentacionMesa::SonidoAudible() { return HayAudio() && UltimoSonido() != nullptr; }
void PresentacionMesa::MuestraCareta() { ::MuestraCareta(); }

void PresentacionMesa::CargaMesa() {
  Mesa& m = LaMesa();
  // Two pixels larger than the screen each way: on 1920 by 1080 the window measures 1922 by 1082.
  m.Mueve(0, 0, AnchoPantalla() + 2, AltoPantalla() + 2);
}

void PresentacionMesa::TamanoPantalla(int& ancho, int& alto) {
  ancho = AnchoPantalla();
  alto = AltoPantalla();
}

void PresentacionMesa::PreparaMesa() { ::PreparaMesa(); }
void PresentacionMesa::MuestraMesa() {
  LaMesa().Muestra();
  ::Refresca();
  // Con la lectura en voz alta guardada y sin servicio de voz, se dice ya.
  CompruebaVoz();
}
bool PresentacionMesa::LetraGrande() { return PuntosPorPulgada() > 96; }

void PresentacionMesa::LimpiaMesa() {
  Mesa& m = LaMesa();
  m.Imagen.Limpia();
  OlvidaMarcaFicha();
  // Una partida abandonada en mitad de una animación o del consejo del tutor
  // no deja su dibujo suelto sobre la mesa limpia, ni la grabadora, que no
  // tiene mano que recorrer.
  m.Pic_Mover.Oculta();
  m.Ima_Pensar.Oculta();
  m.Ima_Paso.Oculta();
  m.Ima_Ganoyo.Oculta();
  m.Ima_IndiTuto.Oculta();
  OcultaConsejos();
  m.Pic_Grabadora.Oculta();
  ColocaMarcaTeclado();
  ::Refresca();
}
void PresentacionMesa::Refresca() { ::Refresca(); }

void PresentacionMesa::PonCursorMesa(PunteroMesa p) {
  LaMesa().Cursor = Puntero::Estandar(p == PunteroMesa::RelojArena
                                          ? TipoPuntero::RelojArena
                                          : TipoPuntero::Flecha);
  // El puntero ya no es el del estado del ratón: sin esto, el ratón quieto
  // sobre una ficha que vuelve a valer dejaría la flecha puesta.
  Juego.ModoRaton = 0;
}

void PresentacionMesa::PunteroBajoDialogo(PunteroMesa p) {
  // A dialog can open before the table exists; without this check PonCursorMesa would create the
  // window merely to change its pointer.
  if (!MesaCreada()) return;
  PonCursorMesa(p);
}

void PresentacionMesa::PunteroTrasDialogo() {
  // While another modal window remains open the pointer is left alone. Otherwise it is worked out
  // again from the current mouse position, without waiting for a movement.
  if (MesaCreada() && !VentanaModal()) RecuperaPunteroMesa();
}

void PresentacionMesa::DisponibleBoton(int i, bool disponible) {
  // The buttons are numbered 1 to 6, so any other index is ignored before it reaches the array.
  if (i < 1 || i > 6) return;
  CajaDibujo& b = LaMesa().Pic_Boton[i];
  if (disponible)
    PonCursor(b, "ManoIndice");
  else
    b.Cursor = Puntero::Estandar(TipoPuntero::Prohibido);
}

void PresentacionMesa::DibujaBotones() { ::DibujaBotones(); }
void PresentacionMesa::DibujaMano(int p) { ::DibujaMano(p); }
void PresentacionMesa::DibujaNombres() { ::DibujaNombres(); }
void PresentacionMesa::SenalaTurno() { ::SenalaTurno(); }
void PresentacionMesa::SenalaFicha() { ::SenalaFicha(); }
void PresentacionMesa::RecorreMano() { ::RecorreMano(); }
void PresentacionMesa::LlevaFicha() { ::LlevaFicha(); }
void PresentacionMesa::DevuelveFicha() { ::DevuelveFicha(); }
void PresentacionMesa::AvisaPaso() { ::AvisaPaso(); }
void PresentacionMesa::AvisaDomino() { ::AvisaDomino(); }
void PresentacionMesa::DibujaFichaRejilla(int p, int q) {
  ::DibujaFichaRejilla(p, q);
}

// The travelling tile is hidden before hand p is redrawn. AlMover comes here when a sorting drag
// has lost its button release, with the player that DevuelveArrastreOrden returned.
void PresentacionMesa::DevuelveArrastre(int p) {
  LaMesa().Pic_Mover.Oculta();
  ::DibujaMano(p);
}

void PresentacionMesa::MuestraContinuar(const std::string& texto) {
  PintaContinuar(texto);
}
void PresentacionMesa::RenombraContinuar(const std::string& nombre) {
  const Mesa& m = LaMesa();
  // Only a visible button showing a name is repainted; one that reads "Continuar" is waiting for a
  // click and must keep its text.
  if (m.Pic_BotContinuar.Visible && m.TextoContinuar != "Continuar") PintaContinuar(nombre);
}
void PresentacionMesa::OcultaContinuar() {
  LaMesa().Pic_BotContinuar.Oculta();
  ::Refresca();
}

// Las flechas esperan a la ficha que la persona acaba de tomar: mientras, se
// ve fuera de su fila.
void PresentacionMesa::MuestraFlechas(bool visibles) {
  Mesa& m = LaMesa();
  m.Ima_FlechaDer.Visible = visibles;
  m.Ima_FlechaIzq.Visible = visibles;
  if (visibles) {
    m.Ima_FlechaDer.TraeAlFrente();
    m.Ima_FlechaIzq.TraeAlFrente();
    if (Juego.JugadaManual) {
      MarcaFichaElegida(Juego.JugadorActual, Juego.FichaPulsada);
      Di("Cabe por los dos lados: flecha derecha o izquierda", false);
    }
  } else {
    QuitaMarcaFicha();
  }
  ColocaMarcaTeclado();
  ::Refresca();
}

void PresentacionMesa::OcultaIndiTuto() {
  LaMesa().Ima_IndiTuto.Oculta();
  OcultaConsejos();
}

void PresentacionMesa::MuestraGrabadora() {
  Mesa& m = LaMesa();
  // The panel is copied again from the sheet, rows 102 to 176, each time it is shown, so whatever
  // was drawn over it before disappears.
  m.Pic_Grabadora.Imagen.Copia(0, 0, 50, 75, m.Pic_BmpVario, 0, 102);
  m.Pic_Grabadora.Muestra();
  ::Refresca();
}

void PresentacionMesa::OcultaGrabadora() {
  LaMesa().Pic_Grabadora.Oculta();
  ::Refresca();
}

void PresentacionMesa::QuitaGrabadora() {
  VistaGrabadora& v = *VistaGrab;
  v.PintaTecla(TeclaEncendido, false);
  v.MuestraLista(false);
  v.BotonesGrabadora(false);
  v.CursorPanel(0);
}

void PresentacionMesa::MuestraCajaSalidor() {
  ::MuestraCajaSalidor();
  Di("Elija el jugador que va a salir, con las flechas izquierda y derecha y la flecha arriba");
}
void PresentacionMesa::BorraCajaSalidor() { ::BorraCajaSalidor(); }
void PresentacionMesa::EnciendeGrabadora() { EnciendeGrabadoraMesa(); }

void PresentacionMesa::JugadaHecha() {
  Di(FraseJugada(Juego.NumJugada));
  ColocaMarcaTeclado();
  ::Refresca();
}

void PresentacionMesa::ManoDecidida() {
  const int p = Juego.JugadorActual;
  Di(FraseFinMano(p >= 1 && p <= 4 && Juego.NumFichas[p] == 0));
}

// Se dice a quién le toca cuando la mesa espera en su turno (el de una
// persona, o el de todos con pausa entre jugadas), detrás de la jugada
// anterior.
void PresentacionMesa::TurnoEnEspera() {
  if (!Juego.RevisionFinal) Di(FraseTurno(Juego.JugadorActual), false);
  AjustaFichaTeclado();
  ColocaMarcaTeclado();
  ::Refresca();
}

void PresentacionMesa::ManoAnotada() { Di(FraseTanteo(), false); }
void PresentacionMesa::RetrocedeJugada() { RetrocedeJugadaMesa(); }

PresentacionMesa& LaPresentacionMesa() {
  // Built on the first call and shared by all later ones, so every caller gets the same object.
  static PresentacionMesa p;
  return p;
}
