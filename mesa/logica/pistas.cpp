/*
 * Decides when and where the hover label of a control appears, and builds a text of tile totals.
 * PunteroSobrePista stores the pointer position and control in the shared register, and
 * VencePistas later turns them into a label, once per control until OlvidaPista clears the record.
 * Separately, TextoTeclaMas derives its totals from the tile marks and SacaDatosTeclaMas shows
 * them unless the text is empty.
 */
#include "mesa/logica/pistas.h"

#include "core/estado.h"
#include "core/presentacion.h"

namespace {

std::string SinBlancos(const std::string& t) {
  auto i = t.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  auto f = t.find_last_not_of(' ');
  return t.substr(i, f - i + 1);
}

}  // namespace

void OlvidaPista() { Juego.PistaActual = Juego.PistaMostrada = 0; }

bool PunteroSobrePista(int numero, int izquierda, int arriba, int x, int y) {
  // The position is stored even when the control has not changed, so the label comes up where the
  // pointer was last seen.
  Juego.PistaX = static_cast<Entero>(izquierda + x);
  Juego.PistaY = static_cast<Entero>(arriba + y + 38);
  if (numero == Juego.PistaActual) return false;
  OlvidaPista();
  Juego.PistaActual = static_cast<Entero>(numero);
  return true;
}

RotuloPista VencePistas(const std::function<int(const std::string&)>& mide) {
  RotuloPista r;
  RegistroJuego& J = Juego;
  // Once PistaMostrada equals PistaActual, later ticks return the default r, which asks for
  // nothing.
  if (J.InfoBotones != 1 || J.PistaActual <= 0 || J.PistaActual > 12 ||
      J.PistaActual == J.PistaMostrada)
    return r;
  std::string texto = SinBlancos(J.TextoBotones[J.PistaActual]);
  r.Ancho = mide(texto + "   ");
  if (J.PistaX > J.AnchoPantalla - r.Ancho)
    J.PistaX = static_cast<Entero>(J.AnchoPantalla - r.Ancho);
  if (J.PistaY > J.AltoPantalla - 30) {
    J.PistaY = static_cast<Entero>(J.AltoPantalla - 30);
    J.PistaX = static_cast<Entero>(J.PistaX - 54);
  }
  r.Prepara = true;
  r.Muestra = J.PistasPermitidas;
  r.X = J.PistaX;
  r.Y = J.PistaY;
  r.Texto = " " + texto + " ";
  J.PistaMostrada = J.PistaActual;
  return r;
}

std::string NumeroConSigno(long n) {
  return (n < 0 ? "" : " ") + std::to_string(n);
}

std::string TextoTeclaMas() {
  RegistroJuego& J = Juego;
  if (!J.PartidaPendiente || J.RepartoManual) return {};
  // Fichas aún en la mano, por (mayor, menor), y tantos ya en la mesa.
  bool pendiente[7][7] = {};
  long puestos = 0;
  for (int p = 1; p <= 4; ++p)
    for (int s = 1; s <= 7; ++s) {
      int a = J.Fichas[1][s][p], b = J.Fichas[2][s][p], marca = J.Fichas[3][s][p];
      // Values outside 0-6 would index past the 7x7 table, so such slots count neither as played
      // nor as pending.
      if (a < 0 || a > 6 || b < 0 || b > 6) continue;
      if (marca == 1)
        puestos += a + b;
      else if (marca == 0)
        pendiente[a > b ? a : b][a > b ? b : a] = true;
    }
  const std::string& sl = J.SaltoLinea;
  std::string t;
  t += sl;
  t += "Suma de tantos puestos en la mesa : " + NumeroConSigno(puestos) + sl;
  // A double-six set totals 168, since each number from 0 to 6 appears eight times: 8 x 21. With
  // 50 on the table, 118 remain.
  t += "Suma de tantos que quedan por poner : " + NumeroConSigno(168 - puestos) + sl;
  t += sl;
  t += "Fichas pendientes de colocar:" + sl;
  t += sl;
  for (int j = 0; j <= 6; ++j) {
    t += "       ";
    for (int i = 0; i <= j; ++i)
      if (pendiente[j][i]) t += NumeroConSigno(j) + "/" + NumeroConSigno(i) + "   ";
    t += sl;
  }
  t += sl;
  return t;
}

void SacaDatosTeclaMas() {
  std::string t = TextoTeclaMas();
  if (t.empty()) return;
  Pres->Mensaje("Totalizador de tantos y fichas no puestas", t, 14, 1);
}
