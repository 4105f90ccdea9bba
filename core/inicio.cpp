/*
 * Brings the program up and handles its pauses and the questions asked before leaving a game. Main
 * claims the data folder first, then loads settings and options, sets up the table and button
 * texts, shows any display warnings and finally resumes a pending game. The steps share the global
 * Juego, and Pres does the drawing, sound and dialogs. Both questions read PartidaPendiente and
 * take their answer from RespuestaSi, which is read right after the message.
 */
#include "core/inicio.h"

#include <climits>
#include <cstdio>

#include "base/utf8.h"
#include "core/azar.h"
#include "core/bucle.h"
#include "core/carpeta_datos.h"
#include "core/estado.h"
#include "core/ini.h"
#include "core/opciones.h"
#include "core/presentacion.h"
#include "core/reparto.h"
#include "reglas/posiciones.h"

namespace {

// Texto de ancho fijo en caracteres (no en bytes: hay acentos).
std::string Rellena(const std::string& s, std::size_t ancho) {
  // Padding follows the character count, so accented labels line up: "Marcador / Histórico" has 20
  // characters but 21 bytes in UTF-8, and gets 10 spaces for a width of 30. Longer text is
  // returned whole, never cut.
  const std::size_t caracteres = CuentaCaracteres(s);
  return caracteres >= ancho ? s : s + std::string(ancho - caracteres, ' ');
}

// Three is a minimum width, not a limit: 64 gives " 64" and 1024 gives "1024".
std::string Alineado(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", v);
  return buf;
}

}  // namespace

void Pausa(int n) {
  // Widened before multiplying, so a large n cannot overflow int. A Velocidad of 100, or n of
  // zero, yields no wait.
  const long long unidades = static_cast<long long>(n) * (100 - Juego.Velocidad);
  if (unidades <= 0) return;
  // n * (100 - Velocidad) / 50 milisegundos, redondeado.
  const long long ms = (unidades + 25) / 50;
  // Adding 25 rounds to the nearest millisecond: n = 10 at Velocidad 40 is 600 units, 625 / 50 =
  // 12 ms. With 20 units the result is 0 and Duerme is not called.
  if (ms > 0) Pres->Duerme(static_cast<int>(ms > INT_MAX ? INT_MAX : ms));
}

bool PreguntaAbandonar() {
  // With no game pending there is nothing to lose, so the answer is yes without a question.
  if (!Juego.PartidaPendiente) return true;
  Pres->Mensaje("Abandonar la partida en curso",
                "¿Desea abandonar la partida que está jugando para comenzar "
                "una nueva partida?",
                2, 2);
  return Juego.RespuestaSi;
}

bool PreguntaSalir() {
  if (!Juego.PartidaPendiente) return true;
  // Continuing later is offered only if at least one finished hand can be saved; otherwise leaving
  // means giving the game up, and the text says so.
  if (ManosGuardables() > 0)
    Pres->Mensaje("Posponer la partida en curso",
                  "¿Desea abandonar el programa para continuar en otro "
                  "momento la partida que está jugando?",
                  2, 2);
  else
    Pres->Mensaje("Salir del programa",
                  "¿Desea abandonar la partida que está jugando?", 1, 2);
  return Juego.RespuestaSi;
}

bool Main() {
  RegistroJuego& J = Juego;
  // La carpeta de datos, antes que nada: otra sesión con la misma carpeta
  // mezclaría las dos partidas guardadas en un solo fichero.
  std::string error;
  // Must precede ReservaCarpeta, which locks this folder. Either failure returns before CargaIni,
  // so no settings are read or created.
  if (!EntraEnCarpetaDatos(J.DirPrograma, error)) {
    Pres->Mensaje("Carpeta de datos", error, 3, 1);
    return false;
  }
  if (!ReservaCarpeta()) {
    Pres->Mensaje("Programa en uso",
                  "Ya hay otra sesión de ZELORINA abierta con esta misma carpeta "
                  "de datos. Este programa se cierra sin tocar sus ficheros; "
                  "puede seguir jugando en la otra.",
                  3, 1);
    return false;
  }
  // La pausa va por reloj: no hace falta medir vueltas por segundo.
  J.VueltasSegundo = 0;
  J.Sonido = 1;
  Pres->TocaSonido(8);
  Pres->MuestraCareta();
  J.SaltoLinea = "\r\n";
  // Cleared before loading, so that if it is true at the end of Main, a later step has set it.
  J.PartidaPendiente = false;
  CargaIni();
  CargaOpciones();
  Pres->CargaMesa();
  CalculaPosiciones();
  // Partners sit opposite, 1 with 3 and 2 with 4, and the table is symmetric: the partner of a
  // partner is the seat itself.
  J.Companero[1] = 3;
  J.Companero[2] = 4;
  J.Companero[3] = 1;
  J.Companero[4] = 2;
  // Reduced to a step of 1 or -1; every SentidoJuego other than 1 counts as -1.
  J.Sentido = J.SentidoJuego == 1 ? 1 : -1;
  Pres->PreparaMesa();
  static const char* const textos[13] = {
      "",
      "Ayuda de la aplicación",
      "Comenzar nueva partida",
      "Personalizar la aplicación",
      "Tutor de juego",
      "Salir de la aplicación",
      "Marcador / Histórico",
      "Encender/Apagar mando",
      "Retroceder 1 jugada",
      "Avanzar 1 jugada",
      "Retroceso automático",
      "Avance automático",
      "Restaurar partida"};
  // Buttons are numbered from 1, so the empty text at index 0 is skipped.
  for (int i = 1; i <= 12; ++i) J.TextoBotones[i] = Rellena(textos[i], 30);
  Pres->MuestraMesa();
  J.PistasPermitidas = true;
  J.ModoRaton = 0;

  if (J.PantallaPequena)
    Pres->Mensaje("Resolución de pantalla",
                  "Aunque este programa puede funcionar bajo la resolución que "
                  "tiene actualmente seleccionada (" +
                      Alineado(J.AnchoPantalla) + "x" + Alineado(J.AltoPantalla) +
                      ")," +
                      " la resolución aconsejada para obtener los mejores "
                      "resultados es la de 800x600 con 256 o más colores.",
                  4, 1);
  if (Pres->LetraGrande())
    Pres->Mensaje(
        "Tamaño de letra",
        "ZELORINA programa está preparado para funcionar con el tamaño de "
        "letra normal, es decir de 96 puntos por pulgada. Su ordenador está "
        "utilizando actualmente un tamaño de letra grande que va a producir "
        "un deficiente funcionamiento de este programa. Para obtener un "
        "perfecto rendimiento de ZELORINA debe modificar la configuración de "
        "su pantalla y cambiarla a tamaño de letra pequeño.",
        12, 1);

  if (J.PartidaPendiente) {
    SiembraAzarReloj();
    Pres->Mensaje("Continuar la partida anterior",
                  "Continua el desarrollo de la partida que no finalizó en la "
                  "sesión anterior.",
                  2, 1);
    // Reparto y bucle bajo el mismo conductor que una partida nueva, para que
    // una nueva pedida en cualquier espera la abandone sin anidarse.
    ContinuaPartida();
  }
  return true;
}
