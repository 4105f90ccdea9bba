// Los consejos del tutor que juega limpio: un rótulo junto a cada ficha que
// la persona puede jugar, con la probabilidad de ganar la mano jugándola y,
// debajo, los tantos que se espera sacar de ella (los propios menos los de
// los contrarios). El aconsejado, en verde, es el que más partidas gana.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/estado.h"
#include "honesto/jugador.h"
#include "mesa/mesa.h"

namespace {

const Fuente LetraConsejo{"Arial", 9.0, true, false};
const Color FondoConsejo = ColorRGB(255, 255, 192);
const Color FondoAconsejado = ColorRGB(160, 255, 160);
constexpr int AltoConsejo = 30, AnchoConsejo = 38;

// Dónde va el rótulo del hueco s del jugador p: al lado de la ficha, hacia
// el centro de la mesa.
void SitioConsejo(int p, int s, int w, int& x, int& y) {
  const RegistroJuego& J = Juego;
  switch (p) {
    case 1:
      x = 45;
      y = J.Mano1Y + 39 * (s - 1) + 8 + (21 - AltoConsejo) / 2;
      break;
    case 2:
      x = J.Mano2X + 39 * (s - 1) + 18 - w / 2;
      y = 45;
      break;
    case 3:
      x = J.AnchoPantalla - 45 - w;
      y = J.Mano3Y + 39 * (s - 1) + 8 + (21 - AltoConsejo) / 2;
      break;
    default:
      x = J.Mano4X + 44 * (s - 1) + 22 - w / 2;
      y = J.Mano4Y - AltoConsejo - 3;
      break;
  }
}

}  // namespace

void MuestraConsejos(int p, const EleccionLimpia& e) {
  OcultaConsejos();
  if (p < 1 || p > 4 || e.NumCandidatas < 2 || e.Muestras == 0) return;
  Mesa& m = LaMesa();
  // Lo mejor de cada ficha (una que cabe en los dos extremos tiene dos
  // candidatas) y la ficha aconsejada.
  // La mejor candidata de cada ficha (una que cabe en los dos extremos tiene
  // dos): la aconsejada, o la que más partidas gana.
  int mejor[8];
  std::fill(std::begin(mejor), std::end(mejor), -1);
  int aconsejada = 0;
  for (int c = 0; c < e.NumCandidatas; ++c) {
    const Estimacion& k = e.Candidatas[c];
    for (int s = 1; s <= 7; ++s) {
      const int a = Juego.Fichas[1][s][p], b = Juego.Fichas[2][s][p];
      if (Juego.Fichas[3][s][p] != 0 || !((a == k.A && b == k.B) || (a == k.B && b == k.A))) continue;
      if (c == e.Elegida) aconsejada = s;
      if (mejor[s] < 0 || c == e.Elegida ||
          (mejor[s] != e.Elegida && k.Valor > e.Candidatas[mejor[s]].Valor))
        mejor[s] = c;
    }
  }
  for (int s = 1; s <= 7; ++s) {
    if (mejor[s] < 0) continue;
    const Estimacion& k = e.Candidatas[mejor[s]];
    CajaDibujo& r = m.Pic_Consejo[s];
    const std::string gana = std::to_string(static_cast<int>(std::lround(100 * k.GanaMano))) + " %";
    const long t = std::lround(k.Puntos);
    const std::string tantos = (t > 0 ? "+" : "") + std::to_string(t);
    const int w = std::max({AnchoConsejo, Superficie::AnchoTexto(gana, LetraConsejo) + 8,
                            Superficie::AnchoTexto(tantos, LetraConsejo) + 8});
    int x = 0, y = 0;
    SitioConsejo(p, s, w, x, y);
    r.Mueve(x, y, w, AltoConsejo);
    r.Imagen.PonColorFondo(s == aconsejada ? FondoAconsejado : FondoConsejo);
    r.Imagen.Limpia();
    const Color negro = ColorRGB(0, 0, 0), gris = ColorRGB(96, 96, 96);
    r.Imagen.Texto((w - Superficie::AnchoTexto(gana, LetraConsejo)) / 2, 1, gana, LetraConsejo, negro);
    r.Imagen.Texto((w - Superficie::AnchoTexto(tantos, LetraConsejo)) / 2, 15, tantos, LetraConsejo,
                   t < 0 ? ColorRGB(160, 0, 0) : gris);
    r.Muestra();
    r.TraeAlFrente();
  }
  m.ManoConsejos = p;
  RefrescaMesa();
}

void OcultaConsejos() {
  if (!MesaCreada()) return;
  Mesa& m = LaMesa();
  if (m.ManoConsejos == 0) return;
  for (int s = 1; s <= 7; ++s) m.Pic_Consejo[s].Oculta();
  m.ManoConsejos = 0;
  RefrescaMesa();
}

void ApartaDeLosConsejos(int p, int& x, int& y) {
  switch (p) {
    case 1: x += AnchoConsejo + 3; break;
    case 2: y += AltoConsejo + 3; break;
    case 3: x -= AnchoConsejo + 3; break;
    default: y -= AltoConsejo + 3; break;
  }
}
