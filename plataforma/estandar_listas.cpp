// Lista desplegable de unidades y lista de carpetas.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "plataforma/estandar_interno.h"
#include "plataforma/unidades.h"

using namespace estandar_interno;
namespace fs = std::filesystem;

namespace {

// Filas por paso de la rueda, como en las listas del sistema.
constexpr int kPasoRueda = 3;

// Recorta también a lo que ya estaba recortado (el control en su ventana).
class RecorteDentro {
 public:
  // The clip in force is saved before it is narrowed, so the destructor can put back exactly what
  // was there; give each use its own block, because the restore happens when that block ends.
  RecorteDentro(Superficie& s, int x, int y, int w, int h) : s_(s), antes_(s.GuardaRecorte()) {
    s.EstrechaRecorte(x, y, w, h);
  }
  ~RecorteDentro() { s_.VuelveRecorte(antes_); }

 private:
  Superficie& s_;
  Superficie::RecorteGuardado antes_;
};

// The table is searched again on each call; a letter that is not in it still gives a text, with
// empty brackets: "c: []".
std::string TextoUnidad(char letra) {
  const Unidad* u = BuscaUnidad(letra);
  std::string t(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letra))));
  return t + ": [" + (u ? u->Carpeta : std::string()) + "]";
}

// Compares with capitals only, so the letter must arrive in upper case.
Dibujo IconoUnidad(char letra) {
  return letra == 'A' || letra == 'B' ? Dibujo::Disquete : Dibujo::DiscoDuro;
}

// Fila con icono y texto, resaltada si toca.
void PintaFila(Superficie& s, int x, int y, int ancho, Dibujo icono, const std::string& texto,
               bool marcada, bool foco, int alto) {
  PintaIcono(s, x, y, icono);
  int tx = x + 20, tw = Superficie::AnchoTexto(texto, LetraEstandar);
  int ty = y + (alto - Superficie::AltoTexto(LetraEstandar)) / 2;
  // With a positive width the highlight runs to the end of the row, less the 20 pixels of the icon
  // (100 gives 80); with 0 it hugs the text.
  int w = ancho > 0 ? ancho - 20 : tw + 3;
  if (marcada) s.Caja(tx - 1, y + 1, w, alto - 2, AzulMarca);
  s.Texto(tx + 1, ty, texto, LetraEstandar, marcada ? Blanco : Negro);
  if (foco) Punteado(s, tx - 1, y + 1, w, alto - 2);
}

}  // namespace

// --------------------------------------------------------------------------

ListaUnidades::ListaUnidades(Ventana& padre) : ControlEstandar(padre) {
  unidad_ = UnidadActual();
  // Handlers get points relative to the control, while the geometry of the open list is in window
  // coordinates, hence the added X and Y.
  AlMover = [this](int, int x, int y) {
    if (abierta_) Resalta(X + x, Y + y);
  };
  AlSoltar = [this](int, int x, int y) {
    // Pulsar en la caja, arrastrar hasta una unidad y soltar la elige.
    if (!abierta_ || !soltarElige_) return;
    // Cleared at the first release, so one press can choose only once. If that release falls
    // outside the rows, as when the box is simply clicked, the list stays open waiting for another
    // click.
    soltarElige_ = false;
    int fila = FilaEn(X + x, Y + y);
    if (fila >= 0) Elige(fila);
  };
  // La rueda recorre la lista abierta; cerrada no cambia la unidad, que
  // cambiaría también la carpeta.
  AlRueda = [this](int pasos) {
    if (!abierta_) return;
    const int n = static_cast<int>(Letras().size());
    // The view moves but the mark does not. With 10 units and 8 rows the first row stays within 0
    // to 2; with 8 units or fewer it is always 0.
    primera_ = std::clamp(primera_ + kPasoRueda * pasos, 0, std::max(0, n - FilasVisibles));
  };
}

// Built anew from the table each time, so an index is only good for the table as it stood at that
// call.
std::vector<char> ListaUnidades::Letras() const {
  std::vector<char> r;
  for (const ::Unidad& u : TablaUnidades()) r.push_back(u.Letra);
  return r;
}

std::string ListaUnidades::Texto() const { return TextoUnidad(unidad_); }

int ListaUnidades::Indice(char letra) const {
  std::vector<char> l = Letras();
  auto it = std::find(l.begin(), l.end(), letra);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

// An unknown letter leaves the current unit as it was.
void ListaUnidades::PonUnidad(char letra) {
  letra = static_cast<char>(std::toupper(static_cast<unsigned char>(letra)));
  if (Indice(letra) >= 0) unidad_ = letra;
}

void ListaUnidades::Abre() {
  if (abierta_) return;
  abierta_ = true;
  // The closed rectangle has to be kept before the control grows to fill the window: Caja and
  // Pinta place the box and list with it, and CierraLista returns to it. The early return above
  // stops a second opening from saving the enlarged size instead.
  cx_ = X, cy_ = Y, cw_ = Ancho, ch_ = Alto;
  // Abierta ocupa la ventana entera: un clic fuera de la lista la cierra.
  Mueve(0, 0, Padre().Ancho, Padre().Alto);
  TraeAlFrente();
  int n = static_cast<int>(Letras().size());
  // If the current unit has gone from the table, Indice gives -1 and the first row is marked.
  marcada_ = std::max(0, Indice(unidad_));
  primera_ = ALaVista(marcada_, 0, std::min(n, FilasVisibles), n);
}

void ListaUnidades::CierraLista() {
  // Without this check, closing a list that was never opened would move the control to an empty
  // 0×0 rectangle.
  if (!abierta_) return;
  abierta_ = false;
  soltarElige_ = false;
  Mueve(cx_, cy_, cw_, ch_);
}

// Shared by mouse and keyboard, with the list open or closed. The list closes whatever the index;
// a bad index or the unit already chosen ends there, with no notice.
void ListaUnidades::Elige(int indice) {
  std::vector<char> l = Letras();
  CierraLista();
  if (indice < 0 || indice >= static_cast<int>(l.size())) return;
  if (l[static_cast<std::size_t>(indice)] == unidad_) return;
  unidad_ = l[static_cast<std::size_t>(indice)];
  if (AlCambiar) {
    // The call goes through a copy, so the handler can replace AlCambiar while it runs. The new
    // unit is already set by then, and the handler may restore the old one with PonUnidad, which
    // does not notify.
    auto f = AlCambiar;
    f();
  }
}

// Geometría de la lista abierta, en coordenadas de la ventana.
void ListaUnidades::Caja(int& x, int& y, int& w, int& h, int& visibles) const {
  int n = static_cast<int>(Letras().size());
  visibles = std::min(n, FilasVisibles);
  x = cx_;
  y = cy_ + ch_;
  w = cw_;
  // The 2 extra pixels are the border above and below: 8 rows of 16 give 130.
  h = visibles * AltoFila + 2;
}

int ListaUnidades::FilaEn(int x, int y) const {
  int lx, ly, lw, lh, vis;
  Caja(lx, ly, lw, lh, vis);
  int n = static_cast<int>(Letras().size());
  // When not all units fit, the 16 pixels of the scroll bar are left out, so a point on the bar is
  // never taken for a row.
  int ancho = n > vis ? lw - 1 - 16 : lw - 1;
  if (x < lx + 1 || x >= lx + ancho || y < ly + 1 || y >= ly + lh - 1) return -1;
  // With the list at y = 100 and primera_ at 2, a point at y = 120 gives 2 + 19 / 16 = row 3. The
  // check above also rejects points over the first row, which the division would round to 0.
  int fila = primera_ + (y - ly - 1) / AltoFila;
  return fila < n ? fila : -1;
}

void ListaUnidades::Resalta(int x, int y) {
  int fila = FilaEn(x, y);
  // Outside the rows the last mark stays.
  if (fila >= 0) marcada_ = fila;
}

void ListaUnidades::RecibePulsacion(int boton, int x, int y) {
  if (boton != 1) return;
  Padre().Foco = this;
  if (!abierta_) {
    Abre();
    // Set after opening, so that this same press can be dragged to a unit and released there.
    soltarElige_ = true;
    return;
  }
  int wx = X + x, wy = Y + y;
  int lx, ly, lw, lh, vis;
  Caja(lx, ly, lw, lh, vis);
  int n = static_cast<int>(Letras().size());
  if (n > vis) {
    // Built with the same numbers as in Pinta, so that what is clicked matches what is seen;
    // change both together.
    Barra b{lx + lw - 1 - 16, ly + 1, 16, vis * AltoFila, n, vis, primera_};
    int z = b.Zona(wx, wy);
    if (z != 9) {
      // Arrows move one row and the track a whole page. The thumb gives 0, but the click is still
      // consumed and the list stays open.
      int paso = z == -1 ? -1 : z == 1 ? 1 : z == -2 ? -vis : z == 2 ? vis : 0;
      primera_ = std::clamp(primera_ + paso, 0, n - vis);
      return;
    }
  }
  int fila = FilaEn(wx, wy);
  if (fila >= 0)
    Elige(fila);
  else
    CierraLista();
}

bool ListaUnidades::QuiereTecla(int codigo) const {
  // Enter, Escape and Tab are claimed only while the list is open; closed, they are left to the
  // dialog.
  return abierta_ && (codigo == 13 || codigo == 27 || codigo == 9);
}

void ListaUnidades::RecibeTecla(int codigo) {
  const int n = static_cast<int>(Letras().size());
  if (n == 0) return;
  // Open, the keys only move the mark, and the unit changes on Enter; closed, further down, each
  // key chooses at once.
  if (abierta_) {
    int vis = std::min(n, FilasVisibles);
    switch (codigo) {
      case 13: Elige(marcada_); return;
      case 27:
      case 9: CierraLista(); return;
      case TeclaArriba: marcada_ = std::max(0, marcada_ - 1); break;
      case TeclaAbajo: marcada_ = std::min(n - 1, marcada_ + 1); break;
      case TeclaRePag: marcada_ = std::max(0, marcada_ - vis); break;
      case TeclaAvPag: marcada_ = std::min(n - 1, marcada_ + vis); break;
      case TeclaInicio: marcada_ = 0; break;
      case TeclaFin: marcada_ = n - 1; break;
      default: {
        int i = codigo > 0 && codigo < 128 ? Indice(static_cast<char>(std::toupper(codigo))) : -1;
        if (i >= 0) marcada_ = i;
        break;
      }
    }
    primera_ = ALaVista(marcada_, primera_, vis, n);
    return;
  }
  // This may be -1 if the unit is no longer in the table; the arrows then lead to the first one,
  // and a key with no meaning here reaches Elige with -1, which does nothing.
  int i = Indice(unidad_);
  switch (codigo) {
    case TeclaArriba:
    case TeclaIzquierda:
    case TeclaRePag: i = std::max(0, i - 1); break;
    case TeclaAbajo:
    case TeclaDerecha:
    case TeclaAvPag: i = std::min(n - 1, i + 1); break;
    case TeclaInicio: i = 0; break;
    case TeclaFin: i = n - 1; break;
    default:
      if (codigo > 0 && codigo < 128) {
        int j = Indice(static_cast<char>(std::toupper(codigo)));
        if (j >= 0) i = j;
      }
      break;
  }
  Elige(i);
}

void ListaUnidades::Pinta(Superficie& s, int ox, int oy) {
  // Origin of the window on the canvas. While open the control sits at (0, 0) and fills the
  // window, so the box has to be drawn from the saved rectangle.
  const int wx = ox - X, wy = oy - Y;
  const int rx = abierta_ ? cx_ : X, ry = abierta_ ? cy_ : Y;
  const int rw = abierta_ ? cw_ : Ancho, rh = abierta_ ? ch_ : Alto;
  const int x = wx + rx, y = wy + ry;
  s.Caja(x, y, rw, rh, Blanco);
  MarcoHundido(s, x, y, rw, rh);
  const int bx = x + rw - 2 - 16;
  s.Caja(bx, y + 2, 16, rh - 4, Gris);
  MarcoRealzado(s, bx, y + 2, 16, rh - 4);
  Flecha(s, bx + 7, y + rh / 2 - 1, true, Negro);
  {
    // Keeps a long folder name from running over the arrow button.
    RecorteDentro r(s, x + 2, y + 2, bx - x - 2, rh - 4);
    PintaFila(s, x + 3, y + (rh - AltoFila) / 2, bx - x - 4, IconoUnidad(unidad_), Texto(),
              TieneFoco() && !abierta_, false, AltoFila);
  }
  if (!abierta_) return;
  int lx, ly, lw, lh, vis;
  Caja(lx, ly, lw, lh, vis);
  lx += wx, ly += wy;
  s.Caja(lx, ly, lw, lh, Blanco);
  s.Rectangulo(lx, ly, lw, lh, Negro);
  std::vector<char> l = Letras();
  const int n = static_cast<int>(l.size());
  const int ancho = n > vis ? lw - 2 - 16 : lw - 2;
  {
    RecorteDentro r(s, lx + 1, ly + 1, ancho, lh - 2);
    for (int k = 0; k < vis && primera_ + k < n; ++k) {
      int i = primera_ + k;
      char c = l[static_cast<std::size_t>(i)];
      PintaFila(s, lx + 2, ly + 1 + k * AltoFila, ancho - 1, IconoUnidad(c), TextoUnidad(c),
                i == marcada_, false, AltoFila);
    }
  }
  if (n > vis) Barra{lx + lw - 1 - 16, ly + 1, 16, vis * AltoFila, n, vis, primera_}.Pinta(s);
}

// --------------------------------------------------------------------------

ListaCarpetas::ListaCarpetas(Ventana& padre) : ControlEstandar(padre) {
  AlDobleClic = [this] {
    // Only if the last press landed on a row: two quick clicks on the scroll bar must not open the
    // marked folder.
    if (ultimaEnFila_) AbreMarcada();
  };
  AlMover = [this](int b, int, int y) {
    if (!arrastraBarra_ || !b) return;
    Barra br = LaBarra();
    // Subtracting the grab offset keeps the thumb under the same point of the pointer instead of
    // jumping to its top edge.
    Desplaza(br.PrimeraPara(y - agarre_));
  };
  AlSoltar = [this](int, int, int) { arrastraBarra_ = false; };
  AlRueda = [this](int pasos) { Desplaza(primera_ + kPasoRueda * pasos); };
}

// Leaves out the 2-pixel borders: a height of 100 gives 96 / 16 = 6 rows. At least 1, even in a
// tiny control.
int ListaCarpetas::FilasVisibles() const { return std::max(1, (Alto - 4) / AltoFila); }

Barra ListaCarpetas::LaBarra() const {
  return Barra{Ancho - 2 - 16, 2, 16, Alto - 4, static_cast<int>(entradas_.size()),
               FilasVisibles(), primera_};
}

bool ListaCarpetas::PonSenda(const std::string& senda) {
  auto completa = SendaCompleta(senda);
  if (!completa) return false;
  auto ruta = ResuelveSenda(*completa);
  // With an error code, is_directory reports a failed check as false instead of throwing. Until
  // this test passes no member has been touched, so a failure keeps the old list whole.
  std::error_code e;
  if (!ruta || !fs::is_directory(*ruta, e)) return false;
  const char letra = (*completa)[0];
  std::vector<Entrada> nuevas;
  std::string acumulada = std::string(1, letra) + ":\\";
  nuevas.push_back({acumulada, acumulada, 0, true});
  // Skips the drive, colon and backslash. For "C:\JUEGOS\UNO" the loop takes "JUEGOS" (3 to 9) and
  // then "UNO" (10 to 13), leaving three open entries at levels 0, 1 and 2.
  std::size_t i = 3;
  int nivel = 0;
  while (i < completa->size()) {
    std::size_t f = completa->find('\\', i);
    if (f == std::string::npos) f = completa->size();
    const std::string pedido = completa->substr(i, f - i);
    i = f + 1;
    // The root already ends in a backslash, so a separator is added only from level 1 on. The name
    // is taken from the resolved path, not from what was asked, and falls back to the request if
    // it does not resolve.
    auto real = ResuelveSenda(acumulada + (nivel ? "\\" : "") + pedido);
    const std::string nombre = real ? fs::path(*real).filename().string() : pedido;
    acumulada += (nivel ? "\\" : "") + nombre;
    nuevas.push_back({nombre, acumulada, ++nivel, true});
  }
  // Taken before the subfolders are added, when the last entry is still the current folder.
  const int actual = static_cast<int>(nuevas.size()) - 1;
  for (const std::string& n : Subcarpetas(acumulada))
    nuevas.push_back({n, acumulada + (nivel ? "\\" : "") + n, nivel + 1, false});
  entradas_ = std::move(nuevas);
  actual_ = marcada_ = actual;
  primera_ = 0;
  primera_ = ALaVista(marcada_, 0, FilasVisibles(), static_cast<int>(entradas_.size()));
  // Compared before senda_ is overwritten. Setting the same path again rebuilds the entries, and
  // so picks up new subfolders, but does not notify.
  const bool cambia = acumulada != senda_;
  senda_ = acumulada;
  if (cambia && AlCambiar) {
    auto f = AlCambiar;
    f();
  }
  return true;
}

void ListaCarpetas::Marca(int i) {
  const int n = static_cast<int>(entradas_.size());
  if (n == 0) return;
  // Callers may pass positions beyond either end, as the arrows and page keys do; they stop at the
  // first or last entry.
  marcada_ = std::clamp(i, 0, n - 1);
  primera_ = ALaVista(marcada_, primera_, FilasVisibles(), n);
}

void ListaCarpetas::AbreMarcada() {
  if (marcada_ < 0 || marcada_ >= static_cast<int>(entradas_.size()) || marcada_ == actual_)
    return;
  // A copy, because PonSenda takes a reference and replaces entradas_, which owns the original
  // string.
  const std::string s = entradas_[static_cast<std::size_t>(marcada_)].Senda;
  PonSenda(s);
}

void ListaCarpetas::Desplaza(int primera) {
  const int n = static_cast<int>(entradas_.size());
  // Moves only the view; the mark may be left out of sight until Marca brings it back.
  primera_ = std::clamp(primera, 0, std::max(0, n - FilasVisibles()));
}

void ListaCarpetas::RecibePulsacion(int boton, int x, int y) {
  if (boton != 1) return;
  Padre().Foco = this;
  ultimaEnFila_ = false;
  const int n = static_cast<int>(entradas_.size()), vis = FilasVisibles();
  if (n > vis) {
    Barra b = LaBarra();
    switch (b.Zona(x, y)) {
      case -1: Desplaza(primera_ - 1); return;
      case 1: Desplaza(primera_ + 1); return;
      case -2: Desplaza(primera_ - vis); return;
      case 2: Desplaza(primera_ + vis); return;
      case 0:
        arrastraBarra_ = true;
        // Distance from the top of the thumb to the pointer, which AlMover subtracts while
        // dragging.
        agarre_ = y - b.PulgarY();
        return;
      default: break;
    }
  }
  if (y < 2 || y >= Alto - 2) return;
  int fila = primera_ + (y - 2) / AltoFila;
  if (fila >= n) return;
  ultimaEnFila_ = true;
  Marca(fila);
}

bool ListaCarpetas::QuiereTecla(int codigo) const {
  // Enter is claimed only when it would open another folder; on the current one it is left to the
  // dialog.
  return codigo == 13 && marcada_ >= 0 && marcada_ != actual_;
}

void ListaCarpetas::RecibeTecla(int codigo) {
  const int n = static_cast<int>(entradas_.size()), vis = FilasVisibles();
  switch (codigo) {
    case 13: AbreMarcada(); return;
    case TeclaArriba:
    case TeclaIzquierda: Marca(marcada_ - 1); return;
    case TeclaAbajo:
    case TeclaDerecha: Marca(marcada_ + 1); return;
    // A page moves one row less than is visible, so one row of the previous view remains as a
    // reference.
    case TeclaRePag: Marca(marcada_ - (vis - 1)); return;
    case TeclaAvPag: Marca(marcada_ + (vis - 1)); return;
    case TeclaInicio: Marca(0); return;
    case TeclaFin: Marca(n - 1); return;
    default: break;
  }
  // Una letra lleva a la siguiente carpeta que empieza por ella.
  if (codigo > 32 && codigo < 128 && n > 0) {
    const char l = static_cast<char>(std::toupper(codigo));
    // Starts after the mark and wraps round, ending on the marked entry itself, so repeating a
    // letter cycles through its matches. With no mark (-1) it starts at entry 0.
    for (int k = 1; k <= n; ++k) {
      int i = (marcada_ + k) % n;
      const std::string& nombre = entradas_[static_cast<std::size_t>(i)].Nombre;
      if (!nombre.empty() && std::toupper(static_cast<unsigned char>(nombre[0])) == l) {
        Marca(i);
        return;
      }
    }
  }
}

void ListaCarpetas::Pinta(Superficie& s, int ox, int oy) {
  s.Caja(ox, oy, Ancho, Alto, Blanco);
  MarcoHundido(s, ox, oy, Ancho, Alto);
  const int n = static_cast<int>(entradas_.size()), vis = FilasVisibles();
  const bool barra = n > vis;
  const int ancho = Ancho - 4 - (barra ? 16 : 0);
  {
    RecorteDentro r(s, ox + 2, oy + 2, ancho, Alto - 4);
    // One row more than fits whole, cut by the clip: with a height of 110 there are 6 full rows
    // and 10 pixels left to fill.
    for (int k = 0; k <= vis && primera_ + k < n; ++k) {
      const int i = primera_ + k;
      const Entrada& e = entradas_[static_cast<std::size_t>(i)];
      const int x = ox + 3 + e.Nivel * 9, y = oy + 2 + k * AltoFila;
      PintaFila(s, x, y, 0, e.Abierta ? Dibujo::CarpetaAbierta : Dibujo::CarpetaCerrada, e.Nombre,
                i == marcada_, i == marcada_ && TieneFoco(), AltoFila);
    }
  }
  if (barra) {
    Barra b = LaBarra();
    // LaBarra gives the bar in control coordinates, as the mouse code needs; to draw it, it is
    // shifted to the canvas.
    b.X += ox;
    b.Y += oy;
    b.Pinta(s);
  }
}
