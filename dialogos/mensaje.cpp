#include "dialogos/mensaje.h"

#include <memory>

#include "core/estado.h"
#include "dialogos/cursor.h"
#include "dialogos/sonido.h"
#include "mesa/mesa.h"
#include "plataforma/plataforma.h"
#include "recursos/recursos.h"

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

void CargaImagen(CajaImagen& c, const char* nombre) {
  if (const Recurso* r = BuscaRecurso("IMAGEN", nombre))
    c.Imagen.CargaPng(r->Datos, r->Tam);
  c.ConTransparente = true;
  c.Transparente = ColorRGB(255, 0, 255);
}

void FlechaEnMesa() {
  if (MesaCreada()) LaMesa().Cursor = Puntero::Estandar(TipoPuntero::Flecha);
}

CajaMensajes::CajaMensajes(const std::string& titulo, const std::string& texto,
                           int lineas, int tipo)
    : tipo_(tipo) {
  Nombre = "mensajes";
  FlechaEnMesa();
  const int W = 400, H = 16 * lineas + 125;
  Mueve(0, 0, W, H);
  Centra();
  Imagen.PonColorFondo(Gris);
  Imagen.Limpia();
  Imagen.Linea(1, 1, W - 1, 1, Blanco, 2);
  Imagen.Linea(1, 1, 1, H - 1, Blanco, 2);
  Imagen.Linea(W - 1, H - 1, W - 1, 1, GrisOscuro, 2);
  Imagen.Linea(W - 1, H - 1, 1, H - 1, GrisOscuro, 2);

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
    // Los errores del fichero de ajustes salen antes de cargar la mesa: la
    // puerta se toma entonces de los recursos, no de la hoja de la mesa.
    if (MesaCreada()) {
      Pic_BotSalir.Imagen.Copia(0, 0, 50, 50, LaMesa().Pic_BmpSalir, 0, 0);
    } else if (const Recurso* r = BuscaRecurso("IMAGEN", "Pic_BmpSalir")) {
      Superficie puerta;
      if (puerta.CargaPng(r->Datos, r->Tam))
        Pic_BotSalir.Imagen.Copia(0, 0, 50, 50, puerta, 0, 0);
    }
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
  // La caja ve todas las teclas: cierra la información y acepta la pregunta.
  AlTecla = [this](int) {
    if (tipo_ == 1) {
      Cierra();
      FlechaEnMesa();
    } else {
      Contesta(true);
    }
    return true;
  };
  // Cerrada desde fuera (el sistema): como una tecla.
  AlCerrarSistema = [this] { AlTecla(27); };
}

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
  Juego.RespuestaSi = si;
  Cierra();
}

}  // namespace

void Mensaje(const std::string& titulo, const std::string& texto, int lineas,
             int tipo) {
  if (abierta) abierta->Cierra();
  auto caja = std::make_unique<CajaMensajes>(titulo, texto, lineas, tipo);
  abierta = caja.get();
  caja->MuestraModal();
  if (abierta == caja.get()) abierta = nullptr;
}

Ventana* CajaMensaje() { return abierta; }
