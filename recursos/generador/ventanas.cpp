// Dibujos de las ventanas: botones de los diálogos, la hoja del marcador, la
// carpeta del histórico, la careta de entrada, el sentido del juego y el
// icono del programa.
#include <cmath>

#include "recursos/generador/comun.h"

namespace {
using P = std::vector<std::pair<float, float>>;
// Outline colour for this file; PintaPuerta uses it too, although it sits outside the unnamed
// namespace.
const Rgba Perfil = Col(30, 26, 28);

// Diagonal shading over the given box. Here fuerza has no default, so each call states its
// contrast.
Pintura Luz(Rgba c, float x0, float y0, float x1, float y1, float fuerza) {
  return [=](float x, float y) {
    // 0 at the top left corner, 1 at the bottom right, clamped beyond the box. For 10 to 40 on
    // both axes, (25, 25) gives 0.5, the plain colour.
    float t = Limita(((x - x0) / (x1 - x0) + (y - y0) / (y1 - y0)) / 2);
    return t < 0.5f ? Aclara(c, fuerza * (0.5f - t) * 2) : Oscurece(c, fuerza * (t - 0.5f) * 2);
  };
}

// Botón gris de 50×50 con relieve de dos píxeles.
Imagen BotonGris(const Imagen& dibujo) {
  Imagen im(50, 50, Paleta::Gris);
  // The drawing goes on before the two reliefs, so that the bevel stays whole even if a shadow
  // reaches the edge.
  im.Compone(dibujo, 0, 0);
  Relieve(im, 0, 0, 50, 50, false, Paleta::Blanco, Col(64, 64, 64));
  // Second ring, one pixel further in on every side, hence 48 by 48 from (1, 1).
  Relieve(im, 1, 1, 48, 48, false, Col(228, 228, 228), Paleta::GrisOscuro);
  return im;
}

// El sí y el no: dos trazos gruesos con sombra, perfil oscuro y luz arriba a
// la izquierda.
Imagen Trazos(Sdf trazos, Rgba perfil, Rgba color) {
  Lienzo l(50, 50);
  l.Sombra(trazos, 1.5f, 1.5f, 1.6f, 0.45f);
  l.Pinta(Engorda(trazos, 1), perfil);
  // The light is spread over 10 to 40 for any strokes passed in, not over their real limits. Parts
  // outside that square take the end tones.
  l.Pinta(trazos, Luz(color, 10, 10, 40, 40, 0.5f));
  return l.Reduce();
}

Imagen Visto() {
  // The two strokes share the point (21, 36), so the union turns the corner without a notch.
  return Trazos(Union(Capsula(12, 26, 21, 36, 3.6f), Capsula(21, 36, 39, 13, 3.6f)),
                Col(10, 70, 20), Col(40, 190, 60));
}

Imagen Aspa() {
  // Both diagonals cross at (25, 25), the centre of the button.
  return Trazos(Union(Capsula(14, 14, 36, 36, 3.6f), Capsula(36, 14, 14, 36, 3.6f)),
                Col(100, 10, 10), Col(225, 40, 36));
}

Imagen Archivador() {
  Lienzo l(50, 50);
  Sdf mueble = Caja(12, 6, 38, 45, 2);
  l.Sombra(mueble, 2, 2, 1.8f, 0.45f);
  l.Pinta(Engorda(mueble, 0.9f), Perfil);
  l.Pinta(mueble, Luz(Col(120, 132, 110), 12, 6, 38, 45, 0.35f));
  // Cajón de arriba entreabierto con carpetas.
  for (int k = 0; k < 3; ++k) {
    // Drawers start at 8.5, 20.5 and 32.5. Each is 10.5 high, which leaves 1.5 between them and
    // ends the last at 43, inside the cabinet.
    float y = 8.5f + k * 12;
    Sdf cajon = Caja(14, y, 36, y + 10.5f, 1.2f);
    if (k == 0) {
      // The folders are painted before the drawer front, which then hides their lower part and
      // leaves only the tops showing.
      l.Pinta(Caja(15, y - 3, 35, y + 2, 0.8f), Col(230, 200, 120));
      l.Pinta(Caja(18, y - 4.5f, 24, y, 0.8f), Col(240, 214, 140));
      l.Pinta(Caja(26, y - 3.5f, 32, y, 0.8f), Col(210, 180, 110));
    }
    l.Pinta(Engorda(cajon, 0.6f), Col(50, 56, 46));
    l.Pinta(cajon, Luz(Col(150, 162, 138), 14, y, 36, y + 10.5f, 0.35f));
    l.Pinta(Caja(21, y + 2, 29, y + 5, 0.5f), Col(250, 250, 240));
    l.Pinta(Caja(22, y + 6.5f, 28, y + 8, 0.7f), Col(70, 70, 70));
    // Light strip over the upper half of the dark handle, to give it volume.
    l.Pinta(Caja(22, y + 6.5f, 28, y + 7.2f, 0.4f), Col(220, 220, 220));
  }
  return l.Reduce();
}

// Las estadísticas del histórico: una hoja con tres barras y la línea de
// las ganadas que sube.
Imagen Grafica() {
  Lienzo l(50, 50);
  Sdf hoja = Caja(8, 8, 43, 43, 1.5f);
  l.Sombra(hoja, 1.5f, 1.5f, 1.6f, 0.45f);
  l.Pinta(Engorda(hoja, 0.8f), Perfil);
  l.Pinta(hoja, Luz(Col(252, 252, 246), 8, 8, 43, 43, 0.12f));
  const Rgba eje = Col(60, 60, 70);
  l.Pinta(Caja(12, 38, 40, 39), eje);
  l.Pinta(Caja(12, 12, 13, 39), eje);
  const Rgba azul = Col(30, 70, 200), rojo = Col(200, 40, 36);
  // Left edges and heights of the bars. They all stand on y = 38 and y grows downwards, so a
  // height of 20 puts the top at 18.
  const float x0[3] = {16, 24, 32}, alto[3] = {14, 9, 20};
  for (int k = 0; k < 3; ++k) {
    Sdf b = Caja(x0[k], 38 - alto[k], x0[k] + 5.5f, 38, 0.6f);
    const Rgba c = k == 1 ? rojo : azul;
    l.Pinta(Engorda(b, 0.5f), Oscurece(c, 0.5f));
    l.Pinta(b, Luz(c, x0[k], 38 - alto[k], x0[k] + 5.5f, 38, 0.45f));
  }
  Sdf linea = Union({Capsula(14.5f, 31, 22, 25, 1.2f), Capsula(22, 25, 30, 22, 1.2f),
                     Capsula(30, 22, 38.5f, 13, 1.2f)});
  // A pale rim under the green line keeps it apart from the bars it crosses.
  l.Pinta(Engorda(linea, 0.7f), Col(250, 250, 240));
  l.Pinta(linea, Col(20, 130, 40));
  // Same four points as the line above; if one changes, the other list has to change with it. y
  // goes down from 31 to 13, so the line climbs.
  for (auto [x, y] : P{{14.5f, 31}, {22, 25}, {30, 22}, {38.5f, 13}}) {
    l.Pinta(Circulo(x, y, 2.1f), Col(10, 70, 20));
    l.Pinta(Circulo(x - 0.3f, y - 0.3f, 1.3f), Col(90, 210, 100));
  }
  return l.Reduce();
}

// Exportar a una hoja de cálculo: la hoja cuadriculada con su fila de
// cabecera y una flecha azul que baja a guardarla (la verde es la salida).
Imagen HojaCalculo() {
  Lienzo l(50, 50);
  Sdf hoja = Caja(5, 5, 35, 41, 1.2f);
  l.Sombra(hoja, 1.5f, 1.5f, 1.6f, 0.45f);
  l.Pinta(Engorda(hoja, 0.8f), Perfil);
  l.Pinta(hoja, Col(252, 252, 250));
  l.Pinta(Caja(5.5f, 5.5f, 34.5f, 11, 0.8f), Col(60, 140, 80));
  const Rgba rejilla = Col(150, 175, 155);
  for (float y = 17; y < 41; y += 6) l.Pinta(Caja(6, y, 34, y + 0.8f), rejilla);
  // Only x = 15 and x = 25: the limit is strict and 35 is left out, as that is the edge of the
  // sheet. Three columns result.
  for (float x = 15; x < 35; x += 10) l.Pinta(Caja(x, 11, x + 0.8f, 40.5f), rejilla);
  const Rgba tinta = Col(40, 40, 60);
  // One mark per cell in four rows and three columns. The offsets follow the grid steps of 6 and
  // 10, so both must change together.
  for (float y : {12.5f, 18.5f, 24.5f, 30.5f})
    for (float x : {7.5f, 17.5f, 27.5f}) l.Pinta(Caja(x, y + 1, x + 5, y + 2.2f, 0.4f), tinta);
  Sdf flecha = Union(Caja(34, 20, 42, 34, 1),
                     Poligono({{29, 32}, {47, 32}, {38, 45}}));
  // The arrow comes last and has its own shadow, so it stands out over the right side of the
  // sheet.
  l.Sombra(flecha, 1.5f, 1.5f, 1.5f, 0.5f);
  l.Pinta(Engorda(flecha, 1.0f), Col(10, 30, 90));
  l.Pinta(flecha, Luz(Col(60, 120, 235), 29, 20, 47, 45, 0.5f));
  return l.Reduce();
}

// Hoja del marcador: espiral arriba, cuadrícula azul, rótulos y columnas.
Imagen HojaMarcador() {
  Lienzo l(290, 100, Paleta::Gris);
  Sdf papel = Caja(1, 7, 289, 97, 1.5f);
  l.Sombra(papel, 1.5f, 1.5f, 1.5f, 0.35f);
  l.Pinta(papel, Col(255, 255, 252));
  l.Pinta(Contorno(papel, 0.8f), Col(150, 150, 150));
  const Rgba cuadro = Col(176, 206, 236);
  // Lines every 15 from x = 5. The red separators at 50, 140 and 215 fall on this grid and cover
  // blue lines, so they must be painted later.
  for (int x = 5; x < 289; x += 15) l.Pinta(Caja(x, 15, x + 1, 97), cuadro);
  for (int y = 15; y < 97; y += 15) l.Pinta(Caja(1.5f, y, 288.5f, y + 1), cuadro);
  // Separadores de columnas y raya doble bajo las cabeceras.
  const Rgba rojo = Col(220, 60, 60);
  for (int x : {50, 140, 215}) l.Pinta(Caja(x, 45, x + 1, 97), rojo);
  l.Pinta(Caja(1.5f, 60, 288.5f, 61), rojo);
  l.Pinta(Caja(1.5f, 58, 288.5f, 58.8f), rojo);
  const Rgba tinta = Col(20, 40, 150);
  // The last argument sets the alignment: 2 ends the text at x, 0 starts it there and 1 centres
  // it. This text ends at 139 and the next starts at 170, leaving a blank between them.
  l.Texto("Partida a", "Sans-BoldItalic", 13, 139, 31, tinta, 2);
  l.Texto("puntos", "Sans-BoldItalic", 13, 170, 31, tinta, 0);
  l.Pinta(Caja(142, 44, 167, 44.8f), Col(20, 40, 150, 0.5f));
  // Each heading is centred in its column: 27.5 lies halfway between the grid start at 5 and the
  // separator at 50.
  l.Texto("Mano", "Sans-BoldItalic", 11.5f, 27.5f, 46, tinta, 1);
  l.Texto("Sale", "Sans-BoldItalic", 11.5f, 95.5f, 46, tinta, 1);
  l.Texto("Nosotros", "Sans-BoldItalic", 11.5f, 178, 46, tinta, 1);
  l.Texto("Ellos", "Sans-BoldItalic", 11.5f, 252.5f, 46, tinta, 1);
  // Espiral: agujeros y anillas.
  for (int k = 0; k < 19; ++k) {
    // Nineteen rings, from 10 to 280, with the same step of 15 as the grid.
    float x = 10 + k * 15.0f;
    l.Pinta(Caja(x - 2, 9.5f, x + 2, 13.5f, 2), Col(90, 90, 96));
    // The arc covers 220 degrees, over the top and a little below each side. It is painted after
    // the hole so that it seems to come out of it.
    Sdf anilla = Arco(x + 0.5f, 8, 4.6f, 160, 380, 2.0f);
    l.Pinta(Engorda(anilla, 0.5f), Col(60, 60, 66));
    // Light to dark from left to right, from x - 4 to x + 5, which is centred on the ring at x +
    // 0.5.
    l.Pinta(anilla, [=](float px, float) { return Mezcla(Col(245, 245, 250), Col(120, 120, 130), Limita((px - x + 4) / 9)); });
  }
  return l.Reduce();
}

// Pieza de la carpeta del histórico (51×42).
Imagen PiezaCarpeta() {
  Lienzo l(51, 42, Paleta::Blanco);
  // Lomo azul de la carpeta a la izquierda.
  Sdf lomo = Caja(0, -4, 9, 46, 0);
  // The spine runs from -4 to 46 on a canvas 42 high, so its top and bottom edges fall outside and
  // the colour reaches both borders in full.
  l.Pinta(lomo, [](float x, float) { return Mezcla(Col(70, 110, 210), Col(20, 40, 120), Limita(x / 9)); });
  l.Pinta(Caja(8.2f, -4, 9.4f, 46), Col(10, 20, 70));
  // Borde de la hoja y su sombra sobre el lomo.
  l.Pinta(Caja(9.4f, -4, 11, 46), Col(0, 0, 0, 0.18f));
  // Anilla a media altura del módulo de 23 filas (filas 2..24).
  for (float cy : {13.5f}) {
    l.Pinta(Circulo(14.5f, cy, 2), Col(110, 110, 120));
    // The box keeps only the part of the ring above cy + 0.5, from the spine to the hole at x =
    // 14.5.
    Sdf anilla = Interseccion(Contorno(Circulo(9, cy, 6), 2.0f), Caja(3, cy - 8, 16, cy + 0.5f));
    l.Pinta(Engorda(anilla, 0.5f), Col(50, 50, 60));
    l.Pinta(anilla, [=](float px, float py) { return Mezcla(Col(250, 250, 255), Col(130, 130, 140), Limita((py - cy + 7) / 8 + (px - 3) / 30)); });
  }
  // Borde derecho de la hoja con la esquina de arriba redondeada.
  l.Pinta(Resta(Caja(44, 0, 51, 42), Caja(-10, 0, 48.5f, 60, 2.5f)), Paleta::Blanco);
  // The page outline goes on to x = -10 and y = 60, off the canvas. Cutting it at x = 26 leaves
  // the right side, its rounded corner and a stretch of the top edge.
  l.Pinta(Interseccion(Contorno(Caja(-10, 0, 48.5f, 60, 2.5f), 1.0f), Caja(26, -1, 51, 43)), Col(0, 0, 0));
  l.Pinta(Caja(49.2f, 2, 50.4f, 42), Col(170, 170, 170));
  // Esquinas dobladas de la hoja, abajo a izquierda y derecha.
  auto dobla = [&](float x0, float x1, bool izq) {
    P tri = izq ? P{{x0, 41.5f}, {x0, 28}, {x1, 41.5f}} : P{{x1, 41.5f}, {x1, 28}, {x0, 41.5f}};
    // The flap is a right triangle with its square corner at the top, on the side facing the
    // middle of the page; izq mirrors it.
    P doblez = izq ? P{{x0, 28}, {x1, 41.5f}, {x1, 28}} : P{{x1, 28}, {x0, 41.5f}, {x0, 28}};
    (void)tri;
    l.Pinta(Poligono(doblez), [=](float px, float py) {
      // Horizontal progress adds up to 0.5 and the 13.5 units of height up to 0.45, so the tone
      // never quite reaches the darker colour.
      return Mezcla(Col(236, 236, 226), Col(190, 190, 180), Limita(std::fabs(px - x0) / (x1 - x0) * 0.5f + (py - 28) / 30));
    });
    l.Pinta(Contorno(Poligono(doblez), 0.7f), Col(120, 120, 120));
    l.Pinta(Poligono(izq ? P{{x0 + 1, 41.2f}, {x0 + 1, 40}, {x1 - 1, 41.2f}} : P{{x1 - 1, 41.2f}, {x1 - 1, 40}, {x0 + 1, 41.2f}}),
            Col(0, 0, 0, 0.15f));
  };
  dobla(11, 25, true);
  dobla(33, 48, false);
  // The bottom line goes last, over the folded corners.
  l.Pinta(Caja(9, 41, 51, 42), Col(0, 0, 0));
  return l.Reduce();
}

// Draws a tile centred on (cx, cy), with ancho as its short side and giro in degrees. With no
// turn, a is the upper half and b the lower one. A sombra of 0 or less leaves out the shadow. Both
// a and b must be from 0 to 6, as they index a table of seven rows.
void PintaFicha(Lienzo& l, float cx, float cy, float ancho, float giro, int a, int b, float sombra) {
  float h = ancho * 2;
  Sdf f = Rota(Caja(cx - ancho / 2, cy - h / 2, cx + ancho / 2, cy + h / 2, ancho * 0.12f), cx, cy, giro);
  if (sombra > 0) l.Sombra(f, sombra, sombra, sombra, 0.5f);
  l.Pinta(Engorda(f, ancho * 0.03f + 0.4f), Col(40, 34, 30));
  l.Pinta(f, [=](float x, float y) {
    // The light depends on canvas position and not on the turn of the tile, so tiles at different
    // angles are all lit from the top left.
    float t = Limita(((x - cx) + (y - cy)) / (ancho * 2.5f) + 0.5f);
    return Mezcla(Col(255, 252, 242), Col(222, 214, 196), t);
  });
  float s = std::sin(giro * 3.14159f / 180), c = std::cos(giro * 3.14159f / 180);
  // Turns an offset from the centre by the same angle as the body, so that line and dots follow
  // it. With giro 90, (0, -5) becomes (cx + 5, cy): half a ends up on the right.
  auto pon = [&](float lx, float ly) { return std::make_pair(cx + lx * c - ly * s, cy + lx * s + ly * c); };
  {
    auto [x0, y0] = pon(-ancho * 0.38f, 0);
    auto [x1, y1] = pon(ancho * 0.38f, 0);
    // The minimum of 0.35 keeps the dividing line visible on small tiles. It applies below a width
    // of 14: at 6 the product would be only 0.15.
    l.Pinta(Capsula(x0, y0, x1, y1, std::max(0.35f, ancho * 0.025f)), Col(120, 110, 95));
    auto [px, py] = pon(0, 0);
    l.Pinta(Circulo(px, py, ancho * 0.07f + 0.3f), Col(200, 150, 60));
  }
  auto puntos = [&](int n, float oy) {
    // Row n holds the n dots of that value, in steps of a quarter of the width. Short rows are
    // padded with zeros, which the loop never reads because it stops at n.
    static const int pos[7][6][2] = {{}, {{0, 0}}, {{-1, -1}, {1, 1}}, {{-1, -1}, {0, 0}, {1, 1}},
                                     {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
                                     {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
                                     {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}}};
    for (int k = 0; k < n; ++k) {
      auto [px, py] = pon(pos[n][k][0] * ancho * 0.25f, oy + pos[n][k][1] * ancho * 0.25f);
      l.Pinta(Circulo(px, py, ancho * 0.09f + 0.15f), Col(20, 20, 28));
    }
  };
  // Each half is a square of side ancho, so its centre lies half a width from the middle of the
  // tile.
  puntos(a, -ancho * 0.5f);
  puntos(b, ancho * 0.5f);
}

// Icono del programa: un doble cinco y un seis-cinco cruzados sobre un
// disco granate.
Imagen Icono(int lado, bool disco = true) {
  Lienzo l(lado, lado);
  // The design is made on a square of 48 and everything is multiplied by k, shadows included: side
  // 24 gives 0.5, side 96 would give 2.
  float k = lado / 48.0f;
  if (disco) {
    Sdf d = Circulo(24 * k, 24 * k, 22.5f * k);
    l.Sombra(d, 0.8f * k, 1.2f * k, 1.2f * k, 0.5f);
    l.Pinta(d, [=](float x, float y) {
      // The bright centre is at (18, 16), up and left of the disc centre at (24, 24), which makes
      // it look domed.
      float t = Limita(std::hypot(x - 18 * k, y - 16 * k) / (34 * k));
      return Mezcla(Col(200, 50, 60), Col(90, 10, 24), t);
    });
    l.Pinta(Contorno(Circulo(24 * k, 24 * k, 22.5f * k), 1.2f * k), Col(255, 210, 120, 0.7f));
  }
  if (lado <= 24) {
    // A este tamaño los puntos de dos fichas cruzadas se emborronan: una
    // sola, derecha y más grande, con pocos puntos.
    PintaFicha(l, 24 * k, 24 * k, 18 * k, 0, 3, 1, 0);
    return l.Reduce();
  }
  // The second tile is painted afterwards and so lies over this one.
  PintaFicha(l, 19 * k, 25 * k, 14 * k, -22, 5, 5, 1.2f * k);
  PintaFicha(l, 29.5f * k, 23 * k, 14 * k, 28, 6, 5, 1.2f * k);
  return l.Reduce();
}

Imagen Logo() {
  Lienzo l(96, 44, Paleta::Negro);
  PintaFicha(l, 14, 22, 11, -28, 6, 6, 0);
  PintaFicha(l, 23, 21, 11, -4, 5, 3, 0);
  PintaFicha(l, 32, 22, 11, 22, 2, 1, 0);
  // Vertical gradient from y = 8 to 26, set to the place of the large text. Moving that text means
  // moving these limits.
  Pintura oro = [](float, float y) { return Mezcla(Col(255, 236, 150), Col(190, 120, 30), Limita((y - 8) / 18)); };
  l.Texto("Dominó", "Serif-BoldItalic", 14, 70, 8, oro, 1);
  l.Texto("por parejas", "Sans-Italic", 8.5f, 70, 25, Col(210, 210, 220), 1);
  return l.Reduce();
}

Imagen Titulo() {
  Lienzo l(235, 73, Paleta::Negro);
  Pintura oro = [](float, float y) {
    // Progress from y = 4 to 38. The two gradients meet at 0.55, around y = 22.7, in the same
    // gold; each is rescaled to run from 0 to 1.
    float t = Limita((y - 4) / 34);
    return t < 0.55f ? Mezcla(Col(255, 246, 190), Col(236, 180, 60), t / 0.55f)
                     : Mezcla(Col(236, 180, 60), Col(150, 80, 20), (t - 0.55f) / 0.45f);
  };
  // Dark copy one unit right and down of the golden one. It goes first so that only its edge
  // shows, as a shadow.
  l.Texto("ZELORINA", "Serif-Bold", 38, 118.5f, 0.5f, Col(120, 40, 10, 0.9f), 1);
  l.Texto("ZELORINA", "Serif-Bold", 38, 117.5f, -0.5f, oro, 1);
  l.Pinta(Caja(30, 40.5f, 205, 41.3f), Col(200, 150, 60, 0.8f));
  l.Texto("Versión 3.1", "Sans-Bold", 11, 104.5f, 43.5f, Col(200, 205, 220), 1);
  l.Texto("Dominó por parejas · dibujos y sonidos de la casa", "Sans-Italic", 9.5f, 116.5f, 59.5f,
          Col(170, 170, 185), 1);
  return l.Reduce();
}

Imagen Sentido(bool directo) {
  const Rgba morado = Col(128, 0, 128);
  Lienzo l(123, 97, morado);
  const float cx = 61.5f, cy = 48.5f;
  // Mesa vista desde arriba con las cuatro sillas numeradas.
  const float sx[4] = {cx - 27, cx, cx + 27, cx}, sy[4] = {cy, cy - 27, cy, cy + 27};
  // Left, top, right and bottom: the numbers 1 to 4 run clockwise on screen.
  for (int k = 0; k < 4; ++k) {
    Sdf silla = Circulo(sx[k], sy[k], 6.5f);
    l.Sombra(silla, 1, 1, 1.2f, 0.4f);
    l.Pinta(Engorda(silla, 0.8f), Col(30, 20, 10));
    l.Pinta(silla, Luz(Col(150, 100, 50), sx[k] - 6, sy[k] - 6, sx[k] + 6, sy[k] + 6, 0.4f));
    l.Texto(std::to_string(k + 1), "Sans-Bold", 9, sx[k] + 0.2f, sy[k] - 5.6f, Col(255, 250, 230), 1);
  }
  Sdf mesa = Caja(cx - 19, cy - 19, cx + 19, cy + 19, 3);
  l.Sombra(mesa, 1.5f, 1.5f, 1.5f, 0.45f);
  l.Pinta(Engorda(mesa, 1), Col(40, 24, 10));
  l.Pinta(mesa, Luz(Col(140, 90, 44), cx - 19, cy - 19, cx + 19, cy + 19, 0.3f));
  l.Pinta(Caja(cx - 16, cy - 16, cx + 16, cy + 16, 2), Luz(Col(220, 190, 186), cx - 16, cy - 16, cx + 16, cy + 16, 0.15f));
  // Both tiles lie flat, turned 90 degrees. Each is 12 long and the centres are 12.5 apart, so
  // they almost touch.
  PintaFicha(l, cx - 4, cy, 6, 90, 6, 6, 0);
  PintaFicha(l, cx + 8.5f, cy, 6, 90, 6, 3, 0);
  // Anillo de flechas alrededor.
  Rgba c = directo ? Col(40, 120, 255) : Col(240, 40, 40);
  const float r = 42;
  for (int k = 0; k < 4; ++k) {
    // The first arc goes from -168 to -106 degrees and the rest follow every 90. That leaves 28
    // degrees between arcs, room for a point of 10.
    float a0 = k * 90.0f - 180 + 12, a1 = a0 + 62;
    Sdf arco = Arco(cx, cy, r, a0, a1, 4.2f);
    // ap is the tip and ab the base of the point. Going directo they sit at the end of the arc,
    // clockwise like the chair numbers; otherwise at its start. The base goes 2 degrees into the
    // arc so that no gap shows.
    float ap = (directo ? a1 + 10 : a0 - 10) * 3.14159f / 180, ab = (directo ? a1 - 2 : a0 + 2) * 3.14159f / 180;
    float px = cx + r * std::cos(ap), py = cy + r * std::sin(ap);
    float bx = cx + r * std::cos(ab), by = cy + r * std::sin(ab);
    // Radial vector of 6, so the base of the point spans radius 36 to 48, wider than the arc and
    // still within the canvas.
    float nx = std::cos(ab) * 6, ny = std::sin(ab) * 6;
    Sdf punta = Poligono({{px, py}, {bx + nx, by + ny}, {bx - nx, by - ny}});
    Sdf flecha = Union(arco, punta);
    l.Sombra(flecha, 1.2f, 1.2f, 1.2f, 0.5f);
    l.Pinta(Engorda(flecha, 0.9f), Oscurece(c, 0.6f));
    l.Pinta(flecha, [=](float x, float y) {
      // Shading across the band: light at radius 39 and dark at 45.
      float t = Limita((std::hypot(x - cx, y - cy) - (r - 3)) / 6);
      return Mezcla(Aclara(c, 0.45f), Oscurece(c, 0.2f), t);
    });
  }
  return l.Reduce();
}
}  // namespace

// Paints on the caller's canvas and does not reduce it. It is outside the unnamed namespace
// because DibujaVario also calls it.
void PintaPuerta(Lienzo& l, float ox, float oy, float k, bool) {
  // X and Y take the door from its own units to the canvas. With ox = 2.5 and k = 0.9, the 50
  // units run from 2.5 to 47.5.
  auto X = [&](float v) { return ox + v * k; };
  auto Y = [&](float v) { return oy + v * k; };
  // Marco y hueco oscuro.
  Sdf marco = Caja(X(19), Y(4), X(45), Y(47), 1);
  l.Sombra(marco, 1.5f, 1.5f, 1.5f, 0.45f);
  l.Pinta(Engorda(marco, 0.8f), Perfil);
  l.Pinta(marco, Luz(Col(150, 96, 50), X(19), Y(4), X(45), Y(47), 0.3f));
  // This paint captures X and k by reference, so it must not be kept beyond this call.
  l.Pinta(Caja(X(22), Y(7), X(42), Y(47)), [&](float x, float) {
    return Mezcla(Col(20, 16, 30), Col(60, 50, 80), Limita((x - X(22)) / (20 * k)));
  });
  // Hoja de la puerta abierta hacia fuera, en perspectiva.
  Sdf hoja = Poligono({{X(42), Y(7)}, {X(49), Y(2)}, {X(49), Y(49.5f)}, {X(42), Y(47)}});
  l.Pinta(Engorda(hoja, 0.7f), Perfil);
  l.Pinta(hoja, Luz(Col(196, 130, 66), X(42), Y(2), X(49), Y(49), 0.35f));
  l.Pinta(Circulo(X(47.3f), Y(26), 1.1f * k), Col(250, 220, 120));
  // Flecha verde que entra.
  Sdf flecha = Union(Caja(X(2), Y(21), X(25), Y(30), 1),
                     Poligono({{X(23), Y(14)}, {X(35), Y(25.5f)}, {X(23), Y(37)}}));
  l.Sombra(flecha, 1.5f, 1.5f, 1.5f, 0.5f);
  l.Pinta(Engorda(flecha, 1.0f), Col(10, 60, 16));
  l.Pinta(flecha, Luz(Col(50, 200, 70), X(2), Y(14), X(35), Y(37), 0.5f));
}

void DibujaVentanas(Imagenes& out) {
  {
    Lienzo l(50, 50);
    // Reduced to nine tenths and centred, to leave room for the bevel that BotonGris adds.
    PintaPuerta(l, 2.5f, 2.5f, 0.9f, true);
    out["Pic_BmpSalir"] = BotonGris(l.Reduce());
  }
  out["Pic_Si"] = BotonGris(Visto());
  out["Pic_No"] = BotonGris(Aspa());
  out["Pic_BotHistorico"] = BotonGris(Archivador());
  out["Pic_BotEstadisticas"] = BotonGris(Grafica());
  out["Pic_BotExportar"] = BotonGris(HojaCalculo());
  out["Pic_Puntos"] = HojaMarcador();
  out["Pic_Carpeta"] = PiezaCarpeta();
  out["Pic_Logo"] = Logo();
  {
    Imagen i(36, 37, Paleta::Negro);
    Lienzo l(36, 37, Paleta::Negro);
    (void)l;
    // The icon is 36 high and the image 37: it goes one row down and the top row stays black.
    i.Compone(Icono(36), 0, 1);
    out["Pic_Icono"] = i;
  }
  out["Pic_Bmp"] = Titulo();
  out["Direccion1"] = Sentido(true);
  out["Direccion2"] = Sentido(false);
  // Los iconos del escritorio ya van en todos sus tamaños.
  if (Escala() > 1) return;
  // Not reached when the scale is above 1, so any image needed at every scale must be stored
  // before the return.
  out["Icono48"] = Icono(48);
  out["Icono256"] = Icono(256);
}

std::map<int, Imagen> DibujaIconosEscritorio() {
  std::map<int, Imagen> r;
  // Sizes 16, 22 and 24 get the single tile, the others the two crossed ones. The map key is the
  // side passed to Icono.
  for (int lado : {16, 22, 24, 32, 48, 64, 128, 256}) r[lado] = Icono(lado);
  return r;
}
