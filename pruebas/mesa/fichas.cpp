// Fichas en la mesa: pintas, viaje del sprite y vuelta atrás sin cortar a
// las vecinas.
#include "mesa_prueba.h"
#include "reglas/jugadas.h"

namespace {

Jugada Ficha(int jugador, int a, int b, int x, int y, bool tumbada, int dibujo) {
  Jugada r;
  r.Jugador = static_cast<Entero>(jugador);
  r.FichaA = static_cast<Entero>(a);
  r.FichaB = static_cast<Entero>(b);
  r.Lado = 1;
  r.X = static_cast<Entero>(x);
  r.Y = static_cast<Entero>(y);
  r.Ancho = static_cast<Entero>(tumbada ? 77 : 40);
  r.Alto = static_cast<Entero>(tumbada ? 40 : 77);
  r.Dibujo = static_cast<Entero>(dibujo);
  const int x1 = x + (dibujo == 352 || dibujo == 474 ? 4 : 0);
  r.PuntoAX = static_cast<Entero>(x1);
  r.PuntoAY = static_cast<Entero>(y);
  r.PuntoBX = static_cast<Entero>(tumbada ? x1 + 37 : x1);
  r.PuntoBY = static_cast<Entero>(tumbada ? y : y + 37);
  r.FilaPuntos = static_cast<Entero>(tumbada ? 0 : 1);
  return r;
}

void PonEnMano(const Jugada& r, int hueco, bool puesta) {
  Juego.Fichas[1][hueco][r.Jugador] = r.FichaA;
  Juego.Fichas[2][hueco][r.Jugador] = r.FichaB;
  Juego.Fichas[3][hueco][r.Jugador] = puesta ? 1 : 0;
}

}  // namespace

TEST_F(MesaPrueba, PintaCeroDejaLaCaraEnBlanco) {
  const Jugada r = Ficha(1, 0, 4, 401, 262, true, 474);
  AseguraJugadas(1);
  Juego.Jugadas[1] = r;
  DibujaFicha(1);
  const Superficie& t = LaMesa().Imagen;
  const Color cara = LaMesa().Pic_Dibujos.Pixel(474 + 10, 10);
  // Mitad A (pinta 0): la cara sin pintas; mitad B: el cuadro de la pinta 4.
  EXPECT_EQ(t.Pixel(r.PuntoAX + 3 + 15, r.PuntoAY + 3 + 15), cara);
  EXPECT_EQ(t.Pixel(r.PuntoBX + 3 + 15, r.PuntoBY + 3 + 15),
            LaMesa().Pic_PunNeg.Pixel(30 * 3 + 15, 15));
  // Las esquinas de la máscara dejan ver el mármol.
  EXPECT_EQ(t.Pixel(r.X, r.Y), LaMesa().Pic_Marmol.Pixel(r.X, r.Y));
}

// Al deshacer una ficha que monta sobre otra, la de debajo queda entera, y
// la que vuelve se ve en cada momento de su vuelta.
TEST_F(MesaPrueba, DevolverFichaRestauraLaVecinaEntera) {
  struct Caso {
    const char* nombre;
    Jugada primera, segunda;
  };
  const Caso casos[] = {
      {"montada a la derecha", Ficha(1, 5, 3, 401, 262, true, 474),
       Ficha(2, 3, 3, 470, 244, false, 352)},
      {"montada por debajo", Ficha(1, 6, 2, 326, 262, true, 395),
       Ficha(2, 2, 1, 330, 290, false, 310)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Prepara(800, 600);
    AseguraJugadas(2);
    Juego.Jugadas[1] = c.primera;
    Juego.Jugadas[2] = c.segunda;
    PonEnMano(c.primera, 1, true);
    PonEnMano(c.segunda, 3, false);  // ya devuelta a la mano por HaceJugada
    Mesa& m = LaMesa();
    DibujaFicha(1);
    const int x = std::min(c.primera.X, c.segunda.X);
    const int y = std::min(c.primera.Y, c.segunda.Y);
    const int w = std::max(c.primera.X + c.primera.Ancho, c.segunda.X + c.segunda.Ancho) - x;
    const int h = std::max(c.primera.Y + c.primera.Alto, c.segunda.Y + c.segunda.Alto) - y;
    const auto sola = Recorte(m.Imagen, x, y, w, h);
    DibujaFicha(2);
    ASSERT_NE(Recorte(m.Imagen, x, y, w, h), sola) << "las fichas no se tocan";
    Juego.NumJugada = 2;
    Juego.JugadorActual = 2;
    // En ninguna pausa de la vuelta falta la ficha: o sigue en la mesa o la
    // lleva el sprite.
    const Jugada& r = c.segunda;
    int sinFicha = 0;
    Juego.Velocidad = 50;  // con pausas
    pres.alDormir = [&] {
      if (!m.Pic_Mover.Visible && IgualAlMarmol(r.X + r.Ancho / 2 - 2, r.Y + r.Alto / 2 - 2, 4, 4))
        ++sinFicha;
    };
    DevuelveFicha();
    pres.alDormir = nullptr;
    EXPECT_EQ(sinFicha, 0);
    EXPECT_EQ(Recorte(m.Imagen, x, y, w, h), sola);
    EXPECT_FALSE(m.Pic_Mover.Visible);
  }
}

// El sprite avanza 10 píxeles por eje y paso; el paso que llegaría o se
// pasaría se queda justo en el destino.
TEST_F(MesaPrueba, ViajeDelSpritePorPasos) {
  struct Caso {
    int dx, dy;
    std::size_t pasos;
    std::size_t pasoLlegaY;  // 0: no hay movimiento en y
  };
  const Caso casos[] = {
      {95, -40, 10, 4}, {0, 0, 0, 0}, {-5, 3, 1, 1}, {-100, 0, 10, 0},
      {10, 10, 1, 1},   {0, 61, 7, 7},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    Prepara(800, 600);
    AseguraJugadas(1);
    Juego.Jugadas[1] = Ficha(4, 6, 6, 401, 244, false, 352);
    Juego.NumJugada = 1;
    Juego.MoverX = 300;
    Juego.MoverY = 300;
    Juego.DestinoX = static_cast<Entero>(300 + c.dx);
    Juego.DestinoY = static_cast<Entero>(300 + c.dy);
    MueveFicha(1);
    const auto& v = pres.posicionesMover;
    ASSERT_EQ(v.size(), c.pasos + 1);  // el primero es el sitio de salida
    EXPECT_EQ(v.front(), (PresentacionAnota::Punto{300, 300}));
    EXPECT_EQ(v.back(), (PresentacionAnota::Punto{300 + c.dx, 300 + c.dy}));
    for (std::size_t i = 1; i < v.size(); ++i) {
      EXPECT_LE(std::abs(v[i].x - v[i - 1].x), 10);
      EXPECT_LE(std::abs(v[i].y - v[i - 1].y), 10);
    }
    if (c.pasoLlegaY > 0) {
      EXPECT_EQ(v[c.pasoLlegaY].y, 300 + c.dy);
      EXPECT_NE(v[c.pasoLlegaY - 1].y, 300 + c.dy);
    }
    // Se queda visible en el destino: lo oculta quien llama.
    EXPECT_TRUE(LaMesa().Pic_Mover.Visible);
    // La ficha que viaja se ve como la quieta: sus esquinas dejan ver la mesa.
    EXPECT_EQ(pres.esquinasTapadas, 0);
  }
}

TEST_F(MesaPrueba, LlevaFichaSaleDelHuecoYQuedaDibujada) {
  const Jugada r = Ficha(1, 5, 3, 401, 262, true, 474);
  AseguraJugadas(1);
  Juego.Jugadas[1] = r;
  Juego.NumJugada = 1;
  Juego.JugadorActual = 1;
  PonEnMano(r, 4, true);
  LlevaFicha();
  const auto& v = pres.posicionesMover;
  ASSERT_FALSE(v.empty());
  // Jugador 1 con la mano oculta: x 23, y Mano1Y + 39·4 − 39.
  EXPECT_EQ(v.front(), (PresentacionAnota::Punto{23, Juego.Mano1Y + 39 * 3}));
  EXPECT_EQ(v.back(), (PresentacionAnota::Punto{r.X, r.Y}));
  EXPECT_FALSE(LaMesa().Pic_Mover.Visible);
  EXPECT_FALSE(IgualAlMarmol(r.X + 10, r.Y + 10, 20, 20));
}
