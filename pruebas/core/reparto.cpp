#include "core/reparto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "core/azar.h"
#include "core/bucle.h"
#include "core/estado.h"
#include "presentacion_prueba.h"

namespace {

// Ajustes de una partida normal recién empezada.
class Reparto : public testing::Test {
 protected:
  PresentacionPrueba* pres = nullptr;
  void SetUp() override {
    pres = &NuevaPresentacion();
    Juego = RegistroJuego{};
    for (int i = 1; i <= 4; ++i) {
      Juego.Nombres[i] = "Jugador" + std::to_string(i);
      Juego.TipoJuego[i] = i == 4 ? 2 : 1;
      Juego.FichasJugador[i] = i == 4 ? 2 : 1;
    }
    Juego.Nombres[3] = " Eva  ";
    Juego.SistemaReparto = 1;
    Juego.CincoDobles = 1;
    Juego.PrimeraMano = 1;
    Juego.TurnoSalida = 1;
    Juego.Sonido = 1;
    Juego.Velocidad = 50;
    Juego.Sentido = 1;
    Juego.SaltoLinea = "\r\n";
    Juego.CentroX = 400;
    Juego.CentroY = 262;
    SiembraAzar(2024);
  }
  void TearDown() override { Pres = &PresentacionNula(); }

  // Mano fija: reparte las 28 fichas según la lista de cada jugador.
  // Da la mano indicada a j y el resto, en orden, a los demás.
  static void DaConJugador(int j, const std::vector<std::pair<int, int>>& mano) {
    std::vector<std::pair<int, int>> resto;
    for (int p = 0; p <= 6; ++p)
      for (int q = 0; q <= p; ++q)
        if (std::find(mano.begin(), mano.end(), std::pair{p, q}) == mano.end())
          resto.push_back({p, q});
    auto it = resto.begin();
    for (int i = 1; i <= 4; ++i) {
      if (i == j) {
        Fija(i, mano);
      } else {
        Fija(i, {it, it + 7});
        it += 7;
      }
      Juego.NumFichas[i] = 7;
    }
  }

  static void Fija(int jugador, std::vector<std::pair<int, int>> fichas) {
    int s = 0;
    for (auto [a, b] : fichas) {
      ++s;
      Juego.Fichas[1][s][jugador] = static_cast<Entero>(a);
      Juego.Fichas[2][s][jugador] = static_cast<Entero>(b);
    }
  }
};

TEST_F(Reparto, RepartosAleatoriosCompletosYOrdenados) {
  for (int vuelta = 0; vuelta < 2000; ++vuelta) {
    RepartoAleatorio();
    std::set<std::pair<int, int>> vistas;
    for (int i = 1; i <= 4; ++i) {
      ASSERT_EQ(Juego.NumFichas[i], 7);
      for (int s = 1; s <= 7; ++s) {
        const int a = Juego.Fichas[1][s][i], b = Juego.Fichas[2][s][i];
        ASSERT_GE(a, b);
        ASSERT_LE(a, 6);
        ASSERT_GE(b, 0);
        vistas.insert({a, b});
      }
    }
    ASSERT_EQ(vistas.size(), 28u);
    // El recuento que deja es el de las manos repartidas.
    const RecuentoFichas dejado = Juego.Recuento;
    RecuentaFichas();
    ASSERT_TRUE(dejado == Juego.Recuento);
  }
}

TEST_F(Reparto, DosRepartosSeguidosNoSeRepiten) {
  // Con el reloj parado de la presentación nula no se repite el reparto.
  Pres = &PresentacionNula();
  RepartoAleatorio();
  Entero antes[4][8][5];
  std::memcpy(antes, Juego.Fichas, sizeof antes);
  RepartoAleatorio();
  EXPECT_NE(std::memcmp(antes, Juego.Fichas, sizeof antes), 0);
}

TEST_F(Reparto, EstadoDeLaManoTrasElReparto) {
  Juego.SaberPalo[3][2] = 9;
  Juego.Fichas[3][4][1] = 1;
  RepartoMano();
  EXPECT_TRUE(Juego.ManoEnCurso);
  EXPECT_EQ(Juego.NumMano, 1);
  EXPECT_EQ(Juego.NumJugada, 0);
  EXPECT_EQ(Juego.SaberPalo[3][2], 0);
  EXPECT_EQ(Juego.Fichas[3][4][1], 0);
  EXPECT_EQ(Juego.Extremos[1], 9);
  EXPECT_EQ(Juego.Extremos[2], 9);
  EXPECT_EQ(Juego.ExtremoX[1], 400);
  EXPECT_EQ(Juego.ExtremoX[2], 403);
  EXPECT_EQ(Juego.ExtremoY[2], 262);
  EXPECT_EQ(Juego.DireccionExtremo[1], 3);
  EXPECT_EQ(Juego.DireccionExtremo[2], 1);
  EXPECT_EQ(Juego.Jugadas.size(), 41u);
  EXPECT_EQ(Juego.JugadorActual, Juego.Salidor - 1);
  // Estadísticas: el doble cuenta una vez, y cada pinta 7 veces en total.
  int dobles = 0;
  for (int i = 1; i <= 4; ++i) {
    dobles += Juego.NumDobles[i];
    std::set<int> orden;
    for (int r = 1; r <= 7; ++r) orden.insert(Juego.OrdenPalos[r][i]);
    EXPECT_EQ(orden.size(), 7u);
  }
  EXPECT_EQ(dobles, 7);
  for (int p = 0; p <= 6; ++p) {
    int total = 0;
    for (int i = 1; i <= 4; ++i) total += Juego.CuentaPalo[p][i];
    EXPECT_EQ(total, 7);
    const int d = Juego.DuenoDoble[p];
    bool tiene = false;
    for (int s = 1; s <= 7; ++s)
      tiene |= Juego.Fichas[1][s][d] == p && Juego.Fichas[2][s][d] == p;
    EXPECT_TRUE(tiene);
  }
  // Barajar suena y espera 3300 unidades; cada mano, 200 más.
  EXPECT_GE(pres->dormido, 3300 + 4 * 200);
  EXPECT_EQ(pres->llamadas.front(), "Sonido15");
}

TEST(OrdenPalos, DobleCuentaUnaVezYEmpatesPorPintaMayor) {
  // 6-6, 6-5, 6-4, 5-5, 3-2, 1-0, 0-0: el 6 cuenta 3 y el orden empieza 6, 5, 0.
  PresentacionPrueba& pres = NuevaPresentacion();
  Juego = RegistroJuego{};
  Juego.SistemaReparto = 2;
  Juego.TurnoSalida = 2;
  Juego.NumMano = 1;
  Juego.Sentido = 1;
  const int mano[7][2] = {{6, 6}, {6, 5}, {6, 4}, {5, 5}, {3, 2}, {1, 0}, {0, 0}};
  pres.alEsperar = [&] {
    std::vector<std::pair<int, int>> resto;
    for (int p = 0; p <= 6; ++p)
      for (int q = 0; q <= p; ++q) {
        bool mia = false;
        for (auto& f : mano) mia |= f[0] == p && f[1] == q;
        if (!mia) resto.push_back({p, q});
      }
    for (int s = 1; s <= 7; ++s) {
      Juego.Fichas[1][s][1] = static_cast<Entero>(mano[s - 1][0]);
      Juego.Fichas[2][s][1] = static_cast<Entero>(mano[s - 1][1]);
    }
    for (int i = 2, k = 0; i <= 4; ++i)
      for (int s = 1; s <= 7; ++s, ++k) {
        Juego.Fichas[1][s][i] = static_cast<Entero>(resto[k].first);
        Juego.Fichas[2][s][i] = static_cast<Entero>(resto[k].second);
      }
    for (int i = 1; i <= 4; ++i) Juego.NumFichas[i] = 7;
  };
  RepartoMano();
  EXPECT_EQ(Juego.CuentaPalo[6][1], 3);
  EXPECT_EQ(Juego.CuentaPalo[0][1], 2);
  EXPECT_EQ(Juego.NumDobles[1], 3);
  EXPECT_EQ(Juego.OrdenPalos[1][1], 6);
  EXPECT_EQ(Juego.OrdenPalos[2][1], 5);
  EXPECT_EQ(Juego.OrdenPalos[3][1], 0);
  EXPECT_EQ(pres.fichasRejilla, 28);
  EXPECT_FALSE(Juego.RepartoManual);
  Pres = &PresentacionNula();
}

// Reparto manual: la persona deja una ficha, la devuelve al triángulo y la
// vuelve a dar; la espera sólo acaba con las cuatro manos llenas.
TEST_F(Reparto, RepartoManualEsperaALasCuatroManos) {
  Juego.SistemaReparto = 2;
  int esperas = 0;
  pres->alEsperar = [&] {
    ++esperas;
    EXPECT_TRUE(Juego.RepartoManual);
    if (esperas == 1) {  // una ficha a la mano 1 y de vuelta
      Juego.Fichas[1][1][1] = 6;
      Juego.Fichas[2][1][1] = 6;
      Juego.NumFichas[1] = 1;
      return;
    }
    if (esperas == 2) {
      Juego.Fichas[1][1][1] = 9;
      Juego.NumFichas[1] = 0;
      return;
    }
    int k = 0;
    for (int p = 0; p <= 6; ++p)
      for (int q = 0; q <= p; ++q, ++k) {
        const int j = 1 + k / 7, s = 1 + k % 7;
        Juego.Fichas[1][s][j] = static_cast<Entero>(p);
        Juego.Fichas[2][s][j] = static_cast<Entero>(q);
        Juego.NumFichas[j] = static_cast<Entero>(s);
        if (esperas == 3 && k == 20) return;  // aún falta la mano 4
      }
  };
  RepartoMano();
  EXPECT_EQ(esperas, 4);
  EXPECT_FALSE(Juego.RepartoManual);
  EXPECT_TRUE(Juego.ManoEnCurso);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Juego.NumFichas[i], 7);
  // El reparto manual no baraja.
  EXPECT_EQ(std::count(pres->llamadas.begin(), pres->llamadas.end(), "Sonido15"), 0);
}

TEST_F(Reparto, PasarAAleatorioDuranteElRepartoManualEmpiezaDeNuevo) {
  Juego.SistemaReparto = 2;
  int esperas = 0;
  pres->alEsperar = [&] {
    ++esperas;
    Juego.SistemaReparto = 1;  // cambiado en la ventana de ajustes
  };
  RepartoMano();
  EXPECT_EQ(esperas, 1);
  EXPECT_FALSE(Juego.RepartoManual);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Juego.NumFichas[i], 7);
  EXPECT_EQ(std::count(pres->llamadas.begin(), pres->llamadas.end(), "Sonido15"), 1);
}

TEST_F(Reparto, PartidaNuevaDuranteLaEsperaDejaLaMesaUsable) {
  Juego.SistemaReparto = 2;
  // La espera sale con PartidaAbandonada cuando se pide una partida nueva.
  pres->alEsperar = [&] { throw PartidaAbandonada{}; };
  EXPECT_THROW(RepartoMano(), PartidaAbandonada);
  EXPECT_FALSE(Juego.RepartoManual);
}

// Cinco dobles: quién los tiene, qué regla rige y qué contesta la persona.
TEST_F(Reparto, CincoDobles) {
  struct Caso {
    const char* nombre;
    int regla, tipo;
    std::deque<bool> respuestas;
    int mensajes, repartos;  // mensajes de cinco dobles y repartos hechos
  };
  const Caso casos[] = {
      {"ordenador con Puede devolverlas", 2, 1, {}, 1, 2},
      {"persona que acepta", 2, 2, {true}, 1, 1},
      {"persona que rechaza", 2, 2, {false}, 1, 2},
      {"Debe jugar con ellas", 1, 1, {}, 0, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    SetUp();
    Juego.SistemaReparto = 2;  // reparto a mano: la persona da lo que quiere
    Juego.CincoDobles = static_cast<Entero>(c.regla);
    Juego.TipoJuego[2] = static_cast<Entero>(c.tipo);
    Juego.NumMano = 1;  // mano posterior: sin mensaje de comienzo
    pres->respuestas = c.respuestas;
    int repartos = 0;
    pres->alEsperar = [&] {
      ++repartos;
      // La primera vez el jugador 2 recibe cinco dobles; después, no.
      if (repartos == 1)
        DaConJugador(2, {{6, 6}, {5, 5}, {4, 4}, {3, 3}, {2, 2}, {6, 5}, {6, 4}});
      else
        DaConJugador(2, {{6, 6}, {5, 5}, {4, 3}, {3, 2}, {2, 1}, {6, 5}, {6, 4}});
    };
    RepartoMano();
    int cinco = 0;
    for (const auto& m : pres->mensajes) {
      if (m.titulo != "Jugador con cinco dobles") continue;
      ++cinco;
      const std::string inicio =
          "El jugador Jugador2 tiene cinco o más dobles entre sus siete fichas "
          "iniciales";
      EXPECT_EQ(m.texto.rfind(inicio, 0), 0u);
      if (c.tipo == 2) {
        EXPECT_EQ(m.tipo, 2);
        EXPECT_EQ(m.lineas, 3);
        EXPECT_EQ(m.texto, inicio + ". ¿Desea seguir jugando con ellas (tecla "
                                    "Aceptar) o rechazarlas y repetir la mano "
                                    "(tecla Cancelar)?");
      } else {
        EXPECT_EQ(m.tipo, 1);
        EXPECT_EQ(m.lineas, 2);
        EXPECT_EQ(m.texto,
                  inicio + " y ha optado por rechazarlas y repetir la mano.");
      }
    }
    EXPECT_EQ(cinco, c.mensajes);
    EXPECT_EQ(repartos, c.repartos);
    EXPECT_EQ(Juego.NumMano, 2);  // el reparto repetido no cuenta mano
  }
}

// Salidor de la primera mano y de las siguientes.
TEST_F(Reparto, Salidor) {
  struct Caso {
    const char* nombre;
    int numMano, primeraMano, turnoSalida, sentido, salidorPrevio, ganadora;
    std::vector<std::vector<std::pair<int, int>>> manos;  // vacío: al azar
    int salidor;  // 0: cualquiera, el dueño del 6-6 si primeraMano 1
  };
  // Manos para los desempates: jugador 2 y 4 con fuerzas y dobles pensados.
  using M = std::vector<std::pair<int, int>>;
  const M j1 = {{6, 0}, {5, 0}, {4, 0}, {3, 1}, {2, 1}, {6, 1}, {5, 1}};
  const M j3 = {{6, 2}, {5, 2}, {4, 2}, {3, 2}, {6, 3}, {5, 3}, {4, 3}};
  // Jugador 2: fuerza 3 (pinta 6). Jugador 4: fuerza 2. Jugadores 1 y 3:
  // fuerza 4, sin dobles.
  const M fuerte2 = {{6, 6}, {6, 5}, {6, 4}, {4, 1}, {1, 0}, {5, 4}, {3, 0}};
  const M flojo4 = {{5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}, {2, 0}};
  std::vector<std::vector<std::pair<int, int>>> fuerza = {j1, fuerte2, j3, flojo4};
  const Caso casos[] = {
      {"primera mano: el del seis doble", 0, 1, 1, 1, 0, 0, fuerza, 2},
      {"turno rotatorio directo", 1, 1, 1, 1, 4, 0, {}, 1},
      {"turno rotatorio inverso", 1, 1, 1, -1, 1, 0, {}, 4},
      {"pareja ganadora 1: más fuerza", 1, 1, 2, 1, 0, 1, fuerza, 2},
      {"pareja perdedora tras ganar la 1: entre 1 y 3", 1, 1, 3, 1, 0, 1, fuerza, 3},
      {"pareja ganadora 2: entre 1 y 3", 1, 1, 2, 1, 0, 2, fuerza, 3},
      {"pareja perdedora tras ganar la 2: entre 2 y 4", 1, 1, 3, 1, 0, 2, fuerza, 2},
      {"pareja ganadora tras empate: entre 1 y 3", 1, 1, 2, 1, 0, 0, fuerza, 3},
      {"pareja perdedora tras empate: entre 2 y 4", 1, 1, 3, 1, 0, 0, fuerza, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    SetUp();
    Juego.NumMano = static_cast<Entero>(c.numMano);
    Juego.PrimeraMano = static_cast<Entero>(c.primeraMano);
    Juego.TurnoSalida = static_cast<Entero>(c.turnoSalida);
    Juego.Sentido = static_cast<Entero>(c.sentido);
    Juego.Salidor = static_cast<Entero>(c.salidorPrevio);
    Juego.UltimaParejaGanadora = static_cast<Entero>(c.ganadora);
    if (!c.manos.empty()) {
      Juego.SistemaReparto = 2;
      pres->alEsperar = [&] {
        for (int j = 1; j <= 4; ++j) {
          Fija(j, c.manos[static_cast<std::size_t>(j - 1)]);
          Juego.NumFichas[j] = 7;
        }
      };
    }
    RepartoMano();
    EXPECT_EQ(Juego.Salidor, c.salidor);
    EXPECT_EQ(Juego.JugadorActual, c.salidor - c.sentido);
    const bool comienzo = !pres->mensajes.empty() &&
                          pres->mensajes[0].titulo == "Comienza la Partida";
    EXPECT_EQ(comienzo, c.numMano == 0);
    if (comienzo) {
      EXPECT_EQ(pres->mensajes[0].texto,
                "Sale el jugador que tiene el seis doble.\r\nSale Jugador2.");
    }
  }
}

// Desempates de "Pareja ganadora": fuerza, luego menos dobles, luego c.
TEST_F(Reparto, DesempatesDeLaParejaGanadora) {
  using M = std::vector<std::pair<int, int>>;
  struct Caso {
    M dos, cuatro;
    int salidor;
  };
  // Resto de fichas repartido entre 1 y 3 tal cual salga.
  const Caso casos[] = {
      // Igual fuerza (3), jugador 2 con 1 doble y jugador 4 con 2: sale 2.
      {{{6, 6}, {6, 5}, {6, 4}, {5, 3}, {4, 2}, {3, 1}, {2, 0}},
       {{5, 5}, {4, 4}, {5, 2}, {5, 1}, {4, 1}, {3, 0}, {2, 1}}, 2},
      // Igual fuerza y dobles: sale c, el 4.
      {{{6, 6}, {6, 5}, {6, 4}, {5, 3}, {4, 2}, {3, 1}, {2, 0}},
       {{5, 5}, {5, 2}, {5, 1}, {4, 1}, {3, 0}, {2, 1}, {4, 3}}, 4},
  };
  for (const Caso& c : casos) {
    SetUp();
    Juego.NumMano = 1;
    Juego.TurnoSalida = 2;
    Juego.UltimaParejaGanadora = 1;
    Juego.SistemaReparto = 2;
    pres->alEsperar = [&] {
      std::vector<std::pair<int, int>> resto;
      for (int p = 0; p <= 6; ++p)
        for (int q = 0; q <= p; ++q) {
          std::pair<int, int> f{p, q};
          if (std::find(c.dos.begin(), c.dos.end(), f) == c.dos.end() &&
              std::find(c.cuatro.begin(), c.cuatro.end(), f) == c.cuatro.end())
            resto.push_back(f);
        }
      ASSERT_EQ(resto.size(), 14u);
      Fija(1, {resto.begin(), resto.begin() + 7});
      Fija(3, {resto.begin() + 7, resto.end()});
      Fija(2, c.dos);
      Fija(4, c.cuatro);
      for (int j = 1; j <= 4; ++j) Juego.NumFichas[j] = 7;
    };
    RepartoMano();
    EXPECT_EQ(Juego.CuentaPalo[Juego.OrdenPalos[1][2]][2],
              Juego.CuentaPalo[Juego.OrdenPalos[1][4]][4]);
    EXPECT_EQ(Juego.Salidor, c.salidor);
  }
}

TEST_F(Reparto, PrimeraManoPorSorteoPuedeSalirCualquiera) {
  std::set<int> salidores;
  for (int k = 0; k < 200; ++k) {
    SetUp();
    SiembraAzar(static_cast<std::uint64_t>(k));
    Juego.PrimeraMano = 2;
    RepartoMano();
    ASSERT_EQ(pres->mensajes.size(), 1u);
    EXPECT_EQ(pres->mensajes[0].titulo, "Comienza la Partida");
    EXPECT_EQ(pres->mensajes[0].texto.rfind(
                  "Se ha sorteado el jugador que comienza la partida.\r\nSale ", 0),
              0u);
    salidores.insert(Juego.Salidor);
    if (Juego.Salidor == 3) {
      EXPECT_NE(pres->mensajes[0].texto.find("Sale Eva."), std::string::npos);
    }
  }
  EXPECT_EQ(salidores, (std::set<int>{1, 2, 3, 4}));
}

// "Elegir en cada mano": sin mensaje de comienzo, caja y espera del clic.
TEST_F(Reparto, ElegirEnCadaMano) {
  Juego.TurnoSalida = 4;
  pres->alEsperar = [&] {
    EXPECT_TRUE(Juego.EsperaSalidor);
    Juego.JugadorRaton = 3;
    Juego.EsperaSalidor = false;
  };
  RepartoMano();
  EXPECT_EQ(Juego.Salidor, 3);
  EXPECT_TRUE(pres->mensajes.empty());
  const auto& l = pres->llamadas;
  const auto caja = std::find(l.begin(), l.end(), "CajaSalidor");
  ASSERT_NE(caja, l.end());
  EXPECT_NE(std::find(caja, l.end(), "BorraCaja"), l.end());
}

// Con las dos pintas primeras igual de frecuentes, va primero la del doble
// que tiene el salidor.
TEST_F(Reparto, PintaDeSalidaConCuentasIguales) {
  using M = std::vector<std::pair<int, int>>;
  // Jugador 2 (salidor por rotación desde 1): 3 de 6 y 3 de 5, sólo el 5-5.
  const M dos = {{6, 4}, {6, 3}, {6, 2}, {5, 5}, {5, 1}, {5, 0}, {1, 0}};
  for (std::uint64_t semilla = 0; semilla < 40; ++semilla) {
    SetUp();
    SiembraAzar(semilla);
    Juego.NumMano = 1;
    Juego.Salidor = 1;
    Juego.SistemaReparto = 2;
    pres->alEsperar = [&] { DaConJugador(2, dos); };
    RepartoMano();
    ASSERT_EQ(Juego.Salidor, 2);
    EXPECT_EQ(Juego.OrdenPalos[1][2], 5);
    EXPECT_EQ(Juego.OrdenPalos[2][2], 6);
  }
}

}  // namespace
