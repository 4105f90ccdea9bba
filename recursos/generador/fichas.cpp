// Fichas de dominó: caras de marfil con su canto, dorsos de ébano, puntos.
#include <algorithm>
#include <cmath>

#include "recursos/generador/comun.h"

namespace {
using P = std::vector<std::pair<float, float>>;

// Cuerpo de una ficha: la cara (x0,y0)-(x1,y1) extruida por (dx, dy).
Sdf Cuerpo(float x0, float y0, float x1, float y1, float dx, float dy, float radio) {
  // Envolvente convexa de la cara y su copia desplazada, algo encogida para
  // redondear las esquinas después.
  float r = radio;
  x0 += r, y0 += r, x1 -= r, y1 -= r;
  P esquinas = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  P todos = esquinas;
  for (auto [x, y] : esquinas) todos.push_back({x + dx, y + dy});
  // Envolvente convexa (monotone chain).
  std::sort(todos.begin(), todos.end());
  P h;
  auto cruz = [](std::pair<float, float> o, std::pair<float, float> a, std::pair<float, float> b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
  };
  for (int pasada = 0; pasada < 2; ++pasada) {
    std::size_t base = h.size();
    for (auto p : todos) {
      while (h.size() >= base + 2 && cruz(h[h.size() - 2], h.back(), p) <= 0) h.pop_back();
      h.push_back(p);
    }
    h.pop_back();
    std::reverse(todos.begin(), todos.end());
  }
  return Engorda(Poligono(h), r);
}

// Ficha completa sobre transparente. cara: rectángulo de la cara; (dx, dy):
// hacia dónde asoma el canto; vertical: la línea divisoria es horizontal.
Imagen Ficha(int w, int h, float x0, float y0, float x1, float y1, float dx, float dy,
             bool vertical, float radio = 2.6f, float reborde = 2.6f, float clavo = 2.0f) {
  Lienzo l(w, h);
  Sdf cuerpo = Cuerpo(x0, y0, x1, y1, dx, dy, radio);
  // Canto: gris cálido que oscurece hacia el lado alejado de la cara.
  l.Pinta(cuerpo, [=](float x, float y) {
    float t = Limita((std::fabs(x - (dx > 0 ? x1 : x0)) * (dx != 0) +
                      std::fabs(y - (dy > 0 ? y1 : y0)) * (dy != 0)) /
                     (std::fabs(dx) + std::fabs(dy) + 0.01f));
    return Mezcla(Paleta::Canto, Paleta::CantoOscuro, t);
  });
  // Perfil negro fino alrededor del cuerpo.
  l.Pinta(Contorno(Engorda(cuerpo, -0.45f), 0.9f), Paleta::Linea);
  // Cara, con un leve sombreado solo en el reborde (los cuadros de puntos son
  // lisos y tienen que casar con ella).
  Sdf cara = Caja(x0, y0, x1, y1, radio);
  l.Pinta(Engorda(cara, -0.3f), [=](float x, float y) {
    float b = std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y));
    float t = 1 - Suave(0.0f, reborde, b);
    Rgba c = Paleta::Marfil;
    // Luz desde arriba a la izquierda: brillo en ese reborde, sombra en el otro.
    bool luz = (x - x0 < y1 - y) && (y - y0 < x1 - x);
    return luz ? Aclara(c, 0.6f * t) : Mezcla(c, Col(205, 198, 182), 0.8f * t);
  });
  l.Pinta(Contorno(cara, 0.8f), Col(86, 80, 70));
  // Línea divisoria en bajorrelieve y clavo de latón en el centro.
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  float m = reborde < 2 ? 1.5f : 3.0f, g = reborde < 2 ? 0.5f : 0.9f;
  if (vertical) {
    l.Pinta(Caja(x0 + m, cy - g, x1 - m, cy + 0.1f, 0.4f), Col(120, 110, 96));
    l.Pinta(Caja(x0 + m, cy + 0.1f, x1 - m, cy + g * 0.7f, 0.3f), Col(255, 255, 250));
  } else {
    l.Pinta(Caja(cx - g, y0 + m, cx + 0.1f, y1 - m, 0.4f), Col(120, 110, 96));
    l.Pinta(Caja(cx + 0.1f, y0 + m, cx + g * 0.7f, y1 - m, 0.3f), Col(255, 255, 250));
  }
  l.Pinta(Circulo(cx, cy, clavo + 0.6f), Col(110, 78, 24));
  l.Pinta(Circulo(cx, cy, clavo), [=](float x, float y) {
    float t = Limita(std::hypot(x - (cx - clavo * 0.35f), y - (cy - clavo * 0.35f)) / (clavo * 1.2f));
    return Mezcla(Col(255, 236, 160), Paleta::Laton, t);
  });
  return l.Reduce();
}

// Dorso: ficha de pie vista desde el centro de la mesa. lado: dónde queda el
// canto superior (0 izquierda, 1 arriba, 2 derecha, 3 abajo).
Imagen Dorso(int w, int h, int lado) {
  Lienzo l(w, h);
  Sdf todo = Caja(0.4f, 0.4f, w - 0.4f, h - 0.4f, 2.4f);
  const float g = 4.5f;  // grosor visible del canto
  float ex0 = 0, ey0 = 0, ex1 = static_cast<float>(w), ey1 = static_cast<float>(h);
  if (lado == 0) ex1 = g;
  if (lado == 1) ey1 = g;
  if (lado == 2) ex0 = w - g;
  if (lado == 3) ey0 = h - g;
  l.Pinta(todo, Paleta::Ebano);
  // Dorso de ébano con brillo suave cerca del canto.
  l.Pinta(Engorda(todo, -1.0f), [=](float x, float y) {
    float t;
    if (lado == 0) t = x / w;
    else if (lado == 1) t = y / h;
    else if (lado == 2) t = 1 - x / w;
    else t = 1 - y / h;
    Rgba c = Mezcla(Col(108, 84, 84), Col(34, 24, 28), Limita(t * 1.3f));
    return c;
  });
  // Filete dorado en el centro del dorso.
  float cx = w / 2.0f, cy = h / 2.0f;
  if (lado == 0) cx += g / 2;
  if (lado == 2) cx -= g / 2;
  if (lado == 1) cy += g / 2;
  if (lado == 3) cy -= g / 2;
  l.Pinta(Circulo(cx, cy, 1.5f), Col(190, 150, 70));
  // Canto superior de marfil.
  Sdf canto = Interseccion(Engorda(todo, -0.8f), Caja(ex0, ey0, ex1, ey1));
  l.Pinta(canto, [=](float x, float y) {
    float t = (lado == 0 || lado == 2) ? std::fabs(x - (ex0 + ex1) / 2) / g
                                       : std::fabs(y - (ey0 + ey1) / 2) / g;
    return Mezcla(Col(248, 243, 228), Col(198, 190, 172), Limita(t * 1.6f));
  });
  l.Pinta(Contorno(Engorda(todo, -0.45f), 0.9f), Paleta::Linea);
  return l.Reduce();
}

// Punto redondo y hundido: sombra arriba a la izquierda dentro, luz abajo.
void PintaPunto(Lienzo& l, float cx, float cy, float r) {
  l.Pinta(Circulo(cx + 0.35f * r / 3.4f, cy + 0.35f * r / 3.4f, r + 0.45f), Col(255, 255, 252, 0.9f));
  l.Pinta(Circulo(cx, cy, r), [=](float x, float y) {
    float dx = (x - cx) / r, dy = (y - cy) / r;
    float luz = Limita(0.5f + 0.5f * (dx + dy) / 1.4142f);  // abajo-derecha más claro
    float borde = Suave(0.55f, 1.0f, std::hypot(dx, dy));
    Rgba c = Mezcla(Col(18, 18, 26), Col(70, 70, 86), luz * borde);
    return c;
  });
  l.Pinta(Circulo(cx - 0.3f * r, cy - 0.3f * r, 0.28f * r), Col(120, 120, 140, 0.35f));
}

// Posiciones de los puntos de p en la rejilla 3×3 de una ficha tumbada.
std::vector<std::pair<int, int>> Posiciones(int p) {
  switch (p) {
    case 1: return {{0, 0}};
    case 2: return {{-1, -1}, {1, 1}};
    case 3: return {{-1, -1}, {0, 0}, {1, 1}};
    case 4: return {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    case 5: return {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
    default: return {{-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
  }
}

Imagen Puntos(int lado, float paso, float radio, Rgba fondo) {
  Imagen hoja(lado * 6, lado * 2, fondo);
  for (int fila = 0; fila < 2; ++fila)
    for (int p = 1; p <= 6; ++p) {
      Lienzo l(lado, lado, fondo);
      float c = lado / 2.0f;
      for (auto [i, j] : Posiciones(p)) {
        int x = i, y = j;
        if (fila == 1) x = -j, y = i;  // un cuarto de vuelta
        PintaPunto(l, c + x * paso, c + y * paso, radio);
      }
      hoja.Copia(l.Reduce(), 0, 0, lado, lado, lado * (p - 1), lado * fila);
    }
  return hoja;
}
}  // namespace

void DibujaFichas(Imagenes& out, Rgba marmol) {
  // Pic_Dibujos: caras en negro, máscaras en blanco.
  Imagen d(553, 157, Paleta::Negro);
  d.Rellena(0, 80, 553, 77, Paleta::Blanco);
  for (int s = 1; s <= 7; ++s) {
    float dx = 4.0f * (4 - s) / 3.0f;
    Imagen f = Ficha(44, 77, 4, 4, 40, 77, dx, -4, true);
    PonEnmascarado(d, f, 44 * (s - 1), 0, 44 * (s - 1), 80);
  }
  PonEnmascarado(d, Ficha(40, 77, 0, 0, 36, 73, 4, 4, true, 3.2f), 310, 0, 310, 80);
  PonEnmascarado(d, Ficha(40, 77, 4, 0, 40, 73, -4, 4, true, 3.2f), 352, 0, 352, 80);
  PonEnmascarado(d, Ficha(77, 40, 0, 0, 73, 36, 4, 4, false, 3.2f), 395, 0, 395, 80);
  PonEnmascarado(d, Ficha(77, 40, 4, 0, 77, 36, -4, 4, false, 3.2f), 474, 0, 474, 80);
  // Dorsos: el canto superior mira hacia el jugador, lejos del centro.
  PonEnmascarado(d, Dorso(17, 38, 0), 395, 41, 476, 41);
  PonEnmascarado(d, Dorso(36, 17, 1), 414, 41, 495, 41);
  PonEnmascarado(d, Dorso(17, 38, 2), 452, 41, 533, 41);
  PonEnmascarado(d, Dorso(36, 17, 3), 414, 62, 495, 62);
  out["Pic_Dibujos"] = d;

  out["Pic_PunNeg"] = Puntos(30, 7.6f, 3.5f, Paleta::Marfil);

  Imagen pt(160, 43, marmol);
  Imagen chicos = Puntos(16, 4.3f, 1.75f, Paleta::Marfil);
  pt.Copia(chicos, 0, 0, 96, 16, 0, 0);
  pt.Copia(chicos, 0, 16, 96, 16, 0, 17);
  pt.Compone(Ficha(42, 21, 2, 0, 42, 19, -2, 2, false, 1.6f, 0.9f, 1.0f), 97, 0);
  pt.Compone(Ficha(42, 21, 0, 0, 40, 19, 2, 2, false, 1.6f, 0.9f, 1.0f), 97, 22);
  pt.Compone(Ficha(20, 42, 0, 0, 20, 40, 0, 2, true, 1.6f, 0.9f, 1.0f), 140, 0);
  out["Pic_Puntitos"] = pt;
}
