// Lo que la lógica del juego enseña o pide a la ventana pasa por aquí.
// La lógica (core, ia y la parte lógica de mesa) no conoce ventanas: llama a
// Pres, que sin ventana es una presentación que no hace nada, para que el
// simulador y las pruebas jueguen miles de manos por segundo.
#pragma once

#include <stdexcept>
#include <string>

// Punteros que la lógica pone en la mesa.
enum class PunteroMesa { Flecha, RelojArena };

class Presentacion {
 public:
  virtual ~Presentacion() = default;

  // --- Tiempo y eventos
  // Segundos de un reloj que avanza (virtual sin pantalla). Siembra el azar.
  virtual double Reloj() { return 0.0; }
  // Espera ms milisegundos sin atender eventos del juego (Pausa).
  virtual void Duerme(int /*ms*/) {}
  // Atiende lo que haya pendiente y vuelve cuando la cola queda vacía.
  virtual void ProcesaEventos() {}
  // Bloquea hasta el siguiente evento (o un tiempo máximo) y lo atiende.
  // Sin ventana nadie puede cambiar la bandera que se espera: es un fallo.
  virtual void EsperaEventos() {
    throw std::logic_error("espera sin ventana: nadie puede atenderla");
  }
  // Verdadero si el jugador que juega limpio puede pensar en otro hilo
  // mientras la mesa atiende sus eventos (en el escritorio). Sin pantalla
  // piensa en el acto, con el reloj virtual parado: se repite igual.
  virtual bool PiensaAparte() { return false; }
  // Como EsperaEventos, sin pasar de ms milisegundos.
  virtual void EsperaEventosHasta(int /*ms*/) {}

  // --- Mensajes y sonido
  // Caja de mensaje modal; tipo 1 información, 2 pregunta. Deja la respuesta
  // en Juego.RespuestaSi. Sin ventana se contesta que sí.
  virtual void Mensaje(const std::string& titulo, const std::string& texto,
                       int lineas, int tipo);
  virtual void TocaSonido(int /*n*/) {}
  // Verdadero si el último sonido se oye de verdad: sin dispositivo de
  // sonido (o con una imagen que no suena) las pausas que solo le dejan
  // acabar no se esperan. Sin ventana, como si sonara: las pausas duran lo
  // mismo.
  virtual bool SonidoAudible() { return true; }

  // --- Arranque
  virtual void MuestraCareta() {}
  virtual void CargaMesa() {}  // carga la ventana de la mesa sin mostrarla
  // Tamaño de la pantalla en píxeles.
  virtual void TamanoPantalla(int& ancho, int& alto) {
    ancho = 800;
    alto = 600;
  }
  virtual void PreparaMesa() {}
  virtual void MuestraMesa() {}
  // Verdadero cuando la pantalla usa letra grande (más de 96 ppp).
  virtual bool LetraGrande() { return false; }

  // --- Mesa
  virtual void LimpiaMesa() {}  // borra lo dibujado; el fondo queda
  virtual void Refresca() {}
  virtual void PonCursorMesa(PunteroMesa) {}
  // El puntero de la mesa, si ya existe, cuando se abre un diálogo encima.
  virtual void PunteroBajoDialogo(PunteroMesa) {}
  // Cerrado el último diálogo, el puntero de la mesa vuelve a ser el de lo
  // que hay bajo el ratón, sin esperar a que se mueva.
  virtual void PunteroTrasDialogo() {}
  // Botón i de la barra disponible (mano) o no (prohibido).
  virtual void DisponibleBoton(int /*i*/, bool /*disponible*/) {}
  virtual void DibujaBotones() {}
  virtual void DibujaMano(int /*p*/) {}
  virtual void DibujaNombres() {}
  virtual void SenalaTurno() {}
  virtual void SenalaFicha() {}
  virtual void RecorreMano() {}
  virtual void LlevaFicha() {}
  virtual void DevuelveFicha() {}
  virtual void AvisaPaso() {}
  virtual void AvisaDomino() {}
  virtual void DibujaFichaRejilla(int /*p*/, int /*q*/) {}
  // La ficha que se arrastraba en la mano p ya ha vuelto a su hueco en el
  // registro: la imagen que viajaba se quita y la mano se dibuja.
  virtual void DevuelveArrastre(int /*p*/) {}
  virtual void MuestraContinuar(const std::string& /*texto*/) {}
  // Si el botón Continuar está puesto con el nombre de un jugador, pasa a
  // este nombre (que puede haber cambiado mientras espera).
  virtual void RenombraContinuar(const std::string& /*nombre*/) {}
  virtual void OcultaContinuar() {}
  virtual void MuestraFlechas(bool /*visibles*/) {}
  virtual void OcultaIndiTuto() {}
  virtual void MuestraGrabadora() {}  // el panel tras la primera jugada
  virtual void OcultaGrabadora() {}  // sin mano en juego no hay panel
  // La partida se deja con la grabadora encendida: la tecla de encendido
  // suelta, la lista fuera y los botones que quitaba, otra vez disponibles.
  virtual void QuitaGrabadora() {}
  virtual void MuestraCajaSalidor() {}
  virtual void BorraCajaSalidor() {}
  // Revisión de una mano terminada (Cancelar en el resultado).
  virtual void EnciendeGrabadora() {}
  virtual void RetrocedeJugada() {}

  // --- Avisos del bucle (el simulador los usa para comprobar el estado)
  virtual void JugadaHecha() {}   // tras aplicar cada jugada o pase
  virtual void ManoDecidida() {}  // dominó o cierre, antes de anotar
  // Empieza la espera de antes de una jugada (EsperaTurno ya verdadero).
  virtual void TurnoEnEspera() {}
  // La mano se ha anotado y los totales están al día.
  virtual void ManoAnotada() {}
};

// La presentación en uso. Sin ventana apunta a una que no hace nada.
extern Presentacion* Pres;
Presentacion& PresentacionNula();
