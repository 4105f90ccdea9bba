#include "dialogos/mensaje.h"

#include <memory>

#include "core/estado.h"
#include "core/presentacion.h"
#include "dialogos/cursor.h"
#include "dialogos/marco.h"
#include "dialogos/sonido.h"
#include "dialogos/voz.h"
#include "mesa/logica/locucion.h"
#include "plataforma/plataforma.h"

namespace {

const Color Gris = ColorRGB(192, 192, 192);
const Color GrisOscuro = ColorRGB(128, 128, 128);
const Color Blanco = ColorRGB(255, 255, 255);

class CajaMensajes : public Ventana {
 public:
  CajaMensajes(const std::string& titulo, const std::string& texto, int lineas,
               int tipo);

  CajaTexto Tex_Titulo{*this};
  CajaTexto Tex_Mensaje{*this};
  CajaDibujo Pic_BotSalir{*this};
  CajaImagen Pic_Si{*this};
  CajaImagen Pic_No{*this};

 private:
  void MarcoHundido(const Control& c);
  void Contesta(bool si);
  int tipo_;
  bool contestada_ = false;
};

// La caja abierta. Solo hay una: otra llamada cierra la anterior, cuyo
// objeto sigue vivo hasta que vuelve su propia espera modal.
CajaMensajes* abierta = nullptr;

CajaMensajes::CajaMensajes(const std::string& titulo, const std::string& texto,
                           int lineas, int tipo)
    : tipo_(tipo) {
  Nombre = "mensajes";
  Pres->PunteroBajoDialogo(PunteroMesa::Flecha);
  const int W = 400, H = 16 * lineas + 125;
  Mueve(0, 0, W, H);
  Centra();
  Imagen.PonColorFondo(Gris);
  Imagen.Limpia();
  DibujaMarcoRealzado(Imagen, W, H);

  for (CajaTexto* t : {&Tex_Titulo, &Tex_Mensaje}) {
    t->SoloLectura = true;
    t->TomaFoco = false;
    t->ColorFondo = Gris;
  }
  Tex_Titulo.Nombre = "Tex_Titulo";
  Tex_Titulo.Letra = Fuente{"MS Sans Serif", 12.0, true, false};
  Tex_Titulo.ColorTexto = ColorRGB(0, 0, 128);
  Tex_Titulo.Mueve(20, 15, 365, 20);
  Tex_Titulo.PonTexto(titulo);
  Tex_Mensaje.Nombre = "Tex_Mensaje";
  Tex_Mensaje.VariasLineas = true;
  Tex_Mensaje.Letra = Fuente{"MS Sans Serif", 9.75, false, false};
  Tex_Mensaje.ColorTexto = 0;
  Tex_Mensaje.Mueve(20, 50, 365, 16 * lineas + 3);
  Tex_Mensaje.PonTexto(texto);
  MarcoHundido(Tex_Titulo);
  MarcoHundido(Tex_Mensaje);

  const int yb = Tex_Mensaje.Y + Tex_Mensaje.Alto + 15;
  Pic_BotSalir.Nombre = "Pic_BotSalir";
  Pic_Si.Nombre = "Pic_Si";
  Pic_No.Nombre = "Pic_No";
  Pic_BotSalir.Oculta();
  Pic_Si.Oculta();
  Pic_No.Oculta();
  if (tipo == 1) {
    Pic_BotSalir.Mueve(337, yb, 50, 50);
    PintaPuertaSalir(Pic_BotSalir);
    Pic_BotSalir.Muestra();
    PonCursor(Pic_BotSalir, "ManoIndice");
    Pic_BotSalir.AlPulsar = [this](int, int, int) {
      TocaSonido(5);
      Cierra();
    };
  } else {
    Juego.RespuestaSi = false;
    CargaImagen(Pic_Si, "Pic_Si");
    CargaImagen(Pic_No, "Pic_No");
    Pic_Si.Mueve(100, yb, 50, 50);
    Pic_No.Mueve(250, yb, 50, 50);
    Pic_Si.Muestra();
    Pic_No.Muestra();
    PonCursor(Pic_Si, "ManoIndice");
    PonCursor(Pic_No, "ManoIndice");
    Pic_Si.AlClic = [this] { Contesta(true); };
    Pic_No.AlClic = [this] { Contesta(false); };
  }
  // La caja ve todas las teclas: cierra la información y acepta la pregunta,
  // salvo Escape, que en una pregunta dice que no (lo que no tira nada, como
  // cancela Escape en cualquier escritorio). Las que no escriben (mayúsculas
  // y tabulador) no contestan nada.
  AlTecla = [this](int codigo) {
    if (codigo < 0) return true;
    if (tipo_ == 1) {
      Cierra();
      Pres->PunteroBajoDialogo(PunteroMesa::Flecha);
    } else {
      Contesta(codigo != 27);
    }
    return true;
  };
  // Cerrada desde fuera (el sistema): como Escape.
  AlCerrarSistema = [this] { AlTecla(27); };
}

// Draws on the window, just outside the control, dark above and to the left and white below and to
// the right. For the title, at (20, 15) and 365 × 20, the frame goes from x = 14 to 385 and from y
// = 14 to 35.
void CajaMensajes::MarcoHundido(const Control& c) {
  const int L = c.X, T = c.Y, w = c.Ancho, h = c.Alto;
  Imagen.Linea(L - 6, T - 1, L + w, T - 1, GrisOscuro);
  Imagen.Linea(L - 6, T - 1, L - 6, T + h, GrisOscuro);
  Imagen.Linea(L + w, T + h, L + w, T, Blanco);
  Imagen.Linea(L + w, T + h, L - 5, T + h, Blanco);
}

void CajaMensajes::Contesta(bool si) {
  // El sonido atiende eventos: una segunda respuesta llegaría aquí dentro.
  if (contestada_) return;
  contestada_ = true;
  TocaSonido(9);
  // Written after the sound and its events, right before closing, so nothing handled meanwhile can
  // replace this answer.
  Juego.RespuestaSi = si;
  Cierra();
}

}  // namespace

void Mensaje(const std::string& titulo, const std::string& texto, int lineas,
             int tipo) {
  if (abierta) abierta->Cierra();
  auto caja = std::make_unique<CajaMensajes>(titulo, texto, lineas, tipo);
  abierta = caja.get();
  // También si la espera sale por una excepción: la caja muere con ella.
  struct Olvida {
    CajaMensajes* caja;
    ~Olvida() {
      if (abierta == caja) abierta = nullptr;
    }
  } olvida{caja.get()};
  Di(FraseMensaje(titulo, texto, tipo));
  caja->MuestraModal();
  Pres->PunteroTrasDialogo();
}

Ventana* CajaMensaje() { return abierta; }
