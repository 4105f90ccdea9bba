// Barra de botones, botón de continuar y teclas de la mesa.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/bucle.h"
#include "core/estado.h"
#include "core/ini.h"
#include "core/inicio.h"
#include "core/presentacion.h"
#include "dialogos/marcador.h"
#include "dialogos/sonido.h"
#include "dialogos/voz.h"
#include "ia/eleccion.h"
#include "core/limpio.h"
#include "mesa/interaccion.h"
#include "mesa/logica/locucion.h"
#include "mesa/logica/pistas.h"
#include "mesa/logica/raton.h"
#include "mesa/mesa.h"
#include "personal/personal.h"
#include "reglas/jugadas.h"
#include "reglas/posiciones.h"

namespace {

RegistroJuego& J = Juego;

// Un botón está disponible mientras su puntero no es el de prohibido.
bool Disponible(int i) {
  return LaMesa().Pic_Boton[i].Cursor.Tipo != TipoPuntero::Prohibido;
}

void Ayuda() {
  TocaSonido(9);
  // Como las demás órdenes: el rótulo no se queda en la mesa, que el ratón
  // deja por el visor y a la que no vuelve moviéndose.
  OcultaPista();
  AbreAyuda("ZELOR31.HLP", 15, 0);
}

void NuevaPartida() {
  if (!Disponible(2)) return;
  TocaSonido(9);
  OcultaPista();
  J.PistasPermitidas = false;
  if (PreguntaAbandonar()) ComienzaPartida();
  J.PistasPermitidas = true;
}

void Personaliza() {
  if (!Disponible(3)) return;
  Pres->PonCursorMesa(PunteroMesa::RelojArena);
  TocaSonido(9);
  OcultaPista();
  J.PistasPermitidas = false;
  MuestraPersonal();
  J.PistasPermitidas = true;
}

void Marcador() {
  Pres->PonCursorMesa(PunteroMesa::RelojArena);
  TocaSonido(9);
  OcultaPista();
  J.PistasPermitidas = false;
  MuestraMarcador();
  J.PistasPermitidas = true;
}

void Tutor() {
  // Además del puntero, el momento: el consejo nunca sustituye a una ficha
  // ya elegida ni llega al turno de otro.
  if (!Disponible(4) || !TurnoDeLaPersona()) return;
  Mesa& m = LaMesa();
  OcultaPista();
  TocaSonido(9);
  // Dentro del sonido la jugada se pudo hacer o pedir una partida nueva.
  if (!TurnoDeLaPersona() || PartidaNuevaPendiente()) return;
  J.PeticionTutor = true;
  EligeJugada();
  Di(FraseConsejo());
  const int p = J.JugadorActual;
  // El tutor que juega limpio aconseja con lo que ve la persona, y explica
  // su consejo junto a cada ficha.
  EleccionLimpia limpio;
  if (J.ClaseTutor == JuegaLimpio) limpio = ConsejoLimpio();
  if (J.NumOpciones == 0 || p < 1 || p > 4) {
    AvisaPaso();
  } else {
    BuscaFicha(J.JugadaA, J.JugadaB, p);
    const int a = J.JugadaA, b = J.JugadaB, s = J.PosFicha;
    int flecha = 0;
    if (a != b && ((a == J.Extremos[1] && b == J.Extremos[2]) ||
                   (a == J.Extremos[2] && b == J.Extremos[1])))
      flecha = J.JugadaLado;
    int x = 0, y = 0;
    switch (p) {
      case 1: x = 43; y = InicioHueco(1, s) + 3; break;
      case 2: x = InicioHueco(2, s) + 2; y = 43; break;
      case 3: x = J.AnchoPantalla - 76; y = InicioHueco(3, s) + 3; break;
      default: x = InicioHueco(4, s) + 7; y = J.Mano4Y - 33; break;
    }
    if (limpio.NumCandidatas > 1) {
      MuestraConsejos(p, limpio);
      ApartaDeLosConsejos(p, x, y);
    }
    CajaImagen& indi = m.Ima_IndiTuto;
    indi.Mueve(x, y);
    CajaImagen* lado = flecha == 1 ? &m.Ima_FlechaDer : flecha == 2 ? &m.Ima_FlechaIzq : nullptr;
    Pausa(275);
    for (int i = 0; i < 3; ++i) {
      TocaSonido(12);
      // El consejo era de la partida que se deja: no se sigue dando.
      if (PartidaNuevaPendiente()) break;
      indi.Muestra();
      indi.TraeAlFrente();
      if (lado) {
        lado->Muestra();
        lado->TraeAlFrente();
      }
      RefrescaMesa();
      if (i == 0) CapturaMomento("tutor");
      Pausa(500);
      indi.Oculta();
      if (lado) lado->Oculta();
      RefrescaMesa();
      Pausa(250);
    }
    // El parpadeo pasa; el consejo queda a la vista: la ficha aconsejada
    // queda elegida, con su marca, hasta que la persona juegue.
    if (TurnoDeLaPersona() && J.JugadorActual == p) {
      J.FichaTeclado = static_cast<Entero>(s);
      J.MarcaTeclado = true;
      ColocaMarcaTeclado();
      RefrescaMesa();
    }
  }
  J.PeticionTutor = false;
}

// Lo que hace la puerta tras el sí: se graba y se sale de todos modos, pero
// sin callar que nada ha quedado guardado.
[[noreturn]] void GrabaYTermina() {
  if (const int error = GrabaIni())
    Pres->Mensaje("Error en la grabación de datos",
                  "No se ha podido grabar el fichero ZELOR31.INI (RUD ERROR " +
                      std::to_string(error) +
                      "). Los ajustes de esta sesión y la partida en curso no quedan "
                      "guardados.",
                  3, 1);
  TerminaPrograma();
}

// El sistema cierra la mesa (el gestor de ventanas, el fin de la sesión, una
// señal de terminar): como la puerta con el sí ya dado, sin pregunta. Otra
// orden de cierre mientras se avisa de un fallo termina sin más.
void CierraMesaSistema() {
  static bool cerrando = false;
  if (cerrando) TerminaPrograma();
  cerrando = true;
  GrabaYTermina();
}

void SalirDelPrograma() {
  TocaSonido(9);
  OcultaPista();
  J.PistasPermitidas = false;
  if (PreguntaSalir()) GrabaYTermina();
  J.PistasPermitidas = true;
}

bool AlTecla(int codigo) {
  // Las teclas que no escriben nada (códigos negativos) no son «cualquier
  // otra tecla»: ni contestan a Continuar ni empiezan partida.
  if (codigo < 0) return true;
  switch (codigo) {
    case 'q':
    case 'Q':
    case 27:
      LaMesa().Minimiza();
      break;
    case '+':
      SacaDatosTeclaMas();
      break;
    default:
      PulsaContinuar();
      if (!J.PartidaPendiente) PulsaBoton(2);
      break;
  }
  return true;
}

}  // namespace

void PulsaBoton(int i) {
  switch (i) {
    case 1: Ayuda(); break;
    case 2: NuevaPartida(); break;
    case 3: Personaliza(); break;
    case 4: Tutor(); break;
    case 5: SalirDelPrograma(); break;
    case 6: Marcador(); break;
    default: break;
  }
}

void PulsaContinuar() {
  if (!J.EsperaContinuar || J.ListaGrabadoraVisible) return;
  // La espera acaba antes de sonar: dentro del sonido la grabadora podría
  // encenderse sobre una espera que ya se ha dado por acabada.
  OcultaContinuar();
  TocaSonido(9);
}

void TerminaPrograma() {
  if (MesaCreada()) LaMesa().Oculta();
  TerminaPlataforma();
  std::fflush(stdout);
  std::exit(0);
}

void ConectaBotones(Mesa& m) {
  for (int i = 1; i <= 6; ++i)
    m.Pic_Boton[i].AlPulsar = [i](int, int, int) { PulsaBoton(i); };
  m.Pic_BotContinuar.AlPulsar = [](int, int, int) { PulsaContinuar(); };
  m.AlTecla = AlTecla;
  m.AlCerrarSistema = CierraMesaSistema;
  // La tecla de ayuda en la mesa abre el contenido, como el botón 1.
  m.AlAyuda = [] { PulsaBoton(1); };
}
