// Rótulo de pistas: el temporizador de un segundo lo coloca y lo enseña.
#include "mesa/logica/pistas.h"

#include "core/estado.h"
#include "mesa/interaccion.h"
#include "mesa/mesa.h"

namespace {

const Fuente LetraPistas{"MS Sans Serif", 8.25, false, false};

void OcultaRotulo() {
  CajaDibujo& r = LaMesa().Pic_RotuloPistas;
  if (!r.Visible) return;
  r.Oculta();
  RefrescaMesa();
}

void VenceTemporizador() {
  RotuloPista p = VencePistas([](const std::string& t) {
    return Superficie::AnchoTexto(t, LetraPistas);
  });
  if (!p.Prepara) return;
  CajaDibujo& r = LaMesa().Pic_RotuloPistas;
  r.Mueve(p.X, p.Y, p.Ancho, 17);
  r.Imagen.Limpia();
  r.Imagen.Texto(0, 3, p.Texto, LetraPistas, ColorRGB(0, 0, 0));
  if (p.Muestra) {
    r.Muestra();
    r.TraeAlFrente();
  }
  RefrescaMesa();
}

}  // namespace

void OcultaPista() {
  OlvidaPista();
  OcultaRotulo();
}

void ConectaPistas(Mesa& m) {
  for (int i = 1; i <= 6; ++i) {
    CajaDibujo& b = m.Pic_Boton[i];
    b.AlMover = [i, &b](int, int x, int y) {
      if (PunteroSobrePista(i, b.X, b.Y, x, y)) OcultaRotulo();
    };
  }
  // Los demás controles de la mesa (la lista de la grabadora, el botón de
  // continuar, las flechas) son mesa para las pistas: al pasar a ellos el
  // rótulo se va. La ficha arrastrada ya lleva el movimiento a la mesa, y las
  // teclas de la grabadora tienen sus propias pistas.
  for (Control* k : m.Controles())
    if (!k->AlMover && k != &m.Pic_Grabadora) k->AlMover = [](int, int, int) { OcultaPista(); };
  m.Pic_RotuloPistas.Imagen.PonColorFondo(ColorRGB(255, 255, 192));
  m.Tim_Pistas.Intervalo = 1000;
  m.Tim_Pistas.AlVencer = VenceTemporizador;
  m.Tim_Pistas.Activo = true;
}
