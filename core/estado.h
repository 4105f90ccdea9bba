// El registro único del juego. Todo el programa lo lee y escribe directamente.
// Los índices empiezan en 1 (las pintas en 0); el índice 0 existe y no se usa.
// Los enteros son de 16 bits con signo salvo que se diga otra cosa.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "motor/fichas.h"
#include "motor/vista.h"

// Registro de una jugada: 26 enteros en este orden.
struct Jugada {
  Entero Jugador = 0;
  Entero FichaA = 0;
  Entero FichaB = 0;
  Entero Lado = 0;
  Entero ConEleccion = 0;  // -1 cuando había dos o más opciones
  Entero X = 0;
  Entero Y = 0;
  Entero Ancho = 0;
  Entero Alto = 0;
  Entero MitadPantalla = 0;
  Entero Dibujo = 0;
  Entero PuntoAX = 0;
  Entero PuntoAY = 0;
  Entero PuntoBX = 0;
  Entero PuntoBY = 0;
  Entero FilaPuntos = 0;
  Entero Doble = 0;    // -1 / 0
  Entero Cruzada = 0;  // -1 / 0
  Entero XAntes = 0;
  Entero YAntes = 0;
  Entero XDespues = 0;
  Entero YDespues = 0;
  Entero Extremo1 = 0;
  Entero Extremo2 = 0;
  Entero DireccionAntes = 0;
  Entero DireccionDespues = 0;
  bool operator==(const Jugada&) const = default;
};

// Resultado de una mano terminada y anotada.
struct RegistroMano {
  std::string NombreSalidor;
  Entero PuntosP1 = 0;
  Entero DecenasP1 = 0;
  Entero PuntosP2 = 0;
  Entero DecenasP2 = 0;
  bool operator==(const RegistroMano&) const = default;
};

constexpr int CapacidadHistorial = 500;  // crece si un fichero trae más
constexpr int CapacidadJugadas = 40;     // crece a 80 y más si hace falta
// Tope de NumMano: la mano siguiente aún cabe en 16 bits.
constexpr int TopeManos = 32766;

struct RegistroJuego {
  // --- Jugadores, asientos y parejas
  Entero Companero[5] = {};
  Entero Sentido = 0;  // +1 directo, -1 inverso

  // --- Manos
  Entero Fichas[4][8][5] = {};  // (k 1..3, hueco 1..7, jugador 1..4)
  Entero NumFichas[5] = {};
  Entero NumDobles[5] = {};
  Entero DuenoDoble[7] = {};      // (pinta 0..6)
  Entero CuentaPalo[7][5] = {};   // (pinta, jugador)
  Entero OrdenPalos[8][5] = {};   // (rango 1..7, jugador)
  Entero DuenoSeisDoble = 0;
  Entero SaberPalo[7][5] = {};    // (pinta, jugador)

  // Recuento de las fichas por número de ficha (NumeroFicha), para que el
  // jugador automático consulte sin recorrer las manos. RecuentaFichas lo
  // rehace cuando Fichas cambia de golpe; HaceJugada lo lleva jugada a jugada.
  RecuentoFichas Recuento;

  // --- Línea de juego y jugada en curso
  Entero Extremos[3] = {};
  Entero JugadaA = 0;
  Entero JugadaB = 0;
  Entero JugadaLado = 0;
  Entero FichaRaton = 0;
  // La ficha que la persona puso con un clic, fijada en el clic: hueco y
  // número de jugada (FichaRaton sigue al ratón después del clic).
  Entero FichaPulsada = 0;
  Entero JugadaPulsada = 0;
  Entero PosFicha = 0;
  Entero NumOpciones = 0;
  bool ConEleccion = false;
  Entero DireccionExtremo[3] = {};
  Entero ExtremoX[3] = {};
  Entero ExtremoY[3] = {};
  Entero FichasExtremo[3] = {};
  std::vector<Jugada> Jugadas;  // índice = número de jugada; el 0 queda a cero
  Entero PuestasPalo = 0;
  float SumaPuntos[5] = {};

  // Valores de trabajo al situar una ficha en la línea
  Entero CursorX = 0;
  Entero CursorY = 0;
  bool EsDoble = false;
  bool Cruzada = false;
  Entero JugadaPrevia = 0;
  Entero MitadPantalla = 0;  // se conserva entre colocaciones
  Entero DestinoX = 0;
  Entero DestinoY = 0;
  // Colocación calculada para la ficha en curso (campos 6-16) y la
  // dirección del brazo antes de la jugada; GrabaJugada la copia al registro.
  Jugada Colocacion;

  // --- Marcha de la partida
  bool PartidaPendiente = false;
  bool ManoEnCurso = false;
  Entero NumMano = 0;
  Entero NumJugada = 0;
  Entero Salidor = 0;
  Entero JugadorActual = 0;
  Entero UltimaParejaGanadora = 0;
  // Entre dos manos: HistorialManos(NumMano) ya anotada y la mano siguiente
  // aún sin repartir (espera de Continuar, reparto; también tras leer el
  // fichero y tras un empate que repite la mano): al guardar cuenta como
  // terminada.
  bool ManoAnotada = false;
  std::vector<RegistroMano> HistorialManos =
      std::vector<RegistroMano>(CapacidadHistorial + 1);
  Entero TotalPareja1 = 0;
  Entero TotalPareja2 = 0;

  // --- Ajustes (cada selector guarda su opción contando desde 1)
  Entero PausaJugadas = 0;
  Entero FichasPuestas = 0;
  Entero SentidoJuego = 0;
  Entero Sonido = 0;
  Entero InfoBotones = 0;
  Entero CincoDobles = 0;
  Entero SistemaReparto = 0;
  Entero PrimeraMano = 0;
  Entero SistemaAnotacion = 0;
  Entero PuntosGanador = 0;
  Entero EmpateGana = 0;
  Entero EmpateSale = 0;
  Entero TurnoSalida = 0;
  Entero FichasJugador[5] = {};
  Entero TipoJuego[5] = {};
  Entero Nivel[5] = {};
  std::string Nombres[5];
  Entero Velocidad = 0;
  Entero PuntosPartida = 0;
  // En el segundo fichero de ajustes (core/opciones.h): qué jugador
  // automático juega cada silla y aconseja el tutor (VeTodas, JuegaLimpio).
  Entero ClaseJugador[5] = {0, VeTodas, VeTodas, VeTodas, VeTodas};
  Entero ClaseTutor = VeTodas;
  // También en el segundo fichero: la lectura en voz alta (dialogos/voz.h),
  // 1 activada y 2 desactivada, y la escala de la mesa en la pantalla, en
  // décimas (0: la que se elige sola), que vale desde el arranque siguiente.
  Entero LecturaVoz = 2;
  Entero EscalaMesa = 0;

  // --- Banderas entre el bucle de juego y la mesa
  bool EsperaContinuar = false;
  bool EsperaLado = false;
  bool EsperaSalidor = false;
  bool JugadaManual = false;
  // El bucle está en la espera de antes de una jugada: solo entonces la
  // persona juega, ordena o gira fichas, pide consejo o enciende la grabadora.
  bool EsperaTurno = false;
  bool RepartoManual = false;
  bool RevisionFinal = false;
  Entero FinGrabacion = 0;
  bool RetrocesoAuto = false;
  bool AvanceAuto = false;
  bool GrabadoraOcupada = false;
  // Una tecla de la grabadora en curso (sus pasos hacen viajar fichas y
  // atienden eventos): otra no empieza dentro de ella.
  bool PasoGrabadora = false;
  bool ModoOrdenar = false;
  bool ModoGirar = false;
  Entero ModoRaton = 0;
  Entero JugadorRaton = 0;
  bool PeticionTutor = false;
  bool PistasPermitidas = false;
  bool RespuestaSi = false;

  // --- Estado del ratón sobre la mesa
  bool ArrastreOrden = false;
  Entero OrigenArrastre = 0;
  Entero MarcaArrastre = 0;
  bool ArrastreReparto = false;
  Entero FilaRejilla = 0;
  Entero ColumnaRejilla = 0;
  Entero MoverX = 0;
  Entero MoverY = 0;
  Entero BotonRaton = 0;

  // --- El teclado sobre la mesa (teclas que no escriben): la ficha elegida
  // en la mano del jugador actual, la celda del triángulo del reparto a mano
  // y la mano que recibe, o la que se señala para salir.
  Entero FichaTeclado = 0;    // hueco 1..7; 0 ninguno
  Entero FilaTeclado = 0;     // pinta mayor de la celda (0..6)
  Entero ColumnaTeclado = 0;  // pinta menor (0..6)
  Entero ManoTeclado = 0;     // jugador 1..4; 0 ninguno
  bool MarcaTeclado = false;  // la marca se ve desde la primera tecla (o el tutor)

  // --- Grabadora y rótulo de pistas
  bool ListaGrabadoraVisible = false;  // la grabadora está encendida
  Entero LineaGrabadora = -1;          // línea que queda seleccionada; -1 ninguna
  Entero ZonaGrabadora = 0;
  Entero ZonaGrabadoraActiva = 0;      // 11 mientras se apaga
  Entero PistaActual = 0;
  Entero PistaMostrada = 0;
  Entero PistaX = 0;
  Entero PistaY = 0;

  // --- Pantalla y disposición de la mesa
  Entero AnchoPantalla = 0;
  Entero AltoPantalla = 0;
  bool PantallaPequena = false;
  Entero Mano1Y = 0, Mano1YFin = 0, Mano1XFin = 0;
  Entero Mano2X = 0, Mano2XFin = 0, Mano2YFin = 0;
  Entero Mano3X = 0, Mano3Y = 0, Mano3YFin = 0;
  Entero Mano4X = 0, Mano4XFin = 0, Mano4Y = 0;
  Entero CentroX = 0;
  Entero CentroY = 0;
  Entero Limite[5][3] = {};  // (dirección 1..4, extremo 1..2)
  Entero BotonX[7] = {};
  Entero BotonY[7] = {};
  Entero PosX = 0, PosY = 0, ZonaAncho = 0, ZonaAlto = 0;
  Entero RejillaX = 0;
  Entero RejillaY = 0;
  bool Rejilla[10][10] = {};  // (columna, fila)

  // --- Textos y varios
  std::string SaltoLinea;
  std::string TextoMensaje;
  std::string TextoBotones[13];
  double VueltasSegundo = 0;
  std::string DirPrograma;
  Entero ErrorIni = 0;

  // --- Abandono de una partida por otra nueva (ver core/bucle.h)
  bool NuevaPartidaPedida = false;

  bool operator==(const RegistroJuego&) const = default;
};

extern RegistroJuego Juego;

// Mueve la ficha t (pintas a-b) de jugador entre la mano y la mesa en el
// recuento del juego; d = +1 a la mesa, -1 de vuelta.
inline void MueveEnRecuento(int jugador, int t, int a, int b, int d) {
  MueveEnRecuento(Juego.Recuento, jugador, t, a, b, d);
}
// Lleva al recuento que la ficha a-b de jugador pasa a la mesa (puesta) o
// vuelve a su mano. Sin efecto si no es suya o ya estaba así. (En la
// cabecera: va en cada jugada.)
inline void CuentaFichaPuesta(int jugador, int a, int b, bool puesta) {
  if (!EsPinta(a) || !EsPinta(b) || jugador < 1 || jugador > 4) return;
  const int t = NumeroFicha(a, b);
  const RecuentoFichas& r = Juego.Recuento;
  if (r.Dueno[t] != jugador || ((r.Mesa >> t) & 1u) == puesta) return;
  MueveEnRecuento(jugador, t, a, b, puesta ? 1 : -1);
}

// El siguiente jugador en el sentido del juego; NumJugada + 1.
void TurnoSiguiente();
// El jugador anterior; NumJugada - 1. Deshace TurnoSiguiente exactamente.
void TurnoAnterior();
// Intercambia JugadaA y JugadaB.
void GiraJugada();

// Rehace el recuento de fichas desde Fichas (tras repartir o poner una
// posición a mano).
void RecuentaFichas();
