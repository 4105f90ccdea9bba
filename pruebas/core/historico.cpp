#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "carpeta_prueba.h"
#include "core/estado.h"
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

// Un nombre enorme o con controles en un fichero dañado llega a la ventana
// como los de los ajustes: limpio y de 9 caracteres como mucho. Releído tras
// escribirlo, es el mismo.
TEST(Historico, NombresAcotadosYLimpios) {
  std::string linea = LineaHistorico(Entrada(30));
  linea.pop_back();
  const std::pair<std::string, std::string> casos[] = {
      {std::string(1 << 20, 'x'), "xxxxxxxxx"},
      {"Ana\x01\x7f" "Mar\xc2\x85", "AnaMar"},
      {"\xC1NGEL ", "\xC3\x81NGEL "},  // Latin-1 suelto pasa a UTF-8
  };
  for (const auto& [nombre, limpio] : casos) {
    std::string l = linea;
    l.replace(l.find("Jugador4"), 8, nombre);
    EntradaHistorico e;
    ASSERT_TRUE(LeeLineaHistorico(l, e));
    EXPECT_EQ(e.Ganadores[1], limpio);
    std::string otra = LineaHistorico(e);
    otra.pop_back();
    EntradaHistorico r;
    ASSERT_TRUE(LeeLineaHistorico(otra, r));
    EXPECT_EQ(r, e);
  }
}

// Una FIFO o una carpeta con el nombre del histórico no deja colgado ni al
// que lee ni al que añade: se dice que no se puede leer y no se escribe.
TEST(Historico, NoRegularSeRechazaSinBloquearse) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "carpeta");
    CarpetaTemporal d;
    const fs::path ruta = d / "ZELOR31.HIS";
    if (fifo)
      ASSERT_EQ(::mkfifo(ruta.c_str(), 0644), 0);
    else
      fs::create_directory(ruta);
    const int r = EnHijo([&] {
      ::alarm(20);
      bool ilegible = false;
      if (!LeeHistorico(ruta, nullptr, &ilegible).empty() || !ilegible) return 1;
      return AnadeHistorico(Entrada(30), ruta) ? 2 : 0;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(fs::status(ruta).type(), fifo ? fs::file_type::fifo : fs::file_type::directory);
  }
  bool ilegible = true;
  EXPECT_TRUE(LeeHistorico("/nonexistent-dir/ZELOR31.HIS", nullptr, &ilegible).empty());
  EXPECT_FALSE(ilegible);  // sin fichero no hay nada que leer, sin más
}

// Con el disco lleno a media línea, la partida no entra y el fichero queda
// como estaba, sin el trozo.
TEST(Historico, DiscoLlenoNoDejaTrozos) {
  Fichero f;
  ASSERT_TRUE(AnadeHistorico(Entrada(30), f.ruta));
  const std::string antes = f.Lee();
  const int r = ConDiscoLleno(antes.size() + 20, [&] { return AnadeHistorico(Entrada(31), f.ruta) ? 1 : 0; });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(f.Lee(), antes);
}

// El apunte que deja una anotación cortada: el arranque añade su línea sólo
// si no está donde acababa el histórico, y sólo si el apunte es exactamente
// uno de los nuestros; uno dañado se borra sin tocar el histórico.
TEST(Historico, ApunteDeUnaAnotacionCortada) {
  const std::string linea = LineaHistorico(Entrada(30));
  const std::string vieja = LineaHistorico(Entrada(11));
  const std::string tam = std::to_string(vieja.size());
  std::string conSalto = linea;
  conSalto.insert(conSalto.find("Jugador4"), "Ju\n");
  struct Caso {
    const char* nombre;
    std::string apunte, antes, despues;
    bool anotada;
  };
  const Caso casos[] = {
      {"no llegó", tam + "\n" + linea, vieja, vieja + linea, true},
      {"ya llegó", tam + "\n" + linea, vieja + linea, vieja + linea, true},
      {"llegó a medias", tam + "\n" + linea, vieja + linea.substr(0, 20),
       vieja + linea.substr(0, 20) + "\n" + linea, true},
      {"sin histórico", "0\n" + linea, "", linea, true},
      {"salto dentro de un nombre", tam + "\n" + conSalto, vieja, vieja, false},
      {"dos líneas", tam + "\n" + linea + linea, vieja, vieja, false},
      {"tamaño negativo", "-1\n" + linea, vieja, vieja, false},
      {"sin tamaño", "\n" + linea, vieja, vieja, false},
      {"ceros delante", "0" + tam + "\n" + linea, vieja, vieja, false},
      {"a medias", tam + "\n" + linea.substr(0, 30), vieja, vieja, false},
      {"retorno de carro", tam + "\n" + linea.substr(0, linea.size() - 1) + "\r\n", vieja, vieja,
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    CarpetaTemporal datos;
    Juego.DirPrograma = datos.dir.string();
    datos.Escribe(NombreApunte, c.apunte);
    if (!c.antes.empty()) datos.Escribe(NombreHistorico, c.antes);
    EXPECT_EQ(TerminaApunte(), c.anotada);
    EXPECT_EQ(datos.Lee(NombreHistorico), c.despues);
    // El válido se queda hasta que los ajustes digan que ya no está pendiente.
    EXPECT_EQ(fs::exists(datos / NombreApunte), c.anotada);
    int danadas = 0;
    InterpretaHistorico(datos.Lee(NombreHistorico), &danadas);
    EXPECT_EQ(danadas, c.nombre == std::string("llegó a medias") ? 1 : 0);
  }
  Juego.DirPrograma.clear();
}

// Leer desde el final da las mismas partidas y líneas dañadas que leer el
// fichero entero, también con líneas largas que cruzan los trozos leídos,
// sin salto final o con retornos de carro; con un tope, las más recientes.
TEST(Historico, LeerDesdeElFinal) {
  std::string buenas, crlf;
  for (int i = 1; i <= 30; ++i) buenas += LineaHistorico(Entrada(i));
  for (int i = 1; i <= 3; ++i) {
    std::string l = LineaHistorico(Entrada(i));
    crlf += l.insert(l.size() - 1, "\r");
  }
  const std::string larga(70000, 'x');
  const std::string casos[] = {
      "",
      buenas,
      buenas.substr(0, buenas.size() - 1),  // sin el último salto
      larga + "\n" + buenas + larga + "\n" + buenas + larga,
      buenas + std::string(65536 - buenas.size() % 65536, '\n') + buenas,
      "\n\r\n" + crlf + "H1\t2024\n" + buenas.substr(0, 40),
  };
  Fichero f;
  for (std::size_t k = 0; k < std::size(casos); ++k) {
    SCOPED_TRACE(k);
    f.Escribe(casos[k]);
    int danadas = -1, esperadas = -1;
    bool recortado = true;
    const auto todas = LeeHistorico(f.ruta, &esperadas);
    EXPECT_EQ(LeeHistoricoReciente(f.ruta, 1000, &danadas, nullptr, &recortado), todas);
    EXPECT_EQ(danadas, esperadas);
    EXPECT_FALSE(recortado);
    if (todas.size() < 7) continue;
    const auto recientes = LeeHistoricoReciente(f.ruta, 7, nullptr, nullptr, &recortado);
    EXPECT_EQ(recientes, std::vector<EntradaHistorico>(todas.end() - 7, todas.end()));
    EXPECT_TRUE(recortado);
  }
}

}  // namespace
