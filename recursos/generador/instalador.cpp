// Dibujo del diálogo de carpetas del instalador: un ordenador con disquetes
// sobre el verde azulado del panel.
#include "recursos/generador/comun.h"

namespace {

const Rgba kPanel = Col(0, 128, 128);
const Rgba kPerfil = Col(24, 26, 28);
const Rgba kCrema = Col(218, 210, 186);

// Vertical ramp that ignores x. The clamp holds arriba above y0 and abajo below y1, so shapes may
// stick out of the range; y0 and y1 must differ because their difference is the divisor. With 58
// and 77, y = 67.5 gives an even mix.
Pintura Degradado(Rgba arriba, Rgba abajo, float y0, float y1) {
  return [=](float, float y) { return Mezcla(arriba, abajo, Limita((y - y0) / (y1 - y0))); };
}

// Each part is built upright around (cx, cy) and then turned about that same centre by r, so the
// pieces stay assembled at whatever giro. The gradients are not turned: they follow the canvas y.
void PintaDisquete(Lienzo& l, float cx, float cy, float giro, Rgba cuerpo) {
  const float m = 12.5f;
  auto r = [&](Sdf s) { return Rota(s, cx, cy, giro); };
  Sdf disco = r(Caja(cx - m, cy - m, cx + m, cy + m, 1.6f));
  l.Sombra(disco, 1.6f, 1.8f, 1.6f, 0.5f);
  // The dark shape, 0.8 larger, goes first; the body painted over it leaves only a thin rim as
  // outline.
  l.Pinta(Engorda(disco, 0.8f), kPerfil);
  l.Pinta(disco, Degradado(Aclara(cuerpo, 0.25f), Oscurece(cuerpo, 0.2f), cy - m, cy + m));
  // Chapa metálica arriba con su ventana.
  Sdf chapa = r(Caja(cx - 6.5f, cy - m, cx + 6.5f, cy - 4, 0.6f));
  l.Pinta(chapa, Degradado(Col(226, 228, 232), Col(150, 152, 158), cy - m, cy - 4));
  l.Pinta(r(Caja(cx + 1, cy - m + 1.6f, cx + 4.2f, cy - 5.6f, 0.4f)), Col(60, 62, 66));
  // Etiqueta abajo, con dos renglones.
  l.Pinta(r(Caja(cx - 9, cy - 1, cx + 9, cy + m - 0.5f, 0.8f)), Col(246, 244, 236));
  for (float y : {cy + 3.5f, cy + 7.5f}) l.Pinta(r(Caja(cx - 7, y, cx + 7, y + 0.9f)), Col(70, 90, 160));
}

}  // namespace

Imagen DibujaInstalador() {
  // Layers go from back to front: the monitor, painted last, hides the top of the foot (y 52 to
  // 54), and the foot overlaps the case by one pixel.
  Lienzo l(94, 106, kPanel);
  // Unidad central y su ranura de disquete.
  Sdf caja = Caja(7, 58, 87, 77, 2.5f);
  l.Sombra(caja, 2, 2.5f, 2, 0.45f);
  l.Pinta(Engorda(caja, 0.9f), kPerfil);
  l.Pinta(caja, Degradado(Aclara(kCrema, 0.25f), Oscurece(kCrema, 0.18f), 58, 77));
  l.Pinta(Caja(50, 64.5f, 79, 67.5f, 1), Col(60, 58, 52));
  l.Pinta(Caja(50, 67.5f, 79, 68.3f), Col(250, 248, 240, 0.8f));
  l.Pinta(Circulo(14, 71, 1.6f), Col(40, 200, 70));
  l.Pinta(Caja(20, 70, 36, 71.2f), Col(150, 144, 126));
  // Pie y monitor.
  l.Pinta(Caja(38, 52, 56, 59, 1), Oscurece(kCrema, 0.25f));
  Sdf monitor = Caja(12, 4, 82, 54, 4);
  l.Sombra(monitor, 2, 2.5f, 2, 0.45f);
  l.Pinta(Engorda(monitor, 0.9f), kPerfil);
  l.Pinta(monitor, Degradado(Aclara(kCrema, 0.3f), Oscurece(kCrema, 0.15f), 4, 54));
  Sdf pantalla = Caja(19, 10, 75, 46, 3);
  l.Pinta(Engorda(pantalla, 1), Oscurece(kCrema, 0.45f));
  l.Pinta(pantalla, Degradado(Col(20, 60, 120), Col(6, 20, 52), 10, 46));
  // En la pantalla, una ficha blanca 6-3 tumbada.
  Sdf ficha = Caja(31, 21, 63, 36, 2);
  l.Pinta(Engorda(ficha, 0.8f), Col(10, 10, 20));
  l.Pinta(ficha, Degradado(Col(255, 255, 250), Col(214, 212, 200), 21, 36));
  l.Pinta(Caja(46.6f, 22.5f, 47.4f, 34.5f), Col(90, 90, 90));
  for (float x : {35.0f, 42.0f})
    for (float y : {24.5f, 28.5f, 32.5f}) l.Pinta(Circulo(x, y, 1.5f), Col(20, 20, 20));
  // Diagonal of three pips: (51.5, 24.5), (55, 28.5) and (58.5, 32.5), on the same rows as the
  // six.
  for (int k = 0; k < 3; ++k) l.Pinta(Circulo(51.5f + k * 3.5f, 24.5f + k * 4, 1.5f), Col(20, 20, 20));
  // Brillo del cristal.
  l.Pinta(Poligono({{21, 12}, {46, 12}, {21, 30}}), Col(255, 255, 255, 0.10f));
  l.Pinta(Circulo(76, 50, 1.3f), Col(40, 200, 70));
  // Tres disquetes abiertos en abanico delante.
  PintaDisquete(l, 22, 90, -14, Col(40, 70, 170));
  PintaDisquete(l, 72, 90, 13, Col(170, 40, 40));
  // The middle disk comes last so that it lies over the inner corners of the other two.
  PintaDisquete(l, 47, 92, 2, Col(44, 44, 48));
  return l.Reduce();
}
