/*
 * Writes random input for the game as script text, one piece per call to Trozo. Trozo empties t_,
 * looks at what is open at that moment and hands over to the modal, table or key routine; these
 * choose a gesture by weighted draws and append its orders, one per line, through the small
 * writers such as Mueve and Clic. The game's state is read while the text is written, so a later
 * order in a piece can meet a screen that has already changed. Draws share azar_, so adding,
 * removing or reordering one changes what a seed produces from there on.
 */
#include "herramientas/tormenta/generador.h"

#include <vector>

#include "core/estado.h"
#include "mesa/logica/raton.h"
#include "mesa/mesa.h"
#include "reglas/jugadas.h"
#include "reglas/posiciones.h"
#include "plataforma/plataforma.h"

namespace {

// El botón de salir termina el programa: la tormenta no lo pulsa.
bool SobreSalir(int x, int y) {
  // The button counts with a margin of two pixels on every side, so a point just outside its edge
  // is refused too.
  const CajaDibujo& b = LaMesa().Pic_Boton[5];
  return x >= b.X - 2 && y >= b.Y - 2 && x < b.X + b.Ancho + 2 && y < b.Y + b.Alto + 2;
}

// Matches exact control names; EnModal uses the result to give these controls extra weight, so a
// renamed control quietly loses it.
bool EsSalida(const std::string& nombre) {
  return nombre == "Pic_BotSalir" || nombre == "Pic_Si" || nombre == "Pic_No" ||
         nombre == "Pic_BotSalirPersoReglas" || nombre == "Pic_Cerrar";
}

}  // namespace

// One draw picks the band, with weights 30, 30, 28 and 12, and a second picks the milliseconds
// inside it. Callers divide the result by 4 or 8 for pauses within a gesture: 900 / 4 gives 225,
// and the whole shortest band becomes 0.
int Generador::Espera() {
  // Muchas seguidas (la misma tanda de eventos), muchas cortas (dentro de un
  // viaje de ficha o un parpadeo) y algunas largas.
  const int r = Entre(0, 99);
  if (r < 30) return Entre(0, 3);
  if (r < 60) return Entre(4, 120);
  if (r < 88) return Entre(121, 900);
  return Entre(901, 4000);
}

// Las pulsaciones nunca caen en el botón de salir (una modal puede cerrarse
// antes de que lleguen).
void Generador::Aparta(int& x, int y) {
  // Only x moves, which is why y comes by value. Pulsa, Clic and DobleClic pass their own copy, so
  // the caller's point stays unshifted for later orders.
  if (MesaCreada() && SobreSalir(x, y)) x -= 70;
}

void Generador::Mueve(int x, int y) {
  t_ += "mueve " + std::to_string(x) + " " + std::to_string(y) + "\n";
  ++eventos_;
}
void Generador::Pulsa(int x, int y, int b) {
  Aparta(x, y);
  t_ += "pulsa " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(b) + "\n";
  ++eventos_;
}
void Generador::Suelta(int x, int y, int b) {
  t_ += "suelta " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(b) + "\n";
  ++eventos_;
}
void Generador::Clic(int x, int y, int b) {
  Aparta(x, y);
  t_ += "clic " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(b) + "\n";
  ++eventos_;
}
void Generador::DobleClic(int x, int y) {
  Aparta(x, y);
  t_ += "dobleclic " + std::to_string(x) + " " + std::to_string(y) + "\n";
  ++eventos_;
}
void Generador::Tecla(int c) {
  t_ += "tecla " + std::to_string(c) + "\n";
  ++eventos_;
}
// Pauses are not added to eventos_, which counts input orders only.
void Generador::Pausa(int ms) { t_ += "espera " + std::to_string(ms) + "\n"; }

// Draws again until the point is off the exit button; both limits are inclusive, hence the -1.
void Generador::PuntoCualquiera(int& x, int& y) {
  do {
    x = Entre(0, AnchoPantalla() - 1);
    y = Entre(0, AltoPantalla() - 1);
  } while (SobreSalir(x, y));
}

// Centro del hueco s de la mano p, como lo dibuja la mesa, con algo de
// temblor para caer también entre fichas.
void Generador::CentroFicha(int p, int s, int& x, int& y) {
  const RegistroJuego& J = Juego;
  switch (p) {
    // Hands 1 and 3 run down the left and right edges, so the slot sets y; hands 2 and 4 run along
    // the top and bottom, so it sets x.
    case 1: x = 20; y = InicioHueco(1, s) + 19; break;
    case 2: x = InicioHueco(2, s) + 19; y = 20; break;
    case 3: x = J.AnchoPantalla - 20; y = InicioHueco(3, s) + 19; break;
    default: x = InicioHueco(4, s) + 22; y = J.Mano4Y + 38; break;
  }
  // The shift is not clamped: for hand 1, x = 20 can end anywhere from -2 to 42.
  if (Suerte(0.3)) {
    x += Entre(-22, 22);
    y += Entre(-22, 22);
  }
}

void Generador::TeclaCualquiera() {
  // Repeated entries are weights: 13 fills 2 of 15 places, so it comes out in 0.9 * 2 / 15 = 12%
  // of calls. The other branch, 33 to 126, cannot give 13 or 32.
  static const int teclas[] = {13, 13, 32, 32, 43, 113, 81, 27, 8, 9, 'a', 'Z', '5', 241, 0x20AC};
  Tecla(Suerte(0.9) ? teclas[Entre(0, static_cast<int>(std::size(teclas)) - 1)] : Entre(33, 126));
}

void Generador::SobreFicha(int p, int boton) {
  int x, y;
  CentroFicha(p, Entre(1, 7), x, y);
  // A veces el puntero llega antes; a veces el clic cae sin movimiento previo.
  if (Suerte(0.5)) {
    Mueve(x, y);
    Pausa(Espera());
  }
  Clic(x, y, boton);
}

// x and y keep the last point moved to, so the release, when there is one, falls where the pointer
// stopped.
void Generador::ArrastraFicha(int p) {
  int x, y;
  CentroFicha(p, Entre(1, 7), x, y);
  Pulsa(x, y);
  for (int i = Entre(1, 4); i > 0; --i) {
    Pausa(Espera() / 4);
    if (Suerte(0.7))
      CentroFicha(p, Entre(1, 7), x, y);
    else
      PuntoCualquiera(x, y);
    Mueve(x, y);
  }
  // Una suelta que no llega también es un caso.
  if (Suerte(0.85)) {
    Pausa(Espera() / 4);
    Suelta(x, y);
  }
}

// Reparto a mano: una ficha del triángulo a una mano con sitio, o de vuelta.
void Generador::Reparte() {
  const RegistroJuego& J = Juego;
  if (Suerte(0.1)) {
    SobreFicha(Entre(1, 4), 1);
    return;
  }
  std::vector<std::pair<int, int>> quedan;
  // The grid is indexed [b][a] with b <= a, so each tile is looked at once, as larger number then
  // smaller.
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= a; ++b)
      if (J.Rejilla[b][a]) quedan.push_back({a, b});
  std::vector<int> conSitio;
  for (int p = 1; p <= 4; ++p)
    if (J.NumFichas[p] < 7) conSitio.push_back(p);
  // Entre needs a non-empty range, so with no tile or no room nothing is written, and the piece is
  // just the pause Trozo adds.
  if (quedan.empty() || conSitio.empty()) return;
  const auto [a, b] = quedan[static_cast<std::size_t>(Entre(0, static_cast<int>(quedan.size()) - 1))];
  // Rows follow the larger number, 50 pixels apart, and columns the smaller, 39 apart. Tile 3-2 is
  // pressed at RejillaX + 88, RejillaY + 170.
  const int x = J.RejillaX + 39 * b + 10, y = J.RejillaY + 50 * a + 20;
  Pulsa(x, y);
  Pausa(Espera() / 4);
  int dx, dy;
  if (Suerte(0.85))
    CentroFicha(conSitio[static_cast<std::size_t>(Entre(0, static_cast<int>(conSitio.size()) - 1))],
                Entre(1, 7), dx, dy);
  else
    PuntoCualquiera(dx, dy);
  Mueve(dx, dy);
  Pausa(Espera() / 4);
  Suelta(dx, dy);
}

void Generador::Grabadora() {
  const CajaDibujo& g = LaMesa().Pic_Grabadora;
  // Key positions relative to the corner of Pic_Grabadora. The order matters: entries 3 and 4 are
  // the ones that may get a second click below.
  static const int teclas[6][2] = {{25, 12}, {14, 31}, {35, 31}, {14, 47}, {35, 47}, {24, 63}};
  const int k = Entre(0, 5);
  const int x = g.X + teclas[k][0], y = g.Y + teclas[k][1];
  Mueve(x, y);
  Pausa(Entre(0, 40));
  Clic(x, y);
  // Un segundo clic en la marcha automática la para.
  if ((k == 3 || k == 4) && Suerte(0.5)) {
    Pausa(Espera());
    Clic(x, y);
  }
}

// Needs an open modal, since the pointer is dereferenced unchecked; Trozo tests it first.
void Generador::EnModal() {
  Ventana& v = *VentanaModal();
  std::vector<const Control*> todos, salidas;
  for (const Control* c : v.Controles())
    if (c->Visible && c->Ancho > 0 && c->Alto > 0) {
      // Controls without area are left out because punto draws from 0 to Ancho - 1, which would be
      // an inverted range.
      todos.push_back(c);
      if (EsSalida(c->Nombre)) salidas.push_back(c);
    }
  // Control positions are relative to their window, so the window's corner is added to get screen
  // coordinates.
  auto punto = [&](const Control* c, int& x, int& y) {
    x = v.X + c->X + Entre(0, c->Ancho - 1);
    y = v.Y + c->Y + Entre(0, c->Alto - 1);
  };
  int x = v.X + Entre(0, std::max(0, v.Ancho - 1)), y = v.Y + Entre(0, std::max(0, v.Alto - 1));
  const int r = Entre(0, 99);
  // With no usable control, this band falls through to the plain click below, and 74 to 79 falls
  // through to the drag.
  if (r < 45 && !todos.empty()) {
    // About a third of the time the choice is narrowed to the closing controls, if there are any,
    // so that modals do not stay open for long.
    const auto& de = !salidas.empty() && Suerte(0.35) ? salidas : todos;
    punto(de[static_cast<std::size_t>(Entre(0, static_cast<int>(de.size()) - 1))], x, y);
    if (Suerte(0.3)) {
      Mueve(x, y);
      Pausa(Espera() / 8);
    }
    // Los botones que abren otra ventana al pulsar: pulsa y, después, suelta.
    if (Suerte(0.3)) {
      Pulsa(x, y);
      Pausa(Espera());
      Suelta(x, y);
    } else {
      Clic(x, y, Suerte(0.1) ? 2 : 1);
    }
  } else if (r < 60) {
    Clic(x, y, Suerte(0.15) ? 2 : 1);
  } else if (r < 74) {
    TeclaCualquiera();
  } else if (r < 80 && !todos.empty()) {
    punto(todos[static_cast<std::size_t>(Entre(0, static_cast<int>(todos.size()) - 1))], x, y);
    DobleClic(x, y);
  } else if (r < 88) {
    Pulsa(x, y);
    for (int i = Entre(1, 3); i > 0; --i) {
      Pausa(Espera() / 4);
      Mueve(v.X + Entre(0, v.Ancho), v.Y + Entre(0, v.Alto));
    }
    Suelta(v.X + Entre(0, v.Ancho), v.Y + Entre(0, v.Alto));
  } else {
    PuntoCualquiera(x, y);
    if (Suerte(0.5)) Mueve(x, y); else Clic(x, y);
  }
}

void Generador::EnMesa() {
  const RegistroJuego& J = Juego;
  Mesa& m = LaMesa();
  // Outside 1 to 4 there is no current player, so a random hand stands in and slot lookups stay in
  // range.
  const int actual = J.JugadorActual >= 1 && J.JugadorActual <= 4 ? J.JugadorActual : Entre(1, 4);
  auto boton = [&](int i) {
    const CajaDibujo& b = m.Pic_Boton[i];
    const int x = b.X + Entre(2, b.Ancho - 2), y = b.Y + Entre(2, b.Alto - 2);
    // La personalización, el marcador y la ayuda se abren al pulsar.
    if (Suerte(0.5)) {
      Pulsa(x, y);
      Pausa(Espera());
      Suelta(x, y);
    } else {
      Clic(x, y);
    }
  };
  auto flecha = [&] {
    const CajaImagen& f = Suerte(0.5) ? m.Ima_FlechaDer : m.Ima_FlechaIzq;
    Clic(f.X + Entre(0, 31), f.Y + Entre(0, 31));
  };
  auto continuar = [&] {
    const CajaDibujo& c = m.Pic_BotContinuar;
    Clic(c.X + Entre(0, 82), c.Y + Entre(0, 23));
  };
  // Lo que espera el juego, con más peso.
  if (J.RepartoManual && Suerte(0.8)) return Reparte();
  if (J.EsperaSalidor && Suerte(0.4)) return SobreFicha(Entre(1, 4), 1);
  if (J.EsperaLado && Suerte(0.4)) return flecha();
  if (TurnoDeLaPersona() && Suerte(0.45)) {
    const int r = Entre(0, 99);
    if (r < 40) {
      std::vector<int> valen;
      for (int s = 1; s <= 7; ++s)
        if (FichaJugable(actual, s)) valen.push_back(s);
      // In the remaining cases, or when nothing can be played, any slot is clicked, which also
      // tries moves the rules refuse.
      if (!valen.empty() && Suerte(0.7)) {
        int x, y;
        CentroFicha(actual, valen[static_cast<std::size_t>(Entre(0, static_cast<int>(valen.size()) - 1))], x, y);
        Mueve(x, y);
        Pausa(Espera() / 4);
        Clic(x, y);
        return;
      }
      return SobreFicha(actual, 1);
    }
    if (r < 55) return SobreFicha(actual, 2);
    if (r < 72) return ArrastraFicha(actual);
    if (r < 80) return boton(4);
    // Before the second move, 80 to 87 drops to the line below and adds to the Enter and continue
    // share.
    if (r < 88 && J.NumJugada > 1) return Grabadora();
    return Suerte(0.5) ? Tecla(13) : continuar();
  }
  if (J.ListaGrabadoraVisible && Suerte(0.5)) {
    if (Suerte(0.1)) {
      const Lista& l = m.Lis_Grabadora;
      return DobleClic(l.X + Entre(0, l.Ancho - 1), l.Y + Entre(0, l.Alto - 1));
    }
    return Grabadora();
  }
  if (J.PartidaPendiente && !J.ManoEnCurso && J.EsperaContinuar && Suerte(0.4))
    return Suerte(0.6) ? Tecla(13) : continuar();
  if (!J.PartidaPendiente && Suerte(0.3)) return Suerte(0.7) ? Tecla(32) : boton(2);
  if (J.EsperaContinuar && Suerte(0.15)) return Suerte(0.5) ? Tecla(13) : continuar();

  int x, y;
  // Cumulative limits: each band's weight is its limit minus the previous one, so inserting a
  // gesture means shifting those after it. For example, 53 to 62 gives a key 10% of the time.
  const int r = Entre(0, 99);
  if (r < 14) return SobreFicha(Suerte(0.6) ? actual : Entre(1, 4), 1);
  if (r < 20) return SobreFicha(Suerte(0.6) ? actual : Entre(1, 4), 2);
  if (r < 27) return ArrastraFicha(Suerte(0.7) ? actual : Entre(1, 4));
  if (r < 35) {
    PuntoCualquiera(x, y);
    return Clic(x, y);
  }
  if (r < 39) {
    PuntoCualquiera(x, y);
    return DobleClic(x, y);
  }
  if (r < 43) {
    PuntoCualquiera(x, y);
    return Clic(x, y, 2);
  }
  if (r < 53) {
    for (int i = Entre(1, 3); i > 0; --i) {
      PuntoCualquiera(x, y);
      Mueve(x, y);
      Pausa(Espera() / 8);
    }
    return;
  }
  if (r < 63) return TeclaCualquiera();
  if (r < 68) return boton(4);
  if (r < 72) return boton(3);
  if (r < 75) return boton(6);
  // Only r = 75 gets here, so buttons 2 and 1 have half a percent each in this table.
  if (r < 76) return Suerte(0.5) ? boton(2) : boton(1);
  if (r < 84) return continuar();
  if (r < 89) return Grabadora();
  if (r < 93) return flecha();
  // Pulsaciones y sueltas sueltas, sin su pareja.
  PuntoCualquiera(x, y);
  if (Suerte(0.5))
    Pulsa(x, y, Suerte(0.8) ? 1 : 2);
  else
    Suelta(x, y, Suerte(0.8) ? 1 : 2);
}

std::string Generador::Trozo() {
  t_.clear();
  if (MesaCreada() && LaMesa().EsMinimizada() && Suerte(0.5)) {
    t_ += "restaura\n";  // la persona vuelve a la ventana
    ++eventos_;
  }
  // The modal goes first: while one is open, the table gets no gestures of its own even if it
  // exists.
  if (VentanaModal())
    EnModal();
  else if (MesaCreada())
    EnMesa();
  else
    TeclaCualquiera();
  Pausa(Espera());
  return t_;
}
