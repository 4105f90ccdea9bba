// Ratón sobre la mesa: las decisiones están en mesa/logica/raton; aquí el
// puntero, la ficha que se arrastra, los dibujos y los sonidos.
#include "mesa/logica/raton.h"

#include "core/esperas.h"
#include "core/estado.h"
#include "core/presentacion.h"
#include "core/inicio.h"
#include "dialogos/cursor.h"
#include "dialogos/sonido.h"
#include "mesa/interaccion.h"
#include "mesa/mesa.h"

namespace {

RegistroJuego& J = Juego;

const char* const NombrePuntero[7] = {"",      "ManoIndice", "ManoVerde",  "ManoRoja",
                                      "Ordenar", "Girar",    "ManoCerrada"};

void ActualizaEstado(int x, int y) {
  EstadoRaton e = CalculaEstadoRaton(x, y);
  if (!CambiaModoRaton(e)) return;
  Mesa& m = LaMesa();
  if (e.S == 0)
    m.Cursor = Puntero::Estandar(TipoPuntero::Flecha);
  else
    PonCursor(m, NombrePuntero[e.S]);
}

// La ficha que viaja con el puntero, siempre de pie.
void PreparaMover(int x, int y, int a, int b, bool contorno, bool jugada) {
  Mesa& m = LaMesa();
  CajaDibujo& c = m.Pic_Mover;
  c.Mueve(x - 15, y - 36, 20, 42);
  Superficie& s = c.Imagen;
  s.Limpia();
  s.Copia(0, 0, 20, 42, m.Pic_Puntitos, 140, 0);
  if (a > 0 && a <= 6) s.Copia(2, 2, 16, 16, m.Pic_Puntitos, (a - 1) * 16, 17);
  if (b > 0 && b <= 6) s.Copia(2, 23, 16, 16, m.Pic_Puntitos, (b - 1) * 16, 17);
  if (contorno) s.Rectangulo(0, 0, 20, 42, ColorRGB(0, 0, 0));
  if (jugada) s.Invierte(0, 0, 20, 42);
}

void MuestraMover() {
  CajaDibujo& c = LaMesa().Pic_Mover;
  if (!c.Visible) {
    c.Muestra();
    c.TraeAlFrente();
  }
}

void AlMover(int boton, int x, int y) {
  Mesa& m = LaMesa();
  OcultaPista();
  // Un arrastre sin el botón pulsado perdió su suelta (una ventana modal se
  // quedó el ratón): la ficha vuelve a su sitio.
  if (boton == 0 && J.ArrastreOrden) {
    if (const int p = DevuelveArrastreOrden()) Pres->DevuelveArrastre(p);
  } else if (boton == 0 && J.ArrastreReparto) {
    DevuelveArrastreReparto();
    m.Pic_Mover.Oculta();
    DibujaFichaRejilla(J.FilaRejilla, J.ColumnaRejilla);
  }
  ActualizaEstado(x, y);
  if (J.ArrastreReparto) {
    m.Pic_Mover.Mueve(x - 15, y - 36);
    if (DejaFichaReparto(x, y)) {
      DibujaMano(J.JugadorRaton);
      m.Pic_Mover.Oculta();
      TocaSonido(2);
      m.Cursor = Puntero::Estandar(TipoPuntero::Flecha);
    }
    RefrescaMesa();
  } else if (J.ArrastreOrden) {
    LimitaArrastreOrden(x, y);
    m.Pic_Mover.Mueve(x - 15, y - 36);
    MuestraMover();
    RefrescaMesa();
  }
}

// Cada pulsación cambia el registro antes de sonar: un sonido atiende
// eventos, y un movimiento dentro de él cambiaría la celda, el hueco o la
// mano bajo el puntero que la pulsación ya había decidido.
void AlPulsar(int boton, int x, int y) {
  J.BotonRaton = static_cast<Entero>(boton);
  ActualizaEstado(x, y);
  switch (DecidePulsacion(boton)) {
    case AccionPulsacion::CambiaModo:
      CambiaModoDerecho();
      ActualizaEstado(x, y);  // el puntero del modo nuevo, sin esperar a moverse
      break;
    case AccionPulsacion::TomaDeRejilla:
      TomaDeRejilla();
      PreparaMover(x, y, J.FilaRejilla, J.ColumnaRejilla, false, false);
      BorraMesa(J.MoverX, J.MoverY, 21, 42);
      MuestraMover();
      RefrescaMesa();
      TocaSonido(9);
      break;
    case AccionPulsacion::DevuelveARejilla: {
      Pausa(60);
      int jugador = J.JugadorRaton, fila = 0, columna = 0;
      DevuelveARejilla(fila, columna);
      if (fila != SinPinta) DibujaFichaRejilla(fila, columna);
      DibujaMano(jugador);
      break;
    }
    case AccionPulsacion::EmpiezaOrden: {
      int p = J.JugadorRaton, s = J.FichaRaton;
      PreparaMover(x, y, J.Fichas[1][s][p], J.Fichas[2][s][p], true, J.Fichas[3][s][p] == 1);
      EmpiezaArrastreOrden();
      DibujaMano(p);
      TocaSonido(5);
      AlMover(boton, x, y);
      break;
    }
    case AccionPulsacion::GiraFicha:
      GiraFichaRaton();
      DibujaMano(J.JugadorRaton);
      TocaSonido(5);
      TocaSonido(2);
      break;
    case AccionPulsacion::EligeSalidor:
      EligeSalidorRaton();
      TocaSonido(5);
      break;
    case AccionPulsacion::Ninguna:
      break;
  }
}

void AlSoltar(int /*boton*/, int x, int y) {
  Mesa& m = LaMesa();
  if (J.ArrastreReparto) {
    m.Pic_Mover.Oculta();
    SueltaReparto();
    // La ficha vuelve a su celda, que la enseña otra vez (con su sonido).
    DibujaFichaRejilla(J.FilaRejilla, J.ColumnaRejilla);
    RefrescaMesa();
  } else if (J.ArrastreOrden) {
    m.Pic_Mover.Oculta();
    SueltaOrden(m.Pic_Mover.X, m.Pic_Mover.Y);
    DibujaMano(J.JugadorRaton);
    TocaSonido(2);
  } else {
    return;
  }
  // La mano cerrada no se queda hasta que el ratón se mueva.
  ActualizaEstado(x, y);
}

}  // namespace

void RecuperaPunteroMesa() {
  int x = 0, y = 0;
  PosicionRaton(x, y);
  ActualizaEstado(x, y);
}

void ConectaRaton(Mesa& m) {
  m.AlMover = AlMover;
  m.AlPulsar = AlPulsar;
  m.AlSoltar = AlSoltar;
  m.AlClic = [] { ClicMesa(); };
  // La ficha arrastrada va bajo el puntero: lo que le llega es de la mesa.
  CajaDibujo& mover = m.Pic_Mover;
  mover.AlMover = [&mover](int b, int x, int y) { AlMover(b, mover.X + x, mover.Y + y); };
  mover.AlSoltar = [&mover](int b, int x, int y) { AlSoltar(b, mover.X + x, mover.Y + y); };
  PonCursor(m.Ima_FlechaDer, "ManoIndice");
  PonCursor(m.Ima_FlechaIzq, "ManoIndice");
  m.Ima_FlechaDer.AlClic = [] { ClicFlecha(1); };
  m.Ima_FlechaIzq.AlClic = [] { ClicFlecha(2); };
}
