// Manos, nombres, botones y colocación de los controles de la mesa.
#include "mesa_prueba.h"
#include "reglas/jugadas.h"

namespace {

void DaMano(int p) {
  const int fichas[8][2] = {{0, 0}, {6, 6}, {5, 3}, {4, 1}, {2, 2}, {3, 0}, {6, 1}, {5, 5}};
  for (int s = 1; s <= 7; ++s) {
    Juego.Fichas[1][s][p] = static_cast<Entero>(fichas[s][0]);
    Juego.Fichas[2][s][p] = static_cast<Entero>(fichas[s][1]);
    Juego.Fichas[3][s][p] = 0;
  }
}

// Rectángulo de la ficha del hueco s en una mano vista.
struct Rect {
  int x, y, w, h;
};
Rect CaraHueco(int p, int s) {
  const RegistroJuego& J = Juego;
  switch (p) {
    case 1: return {0, J.Mano1Y + 39 * (s - 1) + 8, 42, 21};
    case 2: return {J.Mano2X + 39 * (s - 1) + 8, 0, 20, 42};
    case 3: return {J.AnchoPantalla - 42, J.Mano3Y + 39 * (s - 1) + 8, 42, 21};
    // la inversión deja fuera el borde de 4 píxeles
    default: return {J.Mano4X + 44 * (s - 1) + 4, J.Mano4Y + 4, 36, 73};
  }
}
Rect DorsoHueco(int p, int s) {
  const RegistroJuego& J = Juego;
  switch (p) {
    case 1: return {23, J.Mano1Y + 39 * (s - 1), 17, 38};
    case 2: return {J.Mano2X + 39 * (s - 1), 23, 36, 17};
    case 3: return {J.AnchoPantalla - 39, J.Mano3Y + 39 * (s - 1), 17, 38};
    default: return {J.Mano4X + 44 * (s - 1), J.Mano4Y, 36, 17};
  }
}

std::vector<Color> Invertidos(std::vector<Color> v) {
  for (Color& c : v) c = ~c & 0xFFFFFF;
  return v;
}

}  // namespace

// Fichas ya puestas: una mano oculta las pierde siempre; una vista las
// invierte con "Cambian de color" y las pierde con "Desaparecen".
TEST_F(MesaPrueba, FichasPuestasSegunAjustes) {
  enum Se { Desaparece, Invertida };
  struct Caso {
    int jugador, fichasJugador, fichasPuestas;
    Se puesta;
  };
  const Caso casos[] = {
      {4, 2, 2, Invertida}, {4, 2, 1, Desaparece}, {4, 1, 2, Desaparece},
      {1, 2, 2, Invertida}, {1, 1, 2, Desaparece}, {2, 2, 1, Desaparece},
      {3, 2, 2, Invertida}, {3, 1, 1, Desaparece},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("jugador " + std::to_string(c.jugador) + " vista " +
                 std::to_string(c.fichasJugador) + " puestas " +
                 std::to_string(c.fichasPuestas));
    Prepara(800, 600);
    const int p = c.jugador;
    Juego.FichasJugador[p] = static_cast<Entero>(c.fichasJugador);
    Juego.FichasPuestas = static_cast<Entero>(c.fichasPuestas);
    DaMano(p);
    const bool vista = c.fichasJugador == 2;
    const Rect r = vista ? CaraHueco(p, 2) : DorsoHueco(p, 2);
    DibujaMano(p);
    const auto sinPoner = Recorte(LaMesa().Imagen, r.x, r.y, r.w, r.h);
    ASSERT_FALSE(IgualAlMarmol(r.x, r.y, r.w, r.h)) << "el hueco está vacío";
    Juego.Fichas[3][2][p] = 1;
    DibujaMano(p);
    const auto puesta = Recorte(LaMesa().Imagen, r.x, r.y, r.w, r.h);
    if (c.puesta == Desaparece)
      EXPECT_TRUE(IgualAlMarmol(r.x, r.y, r.w, r.h));
    else
      EXPECT_EQ(puesta, Invertidos(sinPoner));
    // Las demás fichas de la mano siguen donde estaban.
    const Rect otra = vista ? CaraHueco(p, 3) : DorsoHueco(p, 3);
    EXPECT_FALSE(IgualAlMarmol(otra.x, otra.y, otra.w, otra.h));
  }
}

TEST_F(MesaPrueba, HuecoQueSeArrastraQuedaVacio) {
  DaMano(4);
  Juego.ArrastreOrden = true;
  Juego.OrigenArrastre = 3;
  DibujaMano(4);
  const Rect r = CaraHueco(4, 3);
  EXPECT_TRUE(IgualAlMarmol(r.x, r.y, r.w, r.h));
  const Rect otra = CaraHueco(4, 4);
  EXPECT_FALSE(IgualAlMarmol(otra.x, otra.y, otra.w, otra.h));
}

// La ficha que espera a las flechas sale de su fila hacia el centro; al
// quitar la marca la mesa queda como estaba, también una ficha de la línea
// que llegaba hasta ahí.
TEST_F(MesaPrueba, FichaElegidaFueraDeSuFila) {
  struct Caso {
    int jugador, hueco, dx, dy;
  };
  for (const Caso& c : {Caso{4, 3, 0, -10}, Caso{1, 5, 10, 0}, Caso{2, 1, 0, 10},
                        Caso{3, 7, -10, 0}}) {
    SCOPED_TRACE(c.jugador);
    Prepara(800, 600);
    Juego.ManoEnCurso = true;
    Juego.FichasJugador[c.jugador] = 2;
    DaMano(c.jugador);
    const Rect r = CaraHueco(c.jugador, c.hueco);
    // Una ficha tumbada de la línea, justo al lado de donde sube la elegida.
    Jugada linea;
    linea.Jugador = 1;
    linea.FichaA = 5;
    linea.FichaB = 3;
    linea.Lado = 1;
    linea.X = static_cast<Entero>(r.x + c.dx * 3 - (c.dx < 0 ? 77 : 0));
    linea.Y = static_cast<Entero>(r.y + c.dy * 3 - (c.dy < 0 ? 40 : 0));
    linea.Ancho = 77;
    linea.Alto = 40;
    linea.Dibujo = 474;
    linea.PuntoAX = static_cast<Entero>(linea.X + 4);
    linea.PuntoBX = static_cast<Entero>(linea.X + 41);
    linea.PuntoAY = linea.PuntoBY = linea.Y;
    AseguraJugadas(2);
    Juego.Jugadas[1] = linea;
    Juego.NumJugada = 2;
    DibujaFicha(1);
    DibujaMano(c.jugador);
    const Mesa& m = LaMesa();
    const auto antes = Recorte(m.Imagen, 0, 0, 800, 600);
    const auto cara = Recorte(m.Imagen, r.x, r.y, r.w, r.h);
    MarcaFichaElegida(c.jugador, c.hueco);
    EXPECT_EQ(Recorte(m.Imagen, r.x + c.dx, r.y + c.dy, r.w, r.h), cara);
    // Redibujar la mano (la personalización lo hace) la deja fuera.
    const auto marcada = Recorte(m.Imagen, 0, 0, 800, 600);
    DibujaMano(c.jugador);
    EXPECT_EQ(Recorte(m.Imagen, 0, 0, 800, 600), marcada);
    QuitaMarcaFicha();
    EXPECT_EQ(Recorte(m.Imagen, 0, 0, 800, 600), antes);
  }
}

namespace {
// Columna más a la derecha con tinta negra en la franja dada.
int UltimaColumnaNegra(int x0, int y0, int w, int h) {
  int ultima = -1;
  const Superficie& t = LaMesa().Imagen;
  for (int x = x0; x < x0 + w; ++x)
    for (int y = y0; y < y0 + h; ++y)
      if (t.Pixel(x, y) == 0) ultima = x;
  return ultima;
}
}  // namespace

TEST_F(MesaPrueba, NombresCortadosYDeletreados) {
  Juego.ManoEnCurso = true;
  Juego.FichasJugador[1] = 2;
  Juego.FichasJugador[3] = 2;
  Juego.Nombres[1] = "Maximiliano";
  Juego.Nombres[3] = "Maximiliano";
  Juego.Nombres[2] = "Bartolomé";  // 9 letras, con tilde
  Juego.Nombres[4] = "Ana";
  Juego.FichasJugador[4] = 1;
  DibujaNombres();
  const Fuente& f = LaMesa().LetraNombres;
  ASSERT_GT(Superficie::AnchoTexto("Maximiliano", f), 50);
  // Jugador 1: solo "Maximil"; jugador 3: entero.
  const int corte = Superficie::AnchoTexto("Maximil", f);
  EXPECT_LT(UltimaColumnaNegra(0, Juego.Mano1Y - 14, 60, 13), corte + 1);
  // El del jugador 3 sale entero, acabando dentro de la pantalla.
  const int ancho3 = Superficie::AnchoTexto("Maximiliano", f);
  const int x3 = Juego.AnchoPantalla - 1 - ancho3;
  EXPECT_GT(UltimaColumnaNegra(x3, Juego.Mano3Y - 14, ancho3 + 1, 13), x3 + corte);
  EXPECT_LT(UltimaColumnaNegra(x3, Juego.Mano3Y - 14, ancho3 + 1, 13), Juego.AnchoPantalla);
  bool tintaPrimera = false;
  for (int y = Juego.Mano3Y - 14; y < Juego.Mano3Y - 1; ++y)
    for (int x = x3; x < x3 + 4; ++x) tintaPrimera |= LaMesa().Imagen.Pixel(x, y) == 0;
  EXPECT_TRUE(tintaPrimera) << "falta el principio del nombre";
  // Jugador 2 oculto: la novena letra está; jugador 4: tras la tercera nada.
  const int x9 = Juego.Mano2X + 16 * 9 - 6;
  EXPECT_GE(UltimaColumnaNegra(x9, 3, 14, 15), x9);
  const int x4 = Juego.Mano4X + 16 * 4 - 6;
  EXPECT_EQ(UltimaColumnaNegra(x4, Juego.Mano4Y + 30, 300 - (x4 - Juego.Mano4X), 16), -1);
  EXPECT_GE(UltimaColumnaNegra(Juego.Mano4X + 16 * 3 - 6, Juego.Mano4Y + 30, 14, 16),
            Juego.Mano4X + 16 * 3 - 6);
}

// La mano que piensa (sobre cada hueco) y los avisos de paso y de dominó no
// tapan el nombre de nadie: ni la placa de una mano a la vista ni las letras
// de una oculta, con nombres de nueve letras anchas, con rabos o con
// tildes, en los tres tamaños.
TEST_F(MesaPrueba, LosAvisosNoTapanLosNombres) {
  struct Caso {
    int ancho, alto, vista;
    const char* nombre;
  };
  std::vector<Caso> casos;
  for (const auto& [ancho, alto] : {std::pair{640, 480}, {800, 600}, {1366, 768}})
    for (int vista : {1, 2})
      for (const char* nombre : {"WMWMWMWMW", "gjpqygjpq", "ÁÉÍÓÚÑÜÁÉ"})
        casos.push_back({ancho, alto, vista, nombre});
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.ancho) + (c.vista == 2 ? " a la vista " : " ocultas ") + c.nombre);
    Prepara(c.ancho, c.alto);
    Mesa& m = LaMesa();
    Juego.ManoEnCurso = true;
    for (int p = 1; p <= 4; ++p) {
      Juego.FichasJugador[p] = static_cast<Entero>(c.vista);
      Juego.Nombres[p] = c.nombre;
    }
    DibujaNombres();
    // Lo que no es mármol es nombre: no hay nada más dibujado.
    auto tapa = [&](const Superficie& dibujo, int x0, int y0) {
      int n = 0;
      for (int y = 0; y < dibujo.Alto(); ++y)
        for (int x = 0; x < dibujo.Ancho(); ++x)
          if (dibujo.Pixel(x, y) != ColorRGB(255, 0, 255) &&
              m.Imagen.Pixel(x0 + x, y0 + y) != m.Pic_Marmol.Pixel(x0 + x, y0 + y))
            ++n;
      return n;
    };
    for (int p = 1; p <= 4; ++p) {
      SCOPED_TRACE("jugador " + std::to_string(p));
      for (int s = 1; s <= 7; ++s) {
        int x = 0, y = 0;
        PosicionPensar(p, s, x, y);
        EXPECT_EQ(tapa(m.Ima_ManoPensar[p], x, y), 0) << "la mano que piensa, hueco " << s;
      }
      int x = 0, y = 0;
      PosicionAviso(p, x, y);
      EXPECT_EQ(tapa(m.Ima_Ganoyo.Imagen, x, y), 0) << "la estrella";
      EXPECT_EQ(tapa(m.Ima_Paso.Imagen, x, y), 0) << "el paso";
    }
  }
}

// Controles colocados por la mesa en los tres tamaños de pantalla.
TEST_F(MesaPrueba, ControlesEnSuSitio) {
  struct Caso {
    int ancho, alto;
    int grabX, grabY, flechaIzqX, flechaDerX, flechaY, contX, contY;
    int boton4X, boton6Y;
  };
  const Caso casos[] = {
      {800, 600, 742, 524, 352, 416, 320, 591, 539, 665, 80},
      {640, 480, 582, 404, 272, 336, 260, 491, 419, 521, 61},
      {1366, 768, 1308, 692, 635, 699, 404, 874, 707, 1231, 80},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto));
    Prepara(c.ancho, c.alto);
    Mesa& m = LaMesa();
    EXPECT_EQ(m.Pic_Marmol.Ancho(), c.ancho + 9);
    EXPECT_EQ(m.Pic_Marmol.Alto(), c.alto + 2);
    EXPECT_EQ(m.Pic_Grabadora.X, c.grabX);
    EXPECT_EQ(m.Pic_Grabadora.Y, c.grabY);
    EXPECT_EQ(m.Ima_FlechaIzq.X, c.flechaIzqX);
    EXPECT_EQ(m.Ima_FlechaDer.X, c.flechaDerX);
    EXPECT_EQ(m.Ima_FlechaDer.Y, c.flechaY);
    EXPECT_EQ(m.Pic_Boton[4].X, c.boton4X);
    EXPECT_EQ(m.Pic_Boton[6].Y, c.boton6Y);
    EXPECT_EQ(m.Pic_Boton[4].Cursor, Puntero::Estandar(TipoPuntero::Prohibido));
    EXPECT_EQ(m.Pic_Boton[2].Cursor, Puntero::DeRecurso("ManoIndice"));
    PintaContinuar("Jugador4");
    EXPECT_EQ(m.Pic_BotContinuar.X, c.contX);
    EXPECT_EQ(m.Pic_BotContinuar.Y, c.contY);
    EXPECT_TRUE(m.Pic_BotContinuar.Visible);
  }
}

// Limpiar la mesa (una partida nueva, también la que abandona otra en mitad
// de una animación) quita los dibujos sueltos que la vieja dejó a la vista.
TEST_F(MesaPrueba, LimpiarQuitaLosDibujosSueltos) {
  Prepara(800, 600);
  Mesa& m = LaMesa();
  for (Control* c : {static_cast<Control*>(&m.Pic_Mover), static_cast<Control*>(&m.Ima_Pensar),
                     static_cast<Control*>(&m.Ima_Paso), static_cast<Control*>(&m.Ima_Ganoyo),
                     static_cast<Control*>(&m.Ima_IndiTuto), static_cast<Control*>(&m.Pic_Grabadora)})
    c->Muestra();
  Pres->LimpiaMesa();
  EXPECT_FALSE(m.Pic_Grabadora.Visible);
  EXPECT_FALSE(m.Pic_Mover.Visible);
  EXPECT_FALSE(m.Ima_Pensar.Visible);
  EXPECT_FALSE(m.Ima_Paso.Visible);
  EXPECT_FALSE(m.Ima_Ganoyo.Visible);
  EXPECT_FALSE(m.Ima_IndiTuto.Visible);
}

// El mármol cubre la mesa entera sin huecos, también por encima de
// 1280×768: cada píxel repite el de la baldosa.
TEST_F(MesaPrueba, MarmolSinHuecosEnCualquierTamano) {
  for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1366, 768}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Prepara(w, h);
    const Mesa& m = LaMesa();
    for (int y = 0; y < m.Pic_Marmol.Alto(); y += 7)
      for (int x = 0; x < m.Pic_Marmol.Ancho(); x += 5)
        ASSERT_EQ(m.Pic_Marmol.Pixel(x, y), m.Marmol.Pixel(x % 320, y % 200))
            << x << "," << y;
    EXPECT_EQ(m.Imagen.Pixel(w - 1, h - 1), m.Pic_Marmol.Pixel(w - 1, h - 1));
  }
}

// Con algún total de tres cifras ambos pasan a la forma "N:" / "E:".
TEST_F(MesaPrueba, TotalesEnLasDosFormas) {
  struct Caso {
    int t1, t2;
    bool formaLarga;
  };
  const Caso casos[] = {{0, 0, false},   {99, 99, false},   {100, 5, true},
                        {5, 100, true},  {1200, 999, true}};
  Mesa& m = LaMesa();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.t1) + "/" + std::to_string(c.t2));
    m.Pic_BmpVario = Superficie(286, 178, ColorRGB(255, 255, 255));  // sin iconos
    // Los totales salen del histórico, por unidades.
    Juego.SistemaAnotacion = 2;
    Juego.NumMano = 1;
    Juego.HistorialManos[1].PuntosP1 = static_cast<Entero>(c.t1);
    Juego.HistorialManos[1].PuntosP2 = static_cast<Entero>(c.t2);
    DibujaBotones();
    // "E:" empieza en x 1 a la altura de la segunda cifra; en la forma corta
    // la cifra de dos caracteres empieza en x 3 como pronto.
    bool tintaIzquierda = false;
    const Superficie& b = m.Pic_Boton[6].Imagen;
    for (int y = 26; y < 40; ++y)
      for (int x = 0; x < 3; ++x)
        if (b.Pixel(x, y) == 0) tintaIzquierda = true;
    EXPECT_EQ(tintaIzquierda, c.formaLarga);
  }
}
