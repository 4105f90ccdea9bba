#include "mesa/logica/roces.h"

#include <vector>

#include "core/estado.h"
#include "core/presentacion.h"
#include "reglas/linea.h"
#include "reglas/posiciones.h"

namespace {

bool Cruza(const ZonaMesa& a, const ZonaMesa& b) {
  return a.X < b.X + b.Ancho && b.X < a.X + a.Ancho && a.Y < b.Y + b.Alto && b.Y < a.Y + a.Alto;
}

constexpr int FichasPorExtremo = 12, DoblesPorExtremo = 4;
constexpr double ProbabilidadDoble = 7.0 / 28;

// Pone en el extremo lado cada ficha posible (doble o no) tras las k
// anteriores y sigue; suma a roces la probabilidad de cada una que pisa algo.
void Crece(int lado, int k, int dobles, double probabilidad, const std::vector<ZonaMesa>& zonas,
           double& roces) {
  RegistroJuego& J = Juego;
  if (k == FichasPorExtremo) return;
  const Entero x = J.ExtremoX[lado], y = J.ExtremoY[lado], d = J.DireccionExtremo[lado];
  const Entero mitad = J.MitadPantalla;
  for (int doble = 0; doble <= (dobles > 0); ++doble) {
    const double p = probabilidad * (doble ? ProbabilidadDoble : 1 - ProbabilidadDoble);
    // Como AplicaJugada: el límite, la esquina y la colocación.
    J.CursorX = x;
    J.CursorY = y;
    J.DireccionExtremo[lado] = d;
    J.MitadPantalla = mitad;
    J.JugadaPrevia = static_cast<Entero>(k);
    J.EsDoble = doble;
    J.Cruzada = doble;
    if (PasaLimite(lado)) DoblaEsquina(lado);
    const int nueva = J.DireccionExtremo[lado];
    if ((nueva == 2 || nueva == 4) && J.Cruzada && J.PantallaPequena) J.Cruzada = false;
    SituaFicha(lado);
    Jugada f = J.Colocacion;
    f.Cruzada = J.Cruzada ? -1 : 0;
    const ZonaMesa ficha{f.X, f.Y, f.Ancho, f.Alto};
    for (const ZonaMesa& z : zonas)
      if (Cruza(ficha, z)) {
        roces += p;
        break;
      }
    J.Jugadas[static_cast<std::size_t>(k + 1)] = f;
    J.ExtremoX[lado] = J.CursorX;
    J.ExtremoY[lado] = J.CursorY;
    Crece(lado, k + 1, dobles - doble, p, zonas, roces);
  }
  J.ExtremoX[lado] = x;
  J.ExtremoY[lado] = y;
  J.DireccionExtremo[lado] = d;
  J.MitadPantalla = mitad;
}

}  // namespace

std::vector<ZonaMesa> ZonasOcupadas() {
  const RegistroJuego& J = Juego;
  const int W = J.AnchoPantalla;
  // Las manos laterales con su nombre encima (a la vista) o a su lado; la
  // de arriba con el suyo a la derecha; la de abajo con la ficha elegida
  // que asoma, su nombre y el botón de continuar; la grabadora.
  std::vector<ZonaMesa> z = {
      {0, J.Mano1Y - 14, 50, J.Mano1YFin - J.Mano1Y + 14},
      {W - 50, J.Mano3Y - 14, 50, J.Mano3YFin - J.Mano3Y + 14},
      {J.Mano2X, 0, J.Mano2XFin - J.Mano2X + 80, 43},
      {J.Mano4X, J.Mano4Y - 10, J.Mano4XFin - J.Mano4X + 36 + 83, J.AltoPantalla - J.Mano4Y + 10},
      {W - 58, J.Mano4Y + 1, 50, 75}};
  const int ancho[7] = {0, 39, 50, 50, 50, 50, 39}, alto[7] = {0, 50, 50, 39, 39, 50, 50};
  for (int i = 1; i <= 6; ++i) z.push_back({J.BotonX[i], J.BotonY[i], ancho[i], alto[i]});
  return z;
}

double RocesDeLaLinea(int ancho, int alto) {
  struct Tamano : Presentacion {
    int w = 0, h = 0;
    void TamanoPantalla(int& a, int& b) override { a = w, b = h; }
  } tamano;
  tamano.w = ancho;
  tamano.h = alto;
  const RegistroJuego guardado = Juego;
  Presentacion* const antes = Pres;
  Pres = &tamano;
  CalculaPosiciones();
  Pres = antes;
  const std::vector<ZonaMesa> zonas = ZonasOcupadas();
  double roces = 0;
  for (int lado = 1; lado <= 2; ++lado) {
    EmpiezaLinea();  // deja sitio para más de FichasPorExtremo
    Crece(lado, 0, DoblesPorExtremo, 1, zonas, roces);
  }
  Juego = guardado;
  return roces;
}
