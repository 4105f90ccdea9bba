// Cuatro jugadores del ordenador juegan una partida sin que nadie toque
// nada más que una tecla para cada caja de mensajes; se fotografían el
// reparto, la línea a media mano, los pases y los dominós.
#include "mesa_guion.h"

namespace {

// Una tecla cada 3 s: contesta las cajas; sin caja, la mesa la toma como el
// botón Continuar, que nada espera con la pausa entre jugadas desactivada.
std::string GuionPartida(int segundos) {
  std::string g = "espera 1000\ntecla 32\n";
  for (int t = 0; t < segundos; t += 3)
    g += "espera 3000\nvuelca v" + std::to_string(t) + ".json\ntecla 13\n";
  return g;
}

int Capturas(const Ejecucion& r, const std::string& momento) {
  int n = 0;
  for (const auto& f : fs::directory_iterator(r.dir / "capturas"))
    if (f.path().filename().string().rfind(momento + "_", 0) == 0) ++n;
  return n;
}

Ejecucion Juega(const std::string& nombre, const std::string& pantalla,
                int fichasPuestas, const std::string& visibles, int segundos) {
  fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / nombre;
  fs::remove_all(dir);
  fs::create_directories(dir / "capturas");
  setenv("ZELORINA_CAPTURAS", (dir / "capturas").c_str(), 1);
  Ejecucion r = EjecutaGuionEn(dir, GuionPartida(segundos), pantalla,
                               AjustesOrdenador(fichasPuestas, visibles));
  unsetenv("ZELORINA_CAPTURAS");
  return r;
}

}  // namespace

TEST(Partida, CuatroOrdenadoresHastaElFinal) {
  const Ejecucion r = Juega("partida_800", "800x600", 2, "2,2,2,2", 900);
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  // Alguno de los volcados muestra el final de la partida; la tecla que lo
  // cierra empieza otra, como haría una persona.
  std::string final;
  for (int t = 0; t < 900 && final.empty(); t += 3) {
    const std::string v = r.Lee("v" + std::to_string(t) + ".json");
    if (v.find("\"Tex_Titulo\":\"Final de Partida\"") != std::string::npos) final = v;
  }
  ASSERT_FALSE(final.empty());
  // Sin mano en juego (tras el final de cada mano, en el reparto de la
  // siguiente, al acabar la partida) la grabadora no está en la mesa.
  int sinMano = 0;
  for (int t = 0; t < 900; t += 3) {
    const std::string v = r.Lee("v" + std::to_string(t) + ".json");
    if (v.find("\"ManoEnCurso\":false") == std::string::npos &&
        v.find("\"NumJugada\":1,") == std::string::npos)
      continue;
    ++sinMano;
    const std::size_t g = v.find("\"Pic_Grabadora\":{\"visible\":");
    ASSERT_NE(g, std::string::npos);
    EXPECT_EQ(v.compare(g + 27, 5, "false"), 0) << "t = " << t;
  }
  EXPECT_GT(sinMano, 5);
  auto total = [&](const std::string& campo) {
    const auto i = final.find("\"" + campo + "\":");
    return i == std::string::npos ? -1 : std::atoi(final.c_str() + i + campo.size() + 3);
  };
  EXPECT_GE(std::max(total("TotalPareja1"), total("TotalPareja2")), 30) << final;
  EXPECT_GE(Capturas(r, "reparto"), 2);
  EXPECT_GE(Capturas(r, "linea"), 1);
  EXPECT_GE(Capturas(r, "paso"), 1);
  EXPECT_GE(Capturas(r, "domino"), 1);
}

// En una pantalla de 1920×1080 el lienzo es de 1385×779 y se dibuja a la
// escala que lo lleva a la pantalla: la partida (el registro, los sitios de
// cada control y de cada ficha, lo que hace el ratón) es la misma que en ese
// lienzo sin escala, con la misma semilla, y las capturas salen en los
// píxeles de la pantalla.
TEST(Partida, AEscalaEsLaMismaPartidaEnLosPixelesDeLaPantalla) {
  // Una tecla para la careta, el ratón sobre la bandera, que empieza la
  // partida al pulsarla, y las cajas de mensajes contestadas con Intro.
  std::string guion = "espera 1000\ntecla 32\nespera 500\nmueve 30 29\nclic 30 29\n";
  for (int t = 0; t < 60; t += 3) guion += "espera 3000\nvuelca v" + std::to_string(t) + ".json\ntecla 13\n";
  guion += "mueve 1364 105\nespera 100\ncaptura fin.png\n";
  struct Caso {
    const char* nombre;
    std::string pantalla, monitor;
    int ancho, alto;
  };
  const Caso casos[] = {{"escala_1", "1385x779", "", 1385, 779},
                        {"escala_monitor", "", "1920x1080", 1920, 1080}};
  std::vector<std::string> volcados[2];
  for (int i = 0; i < 2; ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.nombre);
    const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / c.nombre;
    fs::remove_all(dir);
    if (!c.monitor.empty()) setenv("ZELORINA_MONITOR", c.monitor.c_str(), 1);
    const Ejecucion r = EjecutaGuionEn(dir, guion, c.pantalla, AjustesOrdenador(2, "2,2,2,2"), 7);
    unsetenv("ZELORINA_MONITOR");
    ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
    for (int t = 0; t < 60; t += 3) {
      // Sin la profundidad de la pila, que depende de las direcciones.
      std::string v = r.Lee("v" + std::to_string(t) + ".json");
      const std::size_t p = v.find("\"Pila\":");
      if (p != std::string::npos) v.erase(p, v.find(',', p) - p);
      volcados[i].push_back(v);
    }
    // La cabecera de un PNG dice su ancho y su alto.
    const std::string png = r.Lee("fin.png");
    ASSERT_GT(png.size(), 24u);
    auto be32 = [&](std::size_t o) {
      return (static_cast<unsigned char>(png[o]) << 24) | (static_cast<unsigned char>(png[o + 1]) << 16) |
             (static_cast<unsigned char>(png[o + 2]) << 8) | static_cast<unsigned char>(png[o + 3]);
    };
    EXPECT_EQ(be32(16), c.ancho);
    EXPECT_EQ(be32(20), c.alto);
  }
  ASSERT_FALSE(volcados[0][0].empty());
  EXPECT_NE(volcados[0][0].find("\"AnchoPantalla\":1385"), std::string::npos) << volcados[0][0];
  EXPECT_NE(volcados[0].back().find("\"NumMano\":"), std::string::npos);
  for (std::size_t k = 0; k < volcados[0].size(); ++k) ASSERT_EQ(volcados[0][k], volcados[1][k]) << "v" << 3 * k;
}

// Las primeras manos en los otros tamaños y con las fichas puestas que
// desaparecen.
TEST(Partida, PrimerasManosEnOtrosTamanos) {
  struct Caso {
    std::string pantalla;
    int fichasPuestas;
    std::string visibles;
  };
  for (const Caso& c : {Caso{"640x480", 1, "2,2,2,2"}, Caso{"1366x768", 2, "1,1,1,2"}}) {
    SCOPED_TRACE(c.pantalla);
    const Ejecucion r = Juega("manos_" + c.pantalla, c.pantalla, c.fichasPuestas, c.visibles, 150);
    ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
    EXPECT_GE(Capturas(r, "reparto"), 1);
    EXPECT_GE(Capturas(r, "linea"), 1);
  }
}

// Sin dispositivo de sonido, el reparto al azar no espera los 3,3 s del
// barajado, que nadie oye; con él, sí. Las órdenes llegan cuando el programa
// atiende eventos, que no hace mientras espera: dos segundos después de
// empezar, sin la pausa ya está repartido (y sale el aviso de quién sale) y
// con ella el primer momento de atenderlos es el de la primera mano.
TEST(Partida, SinAudioElRepartoNoEsperaAlBarajado) {
  const std::string conSonido =
      "\"Ana\",\"Bartolomé\",\"Maximiliano\",\"Dolores\",50,50,50,50,2,1,1,1,1,1,1,1,1,1,1,1,"
      "1,1,1,1,1,1,1,1,1\r\n30,50,#FALSE#,-1,0,0\r\n";
  for (const bool audio : {true, false}) {
    SCOPED_TRACE(audio ? "con audio" : "sin audio");
    if (!audio) setenv("ZELORINA_SIN_AUDIO", "1", 1);
    const Ejecucion r =
        EjecutaGuion(audio ? "reparto_con_audio" : "reparto_sin_audio",
                     "espera 1000\ntecla 32\nespera 2000\nvuelca pronto.json\nespera 3000\n"
                     "vuelca tarde.json\n",
                     "800x600", conSonido);
    unsetenv("ZELORINA_SIN_AUDIO");
    ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
    const std::string pronto = r.Lee("pronto.json"), tarde = r.Lee("tarde.json");
    EXPECT_EQ(Num(pronto, "NumMano"), audio ? 0 : 1);
    EXPECT_EQ(Num(tarde, "NumMano"), 1);
  }
}
