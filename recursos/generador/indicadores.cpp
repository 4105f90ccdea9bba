// Manos, avisos de 32×32 y cursores.
#include <cmath>

#include "recursos/generador/comun.h"

namespace {
using P = std::vector<std::pair<float, float>>;

// A hand as distance functions in a 32×32 frame. Pliegues are shapes already inside Silueta;
// PintaMano only traces their outline over the filled hand, so an empty list gives a hand with no
// inner lines.
struct Mano {
  Sdf Silueta;
  std::vector<Sdf> Pliegues;  // dedos doblados, para marcar su separación
};

// Forma de mano en el marco del cursor (punta del índice en (12, 1)).
Mano ManoIndice() {
  // The capsule's radius rounds the tip beyond its first point: 3.3 - 2.45 = 0.85, which puts the
  // fingertip close to y = 1.
  Sdf indice = Capsula(12, 3.3f, 12, 15, 2.45f);
  Sdf medio = Capsula(16.4f, 12.5f, 16.4f, 17, 2.35f);
  Sdf anular = Capsula(20.5f, 13.6f, 20.5f, 18, 2.25f);
  Sdf menique = Capsula(24.2f, 15.4f, 24.2f, 19, 2.0f);
  Sdf palma = Caja(9.6f, 14.5f, 26.2f, 27, 4.5f);
  Sdf pulgar = Capsula(9.8f, 22, 5.6f, 16.6f, 2.4f);
  // Fingers and palm meet with a sharp crease, while the thumb is blended in over 1.5 units so
  // that it seems to grow out of the palm.
  Sdf s = UnionSuave(Union({indice, medio, anular, menique, palma}), pulgar, 1.5f);
  return {s, {medio, anular, menique}};
}

Mano ManoAbierta() {
  Sdf indice = Capsula(12, 3.3f, 13.2f, 15, 2.3f);
  Sdf medio = Capsula(16.8f, 2.6f, 17.0f, 15, 2.3f);
  Sdf anular = Capsula(21.4f, 4.2f, 20.8f, 16, 2.2f);
  Sdf menique = Capsula(25.6f, 8.0f, 24.0f, 17, 2.0f);
  Sdf palma = Caja(10.2f, 13, 26.2f, 27, 4.5f);
  Sdf pulgar = Capsula(10.5f, 22.5f, 4.6f, 14.2f, 2.4f);
  Sdf s = UnionSuave(Union({indice, medio, anular, menique, palma}), pulgar, 1.5f);
  return {s, {}};
}

Mano ManoPuno() {
  std::vector<Sdf> nudillos;
  // Centres are 4.4 apart and the diameter is 4.9, so neighbouring knuckles overlap by 0.5 and
  // leave no gap in the silhouette.
  for (int k = 0; k < 4; ++k) nudillos.push_back(Capsula(12.0f + k * 4.4f, 3.8f, 12.0f + k * 4.4f, 6.2f, 2.45f));
  Sdf palma = Caja(9.2f, 6, 27.2f, 26, 4.5f);
  Sdf pulgar = Capsula(8.2f, 17.5f, 17.5f, 12.8f, 2.5f);
  std::vector<Sdf> todo = nudillos;
  todo.push_back(palma);
  Sdf s = Union(Union(todo), pulgar);
  std::vector<Sdf> pl = nudillos;
  // The thumb crosses the palm, so without its own outline it would vanish into the single fill
  // colour.
  pl.push_back(pulgar);
  return {s, pl};
}

void PintaMano(Lienzo& l, const Mano& m, Rgba relleno, Rgba perfil, float giro, float cx, float cy,
               bool puno_cerrado = false) {
  // Cuff, silhouette and folds must all pass through the same turn around (cx, cy) or they would
  // come apart. With no turn the shape is returned as it is, which saves a function call per
  // sample.
  auto R = [&](Sdf s) { return giro == 0 ? s : Rota(s, cx, cy, giro); };
  Sdf sil = R(m.Silueta);
  // Puño: la muñeca asoma bajo la mano.
  Sdf puno = R(Caja(11.5f, 25.5f, 24.5f, 31, 1.2f));
  // The cuff goes first: it starts at y = 25.5, above the lower edge of the palm, and the hand
  // painted afterwards hides that overlap.
  l.Pinta(Engorda(puno, 1.1f), perfil);
  l.Pinta(puno, Mezcla(relleno, Col(255, 255, 255), 0.5f));
  // The outline is a copy 1.15 units fatter, painted underneath; the fill then covers its inside
  // and leaves just the rim.
  l.Pinta(Engorda(sil, 1.15f), perfil);
  l.Pinta(sil, [=](float x, float y) {
    (void)x;
    // The shading uses canvas coordinates, not those of the turned hand, so the light comes from
    // above whatever the value of giro.
    float t = Limita((y - 2) / 30);
    return Mezcla(Aclara(relleno, 0.25f), Oscurece(relleno, 0.12f), t);
  });
  for (const Sdf& p : m.Pliegues) l.Pinta(Contorno(R(p), 0.7f), Mezcla(relleno, perfil, 0.55f));
  (void)puno_cerrado;
}

// Señal de prohibido (círculo con su barra) sobre un disco blanco: la mano
// que no pone ficha se distingue por la forma, no solo por el color.
void PintaProhibido(Lienzo& l, float cx, float cy, float r, Rgba color, Rgba perfil) {
  Sdf disco = Circulo(cx, cy, r);
  l.Pinta(Engorda(disco, 0.9f), perfil);
  l.Pinta(disco, Col(255, 255, 255));
  // The ring is centred at r - 1.1 and is 2 wide. With r = 6.6 it covers radii 4.5 to 6.5, just
  // inside the white disc.
  l.Pinta(Contorno(Circulo(cx, cy, r - 1.1f), 2.0f), color);
  // 0.7071 is the sine and cosine of 45 degrees. With r = 6.6 the bar's ends lie 5.0 from the
  // centre, and their rounding reaches 6.05, still within the ring.
  const float d = (r - 1.6f) * 0.7071f;
  l.Pinta(Capsula(cx - d, cy - d, cx + d, cy + d, 1.05f), color);
}

Imagen Cursor(const Mano& m, Rgba relleno, Rgba perfil, bool prohibido = false) {
  Lienzo l(32, 32);
  // The shadow takes the silhouette unturned, which matches the zero turn passed below; a turned
  // cursor would need its shadow turned as well.
  l.Sombra(m.Silueta, 1.2f, 1.2f, 1.0f, 0.35f);
  PintaMano(l, m, relleno, perfil, 0, 16, 16);
  // Goes last to lie over the hand. Centre 24.2 plus radius 6.6 plus rim 0.9 gives 31.7, so the
  // sign just fits in the 32 units.
  if (prohibido) PintaProhibido(l, 24.2f, 24.2f, 6.6f, Col(200, 20, 20), perfil);
  return l.Reduce();
}

// Las señales de la ficha elegida con el teclado: cabe (círculo con una
// marca de visto) o no cabe (cuadrado con un aspa). Forma y color a la vez.
Imagen Cabe(bool cabe) {
  Lienzo l(18, 18);
  const Rgba perfil = Col(10, 10, 10);
  if (cabe) {
    Sdf disco = Circulo(9, 9, 7.6f);
    l.Pinta(Engorda(disco, 0.9f), perfil);
    l.Pinta(disco, Col(30, 150, 50));
    // Both strokes share the point (7.7, 12.4), where their round ends join without a notch.
    Sdf visto = Union(Capsula(4.6f, 9.4f, 7.7f, 12.4f, 1.25f), Capsula(7.7f, 12.4f, 13.4f, 5.6f, 1.25f));
    l.Pinta(visto, Col(255, 255, 255));
  } else {
    Sdf cuadro = Caja(1.8f, 1.8f, 16.2f, 16.2f, 1.2f);
    l.Pinta(Engorda(cuadro, 0.9f), perfil);
    l.Pinta(cuadro, Col(200, 24, 24));
    Sdf aspa = Union(Capsula(5.4f, 5.4f, 12.6f, 12.6f, 1.25f), Capsula(12.6f, 5.4f, 5.4f, 12.6f, 1.25f));
    l.Pinta(aspa, Col(255, 255, 255));
  }
  return l.Reduce();
}

Imagen CursorGirar() {
  Lienzo l(32, 32);
  const float cx = 16, cy = 17, r = 10;
  // Angles are in degrees and grow clockwise, because y points down. a1 must be greater than a0,
  // and the head is placed at the a1 end.
  auto flecha = [&](float a0, float a1, Rgba c) {
    Sdf arco = Arco(cx, cy, r, a0, a1, 3.4f);
    // The tip lies 16 degrees beyond the arc, on the same circle, and the base spreads 5.2 to each
    // side of the arc's end along the radius. An arc ending at 330 has its tip at 346, 24 degrees
    // short of where the other arrow starts.
    float ap = (a1 + 16) * 3.14159f / 180, ab = a1 * 3.14159f / 180;
    float px = cx + r * std::cos(ap), py = cy + r * std::sin(ap);
    float bx = cx + r * std::cos(ab), by = cy + r * std::sin(ab);
    float nx = std::cos(ab) * 5.2f, ny = std::sin(ab) * 5.2f;
    Sdf f = Union(arco, Poligono({{px, py}, {bx + nx, by + ny}, {bx - nx, by - ny}}));
    l.Sombra(f, 1, 1, 1, 0.35f);
    l.Pinta(Engorda(f, 1.1f), Col(20, 20, 20));
    l.Pinta(f, c);
  };
  flecha(190, 330, Col(230, 40, 36));
  flecha(10, 150, Col(40, 190, 60));
  // Marks the place where ManoIndice has its fingertip, in the same 32×32 frame.
  l.Pinta(Circulo(12, 1.8f, 1.6f), Col(20, 20, 20));
  l.Pinta(Circulo(12, 1.8f, 0.9f), Col(255, 255, 255));
  return l.Reduce();
}

// Aviso de paso: octógono rojo con el rótulo.
Imagen Paso() {
  Lienzo l(32, 32);
  P oct;
  for (int k = 0; k < 8; ++k) {
    // Starting at 22.5 degrees puts the corners on both sides of each axis, so the sign has flat
    // top, bottom and sides; starting at 0 would stand it on a point.
    float a = (22.5f + 45 * k) * 3.14159f / 180;
    oct.push_back({16 + 14.6f * std::cos(a), 16 + 14.6f * std::sin(a)});
  }
  Sdf o = Poligono(oct);
  l.Pinta(Engorda(o, 0.8f), Col(40, 0, 0));
  l.Pinta(o, Col(255, 255, 255));
  // Shrinking the red by 1.6 leaves that much of the white octagon showing as a border.
  l.Pinta(Engorda(o, -1.6f), [](float x, float y) {
    return Mezcla(Col(240, 70, 60), Col(170, 10, 14), Limita((x + y - 6) / 40));
  });
  l.Texto("PASO", "Sans-Bold", 9.2f, 16.2f, 10.3f, Col(255, 255, 255), 1);
  return l.Reduce();
}

Imagen Estrella() {
  Lienzo l(32, 32);
  P e;
  for (int k = 0; k < 10; ++k) {
    // The first point is at -90 degrees, which is up with y pointing down. Even points use the
    // long radius and odd ones the short, giving five tips.
    float a = (-90 + 36 * k) * 3.14159f / 180;
    float r = k % 2 ? 6.4f : 15.0f;
    e.push_back({16 + r * std::cos(a), 16.8f + r * std::sin(a)});
  }
  Sdf s = Engorda(Poligono(e), 0.2f);
  l.Pinta(Engorda(s, 1.0f), Col(110, 60, 0));
  l.Pinta(s, [](float x, float y) {
    float t = Limita(std::hypot(x - 13, y - 12) / 16);
    return Mezcla(Col(255, 250, 190), Col(235, 150, 20), t);
  });
  l.Pinta(Circulo(12.5f, 12.5f, 1.6f), Col(255, 255, 255, 0.85f));
  return l.Reduce();
}

Imagen Bombilla() {
  Lienzo l(32, 32);
  Sdf globo = UnionSuave(Circulo(16, 12.5f, 9.2f), Caja(12, 17, 20, 23, 1.5f), 2.5f);
  l.Pinta(Engorda(globo, 1.0f), Col(90, 70, 0));
  l.Pinta(globo, [](float x, float y) {
    float t = Limita(std::hypot(x - 13, y - 9) / 13);
    return Mezcla(Col(255, 255, 225), Col(250, 200, 30), t);
  });
  l.Pinta(Arco(16, 12.5f, 5.2f, 200, 250, 1.4f), Col(255, 255, 255, 0.9f));
  // Painted after the bulb to cover the lower end of its neck, which goes down to y = 23.
  Sdf rosca = Caja(11.8f, 22.5f, 20.2f, 29.5f, 1.5f);
  l.Pinta(Engorda(rosca, 0.9f), Col(40, 40, 40));
  l.Pinta(rosca, [](float x, float) { return Mezcla(Col(230, 230, 235), Col(120, 120, 130), Limita((x - 12) / 8)); });
  for (float y : {24.6f, 26.9f}) l.Pinta(Caja(11.8f, y, 20.2f, y + 0.7f), Col(80, 80, 90));
  l.Pinta(Caja(14, 29.3f, 18, 31, 1), Col(40, 40, 40));
  return l.Reduce();
}

Imagen Flecha(bool derecha) {
  Lienzo l(32, 32);
  Sdf f = Union(Caja(3, 11.5f, 19, 20.5f, 1.5f), Poligono({{17, 4}, {30, 16}, {17, 28}}));
  // Mirroring comes before the shadow and the fill, so the tip moves from x = 30 to x = 2 but the
  // shadow still falls down and to the right.
  if (!derecha) f = Espejo(f, 16);
  l.Sombra(f, 1.2f, 1.2f, 1.2f, 0.5f);
  l.Pinta(Engorda(f, 1.0f), Col(10, 30, 80));
  l.Pinta(f, [](float, float y) {
    // Two ramps that meet at the same blue when t = 0.45, so no step shows at the join.
    float t = Limita((y - 4) / 24);
    return t < 0.45f ? Mezcla(Col(140, 200, 255), Col(40, 110, 230), t / 0.45f)
                     : Mezcla(Col(40, 110, 230), Col(20, 60, 170), (t - 0.45f) / 0.55f);
  });
  return l.Reduce();
}
}  // namespace

void PintaManoIndice(Lienzo& l, float, float, float, float giro, Rgba relleno, Rgba perfil) {
  PintaMano(l, ManoIndice(), relleno, perfil, giro, 16, 16);
}

void DibujaIndicadores(Imagenes& out) {
  const Rgba piel = Col(246, 206, 166), perfil_piel = Col(90, 50, 24);
  // Cada jugador señala desde su lado de la mesa.
  const float giros[4] = {90, 180, -90, 0};
  // ManoIndice points up and positive turns are clockwise, so players 1 to 4 get a finger pointing
  // right, down, left and up.
  for (int p = 1; p <= 4; ++p) {
    Lienzo l(32, 32);
    // Mano algo más pequeña, centrada en el cuadro, girada hacia la ficha.
    Mano m = ManoIndice();
    Mano c{Desplaza(m.Silueta, 0, 0.5f), {}};
    for (auto& s : m.Pliegues) c.Pliegues.push_back(Desplaza(s, 0, 0.5f));
    c.Silueta = Desplaza(Union(m.Silueta, Caja(0, 0, 0, 0)), 0, 0);
    PintaMano(l, m, piel, perfil_piel, giros[p - 1], 16, 16);
    // The outline colour is passed again so that partly covered edge pixels blend towards it
    // instead of towards magenta.
    out["Ima_ManoPensar" + std::to_string(p)] = ConMagenta(l.Reduce(), perfil_piel);
  }
  out["Ima_Paso"] = ConMagenta(Paso(), Col(40, 0, 0));
  out["Ima_Ganoyo"] = ConMagenta(Estrella(), Col(110, 60, 0));
  out["Ima_IndiTuto"] = ConMagenta(Bombilla(), Col(60, 50, 0));
  out["Ima_FlechaDer"] = ConMagenta(Flecha(true), Col(10, 30, 80));
  out["Ima_FlechaIzq"] = ConMagenta(Flecha(false), Col(10, 30, 80));
  // These two come from 18×18 canvases, and ConMagenta keeps that size, so they are smaller than
  // the other images here.
  out["Ima_Cabe"] = ConMagenta(Cabe(true), Col(10, 10, 10));
  out["Ima_NoCabe"] = ConMagenta(Cabe(false), Col(10, 10, 10));
}

// Unlike the indicators, cursors keep their real alpha, which the soft shadow needs; ConMagenta
// would drop whatever is less than half opaque.
std::map<std::string, Imagen> DibujaCursores() {
  std::map<std::string, Imagen> c;
  const Rgba negro = Col(0, 0, 0);
  c["MANOINDICE"] = Cursor(ManoIndice(), Col(255, 255, 255), negro);
  c["MANOVERDE"] = Cursor(ManoIndice(), Col(60, 200, 70), Col(0, 40, 0));
  c["MANOROJA"] = Cursor(ManoIndice(), Col(235, 50, 45), Col(50, 0, 0), true);
  c["ORDENAR"] = Cursor(ManoAbierta(), Col(255, 255, 255), negro);
  c["GIRAR"] = CursorGirar();
  c["MANOCERRADA"] = Cursor(ManoPuno(), Col(255, 255, 255), negro);
  return c;
}
