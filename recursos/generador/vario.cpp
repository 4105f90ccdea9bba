// Pic_BmpVario: iconos de la botonera con sus máscaras, la grabadora y sus
// teclas, la cara de Continuar y los mandos de la ventana de opciones.
#include <cmath>

#include "recursos/generador/comun.h"

namespace {
using P = std::vector<std::pair<float, float>>;
// Outline colour. The larger shape is painted in it first and the fill goes on top, so only a thin
// rim stays visible. Swapping the two would bury the fill.
const Rgba Perfil = Col(30, 26, 28);

// Relleno con luz de arriba a la izquierda sobre un color base.
Pintura Luz(Rgba c, float x0, float y0, float x1, float y1, float fuerza = 0.35f) {
  // The lambda captures by value because the paint is used after Luz has returned.
  return [=](float x, float y) {
    // Mean of the horizontal and vertical progress across the box. In a box from 0 to 20, point
    // (0,0) gives 0, (20,0) gives 0.5 and (20,20) gives 1. The box needs some width and height,
    // since both are divisors.
    float t = Limita(((x - x0) / (x1 - x0) + (y - y0) / (y1 - y0)) / 2);
    // Both branches reach zero strength at t = 0.5, so there is no step where they meet. With
    // fuerza 0.4, t = 0.25 lightens by 0.2 and t = 1 darkens by 0.4.
    return t < 0.5f ? Aclara(c, fuerza * (0.5f - t) * 2) : Oscurece(c, fuerza * (t - 0.5f) * 2);
  };
}

Imagen IconoInfo() {
  Lienzo l(39, 50);
  Sdf caja = Caja(3, 8, 36, 42, 5);
  l.Sombra(caja, 1.5f, 1.5f, 1.5f, 0.45f);
  l.Pinta(caja, Perfil);
  // The fill is shrunk by one unit, so here the outline lies inside the box instead of around it.
  l.Pinta(Engorda(caja, -1), Luz(Col(40, 96, 210), 3, 8, 36, 42, 0.45f));
  l.Pinta(Caja(5, 10, 34, 22, 4), Col(255, 255, 255, 0.16f));
  // La i: punto y tronco con pie.
  l.Pinta(Circulo(19.5f, 15.5f, 3.1f), Col(255, 255, 255));
  l.Pinta(Union({Caja(16.5f, 21, 22.5f, 37, 1), Caja(14, 34.5f, 25, 37.5f, 1), Caja(14.5f, 21, 22.5f, 23.5f, 1)}),
          Col(255, 255, 255));
  return l.Reduce();
}

Imagen IconoBandera() {
  Lienzo l(50, 50);
  const float x0 = 13, y0 = 7, w = 32, h = 22;
  // Nine tenths of a sine period. At u = 0.25 the cloth hangs about 2.57 units lower, at u = 1
  // about 1.53 higher.
  auto onda = [](float u) { return 2.6f * std::sin(u * 6.2832f * 0.9f); };
  // Hand-made distance function: negative inside the cloth, zero on its edge, positive outside.
  // Multiplying by w and h brings it back to canvas units, which the shadow and the outline rely
  // on. At the middle, u = v = 0.5, it gives max(-16, -11) = -11.
  Sdf tela = [=](float x, float y) {
    float u = (x - x0) / w;
    // The wave takes the clamped u but the edge test below takes the raw one: past the sides the
    // wave keeps its end value and the point still counts as outside.
    float v = (y - y0 - onda(Limita(u))) / h;
    return std::max(std::max(-u, u - 1) * w, std::max(-v, v - 1) * h);
  };
  l.Sombra(tela, 2, 2, 1.5f, 0.4f);
  l.Pinta(Engorda(tela, 0.9f), Perfil);
  l.Pinta(tela, [=](float x, float y) {
    float u = Limita((x - x0) / w);
    // v stops just short of 1 so that floor(v * 4) is at most 3. A value of 4 would start a fifth
    // row of the opposite colour along the bottom edge.
    float v = Limita((y - y0 - onda(u)) / h, 0, 0.999f);
    // Column plus row gives the chequered pattern by parity. u = 0.4 and v = 0.3 give 2 + 1 = 3,
    // odd, so a dark square.
    int k = static_cast<int>(std::floor(u * 6)) + static_cast<int>(std::floor(v * 4));
    Rgba c = (k % 2) ? Col(28, 28, 30) : Col(250, 250, 248);
    // Cosine of the same phase as onda, that is, the slope of the wave. Folds going down to the
    // right are lightened and the others darkened; change both factors together or the light
    // drifts off the folds.
    float pend = std::cos(u * 6.2832f * 0.9f);
    return pend > 0 ? Aclara(c, 0.12f * pend) : Oscurece(c, -0.3f * pend);
  });
  // Mástil con pomo.
  Sdf mastil = Caja(10, 5, 13.2f, 47, 1.2f);
  // The pole goes after the cloth to cover its left edge: the cloth starts at x = 13 and the pole
  // reaches 13.2.
  l.Sombra(mastil, 1.5f, 1.5f, 1.2f, 0.4f);
  l.Pinta(Engorda(mastil, 0.8f), Perfil);
  l.Pinta(mastil, [](float x, float) { return Mezcla(Col(230, 220, 200), Col(120, 96, 60), Limita((x - 10) / 3.2f)); });
  l.Pinta(Circulo(11.6f, 4.5f, 3.0f), Perfil);
  l.Pinta(Circulo(11.6f, 4.5f, 2.2f), [](float x, float y) {
    return Mezcla(Col(255, 240, 170), Col(190, 140, 40), Limita(std::hypot(x - 10.8f, y - 3.7f) / 3));
  });
  return l.Reduce();
}

Imagen IconoSalvavidas() {
  Lienzo l(50, 39);
  const float cx = 25, cy = 19.5f, ro = 17.5f, ri = 8.0f;
  Sdf aro = Resta(Circulo(cx, cy, ro), Circulo(cx, cy, ri));
  l.Sombra(aro, 1.5f, 1.5f, 1.5f, 0.45f);
  l.Pinta(Engorda(aro, 0.9f), Perfil);
  l.Pinta(aro, [=](float x, float y) {
    // Degrees, with 360 added so the value is positive: the cast below truncates towards zero and
    // % keeps the sign. The extra 22.5 turns the bands. A point straight to the right gives 382.5
    // / 90 = 4, sector 0, red.
    float ang = std::atan2(y - cy, x - cx) * 57.2958f + 360 + 22.5f;
    int sector = static_cast<int>(ang / 90) % 4;
    Rgba c = sector % 2 ? Col(250, 250, 250) : Col(222, 40, 36);
    // Volumen de toro: luz según la posición en la sección del aro.
    float r = std::hypot(x - cx, y - cy);
    // Position across the ring: -1 on the inner edge, 0 at radius 12.75 and 1 on the outer edge.
    float s = (r - (ro + ri) / 2) / ((ro - ri) / 2);
    // Light falls from the inner edge to the outer one and from top left to bottom right. The
    // outer edge at bottom right gets about -0.99, darkened by about 0.5.
    float luz = -0.5f * s - 0.35f * ((x - cx) + (y - cy)) / ro;
    return luz > 0 ? Aclara(c, 0.45f * luz) : Oscurece(c, -0.5f * luz);
  });
  // Cuerda alrededor.
  for (int k = 0; k < 4; ++k) {
    // Ties at 45, 135, 225 and 315 degrees, on the middle radius of the ring. Each capsule runs
    // along the tangent, 3 units to either side of that point.
    float a = (k * 90 + 45) * 3.14159f / 180;
    float x = cx + std::cos(a) * (ro + ri) / 2, y = cy + std::sin(a) * (ro + ri) / 2;
    l.Pinta(Capsula(x - std::sin(a) * 3, y + std::cos(a) * 3, x + std::sin(a) * 3, y - std::cos(a) * 3, 0.9f),
            Col(210, 190, 140));
  }
  Sdf letrero = Caja(11, 14, 39, 25.5f, 2.5f);
  l.Pinta(Engorda(letrero, 0.8f), Perfil);
  l.Pinta(letrero, Col(255, 250, 235));
  l.Texto("SOS", "Sans-Bold", 10.5f, 25.2f, 13.0f, Col(20, 50, 150), 1);
  return l.Reduce();
}

// La libreta lleva encima los totales de la partida: hoja limpia, con la
// espiral arriba del todo para no pisar las cifras.
Imagen IconoLibreta() {
  Lienzo l(39, 50);
  Sdf hoja = Caja(3.5f, 4.5f, 35.5f, 47.5f, 2);
  l.Sombra(hoja, 1.5f, 1.5f, 1.5f, 0.45f);
  l.Pinta(Engorda(hoja, 0.9f), Perfil);
  l.Pinta(hoja, Luz(Col(252, 252, 244), 3, 4, 36, 48, 0.10f));
  // Seven lines, from 15 to 45. They start below the holes, and the red margin is painted
  // afterwards so that it crosses over them.
  for (float y = 15; y < 46; y += 5.0f) l.Pinta(Caja(5, y, 34, y + 0.6f), Col(196, 214, 240));
  l.Pinta(Caja(8, 8, 8.7f, 47), Col(236, 150, 150));
  for (int k = 0; k < 6; ++k) {
    // From 7.5 to 31.5, which centres the six rings on the sheet, whose middle is x = 19.5.
    float x = 7.5f + k * 4.8f;
    l.Pinta(Circulo(x, 7.6f, 1.1f), Col(60, 60, 70));
    l.Pinta(Arco(x, 4.8f, 2.6f, 180, 360, 1.4f), Col(70, 70, 80));
    l.Pinta(Arco(x - 0.3f, 4.6f, 2.6f, 200, 300, 0.6f), Col(230, 230, 240));
  }
  return l.Reduce();
}

Imagen IconoLista() {
  Lienzo l(50, 39);
  Sdf hoja = Caja(3, 3, 34, 36, 2);
  l.Sombra(hoja, 1.5f, 1.5f, 1.5f, 0.45f);
  l.Pinta(Engorda(hoja, 0.9f), Perfil);
  l.Pinta(hoja, Luz(Col(252, 252, 246), 3, 3, 34, 36, 0.12f));
  for (int k = 0; k < 3; ++k) {
    float y = 7 + k * 10;
    Sdf c = Caja(6, y, 13, y + 7, 1);
    l.Pinta(Engorda(c, 0.7f), Col(70, 70, 90));
    l.Pinta(c, Col(255, 255, 255));
    l.Pinta(Caja(16, y + 3, 31, y + 4.2f, 0.5f), Col(110, 110, 130));
    // The middle row keeps its box empty.
    if (k != 1)
      l.Pinta(Union(Capsula(7.3f, y + 3.6f, 9.4f, y + 5.8f, 0.9f), Capsula(9.4f, y + 5.8f, 13.5f, y - 0.2f, 0.9f)),
              Col(20, 150, 40));
  }
  // Pluma en diagonal.
  float ax = 47, ay = 5, bx = 28, by = 30;
  Sdf cuerpo = Capsula(ax, ay, bx + 3.5f, by - 4.6f, 2.6f);
  Sdf punta = Poligono({{bx + 4.6f, by - 7.0f}, {bx + 1.6f, by - 3.0f}, {bx, by}, {bx + 0.6f, by - 1.0f}});
  // Body and nib are joined in one shape so that the shadow and the outline go round both without
  // a seam. The nib polygon is repeated below for its own colour, so the two copies must match.
  Sdf pluma = Union(cuerpo, Engorda(Poligono({{bx + 5.6f, by - 6.4f}, {bx + 1.8f, by - 2.4f}, {bx - 0.2f, by + 0.2f}}), 0.8f));
  (void)punta;
  l.Sombra(pluma, 1.5f, 1.5f, 1.3f, 0.45f);
  l.Pinta(Engorda(pluma, 0.9f), Perfil);
  l.Pinta(Engorda(Poligono({{bx + 5.6f, by - 6.4f}, {bx + 1.8f, by - 2.4f}, {bx - 0.2f, by + 0.2f}}), 0.8f),
          Col(205, 170, 80));
  l.Pinta(cuerpo, [=](float x, float y) {
    float d = ((x - ax) * 0.8f + (y - ay) * 0.6f);
    (void)d;
    // Dot product with the unit vector across the pen, so its sign tells the side: positive,
    // towards bottom right, takes the dark blue.
    float lado = (x - ax) * 0.79f + (y - ay) * 0.61f;  // distancia lateral
    return lado > 0 ? Col(30, 70, 160) : Col(70, 120, 220);
  });
  l.Pinta(Caja(0, 0, 0, 0), Col(0, 0, 0, 0));
  return l.Reduce();
}

// Grabadora: cuerpo de grafito con el interruptor y cinco teclas.
void PintaTecla(Imagen& hoja, int x, int y, int cual, bool pulsada) {
  Lienzo l(21, 13);
  // The background fills the whole tile because the key has rounded corners and the tile is copied
  // as a full rectangle.
  l.Pinta(Caja(0, 0, 21, 13), Col(24, 24, 28));
  Sdf k = pulsada ? Caja(1.3f, 1.3f, 20, 12, 1.4f) : Caja(0.8f, 0.8f, 20.2f, 12.2f, 1.6f);
  l.Pinta(k, pulsada ? Luz(Col(86, 88, 96), 1, 1, 20, 12, 0.25f) : Luz(Col(150, 152, 160), 1, 1, 20, 12, 0.45f));
  l.Pinta(Contorno(k, 0.6f), Col(10, 10, 12));
  // The symbol moves half a unit down and right when pressed, following the key face.
  float dx = pulsada ? 0.5f : 0, dy = pulsada ? 0.5f : 0;
  Rgba c = pulsada ? Col(120, 255, 140) : Col(30, 30, 36);
  auto tri = [&](float cx, bool der) {
    // s mirrors the triangle. With cx = 9.5 and der true the base is at 6.9 and the tip at 12.1;
    // with der false they swap.
    float s = der ? 1 : -1;
    return Poligono({{cx - 2.6f * s + dx, 3.3f + dy}, {cx + 2.6f * s + dx, 6.5f + dy}, {cx - 2.6f * s + dx, 9.7f + dy}});
  };
  // Values 0 to 3 are the arrows; any other value draws the restore symbol. PintaGrabadora passes
  // 0 to 4.
  switch (cual) {
    case 0: l.Pinta(Union(tri(11.5f, false), Caja(6.2f + dx, 3.3f + dy, 7.4f + dx, 9.7f + dy)), c); break;
    case 1: l.Pinta(Union(tri(9.5f, true), Caja(13.6f + dx, 3.3f + dy, 14.8f + dx, 9.7f + dy)), c); break;
    case 2: l.Pinta(Union(tri(8.2f, false), tri(13.2f, false)), c); break;
    case 3: l.Pinta(Union(tri(7.8f, true), tri(12.8f, true)), c); break;
    default:
      // Restaurar: flecha curva que vuelve.
      l.Pinta(Arco(10.5f + dx, 6.6f + dy, 3.4f, 200, 500, 1.3f), c);
      // The head sits on the start of the arc, at 200 degrees, around (7.3, 5.4). The arc sweeps
      // 300 degrees and leaves a gap of 60 behind it.
      l.Pinta(Poligono({{5.2f + dx, 3.6f + dy}, {9.6f + dx, 4.4f + dy}, {6.6f + dx, 8.2f + dy}}), c);
      break;
  }
  hoja.Copia(l.Reduce(), 0, 0, 21, 13, x, y);
}

void PintaInterruptor(Imagen& hoja, int x, int y, bool encendido) {
  Lienzo l(42, 13);
  l.Pinta(Caja(0, 0, 42, 13), Col(24, 24, 28));
  Sdf barra = Caja(0.8f, 0.8f, 41.2f, 12.2f, 2);
  l.Pinta(barra, Luz(encendido ? Col(96, 98, 106) : Col(140, 142, 150), 0, 0, 42, 13, 0.4f));
  l.Pinta(Contorno(barra, 0.6f), Col(10, 10, 12));
  // Piloto.
  Rgba luz = encendido ? Col(255, 60, 40) : Col(90, 30, 28);
  // Encendido, además del color, un aro claro alrededor del piloto: se ve
  // también sin distinguir colores.
  if (encendido) {
    l.Pinta(Circulo(7, 6.5f, 4.6f), Col(255, 80, 40, 0.35f));
    l.Pinta(Contorno(Circulo(7, 6.5f, 4.5f), 1.4f), Col(255, 245, 210));
  }
  // The dark seat covers the inside of the halo, so it must come after it and before the lamp.
  l.Pinta(Circulo(7, 6.5f, 3.2f), Col(20, 10, 10));
  l.Pinta(Circulo(7, 6.5f, 2.5f), [=](float px, float py) {
    return Mezcla(Aclara(luz, encendido ? 0.6f : 0.15f), luz, Limita(std::hypot(px - 6.2f, py - 5.7f) / 2.6f));
  });
  l.Texto(encendido ? "MANDO" : "MANDO", "Sans-Bold", 7.2f, 26, 1.6f, encendido ? Col(255, 230, 120) : Col(40, 40, 46), 1);
  hoja.Copia(l.Reduce(), 0, 0, 42, 13, x, y);
}

void PintaGrabadora(Imagen& hoja, int x, int y, bool activa) {
  Lienzo l(50, 75);
  Sdf cuerpo = Caja(0, 0, 50, 75, 0);
  l.Pinta(cuerpo, Col(40, 40, 46));
  l.Pinta(Caja(1, 1, 49, 74, 3), Luz(Col(60, 60, 68), 0, 0, 50, 75, 0.5f));
  l.Pinta(Caja(3, 22, 47, 71.5f, 2), Col(24, 24, 28));
  // The body has to reach the sheet before the switch and the keys, which are copied over it.
  hoja.Copia(l.Reduce(), 0, 0, 50, 75, x, y);
  PintaInterruptor(hoja, x + 6, y + 6, activa);
  // Key corners relative to the body. Keys are 21 wide, so the columns at 4 and 25 touch; rows are
  // 16 apart for a height of 13.
  const int kx[5] = {4, 25, 4, 25, 14}, ky[5] = {25, 25, 41, 41, 57};
  // k also selects the symbol, so the order of the positions is the order of the keys. activa
  // draws all five as pressed.
  for (int k = 0; k < 5; ++k) PintaTecla(hoja, x + kx[k], y + ky[k], k, activa);
}

void PintaContinuar(Imagen& hoja, int x, int y) {
  Lienzo l(83, 24, Col(20, 40, 24));
  Sdf b = Caja(0.6f, 0.6f, 82.4f, 23.4f, 4);
  l.Pinta(b, [](float, float py) {
    float t = py / 24;
    // Both stretches share the middle green at t = 0.5, that is y = 12, so the join does not show.
    return t < 0.5f ? Mezcla(Col(70, 170, 80), Col(26, 118, 40), t * 2) : Mezcla(Col(26, 118, 40), Col(12, 80, 24), (t - 0.5f) * 2);
  });
  l.Pinta(Caja(3, 1.6f, 80, 10, 3), Col(255, 255, 255, 0.16f));
  l.Pinta(Contorno(b, 0.9f), Col(8, 40, 12));
  hoja.Copia(l.Reduce(), 0, 0, 83, 24, x, y);
}

void PintaEscala(Imagen& hoja, int x, int y) {
  Lienzo l(126, 43, Paleta::Gris);
  for (int v = 0; v <= 100; v += 10) {
    // One unit per point of v: 0, 50 and 100 fall at 13.5, 63.5 and 113.5, the same centres the
    // three labels use below.
    float px = 13.5f + v;
    bool largo = v % 50 == 0;
    l.Pinta(Caja(px - 0.5f, largo ? 12 : 15, px + 0.5f, 20), largo ? Col(0, 0, 0) : Col(64, 64, 64));
  }
  l.Texto("0", "Sans-Regular", 10, 13.5f, 0, Col(0, 0, 0), 1);
  l.Texto("5", "Sans-Regular", 10, 63.5f, 0, Col(0, 0, 0), 1);
  l.Texto("10", "Sans-Regular", 10, 113.5f, 0, Col(0, 0, 0), 1);
  // Ranura hundida por la que corre el botón.
  Sdf ranura = Caja(9, 28.5f, 118, 33.5f, 2);
  l.Pinta(ranura, Col(128, 128, 128));
  l.Pinta(Caja(10, 29.5f, 117, 32.5f, 1.5f), Col(48, 48, 52));
  l.Pinta(Caja(10, 33.5f, 118, 34.5f), Col(255, 255, 255));
  hoja.Copia(l.Reduce(), 0, 0, 126, 43, x, y);
}

void PintaPomo(Imagen& hoja, int x, int y) {
  Lienzo l(12, 18, Col(0, 0, 0));
  Sdf p = Caja(0.5f, 0.5f, 11.5f, 17.5f, 1.5f);
  l.Pinta(Caja(0, 0, 12, 18), Paleta::Gris);
  l.Pinta(p, Luz(Col(200, 204, 214), 0, 0, 12, 18, 0.5f));
  l.Pinta(Contorno(p, 0.8f), Col(40, 40, 48));
  for (float yy : {6.5f, 9.0f, 11.5f}) {
    // A dark line with a light one right under it looks like a groove. For 6.5 they cover 6.0 to
    // 6.8 and 6.8 to 7.4.
    l.Pinta(Caja(3, yy - 0.5f, 9, yy + 0.3f), Col(90, 90, 100));
    l.Pinta(Caja(3, yy + 0.3f, 9, yy + 0.9f), Col(255, 255, 255));
  }
  hoja.Copia(l.Reduce(), 0, 0, 12, 18, x, y);
}

void PintaBotonSelector(Imagen& hoja, int x, int y, bool pulsado) {
  Lienzo l(29, 20, Paleta::Gris);
  Sdf b = Caja(0.5f, 0.5f, 28.5f, 19.5f, 2.5f);
  l.Pinta(b, Col(40, 40, 44));
  Sdf cara = pulsado ? Caja(1.8f, 1.8f, 27.5f, 18.5f, 2) : Caja(1.2f, 1.2f, 27.8f, 18.8f, 2);
  l.Pinta(cara, Luz(pulsado ? Col(168, 168, 176) : Col(214, 214, 222), 0, 0, 29, 20, pulsado ? 0.15f : 0.5f));
  float d = pulsado ? 0.7f : 0;
  Rgba c = pulsado ? Col(230, 30, 30) : Col(160, 20, 20);
  l.Pinta(Circulo(14.5f + d, 10 + d, 4.6f), Col(60, 20, 20));
  l.Pinta(Circulo(14.5f + d, 10 + d, 3.8f), [=](float px, float py) {
    return Mezcla(Aclara(c, 0.6f), c, Limita(std::hypot(px - 13.2f - d, py - 8.7f - d) / 4));
  });
  hoja.Copia(l.Reduce(), 0, 0, 29, 20, x, y);
}

void PintaFlechita(Imagen& hoja, int x, int y, bool arriba, bool pulsada) {
  const Rgba gris = Col(195, 195, 195);
  Lienzo l(24, 14, gris);
  Rgba verde = pulsada ? Col(80, 240, 90) : Col(20, 150, 40);
  P tri = arriba ? P{{12, 1.5f}, {21.5f, 12.5f}, {2.5f, 12.5f}} : P{{2.5f, 1.5f}, {21.5f, 1.5f}, {12, 12.5f}};
  // The triangle is shrunk before being outlined, so the rim ends only 0.5 units outside the
  // original points.
  Sdf t = Engorda(Poligono(tri), -0.3f);
  l.Pinta(Engorda(t, 0.8f), Col(10, 60, 20));
  l.Pinta(t, Luz(verde, 2, 1, 22, 13, 0.45f));
  Imagen im = l.Reduce();
  // Fuera del triángulo el gris ha de ser exacto: lo usa la prueba de puntero.
  for (int j = 0; j < im.Alto; ++j)
    for (int i = 0; i < im.Ancho; ++i) {
      // Only pixels whose three channels are within 1 of 195 are snapped: (194, 196, 195) becomes
      // pure grey, while the blended edge of the triangle is left alone.
      std::uint8_t* p = im.En(i, j);
      if (std::abs(p[0] - 195) <= 1 && std::abs(p[1] - 195) <= 1 && std::abs(p[2] - 195) <= 1)
        p[0] = p[1] = p[2] = 195;
    }
  hoja.Copia(im, 0, 0, 24, 14, x, y);
}

void PintaMarcoTanteo(Imagen& hoja, int x, int y) {
  Imagen m(69, 29, Col(195, 195, 195));
  // Only the first 45 columns take the window grey. The other 24 keep 195, where DibujaVario
  // places the arrows.
  m.Rellena(0, 0, 45, 29, Paleta::Gris);
  // Campo hundido de la cifra, con el gris de fondo de la ventana.
  Relieve(m, 1, 2, 42, 25, true, Paleta::Blanco, Paleta::GrisOscuro);
  Relieve(m, 2, 3, 40, 23, true, Col(223, 223, 223), Col(64, 64, 64));
  hoja.Copia(m, 0, 0, 69, 29, x, y);
}
}  // namespace

void DibujaVario(Imagenes& out) {
  // Three bands: drawings on black from row 0, masks on white from row 51, and controls on grey
  // from row 102.
  Imagen v(286, 178, Paleta::Negro);
  v.Rellena(0, 51, 286, 51, Paleta::Blanco);
  v.Rellena(0, 102, 286, 76, Paleta::Gris);
  // The two pairs of coordinates are the drawing and its mask, in the same column 51 rows apart.
  // Each icon starts one column after the previous one ends: 0 + 39 + 1 = 40, 40 + 50 + 1 = 91.
  PonEnmascarado(v, IconoInfo(), 0, 0, 0, 51);
  {
    Lienzo l(50, 50);
    PintaPuerta(l, 0, 0, 1, false);
    PonEnmascarado(v, l.Reduce(), 40, 0, 40, 51);
  }
  PonEnmascarado(v, IconoBandera(), 91, 0, 91, 51);
  PonEnmascarado(v, IconoSalvavidas(), 142, 0, 142, 51);
  PonEnmascarado(v, IconoLibreta(), 193, 0, 193, 51);
  PonEnmascarado(v, IconoLista(), 233, 0, 233, 51);
  PintaGrabadora(v, 0, 102, false);
  PintaGrabadora(v, 51, 102, true);
  PintaEscala(v, 102, 102);
  PintaPomo(v, 229, 102);
  PintaBotonSelector(v, 242, 102, false);
  PintaBotonSelector(v, 242, 123, true);
  // The frame goes before the arrows: it covers columns 102 to 170, and the arrows at 147 and 172
  // are copied over or beside it.
  PintaMarcoTanteo(v, 102, 146);
  PintaFlechita(v, 147, 146, true, false);
  PintaFlechita(v, 172, 146, true, true);
  PintaFlechita(v, 147, 161, false, false);
  PintaFlechita(v, 172, 161, false, true);
  PintaContinuar(v, 197, 146);
  out["Pic_BmpVario"] = v;
}
