// Marcador: las filas de las manos, los totales y su raya en los dos sistemas
// de anotación; la hoja alargada, los botones y las teclas.
#include <gtest/gtest.h>

#include <vector>

#include "core/estado.h"
#include "dialogos/marcador.h"
#include "dialogos/ventana_historico.h"
#include "mesa/mesa.h"
#include "pruebas/core/carpeta_prueba.h"
#include "pruebas/dialogos/dialogos_prueba.h"

namespace {

struct Mano {
  int numero;
  RegistroMano registro;
};

void Prepara(int numMano, bool pendiente, int sistema, const std::vector<Mano>& manos,
             int puntosPartida = 30) {
  Juego = RegistroJuego{};
  Juego.NumMano = static_cast<Entero>(numMano);
  Juego.PartidaPendiente = pendiente;
  Juego.SistemaAnotacion = static_cast<Entero>(sistema);
  Juego.PuntosPartida = static_cast<Entero>(puntosPartida);
  for (const Mano& m : manos) Juego.HistorialManos[static_cast<std::size_t>(m.numero)] = m.registro;
}

// Manos 1..n ganadas por la pareja 2 con 12 puntos y 2 decenas.
std::vector<Mano> Seguidas(int n) {
  std::vector<Mano> v;
  for (int i = 1; i <= n; ++i) v.push_back({i, {"Ana", 0, 0, 12, 2}});
  return v;
}

// Los números de mano de las filas, en orden.
std::vector<std::string> NumerosDeMano(const HojaMarcador& h) {
  std::vector<std::string> v;
  for (const TextoMarcador& t : h.Textos)
    if (t.X == 21) v.push_back(t.Texto);
  return v;
}

std::vector<std::string> Numeros(int desde, int hasta) {
  std::vector<std::string> v;
  for (int i = desde; i <= hasta; ++i) v.push_back((i < 10 ? "  " : " ") + std::to_string(i));
  return v;
}

using T = TextoMarcador;

}  // namespace

void PrintTo(const TextoMarcador& t, std::ostream* os) {
  *os << "{" << t.X << ", " << t.Y << ", \"" << t.Texto << "\"}";
}

TEST(Marcador, TextosDeLaHoja) {
  struct Caso {
    const char* nombre;
    int numMano;
    bool pendiente;
    int sistema;
    std::vector<Mano> manos;
    std::vector<TextoMarcador> textos;
    bool raya;
    int yRaya;
  };
  const Caso casos[] = {
      {"antes de anotar la primera mano solo la meta", 1, true, 1, {}, {}, false, 0},
      {"42 puntos y 5 decenas de Nosotros, por decenas",
       2, true, 1, {{1, {"Dolores", 42, 5, 0, 0}}},
       {T{21, 76, "  1"}, T{56, 76, "Dolores    "}, T{146, 76, " 42"}, T{173, 76, " -  5"},
        T{169, 92, "  5"}, T{250, 92, "  0"}},
       true, 90},
      {"las mismas manos por unidades",
       3, true, 2, {{1, {"Dolores", 42, 5, 0, 0}}, {2, {"Ana", 0, 0, 7, 1}}},
       {T{21, 76, "  1"}, T{56, 76, "Dolores    "}, T{158, 76, " 42"},
        T{21, 91, "  2"}, T{56, 91, "Ana        "}, T{235, 91, "  7"},
        T{158, 107, " 42"}, T{235, 107, "  7"}},
       true, 105},
      {"la mano repetida tras un empate no deja fila",
       4, true, 1, {{1, {"Ana", 0, 0, 30, 3}}, {3, {"Bartolomé", 18, 2, 0, 0}}},
       {T{21, 76, "  1"}, T{56, 76, "Ana        "}, T{223, 76, " 30"}, T{250, 76, " -  3"},
        T{21, 91, "  3"}, T{56, 91, "Bartolomé  "}, T{146, 91, " 18"}, T{173, 91, " -  2"},
        T{169, 107, "  2"}, T{250, 107, "  3"}},
       true, 105},
      {"totales por encima de 999 se quedan en 999",
       3, true, 2, {{1, {"Ana", 600, 60, 0, 0}}, {2, {"Ana", 500, 50, 0, 0}}},
       {T{21, 76, "  1"}, T{56, 76, "Ana        "}, T{158, 76, "600"},
        T{21, 91, "  2"}, T{56, 91, "Ana        "}, T{158, 91, "500"},
        T{158, 107, "999"}, T{235, 107, "  0"}},
       true, 105},
      // Un fichero de ajustes raro: decenas sin puntos por unidades. La fila
      // sale sin cifras y, sin totales, no hay raya.
      {"sin totales no hay raya ni totales",
       2, true, 2, {{1, {"Ana", 0, 3, 0, 0}}},
       {T{21, 76, "  1"}, T{56, 76, "Ana        "}}, false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Prepara(c.numMano, c.pendiente, c.sistema, c.manos);
    const HojaMarcador h = CalculaMarcador();
    EXPECT_EQ(h.Objetivo, "30");
    EXPECT_EQ(h.Textos, c.textos);
    EXPECT_EQ(h.ConRaya, c.raya);
    if (c.raya) {
      EXPECT_EQ(h.YRaya, c.yRaya);
    }
  }
}

// Como mucho las 20 últimas manos; los totales cuentan todas.
TEST(Marcador, UltimasVeinteManos) {
  struct Caso {
    const char* nombre;
    int numMano;
    bool pendiente;
    int anotadas;
    int desde, hasta;
  };
  const Caso casos[] = {
      {"jugando la mano 26", 26, true, 25, 7, 25},
      {"partida terminada en la mano 25", 25, false, 25, 6, 25},
      {"jugando la mano 20", 20, true, 19, 1, 19},
      {"partida terminada en la mano 20", 20, false, 20, 1, 20},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Prepara(c.numMano, c.pendiente, 1, Seguidas(c.anotadas));
    const HojaMarcador h = CalculaMarcador();
    EXPECT_EQ(NumerosDeMano(h), Numeros(c.desde, c.hasta));
    EXPECT_EQ(Juego.TotalPareja2, 2 * c.anotadas);
    const std::string total = std::to_string(2 * c.anotadas);
    EXPECT_EQ(h.Textos.back().Texto, std::string(3 - total.size(), ' ') + total);
  }
}

TEST(Marcador, NumMano_AlFinalDelHistorialNoSeSaleDeEl) {
  // Terminada la partida se mira también el registro siguiente a NumMano,
  // que aquí ya no existe.
  const int n = static_cast<int>(RegistroJuego{}.HistorialManos.size()) - 1;
  Prepara(n, false, 1, {{n, {"Ana", 20, 2, 0, 0}}});
  const HojaMarcador h = CalculaMarcador();
  EXPECT_EQ(NumerosDeMano(h), std::vector<std::string>{" " + std::to_string(n)});
}

namespace {

struct Vista {
  int ancho = 0, alto = 0;
  bool abierto = false, historicoAbierto = false, abiertoTrasTecla = false;
  Superficie hoja;
};

// Abre el marcador y le hace lo que diga accion desde dentro.
Vista AbreMarcador(const std::function<void(Ventana&, Vista&)>& accion,
                   const std::string& captura = {}) {
  Vista v;
  pd::Luego([&] {
    Ventana* m = VentanaMarcador();
    ASSERT_NE(m, nullptr);
    v.abierto = true;
    v.ancho = m->Ancho;
    v.alto = m->Alto;
    v.hoja = static_cast<CajaDibujo*>(pd::Busca(*m, "Pic_Puntos"))->Imagen;
    if (!captura.empty()) pd::Captura(captura);
    accion(*m, v);
  });
  MuestraMarcador();
  EXPECT_EQ(VentanaMarcador(), nullptr);
  return v;
}

void Pulsa(Ventana& v, const char* nombre) { pd::Busca(v, nombre)->AlPulsar(1, 10, 10); }

}  // namespace

TEST(Marcador, VentanaHojaAlargadaYRaya) {
  pd::Arranca();
  LaMesa();
  struct Caso {
    const char* nombre;
    std::vector<Mano> manos;
    int numMano;
    bool pendiente;
  };
  for (const Caso& c : {Caso{"vacio", {}, 1, true},
                        Caso{"partida", {{1, {"Ana", 42, 5, 0, 0}}, {2, {"Bartolomé", 0, 0, 19, 2}},
                                         {4, {"Dolores", 104, 11, 0, 0}}}, 5, true},
                        Caso{"llena", Seguidas(25), 25, false}}) {
    SCOPED_TRACE(c.nombre);
    Prepara(c.numMano, c.pendiente, 1, c.manos);
    Juego.Sonido = 1;
    const HojaMarcador esperada = CalculaMarcador();
    const Vista v = AbreMarcador([](Ventana& m, Vista&) { Pulsa(m, "Pic_BotSalir"); },
                                 std::string("marcador_") + c.nombre + ".png");
    EXPECT_TRUE(pd::SonoUltimo(5));
    EXPECT_EQ(v.ancho, 332);
    EXPECT_EQ(v.alto, 461);
    ASSERT_EQ(v.hoja.Ancho(), 290);
    ASSERT_EQ(v.hoja.Alto(), 385);
    // El pie de la libreta queda al final y las filas cuadriculadas se
    // repiten cada 15 píxeles desde la 91.
    Superficie pagina;
    const Recurso* r = BuscaRecurso("IMAGEN", "Pic_Puntos");
    ASSERT_TRUE(r && pagina.CargaPng(r->Datos, r->Tam));
    // Se miran los márgenes, donde no cae texto.
    int distintos = 0;
    for (int x = 0; x < 290; x = x == 19 ? 280 : x + 1) {
      distintos += v.hoja.Pixel(x, 384) != pagina.Pixel(x, 99);
      distintos += v.hoja.Pixel(x, 361) != pagina.Pixel(x, 76);
      distintos += v.hoja.Pixel(x, 346 - 15 * 10) != pagina.Pixel(x, 76);
    }
    EXPECT_EQ(distintos, 0);
    // La raya de los totales, en el color del texto, solo cuando los hay.
    const bool azul = v.hoja.Pixel(260, esperada.YRaya) == ColorRGB(0, 0, 255);
    EXPECT_EQ(azul, esperada.ConRaya);
  }
}

TEST(Marcador, TeclasNoHacenNadaYElArchivadorAbreElHistorico) {
  pd::Arranca();
  LaMesa();
  Prepara(1, false, 1, {});
  Juego.Sonido = 1;
  const CarpetaTemporal datos;
  Juego.DirPrograma = datos.dir.string();
  const Vista v = AbreMarcador([](Ventana& m, Vista& v) {
    for (int tecla : {27, 13, 32, int{'q'}}) m.AlTecla(tecla);
    v.abiertoTrasTecla = VentanaMarcador() == &m && m.EsVisible();
    pd::Luego([&v] {
      v.historicoAbierto = VentanaHistorico() != nullptr;
      EXPECT_TRUE(pd::SonoUltimo(9));
      // El histórico devuelve a la mesa la flecha que el archivador cambió
      // por el reloj de arena.
      EXPECT_EQ(LaMesa().Cursor, Puntero::Estandar(TipoPuntero::Flecha));
      pd::Busca(*VentanaHistorico(), "Pic_BotSalir")->AlPulsar(1, 5, 5);
    });
    Pulsa(m, "Pic_BotHistorico");
    EXPECT_EQ(VentanaHistorico(), nullptr);
    EXPECT_EQ(VentanaMarcador(), &m);
    Pulsa(m, "Pic_BotSalir");
  });
  EXPECT_TRUE(v.abiertoTrasTecla);
  EXPECT_TRUE(v.historicoAbierto);
}
