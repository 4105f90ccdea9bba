// Caja de mensajes estándar: título, icono, texto ajustado a la caja y uno
// de tres juegos de botones.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "plataforma/estandar_interno.h"
#include "plataforma/interno.h"
#include "plataforma/texto.h"

using namespace estandar_interno;

namespace {

constexpr int kMargen = 11, kAnchoBoton = 75, kAltoBoton = 23, kEntreBotones = 6;
constexpr int kAnchoTexto = 400;  // el texto se ajusta a este ancho

// Pinta con bordes suaves lo que cumple 'dentro' (4×4 muestras por píxel).
void Forma(Superficie& s, Color c, const std::function<bool(double, double)>& dentro) {
  for (int y = 0; y < s.Alto(); ++y)
    for (int x = 0; x < s.Ancho(); ++x) {
      // Counts how many of the 16 sample points, at 0.125, 0.375, 0.625 and 0.875 of each pixel,
      // fall inside the shape.
      unsigned n = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) n += dentro(x + (i + 0.5) / 4, y + (j + 0.5) / 4);
      // The count becomes an opacity in the top byte: 8 of 16 gives 127, 16 gives 255. It is
      // joined to c with an OR, so c must come with that byte at zero.
      if (n)
        s.PonPixel(x, y, plataforma_interno::Mezcla(s.Pixel(x, y), ((n * 255 / 16) << 24) | c));
    }
}

void Disco(Superficie& s, double cx, double cy, double r, Color c) {
  Forma(s, c, [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
}

void Signo(Superficie& s, const char* texto, Color c, double puntos, int dy = 0) {
  Fuente f{"Arial", puntos, true, false};
  int w = Superficie::AnchoTexto(texto, f), h = Superficie::AltoTexto(f);
  s.Texto((s.Ancho() - w) / 2, (s.Alto() - h) / 2 + dy, texto, f, c);
}

}  // namespace

Superficie DibujoIcono(IconoMensaje icono) {
  Superficie s(32, 32, Gris);
  s.Limpia();
  switch (icono) {
    case IconoMensaje::Ninguno: break;
    case IconoMensaje::Informacion:
    case IconoMensaje::Pregunta:
      // Drawn from back to front: a shadow shifted half a pixel, a black disc and a white one with
      // a radius 1 smaller, which leaves the black as an outline.
      Disco(s, 16.5, 16.5, 14.5, GrisOscuro);
      Disco(s, 16, 16, 14.5, Negro);
      Disco(s, 16, 16, 13.5, Blanco);
      Signo(s, icono == IconoMensaje::Informacion ? "i" : "?", ColorRGB(0, 0, 192), 17);
      break;
    case IconoMensaje::Exclamacion: {
      auto triangulo = [](double m) {
        return [m](double x, double y) {
          // Vértices (16, 2), (2, 29) y (30, 29), encogidos m píxeles.
          return y <= 29 - m && y >= 2 + m * 2.2 && std::abs(x - 16) <= (y - 2) * 14 / 27 - m;
        };
      };
      // The whole triangle goes first in black. The yellow one, shrunk by 1.3, covers all but its
      // edge.
      Forma(s, Negro, triangulo(0));
      Forma(s, ColorRGB(255, 255, 0), triangulo(1.3));
      Signo(s, "!", Negro, 15, 3);
      break;
    }
    case IconoMensaje::Critico: {
      Disco(s, 16.5, 16.5, 14.5, GrisOscuro);
      Disco(s, 16, 16, 14.5, ColorRGB(128, 0, 0));
      Disco(s, 16, 16, 13.5, ColorRGB(224, 0, 0));
      Forma(s, Blanco, [](double x, double y) {
        // a is zero along one diagonal and b along the other, so each one up to 2.6 gives a band,
        // and the limit of 7 cuts the arms: (20, 20) has a = 0 and is inside.
        double a = std::abs((x - 16) - (y - 16)), b = std::abs((x - 16) + (y - 16));
        return std::max(std::abs(x - 16), std::abs(y - 16)) <= 7 && (a <= 2.6 || b <= 2.6);
      });
      break;
    }
  }
  return s;
}

Respuesta MensajeEstandar(const std::string& titulo, const std::string& texto,
                          BotonesMensaje botones, IconoMensaje icono) {
  struct Opcion {
    const char* texto;
    char atajo;
    Respuesta respuesta;
  };
  std::vector<Opcion> opciones;
  // The answer that Escape stands for. It is also the initial value of r, so it is returned if the
  // box closes without a button being pressed.
  Respuesta escape = Respuesta::Aceptar;
  switch (botones) {
    case BotonesMensaje::Aceptar: opciones = {{"Aceptar", 0, Respuesta::Aceptar}}; break;
    case BotonesMensaje::AceptarCancelar:
      opciones = {{"Aceptar", 0, Respuesta::Aceptar}, {"Cancelar", 0, Respuesta::Cancelar}};
      escape = Respuesta::Cancelar;
      break;
    case BotonesMensaje::AnularReintentarOmitir:
      opciones = {{"Anular", 'a', Respuesta::Anular},
                  {"Reintentar", 'r', Respuesta::Reintentar},
                  {"Omitir", 'o', Respuesta::Omitir}};
      // Escape se rinde, como Anular.
      escape = Respuesta::Anular;
      break;
  }

  VentanaDialogo v;
  v.Nombre = "MensajeEstandar";
  v.Titulo = titulo;
  const bool conIcono = icono != IconoMensaje::Ninguno;
  // Wrapped here just to measure. The widest resulting line sets the text width, so a short
  // message gets a narrow box.
  std::vector<std::string> lineas = PartirLineas(texto, LetraEstandar, kAnchoTexto);
  int anchoTexto = 0;
  for (const std::string& l : lineas)
    anchoTexto = std::max(anchoTexto, Superficie::AnchoTexto(l, LetraEstandar));
  const int altoTexto = static_cast<int>(lineas.size()) * Superficie::AltoTexto(LetraEstandar);
  const int n = static_cast<int>(opciones.size());
  // Three buttons take 3 * 75 + 2 * 6 = 237 pixels.
  const int anchoBotones = n * kAnchoBoton + (n - 1) * kEntreBotones;
  const int xTexto = conIcono ? kMargen + 32 + 14 : kMargen + 4;
  // Text lower than the icon is centred on it: 13 high gives 11 + (32 - 13) / 2 = 20. Taller text
  // starts near the top margin.
  const int yTexto = conIcono && altoTexto < 32 ? kMargen + (32 - altoTexto) / 2 : kMargen + 2;
  const int anchoTitulo =
      Superficie::AnchoTexto(titulo, Fuente{"MS Sans Serif", 8, true, false}) + 24;
  // The widest of text, buttons and title decides, with 120 as the minimum, so neither the row of
  // buttons nor the caption is cut.
  const int ancho = std::max({xTexto + anchoTexto + kMargen + 4, anchoBotones + 2 * kMargen,
                              anchoTitulo, 120});
  // Buttons go 14 pixels below whichever ends lower, the text or the icon.
  const int yBotones = std::max(yTexto + altoTexto, conIcono ? kMargen + 32 : 0) + 14;
  // Titulo is already set, as the frame is painted in this call. Centra comes after, when the size
  // is known.
  v.PonTamanoCliente(ancho, yBotones + kAltoBoton + kMargen);
  v.Centra();

  CajaImagen imagen(v);
  imagen.Nombre = "Icono";
  imagen.Visible = conIcono;
  imagen.Imagen = DibujoIcono(icono);
  v.Coloca(imagen, kMargen, kMargen, 32, 32);
  Etiqueta etiqueta(v);
  etiqueta.Nombre = "Texto";
  etiqueta.Texto = texto;
  etiqueta.Letra = LetraEstandar;
  v.Coloca(etiqueta, xTexto, yTexto, anchoTexto + 1, altoTexto);

  Respuesta r = escape;
  // Owns the buttons until the function ends, since OrdenTab, Cancelacion, Predeterminado and Foco
  // hold plain pointers to them during MuestraModal.
  std::vector<std::unique_ptr<Boton>> bs;
  int x = (ancho - anchoBotones) / 2;
  for (const Opcion& o : opciones) {
    auto b = std::make_unique<Boton>(v);
    b->Nombre = o.texto;
    b->Texto = o.texto;
    b->Atajo = o.atajo;
    const Respuesta resp = o.respuesta;
    // resp is captured by value because it ends with each turn of the loop. r and v outlive the
    // modal call, so references to them are enough.
    b->AlClic = [&r, &v, resp] {
      r = resp;
      v.Cierra();
    };
    v.Coloca(*b, x, yBotones, kAnchoBoton, kAltoBoton);
    x += kAnchoBoton + kEntreBotones;
    v.OrdenTab.push_back(b.get());
    // Escape presses this button. With a single "Aceptar" it is that one, so the box can still be
    // closed from the keyboard.
    if (o.respuesta == escape) v.Cancelacion = b.get();
    bs.push_back(std::move(b));
  }
  // The first option is the one Enter presses. opciones must not be empty, or front() has nothing
  // to return.
  v.Predeterminado = bs.front().get();
  v.Foco = bs.front().get();
  // La caja lleva su propio puntero, también con el reloj de arena puesto.
  const TipoPuntero antes = PunteroPantalla();
  PonPunteroPantalla(TipoPuntero::Defecto);
  v.MuestraModal();
  // Put back once the modal call has returned, so a caller that was showing an hourglass finds it
  // again.
  PonPunteroPantalla(antes);
  return r;
}
