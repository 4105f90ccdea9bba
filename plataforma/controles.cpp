// Controles y ventanas: su estado y cómo se pintan. Los eventos los reparte
// el motor (sistema.cpp).
#include <algorithm>
#include <cctype>
#include <cmath>

#include "plataforma/interno.h"
#include "plataforma/texto.h"

using namespace plataforma_interno;

// Folds the name to upper case, so "mano" and "Mano" give equal pointers.
Puntero Puntero::DeRecurso(std::string_view nombre) {
  std::string n(nombre);
  // toupper is undefined for negative values, and a plain char can be negative with accented
  // bytes, hence the cast to unsigned char first.
  for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return {TipoPuntero::Propio, n};
}

// --------------------------------------------------------------------------

Control::Control(Ventana& padre) : padre_(padre) { padre.controles_.push_back(this); }

// An orphan is a control whose window was destroyed first (~Ventana marks it), so padre_ must not
// be touched. Otherwise the control leaves the window's list and gives up the focus, so that
// neither keeps a dangling pointer.
Control::~Control() {
  if (!huerfano_) {
    auto& v = padre_.controles_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (padre_.Foco == this) padre_.Foco = nullptr;
  }
  OlvidaControl(this);
}

void Control::Mueve(int x, int y) {
  X = x;
  Y = y;
}

void Control::Mueve(int x, int y, int ancho, int alto) {
  X = x;
  Y = y;
  Ancho = std::max(0, ancho);
  Alto = std::max(0, alto);
  if (auto* c = dynamic_cast<CajaDibujo*>(this)) {
    // Sus píxeles, en los de la ventana en este sitio. Al moverla sin cambiar
    // de tamaño (la ficha que viaja) se queda con los que tiene.
    c->Imagen.ColocaEn(X, Y);
    c->Imagen.Redimensiona(Ancho, Alto);
  }
}

// The order of controles_ is the painting order in ComponeEn, so moving to the end of the list
// means being painted last, over the others.
void Control::TraeAlFrente() {
  if (huerfano_) return;
  auto& v = padre_.controles_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.push_back(this);
}

void CajaDibujo::Pinta(Superficie& lienzo, int ox, int oy) {
  int w = std::min(Ancho, Imagen.Ancho()), h = std::min(Alto, Imagen.Alto());
  // The copy below covers only the part the image reaches; when the box is larger, the background
  // fill covers the remainder.
  if (w < Ancho || h < Alto) lienzo.Caja(ox, oy, Ancho, Alto, Imagen.ColorFondo());
  lienzo.Copia(ox, oy, w, h, Imagen, 0, 0);
  if (Borde) lienzo.Rectangulo(ox, oy, Ancho, Alto, 0);
}

void CajaImagen::Pinta(Superficie& lienzo, int ox, int oy) {
  int w = std::min(Ancho, Imagen.Ancho()), h = std::min(Alto, Imagen.Alto());
  if (!ConTransparente) {
    lienzo.Copia(ox, oy, w, h, Imagen, 0, 0);
    return;
  }
  if (lienzo.Escala() != 1 || Imagen.Escala() != 1) {
    // Píxel a píxel de verdad, sin estirarla: un dibujo con su margen
    // transparente no pierde ni repite una columna.
    int fx = ox, fy = oy, fw = w, fh = h;
    if (!AccesoSuperficie::AFisico(lienzo, fx, fy, fw, fh)) return;
    AccesoSuperficie::PintaConClave(lienzo, fx, fy, fw, fh, Imagen, Transparente & 0xFFFFFF);
    return;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = Imagen.Pixel(x, y);
      if (c != (Transparente & 0xFFFFFF)) lienzo.PonPixel(ox + x, oy + y, c);
    }
}

void Etiqueta::Pinta(Superficie& lienzo, int ox, int oy) {
  if (!FondoTransparente) lienzo.Caja(ox, oy, Ancho, Alto, ColorFondo);
  int margen = Borde ? 2 : 0;
  int alto = Superficie::AltoTexto(Letra);
  int y = oy + margen;
  for (const std::string& l : PartirLineas(Texto, Letra, Ancho - 2 * margen)) {
    int w = Superficie::AnchoTexto(l, Letra);
    int x = ox + margen;
    if (Alineacion == 1) x = ox + Ancho - margen - w;
    if (Alineacion == 2) x = ox + (Ancho - w) / 2;
    lienzo.Texto(x, y, l, Letra, ColorTexto);
    y += alto;
  }
  if (Borde) lienzo.Rectangulo(ox, oy, Ancho, Alto, 0);
}

// --------------------------------------------------------------------------

void CajaTexto::PonTexto(std::string_view t) {
  // Unchanged text does not fire AlCambiar, so a handler that writes the same text back does not
  // call itself forever.
  if (Texto == t) return;
  Texto = std::string(t);
  // The cursor counts characters, not bytes, and is pulled back when the new text is shorter.
  PosicionCursor = std::min(PosicionCursor, static_cast<int>(CuentaCaracteres(Texto)));
  if (AlCambiar) {
    // Calls a copy, so the handler may replace AlCambiar without destroying the function that is
    // running.
    auto f = AlCambiar;
    f();
  }
}

void CajaTexto::Pinta(Superficie& lienzo, int ox, int oy) {
  lienzo.Caja(ox, oy, Ancho, Alto, ColorFondo);
  int alto = Superficie::AltoTexto(Letra);
  bool conCursor = !SoloLectura && Padre().Foco == this;
  int caret = std::clamp(PosicionCursor, 0, static_cast<int>(CuentaCaracteres(Texto)));
  if (VariasLineas) {
    int y = oy + 1;
    for (const std::string& l : PartirLineas(Texto, Letra, Ancho - 4)) {
      lienzo.Texto(ox + 2, y, l, Letra, ColorTexto);
      y += alto;
    }
    return;
  }
  // Una línea: se desplaza para que el cursor quede a la vista.
  std::string antes = Texto.substr(0, DesplazamientoUtf8(Texto, caret));
  int xc = Superficie::AnchoTexto(antes, Letra);
  // With Ancho 100 and the cursor at 120 pixels, the text shifts 120 - 94 = 26 to the left and the
  // cursor lands at ox + 96. Up to 94 pixels nothing shifts.
  int desp = std::max(0, xc - (Ancho - 6));
  lienzo.Texto(ox + 2 - desp, oy + (Alto - alto) / 2, Texto, Letra, ColorTexto);
  if (conCursor) {
    int x = ox + 2 + xc - desp;
    lienzo.Linea(x, oy + (Alto - alto) / 2, x, oy + (Alto - alto) / 2 + alto - 1, ColorTexto);
  }
}

void CajaTexto::RecibeTecla(int codigo) {
  if (SoloLectura) return;
  int n = static_cast<int>(CuentaCaracteres(Texto));
  int caret = std::clamp(PosicionCursor, 0, n);
  // Edits are made on a copy and handed to PonTexto, which compares it with Texto to decide
  // whether to fire AlCambiar.
  std::string t = Texto;
  switch (codigo) {
    case TeclaIzquierda: PosicionCursor = std::max(0, caret - 1); return;
    case TeclaDerecha: PosicionCursor = std::min(n, caret + 1); return;
    case TeclaInicio: PosicionCursor = 0; return;
    case TeclaFin: PosicionCursor = n; return;
    default: break;
  }
  if (codigo == TeclaSuprimir) {
    if (caret == n) return;
    // Positions are turned into byte offsets, so a character of several bytes, such as "ñ", is
    // erased whole.
    std::size_t a = DesplazamientoUtf8(t, caret), b = DesplazamientoUtf8(t, caret + 1);
    t.erase(a, b - a);
  } else if (codigo == 8) {
    if (caret == 0) return;
    std::size_t a = DesplazamientoUtf8(t, caret - 1), b = DesplazamientoUtf8(t, caret);
    t.erase(a, b - a);
    --caret;
  } else if (codigo >= 32 && codigo != 127 && codigo <= 0x10FFFF) {
    // The limit is in characters; 0 or less means no limit.
    if (LongitudMaxima > 0 && n >= LongitudMaxima) return;
    t.insert(DesplazamientoUtf8(t, caret), CodificaUtf8(static_cast<char32_t>(codigo)));
    ++caret;
  } else {
    return;
  }
  // Set before PonTexto so that an AlCambiar handler already sees the new position.
  PosicionCursor = caret;
  PonTexto(t);
}

void CajaTexto::RecibePulsacion(int boton, int x, int /*y*/) {
  if (boton != 1 || !TomaFoco) return;
  Padre().Foco = this;
  // El cursor va al carácter más cercano al punto pulsado.
  int n = static_cast<int>(CuentaCaracteres(Texto)), mejor = n;
  // Stops at the first character edge at or beyond x, then picks the nearer of it and the previous
  // one. With edges at 2, 10 and 18, x = 13 stops at 18 and goes back to 10, as 3 < 5. A tie takes
  // the right edge, and a point past the last one keeps the end of the text.
  for (int i = 0; i <= n; ++i) {
    int w = Superficie::AnchoTexto(Texto.substr(0, DesplazamientoUtf8(Texto, i)), Letra) + 2;
    if (w >= x) {
      int anterior = i > 0 ? Superficie::AnchoTexto(
                                 Texto.substr(0, DesplazamientoUtf8(Texto, i - 1)), Letra) + 2
                           : 0;
      mejor = (i > 0 && x - anterior < w - x) ? i - 1 : i;
      break;
    }
  }
  PosicionCursor = mejor;
}

// --------------------------------------------------------------------------

namespace {
constexpr int kAnchoBarra = 16;
}

Lista::Lista(Ventana& padre) : Control(padre) {
  // Tres líneas por paso de la rueda, como las listas del sistema.
  AlRueda = [this](int pasos) {
    // The upper limit keeps the last page full: 50 lines with 10 visible stop at 40.
    LineaSuperior =
        std::clamp(LineaSuperior + 3 * pasos, 0, std::max(0, NumLineas() - LineasVisibles()));
  };
}

void Lista::AgregaLinea(std::string_view linea) { lineas_.emplace_back(linea); }

// The selection and the top line are indices into lineas_, so they are reset along with it.
void Lista::Vacia() {
  lineas_.clear();
  seleccionada_ = -1;
  LineaSuperior = 0;
}

// The 2 pixels are the border. The result is at least 1, even for a tiny list, and a line height
// of 0 does not divide by zero.
int Lista::LineasVisibles() const { return std::max(1, (Alto - 2) / std::max(1, AltoLinea)); }

void Lista::Selecciona(int i) {
  if (i < 0 || i >= NumLineas()) {
    seleccionada_ = -1;
    return;
  }
  seleccionada_ = i;
  if (i < LineaSuperior) LineaSuperior = i;
  if (i >= LineaSuperior + LineasVisibles()) LineaSuperior = i - LineasVisibles() + 1;
}

void Lista::Pinta(Superficie& lienzo, int ox, int oy) {
  lienzo.Caja(ox, oy, Ancho, Alto, ColorFondo);
  bool barra = NumLineas() > LineasVisibles();
  int anchoTexto = Ancho - 2 - (barra ? kAnchoBarra : 0);
  LineaSuperior = std::clamp(LineaSuperior, 0, std::max(0, NumLineas() - 1));
  const Superficie::RecorteGuardado recorte = lienzo.GuardaRecorte();
  lienzo.EstrechaRecorte(ox + 1, oy + 1, anchoTexto, Alto - 2);
  for (int i = LineaSuperior, y = oy + 1; i < NumLineas() && y < oy + Alto - 1;
       ++i, y += AltoLinea) {
    bool sel = i == seleccionada_;
    if (sel) lienzo.Caja(ox + 1, y, anchoTexto, AltoLinea, ColorRGB(0, 0, 128));
    lienzo.Texto(ox + 3, y, lineas_[static_cast<std::size_t>(i)], Letra,
                 sel ? ColorRGB(255, 255, 255) : ColorTexto);
  }
  lienzo.VuelveRecorte(recorte);
  if (barra) {
    int bx = ox + Ancho - 1 - kAnchoBarra, by = oy + 1, bh = Alto - 2;
    lienzo.Caja(bx, by, kAnchoBarra, bh, ColorRGB(224, 224, 224));
    int total = NumLineas(), vis = LineasVisibles();
    int th = std::max(8, bh * vis / total);
    int ty = by + (bh - th) * LineaSuperior / std::max(1, total - vis);
    lienzo.Caja(bx + 1, ty, kAnchoBarra - 2, th, ColorRGB(192, 192, 192));
    lienzo.Rectangulo(bx + 1, ty, kAnchoBarra - 2, th, ColorRGB(128, 128, 128));
  }
  lienzo.Rectangulo(ox, oy, Ancho, Alto, ColorRGB(128, 128, 128));
}

void Lista::RecibePulsacion(int boton, int x, int y) {
  if (boton != 1) return;
  bool barra = NumLineas() > LineasVisibles();
  if (barra && x >= Ancho - 1 - kAnchoBarra) {
    int vis = LineasVisibles();
    // The page direction depends on which half of the list was pressed, not on where the thumb is.
    int paso = y < Alto / 2 ? -vis : vis;
    LineaSuperior = std::clamp(LineaSuperior + paso, 0, std::max(0, NumLineas() - vis));
    return;
  }
  int i = LineaSuperior + (y - 1) / std::max(1, AltoLinea);
  // The check on y is needed because integer division rounds towards zero: y = 0 would otherwise
  // give the top row. A press below the last line keeps the selection.
  if (y >= 1 && i >= 0 && i < NumLineas()) Selecciona(i);
}

// --------------------------------------------------------------------------

Temporizador::Temporizador() { RegistraTemporizador(this); }
Temporizador::~Temporizador() { OlvidaTemporizador(this); }

Ventana::Ventana() {
  Imagen.PonColorFondo(ColorRGB(192, 192, 192));
  RegistraVentana(this);
}

Ventana::~Ventana() {
  // Controls that outlive the window must not reach back into it; ~Control and TraeAlFrente check
  // this mark.
  for (Control* c : controles_) c->huerfano_ = true;
  modal_ = false;
  OlvidaVentana(this);
}

void Ventana::Mueve(int x, int y, int ancho, int alto) {
  X = x;
  Y = y;
  Ancho = std::max(0, ancho);
  Alto = std::max(0, alto);
  Imagen.Redimensiona(Ancho, Alto);
}

void Ventana::Centra() {
  X = (AnchoPantalla() - Ancho) / 2;
  Y = (AltoPantalla() - Alto) / 2;
}

void Ventana::Muestra() {
  visible_ = true;
  minimizada_ = false;
  VentanaMostrada(this);
}

void Ventana::Oculta() {
  visible_ = false;
  // Como en el original, ocultar una ventana modal termina su MuestraModal.
  modal_ = false;
  VentanaOcultada(this);
}

void Ventana::MuestraModal() {
  if (modal_) return;
  visible_ = true;
  // Sin plataforma nada podría cerrarla: se queda mostrada y vuelve.
  if (!PlataformaIniciada()) return;
  minimizada_ = false;
  modal_ = true;
  VentanaMostrada(this);
  // Si la espera sale por una excepción (el fin del guion de una prueba), la
  // ventana no se queda modal quitando el ratón y el teclado a las demás.
  struct Cierre {
    Ventana& v;
    ~Cierre() {
      if (v.modal_) v.Oculta();
      VentanaOcultada(&v);
    }
  } cierre{*this};
  while (modal_) EsperaEventos(1000);
}

// Closing only hides: the object lives on and can be shown again.
void Ventana::Cierra() { Oculta(); }

// En el escritorio la minimiza el sistema, si hay quien lo haga: sin gestor
// de ventanas la ventana se queda en pantalla y debe seguir viéndose entera.
void Ventana::Minimiza() {
  if (!MinimizaEscritorio(this)) minimizada_ = true;
}

void RestauraVentanas() {
  // Only the minimized mark is cleared; windows hidden with Oculta stay hidden.
  for (Ventana* v : TodasVentanas()) v->minimizada_ = false;
}

namespace {

// Marco de puntos del foco: un píxel sí y otro no, invertido, para que se vea
// sobre cualquier fondo. A escala, puntos del grosor de un píxel del diseño
// redondeado, en los píxeles de verdad del marco.
void MarcaFoco(Superficie& lienzo, int x, int y, int w, int h) {
  if (lienzo.Escala() != 1) {
    int fx = x, fy = y, fw = w, fh = h;
    if (!AccesoSuperficie::AFisico(lienzo, fx, fy, fw, fh)) return;
    const int g = std::max(1, static_cast<int>(std::lround(lienzo.Escala())));
    auto punto = [&](int px, int py) { AccesoSuperficie::InvierteFisico(lienzo, px, py, g, g); };
    for (int i = 0; i + g <= fw; i += 2 * g) punto(fx + i, fy), punto(fx + i, fy + fh - g);
    for (int j = 2 * g; j + 2 * g <= fh; j += 2 * g) punto(fx, fy + j), punto(fx + fw - g, fy + j);
    return;
  }
  auto punto = [&](int px, int py) {
    if ((px + py) % 2 == 0) lienzo.PonPixel(px, py, ~lienzo.Pixel(px, py) & 0xFFFFFF);
  };
  for (int i = 0; i < w; ++i) punto(x + i, y), punto(x + i, y + h - 1);
  for (int j = 1; j < h - 1; ++j) punto(x, y + j), punto(x + w - 1, y + j);
}

}  // namespace

void Ventana::Compone(Superficie& lienzo, int x, int y) const {
  ComponeEn(lienzo, x, y, nullptr);
}

void Ventana::ComponeZona(Superficie& lienzo, int zx, int zy, int zw, int zh) const {
  const Zona z{zx, zy, zw, zh};
  ComponeEn(lienzo, X, Y, &z);
}

void Ventana::ComponeEn(Superficie& lienzo, int x, int y, const Zona* zona) const {
  if (!visible_ || minimizada_) return;
  using A = AccesoSuperficie;
  // La ventana cae en el píxel de su esquina en el lienzo; dentro, sus
  // controles siguen la rejilla de la ventana, como su imagen.
  const int fx = A::EnX(lienzo, x), fy = A::EnY(lienzo, y);
  A::PonOrigen(lienzo, x, fx, y, fy);
  // La ventana dentro de la zona (en píxeles de verdad del lienzo).
  int vx0 = fx, vy0 = fy, vx1 = A::EnX(lienzo, x + Ancho), vy1 = A::EnY(lienzo, y + Alto);
  if (zona) {
    vx0 = std::max(vx0, zona->X), vy0 = std::max(vy0, zona->Y);
    vx1 = static_cast<int>(std::min<long>(vx1, static_cast<long>(zona->X) + zona->Ancho));
    vy1 = static_cast<int>(std::min<long>(vy1, static_cast<long>(zona->Y) + zona->Alto));
  }
  if (vx1 <= vx0 || vy1 <= vy0) return A::QuitaOrigen(lienzo);
  A::PonRecorteFisico(lienzo, vx0, vy0, vx1 - vx0, vy1 - vy0);
  lienzo.Refleja(x, y, Ancho, Alto, Imagen, 0, 0);
  for (Control* c : controles_) {
    if (!c->Visible || c->Ancho <= 0 || c->Alto <= 0) continue;
    // Cada control, dentro de sí mismo, de su ventana y de la zona.
    int x0 = std::max(vx0, A::EnX(lienzo, x + c->X)), y0 = std::max(vy0, A::EnY(lienzo, y + c->Y));
    int x1 = std::min(vx1, A::EnX(lienzo, x + c->X + c->Ancho));
    int y1 = std::min(vy1, A::EnY(lienzo, y + c->Y + c->Alto));
    if (x1 <= x0 || y1 <= y0) continue;
    A::PonRecorteFisico(lienzo, x0, y0, x1 - x0, y1 - y0);
    c->Pinta(lienzo, x + c->X, y + c->Y);
    if (c == Foco && c->MarcoFocoAncho > 0 && c->MarcoFocoAlto > 0)
      MarcaFoco(lienzo, x + c->X + c->MarcoFocoX, y + c->Y + c->MarcoFocoY, c->MarcoFocoAncho,
                c->MarcoFocoAlto);
  }
  lienzo.QuitaRecorte();
  A::QuitaOrigen(lienzo);
}
