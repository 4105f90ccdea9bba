#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "mesa/logica/grabadora.h"
#include "mesa_prueba.h"
#include "reglas/jugadas.h"

namespace {

// Da a cada jugador las fichas indicadas (a >= b o no, como vengan).
void DaMano(int jugador, std::vector<std::pair<int, int>> fichas) {
  int s = 1;
  for (auto [a, b] : fichas) {
    Juego.Fichas[1][s][jugador] = static_cast<Entero>(a);
    Juego.Fichas[2][s][jugador] = static_cast<Entero>(b);
    Juego.Fichas[3][s][jugador] = 0;
    ++s;
  }
  Juego.NumFichas[jugador] = static_cast<Entero>(fichas.size());
}

void Aplica(int a, int b, int lado, bool eleccion) {
  Juego.JugadaA = static_cast<Entero>(a);
  Juego.JugadaB = static_cast<Entero>(b);
  Juego.JugadaLado = static_cast<Entero>(lado);
  Juego.ConEleccion = eleccion;
  AplicaJugada();
}

// Un turno como lo da el bucle de juego: pasa el turno y aplica la jugada.
void Juega(int a, int b, int lado, bool eleccion = true) {
  TurnoSiguiente();
  Aplica(a, b, lado, eleccion);
}

class Jugadas : public testing::Test {
 protected:
  PresentacionPrueba* pres = nullptr;
  void SetUp() override {
    pres = &PreparaMesaPrueba(800, 600);
    Juego.NumMano = 2;
    Juego.PrimeraMano = 1;
    Juego.Salidor = 1;
    Juego.JugadorActual = 4;  // TurnoSiguiente lleva al salidor
    DaMano(1, {{5, 3}, {6, 6}, {4, 4}, {2, 1}});
    DaMano(2, {{5, 1}, {3, 2}, {6, 0}});
    DaMano(3, {{5, 5}, {4, 3}, {1, 1}});
    DaMano(4, {{3, 0}, {2, 2}});
  }
  ~Jugadas() override { Pres = &PresentacionNula(); }
};

TEST_F(Jugadas, PrimeraJugadaYSuRegistro) {
  struct Caso {
    int numMano, primeraMano, saber;
  };
  // La salida del seis doble en la primera mano no dice nada (4); si no,
  // 4 + 3.
  const Caso casos[] = {{2, 1, 7}, {1, 2, 7}, {1, 1, 4}};
  for (const Caso& c : casos) {
    SetUp();
    Juego.NumMano = static_cast<Entero>(c.numMano);
    Juego.PrimeraMano = static_cast<Entero>(c.primeraMano);
    Juega(5, 3, 1);
    const Jugada& r = Juego.Jugadas[1];
    EXPECT_EQ(r.Jugador, 1);
    EXPECT_EQ(r.Lado, 1);
    EXPECT_EQ(r.FichaA, 5);
    EXPECT_EQ(r.FichaB, 3);
    EXPECT_EQ(r.Extremo1, 9);
    EXPECT_EQ(r.Extremo2, 5);
    EXPECT_EQ(r.ConEleccion, Verdadero);
    EXPECT_EQ(Juego.Extremos[1], 3);
    EXPECT_EQ(Juego.Extremos[2], 5);
    EXPECT_EQ(Juego.FichasExtremo[1], 1);
    EXPECT_EQ(Juego.FichasExtremo[2], 0);
    EXPECT_EQ(Juego.NumFichas[1], 3);
    EXPECT_EQ(Juego.Fichas[3][1][1], 1);
    EXPECT_EQ(Juego.SaberPalo[5][1], c.saber);
    EXPECT_EQ(Juego.SaberPalo[3][1], c.saber);
    EXPECT_EQ(pres->grabadoras, 1);
  }
}

TEST_F(Jugadas, PaseRegistradoYDeshecho) {
  Juega(5, 3, 1);
  Juega(5, 1, 2);  // extremos 3 y 1
  const int antes3 = Juego.SaberPalo[3][3], antes1 = Juego.SaberPalo[1][3];
  Juega(9, 9, 9, false);
  const Jugada& r = Juego.Jugadas[3];
  EXPECT_EQ(r.Jugador, 3);
  EXPECT_EQ(r.Lado, 9);
  EXPECT_EQ(r.FichaA, 9);
  EXPECT_EQ(r.FichaB, 9);
  EXPECT_EQ(r.ConEleccion, 0);
  EXPECT_EQ(r.Extremo1, 3);
  EXPECT_EQ(r.Extremo2, 1);
  EXPECT_EQ(r.XAntes, 0);
  EXPECT_EQ(r.YDespues, 0);
  EXPECT_EQ(r.DireccionDespues, 0);
  EXPECT_EQ(Juego.SaberPalo[3][3], antes3 - 6);
  EXPECT_EQ(Juego.SaberPalo[1][3], antes1 - 6);
  EXPECT_EQ(pres->pasos, 1);
  EXPECT_EQ(pres->llevadas, 2);  // el pase no lleva ficha a la mesa

  TurnoSiguiente();
  RetrocedeJugada();
  EXPECT_EQ(Juego.SaberPalo[3][3], antes3);
  EXPECT_EQ(Juego.SaberPalo[1][3], antes1);
  EXPECT_EQ(pres->pasos, 2);  // el aviso se repite al deshacer
}

TEST_F(Jugadas, PaseConExtremosIgualesRestaUnaVez) {
  Juega(5, 3, 1);
  Juega(5, 3, 2);  // hipotético: ambos extremos a 3
  Juega(9, 9, 9, false);
  EXPECT_EQ(Juego.SaberPalo[3][3], -6);
}

// Con los dos extremos iguales la ficha va al brazo con menos fichas.
TEST_F(Jugadas, ExtremosIgualesVaAlBrazoMasCorto) {
  struct Caso {
    int fichas1, fichas2, elegido, lado;
  };
  const Caso casos[] = {{3, 3, 1, 2}, {2, 3, 2, 1}, {3, 2, 1, 2}, {0, 0, 1, 2}};
  for (const Caso& c : casos) {
    SetUp();
    Juego.NumJugada = 7;
    Juego.JugadorActual = 1;
    Juego.Extremos[1] = Juego.Extremos[2] = 4;
    Juego.FichasExtremo[1] = static_cast<Entero>(c.fichas1);
    Juego.FichasExtremo[2] = static_cast<Entero>(c.fichas2);
    DaMano(2, {{4, 1}});
    Juega(4, 1, c.elegido);
    EXPECT_EQ(Juego.Jugadas[8].Lado, c.lado) << c.fichas1 << "," << c.fichas2;
    EXPECT_EQ(Juego.Extremos[c.lado], 1);
    EXPECT_EQ(Juego.Extremos[3 - c.lado], 4);
  }
}

// La ficha que llega al revés se gira para casar con su extremo.
TEST_F(Jugadas, OrientaLaFichaAlExtremo) {
  Juega(5, 3, 1);
  Juega(2, 3, 1);
  EXPECT_EQ(Juego.Jugadas[2].FichaA, 3);
  EXPECT_EQ(Juego.Jugadas[2].FichaB, 2);
  EXPECT_EQ(Juego.Extremos[1], 2);
  EXPECT_EQ(Juego.Extremos[2], 5);
}

// Una jugada forzada no toca la memoria; con elección sí.
TEST_F(Jugadas, MemoriaSegunEleccion) {
  struct Caso {
    bool eleccion;
    int a, b, saberA, saberB;
  };
  const Caso casos[] = {{false, 3, 2, 0, 0}, {true, 3, 2, -2, 3}};
  for (const Caso& c : casos) {
    SetUp();
    Juega(5, 3, 1);
    Juega(c.a, c.b, 1, c.eleccion);
    EXPECT_EQ(Juego.SaberPalo[c.a][2], c.saberA);
    EXPECT_EQ(Juego.SaberPalo[c.b][2], c.saberB);
  }
  // Un doble con elección suma 1 a su pinta.
  SetUp();
  Juega(5, 3, 1);
  Juega(5, 1, 2);
  Juega(1, 1, 2);
  EXPECT_EQ(Juego.SaberPalo[1][3], 1);
}

// Tercera jugada sobre la pinta del doble de salida: resta 2 a la pinta que
// abrió el segundo, aunque la jugada sea forzada.
TEST_F(Jugadas, ReglaDeLaTerceraJugada) {
  struct Caso {
    bool eleccion;
    int saber2, saber6, saber5;
  };
  const Caso casos[] = {{false, -2, 0, 0}, {true, -2, -2, 3}};
  for (const Caso& c : casos) {
    SetUp();
    DaMano(1, {{6, 6}});
    DaMano(2, {{6, 2}});
    DaMano(3, {{6, 5}});
    Juega(6, 6, 1);
    Juega(6, 2, 1);  // con los dos extremos a 6 va al 2: extremos 6 y 2
    Juega(6, 5, 1, c.eleccion);
    // 6-5 sobre el 6 del doble: -2 al 2 que abrió el segundo.
    EXPECT_EQ(Juego.SaberPalo[2][3], c.saber2);
    EXPECT_EQ(Juego.SaberPalo[6][3], c.saber6);
    EXPECT_EQ(Juego.SaberPalo[5][3], c.saber5);
  }
  // Sobre la pinta abierta por el segundo no se aplica.
  SetUp();
  DaMano(1, {{6, 6}});
  DaMano(2, {{6, 2}});
  DaMano(3, {{2, 1}});
  Juega(6, 6, 1);
  Juega(6, 2, 1);
  Juega(2, 1, 1, false);
  EXPECT_EQ(Juego.SaberPalo[2][3], 0);
}

TEST(ListaJugadas, CreceSinDesbordarYConservaLoGuardado) {
  PreparaMesaPrueba(800, 600);
  EXPECT_EQ(Juego.Jugadas.size(), 41u);
  Juego.Jugadas[40].Jugador = 3;
  AseguraJugadas(41);
  EXPECT_GE(Juego.Jugadas.size(), 42u);
  AseguraJugadas(200);
  EXPECT_GE(Juego.Jugadas.size(), 201u);
  EXPECT_EQ(Juego.Jugadas[40].Jugador, 3);
  EXPECT_EQ(Juego.Jugadas[0], Jugada{});
}

TEST(BuscaFicha, EnCualquierOrdenYSinCambioSiNoEsta) {
  Juego = RegistroJuego{};
  Juego.Fichas[1][3][2] = 4;
  Juego.Fichas[2][3][2] = 1;
  Juego.Fichas[3][3][2] = 1;  // puesta: también cuenta
  Juego.PosFicha = 6;
  BuscaFicha(1, 4, 2);
  EXPECT_EQ(Juego.PosFicha, 3);
  BuscaFicha(5, 5, 2);
  EXPECT_EQ(Juego.PosFicha, 3);
}

// --- Propiedad: atrás hasta la primera jugada y adelante otra vez.

// El recuento que llevan las jugadas es el que sale de las manos; se deja el
// llevado, para que un error se arrastre y se vea también más tarde.
bool RecuentoAlDia() {
  const RecuentoFichas llevado = Juego.Recuento;
  RecuentaFichas();
  const bool igual = Juego.Recuento == llevado;
  Juego.Recuento = llevado;
  return igual;
}

struct Foto {
  Entero Fichas[4][8][5];
  Entero NumFichas[5];
  Entero SaberPalo[7][5];
  Entero Extremos[3], DireccionExtremo[3], ExtremoX[3], ExtremoY[3],
      FichasExtremo[3];
  Entero JugadorActual, NumJugada;
  static Foto De(const RegistroJuego& j) {
    Foto f;
    std::memcpy(f.Fichas, j.Fichas, sizeof f.Fichas);
    std::memcpy(f.NumFichas, j.NumFichas, sizeof f.NumFichas);
    std::memcpy(f.SaberPalo, j.SaberPalo, sizeof f.SaberPalo);
    std::memcpy(f.Extremos, j.Extremos, sizeof f.Extremos);
    std::memcpy(f.DireccionExtremo, j.DireccionExtremo, sizeof f.Extremos);
    std::memcpy(f.ExtremoX, j.ExtremoX, sizeof f.Extremos);
    std::memcpy(f.ExtremoY, j.ExtremoY, sizeof f.Extremos);
    std::memcpy(f.FichasExtremo, j.FichasExtremo, sizeof f.Extremos);
    f.JugadorActual = j.JugadorActual;
    f.NumJugada = j.NumJugada;
    return f;
  }
  bool operator==(const Foto& o) const {
    return std::memcmp(this, &o, sizeof *this) == 0;
  }
};

// Reparte al azar y juega una mano entera con jugadas legales al azar.
// Devuelve las fotos en cada espera del bucle (NumJugada = siguiente).
std::vector<Foto> JuegaManoAlAzar(std::mt19937& g) {
  std::vector<std::pair<int, int>> juego;
  for (int p = 0; p <= 6; ++p)
    for (int q = 0; q <= p; ++q) juego.push_back({p, q});
  std::shuffle(juego.begin(), juego.end(), g);
  for (int j = 1; j <= 4; ++j)
    DaMano(j, {juego.begin() + 7 * (j - 1), juego.begin() + 7 * j});
  RecuentaFichas();
  Juego.Sentido = (g() % 2) ? 1 : -1;
  Juego.NumMano = static_cast<Entero>(1 + g() % 3);
  Juego.PrimeraMano = static_cast<Entero>(1 + g() % 2);
  Juego.JugadorActual = static_cast<Entero>(1 + g() % 4);
  Juego.Extremos[1] = Juego.Extremos[2] = SinPinta;  // como deja el reparto
  std::vector<Foto> fotos;
  int pasesSeguidos = 0;
  for (;;) {
    TurnoSiguiente();
    fotos.push_back(Foto::De(Juego));
    const int j = Juego.JugadorActual;
    struct Opcion {
      int a, b, lado;
    };
    std::vector<Opcion> opciones;
    for (int s = 1; s <= 7; ++s) {
      if (Juego.Fichas[3][s][j] != 0 || Juego.Fichas[1][s][j] == 9) continue;
      int a = Juego.Fichas[1][s][j], b = Juego.Fichas[2][s][j];
      if (Juego.NumJugada == 1) {
        opciones.push_back({a, b, 1});
        continue;
      }
      for (int lado = 1; lado <= 2; ++lado) {
        if (a == Juego.Extremos[lado]) opciones.push_back({a, b, lado});
        else if (b == Juego.Extremos[lado]) opciones.push_back({b, a, lado});
      }
    }
    if (Juego.NumJugada == 1 || !opciones.empty()) {
      const Opcion o = opciones[g() % opciones.size()];
      Aplica(o.a, o.b, o.lado, opciones.size() >= 2);
      EXPECT_TRUE(RecuentoAlDia()) << "jugada " << Juego.NumJugada;
      pasesSeguidos = 0;
      if (Juego.NumFichas[j] == 0) break;
    } else {
      Aplica(9, 9, 9, false);
      if (++pasesSeguidos == 4) break;
    }
  }
  TurnoSiguiente();  // la espera tras la última jugada
  fotos.push_back(Foto::De(Juego));
  return fotos;
}

TEST(PropiedadGrabadora, AtrasYAdelanteDejanTodoIgual) {
  for (const auto& [ancho, alto] : {std::pair{800, 600}, std::pair{640, 480}}) {
    std::mt19937 g(12345u + static_cast<unsigned>(ancho));
    for (int mano = 0; mano < 300; ++mano) {
      PreparaMesaPrueba(ancho, alto);
      const std::vector<Foto> fotos = JuegaManoAlAzar(g);
      const int ultima = static_cast<int>(fotos.size());  // NumJugada final
      ASSERT_EQ(Juego.NumJugada, ultima);
      Juego.FinGrabacion = static_cast<Entero>(ultima);  // la grabadora se enciende aquí
      // Atrás: cada paso vuelve a la foto de esa espera, también la de antes
      // de la salida (línea vacía y nada sabido).
      while (Juego.NumJugada > 1) {
        RetrocedeJugada();
        ASSERT_TRUE(RecuentoAlDia()) << ancho << " mano " << mano << " jugada " << Juego.NumJugada;
        const Foto& f = fotos[static_cast<std::size_t>(Juego.NumJugada - 1)];
        ASSERT_TRUE(Foto::De(Juego) == f)
            << ancho << " mano " << mano << " jugada " << Juego.NumJugada;
      }
      // Adelante hasta el presente.
      while (Juego.NumJugada < ultima) {
        const int n = Juego.NumJugada;
        AvanzaJugada();
        ASSERT_EQ(Juego.NumJugada, n + 1);
        ASSERT_TRUE(RecuentoAlDia()) << ancho << " mano " << mano << " jugada " << Juego.NumJugada;
        const Foto& f = fotos[static_cast<std::size_t>(Juego.NumJugada - 1)];
        ASSERT_TRUE(Foto::De(Juego) == f)
            << ancho << " mano " << mano << " jugada " << Juego.NumJugada;
      }
    }
  }
}

}  // namespace
