/*
 * Turns the two help texts into a book of numbered topics and shows it page by page in a modal
 * window with links, a way back and a scrollbar. AbreAyuda finds the texts, LeeAyuda parses them,
 * and the viewer breaks the chosen page into rows through Anade. Compone then draws the frame and
 * Pinta the part of the rows in view. Rows, scroll position and current topic are shared state: a
 * page change rebuilds the rows before painting, and scroll requests go through VaA, which keeps
 * them in range. Links are worked out again from the rows on each lookup, so they follow the
 * scroll.
 */
#include "plataforma/ayuda.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "plataforma/eventos.h"
#include "recursos/recursos.h"

namespace {

const Color kGris = ColorRGB(192, 192, 192), kGrisOscuro = ColorRGB(128, 128, 128);
const Color kBlanco = ColorRGB(255, 255, 255), kAzul = ColorRGB(0, 0, 128);
const Color kEnlace = ColorRGB(0, 0, 255);
const Fuente kCuerpo{"Arial", 10, false, false};
const Fuente kNegrita{"Arial", 10, true, false};
const Fuente kTituloTema{"Arial", 12, true, false};
const Fuente kTituloVentana{"MS Sans Serif", 12, true, false};
const Fuente kBotones{"MS Sans Serif", 9.75, true, false};
constexpr int kBarra = 16;   // franja de desplazamiento a la derecha del texto
constexpr int kMargen = 8;   // margen del texto dentro de su caja

// Splits at line feeds and drops a carriage return before each one. The loop runs while i <= size,
// so text ending in a line feed yields a last empty line: "a\nb\n" gives "a", "b" and "".
std::vector<std::string> Lineas(std::string_view t) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (i <= t.size()) {
    std::size_t f = t.find('\n', i);
    std::string l(t.substr(i, f == std::string_view::npos ? std::string_view::npos : f - i));
    if (!l.empty() && l.back() == '\r') l.pop_back();
    r.push_back(l);
    if (f == std::string_view::npos) break;
    i = f + 1;
  }
  // Un BOM al principio no es texto.
  if (!r.empty() && r[0].rfind("\xEF\xBB\xBF", 0) == 0) r[0].erase(0, 3);
  return r;
}

// Trims spaces and tabs at both ends; a string of nothing but blanks comes back empty.
std::string Recorta(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Número entero positivo al principio; -1 si no lo hay. 'resto' sigue tras él.
int Numero(const std::string& s, std::string& resto) {
  // Stopping at nine digits keeps std::stoi within the range of int. Zero is accepted here, so
  // callers that need a real topic or level test for it themselves. When there are no digits,
  // 'resto' is left untouched.
  std::size_t i = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i < 9) ++i;
  if (i == 0) return -1;
  resto = Recorta(s.substr(i));
  return std::stoi(s.substr(0, i));
}

bool LeeFichero(const std::string& ruta, std::string& texto) {
  // Binary mode leaves the line ends as they are in the file; Lineas deals with them. An empty
  // file still counts as found.
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return false;
  std::stringstream ss;
  ss << f.rdbuf();
  texto = ss.str();
  return true;
}

// El fichero del directorio actual o, si no está, el recurso incrustado.
bool BuscaTexto(const std::string& nombre, std::string& texto) {
  if (LeeFichero(nombre, texto)) return true;
  // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  std::string base = nombre.substr(nombre.find_last_of("/\\") + 1);
  if (const Recurso* r = BuscaRecurso("AYUDA", base)) {
    texto.assign(reinterpret_cast<const char*>(r->Datos), r->Tam);
    return true;
  }
  return false;
}

std::string ConExtension(const std::string& f, const std::string& ext) {
  std::size_t p = f.find_last_of('.');
  std::size_t b = f.find_last_of("/\\");
  // A dot before the last separator belongs to a directory, so the extension is appended rather
  // than replaced there: "dir.x/libro" becomes "dir.x/libro.CNT".
  if (p == std::string::npos || (b != std::string::npos && p < b)) return f + ext;
  std::string e = ext;
  // Conserva la caja de la extensión original.
  bool minusculas = std::islower(static_cast<unsigned char>(f.back()));
  // The last letter of the name decides: "a.hlp" with ".CNT" gives "a.cnt", while "A.HLP" gives
  // "A.CNT".
  if (minusculas)
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return f.substr(0, p) + e;
}

void Marco(Superficie& s, int x, int y, int w, int h, bool elevado) {
  // Swapping the two colours is what makes the same four lines look raised or sunken.
  Color luz = elevado ? kBlanco : kGrisOscuro, sombra = elevado ? kGrisOscuro : kBlanco;
  s.Linea(x, y, x + w - 1, y, luz);
  s.Linea(x, y, x, y + h - 1, luz);
  s.Linea(x + w - 1, y + h - 1, x + w - 1, y, sombra);
  s.Linea(x + w - 1, y + h - 1, x, y + h - 1, sombra);
}

// Un botón que no puede hacer nada lleva el texto en gris y la flecha.
void PintaBoton(CajaDibujo& b, const std::string& texto, bool activo = true) {
  b.Imagen.PonColorFondo(kGris);
  b.Imagen.Limpia();
  Marco(b.Imagen, 0, 0, b.Ancho, b.Alto, true);
  Marco(b.Imagen, 1, 1, b.Ancho - 2, b.Alto - 2, true);
  int w = Superficie::AnchoTexto(texto, kBotones), h = Superficie::AltoTexto(kBotones);
  const int x = (b.Ancho - w) / 2, y = (b.Alto - h) / 2;
  if (activo) {
    b.Imagen.Texto(x, y, texto, kBotones, 0);
  } else {
    // The white copy one pixel down and right goes first, so the grey text lies over it and looks
    // engraved.
    b.Imagen.Texto(x + 1, y + 1, texto, kBotones, kBlanco);
    b.Imagen.Texto(x, y, texto, kBotones, kGrisOscuro);
  }
  b.Cursor = activo ? Puntero::DeRecurso("MANOINDICE") : Puntero{};
}

}  // namespace

// A linear search where the first topic wins if a number is repeated. The pointer leads into
// Temas, so it stops being valid if that vector grows.
const TemaAyuda* LibroAyuda::Busca(int numero) const {
  for (const TemaAyuda& t : Temas)
    if (t.Numero == numero) return &t;
  return nullptr;
}

// Reads the topics with two pieces of state: the topic being filled and whether its last paragraph
// still accepts lines. Text before the first valid header is dropped. The contents text is then
// read on its own, line by line, without checking that its topic numbers exist.
LibroAyuda LeeAyuda(std::string_view hlp, std::string_view cnt) {
  LibroAyuda libro;
  TemaAyuda* tema = nullptr;
  bool parrafoAbierto = false;
  for (const std::string& l : Lineas(hlp)) {
    // Tested on the untrimmed line, so an indented '#' is ordinary text. A comment does not close
    // the open paragraph.
    if (!l.empty() && l[0] == '#') continue;
    if (l.rfind("==", 0) == 0) {
      std::string resto;
      int n = Numero(Recorta(l.substr(2)), resto);
      if (n < 0) {
        tema = nullptr;  // cabecera rota: su cuerpo no se muestra
        continue;
      }
      libro.Temas.push_back({n, resto, {}});
      // Taken again after each push_back, because growing the vector can move the topics and leave
      // the earlier pointer dangling.
      tema = &libro.Temas.back();
      parrafoAbierto = false;
      continue;
    }
    if (!tema) continue;
    std::string t = Recorta(l);
    // A blank line closes the paragraph; the next text line then starts a new one instead of being
    // joined to the last.
    if (t.empty()) {
      parrafoAbierto = false;
    } else if (l.rfind("- ", 0) == 0) {
      // A bullet stays open like a plain paragraph, so the lines below it continue it until a
      // blank line or another bullet.
      tema->Parrafos.push_back({true, Recorta(l.substr(2))});
      parrafoAbierto = true;
    } else if (parrafoAbierto) {
      tema->Parrafos.back().Texto += " " + t;
    } else {
      tema->Parrafos.push_back({false, t});
      parrafoAbierto = true;
    }
  }
  for (const std::string& l0 : Lineas(cnt)) {
    std::string l = Recorta(l0);
    if (l.empty()) continue;
    if (l[0] == ':') {
      if (l.rfind(":Title", 0) == 0) libro.Titulo = Recorta(l.substr(6));
      continue;
    }
    std::string resto;
    int nivel = Numero(l, resto);
    // Numero gives -1 for no number, so this one test discards both unnumbered lines and level 0.
    if (nivel < 1 || resto.empty()) continue;
    EntradaIndice e;
    e.Nivel = std::min(nivel, 3);
    // The last '=' is used, so the text itself may contain others. "2 Reglas=15" gives level 2,
    // text "Reglas" and topic 15. If what follows is not purely a positive number, the whole text
    // stays as a heading.
    std::size_t igual = resto.find_last_of('=');
    std::string r2;
    if (igual != std::string::npos && Numero(resto.substr(igual + 1), r2) > 0 && r2.empty()) {
      e.Tema = Numero(resto.substr(igual + 1), r2);
      e.Texto = Recorta(resto.substr(0, igual));
    } else {
      e.Texto = resto;
    }
    libro.Indice.push_back(e);
  }
  return libro;
}

// Cuts the text into plain pieces (topic 0) and links, in order. "Ver [[12|Fichas]]." gives "Ver "
// with 0, "Fichas" with 12 and "." with 0. Empty text gives no pieces.
std::vector<TrozoAyuda> PartirEnlaces(std::string_view texto) {
  std::vector<TrozoAyuda> r;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t a = texto.find("[[", i);
    if (a == std::string_view::npos) {
      r.push_back({std::string(texto.substr(i)), 0});
      break;
    }
    std::size_t b = texto.find("]]", a);
    std::size_t barra = texto.find('|', a);
    std::string resto;
    int n = -1;
    if (b != std::string_view::npos && barra != std::string_view::npos && barra < b) {
      std::string num(texto.substr(a + 2, barra - a - 2));
      n = Numero(Recorta(num), resto);
      // Anything left after the digits spoils the link, so "3a" is not taken for topic 3.
      if (!resto.empty()) n = -1;
    }
    if (n <= 0) {
      // No es un enlace bien formado: se muestra tal cual.
      r.push_back({std::string(texto.substr(i, a + 2 - i)), 0});
      // Moves past the two brackets and no further, so a good link later in the text is still
      // found: "[[x [[3|a]]" gives plain "[[x " and then "a" linked to 3.
      i = a + 2;
      continue;
    }
    if (a > i) r.push_back({std::string(texto.substr(i, a - i)), 0});
    r.push_back({std::string(texto.substr(barra + 1, b - barra - 1)), n});
    i = b + 2;
  }
  // Trozos llanos seguidos se juntan.
  std::vector<TrozoAyuda> j;
  // Malformed links leave several plain pieces in a row; joining them spares callers from seeing
  // those cuts.
  for (TrozoAyuda& t : r) {
    if (!j.empty() && j.back().Tema == 0 && t.Tema == 0)
      j.back().Texto += t.Texto;
    else
      j.push_back(std::move(t));
  }
  return j;
}

// --------------------------------------------------------------------------

VisorAyuda::VisorAyuda(const LibroAyuda* libro, const std::string& fichero)
    : libro_(libro), fichero_(fichero) {
  Nombre = "Ayuda";
  // At most 600 by 460, leaving 20 pixels of screen free, but not below 300 by 240 even if that
  // margin is lost.
  int w = std::min(600, std::max(300, AnchoPantalla() - 20));
  int h = std::min(460, std::max(240, AltoPantalla() - 20));
  // Sobre un diálogo, el visor lo tapa entero (con un margen), centrado en él.
  Ventana* sobre = plataforma_interno::VentanaTeclado();
  const bool dialogo = sobre && sobre->EsModal();
  if (dialogo) {
    w = std::min(AnchoPantalla(), std::max(w, sobre->Ancho + 16));
    h = std::min(AltoPantalla(), std::max(h, sobre->Alto + 16));
  }
  Mueve(0, 0, w, h);
  Centra();
  if (dialogo) {
    // std::clamp needs its lower bound not to exceed the upper one; the inner max with 0
    // guarantees it.
    X = std::clamp(sobre->X + (sobre->Ancho - w) / 2, 0, std::max(0, AnchoPantalla() - w));
    Y = std::clamp(sobre->Y + (sobre->Alto - h) / 2, 0, std::max(0, AltoPantalla() - h));
  }
  Pic_Texto.Mueve(16, 44, w - 32, h - 44 - 62);
  Pic_Texto.Imagen.PonColorFondo(kBlanco);
  // The three buttons, 100 wide and 12 apart, are placed from the right edge: with w = 600 they
  // start at 260, 372 and 484.
  Pic_Atras.Mueve(w - 16 - 3 * 100 - 2 * 12, h - 48, 100, 32);
  Pic_Indice.Mueve(w - 16 - 100 - 12 - 100, h - 48, 100, 32);
  Pic_Cerrar.Mueve(w - 16 - 100, h - 48, 100, 32);
  PintaAtras();
  PintaBoton(Pic_Indice, "Índice");
  PintaBoton(Pic_Cerrar, "Cerrar");
  Pic_Atras.AlClic = [this] { Vuelve(); };
  Pic_Indice.AlClic = [this] {
    // Asking for the index while already on it adds nothing to the history.
    if (tema_ != 0) Anota();
    MuestraIndice();
  };
  Pic_Cerrar.AlClic = [this] { Cierra(); };
  AlTecla = [this](int c) {
    if (c == 27) Cierra();
    else if (c == 8 || c == TeclaVolver) Vuelve();
    return true;
  };
  Pic_Texto.AlPulsar = [this](int b, int x, int y) { PulsaTexto(b, x, y); };
  Pic_Texto.AlSoltar = [this](int, int, int) { agarre_ = -1; };
  Pic_Texto.AlTeclaEdicion = [this](int c) {
    // The keys ask for a position without checking limits, since VaA trims whatever falls outside
    // the page.
    const int linea = Superficie::AltoTexto(kCuerpo);
    switch (c) {
      case TeclaArriba: VaA(desplazamiento_ - linea); break;
      case TeclaAbajo: VaA(desplazamiento_ + linea); break;
      case TeclaRePag: VaA(desplazamiento_ - Pagina()); break;
      case TeclaAvPag: VaA(desplazamiento_ + Pagina()); break;
      case TeclaInicio: VaA(0); break;
      case TeclaFin: VaA(DesplazamientoMaximo()); break;
      default: break;
    }
  };
  Foco = &Pic_Texto;
  AlRueda = [this](int pasos) { Desplaza(3 * pasos); };
  Pic_Texto.AlMover = [this](int b, int x, int y) {
    // While the handle is held the movement drags it; otherwise it just updates the pointer, with
    // the box coordinates shifted to those EnlacesVisibles uses.
    if (b != 0 && agarre_ >= 0) {
      ArrastraBarra(y);
      return;
    }
    PunteroSobre(X + Pic_Texto.X + x, Y + Pic_Texto.Y + y);
  };
  Cursor = Puntero::Estandar(TipoPuntero::Flecha);
  // En una ventana propia, con la barra y el marco del escritorio: su botón
  // de cerrar la cierra.
  MarcoDelSistema = true;
  AlCerrarSistema = [this] { Cierra(); };
}

// Lays words out into rows no wider than the text column, starting at 'sangria'. Trozos and Letras
// must grow together, because painting looks up each word's font by the same index.
void VisorAyuda::Anade(const std::vector<TrozoAyuda>& trozos, const Fuente& f, int sangria,
                       const std::string& vineta) {
  int ancho = Pic_Texto.Ancho - kBarra - 2 * kMargen;
  Renglon r;
  r.Sangria = sangria;
  r.Alto = Superficie::AltoTexto(f);
  int x = sangria;
  if (!vineta.empty()) {
    // The bullet hangs 14 pixels left of the indent and goes on the first row alone; continuation
    // rows start from a fresh Renglon.
    r.Trozos.push_back({sangria - 14, {vineta, 0}});
    r.Letras.push_back(f);
  }
  int espacio = Superficie::AnchoTexto(" ", f);
  bool primero = true;
  bool anteriorAcabaEnEspacio = true;
  for (const TrozoAyuda& t : trozos) {
    std::istringstream ss(t.Texto);
    std::string palabra;
    // Lo que sigue a un enlace sin espacio (un punto, una coma) va pegado.
    bool pegada = !t.Texto.empty() && t.Texto.front() != ' ' && !anteriorAcabaEnEspacio;
    while (ss >> palabra) {
      int w = Superficie::AnchoTexto(palabra, f);
      int xp = x + ((primero || pegada) ? 0 : espacio);
      pegada = false;
      // The second condition lets a word wider than the column stay on a row of its own; without
      // it an empty row would be added before it.
      if (xp + w > ancho && x > sangria) {
        renglones_.push_back(r);
        r = Renglon();
        r.Sangria = sangria;
        r.Alto = Superficie::AltoTexto(f);
        xp = sangria;
      }
      r.Trozos.push_back({xp, {palabra, t.Tema}});
      r.Letras.push_back(f);
      x = xp + w;
      primero = false;
    }
    // Remembered from the raw text, since reading by words loses the blanks. A piece made of one
    // space still separates its neighbours.
    if (!t.Texto.empty()) anteriorAcabaEnEspacio = t.Texto.back() == ' ';
  }
  renglones_.push_back(r);
}

void VisorAyuda::MuestraIndice() {
  tema_ = 0;
  renglones_.clear();
  desplazamiento_ = 0;
  if (!libro_) {
    titulo_ = "Ayuda";
    Anade({{"No se encuentra el fichero de ayuda " + fichero_ + ".", 0}}, kCuerpo, 0);
  } else {
    titulo_ = libro_->Titulo;
    Anade({{"Contenido", 0}}, kTituloTema, 0);
    // A row with no pieces, 6 pixels high, serves as vertical space.
    renglones_.push_back(Renglon{{}, {}, 6, 0});
    // Without contents entries, for instance when the second text was not found, the topics
    // themselves make up the index.
    if (libro_->Indice.empty()) {
      for (const TemaAyuda& t : libro_->Temas) Anade({{t.Titulo, t.Numero}}, kCuerpo, 20);
    } else {
      for (const EntradaIndice& e : libro_->Indice) {
        // An entry sits one step deeper than a heading of its level: at level 2 a heading is
        // indented 20 pixels and an entry 40.
        int sangria = 20 * (e.Nivel - 1) + (e.Tema ? 20 : 0);
        if (e.Tema)
          Anade({{e.Texto, e.Tema}}, kCuerpo, sangria);
        else
          Anade({{e.Texto, 0}}, kNegrita, sangria);
      }
    }
  }
  Compone();
}

// Shows a topic without touching the history, so whoever leaves a page by a link must call Anota
// first. Vuelve relies on this to go back without recording the page it leaves.
void VisorAyuda::MuestraTema(int numero) {
  renglones_.clear();
  desplazamiento_ = 0;
  const TemaAyuda* t = libro_ ? libro_->Busca(numero) : nullptr;
  if (!libro_) {
    MuestraIndice();
    return;
  }
  // Set even if the topic does not exist, so the message page has its own number and can be
  // returned to like another.
  tema_ = numero;
  titulo_ = libro_->Titulo;
  if (!t) {
    Anade({{"No existe el tema " + std::to_string(numero) + " en el fichero de ayuda " +
                fichero_ + ".",
            0}},
          kCuerpo, 0);
  } else {
    Anade({{t->Titulo, 0}}, kTituloTema, 0);
    for (const ParrafoAyuda& p : t->Parrafos) {
      renglones_.push_back(Renglon{{}, {}, 6, 0});
      Anade(PartirEnlaces(p.Texto), kCuerpo, p.Vineta ? 18 : 0, p.Vineta ? "•" : "");
    }
  }
  Compone();
}

int VisorAyuda::AltoContenido() const {
  int h = 0;
  for (const Renglon& r : renglones_) h += r.Alto;
  return h;
}

void VisorAyuda::Desplaza(int lineas) { VaA(desplazamiento_ + lineas * Superficie::AltoTexto(kCuerpo)); }

int VisorAyuda::AltoVisible() const { return Pic_Texto.Alto - 2 * kMargen; }
// A page moves 20 pixels less than the visible height, so some text stays in view for the reader
// to follow.
int VisorAyuda::Pagina() const { return std::max(1, AltoVisible() - 20); }
int VisorAyuda::DesplazamientoMaximo() const { return std::max(0, AltoContenido() - AltoVisible()); }

// Needs the rows of the current page already built, as the limit comes from their total height.
void VisorAyuda::VaA(int desplazamiento) {
  desplazamiento_ = std::clamp(desplazamiento, 0, DesplazamientoMaximo());
  Pinta();
}

// En la barra: el asa se arrastra; por encima o por debajo de ella, una
// página. En el texto, un enlace lleva a su tema.
void VisorAyuda::PulsaTexto(int boton, int x, int y) {
  if (boton != 1) return;
  if (x >= Pic_Texto.Ancho - kBarra) {
    if (asaAlto_ > 0 && y >= asaY_ && y < asaY_ + asaAlto_) {
      // Keeps how far down the handle it was grabbed, so it does not jump to the pointer when
      // dragging starts.
      agarre_ = y - asaY_;
      return;
    }
    VaA(desplazamiento_ + (y < asaY_ ? -Pagina() : Pagina()));
    return;
  }
  if (const Enlace* e = EnlaceEn(X + Pic_Texto.X + x, Y + Pic_Texto.Y + y)) {
    // Copied out because e points into enlaces_, which is replaced when painting the new page
    // looks for the link under the mouse.
    const int tema = e->Tema;
    Anota();
    MuestraTema(tema);
  }
}

// Must run before the page changes: it saves the current topic and scroll position, and repaints
// the button, which may now become active.
void VisorAyuda::Anota() {
  historia_.push_back({tema_, desplazamiento_});
  PintaAtras();
}

void VisorAyuda::Vuelve() {
  if (historia_.empty()) return;
  // Copied before pop_back destroys it. Going from the index to topic 3 and then 5 leaves 0 and 3
  // stored, so two steps back show 3 and then the index.
  const PaginaDejada p = historia_.back();
  historia_.pop_back();
  if (p.Tema == 0)
    MuestraIndice();
  else
    MuestraTema(p.Tema);
  // Comes after the page is rebuilt, because showing it resets the scroll to 0 and the limit
  // depends on its rows.
  VaA(p.Desplazamiento);
  PintaAtras();
}

void VisorAyuda::PintaAtras() { PintaBoton(Pic_Atras, "Atrás", PuedeVolver()); }

// Recomputes the links so that they match the current scroll. The pointer returned lasts until the
// next call, which replaces the list.
const VisorAyuda::Enlace* VisorAyuda::EnlaceEn(int x, int y) {
  enlaces_ = EnlacesVisibles();
  for (const Enlace& e : enlaces_)
    if (x >= e.X && x < e.X + e.Ancho && y >= e.Y && y < e.Y + e.Alto) return &e;
  return nullptr;
}

// La mano sobre un enlace (punto de la pantalla), la flecha en lo demás.
void VisorAyuda::PunteroSobre(int x, int y) {
  Pic_Texto.Cursor = EnlaceEn(x, y) ? Puntero::DeRecurso("MANOINDICE") : Puntero{};
}

void VisorAyuda::ArrastraBarra(int y) {
  const int recorrido = Pic_Texto.Alto - asaAlto_;
  // With no room to travel there is nothing to drag, and the division below would be by zero.
  if (recorrido <= 0) return;
  // Inverse of the handle position in Pinta. With a box 354 high, 338 visible and 1014 of content,
  // the handle is 118, its travel 236 and the limit 676; ty = 118 gives (118 * 676 + 118) / 236 =
  // 338, which Pinta places back at 118. The product is done in long long so it cannot overflow
  // int.
  const int ty = std::clamp(y - agarre_, 0, recorrido);
  // Al píxel más cercano: el asa queda donde la lleva el ratón.
  VaA(static_cast<int>((static_cast<long long>(ty) * DesplazamientoMaximo() + recorrido / 2) /
                       recorrido));
}

// Draws what scrolling does not change, the frame and title, and then the text; VaA calls Pinta
// directly and skips this part.
void VisorAyuda::Compone() {
  Imagen.PonColorFondo(kGris);
  Imagen.Limpia();
  Marco(Imagen, 0, 0, Ancho, Alto, true);
  Marco(Imagen, 1, 1, Ancho - 2, Alto - 2, true);
  Imagen.Texto(16, 12, titulo_, kTituloVentana, kBlanco);
  Imagen.Texto(17, 13, titulo_, kTituloVentana, kAzul);
  Marco(Imagen, Pic_Texto.X - 1, Pic_Texto.Y - 1, Pic_Texto.Ancho + 2, Pic_Texto.Alto + 2, false);
  Pinta();
}

void VisorAyuda::Pinta() {
  Superficie& s = Pic_Texto.Imagen;
  int visible = AltoVisible();
  desplazamiento_ = std::clamp(desplazamiento_, 0, DesplazamientoMaximo());
  s.Limpia();
  // Clipping keeps half-scrolled rows out of the top and bottom margins and overlong words off the
  // scrollbar.
  s.PonRecorte(0, kMargen / 2, Pic_Texto.Ancho - kBarra, Pic_Texto.Alto - kMargen);
  int y = kMargen - desplazamiento_;
  for (const Renglon& r : renglones_) {
    if (y + r.Alto > 0 && y < Pic_Texto.Alto)
      for (std::size_t i = 0; i < r.Trozos.size(); ++i) {
        const auto& [x, t] = r.Trozos[i];
        Color c = t.Tema ? kEnlace : Color(0);
        s.Texto(kMargen + x, y, t.Texto, r.Letras[i], c);
        if (t.Tema) {
          // El subrayado de un enlace de varias palabras sigue por los huecos.
          int w = Superficie::AnchoTexto(t.Texto, r.Letras[i]);
          int x0 = x;
          // If the word before it on the row leads to the same topic, the line starts where that
          // word ends, covering the space between them.
          if (i > 0 && r.Trozos[i - 1].second.Tema == t.Tema)
            x0 = r.Trozos[i - 1].first +
                 Superficie::AnchoTexto(r.Trozos[i - 1].second.Texto, r.Letras[i - 1]);
          s.Linea(kMargen + x0, y + r.Alto - 2, kMargen + x + w - 1, y + r.Alto - 2, c);
        }
      }
    y += r.Alto;
  }
  s.QuitaRecorte();
  // Barra de desplazamiento con su asa, del tamaño de lo que se ve.
  int bx = Pic_Texto.Ancho - kBarra;
  s.Caja(bx, 0, kBarra, Pic_Texto.Alto, ColorRGB(224, 224, 224));
  int total = std::max(1, AltoContenido());
  // A height of 0 means the content fits and there is no handle; PulsaTexto checks this before
  // grabbing it.
  asaY_ = asaAlto_ = 0;
  if (total > visible) {
    // The handle takes the same share of the bar as the visible text does of the total, with a
    // minimum of 12 pixels so it can still be grabbed.
    asaAlto_ = std::max(12, Pic_Texto.Alto * visible / total);
    asaY_ = (Pic_Texto.Alto - asaAlto_) * desplazamiento_ / std::max(1, total - visible);
    s.Caja(bx + 1, asaY_, kBarra - 2, asaAlto_, kGris);
    Marco(s, bx + 1, asaY_, kBarra - 2, asaAlto_, true);
  }
  // Con otra página o el texto corrido, lo que hay bajo el ratón ha cambiado.
  int rx = 0, ry = 0;
  PosicionRaton(rx, ry);
  PunteroSobre(rx, ry);
}

// Covers the whole page, not just the part in view, and skips the spacing rows. Pieces are joined
// with one space, so a full stop drawn right after a link appears here as "Fichas .".
std::vector<std::string> VisorAyuda::LineasPagina() const {
  std::vector<std::string> r;
  for (const Renglon& g : renglones_) {
    if (g.Trozos.empty()) continue;
    std::string l;
    for (const auto& [x, t] : g.Trozos) l += (l.empty() ? "" : " ") + t.Texto;
    r.push_back(l);
  }
  return r;
}

std::vector<VisorAyuda::Enlace> VisorAyuda::EnlacesVisibles() const {
  std::vector<Enlace> r;
  int y = kMargen - desplazamiento_;
  int x0 = X + Pic_Texto.X + kMargen, y0 = Y + Pic_Texto.Y;
  for (const Renglon& g : renglones_) {
    // Only rows lying wholly inside the margins count, so a link cut by the edge is painted but
    // does not respond to the mouse.
    if (y >= kMargen / 2 && y + g.Alto <= Pic_Texto.Alto - kMargen / 2)
      for (std::size_t i = 0; i < g.Trozos.size(); ++i) {
        const auto& [x, t] = g.Trozos[i];
        if (!t.Tema) continue;
        // Como el subrayado, un enlace de varias palabras cubre sus huecos.
        int xi = x;
        if (i > 0 && g.Trozos[i - 1].second.Tema == t.Tema)
          xi = g.Trozos[i - 1].first +
               Superficie::AnchoTexto(g.Trozos[i - 1].second.Texto, g.Letras[i - 1]);
        // One rectangle per word, widened to the left over the gap: if the previous word of the
        // link ends at 50 and this one starts at 54 with width 30, it begins at 50 and measures
        // 34.
        r.push_back({x0 + xi, y0 + y, x - xi + Superficie::AnchoTexto(t.Texto, g.Letras[i]),
                     g.Alto, t.Tema});
      }
    y += g.Alto;
  }
  return r;
}

namespace {
// Points to the viewer on show without owning it; AbreAyuda sets and restores it.
const VisorAyuda* visorAbierto = nullptr;
}  // namespace

// Gives -1 with no viewer open and 0 when it shows the index.
int TemaAyudaAbierto() { return visorAbierto ? visorAbierto->TemaActual() : -1; }

// Returns once the viewer is closed. Command 1 opens the given topic; other values open the index.
void AbreAyuda(const std::string& fichero, int comando, int tema) {
  std::string hlp, cnt;
  bool hay = BuscaTexto(fichero, hlp);
  if (hay) BuscaTexto(ConExtension(fichero, ".CNT"), cnt);
  // Declared before the viewer, which keeps a pointer to it, so the book outlives the window.
  LibroAyuda libro;
  if (hay) libro = LeeAyuda(hlp, cnt);
  std::string base = fichero.substr(fichero.find_last_of("/\\") + 1);
  VisorAyuda visor(hay ? &libro : nullptr, base);
  if (comando == 1)
    visor.MuestraTema(tema);
  else
    visor.MuestraIndice();
  // Help may be opened while another viewer is still running; putting the earlier pointer back
  // keeps TemaAyudaAbierto right when the inner one closes.
  const VisorAyuda* anterior = visorAbierto;
  visorAbierto = &visor;
  visor.MuestraModal();
  visorAbierto = anterior;
}
