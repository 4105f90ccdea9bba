/*
 * Checks the help system from text to screen: parsing topics and the contents index, splitting
 * links, then driving the viewer with scripted mouse and key input. LeeAyuda turns the two source
 * texts into a LibroAyuda, which VisorAyuda lays out as pages. The viewer tests load a script with
 * IniciaGuion and then run a modal window, whose callbacks record what happened for comparison
 * afterwards. Click positions are measured on a viewer showing the same page before the real
 * script is loaded, so both must have the same geometry and scroll. The platform, the current
 * script and AlVolcarEstado are shared state, so tests that set the callback clear it again.
 */
#include "plataforma/ayuda.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each oddity here backs an expectation below: text before the first topic, a paragraph split over
// two lines, bullets, a link to the absent topic 9, a header whose number is not numeric, CRLF
// endings in topic 2 and an empty topic 3. Changing a line shifts the counts in the tests that
// share it.
const char* const kHlp =
    "# Ayuda de prueba\n"
    "texto antes de todo tema: no cuenta\n"
    "== 1 Cómo se juega\n"
    "Primer párrafo que sigue\n"
    "en la línea siguiente.\n"
    "\n"
    "- una viñeta\n"
    "- otra con [[2|el tema dos]].\n"
    "\n"
    "Véase [[3|el tres]] y [[9|uno que no existe]].\n"
    "== x cabecera rota\n"
    "esto no se muestra\n"
    "== 2 Tema dos\r\n"
    "Vuelva a [[1|jugar]].\r\n"
    "== 3 Tema tres\n";

// Entries start with a level and may end in "=topic". Five lines are valid entries; the two that
// start with a colon and the last one, which has no level, must not be counted among them.
const char* const kCnt =
    ":Base ZELOR31.HLP\n"
    ":Title Ayuda de Zelorina 3.1\n"
    "1 Reglas\n"
    "2 Cómo se juega=1\n"
    "2 El tema dos=2\n"
    "1 Otros\n"
    "2 El tres=3\n"
    "basura sin nivel\n";

TEST(Ayuda, LeeTemasParrafosYVinetas) {
  LibroAyuda l = LeeAyuda(kHlp, kCnt);
  EXPECT_EQ(l.Titulo, "Ayuda de Zelorina 3.1");
  // Three and not four: "== x" opens no topic because x is not a number.
  ASSERT_EQ(l.Temas.size(), 3u);
  const TemaAyuda* t = l.Busca(1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Titulo, "Cómo se juega");
  // The two joined lines make one paragraph, each bullet makes its own, and the closing "Véase"
  // line is the fourth.
  ASSERT_EQ(t->Parrafos.size(), 4u);
  EXPECT_EQ(t->Parrafos[0].Texto, "Primer párrafo que sigue en la línea siguiente.");
  EXPECT_FALSE(t->Parrafos[0].Vineta);
  EXPECT_TRUE(t->Parrafos[1].Vineta);
  EXPECT_EQ(t->Parrafos[1].Texto, "una viñeta");
  EXPECT_TRUE(t->Parrafos[2].Vineta);
  EXPECT_FALSE(t->Parrafos[3].Vineta);
  // Topic 2 is written with CRLF, so an exact match shows that the carriage return is dropped. The
  // link markup stays in the paragraph text, since splitting it is the job of PartirEnlaces.
  EXPECT_EQ(l.Busca(2)->Parrafos.at(0).Texto, "Vuelva a [[1|jugar]].");
  EXPECT_TRUE(l.Busca(3)->Parrafos.empty());
  EXPECT_EQ(l.Busca(9), nullptr);
  ASSERT_EQ(l.Indice.size(), 5u);
  EXPECT_EQ(l.Indice[0].Texto, "Reglas");
  // An index entry without "=topic" is a heading and gets topic 0, which is also what TemaActual
  // gives on the contents page.
  EXPECT_EQ(l.Indice[0].Tema, 0);
  EXPECT_EQ(l.Indice[1].Texto, "Cómo se juega");
  EXPECT_EQ(l.Indice[1].Nivel, 2);
  EXPECT_EQ(l.Indice[1].Tema, 1);
  EXPECT_EQ(l.Indice[4].Tema, 3);
}

// One input and the pieces expected from it, as text and target topic; 0 marks plain text.
struct CasoEnlaces {
  const char* texto;
  std::vector<std::pair<std::string, int>> trozos;
};

TEST(Ayuda, PartirEnlaces) {
  // A malformed link is kept whole as literal text, brackets included, instead of being cut or
  // lost. "[[0|cero]]" counts as malformed because 0 already means "no link". Empty input gives no
  // pieces, not one empty piece.
  const CasoEnlaces casos[] = {
      {"a [[3|b c]] d", {{"a ", 0}, {"b c", 3}, {" d", 0}}},
      {"[[12|solo]]", {{"solo", 12}}},
      {"[[x|y]] z", {{"[[x|y]] z", 0}}},
      {"roto [[4|z", {{"roto [[4|z", 0}}},
      {"[[0|cero]]", {{"[[0|cero]]", 0}}},
      {"", {}},
  };
  for (const CasoEnlaces& c : casos) {
    std::vector<std::pair<std::string, int>> r;
    // Pieces are flattened to pairs so the whole list can be compared at once, order and count
    // included.
    for (const TrozoAyuda& t : PartirEnlaces(c.texto)) r.push_back({t.Texto, t.Tema});
    EXPECT_EQ(r, c.trozos) << c.texto;
  }
}

// Clic en el centro del primer enlace visible al tema pedido.
std::string ClicEnlace(const VisorAyuda& v, int tema) {
  // Link rectangles are already in screen coordinates, so they go into the script without adding
  // the window position. A link of several words has one rectangle per word, and the first match
  // is used. If none matches, the failure is recorded and an empty string returned, so the caller
  // goes on with a script that lacks that click.
  for (const VisorAyuda::Enlace& e : v.EnlacesVisibles())
    if (e.Tema == tema)
      return "clic " + std::to_string(e.X + e.Ancho / 2) + " " + std::to_string(e.Y + e.Alto / 2) +
             "\nespera 10\n";
  ADD_FAILURE() << "no se ve el enlace al tema " << tema;
  return "";
}

// Control positions are relative to their window, unlike those of links, so the window origin is
// added before taking the centre.
std::string ClicControl(const VisorAyuda& v, const Control& c) {
  return "clic " + std::to_string(v.X + c.X + c.Ancho / 2) + " " +
         std::to_string(v.Y + c.Y + c.Alto / 2) + "\nespera 10\n";
}

TEST(Ayuda, VisorSigueEnlacesIndiceYEscape) {
  // IniciaGuion returns an empty optional on success. This idle script is in place while pages are
  // laid out and measured; the real one replaces it once the click positions are known.
  ASSERT_FALSE(IniciaGuion("espera 100000").has_value());
  LibroAyuda libro = LeeAyuda(kHlp, kCnt);
  VisorAyuda v(&libro, "ZELOR31.HLP");
  v.MuestraIndice();
  auto lineas = v.LineasPagina();
  ASSERT_GE(lineas.size(), 6u);
  EXPECT_EQ(lineas[0], "Contenido");
  EXPECT_EQ(lineas[1], "Reglas");
  EXPECT_EQ(lineas[2], "Cómo se juega");
  // Each page is shown in turn to find where its link will be when the scripted click arrives:
  // contents to 2, 2 to 1, 1 to 9, then the contents button.
  std::string guion = ClicEnlace(v, 2);
  v.MuestraTema(2);
  guion += ClicEnlace(v, 1);
  v.MuestraTema(1);
  guion += ClicEnlace(v, 9) + ClicControl(v, v.Pic_Indice) + "tecla 27\nespera 100000";
  // The modal run must start on the page where the first click was measured.
  v.MuestraIndice();
  ASSERT_FALSE(IniciaGuion(guion).has_value());
  std::vector<int> temas;
  // The expected list needs the viewer to have changed page before this callback runs, as it
  // records the destination and not the page that was clicked. The contents button is different:
  // its handler is replaced here, so the new one has to call MuestraIndice itself.
  v.Pic_Texto.AlClic = [&] { temas.push_back(v.TemaActual()); };
  v.Pic_Indice.AlClic = [&] {
    v.MuestraIndice();
    temas.push_back(v.TemaActual());
  };
  v.MuestraModal();
  // 9 appears although that topic does not exist: following a dangling link still makes it the
  // current topic.
  EXPECT_EQ(temas, (std::vector<int>{2, 1, 9, 0}));
  EXPECT_FALSE(v.EsVisible());
}

// Tras seguir un enlace (o ir al índice), «Atrás», Alt e Izquierda o la
// tecla de borrar vuelven a la página de antes, con el texto donde estaba;
// sin página a la que volver no hacen nada.
TEST(Ayuda, VisorVuelveAtrasTrasUnEnlace) {
  std::string hlp = "== 1 Largo\n";
  // Sixty paragraphs push the link out of the first view, so going back has a scroll position
  // other than 0 to restore.
  for (int i = 0; i < 60; ++i) hlp += "Párrafo " + std::to_string(i) + " del tema largo.\n\n";
  hlp += "Al final, [[2|el tema dos]].\n== 2 Dos\nVuelva a [[1|uno]].\n";
  LibroAyuda libro = LeeAyuda(hlp, "");
  ASSERT_FALSE(IniciaGuion("espera 100000").has_value());
  // Dónde queda el enlace con el tema largo al final.
  VisorAyuda medida(&libro, "X.HLP");
  medida.MuestraTema(1);
  // Deliberately more than the page needs; the viewer has to stop at its maximum, the same place
  // "tecla fin" reaches in the script, or the measured click would miss the link.
  medida.Desplaza(10000);
  const std::string alDos = ClicEnlace(medida, 2), indice = ClicControl(medida, medida.Pic_Indice);
  const std::string atras[] = {ClicControl(medida, medida.Pic_Atras), "tecla altizquierda\nespera 10\n",
                               "tecla 8\nespera 10\n"};
  for (const std::string& vuelve : atras) {
    SCOPED_TRACE(vuelve);
    // Goes back twice after the link, so the second attempt finds an empty history and must change
    // nothing, then once more after the contents button. Each "vuelca" names the moment at which
    // the state is recorded.
    const std::string guion = "tecla fin\nespera 10\nvuelca largo\n" + alDos + "vuelca dos\n" +
                              vuelve + "vuelca vuelto\n" + vuelve + "vuelca nada\n" + indice +
                              "vuelca indice\n" + vuelve + "vuelca de_nuevo\ntecla 27\nespera 100000";
    ASSERT_EQ(IniciaGuion(guion), std::nullopt);
    VisorAyuda v(&libro, "X.HLP");
    v.MuestraTema(1);
    std::vector<std::string> visto;
    AlVolcarEstado = [&](const std::string& n) {
      // The test for 0 comes first, so a page too short to scroll, where 0 is also the maximum, is
      // reported as "arriba".
      visto.push_back(n + " " + std::to_string(v.TemaActual()) + " " +
                      (v.Desplazamiento() == 0                        ? "arriba"
                       : v.Desplazamiento() == v.DesplazamientoMaximo() ? "abajo"
                                                                        : "en medio") +
                      (v.PuedeVolver() ? " atrás" : ""));
    };
    v.MuestraModal();
    // The callback is global and holds references to v and visto, which end with this iteration,
    // so it is cleared before they go.
    AlVolcarEstado = nullptr;
    // "vuelto" has no " atrás" because going back uses up the history entry and does not record
    // the page it leaves.
    EXPECT_EQ(visto, (std::vector<std::string>{"largo 1 abajo", "dos 2 arriba atrás",
                                               "vuelto 1 abajo", "nada 1 abajo",
                                               "indice 0 arriba atrás", "de_nuevo 1 abajo"}));
  }
  TerminaPlataforma();
}

TEST(Ayuda, EnlaceDeVariasPalabrasRespondeEnSusHuecos) {
  ASSERT_FALSE(IniciaGuion("espera 100000").has_value());
  LibroAyuda libro = LeeAyuda(kHlp, kCnt);
  VisorAyuda v(&libro, "ZELOR31.HLP");
  v.MuestraIndice();
  std::vector<VisorAyuda::Enlace> palabras;  // "Cómo se juega"
  for (const VisorAyuda::Enlace& e : v.EnlacesVisibles())
    if (e.Tema == 1) palabras.push_back(e);
  ASSERT_EQ(palabras.size(), 3u);
  for (std::size_t i = 1; i < palabras.size(); ++i) {
    EXPECT_EQ(palabras[i].Y, palabras[0].Y);
    // The rectangles touch, with no gap between them: each word starts exactly where the previous
    // one ends, so a click on a blank still falls inside the link.
    EXPECT_EQ(palabras[i].X, palabras[i - 1].X + palabras[i - 1].Ancho) << i;
  }
  // El primer píxel tras "Cómo" es el blanco que lo separa de "se".
  const VisorAyuda::Enlace& a = palabras[0];
  // X + Ancho is the first column past the first rectangle and so the first of the second one: the
  // blank belongs to the word after it.
  ASSERT_FALSE(IniciaGuion("clic " + std::to_string(a.X + a.Ancho) + " " +
                           std::to_string(a.Y + a.Alto / 2) + "\nespera 10\ntecla 27\n")
                   .has_value());
  // The contents page is topic 0, so the final 1 can come only from a followed link.
  int visto = 0;
  v.Pic_Texto.AlClic = [&] { visto = v.TemaActual(); };
  v.MuestraModal();
  EXPECT_EQ(visto, 1);
}

TEST(Ayuda, TemaInexistenteYFicheroQueFalta) {
  ASSERT_FALSE(IniciaGuion("espera 100000").has_value());
  LibroAyuda libro = LeeAyuda(kHlp, "");
  VisorAyuda v(&libro, "ZELOR31.HLP");
  v.MuestraTema(9);
  EXPECT_EQ(v.LineasPagina().at(0),
            "No existe el tema 9 en el fichero de ayuda ZELOR31.HLP.");
  // Sin índice, el contenido lista los temas.
  v.MuestraIndice();
  EXPECT_EQ(v.LineasPagina(),
            (std::vector<std::string>{"Contenido", "Cómo se juega", "Tema dos", "Tema tres"}));
  // A null book is valid input: the viewer shows a message naming the file, whatever topic is
  // asked for, and offers no links.
  VisorAyuda falta(nullptr, "ZELOR31.HLP");
  falta.MuestraTema(3);
  EXPECT_EQ(falta.LineasPagina(),
            std::vector<std::string>{"No se encuentra el fichero de ayuda ZELOR31.HLP."});
  EXPECT_TRUE(falta.EnlacesVisibles().empty());
  TerminaPlataforma();
}

TEST(Ayuda, TemaLargoSeDesplaza) {
  ASSERT_FALSE(IniciaGuion("espera 100000").has_value());
  std::string hlp = "== 1 Largo\n";
  for (int i = 0; i < 60; ++i) hlp += "Párrafo " + std::to_string(i) + " con [[2|enlace]].\n\n";
  hlp += "== 2 Otro\n";
  LibroAyuda libro = LeeAyuda(hlp, "");
  VisorAyuda v(&libro, "X.HLP");
  v.MuestraTema(1);
  auto antes = v.EnlacesVisibles();
  ASSERT_FALSE(antes.empty());
  v.Desplaza(10);
  auto despues = v.EnlacesVisibles();
  ASSERT_FALSE(despues.empty());
  EXPECT_LT(despues.front().Y - antes.front().Y, 0) << "ha subido el texto";
  for (const auto& e : despues) {
    // Link rectangles are on screen while the text box is relative to the window, hence the added
    // v.X or v.Y. A line partly scrolled out must not leave a clickable area outside the box.
    EXPECT_GE(e.Y, v.Y + v.Pic_Texto.Y);
    EXPECT_LE(e.Y + e.Alto, v.Y + v.Pic_Texto.Y + v.Pic_Texto.Alto);
  }
  TerminaPlataforma();
}

TEST(Ayuda, AbreAyudaLeeElFicheroDelDirectorioActual) {
  // The process id keeps test processes running at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("ayuda-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // Each stream is a temporary that closes at the end of its statement, so both files are fully
    // written before AbreAyuda reads them.
    std::ofstream(dir / "ZELOR31.HLP") << kHlp;
    std::ofstream(dir / "ZELOR31.CNT") << kCnt;
  }
  auto antes = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  // AbreAyuda blocks while the viewer is open, so the capture must be queued beforehand, followed
  // by the Escape that lets the call return.
  ASSERT_FALSE(IniciaGuion("captura ayuda.png\ntecla 27\nespera 100000").has_value());
  AbreAyuda("ZELOR31.HLP", 1, 2);
  Superficie c;
  EXPECT_TRUE(c.CargaPngFichero("ayuda.png"));
  // El visor, centrado, gris con su caja de texto blanca.
  EXPECT_EQ(c.Pixel(400, 300), ColorRGB(255, 255, 255));
  // A centred viewer 600 wide on an 800 wide screen starts at x = 100, so 110 lies in its grey
  // margin, left of the white box, while (5, 5) is outside the viewer.
  EXPECT_EQ(c.Pixel(110, 500), ColorRGB(192, 192, 192));
  EXPECT_EQ(c.Pixel(5, 5), 0u);
  std::filesystem::current_path(antes);
  std::filesystem::remove_all(dir);
  TerminaPlataforma();
}

}  // namespace

namespace {

TEST(Ayuda, ModoDeAyudaContextualYTeclaDeAyuda) {
  // La pulsación en modo de ayuda no llega al control; si tiene tema, abre
  // el visor (que se ve mientras llega 'vuelca') y Escape lo cierra.
  ASSERT_FALSE(IniciaGuion("clic 300 300\nespera 10\nclic 100 100\nespera 10\nvuelca a\n"
                           "tecla 27\nespera 10\nclic 300 300\nespera 100000")
                   .has_value());
  Ventana v;
  v.Mueve(0, 0, 800, 600);
  v.Imagen.PonColorFondo(ColorRGB(0, 128, 0));
  v.Imagen.Limpia();
  CajaDibujo conTema(v), sinTema(v);
  conTema.Mueve(80, 80, 40, 40);
  conTema.TemaAyuda = 1510;
  sinTema.Mueve(280, 280, 40, 40);
  std::vector<std::string> log;
  sinTema.AlPulsar = [&](int, int, int) { log.push_back("pulsa"); };
  sinTema.AlSoltar = [&](int, int, int) { log.push_back("suelta"); };
  conTema.AlPulsar = [&](int, int, int) { log.push_back("pulsa con tema"); };
  // Composes the screen and samples one point: viewer grey if it is open, otherwise the green
  // window behind it. That colour was chosen to differ from the viewer's.
  AlVolcarEstado = [&](const std::string&) {
    Superficie s;
    ComponePantalla(s, false);
    log.push_back(s.Pixel(108, 500) == ColorRGB(192, 192, 192) ? "visor" : "sin visor");
  };
  v.Muestra();
  v.EntraModoAyuda();
  EXPECT_TRUE(PunteroVisible() == Puntero::Estandar(TipoPuntero::Flecha));
  // Handles the first click. With no topic under it, the click still ends help mode, but neither
  // handler runs and no viewer opens.
  EsperaEventos(5);
  EXPECT_FALSE(v.EnModoAyuda());
  EXPECT_TRUE(log.empty()) << log.front();
  // Help mode lasts for one press, so it has to be entered again for the second click.
  v.EntraModoAyuda();
  EsperaEventos(1);
  // Further rounds let the rest of the script play out: the viewer closes and the last click, now
  // outside help mode, reaches sinTema as a press and a release.
  for (int i = 0; i < 5; ++i) EsperaEventos(5);
  EXPECT_FALSE(v.EnModoAyuda());
  EXPECT_EQ(log, (std::vector<std::string>{"visor", "pulsa", "suelta"}));
  // Tecla de ayuda: el tema de tecla del control con el foco.
  ASSERT_FALSE(IniciaGuion("vuelca a\ntecla 27\nespera 100000").has_value());
  log.clear();
  v.Foco = &conTema;
  // The help key uses TemaTecla, a separate field from the TemaAyuda used by a click in help mode.
  conTema.TemaTecla = 1241;
  PideAyudaTecla();
  EXPECT_EQ(log, std::vector<std::string>{"visor"});
  AlVolcarEstado = nullptr;
  TerminaPlataforma();
}

}  // namespace

namespace {

// Un tema largo se recorre con las flechas, las teclas de página, Inicio y
// Fin, la rueda y el asa de la barra, que se arrastra; todo por las órdenes
// del guion, como llegarían del escritorio.
TEST(Ayuda, ElVisorSeRecorreConTeclasRuedaYAsa) {
  std::string hlp = "== 1 Largo\n";
  for (int i = 0; i < 80; ++i) hlp += "Párrafo " + std::to_string(i) + " del tema largo.\n\n";
  LibroAyuda libro = LeeAyuda(hlp, "");
  ASSERT_FALSE(IniciaGuion("espera 100000").has_value());
  VisorAyuda medida(&libro, "X.HLP");
  // Eight pixels in from the right edge of the text box falls on the scroll bar; four below its
  // top falls on the handle while the text is at the start.
  const int bx = medida.X + medida.Pic_Texto.X + medida.Pic_Texto.Ancho - 8;
  const int by = medida.Y + medida.Pic_Texto.Y;
  const std::string asa = std::to_string(bx) + " " + std::to_string(by + 4);
  const std::string texto = std::to_string(bx - 200) + " " + std::to_string(by + 100);
  struct Paso {
    std::string ordenes;
    std::string nombre;
  };
  // Steps build on each other. "asa 100" presses the handle and moves it from by + 4 to by + 104
  // without releasing, so "asa abajo" continues the same drag, and its 5000 lies far below the
  // screen to force the end position. The release comes in the last step.
  const Paso pasos[] = {
      {"tecla abajo", "abajo"},     {"tecla avpag", "avpag"},
      {"tecla arriba", "arriba"},   {"tecla fin", "fin"},
      {"tecla repag", "repag"},     {"tecla inicio", "inicio"},
      {"mueve " + texto + "\nrueda 2", "rueda"},
      {"rueda -5", "rueda arriba"},
      {"pulsa " + asa + "\nmueve " + std::to_string(bx) + " " + std::to_string(by + 104),
       "asa 100"},
      {"mueve " + std::to_string(bx) + " 5000", "asa abajo"},
      {"suelta " + std::to_string(bx) + " 5000\nmueve " + std::to_string(bx) + " " +
           std::to_string(by + 20) + "\nrueda -100",
       "tras soltar"},
  };
  std::string guion;
  // One dump per step keeps visto[i] aligned with pasos[i], which the checks by index below rely
  // on.
  for (const Paso& p : pasos) guion += p.ordenes + "\nespera 10\nvuelca " + p.nombre + "\n";
  ASSERT_EQ(IniciaGuion(guion + "tecla 27\nespera 100000"), std::nullopt);
  VisorAyuda v(&libro, "X.HLP");
  v.MuestraTema(1);
  std::vector<int> visto;
  AlVolcarEstado = [&](const std::string&) { visto.push_back(v.Desplazamiento()); };
  v.MuestraModal();
  AlVolcarEstado = nullptr;
  // Must be the font the viewer uses for its text, because one arrow key press moves by exactly
  // this height.
  const int linea = Superficie::AltoTexto(Fuente{"Arial", 10, false, false});
  const int maximo = v.DesplazamientoMaximo();
  ASSERT_GT(maximo, 1000) << "el tema no cabe en el visor";
  ASSERT_EQ(visto.size(), std::size(pasos));
  EXPECT_EQ(visto[0], linea);
  // The page size is taken from the run itself: the first step moved one line, so the difference
  // is what a page key adds. Later steps are then checked against it.
  const int pagina = visto[1] - visto[0];
  EXPECT_GT(pagina, 10 * linea) << "una página es casi lo que se ve";
  EXPECT_EQ(visto[2], visto[1] - linea);
  EXPECT_EQ(visto[3], maximo);
  EXPECT_EQ(visto[4], maximo - pagina);
  EXPECT_EQ(visto[5], 0);
  // Two wheel steps of three lines give 6. The next step asks for five back, 15 lines, which is
  // more than there is, so it stops at 0.
  EXPECT_EQ(visto[6], 6 * linea) << "tres líneas por paso de la rueda";
  EXPECT_EQ(visto[7], 0) << "no sube más allá del principio";
  // El asa arrastrada 100 píxeles lleva el texto en proporción; hasta abajo,
  // al final; suelta, ya no la sigue, y la rueda la vuelve al principio.
  EXPECT_GT(visto[8], 0);
  EXPECT_LT(visto[8], maximo);
  EXPECT_EQ(visto[9], maximo);
  EXPECT_EQ(visto[10], 0);
  TerminaPlataforma();
}

// Abierto desde un diálogo más grande que el visor, lo tapa entero; desde la
// mesa (a pantalla entera), el visor va centrado con su tamaño.
TEST(Ayuda, ElVisorTapaElDialogoQueLoPide) {
  ASSERT_FALSE(IniciaGuion("espera 10\nvuelca a\ntecla 27\nespera 100000", 800, 600).has_value());
  LibroAyuda libro = LeeAyuda(kHlp, kCnt);
  Ventana dialogo;
  dialogo.Mueve(0, 0, 635, 470);
  dialogo.Centra();
  VisorAyuda* visto = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  // The dialog's modal loop blocks this function, so a timer builds the viewer while the dialog is
  // still open. It turns itself off on firing to run once.
  Temporizador abre;
  abre.Intervalo = 1;
  abre.Activo = true;
  abre.AlVencer = [&] {
    abre.Activo = false;
    VisorAyuda v(&libro, "X.HLP");
    // Serves only to show that the timer fired. The viewer dies when the callback ends, so the
    // pointer must not be followed later; the geometry is copied out instead.
    visto = &v;
    x = v.X, y = v.Y, w = v.Ancho, h = v.Alto;
  };
  dialogo.AlTecla = [&](int c) {
    if (c == 27) dialogo.Cierra();
    return true;
  };
  dialogo.MuestraModal();
  ASSERT_NE(visto, nullptr);
  // The dialog is 635 wide and the viewer's usual width is 600, so covering it requires the viewer
  // to grow while staying within the 800 pixel screen.
  EXPECT_LE(x, dialogo.X);
  EXPECT_LE(y, dialogo.Y);
  EXPECT_GE(x + w, dialogo.X + dialogo.Ancho);
  EXPECT_GE(y + h, dialogo.Y + dialogo.Alto);
  EXPECT_GE(x, 0);
  EXPECT_LE(x + w, 800);
  VisorAyuda sobreMesa(&libro, "X.HLP");
  EXPECT_EQ(sobreMesa.Ancho, 600);
  // With the dialog closed the usual size returns: (800 - 600) / 2 = 100.
  EXPECT_EQ(sobreMesa.X, 100);
  TerminaPlataforma();
}

// La tecla de ayuda sin control con tema (la mesa) llama a AlAyuda de la
// ventana; con uno, abre su tema.
TEST(Ayuda, TeclaDeAyudaSinTemaLlamaALaVentana) {
  ASSERT_FALSE(IniciaGuion("tecla F1\nespera 10\ntecla 27\nespera 100000").has_value());
  Ventana v;
  v.Mueve(0, 0, 800, 600);
  int llamadas = 0;
  // Closing the window from the callback ends MuestraModal without relying on the Escape queued
  // after it.
  v.AlAyuda = [&] {
    ++llamadas;
    v.Cierra();
  };
  v.MuestraModal();
  EXPECT_EQ(llamadas, 1);
  TerminaPlataforma();
}

}  // namespace
