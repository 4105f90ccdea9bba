// Capa de plataforma: ventanas, superficies, controles, eventos, punteros,
// sonido, reloj, pantalla y ayuda, sobre SDL2. Dos motores detrás de la misma
// interfaz: el escritorio real y el motor sin pantalla que lee un guion
// (ZELORINA_GUION) con reloj virtual.
//
// Coordenadas en píxeles del lienzo (la pantalla del juego); las de un control
// son relativas a su ventana y las de sus eventos, relativas al control.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// --------------------------------------------------------------------------
// Colores y superficies

using Color = std::uint32_t;  // 0x00RRGGBB
constexpr Color ColorRGB(int r, int g, int b) {
  return (static_cast<Color>(r & 255) << 16) |
         (static_cast<Color>(g & 255) << 8) | static_cast<Color>(b & 255);
}

// Operaciones de copia de rectángulos, exactas a su definición por bits.
enum class Rop {
  SRCCOPY,    // destino = origen
  SRCAND,     // destino = destino AND origen
  SRCINVERT,  // destino = destino XOR origen
  DSTINVERT,  // destino = NOT destino
};

struct Fuente {
  std::string Cara = "Arial";  // "Arial", "Courier New", "MS Sans Serif"
  double Puntos = 9.0;         // a 96 ppp
  bool Negrita = false;
  bool Cursiva = false;
};

// Lo que ha cambiado en una superficie: un plano de bits, uno por bloque de
// 16 × 8 píxeles, por cada pregunta que se le hace, y el rectángulo exacto
// de lo dibujado desde que la pantalla lo miró por última vez. Copiar una
// superficie cuenta como dibujarla entera y no hereda sus reflejos.
class RejillaCambios {
 public:
  enum Plano : unsigned {
    NoFondo = 1,   // puede no ser fondo: lo que Limpia y RestauraFondo escriben
    Saliente = 2,  // escrito desde que esta imagen se reflejó en otra
    Entrante = 4,  // escrito desde que otra se reflejó en esta
    SinTomar = 8,  // el rectángulo de lo dibujado desde el último Toma
    Todos = 15,
  };
  static constexpr int BitsX = 4, BitsY = 3;  // bloques de 2^4 × 2^3 píxeles
  static constexpr int NumPlanos = 3;         // los de bits

  RejillaCambios() = default;
  RejillaCambios(const RejillaCambios& otra);
  RejillaCambios& operator=(const RejillaCambios& otra);

  // Para una imagen de ancho × alto, con todos los planos marcados.
  void Prepara(int ancho, int alto);
  void MarcaToda(unsigned planos);
  // El rectángulo, ya dentro de la imagen, en los planos dados.
  void Marca(int x, int y, int w, int h, unsigned planos = Todos);
  void Vacia(unsigned planos);
  int Palabras() const { return palabras_; }
  // Las palabras de la fila de bloques 'by' en un plano.
  std::uint64_t* Fila(Plano p, int by) { return &bits_[Indice(p, by)]; }
  const std::uint64_t* Fila(Plano p, int by) const { return &bits_[Indice(p, by)]; }
  // El rectángulo de SinTomar (la imagen entera si se marcó toda) y lo
  // vacía; falso si está vacío.
  bool Toma(int& x, int& y, int& w, int& h);
  // Los bits de los bloques [b0, b1] que caen en la palabra p.
  static std::uint64_t BitsPalabra(int p, int b0, int b1) {
    std::uint64_t m = ~0ULL;
    if (p == b0 >> 6) m &= ~0ULL << (b0 & 63);
    if (p == b1 >> 6) m &= ~0ULL >> (63 - (b1 & 63));
    return m;
  }

  // El último reflejo de esta imagen en otra (saliente) y de otra en esta
  // (entrante, con su rectángulo): el mismo sello en las dos dice que sus
  // planos cuentan desde el mismo momento. 0: ninguno.
  std::uint64_t selloSaliente = 0, selloEntrante = 0;
  int reflejoX0 = 0, reflejoY0 = 0, reflejoX1 = 0, reflejoY1 = 0;

 private:
  std::size_t Indice(Plano p, int by) const {
    return (static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(p))) * filas_ +
            static_cast<std::size_t>(by)) * palabras_;
  }
  int ancho_ = 0, alto_ = 0, palabras_ = 0, filas_ = 0;
  std::vector<std::uint64_t> bits_;
  bool toda_ = true;                   // SinTomar: la imagen entera
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;  // o [x0, x1) × [y0, y1); vacío si x1 <= x0
};

namespace plataforma_interno {
struct AccesoSuperficie;
struct DibujoOriginal;
}

// Imagen persistente de 32 bits. Lo que se dibuja queda hasta que se dibuja
// encima; Limpia devuelve la imagen de fondo. Todo lo que cae fuera se recorta.
//
// Las coordenadas y tamaños son siempre los del diseño (los del lienzo); la
// imagen guarda sus píxeles a la escala de la pantalla que había al crearla
// (EscalaPantalla): cada borde x del diseño cae en el píxel redondeado de
// x · escala, las letras se dibujan a su tamaño por la escala y las imágenes
// de los recursos salen de dibujos hechos a esa escala. A escala 1, cada
// píxel del diseño es un píxel.
class Superficie {
 public:
  Superficie() = default;
  Superficie(int ancho, int alto, Color fondo = 0);

  int Ancho() const { return ancho_; }
  int Alto() const { return alto_; }
  // Los píxeles de verdad, a la escala de la imagen.
  int AnchoPixeles() const { return anchoF_; }
  int AltoPixeles() const { return altoF_; }
  // Píxeles de verdad por píxel del diseño.
  double Escala() const { return double(num_) / den_; }
  // Cambia el tamaño; conserva lo que cabe y rellena lo nuevo con el fondo.
  // Toma la escala de la pantalla de ahora: con otra, lo dibujado se pierde.
  void Redimensiona(int ancho, int alto);
  // La imagen de un control en el sitio (x, y) de su ventana: sus píxeles
  // caen en los de la ventana, para que lo que esta dibuja alrededor case con
  // él a cualquier escala. A escala 1 no cambia nada.
  void ColocaEn(int x, int y);

  // Píxel del diseño (su esquina superior izquierda, a escala); 0 fuera.
  Color Pixel(int x, int y) const;
  void PonPixel(int x, int y, Color c);
  // Los píxeles de verdad, AnchoPixeles × AltoPixeles.
  const std::vector<Color>& Pixeles() const { return px_; }
  std::vector<Color>& Pixeles();  // quien escribe aquí cuenta como dibujo

  // BitBlt: rectángulo (sx, sy, w, h) de origen a (dx, dy). Con DSTINVERT el
  // origen no se lee. El origen puede ser esta misma superficie. A escala, si
  // los dos rectángulos no tienen los mismos píxeles de verdad (caen en otro
  // sitio de su rejilla), se toma el más próximo.
  void Copia(int dx, int dy, int w, int h, const Superficie& origen, int sx,
             int sy, Rop rop = Rop::SRCCOPY);
  void Invierte(int x, int y, int w, int h);  // DSTINVERT
  // SRCAND de la máscara (xmasc, ymasc) seguido de SRCINVERT de la cara
  // (xcara, ycara), las dos de w × h en el origen: una ficha o un icono. A
  // escala la máscara puede tener grises (el borde suavizado): el destino
  // queda en destino · máscara + cara, que con máscaras de blanco y negro es
  // lo mismo.
  void CopiaConMascara(int dx, int dy, int w, int h, const Superficie& origen, int xcara,
                       int ycara, int xmasc, int ymasc);
  // Copia (SRCCOPY) de la imagen de una ventana al lienzo. Si la vez anterior
  // se reflejó el mismo rectángulo de la misma imagen en el mismo sitio, solo
  // se copian los bloques que han cambiado desde entonces en una u otra: el
  // resto ya tiene los mismos píxeles.
  void Refleja(int dx, int dy, int w, int h, const Superficie& origen, int sx, int sy);

  void Linea(int x1, int y1, int x2, int y2, Color c, int grosor = 1);
  void Caja(int x, int y, int w, int h, Color c);  // rellena
  void Rectangulo(int x, int y, int w, int h, Color c, int grosor = 1);

  // Texto UTF-8 con (x, y) en la esquina superior izquierda de la línea.
  // Opaco pinta el rectángulo del texto con el color de fondo dado. Las
  // medidas son las del diseño (escala 1), a cualquier escala.
  void Texto(int x, int y, std::string_view texto, const Fuente& f, Color c,
             bool opaco = false, Color fondo = 0);
  static int AnchoTexto(std::string_view texto, const Fuente& f);
  static int AltoTexto(const Fuente& f);

  // Fondo: color liso o una imagen (copiada); Limpia lo restaura entero y
  // RestauraFondo, en un rectángulo (dentro del recorte). Los dos solo
  // escriben donde se ha dibujado desde que el fondo se puso allí.
  void PonColorFondo(Color c);
  void PonImagenFondo(const Superficie& imagen);
  Color ColorFondo() const { return colorFondo_; }
  void Limpia();
  void RestauraFondo(int x, int y, int w, int h);

  // Recorte: ninguna operación escribe fuera de este rectángulo (por omisión,
  // la imagen entera). Se usa al componer controles dentro de su ventana.
  void PonRecorte(int x, int y, int w, int h);
  void QuitaRecorte();
  // El recorte en vigor (la imagen entera si no hay), en el diseño.
  void Recorte(int& x, int& y, int& w, int& h) const;
  // El recorte tal cual, para volver a él exacto (a escala, el del diseño
  // que da Recorte puede no caer en los mismos píxeles).
  struct RecorteGuardado {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool Con = false;
  };
  RecorteGuardado GuardaRecorte() const;
  void VuelveRecorte(const RecorteGuardado& r);
  // El recorte en vigor, reducido a lo que cae además en el rectángulo.
  void EstrechaRecorte(int x, int y, int w, int h);

  // PNG (desde memoria o fichero), de un dibujo a escala 1: a otra escala se
  // amplía con suavizado. Falso si no se puede.
  bool CargaPng(const void* datos, std::size_t tam);
  bool CargaPngFichero(const std::string& ruta);
  // Los píxeles de verdad, en PNG.
  bool GuardaPng(const std::string& ruta) const;

  // Cuenta que cambia con cada dibujo en cualquier superficie: el escritorio
  // no vuelve a presentar lo que no ha cambiado.
  static std::uint64_t Generacion();
  // Lo que se ha dibujado desde la llamada anterior (la superficie entera la
  // primera vez), en píxeles de verdad dentro de la imagen; falso si nada. Lo
  // mira la pantalla para componer y presentar solo lo que cambia.
  bool TomaCambios(int& x, int& y, int& w, int& h);

 private:
  friend struct plataforma_interno::AccesoSuperficie;
  // Dónde cae en los píxeles de verdad una coordenada del diseño: el borde
  // x va al píxel f + redondeo((x − d) · num / den). Sin más, d = f = 0;
  // ColocaEn y la composición de una ventana en el lienzo la desplazan.
  struct Rejilla {
    int DX = 0, FX = 0, DY = 0, FY = 0;
  };
  int ancho_ = 0, alto_ = 0;    // en el diseño
  int anchoF_ = 0, altoF_ = 0;  // en píxeles de verdad
  int num_ = 1, den_ = 1;       // la escala, num / den
  int colX_ = 0, colY_ = 0;     // ColocaEn
  Rejilla rejilla_;
  std::vector<Color> px_;
  Color colorFondo_ = 0;
  std::vector<Color> imagenFondo_;  // vacía: fondo liso
  int anchoFondo_ = 0, altoFondo_ = 0;
  int rx0_ = 0, ry0_ = 0, rx1_ = 0, ry1_ = 0;  // recorte [x0, x1) × [y0, y1), de verdad
  bool conRecorte_ = false;
  // Mutable: reflejar una imagen en otra desmarca lo saliente del origen.
  mutable RejillaCambios cambios_;
  // El dibujo de los recursos del que sale, a más resolución, mientras no se
  // dibuje encima: una pieza que cae en un píxel más o menos de los que
  // tiene se remuestrea de él a su tamaño, en lugar de estirarla.
  std::shared_ptr<const plataforma_interno::DibujoOriginal> original_;
  bool Unidad() const { return num_ == den_; }
  int EnX(int x) const;  // el borde x del diseño, en píxeles de verdad
  int EnY(int y) const;
  // Un rectángulo del diseño en píxeles de verdad; falso si queda vacío.
  bool AFisico(int& x, int& y, int& w, int& h) const;
  void Prepara(int ancho, int alto);
  bool Recorta(int& x, int& y, int& w, int& h) const;  // en píxeles de verdad
  void FondoFila(Color* fila, int y, int x0, int x1) const;
  void Ensucia(int x, int y, int w, int h);  // ya recortado
  void EnsuciaToda();
  void DevuelveFondo(int x0, int y0, int x1, int y1);
  // Las mismas operaciones sobre píxeles de verdad.
  void CopiaFisica(int dx, int dy, int w, int h, const Superficie& origen, int sx, int sy,
                   Rop rop);
  void CopiaProxima(int dx, int dy, int dw, int dh, const Superficie& origen, int sx, int sy,
                    int sw, int sh, Rop rop);
  // La pieza (x, y, w, h) del diseño a dw × dh píxeles de verdad, del dibujo
  // original; nullptr si no lo hay.
  const std::vector<Color>* PiezaA(int x, int y, int w, int h, int dw, int dh) const;
  void CajaFisica(int x, int y, int w, int h, Color c);
  void LineaFisica(int x1, int y1, int x2, int y2, Color c, int grosor);
};

// Píxeles de la pantalla por píxel del lienzo: la escala a la que dibujan las
// superficies que se crean ahora (1 en las pruebas y sin escala).
double EscalaPantalla();

// --------------------------------------------------------------------------
// Punteros

enum class TipoPuntero {
  Defecto,    // el de la ventana que lo contiene
  Flecha,
  RelojArena,
  Prohibido,
  Propio,     // un recurso de cursor, por su nombre
  Ayuda,      // flecha con interrogación: modo de ayuda contextual
};

struct Puntero {
  TipoPuntero Tipo = TipoPuntero::Defecto;
  std::string Nombre;  // en mayúsculas, solo para Propio
  bool operator==(const Puntero&) const = default;
  static Puntero Estandar(TipoPuntero t) { return {t, {}}; }
  static Puntero DeRecurso(std::string_view nombre);  // pasa a mayúsculas
};

// --------------------------------------------------------------------------
// Controles y ventanas

class Ventana;
struct Zona;

// Evento de ratón: botón 1 izquierdo, 2 derecho; posición en el control.
using AlRaton = std::function<void(int boton, int x, int y)>;

class Control {
 public:
  explicit Control(Ventana& padre);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  std::string Nombre;
  int X = 0, Y = 0, Ancho = 0, Alto = 0;
  bool Visible = true;
  Puntero Cursor;
  // Temas de ayuda: el del modo de ayuda contextual ("¿Qué es esto?") y el
  // de la tecla de ayuda con el foco en el control (0: el mismo).
  int TemaAyuda = 0;
  int TemaTecla = 0;
  // Rectángulo del control (en sus coordenadas) que se marca con puntos
  // mientras tiene el foco; de ancho 0, no se marca.
  int MarcoFocoX = 0, MarcoFocoY = 0, MarcoFocoAncho = 0, MarcoFocoAlto = 0;
  // Falso: el ratón lo atraviesa (una marca pintada encima de otra cosa): lo
  // recibe, con su puntero, lo que haya debajo.
  bool TomaRaton = true;

  void Mueve(int x, int y);
  void Mueve(int x, int y, int ancho, int alto);
  void Muestra() { Visible = true; }
  void Oculta() { Visible = false; }
  void TraeAlFrente();  // por encima de sus hermanos
  Ventana& Padre() const { return padre_; }

  AlRaton AlPulsar, AlMover, AlSoltar;
  std::function<void()> AlClic, AlDobleClic;
  // La rueda del ratón sobre el control: pasos > 0 hacia abajo (hacia quien
  // mira). Sin manejador, la recibe su ventana.
  std::function<void(int pasos)> AlRueda;

  // Pinta el control en el lienzo con su esquina en (ox, oy).
  virtual void Pinta(Superficie& lienzo, int ox, int oy) = 0;
  // Tecla recibida cuando el control tiene el foco (cajas de texto).
  virtual void RecibeTecla(int /*codigo*/) {}
  // Pulsación sobre el control, antes de AlPulsar (listas, cajas de texto).
  virtual void RecibePulsacion(int /*boton*/, int /*x*/, int /*y*/) {}

 private:
  friend class Ventana;
  Ventana& padre_;
  bool huerfano_ = false;  // su ventana ya no existe
};

// Caja de dibujo: una superficie persistente del tamaño del control.
// Mueve con otro tamaño redimensiona la superficie.
class CajaDibujo : public Control {
 public:
  using Control::Control;
  Superficie Imagen;
  bool Borde = false;  // borde sencillo de un píxel, negro
  void Pinta(Superficie& lienzo, int ox, int oy) override;
};

// Caja de imagen: muestra una imagen; un color puede ser transparente.
class CajaImagen : public Control {
 public:
  using Control::Control;
  Superficie Imagen;
  bool ConTransparente = false;
  Color Transparente = 0;
  void Pinta(Superficie& lienzo, int ox, int oy) override;
};

class Etiqueta : public Control {
 public:
  using Control::Control;
  std::string Texto;
  Fuente Letra;
  Color ColorTexto = 0;
  Color ColorFondo = ColorRGB(192, 192, 192);
  bool FondoTransparente = false;
  bool Borde = false;
  int Alineacion = 0;  // 0 izquierda, 1 derecha, 2 centro
  void Pinta(Superficie& lienzo, int ox, int oy) override;
};

// Teclas que no escriben, con códigos negativos. Las de edición y
// desplazamiento solo las recibe el control con el foco (la ventana no las
// ve, como no ve las flechas una pulsación de carácter).
constexpr int TeclaIzquierda = -1, TeclaDerecha = -2, TeclaInicio = -3, TeclaFin = -4,
              TeclaSuprimir = -5, TeclaArriba = -7, TeclaAbajo = -8, TeclaRePag = -9,
              TeclaAvPag = -10;
// Mayúsculas y tabulador: la ventana la ve (como el tabulador, 9) para llevar
// el foco hacia atrás.
constexpr int TeclaTabAtras = -6;
// La tecla de ayuda (F1): no llega como tecla, abre la ayuda (PideAyudaTecla).
constexpr int TeclaAyuda = -11;
// Alt e Izquierda: volver atrás (en el visor de ayuda, como en los
// navegadores). La ve la ventana, como el tabulador hacia atrás.
constexpr int TeclaVolver = -12;
// Las teclas de función F2 a F12: no son de edición; solo las ve la ventana
// (AlTeclaEspecial).
constexpr int TeclaFuncion(int n) { return -20 - n; }
constexpr bool EsTeclaFuncion(int codigo) { return codigo <= TeclaFuncion(2) && codigo >= TeclaFuncion(12); }

class CajaTexto : public Control {
 public:
  using Control::Control;
  std::string Texto;       // UTF-8
  int LongitudMaxima = 0;  // en caracteres; 0 sin límite
  int PosicionCursor = 0;  // en caracteres
  bool SoloLectura = false;
  bool VariasLineas = false;  // ajusta a lo ancho y respeta CR LF
  bool TomaFoco = true;
  Fuente Letra;
  Color ColorTexto = 0;
  Color ColorFondo = ColorRGB(255, 255, 255);
  std::function<void()> AlCambiar;
  void PonTexto(std::string_view t);  // dispara AlCambiar si cambia
  void Pinta(Superficie& lienzo, int ox, int oy) override;
  void RecibeTecla(int codigo) override;
  void RecibePulsacion(int boton, int x, int y) override;
};

// Lista de líneas en letra de paso fijo. Índices desde 0; -1 = ninguna.
// La rueda del ratón la desplaza.
class Lista : public Control {
 public:
  explicit Lista(Ventana& padre);
  Fuente Letra{"Courier New", 8.25, false, false};
  Color ColorTexto = 0;
  Color ColorFondo = ColorRGB(255, 255, 255);
  int AltoLinea = 14;
  void AgregaLinea(std::string_view linea);
  void Vacia();
  int NumLineas() const { return static_cast<int>(lineas_.size()); }
  const std::string& Linea(int i) const { return lineas_.at(i); }
  void Selecciona(int i);  // -1 quita la selección
  int Seleccionada() const { return seleccionada_; }
  int LineaSuperior = 0;   // primera línea visible
  int LineasVisibles() const;
  void Pinta(Superficie& lienzo, int ox, int oy) override;
  // Un clic en una línea la selecciona; en la barra, desplaza.
  void RecibePulsacion(int boton, int x, int y) override;

 private:
  std::vector<std::string> lineas_;
  int seleccionada_ = -1;
};

// Controles en matriz con índices desde 1, como Pic_Boton(1..6).
template <class T, int N>
class MatrizControles {
 public:
  explicit MatrizControles(Ventana& padre) {
    for (int i = 1; i <= N; ++i) e_[i] = std::make_unique<T>(padre);
  }
  T& operator[](int i) { return *e_.at(static_cast<std::size_t>(i)); }
  const T& operator[](int i) const { return *e_.at(static_cast<std::size_t>(i)); }
  static constexpr int Tam = N;

 private:
  std::array<std::unique_ptr<T>, N + 1> e_;
};

class Temporizador {
 public:
  Temporizador();
  ~Temporizador();
  Temporizador(const Temporizador&) = delete;
  Temporizador& operator=(const Temporizador&) = delete;
  int Intervalo = 1000;  // ms
  bool Activo = false;
  std::function<void()> AlVencer;
};

// Ventana sin bordes. Su imagen es persistente; sus controles se pintan
// encima en orden de creación (o de TraeAlFrente). Ve todas las teclas antes
// que sus controles (AlTecla); si no la consume, la recibe el control con foco.
class Ventana {
 public:
  Ventana();
  virtual ~Ventana();
  Ventana(const Ventana&) = delete;
  Ventana& operator=(const Ventana&) = delete;

  std::string Nombre;
  int X = 0, Y = 0, Ancho = 0, Alto = 0;
  Superficie Imagen;
  Puntero Cursor = Puntero::Estandar(TipoPuntero::Flecha);
  // Con ventanas propias, el título que el escritorio pone a su ventana y en
  // la barra de tareas.
  virtual std::string TituloEscritorio() const { return {}; }
  // Con ventanas propias, la barra de título y el marco los pone el gestor de
  // ventanas; si no, la ventana del sistema va sin ellos (el diálogo dibuja
  // los suyos).
  bool MarcoDelSistema = false;

  void Mueve(int x, int y, int ancho, int alto);  // redimensiona la imagen
  void Centra();                                   // en la pantalla
  void Muestra();
  void Oculta();
  // Muestra la ventana y vuelve cuando se ha cerrado; mientras, se atienden
  // eventos (solo esta ventana recibe ratón y teclado) y vencen los
  // temporizadores. Se puede anidar: vuelve en orden.
  void MuestraModal();
  void Cierra();  // oculta y termina su MuestraModal
  void Minimiza();
  bool EsMinimizada() const { return minimizada_; }
  bool EsVisible() const { return visible_; }
  bool EsModal() const { return modal_; }

  // Verdadero si consume la tecla.
  std::function<bool(int codigo)> AlTecla;
  // Las teclas que no escriben (flechas, Inicio, Fin, RePág, AvPág, Supr)
  // cuando ningún control visible tiene el foco, y las de función F2 a F12
  // siempre.
  std::function<void(int codigo)> AlTeclaEspecial;
  AlRaton AlPulsar, AlMover, AlSoltar;  // sobre la ventana, fuera de controles
  std::function<void()> AlClic, AlDobleClic;
  std::function<void()> AlCerrarSistema;  // el sistema cierra la ventana
  std::function<void(int pasos)> AlRueda;  // fuera de los controles que la tienen
  // La tecla de ayuda cuando ningún control con el foco tiene tema.
  std::function<void()> AlAyuda;
  Control* Foco = nullptr;

  // Modo de ayuda contextual: la siguiente pulsación no llega a nadie; si cae
  // en un control con TemaAyuda, abre ese tema de FicheroAyuda.
  std::string FicheroAyuda = "ZELOR31.HLP";
  void EntraModoAyuda() { modoAyuda_ = true; }
  bool EnModoAyuda() const { return modoAyuda_; }

  const std::vector<Control*>& Controles() const { return controles_; }
  // Compone la ventana con sus controles visibles en el lienzo, en su sitio
  // o con su esquina en (x, y); ComponeZona, en su sitio y solo lo que cae
  // dentro de la zona, en píxeles de verdad del lienzo.
  void Compone(Superficie& lienzo) const { Compone(lienzo, X, Y); }
  void Compone(Superficie& lienzo, int x, int y) const;
  void ComponeZona(Superficie& lienzo, int zx, int zy, int zw, int zh) const;

 private:
  friend class Control;
  std::vector<Control*> controles_;
  void ComponeEn(Superficie& lienzo, int x, int y, const Zona* zona) const;
  friend void RestauraVentanas();
  bool visible_ = false;
  bool modal_ = false;
  bool minimizada_ = false;
  bool modoAyuda_ = false;
  friend void SaleModoAyuda(Ventana&);
};

void SaleModoAyuda(Ventana& v);
// La tecla de ayuda (F1 en el escritorio): el tema del control con el foco
// de la ventana que recibe el teclado; si no lo hay, su AlAyuda.
void PideAyudaTecla();
// Una tecla de edición (TeclaIzquierda...) para el control con el foco.
void TeclaEdicion(int codigo);
// Una tecla que no escribe, de cualquier clase: la de ayuda abre la ayuda,
// las de tabulador atrás y volver las ve la ventana, las de función van a
// su AlTeclaEspecial y las demás son de edición (sin foco, también a ella).
void TeclaEspecial(int codigo);

// --------------------------------------------------------------------------
// Imágenes de los recursos

// Imagen de los recursos por su nombre, sobre el color de fondo que ya tenga
// la superficie; si falta, la superficie queda como estaba. Una caja de
// imagen toma además el magenta como transparente y el tamaño de la imagen.
void CargaImagen(Superficie& s, const char* nombre);
void CargaImagen(CajaImagen& c, const char* nombre);
// La imagen sobre negro, leída una sola vez para todo el programa.
const Superficie& ImagenRecurso(const std::string& nombre);
// La puerta de salida de los diálogos (50 × 50).
void PintaPuertaSalir(CajaDibujo& boton);

// --------------------------------------------------------------------------
// Sistema

// Cómo se ve el programa en el escritorio. Lienzo: todas sus ventanas en un
// lienzo a pantalla completa (o ZELORINA_VENTANA), escalado, como el juego.
// VentanasPropias: cada ventana visible es una ventana del sistema, en su
// sitio de la pantalla de verdad y a su tamaño (a una escala entera), sin
// nada detrás (el instalador). AyudaSola: como VentanasPropias, pero a la
// escala que tendría el lienzo del juego en esa pantalla, para que la ayuda
// sola se vea del tamaño que dentro del juego. Sin pantalla no cambia nada:
// se compone el lienzo.
enum class ModoPantalla { Lienzo, VentanasPropias, AyudaSola };

// Arranca la plataforma: el motor sin pantalla si ZELORINA_GUION nombra un
// guion, si no el escritorio. Un guion mal formado termina el programa con
// un mensaje que nombra la línea y estado 2. 'costeLienzo' dice cuánto
// estorba a quien dibuja un lienzo de ancho × alto (0 nada): la escala que
// se elige sola lo evita si puede.
// La escala del lienzo en la pantalla que se ha elegido en el juego (de 1 a
// 8; 0 o fuera de ahí, la que se elige sola). ZELORINA_ESCALA manda sobre
// ella. Vale para el lienzo que se elija después: antes de IniciaPlataforma.
void PonEscalaPreferida(double escala);
double EscalaPreferida();
void IniciaPlataforma(ModoPantalla modo = ModoPantalla::Lienzo,
                      std::function<double(int ancho, int alto)> costeLienzo = {});
void TerminaPlataforma();
bool SinPantalla();

int AnchoPantalla();
int AltoPantalla();
int PuntosPorPulgada();

// Reloj en segundos (virtual sin pantalla).
double Reloj();
// Espera ms en el reloj sin atender eventos del juego; el sistema no juzga
// la ventana colgada. Presenta antes lo dibujado.
void Duerme(int ms);
// Atiende lo pendiente y vuelve con la cola vacía. Sin pantalla, si no había
// nada, el reloj virtual avanza 1 ms: un bucle que solo procese eventos
// también llega a la orden siguiente del guion.
void ProcesaEventos();
// Bloquea hasta un evento, un temporizador o ms_max, y atiende lo pendiente.
void EsperaEventos(int ms_max = 250);
// Pone en pantalla lo dibujado.
void Refresca();

// Reproduce una imagen WAV de memoria sin esperar; corta la que suena.
// Una imagen que no se puede reproducir da silencio.
void ReproduceWav(const void* datos, std::size_t tam);
// Verdadero si lo que se reproduce puede oírse: hay dispositivo de sonido.
// Sin pantalla se cuenta uno que suena en el reloj virtual, salvo con
// ZELORINA_SIN_AUDIO=1, que hace como un escritorio sin él.
bool HayAudio();

// --------------------------------------------------------------------------
// Voz

// Lectura en voz alta, detrás de esta cara estrecha. La que no hace nada no
// está disponible. En el escritorio habla speech-dispatcher (si el servicio
// no responde, no está disponible); sin pantalla, las frases se apuntan en
// orden (FrasesDichas; las órdenes «dicho» y «dichos» del guion) y, con
// ZELORINA_VOZ=ninguna, no hay voz.
class Voz {
 public:
  virtual ~Voz() = default;
  // Verdadero si puede hablar; la primera vez intenta conectar.
  virtual bool Disponible() { return false; }
  // Dice la frase (UTF-8). Con 'corta', calla antes lo que se esté diciendo
  // y lo que espere; sin él, va detrás.
  virtual void Di(std::string_view /*frase*/, bool /*corta*/) {}
  virtual void Calla() {}
};
// La voz del motor en uso (la que no hace nada, sin plataforma).
Voz& LaVoz();
// Sin pantalla: lo que se ha dicho, frase a frase y en orden.
const std::vector<std::string>& FrasesDichas();

// Semilla para el azar: ZELORINA_SEMILLA si está, si no el reloj.
std::uint64_t SemillaAzar();

// Visor de ayuda: comando 15 el índice, 1 un tema por su número.
void AbreAyuda(const std::string& fichero, int comando, int tema);
// Lo que enseña el visor de ayuda abierto (para los volcados de las pruebas):
// -1 sin visor, 0 el contenido, si no el número del tema.
int TemaAyudaAbierto();

// Con IniciaGuion, el final del programa (cierra, fin del guion), que con un
// guion de ZELORINA_GUION sale con exit, se lanza como esta excepción: una
// prueba cuyo guion se acaba antes de tiempo falla en lugar de salir con 0.
struct FinDelPrograma {
  int Estado = 0;
};

// Motor sin pantalla con un guion en memoria, para las pruebas: vuelve con el
// mensaje de error si el guion está mal formado (y entonces no arranca).
// Termina antes lo que hubiera arrancado. El lienzo de ancho × alto se dibuja
// a 'escala' (la de una pantalla de ancho · escala × alto · escala), y así
// salen sus capturas.
std::optional<std::string> IniciaGuion(std::string_view guion, int ancho = 800,
                                       int alto = 600, double escala = 1);

// Lo que vería una persona: las ventanas visibles, de abajo arriba, sobre
// negro y, si se pide, el puntero en la posición del ratón.
void ComponePantalla(Superficie& lienzo, bool conPuntero = true);

// Rectángulo del lienzo, en sus píxeles de verdad.
struct Zona {
  int X = 0, Y = 0, Ancho = 0, Alto = 0;
  bool operator==(const Zona&) const = default;
};
// Pone al día un lienzo que dura (el del escritorio) con lo que ha cambiado
// desde la llamada anterior: dibujos en las imágenes de ventanas y cajas,
// ventanas y controles movidos, mostrados, ocultados o con otro estado. Solo
// se compone lo que cambia, como ComponePantalla sin puntero; devuelve esas
// zonas (el lienzo entero la primera vez, si cambia de tamaño o con 'todo').
std::vector<Zona> ComponeCambios(Superficie& lienzo, bool todo = false);
// Posición del ratón en el lienzo; (-1, -1) antes de que llegue.
void PosicionRaton(int& x, int& y);
// La modal de encima, la que recibe ratón y teclado; nullptr sin ninguna.
Ventana* VentanaModal();
// El puntero que se ve ahora: el del control bajo el ratón (o el que tiene
// el ratón capturado), si no el de su ventana; la flecha si no hay otro.
Puntero PunteroVisible();
// La última imagen WAV que se empezó a reproducir; nullptr si la última no
// se podía reproducir o no ha sonado ninguna.
const void* UltimoSonido();
// Saca las ventanas minimizadas (lo hace el escritorio al volver a ellas).
void RestauraVentanas();

// Llamado por el guion con 'vuelca FICHERO' para que el juego escriba su
// estado (pruebas de principio a fin).
extern std::function<void(const std::string& fichero)> AlVolcarEstado;
// Llamado cuando el guion se acaba o el sistema cierra la mesa.
extern std::function<void()> AlCerrarPrograma;
// Sin pantalla, al acabarse el guion se le piden más órdenes (un trozo de
// guion, con su primera espera contada desde el final del anterior); un texto
// vacío lo acaba de verdad. Entrada generada sobre la marcha.
extern std::function<std::string()> AlAcabarseGuion;
