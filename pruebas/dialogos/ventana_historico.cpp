// Histórico de partidas: hojas de ocho partidas, la más reciente primero;
// las esquinas pasan hoja, el puntero cambia solo al cruzar una esquina y un
// fichero vacío, ausente o dañado enseña lo que hay sin fallar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/estado.h"
#include "core/historico.h"
#include "dialogos/ventana_historico.h"
#include "mesa/mesa.h"
#include "pruebas/core/carpeta_prueba.h"
#include "pruebas/dialogos/dialogos_prueba.h"

namespace fs = std::filesystem;

namespace {

EntradaHistorico Partida(int i) {
  EntradaHistorico e;
  e.Anno = 2024;
  e.Mes = 1 + i % 12;
  e.Dia = 1 + i % 28;
  e.Hora = i % 24;
  e.Minuto = (7 * i) % 60;
  e.Ganadores[0] = "Jugador2";
  e.Ganadores[1] = "Dolores";
  e.Perdedores[0] = "Ana";
  e.Perdedores[1] = "Maximilia";
  e.PuntosGanadores = 30 + i;
  e.PuntosPerdedores = i;
  e.ParejaGanadora = 1;
  e.SistemaAnotacion = i % 2 ? 2 : 1;
  e.PuntosPartida = 30;
  e.Manos = 10 + i;
  return e;
}

std::vector<EntradaHistorico> Partidas(int n) {
  std::vector<EntradaHistorico> v;
  for (int i = 1; i <= n; ++i) v.push_back(Partida(i));
  return v;
}

// Carpeta propia con el histórico dado (vacío: sin fichero), dentro de una
// de este proceso: otra pasada de las pruebas a la vez no la pisa.
void PreparaFichero(const std::string& nombre, const std::string& contenido) {
  static const CarpetaTemporal raiz;
  const fs::path dir = raiz / ("historico_" + nombre);
  fs::remove_all(dir);
  fs::create_directories(dir);
  Juego = RegistroJuego{};
  Juego.DirPrograma = dir.string();
  Juego.Sonido = 1;
  Juego.Velocidad = 50;
  if (!contenido.empty()) std::ofstream(RutaHistorico(), std::ios::binary) << contenido;
}

std::string Fichero(int n) {
  std::string s;
  for (const EntradaHistorico& e : Partidas(n)) s += LineaHistorico(e);
  return s;
}

CajaDibujo& Carpeta() {
  return *static_cast<CajaDibujo*>(pd::Busca(*VentanaHistorico(), "Pic_Carpeta"));
}

// Abre el histórico y corre accion dentro; la ventana se cierra después
// con su puerta.
void AbreHistorico(const std::function<void()>& accion, const std::string& captura = {}) {
  pd::Luego([&] {
    ASSERT_NE(VentanaHistorico(), nullptr);
    if (!captura.empty()) pd::Captura(captura);
    accion();
    pd::Busca(*VentanaHistorico(), "Pic_BotSalir")->AlPulsar(1, 5, 5);
  });
  MuestraHistorico();
  EXPECT_EQ(VentanaHistorico(), nullptr);
}

}  // namespace

TEST(Historico, PartidasDeCadaHoja) {
  struct Caso {
    int partidas, hoja, hojas;
    std::vector<int> esperadas;  // números de partida, la más reciente primero
  };
  const Caso casos[] = {
      {0, 1, 1, {}},
      {3, 1, 1, {3, 2, 1}},
      {8, 1, 1, {8, 7, 6, 5, 4, 3, 2, 1}},
      {9, 1, 2, {9, 8, 7, 6, 5, 4, 3, 2}},
      {9, 2, 2, {1}},
      {20, 3, 3, {4, 3, 2, 1}},
      {20, 4, 3, {}},
      {20, 0, 3, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.partidas) + " partidas, hoja " + std::to_string(c.hoja));
    const auto todas = Partidas(c.partidas);
    std::vector<EntradaHistorico> esperadas;
    for (int i : c.esperadas) esperadas.push_back(Partida(i));
    EXPECT_EQ(PartidasDeHoja(todas, c.hoja), esperadas);
    EXPECT_EQ(NumeroHojas(c.partidas), c.hojas);
  }
}

TEST(Historico, TextosDeUnaPartida) {
  EntradaHistorico e = Partida(0);
  e.Anno = 2025;
  e.Mes = 3;
  e.Dia = 5;
  e.Hora = 9;
  e.Minuto = 7;
  e.PuntosGanadores = 31;
  e.PuntosPerdedores = 12;
  const TextosPartida t = TextosDePartida(e);
  EXPECT_EQ(t.Fecha, "05/03/2025");
  EXPECT_EQ(t.Hora, "09:07");
  EXPECT_EQ(t.Ganadores, "Jugador2 y Dolores");
  EXPECT_EQ(t.Perdedores, "Ana y Maximilia");
  EXPECT_EQ(t.PuntosGanadores, "31");
  EXPECT_EQ(t.PuntosPerdedores, "12");
  EXPECT_EQ(t.Meta, "a 30 dec.");
  e.SistemaAnotacion = 2;
  e.PuntosPartida = 200;
  EXPECT_EQ(TextosDePartida(e).Meta, "a 200 ptos.");
}

// La esquina derecha trae la hoja siguiente (más antigua), la izquierda la
// anterior; en la primera y la última no se pasa de ellas. Fuera de las
// esquinas, nada, ni sonido.
TEST(Historico, EsquinasPasanHoja) {
  pd::Arranca();
  LaMesa();
  PreparaFichero("hojas", Fichero(20));
  struct Paso {
    int x, y;
    int hoja;
    bool suena;
  };
  const Paso pasos[] = {
      {320, 280, 2, true}, {165, 280, 2, false}, {320, 260, 2, false}, {305, 273, 3, true},
      {329, 288, 3, true}, {10, 280, 2, true},   {25, 273, 1, true},   {0, 288, 1, true},
      {26, 280, 1, false},
  };
  AbreHistorico([&] {
    EXPECT_EQ(HojaHistorico(), 1);
    EXPECT_EQ(HojasHistorico(), 3);
    for (const Paso& p : pasos) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      ReproduceWav(nullptr, 0);  // olvida el último sonido
      Carpeta().AlPulsar(1, p.x, p.y);
      EXPECT_EQ(HojaHistorico(), p.hoja);
      EXPECT_EQ(pd::SonoUltimo(10), p.suena);
      if (p.hoja == 2 && p.x == 320 && p.y == 280) pd::Captura("historico_hoja2.png");
    }
  }, "historico_hoja1.png");
}

// La cabecera va en el azul de la hoja, no en negro.
TEST(Historico, CabeceraAzul) {
  pd::Arranca();
  LaMesa();
  PreparaFichero("cabecera", "");
  AbreHistorico([&] {
    const Superficie& s = Carpeta().Imagen;
    int azules = 0, negros = 0;
    for (int y = 6; y < 20; ++y)
      for (int x = 26; x < 305; ++x) {
        azules += s.Pixel(x, y) == ColorRGB(0, 0, 255);
        negros += s.Pixel(x, y) == ColorRGB(0, 0, 0);
      }
    EXPECT_GT(azules, 100);
    EXPECT_EQ(negros, 0);
  });
}

TEST(Historico, PunteroSoloAlCruzarUnaEsquina) {
  pd::Arranca();
  LaMesa();
  PreparaFichero("puntero", Fichero(3));
  const Puntero mano = Puntero::DeRecurso("ManoIndice");
  const Puntero flecha = Puntero::Estandar(TipoPuntero::Flecha);
  const Puntero marca = Puntero::Estandar(TipoPuntero::Prohibido);
  // Antes de cada movimiento se pone una marca: si el movimiento no cruza
  // el borde de una esquina, la marca sigue ahí.
  struct Paso {
    int x, y;
    Puntero despues;
  };
  const Paso pasos[] = {
      {100, 100, marca},  // sigue fuera
      {320, 280, mano},   // entra en la derecha
      {310, 285, marca},  // dentro de ella
      {10, 280, marca},   // de una esquina a la otra: sigue en zona de esquina
      {40, 280, flecha},  // sale
      {150, 200, marca},
      {20, 275, mano},
  };
  AbreHistorico([&] {
    CajaDibujo& c = Carpeta();
    for (const Paso& p : pasos) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      c.Cursor = marca;
      c.AlMover(0, p.x, p.y);
      EXPECT_EQ(c.Cursor, p.despues);
    }
  });
}

// Sin fichero, vacío o con líneas dañadas: la ventana abre y enseña las
// partidas que se pudieron leer.
TEST(Historico, FicherosVaciosODanados) {
  pd::Arranca();
  LaMesa();
  std::string binario("\x00\xff\x01H1\t\x00\r\n\x80", 10);
  const std::string buena = Fichero(9);
  struct Caso {
    const char* nombre;
    std::string contenido;
    int hojas;
  };
  const Caso casos[] = {
      {"sin_fichero", "", 1},
      {"vacio", "\r\n\n", 1},
      // Nueve partidas buenas entre basura, una línea cortada al escribirla y
      // bytes sueltos.
      {"danado", "basura\n" + buena + "H1\t2024\n" + LineaHistorico(Partida(10)).substr(0, 30) +
                     binario,
       2},
      {"solo_basura", binario + "\n\n\t\t\t", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaFichero(c.nombre, c.contenido);
    AbreHistorico([&] { EXPECT_EQ(HojasHistorico(), c.hojas); },
                  std::string("historico_") + c.nombre + ".png");
    // El fichero queda como estaba.
    if (!c.contenido.empty()) {
      std::ifstream f(RutaHistorico(), std::ios::binary);
      std::string leido((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      EXPECT_EQ(leido, c.contenido);
    }
  }
}

// Un histórico enorme: la ventana lee sólo las partidas más recientes que
// caben en sus hojas, sin el fichero entero, y el pie dice que hay más.
TEST(Historico, FicheroEnormeSoloLoMasReciente) {
  pd::Arranca();
  LaMesa();
  const int n = PartidasLeidas + 37;
  std::string contenido = "basura\n";
  for (int i = 1; i <= n; ++i) contenido += LineaHistorico(Partida(1 + i % 500));
  PreparaFichero("enorme", contenido);
  AbreHistorico([&] { EXPECT_EQ(HojasHistorico(), NumeroHojas(PartidasLeidas)); },
                "historico_enorme.png");
}
