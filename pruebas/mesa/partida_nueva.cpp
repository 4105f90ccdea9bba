// Una partida nueva pedida desde un manejador de eventos (el parpadeo del
// tutor, una ventana modal, la marcha automática de la grabadora): el
// manejador acaba en orden y vuelve a la plataforma, y es la espera del
// bucle la que abandona la partida. La partida entera corre en este proceso,
// con la mesa sin pantalla, la persona en el asiento 4 y el sonido puesto
// (cada sonido atiende eventos); los manejadores son temporizadores que
// miran el registro, como miraría la persona la mesa.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/azar.h"
#include "core/bucle.h"
#include "core/estado.h"
#include "core/ini.h"
#include "dialogos/marcador.h"
#include "dialogos/mensaje.h"
#include "mesa/interaccion.h"
#include "reglas/posiciones.h"
#include "mesa/mesa.h"
#include "mesa/presentacion_mesa.h"
#include "plataforma/plataforma.h"

namespace {

RegistroJuego& J = Juego;

// La mesa como la deja el arranque, sin careta ni fichero de ajustes.
void PreparaPartida() {
  IniciaGuion("espera 60000\n", 800, 600);
  J = RegistroJuego{};
  AjustesPorDefecto();
  J.TipoJuego[4] = 2;
  J.FichasJugador[4] = 2;
  J.PausaJugadas = 2;
  J.Sonido = 1;
  J.Velocidad = 100;
  J.SaltoLinea = "\r\n";
  Pres = &LaPresentacionMesa();
  Pres->CargaMesa();
  CalculaPosiciones();
  J.Companero[1] = 3, J.Companero[2] = 4, J.Companero[3] = 1, J.Companero[4] = 2;
  J.Sentido = 1;
  Pres->PreparaMesa();
  Pres->MuestraMesa();
  J.PistasPermitidas = true;
  PonSemillaBase(2024);
}

bool EsperaALaPersona() { return J.EsperaTurno && J.EsperaContinuar && J.JugadorActual == 4; }

// Lo que hace la persona mientras no toca pedir nada: Continuar en sus
// primeros turnos, para que haya jugadas en la mano.
void JuegaHasta(int jugada) {
  if (EsperaALaPersona() && J.NumJugada < jugada && !J.ListaGrabadoraVisible) PulsaContinuar();
}

struct Caso {
  const char* nombre;
  int jugada;  // la persona lo pone en marcha en su primer turno desde esta jugada
  // El manejador que la persona pone en marcha en su turno.
  std::function<void()> empieza;
  // Verdadero cuando, dentro de él, toca pedir la partida nueva.
  std::function<bool()> momento;
  // Lo que se hace dentro del manejador justo después de pedirla.
  std::function<void()> despues;
};

}  // namespace

TEST(PartidaNueva, PedidaDentroDeUnManejadorLaAbandonaLaEsperaDelBucle) {
  Mesa& m = LaMesa();
  // El fin del guion acaba la prueba con FinDelPrograma, sin grabar ni salir
  // como la puerta.
  m.AlCerrarSistema = nullptr;
  auto pulsaGrabadora = [&m](int x, int y) {
    m.Pic_Grabadora.AlMover(0, x, y);
    m.Pic_Grabadora.AlPulsar(1, x, y);
  };
  const Caso casos[] = {
      {"parpadeo del tutor", 2,
       [&m] { m.Pic_Boton[4].AlPulsar(1, 10, 10); },
       [] { return J.PeticionTutor; }, [] {}},
      {"ventana modal (el marcador)", 2,
       [&m] { m.Pic_Boton[6].AlPulsar(1, 10, 10); },
       [] { return VentanaMarcador() != nullptr; },
       [] {
         // La puerta del marcador suena antes de cerrarlo.
         for (Control* c : VentanaMarcador()->Controles())
           if (c->Nombre == "Pic_BotSalir") c->AlPulsar(1, 10, 10);
       }},
      {"marcha atrás de la grabadora", 5,
       [&] {
         pulsaGrabadora(20, 10);  // encendido
         pulsaGrabadora(10, 45);  // retroceso automático
       },
       [] { return J.RetrocesoAuto && J.NumJugada < 4; }, [] {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaPartida();
    bool empezado = false, vuelto = false, pedida = false, vista = false;
    std::vector<std::string> restos;
    Temporizador persona, otro;
    persona.Intervalo = otro.Intervalo = 1;
    persona.Activo = otro.Activo = true;
    persona.AlVencer = [&] {
      // Las cajas de mensajes, con Intro.
      if (Ventana* caja = CajaMensaje()) {
        caja->AlTecla(13);
        return;
      }
      if (empezado) return;
      JuegaHasta(c.jugada);
      if (!EsperaALaPersona() || J.NumJugada < c.jugada) return;
      empezado = true;
      c.empieza();
      vuelto = true;  // el manejador volvió a la plataforma
    };
    otro.AlVencer = [&] {
      if (empezado && !pedida && c.momento()) {
        pedida = true;
        ComienzaPartida();
        c.despues();
        return;
      }
      // La partida nueva (el bucle ya vio la petición), en la espera del
      // primer turno de la persona.
      if (pedida && !J.NuevaPartidaPedida && !vista && EsperaALaPersona()) {
        vista = true;
        if (J.RetrocesoAuto || J.AvanceAuto) restos.push_back("marcha de la grabadora");
        if (J.ListaGrabadoraVisible || m.Lis_Grabadora.Visible) restos.push_back("grabadora");
        if (J.PeticionTutor || m.Ima_IndiTuto.Visible) restos.push_back("tutor");
        if (VentanaModal() != nullptr || VentanaMarcador() != nullptr) restos.push_back("modal");
      }
    };
    try {
      ComienzaPartida();
    } catch (const FinDelPrograma&) {
    }
    EXPECT_TRUE(empezado) << "la persona no llegó a pedir nada";
    EXPECT_TRUE(pedida) << "no llegó el momento de pedir la partida";
    EXPECT_TRUE(vuelto) << "el manejador no volvió: una excepción cruzó la plataforma";
    EXPECT_TRUE(vista) << "la partida nueva no llegó al turno de la persona";
    EXPECT_EQ(restos, std::vector<std::string>{});
  }
  Pres = &PresentacionNula();
}
