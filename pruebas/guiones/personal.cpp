// La ventana de personalización en el programa entero: se abre con el botón
// 3, sus cambios llegan al fichero al salir, y un reparto manual pasado a
// aleatorio desde ella vuelve a empezar al azar. Las capturas quedan en
// build/capturas para mirarlas.
#include "guion.h"

namespace {

// Ventana centrada en 800×600: su esquina está en (82, 65).
std::string Punto(int x, int y) { return std::to_string(82 + x) + " " + std::to_string(65 + y); }

const std::string AbrePersonal = "pulsa 110 24\nsuelta 110 24\nespera 300\n";
const std::string AbreNormas = "clic " + Punto(432, 355) + "\nespera 300\n";
const std::string SalePuerta = "clic " + Punto(590, 430) + "\nespera 500\n";

std::string Campo(const std::string& ini, int linea, int campo) {
  std::size_t i = 0;
  for (int l = 1; l < linea; ++l) i = ini.find("\r\n", i) + 2;
  const std::string l = ini.substr(i, ini.find("\r\n", i) - i);
  std::size_t a = 0;
  for (int c = 1; c < campo; ++c) a = l.find(',', a) + 1;
  return l.substr(a, l.find(',', a) - a);
}

}  // namespace

TEST(Personal, LosCambiosLleganAlFicheroAlSalir) {
  std::string g = "espera 2000\ntecla 13\nespera 500\n" + AbrePersonal + "captura personal.png\n";
  // Nombre del jugador 4: se borra y se escribe en mayúsculas.
  g += "clic " + Punto(380, 300) + "\n";  // a la derecha: el cursor al final
  for (int i = 0; i < 9; ++i) g += "tecla 8\n";
  g += "texto \"  PEPE\"\n";
  // Sonido a Desactivado; la velocidad, del mando a la izquierda del todo.
  g += "clic " + Punto(57, 417) + "\n";
  g += "mueve " + Punto(426 + 72, 40 + 50) + "\npulsa " + Punto(426 + 72, 40 + 50) + "\n";
  g += "mueve " + Punto(426 + 30, 40 + 50) + "\nmueve " + Punto(300, 90) + "\nsuelta " +
       Punto(300, 90) + "\n";
  g += "espera 300\ncaptura cambiada.png\n" + AbreNormas;
  // "+" sostenido un segundo y "Turno de salida" una vez.
  g += "mueve " + Punto(252 + 94, 362 + 37) + "\npulsa " + Punto(252 + 94, 362 + 37) +
       "\nespera 1000\nsuelta " + Punto(252 + 94, 362 + 37) + "\n";
  g += "clic " + Punto(365 + 5, 128 + 18) + "\nespera 300\ncaptura normas.png\n";
  g += SalePuerta + SalePuerta + "captura mesa.png\nclic 771 29\nespera 2000\n";
  const Ejecucion r = EjecutaGuion("personal_cambios", g, "800x600");
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  const std::string ini = r.Lee("ZELOR31.INI");
  EXPECT_EQ(Campo(ini, 1, 4), "\"Pepe\"") << ini;
  EXPECT_EQ(Campo(ini, 1, 12), "2") << "Sonido\n" << ini;
  EXPECT_EQ(Campo(ini, 1, 28), "2") << "Turno de salida\n" << ini;
  EXPECT_GT(std::stoi(Campo(ini, 2, 1)), 31) << "puntos de la partida\n" << ini;
  EXPECT_EQ(Campo(ini, 2, 2), "0") << "velocidad\n" << ini;
}

TEST(Personal, RepartoManualPasadoAAleatorioVuelveAEmpezar) {
  // Cuatro ordenadores a la vista, sin pausa ni sonido, reparto manual.
  const std::string ini =
      "\"Ana\",\"Luis\",\"Marta\",\"Pedro\",50,50,50,50,2,1,1,2,2,2,2,2,1,1,1,1,2,1,1,1,1,1,1,1,1\r\n"
      "30,100,#FALSE#,-1,0,0\r\n";
  std::string g = "espera 1000\ntecla 32\nespera 4000\ncaptura triangulo.png\n" + AbrePersonal +
                  AbreNormas + "clic " + Punto(92 + 5, 45 + 18) + "\nespera 300\n" +
                  "captura aleatorio.png\n" + SalePuerta + SalePuerta +
                  "espera 1000\ncaptura repartida.png\nvuelca estado.json\n";
  const Ejecucion r = EjecutaGuion("personal_reparto", g, "800x600", ini);
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  const std::string estado = r.Lee("estado.json");
  // Repartidas al azar las 28 fichas, la mano espera al aviso de quién sale.
  EXPECT_NE(estado.find("\"NumFichas\":[7,7,7,7]"), std::string::npos) << estado;
  EXPECT_NE(estado.find("\"Tex_Titulo\":\"Comienza la Partida\""), std::string::npos) << estado;
  EXPECT_NE(estado.find("\"NumMano\":1"), std::string::npos) << estado;
  // El guion acaba como si el sistema cerrara la mesa, que graba como la
  // puerta: el reparto aleatorio ya está en el fichero.
  EXPECT_EQ(Campo(r.Lee("ZELOR31.INI"), 1, 21), "1");
}

// Sin pausa entre jugadas, el botón de la persona ya espera cuando se abre
// la ventana: al salir lleva el nombre que se acaba de escribir.
TEST(Personal, ElBotonQueEsperaLlevaElNombreNuevo) {
  const std::string persona =
      "\"Ana\",\"Bartolome\",\"Maximiliano\",\"Dolores\",50,50,50,50,2,1,1,2,1,1,1,2,1,1,1,2,"
      "1,1,1,1,1,1,1,1,1\r\n30,100,#FALSE#,-1,0,0\r\n";
  std::string g = "espera 2148\ntecla 32\nespera 3000\ntecla 13\nespera 1000\nvuelca antes.json\n" +
                  AbrePersonal + "clic " + Punto(380, 300) + "\n";
  for (int i = 0; i < 9; ++i) g += "tecla 8\n";
  g += "texto \"PEPE\"\n" + SalePuerta + "vuelca despues.json\ncaptura boton.png\n";
  const Ejecucion r = EjecutaGuion("personal_nombre_boton", g, "800x600", persona);
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  const std::string antes = r.Lee("antes.json"), despues = r.Lee("despues.json");
  ASSERT_NE(antes.find("\"EsperaContinuar\":true,\"TextoContinuar\":\"Dolores\""),
            std::string::npos)
      << antes;
  EXPECT_NE(despues.find("\"EsperaContinuar\":true,\"TextoContinuar\":\"Pepe\""),
            std::string::npos)
      << despues;
}

// La tecla de ayuda: en la mesa, el contenido; en la ventana, el tema del
// control que tiene el foco (pulsado o alcanzado con el tabulador).
TEST(Personal, LaTeclaDeAyudaAbreElTemaDelFoco) {
  std::string g = "espera 1000\ntecla F1\nespera 300\nvuelca mesa.json\ntecla 27\nespera 300\n" +
                  AbrePersonal + "tecla F1\nespera 300\nvuelca nombre.json\ntecla 27\n" +
                  "clic " + Punto(52 + 100, 98 + 25) + "\ntecla F1\nespera 300\n" +
                  "vuelca puestas.json\ncaptura puestas.png\ntecla 27\n" + AbreNormas +
                  "tecla F1\nespera 300\nvuelca normas.json\ntecla 27\ntecla 9\ntecla 9\n" +
                  "tecla F1\nespera 300\nvuelca tab.json\ntecla 27\nespera 300\n" + SalePuerta +
                  SalePuerta + "vuelca fin.json\n";
  const Ejecucion r = EjecutaGuion("personal_tecla_ayuda", g, "800x600",
                                   AjustesOrdenador(1, "2,2,2,2"));
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  struct Caso {
    const char* volcado;
    int tema;
  };
  for (const Caso& c : {Caso{"mesa", 0}, Caso{"nombre", 1510}, Caso{"puestas", 1241},
                        Caso{"normas", 1600}, Caso{"tab", 1620}, Caso{"fin", -1}}) {
    SCOPED_TRACE(c.volcado);
    EXPECT_NE(r.Lee(std::string(c.volcado) + ".json").find("\"Ayuda\":" + std::to_string(c.tema) + ","),
              std::string::npos);
  }
}

// El panel del juego limpio: cada silla y el tutor eligen su jugador
// automático, y al salir de la ventana va a ZELOR31.OPC, que ZELOR31.INI no
// cambia.
TEST(Personal, ElJuegoLimpioVaASuFichero) {
  std::string g = "espera 2000\ntecla 13\nespera 500\n" + AbrePersonal;
  g += "clic " + Punto(427 + 40, 118 + 12) + "\nespera 300\ncaptura limpio.png\n";
  // La silla 3 (abajo a la izquierda del panel) y el tutor, a juega limpio.
  g += "clic " + Punto(92 + 15, 90 + 24) + "\nespera 300\n";
  g += "clic " + Punto(92 + 15, 180 + 24) + "\nespera 300\ncaptura limpio_cambiado.png\n";
  g += SalePuerta + SalePuerta + "clic 771 29\nespera 2000\n";
  const Ejecucion r = EjecutaGuion("personal_limpio", g, "800x600");
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  const std::string opc = r.Lee("ZELOR31.OPC");
  EXPECT_NE(opc.find("ClaseJugador3=2\n"), std::string::npos) << opc;
  EXPECT_NE(opc.find("ClaseJugador1=1\n"), std::string::npos) << opc;
  EXPECT_NE(opc.find("ClaseTutor=2\n"), std::string::npos) << opc;
  const std::string ini = r.Lee("ZELOR31.INI");
  EXPECT_EQ(ini.find("Clase"), std::string::npos) << ini;
}
