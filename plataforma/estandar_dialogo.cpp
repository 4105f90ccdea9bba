// Diálogo estándar con barra de título, botón de orden, caja de texto con
// selección y el puntero de toda la pantalla.
#include <algorithm>
#include <cctype>

#include "plataforma/estandar_interno.h"
#include "plataforma/texto.h"

using namespace estandar_interno;

namespace {
// Shared by the whole program through the two functions below. MensajeEstandar saves it, sets
// Defecto while its box is open and puts the old value back.
TipoPuntero punteroPantalla = TipoPuntero::Defecto;
// MensajeEstandar repeats these values to measure the title, so a change here has to be made there
// too, or the computed width no longer fits the caption.
const Fuente kTitulo{"MS Sans Serif", 8, true, false};
}  // namespace

void PonPunteroPantalla(TipoPuntero tipo) { punteroPantalla = tipo; }
TipoPuntero PunteroPantalla() { return punteroPantalla; }

// --------------------------------------------------------------------------

VentanaDialogo::VentanaDialogo() {
  Cursor = Puntero::Estandar(TipoPuntero::Flecha);
  AlTecla = [this](int c) { return AtiendeTecla(c); };
  AlPulsar = [this](int b, int x, int y) {
    // A drag starts with button 1 in the strip between the top border and the client area. The
    // press point is kept as the grip, and AlMover moves the window by the distance from it.
    arrastrando_ = b == 1 && y >= Marco && y < ClienteY() && x >= Marco && x < Ancho - Marco;
    agarreX_ = x;
    agarreY_ = y;
  };
  AlMover = [this](int b, int x, int y) {
    if (!arrastrando_ || !b) return;
    // La barra de título no sale de la pantalla.
    X = std::clamp(X + x - agarreX_, 40 - Ancho, AnchoPantalla() - 40);
    Y = std::clamp(Y + y - agarreY_, 0, AltoPantalla() - ClienteY());
  };
  AlSoltar = [this](int, int, int) { arrastrando_ = false; };
}

void VentanaDialogo::PonTamanoCliente(int ancho, int alto) {
  // Adds the border on both sides and the title height to the client size. Titulo must be set
  // before this call, because PintaMarco draws it right away into Imagen.
  Mueve(X, Y, ancho + 2 * Marco, alto + 2 * Marco + AltoTitulo);
  PintaMarco();
}

void VentanaDialogo::Coloca(Control& c, int x, int y, int ancho, int alto) {
  c.Mueve(x + ClienteX(), y + ClienteY(), ancho, alto);
}

void VentanaDialogo::PintaMarco() {
  Superficie& s = Imagen;
  s.PonColorFondo(Gris);
  // Clears the whole image, so whatever Linea and Rectangulo drew before is lost and has to be
  // drawn again after a resize.
  s.Limpia();
  MarcoVentana(s, 0, 0, Ancho, Alto);
  s.Caja(Marco, Marco, Ancho - 2 * Marco, AltoTitulo - 1, AzulMarca);
  int h = Superficie::AltoTexto(kTitulo);
  // A long title is cut 4 pixels before the end of the bar. The clip is removed afterwards so that
  // later drawing on Imagen isn't confined to the title.
  s.PonRecorte(Marco, Marco, Ancho - 2 * Marco - 4, AltoTitulo - 1);
  s.Texto(Marco + 3, Marco + (AltoTitulo - 1 - h) / 2, Titulo, kTitulo, Blanco);
  s.QuitaRecorte();
}

void VentanaDialogo::Linea(int x1, int y1, int x2, int y2, Color c) {
  Imagen.Linea(x1 + ClienteX(), y1 + ClienteY(), x2 + ClienteX(), y2 + ClienteY(), c);
}

void VentanaDialogo::Rectangulo(int x, int y, int w, int h, Color c, int grosor) {
  Imagen.Rectangulo(x + ClienteX(), y + ClienteY(), w, h, c, grosor);
}

// Goes round OrdenTab in steps of paso, skipping hidden controls. It tries n positions at most, so
// with nothing visible the loop ends and Foco stays as it was.
void VentanaDialogo::PasaFoco(int paso) {
  const int n = static_cast<int>(OrdenTab.size());
  if (n == 0) return;
  auto it = std::find(OrdenTab.begin(), OrdenTab.end(), Foco);
  // With the focus outside the list, the start is chosen so that the first step lands on an end:
  // forward goes from -1 to 0, backward from 0 to n - 1.
  int i = it == OrdenTab.end() ? (paso > 0 ? -1 : 0) : static_cast<int>(it - OrdenTab.begin());
  for (int k = 0; k < n; ++k) {
    // The remainder of a negative number is negative in C++, hence the second round: with n = 3,
    // (0 - 1) % 3 is -1, and adding 3 gives 2.
    i = ((i + paso) % n + n) % n;
    if (!OrdenTab[static_cast<std::size_t>(i)]->Visible) continue;
    Foco = OrdenTab[static_cast<std::size_t>(i)];
    if (auto* t = dynamic_cast<CajaTextoEstandar*>(Foco)) t->SeleccionaTodo();
    return;
  }
}

bool VentanaDialogo::AtiendeTecla(int c) {
  // The focused control has first claim. An open ListaUnidades keeps Enter, Escape and Tab this
  // way, instead of having them press the dialog's buttons.
  if (auto* f = dynamic_cast<ControlEstandar*>(Foco); f && f->QuiereTecla(c)) return false;
  Boton* conFoco = dynamic_cast<Boton*>(Foco);
  switch (c) {
    case 9: PasaFoco(1); return true;
    case TeclaTabAtras: PasaFoco(-1); return true;
    case 13:
      // A focused button wins over Predeterminado. The key counts as handled even when there is
      // neither.
      if (conFoco) conFoco->Acciona();
      else if (Predeterminado) Predeterminado->Acciona();
      return true;
    case 27:
      if (Cancelacion) Cancelacion->Acciona();
      return true;
    case 32:
      if (!conFoco) return false;
      conFoco->Acciona();
      return true;
    default: break;
  }
  // La letra subrayada de un botón lo acciona, salvo escribiendo en una caja.
  if (c > 0 && c < 128 && !dynamic_cast<CajaTexto*>(Foco)) {
    // The typed letter is lowered but Atajo is not, so Atajo must be stored in lower case: 'A'
    // becomes 'a' and matches the 'a' of "Anular".
    char l = static_cast<char>(std::tolower(c));
    for (Control* ct : Controles())
      if (auto* b = dynamic_cast<Boton*>(ct); b && b->Visible && b->Atajo && b->Atajo == l) {
        b->Acciona();
        return true;
      }
  }
  return false;
}

// --------------------------------------------------------------------------

Boton::Boton(Ventana& padre) : ControlEstandar(padre) {
  AlMover = [this](int b, int x, int y) {
    // Dragging off the button while it is held raises it again, and coming back sinks it.
    if (pulsado_ && b) dentro_ = x >= 0 && y >= 0 && x < Ancho && y < Alto;
  };
  AlSoltar = [this](int, int, int) { pulsado_ = dentro_ = false; };
}

void Boton::Acciona() {
  if (AlClic) {
    // Runs a copy, so a handler that replaces AlClic or destroys the button doesn't destroy the
    // function being executed.
    auto f = AlClic;
    f();
  }
}

void Boton::RecibePulsacion(int boton, int, int) {
  if (boton != 1) return;
  pulsado_ = dentro_ = true;
  Padre().Foco = this;
}

void Boton::RecibeTecla(int codigo) {
  auto* d = dynamic_cast<VentanaDialogo*>(&Padre());
  if (!d) return;
  if (codigo == TeclaIzquierda || codigo == TeclaArriba) d->PasaFoco(-1);
  if (codigo == TeclaDerecha || codigo == TeclaAbajo) d->PasaFoco(1);
}

void Boton::Pinta(Superficie& s, int ox, int oy) {
  auto* d = dynamic_cast<VentanaDialogo*>(&Padre());
  // El predeterminado lleva un borde negro; lo es también el que tiene el foco.
  bool resaltado = TieneFoco() || (d && d->Predeterminado == this &&
                                   !dynamic_cast<Boton*>(Padre().Foco));
  bool hundido = pulsado_ && dentro_;
  s.Caja(ox, oy, Ancho, Alto, Gris);
  int x = ox, y = oy, w = Ancho, h = Alto;
  if (resaltado) {
    s.Rectangulo(x, y, w, h, Negro);
    ++x, ++y, w -= 2, h -= 2;
  }
  if (hundido)
    s.Rectangulo(x, y, w, h, GrisOscuro);
  else
    MarcoRealzado(s, x, y, w, h);
  int tw = Superficie::AnchoTexto(Texto, LetraEstandar), th = Superficie::AltoTexto(LetraEstandar);
  // hundido counts as 0 or 1 and shifts the text while pressed: with Ancho 75 and a text of 35, tx
  // is ox + 20, or ox + 21 when sunk.
  int tx = ox + (Ancho - tw) / 2 + hundido, ty = oy + (Alto - th) / 2 + hundido;
  s.Texto(tx, ty, Texto, LetraEstandar, Negro);
  if (Atajo) {
    // Subraya la primera aparición de la letra del atajo.
    std::vector<char32_t> cs = DecodificaUtf8(Texto);
    std::string antes;
    for (char32_t c : cs) {
      if (c < 128 && std::tolower(static_cast<int>(c)) == Atajo) {
        // The line runs from the width of the text before the letter to the width including it,
        // minus one: widths 12 and 18 underline columns 12 to 17 from tx.
        int x0 = tx + Superficie::AnchoTexto(antes, LetraEstandar);
        int x1 = tx + Superficie::AnchoTexto(antes + CodificaUtf8(c), LetraEstandar) - 1;
        s.Linea(x0, ty + th - 1, x1, ty + th - 1, Negro);
        break;
      }
      antes += CodificaUtf8(c);
    }
  }
  if (TieneFoco()) Punteado(s, ox + 4, oy + 4, Ancho - 8, Alto - 8);
}

// --------------------------------------------------------------------------

void CajaTextoEstandar::SeleccionaTodo() {
  TodoSeleccionado = true;
  // The position counts characters, not bytes, since Texto is UTF-8 and an accented letter takes
  // more than one byte.
  PosicionCursor = static_cast<int>(CuentaCaracteres(Texto));
}

void CajaTextoEstandar::Pinta(Superficie& s, int ox, int oy) {
  if (!TodoSeleccionado || Padre().Foco != this || Texto.empty()) {
    CajaTexto::Pinta(s, ox, oy);
    return;
  }
  s.Caja(ox, oy, Ancho, Alto, ColorFondo);
  int h = Superficie::AltoTexto(Letra), w = Superficie::AnchoTexto(Texto, Letra);
  int y = oy + (Alto - h) / 2;
  s.Caja(ox + 2, y, std::min(w, Ancho - 2), h, AzulMarca);
  s.Texto(ox + 2, y, Texto, Letra, Blanco);
}

void CajaTextoEstandar::RecibeTecla(int codigo) {
  if (TodoSeleccionado && !SoloLectura) {
    // Cleared before the key is looked at, so each way out leaves the text unselected unless it
    // sets the flag again.
    TodoSeleccionado = false;
    const int n = static_cast<int>(CuentaCaracteres(Texto));
    switch (codigo) {
      case TeclaIzquierda:
      case TeclaInicio:
      case TeclaArriba: PosicionCursor = 0; return;
      case TeclaDerecha:
      case TeclaFin:
      case TeclaAbajo: PosicionCursor = n; return;
      case 8:
      case TeclaSuprimir:
        PosicionCursor = 0;
        PonTexto("");
        return;
      default:
        // These codes type nothing, so the selection is put back and the key is dropped.
        if (codigo < 32 || codigo == 127) {
          TodoSeleccionado = true;
          return;
        }
        // A typed character replaces the selection: the box is emptied with the cursor at 0, then
        // the base class receives the key as in an empty box.
        PosicionCursor = 0;
        PonTexto("");
        break;
    }
  }
  CajaTexto::RecibeTecla(codigo);
}

void CajaTextoEstandar::RecibePulsacion(int boton, int x, int y) {
  if (boton == 1) TodoSeleccionado = false;
  CajaTexto::RecibePulsacion(boton, x, y);
}
