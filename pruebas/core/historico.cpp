#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/historico.h"

namespace {

EntradaHistorico Entrada(int puntos) {
  EntradaHistorico e;
  e.Anno = 2024;
  e.Mes = 3;
  e.Dia = 9;
  e.Hora = 18;
  e.Minuto = 5;
  e.Ganadores[0] = "Jugador2";
  e.Ganadores[1] = "Jugador4";
  e.Perdedores[0] = "Jugador1";
  e.Perdedores[1] = "Jugador3";
  e.PuntosGanadores = puntos;
  e.PuntosPerdedores = 12;
  e.ParejaGanadora = 1;
  e.SistemaAnotacion = 1;
  e.PuntosPartida = 30;
  e.Manos = 7;
  return e;
}

struct Fichero {
  std::string ruta;
  Fichero() {
    char plantilla[] = "/tmp/historicoXXXXXX";
    const int fd = mkstemp(plantilla);
    close(fd);
    ruta = plantilla;
    std::remove(ruta.c_str());
  }
  ~Fichero() { std::remove(ruta.c_str()); }
  std::string Lee() const {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void Escribe(const std::string& t) const { std::ofstream(ruta, std::ios::binary) << t; }
};

TEST(Historico, LineaDeIdaYVuelta) {
  EntradaHistorico e = Entrada(30);
  EXPECT_EQ(LineaHistorico(e),
            "H1\t2024-03-09\t18:05\tJugador2\tJugador4\tJugador1\tJugador3\t30\t12\t1\t1\t30\t7\n");
  EntradaHistorico l;
  std::string linea = LineaHistorico(e);
  linea.pop_back();
  ASSERT_TRUE(LeeLineaHistorico(linea, l));
  EXPECT_EQ(l, e);
  // Un nombre con tabulador no rompe los campos.
  e.Ganadores[0] = "Ana\tMar";
  linea = LineaHistorico(e);
  linea.pop_back();
  ASSERT_TRUE(LeeLineaHistorico(linea, l));
  EXPECT_EQ(l.Ganadores[0], "Ana Mar");
}

TEST(Historico, LineasDanadasSeSaltan) {
  std::string buena = LineaHistorico(Entrada(30));
  buena.pop_back();
  const std::string malas[] = {
      "",
      "basura",
      buena.substr(0, buena.size() - 3),             // cortada
      "H2" + buena.substr(2),                        // otro formato
      "H1\t2024-13-09\t18:05\ta\tb\tc\td\t30\t12\t1\t1\t30\t7",  // mes 13
      "H1\t2024-03-09\t18:05\ta\tb\tc\td\t30\t12\t3\t1\t30\t7",  // pareja 3
      "H1\t2024-03-09\t18:05\ta\tb\tc\td\t3x\t12\t1\t1\t30\t7",  // número
      buena + "\textra",
  };
  for (const std::string& m : malas) {
    EntradaHistorico e;
    EXPECT_FALSE(LeeLineaHistorico(m, e)) << m;
  }
  Fichero f;
  f.Escribe(buena + "\n" + malas[2] + "\n\xff\xfe\n" + buena + "\r\n");
  int danadas = -1;
  const auto v = LeeHistorico(f.ruta, &danadas);
  EXPECT_EQ(v.size(), 2u);
  EXPECT_EQ(danadas, 2);
}

TEST(Historico, AnadirConservaLoAnterior) {
  Fichero f;
  EXPECT_TRUE(LeeHistorico(f.ruta).empty());  // sin fichero, nada
  ASSERT_TRUE(AnadeHistorico(Entrada(30), f.ruta));
  ASSERT_TRUE(AnadeHistorico(Entrada(31), f.ruta));
  auto v = LeeHistorico(f.ruta);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].PuntosGanadores, 30);
  EXPECT_EQ(v[1].PuntosGanadores, 31);

  // Una última línea a medias (corte al escribir) no se come la siguiente.
  const std::string antes = f.Lee();
  f.Escribe(antes + "H1\t2024-03");
  ASSERT_TRUE(AnadeHistorico(Entrada(32), f.ruta));
  EXPECT_EQ(f.Lee().substr(0, antes.size()), antes);
  int danadas = 0;
  v = LeeHistorico(f.ruta, &danadas);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[2].PuntosGanadores, 32);
  EXPECT_EQ(danadas, 1);

  EXPECT_FALSE(AnadeHistorico(Entrada(33), "/nonexistent-dir/x/ZELOR31.HIS"));
}

}  // namespace
