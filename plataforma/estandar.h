// Ventanas y controles estándar del sistema, en un estilo sencillo propio
// (no el de los diálogos del juego): diálogo con barra de título y marco,
// botón de orden, caja de texto con selección, lista de unidades, lista de
// carpetas, la caja de mensajes estándar, el pitido, el puntero de toda la
// pantalla y el volcado de las ventanas abiertas para los guiones.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plataforma/plataforma.h"

// Letra de los diálogos estándar: sans serif de 8 puntos.
inline const Fuente LetraEstandar{"MS Sans Serif", 8, false, false};

// Base de los controles estándar: saben si quieren una tecla que el diálogo
// atendería (Intro, Escape, flechas).
class ControlEstandar : public Control {
 public:
  using Control::Control;
  virtual bool QuiereTecla(int /*codigo*/) const { return false; }
  bool TieneFoco() const { return Padre().Foco == this; }
};

class Boton;
namespace estandar_interno {
struct Barra;
}

// Diálogo de tamaño fijo con barra de título y sin botón de cierre. Las
// posiciones de los controles se dan en su área de cliente (Coloca). Tab
// recorre OrdenTab; Intro acciona el botón con el foco o el predeterminado;
// Escape, el de cancelación. La barra de título arrastra la ventana.
class VentanaDialogo : public Ventana {
 public:
  static constexpr int Marco = 3, AltoTitulo = 18;
  VentanaDialogo();
  std::string Titulo;
  std::string TituloEscritorio() const override { return Titulo; }
  // Fija el área de cliente; la ventana mide eso más el marco y el título.
  void PonTamanoCliente(int ancho, int alto);
  int AnchoCliente() const { return Ancho - 2 * Marco; }
  int AltoCliente() const { return Alto - 2 * Marco - AltoTitulo; }
  static int ClienteX() { return Marco; }
  static int ClienteY() { return Marco + AltoTitulo; }
  void Coloca(Control& c, int x, int y, int ancho, int alto);
  // Vuelve a pintar el fondo, el marco y la barra de título (borra el área
  // de cliente con el gris de fondo).
  void PintaMarco();
  // Dibujo sobre el área de cliente, en sus coordenadas.
  void Linea(int x1, int y1, int x2, int y2, Color c);
  void Rectangulo(int x, int y, int w, int h, Color c, int grosor = 1);

  std::vector<Control*> OrdenTab;
  Boton* Predeterminado = nullptr;
  Boton* Cancelacion = nullptr;
  void PasaFoco(int paso);  // al siguiente (+1) o anterior (-1) de OrdenTab

 private:
  bool arrastrando_ = false;
  int agarreX_ = 0, agarreY_ = 0;
  bool AtiendeTecla(int codigo);
};

// Botón de orden con texto; AlClic es su acción, también desde el teclado.
class Boton : public ControlEstandar {
 public:
  explicit Boton(Ventana& padre);
  std::string Texto;
  char Atajo = 0;  // letra subrayada que lo acciona (en minúscula), 0 ninguna
  void Acciona();
  void Pinta(Superficie& lienzo, int ox, int oy) override;
  void RecibePulsacion(int boton, int x, int y) override;
  void RecibeTecla(int codigo) override;

 private:
  bool pulsado_ = false, dentro_ = false;
};

// Caja de texto que puede tener todo su texto seleccionado: lo que se teclea
// lo sustituye y la selección se ve mientras tiene el foco.
class CajaTextoEstandar : public CajaTexto {
 public:
  using CajaTexto::CajaTexto;
  bool TodoSeleccionado = false;
  void SeleccionaTodo();
  void Pinta(Superficie& lienzo, int ox, int oy) override;
  void RecibeTecla(int codigo) override;
  void RecibePulsacion(int boton, int x, int y) override;
};

// Lista desplegable de las unidades de la tabla. AlCambiar llega al elegir
// otra unidad (con el ratón en la lista abierta o con las flechas).
class ListaUnidades : public ControlEstandar {
 public:
  explicit ListaUnidades(Ventana& padre);
  char Unidad() const { return unidad_; }
  // Texto de la unidad actual, como "c: [/home/ana]".
  std::string Texto() const;
  void PonUnidad(char letra);  // sin AlCambiar
  std::vector<char> Letras() const;
  bool Abierta() const { return abierta_; }
  void Abre();
  void CierraLista();
  std::function<void()> AlCambiar;

  void Pinta(Superficie& lienzo, int ox, int oy) override;
  void RecibePulsacion(int boton, int x, int y) override;
  void RecibeTecla(int codigo) override;
  bool QuiereTecla(int codigo) const override;
  static constexpr int AltoFila = 16, FilasVisibles = 8;

 private:
  char unidad_ = 'C';
  bool abierta_ = false, soltarElige_ = false;
  int marcada_ = 0, primera_ = 0;  // fila resaltada y primera a la vista
  int cx_ = 0, cy_ = 0, cw_ = 0, ch_ = 0;  // el control cerrado
  void Elige(int indice);
  void Resalta(int x, int y);
  int Indice(char letra) const;
  void Caja(int& x, int& y, int& w, int& h, int& visibles) const;
  int FilaEn(int x, int y) const;  // en coordenadas de la ventana; -1 ninguna
};

// Lista de carpetas: las abiertas desde la raíz hasta la actual y después
// sus subcarpetas, sangradas, con iconos. Un clic marca, el doble clic (o
// Intro) abre; las flechas mueven la marca. AlCambiar llega al cambiar la
// carpeta actual (Senda).
class ListaCarpetas : public ControlEstandar {
 public:
  explicit ListaCarpetas(Ventana& padre);
  // Senda de unidad: "C:\" o "C:\JUEGOS". Falso (y nada cambia) si la
  // unidad no se puede leer o la carpeta no existe.
  bool PonSenda(const std::string& senda);
  const std::string& Senda() const { return senda_; }
  struct Entrada {
    std::string Nombre;  // "C:\" en la raíz
    std::string Senda;
    int Nivel = 0;
    bool Abierta = false;
  };
  const std::vector<Entrada>& Entradas() const { return entradas_; }
  int Marcada() const { return marcada_; }
  void Marca(int i);
  void AbreMarcada();
  std::function<void()> AlCambiar;

  void Pinta(Superficie& lienzo, int ox, int oy) override;
  void RecibePulsacion(int boton, int x, int y) override;
  void RecibeTecla(int codigo) override;
  bool QuiereTecla(int codigo) const override;
  static constexpr int AltoFila = 16;
  int FilasVisibles() const;
  int PrimeraVisible() const { return primera_; }

 private:
  std::string senda_;
  std::vector<Entrada> entradas_;
  int marcada_ = -1, actual_ = -1, primera_ = 0;
  bool arrastraBarra_ = false, ultimaEnFila_ = false;
  int agarre_ = 0;
  void Desplaza(int primera);
  estandar_interno::Barra LaBarra() const;
};

// Caja de mensajes estándar del sistema, modal, centrada en la pantalla.
enum class BotonesMensaje { Aceptar, AceptarCancelar, AnularReintentarOmitir };
enum class IconoMensaje { Ninguno, Informacion, Exclamacion, Pregunta, Critico };
enum class Respuesta { Aceptar = 1, Cancelar = 2, Anular = 3, Reintentar = 4, Omitir = 5 };
Respuesta MensajeEstandar(const std::string& titulo, const std::string& texto,
                          BotonesMensaje botones, IconoMensaje icono);
// Dibujo de 32×32 de un icono de la caja, para quien lo quiera mostrar.
Superficie DibujoIcono(IconoMensaje icono);

// Pitido corto del sistema; sin audio, silencio.
void Pitido();

// Puntero de toda la pantalla: con uno distinto de Defecto se ve ese sobre
// todas las ventanas.
void PonPunteroPantalla(TipoPuntero tipo);
TipoPuntero PunteroPantalla();

// Las ventanas visibles, de abajo arriba, en JSON: nombre, título, lugar y
// los textos de sus etiquetas, cajas de texto, listas y botones.
std::string VuelcaVentanas();
