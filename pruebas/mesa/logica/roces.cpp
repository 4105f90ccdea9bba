// Lo que la línea de juego pisa de la mesa: la cuenta por los brazos posibles
// y lo que pasa de verdad en manos jugadas por cuatro automáticos.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/azar.h"
#include "core/bucle.h"
#include "core/ini.h"
#include "mesa/logica/roces.h"
#include "pruebas/reglas/mesa_prueba.h"

namespace {

// Cuatro automáticos en una mesa de ancho × alto: cuenta las fichas, de las
// doce primeras de cada extremo, que caen sobre algo de ZonasOcupadas.
struct PartidasAutomaticas : PresentacionPrueba {
  std::vector<ZonaMesa> zonas;
  long fichas = 0, pisan = 0;
  double reloj = 0;
  double Reloj() override { return reloj += 0.013; }
  void EsperaEventos() override {
    Juego.EsperaContinuar = false;
    if (Juego.EsperaLado) {
      Juego.JugadaLado = 1;
      Juego.EsperaLado = false;
    }
  }
  void Mensaje(const std::string& titulo, const std::string&, int, int) override {
    Juego.RespuestaSi = titulo.find("Histórico") == std::string::npos;
  }
  void JugadaHecha() override {
    const Jugada& j = Juego.Jugadas[static_cast<std::size_t>(Juego.NumJugada)];
    if (j.Ancho == 0) return;  // un pase
    int antes = 0;
    for (int k = 1; k < Juego.NumJugada; ++k)
      antes += Juego.Jugadas[static_cast<std::size_t>(k)].Ancho > 0 &&
               Juego.Jugadas[static_cast<std::size_t>(k)].Lado == j.Lado;
    if (antes >= 12) return;
    ++fichas;
    for (const ZonaMesa& z : zonas)
      if (j.X < z.X + z.Ancho && z.X < j.X + j.Ancho && j.Y < z.Y + z.Alto && z.Y < j.Y + j.Alto) {
        ++pisan;
        return;
      }
  }
};

long FichasQuePisan(int ancho, int alto, int partidas) {
  PartidasAutomaticas p;
  p.ancho = ancho;
  p.alto = alto;
  Pres = &p;
  Juego = RegistroJuego{};
  AjustesPorDefecto();
  const Entero companero[5] = {0, 3, 4, 1, 2};
  std::memcpy(Juego.Companero, companero, sizeof companero);
  Juego.Sentido = 1;
  Juego.SaltoLinea = "\r\n";
  for (int i = 1; i <= 4; ++i) Juego.TipoJuego[i] = 1;
  Juego.PausaJugadas = 2;
  Juego.Velocidad = 100;
  CalculaPosiciones();
  p.zonas = ZonasOcupadas();
  const RegistroJuego base = Juego;
  PonSemillaBase(static_cast<std::uint64_t>(ancho) * 10000 + alto);
  for (int k = 0; k < partidas; ++k) {
    Juego = base;
    ComienzaPartida();
  }
  Pres = nullptr;
  EXPECT_GT(p.fichas, partidas * 40L);
  return p.pisan;
}

TEST(Roces, LaCuentaDeLosBrazosDiceDondePisaLaLinea) {
  // 960×768 (lo que salía en 1280×1024), 1365×768 (1920×1080) y 1280×720
  // (2560×1440 y 3840×2160, que lo conservan por su escala entera) meten a
  // veces una ficha doble en la columna de la mano 1 o la 3, o junto al botón
  // de ayuda. Los que la escala fraccionaria elige ahora en lugar de los dos
  // primeros, y 1229×768 (las pantallas de 16:10), no pisan nada.
  struct Caso {
    int ancho, alto;
    bool pisa;
  };
  const Caso casos[] = {{960, 768, true},  {1280, 720, true},  {1365, 768, true},
                        {954, 763, false}, {1385, 779, false}, {1229, 768, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto));
    PreparaMesaPrueba(800, 600);
    Juego.NumMano = 5;
    const double roces = RocesDeLaLinea(c.ancho, c.alto);
    EXPECT_EQ(Juego.AnchoPantalla, 800) << "el registro queda como estaba";
    EXPECT_EQ(Juego.NumMano, 5);
    EXPECT_EQ(Juego.ExtremoX[1], Juego.CentroX);
    const long pisan = FichasQuePisan(c.ancho, c.alto, 60);
    if (c.pisa) {
      EXPECT_GT(roces, 0.1);
      EXPECT_GT(pisan, 0);
    } else {
      EXPECT_LT(roces, 0.01);
      EXPECT_EQ(pisan, 0);
    }
  }
}

}  // namespace
