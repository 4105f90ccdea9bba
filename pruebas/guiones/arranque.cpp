// Arranque del programa entero sin ajustes y con ellos, en varios tamaños.
#include "guion.h"
#include "plataforma/plataforma.h"

TEST(Arranque, SinAjustesCreaElFicheroPorDefecto) {
  // El aviso del fichero que falta se cierra con una tecla.
  const Ejecucion r = EjecutaGuion("sin_ajustes",
                                   "espera 2000\ncaptura aviso.png\ntecla 13\n"
                                   "espera 1000\nvuelca estado.json\ncaptura mesa.png\n",
                                   "800x600");
  EXPECT_EQ(r.estado, 0) << r.Lee("salida.txt");
  EXPECT_EQ(r.Lee("ZELOR31.INI"),
            "\"Jugador1\",\"Jugador2\",\"Jugador3\",\"Jugador4\",50,50,50,100,1,1,1,1,1,"
            "1,1,2,1,1,1,2,1,1,1,1,1,1,1,1,1\r\n30,50,#FALSE#,-1,0,0\r\n");
  const std::string estado = r.Lee("estado.json");
  EXPECT_NE(estado.find("\"AnchoPantalla\":800"), std::string::npos) << estado;
  EXPECT_NE(estado.find("\"Mensaje\":null"), std::string::npos) << estado;
  EXPECT_TRUE(r.Existe("mesa.png"));

  // El aviso sale antes de cargar la mesa y su botón muestra ya la puerta,
  // no un cuadro negro: la caja de 3 líneas, centrada, lo tiene en
  // (537, 329) con 50 x 50.
  Superficie aviso;
  ASSERT_TRUE(aviso.CargaPngFichero((r.dir / "aviso.png").string()));
  int negros = 0;
  for (int y = 329; y < 379; ++y)
    for (int x = 537; x < 587; ++x) negros += aviso.Pixel(x, y) == 0;
  EXPECT_LT(negros, 50 * 50 / 4);
}

// En pantalla pequeña sale el aviso de la resolución, de 4 líneas.
TEST(Arranque, AvisoDePantallaPequena) {
  struct Caso {
    std::string pantalla;
    bool aviso;
  };
  for (const Caso& c : {Caso{"640x480", true}, Caso{"800x600", false}, Caso{"1366x768", false}}) {
    SCOPED_TRACE(c.pantalla);
    const Ejecucion r = EjecutaGuion(
        "aviso_" + c.pantalla, "espera 3000\nvuelca estado.json\ncaptura mesa.png\n",
        c.pantalla, AjustesOrdenador(1, "2,2,2,2"));
    EXPECT_EQ(r.estado, 0) << r.Lee("salida.txt");
    const std::string estado = r.Lee("estado.json");
    EXPECT_EQ(estado.find("Resolución de pantalla") != std::string::npos, c.aviso) << estado;
    if (c.aviso) {
      EXPECT_NE(estado.find("(640x480)"), std::string::npos) << estado;
      EXPECT_NE(estado.find("\"alto\":189"), std::string::npos) << estado;  // 16·4 + 125
    }
  }
}

// La semilla decide el reparto: la misma semilla repite la partida, otra
// semilla reparte otras fichas.
TEST(Arranque, LaSemillaDecideElReparto) {
  auto Manos = [](const std::string& nombre, int semilla) {
    const Ejecucion r = EjecutaGuion(nombre, "espera 500\ntecla 32\nespera 8000\nvuelca estado.json\n",
                                     "800x600", AjustesOrdenador(1, "2,2,2,2"), semilla);
    const std::string e = r.Lee("estado.json");
    const auto i = e.find("\"Fichas\"");
    EXPECT_NE(i, std::string::npos) << e;
    return i == std::string::npos ? std::string() : e.substr(i, 400);
  };
  const std::string a = Manos("semilla_1a", 1), b = Manos("semilla_1b", 1), c = Manos("semilla_2", 2);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// La careta sube el título en medio de la pantalla negra; el botón 6 abre
// el marcador y su archivador el histórico, que se cierran con sus puertas.
// Los botones que abren una ventana al pulsarlos se pulsan y se sueltan
// aparte: la suelta de un clic llegaría cuando la ventana ya se ha cerrado.
TEST(Arranque, CaretaMarcadorEHistorico) {
  const std::string guion = ConCareta +
                            "espera 4000\ncaptura careta.png\n"
                            "espera 20000\npulsa 780 100\nsuelta 780 100\nespera 500\n"
                            "captura marcador.png\n"
                            "pulsa 278 495\nsuelta 278 495\nespera 500\ncaptura historico.png\n"
                            "clic 540 453\nespera 500\ncaptura de_vuelta.png\n"
                            "clic 519 499\nespera 500\ncaptura mesa.png\n";
  const Ejecucion r =
      EjecutaGuion("careta_marcador", guion, "800x600", AjustesOrdenador(1, "2,2,2,2"));
  EXPECT_EQ(r.estado, 0) << r.Lee("salida.txt");
  auto pixel = [&](const char* captura, int x, int y) {
    Superficie s;
    EXPECT_TRUE(s.CargaPngFichero((r.dir / captura).string())) << captura;
    return s.Pixel(x, y);
  };
  const Color gris = ColorRGB(192, 192, 192), rojo = ColorRGB(255, 0, 0);
  // Careta: negro fuera del panel, su marco gris oscuro arriba.
  EXPECT_EQ(pixel("careta.png", 100, 100), 0u);
  EXPECT_EQ(pixel("careta.png", 400, (600 - 209) / 2 + 27), ColorRGB(128, 128, 128));
  // El marcador (332×461 centrado) con su gris; el histórico encima con la
  // raya roja de la izquierda de su hoja; de vuelta, el marcador; y la mesa.
  EXPECT_EQ(pixel("marcador.png", 240, 300), gris);
  EXPECT_EQ(pixel("historico.png", 220 + 14 + 15, 114 + 14 + 100), rojo);
  EXPECT_EQ(pixel("de_vuelta.png", 240, 300), gris);
  EXPECT_NE(pixel("mesa.png", 240, 300), gris);
}

// Sin pantalla (desde una consola de texto o por SSH) el programa no corre a
// escondidas con la carpeta de datos cerrada para el del escritorio: lo dice
// y sale sin tocar nada. Solo un guion juega sin pantalla.
TEST(Arranque, SinPantallaLoDiceYSale) {
  for (const std::string argumentos : {"", " --ayuda"}) {
    SCOPED_TRACE(argumentos);
    const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / "sin_pantalla";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string orden = "cd '" + dir.string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                              "-u ZELORINA_GUION timeout -s KILL 20 '" ZEL_PROGRAMA "'" +
                              argumentos + " > salida.txt 2>&1";
    const int s = std::system(orden.c_str());
    Ejecucion r;
    r.dir = dir;
    r.estado = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    EXPECT_EQ(r.estado, 1) << r.Lee("salida.txt");
    EXPECT_NE(r.Lee("salida.txt").find("No hay ninguna pantalla"), std::string::npos)
        << r.Lee("salida.txt");
    EXPECT_FALSE(r.Existe("ZELOR31.INI"));
  }
}
