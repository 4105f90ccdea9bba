#include "mesa/logica/grabadora.h"

#include "base/utf8.h"
#include "core/esperas.h"
#include "core/estado.h"
#include "core/presentacion.h"
#include "reglas/jugadas.h"

VistaGrabadora& VistaGrabadoraNula() {
  static VistaGrabadora nula;
  return nula;
}
VistaGrabadora* VistaGrab = &VistaGrabadoraNula();

namespace {

RegistroJuego& J = Juego;

bool EsPase(int n) {
  return n >= 1 && n < static_cast<int>(J.Jugadas.size()) &&
         J.Jugadas[static_cast<std::size_t>(n)].Lado == SinPinta;
}

bool HayJugada(int n) {
  return n >= 1 && n < static_cast<int>(J.Jugadas.size());
}

// El nombre cortado o rellenado a ancho caracteres (no bytes: hay acentos).
std::string AjustaNombre(const std::string& nombre, std::size_t ancho) {
  std::string r = nombre.substr(0, DesplazamientoUtf8(nombre, static_cast<int>(ancho)));
  r.append(ancho - CuentaCaracteres(r), ' ');
  return r;
}

void Sonido(int n) { Pres->TocaSonido(n); }

bool Automatico() { return J.RetrocesoAuto || J.AvanceAuto; }

// Marca el paso en curso mientras dure (los pasos seguidos de una marcha o
// del apagado no se anidan: cada uno acaba antes del siguiente).
struct EnPaso {
  bool antes = J.PasoGrabadora;
  EnPaso() { J.PasoGrabadora = true; }
  ~EnPaso() { J.PasoGrabadora = antes; }
};

}  // namespace

int TeclaEn(int x, int y) {
  auto dentro = [&](int x1, int x2, int y1, int y2) {
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
  };
  if (dentro(6, 44, 6, 19)) return TeclaEncendido;
  if (dentro(25, 46, 25, 38)) return TeclaAdelante;
  if (dentro(4, 25, 25, 38)) return TeclaAtras;
  if (dentro(25, 46, 41, 54)) return TeclaAdelanteAuto;
  if (dentro(4, 25, 41, 54)) return TeclaAtrasAuto;
  if (dentro(14, 35, 57, 70)) return TeclaRestaura;
  return TeclaNinguna;
}

bool TeclaPuedeActuar(int tecla) {
  bool lista = J.ListaGrabadoraVisible;
  switch (tecla) {
    case TeclaEncendido:
      return !J.EsperaLado;
    case TeclaAtras:
      return J.NumJugada > 1 && lista && !Automatico();
    case TeclaAdelante:
      return J.NumJugada < J.FinGrabacion && lista && !Automatico();
    case TeclaAtrasAuto:
      return J.NumJugada > 1 && lista && !J.AvanceAuto;
    case TeclaAdelanteAuto:
      return J.NumJugada < J.FinGrabacion && lista && !J.RetrocesoAuto;
    case TeclaRestaura:
      return J.NumJugada != J.FinGrabacion && lista && !Automatico();
    default:
      return false;
  }
}

std::string LineaDeJugada(int n) {
  if (!HayJugada(n)) return {};
  const Jugada& r = J.Jugadas[static_cast<std::size_t>(n)];
  std::string numero = std::to_string(n);
  if (numero.size() < 2) numero = " " + numero;
  std::string nombre;
  if (r.Jugador >= 1 && r.Jugador <= 4) nombre = J.Nombres[r.Jugador];
  std::string linea = numero + " " + AjustaNombre(nombre, 9) + " ";
  if (r.Lado == SinPinta)
    linea += "Pasa";
  else
    linea += std::to_string(r.FichaA) + "-" + std::to_string(r.FichaB);
  if (r.ConEleccion != 0) linea += " ???";
  return linea;
}

std::vector<std::string> LineasGrabadora() {
  std::vector<std::string> l;
  for (int n = 1; n <= J.NumJugada - 1 && HayJugada(n); ++n) l.push_back(LineaDeJugada(n));
  return l;
}

bool PuedeEncenderse() {
  return !J.ListaGrabadoraVisible && !J.GrabadoraOcupada && J.NumJugada > 1 && J.EsperaTurno &&
         J.EsperaContinuar && J.ManoEnCurso && J.PartidaPendiente && !J.RepartoManual &&
         !J.EsperaSalidor;
}

void LlenaGrabadora() { VistaGrab->LlenaLista(LineasGrabadora()); }

void EnciendeGrabadora() {
  VistaGrabadora& v = *VistaGrab;
  // Los modos y el arrastre eran de la posición que se deja; una ficha ya
  // pulsada tampoco se pone en otra.
  SueltaManoPersona();
  J.JugadaManual = false;
  v.PintaTecla(TeclaEncendido, true);
  v.Refresca();
  // Encendida del todo antes de sonar: un sonido atiende eventos, y un clic
  // en una ficha o en Continuar que llegara con la grabadora a medio
  // encender acabaría la espera con ella puesta.
  LlenaGrabadora();
  J.LineaGrabadora = static_cast<Entero>(J.NumJugada - 2);
  v.SeleccionaLinea(J.LineaGrabadora);
  J.ListaGrabadoraVisible = true;
  v.MuestraLista(true);
  if (J.PausaJugadas == 1) MuestraContinuar(J.Nombres[J.JugadorActual]);
  v.BotonesGrabadora(true);
  J.FinGrabacion = J.NumJugada;
  J.GrabadoraOcupada = false;
  Sonido(6);
  Sonido(7);
}

void RetrocedeJugada() {
  if (J.NumJugada <= 1) return;  // nada que deshacer
  EnPaso paso;
  VistaGrabadora& v = *VistaGrab;
  TurnoAnterior();
  HaceJugada(2);
  if (HayJugada(J.NumJugada) && !EsPase(J.NumJugada)) {
    const Jugada& r = J.Jugadas[static_cast<std::size_t>(J.NumJugada)];
    if (r.Lado >= 1 && r.Lado <= 2) {
      J.DireccionExtremo[r.Lado] = r.DireccionAntes;
      J.ExtremoX[r.Lado] = r.XAntes;
      J.ExtremoY[r.Lado] = r.YAntes;
    }
    Pres->DevuelveFicha();
  }
  if (v.LineaSuperior() != J.LineaGrabadora) v.Pausa(400);
  if (J.NumJugada > 1) {
    J.LineaGrabadora = static_cast<Entero>(J.NumJugada - 2);
    v.SeleccionaLinea(J.LineaGrabadora);
  } else {
    J.LineaGrabadora = -1;
    v.SeleccionaLinea(-1);
  }
  MuestraContinuar(J.Nombres[J.JugadorActual]);
}

void AvanzaJugada() {
  if (!HayJugada(J.NumJugada) || J.NumJugada >= J.FinGrabacion) return;
  EnPaso paso;
  VistaGrabadora& v = *VistaGrab;
  const Jugada r = J.Jugadas[static_cast<std::size_t>(J.NumJugada)];
  HaceJugada(1);
  if (r.Lado != SinPinta && r.Lado >= 1 && r.Lado <= 2) {
    J.DireccionExtremo[r.Lado] = r.DireccionDespues;
    Pres->LlevaFicha();
    J.ExtremoX[r.Lado] = r.XDespues;
    J.ExtremoY[r.Lado] = r.YDespues;
  }
  TurnoSiguiente();
  if (J.NumJugada == J.FinGrabacion && J.RevisionFinal)
    MuestraContinuar("Continuar");
  else
    MuestraContinuar(J.Nombres[J.JugadorActual]);
  if (v.NumLineas() > 5) {
    if (v.LineaSuperior() + 4 != J.LineaGrabadora) v.Pausa(400);
  } else {
    v.Pausa(400);
  }
  J.LineaGrabadora = static_cast<Entero>(J.NumJugada - 2);
  v.SeleccionaLinea(J.LineaGrabadora);
}

void ApagaGrabadora() {
  VistaGrabadora& v = *VistaGrab;
  v.CursorPanel(2);
  J.GrabadoraOcupada = true;
  J.ZonaGrabadoraActiva = 11;
  Sonido(6);
  while (J.NumJugada < J.FinGrabacion && HayJugada(J.NumJugada)) AvanzaJugada();
  v.PintaTecla(TeclaEncendido, false);
  J.ListaGrabadoraVisible = false;
  v.MuestraLista(false);
  v.Refresca();
  if (J.NumJugada == 1) v.OcultaPanel();
  Sonido(7);
  v.BotonesGrabadora(false);
  if (J.NumJugada == J.FinGrabacion && J.RevisionFinal) OcultaContinuar();
  v.CursorPanel(0);
  J.GrabadoraOcupada = false;
  J.ZonaGrabadoraActiva = 0;
}

void RestauraPartida() {
  VistaGrabadora& v = *VistaGrab;
  v.PintaTecla(TeclaRestaura, true);
  Sonido(6);
  v.Pausa(45);
  if (!(J.NumJugada == J.FinGrabacion && J.RevisionFinal)) J.RevisionFinal = false;
  v.PintaTecla(TeclaRestaura, false);
  J.FinGrabacion = J.NumJugada;
  ApagaGrabadora();
  if (J.JugadorActual >= 1 && J.JugadorActual <= 4 && J.TipoJuego[J.JugadorActual] == 1)
    OcultaContinuar();
}

int MueveEnGrabadora(int x, int y) {
  int tecla = TeclaEn(x, y);
  J.ZonaGrabadora = TeclaPuedeActuar(tecla) ? 1 : 0;
  if (J.ZonaGrabadora != J.ZonaGrabadoraActiva && !J.GrabadoraOcupada) {
    VistaGrab->CursorPanel(J.ZonaGrabadora);
    J.ZonaGrabadoraActiva = J.ZonaGrabadora;
  }
  return tecla == TeclaNinguna ? 0 : tecla + 6;
}

namespace {

void PasoSuelto(int tecla, void (*paso)()) {
  VistaGrabadora& v = *VistaGrab;
  v.PintaTecla(tecla, true);
  Sonido(6);
  paso();
  v.PintaTecla(tecla, false);
  Sonido(7);
}

// Pasos seguidos hasta el final o hasta que un segundo clic baje la bandera.
void PasosAutomaticos(int tecla, bool& bandera, bool (*sigue)(), void (*paso)()) {
  VistaGrabadora& v = *VistaGrab;
  if (!bandera) {
    v.PintaTecla(tecla, true);
    Sonido(6);
    bandera = true;
    // Una partida nueva pedida dentro también la para.
    while (sigue() && bandera) {
      paso();
      v.Pausa(45);
      if (!AtiendeEventos()) break;
    }
    v.PintaTecla(tecla, false);
    Sonido(7);
  }
  bandera = false;
}

}  // namespace

void PulsaGrabadora(int x, int y) {
  int tecla = TeclaEn(x, y);
  // Solo en la espera de una jugada: tras Cancelar en un resultado la
  // grabadora ya está encendida mientras el bucle prepara el turno, y un paso
  // o un apagado entonces se haría a espaldas del bucle.
  if (!J.EsperaTurno) return;
  // Mientras una tecla hace lo suyo (un paso lleva o devuelve su ficha),
  // otro paso, el apagado o la restauración lo dejarían a medias: solo vale
  // el clic que para la marcha automática.
  if (J.PasoGrabadora && !(tecla == TeclaAtrasAuto && J.RetrocesoAuto) &&
      !(tecla == TeclaAdelanteAuto && J.AvanceAuto))
    return;
  // Sus sonidos atienden eventos: dentro, ninguna otra tecla empieza nada
  // (un encendido dentro del apagado dejaría la grabadora puesta al acabar la
  // espera).
  EnPaso paso;
  if (tecla == TeclaEncendido) {
    if (Automatico()) return;
    if (!J.ListaGrabadoraVisible) {
      if (PuedeEncenderse()) EnciendeGrabadora();
    } else if (!J.GrabadoraOcupada) {
      ApagaGrabadora();
    }
    VistaGrab->Refresca();
    return;
  }
  if (J.ZonaGrabadoraActiva != 1 || !TeclaPuedeActuar(tecla)) return;
  switch (tecla) {
    case TeclaAtras:
      PasoSuelto(tecla, RetrocedeJugada);
      break;
    case TeclaAdelante:
      PasoSuelto(tecla, AvanzaJugada);
      break;
    case TeclaAtrasAuto:
      PasosAutomaticos(tecla, J.RetrocesoAuto, [] { return J.NumJugada >= 2; },
                       RetrocedeJugada);
      break;
    case TeclaAdelanteAuto:
      PasosAutomaticos(tecla, J.AvanceAuto,
                       [] { return J.NumJugada < J.FinGrabacion; }, AvanzaJugada);
      break;
    case TeclaRestaura:
      RestauraPartida();
      break;
    default:
      break;
  }
}

int LineaTrasClic() { return J.LineaGrabadora >= 0 ? J.LineaGrabadora : -1; }

void GeometriaDobleClic(int arriba, int lineas, int seleccionada, int superior,
                        int& nuevoArriba, int& nuevoAlto, int& primera) {
  primera = -1;
  if (arriba == J.Mano4Y + 3 && lineas > 5) {
    nuevoAlto = 14 * lineas + 2;
    if (nuevoAlto > J.AltoPantalla - 60) nuevoAlto = J.AltoPantalla - 60;
    nuevoArriba = J.AltoPantalla - nuevoAlto;
    return;
  }
  nuevoArriba = J.Mano4Y + 3;
  nuevoAlto = 72;
  if (seleccionada >= 0 && (seleccionada < superior || seleccionada > superior + 4))
    primera = seleccionada;
}
