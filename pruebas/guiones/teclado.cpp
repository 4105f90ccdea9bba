// La mesa sin ratón: una partida entera con el teclado (reparto a mano,
// fichas, extremos, pases y mensajes), las marcas que se ven y lo que se
// dice en voz alta, frase a frase.
#include <cstdlib>
#include <string>
#include <vector>

#include "plataforma/plataforma.h"
// Tras la plataforma: sus órdenes llaman Control a un trozo del volcado.
#include "mesa_guion.h"

namespace {

// Persona abajo, reparto a mano, partida a 1 punto (acaba con la mano).
const std::string RepartoAMano =
    "\"Ana\",\"Bartolome\",\"Maximiliano\",\"Dolores\",50,50,50,50,2,1,1,2,1,1,1,2,1,1,1,2,2,1,"
    "1,1,1,1,1,1,1\r\n1,100,#FALSE#,-1,0,0\r\n";

std::string Tecla(const std::string& t, int ms = 100) {
  return "tecla " + t + "\nespera " + std::to_string(ms) + "\n";
}

// Las 28 fichas en el orden del triángulo (0-0, 1-0, 1-1, 2-0...), cada una a
// su mano: RePág lleva la marca a la siguiente mano (la llena también) y
// AvPág da la ficha elegida, que pasa a la primera que quede. Una mano llena
// cede la marca a la siguiente con sitio. 'tras' va después de las 'pausa'
// primeras.
std::string Reparte(const std::vector<int>& manos, std::size_t pausa = 0,
                    const std::string& tras = {}) {
  int n[5] = {}, m = 1;
  std::string g;
  auto conSitio = [&](int desde) {
    for (int k = 0; k < 4; ++k)
      if (const int p = (desde - 1 + k) % 4 + 1; n[p] < 7) return p;
    return desde;
  };
  for (std::size_t i = 0; i < manos.size(); ++i) {
    const int p = manos[i];
    if (i == pausa && i > 0) g += tras;
    while (m != p) {
      g += Tecla("RePag");
      m = m % 4 + 1;
    }
    g += Tecla("AvPag");
    if (++n[p] == 7) m = conSitio(m);
  }
  return g;
}

// Una jugada de la persona: la ficha k-ésima de las que le quedan (Inicio y
// k veces Derecha) y Arriba para ponerla.
std::string Pone(int k, const std::string& trasInicio = {}, const std::string& antes = {}) {
  std::string g = Tecla("Inicio") + trasInicio;
  for (int i = 0; i < k; ++i) g += Tecla("Derecha");
  return g + antes + Tecla("Arriba", 1500);
}
const std::string Intro = Tecla("13", 1500), Pasa = Tecla("Abajo", 1500);

// En marcha con la voz (LecturaVoz) y, si se pide, sin servicio de voz.
Ejecucion Juega(const std::string& nombre, const std::string& guion, bool sinVoz = false) {
  const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / nombre;
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "ZELOR31.OPC") << "LecturaVoz=1\n";
  if (sinVoz) setenv("ZELORINA_VOZ", "ninguna", 1);
  Ejecucion r = EjecutaGuionEn(dir, guion, "800x600", RepartoAMano);
  unsetenv("ZELORINA_VOZ");
  return r;
}

std::vector<std::string> Frases(const Ejecucion& r, const std::string& fichero) {
  std::vector<std::string> v;
  std::istringstream s(r.Lee(fichero));
  for (std::string l; std::getline(s, l);) v.push_back(l);
  return v;
}

// Desde la primera frase que empieza por 'desde'.
std::vector<std::string> Desde(const std::vector<std::string>& v, const std::string& desde) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].rfind(desde, 0) == 0) return {v.begin() + static_cast<long>(i), v.end()};
  return {};
}

// Píxeles amarillos de la marca (255, 214, 0) en un rectángulo de la captura.
int Amarillos(const Superficie& s, int x, int y, int w, int h) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += s.Pixel(i, j) == ColorRGB(255, 214, 0);
  return n;
}

Superficie Captura(const Ejecucion& r, const std::string& f) {
  Superficie s;
  EXPECT_TRUE(s.CargaPngFichero((r.dir / f).string())) << f;
  return s;
}

// El reparto de la partida del dominó y sus jugadas.
const std::vector<int> RepartoDomino = {1, 3, 2, 3, 1, 1, 2, 4, 3, 3, 4, 4, 1, 1,
                                        4, 1, 2, 3, 2, 4, 3, 3, 2, 1, 2, 4, 2, 4};

// 'alEmpezar' va antes de la partida sin mover la hora de lo demás: el
// azar de la partida sale del reloj.
std::string PartidaDomino(const std::string& alEmpezar = {}) {
  // Antes del reparto de verdad, las flechas por el triángulo y una ficha que
  // va y vuelve (Supr), con la marca a la vista.
  std::string g = "espera 243\n" + alEmpezar + "espera 1800\n" + Tecla("32", 900) +
                  Tecla("Derecha") + Tecla("Abajo") + Tecla("Derecha") + Tecla("AvPag") +
                  "captura reparto_dada.png\n" + Tecla("Supr") + Tecla("Arriba");
  g += Reparte(RepartoDomino, 9, "captura reparto.png\nvuelca reparto.json\n") + "espera 1500\n";
  // Sale con el seis doble (la séptima); antes, una que no cabe a la vista.
  g += Intro + Pone(6, "captura no_cabe.png\n", "captura sale.png\n") + Pone(4);
  // El cuatro blanco casa con los dos extremos: las flechas esperan, y la
  // izquierda del teclado elige la de la mesa.
  // La marca sigue bajo una caja de mensajes (la del «+») y tras cerrarla.
  g += Tecla("Fin") + Tecla("43", 500) + "captura caja.png\n" + Tecla("13", 500) +
       "captura tras_caja.png\n";
  g += Pone(1) + "captura flechas.png\nvuelca flechas.json\n" + Tecla("Izquierda", 1500);
  // Sin ficha que poner: F5 dice la mano, F2 pide consejo (el pase), F3 abre
  // el marcador, AvPág su histórico y F3 cierra uno y otro; luego pasa.
  g += Pone(0) + Pone(0) + "vuelca pase.json\ncaptura pase.png\n" + Tecla("F5") + Tecla("F2", 1500) +
       Tecla("F3", 500) + "vuelca marcador.json\n" + Tecla("AvPag", 500) + "vuelca historico.json\n" +
       Tecla("F3", 500) + Tecla("F3", 500) + "vuelca cerrados.json\n" + Pasa + Pasa;
  // Final de la mano, Continuar, final de la partida y el histórico.
  g += Intro + Intro + Intro + Intro + "vuelca final.json\ndichos dichos.txt\n";
  return g;
}

bool SinRaton(const std::string& guion) {
  for (const char* o : {"mueve", "pulsa", "suelta", "clic", "dobleclic", "rueda"})
    if (guion.find(std::string("\n") + o + " ") != std::string::npos || guion.rfind(o, 0) == 0)
      return false;
  return true;
}

TEST(Teclado, PartidaEnteraSinRaton) {
  const std::string g = PartidaDomino();
  ASSERT_TRUE(SinRaton(g));
  const Ejecucion r = Juega("teclado_partida", g);
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");

  // El reparto: la 1-1 dada y devuelta, y las nueve primeras en sus manos.
  const std::string rep = r.Lee("reparto.json");
  EXPECT_EQ(Valor(rep, "NumFichas"), "[3,2,3,1]");
  EXPECT_EQ(Valor(rep, "Rejilla"), "[\"0\",\"00\",\"000\",\"0001\",\"11111\",\"111111\",\"1111111\"]");
  EXPECT_EQ(Num(rep, "ManoTeclado"), 3);
  // Las flechas esperan con la ficha tomada (4-0, el hueco 2) fuera de su fila.
  const std::string f = r.Lee("flechas.json");
  EXPECT_EQ(Valor(f, "EsperaLado"), "true");
  EXPECT_EQ(Num(f, "FichaPulsada"), 2) << f;
  // Pasa dos veces sin ficha, y la partida termina con el dominó de Ana.
  const std::string fin = r.Lee("final.json");
  EXPECT_EQ(Valor(fin, "PartidaPendiente"), "false");
  const std::string jugadas = Valor(r.Lee("pase.json"), "Jugadas");
  EXPECT_NE(jugadas.find("[4,0,4,2,"), std::string::npos) << "el cuatro blanco, por la izquierda: " << jugadas;
  EXPECT_EQ(Valor(fin, "TotalPareja2"), "6");
  EXPECT_EQ(Valor(r.Lee("marcador.json"), "Modal"), "\"MARCADOR\"");
  EXPECT_EQ(Valor(r.Lee("historico.json"), "Modal"), "\"Historic\"");
  EXPECT_EQ(Valor(r.Lee("cerrados.json"), "Modal"), "\"\"");

  // La marca se ve donde debe: en la celda elegida y en la mano que recibe,
  // sobre la ficha elegida (que cabe o no) y sobre la que espera a las
  // flechas, levantada de su fila.
  const Superficie dada = Captura(r, "reparto_dada.png"), sale = Captura(r, "sale.png"),
                   noCabe = Captura(r, "no_cabe.png"), flechas = Captura(r, "flechas.png");
  const int x7 = 246 + 44 * 6 + 4, x1 = 246 + 4, x2 = 246 + 44 + 4;
  EXPECT_GT(Amarillos(dada, 0, 150, 50, 300), 300) << "la mano de Ana recibe";
  EXPECT_GT(Amarillos(sale, x7 - 4, 519, 48, 81), 300);
  EXPECT_EQ(Amarillos(sale, x1 - 4, 519, 48, 81), 0);
  EXPECT_GT(Amarillos(noCabe, x1 - 4, 519, 48, 81), 300);
  EXPECT_GT(Amarillos(flechas, x2 - 4, 509, 48, 30), 100) << "la marca sube con la ficha";
  // Con la caja encima y después, en la última ficha (la del hueco 6).
  const int x5 = 246 + 44 * 5 + 4;
  for (const char* c : {"caja.png", "tras_caja.png"})
    EXPECT_GT(Amarillos(Captura(r, c), x5 - 4, 519, 48, 81), 300) << c;
  // La señal de encima: un círculo verde si cabe, un cuadro rojo si no.
  EXPECT_EQ(sale.Pixel(x7 + 20, 503), ColorRGB(30, 150, 50)) << std::hex << sale.Pixel(x7 + 20, 503);
  EXPECT_EQ(noCabe.Pixel(x1 + 20, 503), ColorRGB(200, 24, 24)) << std::hex << noCabe.Pixel(x1 + 20, 503);

  // Lo que se dijo: las flechas del triángulo, la ficha que va y vuelve y,
  // de la partida, cada turno, jugada, pase, caja y el tanteo.
  const std::vector<std::string> dichos = Frases(r, "dichos.txt");
  ASSERT_GE(dichos.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(dichos.begin(), dichos.begin() + 6),
            (std::vector<std::string>{"Blanco doble", "Uno blanco", "Uno doble", "El uno doble para Ana",
                                      "Uno doble", "Blanco doble"}));
  const std::vector<std::string> partida = {
      "Comienza la Partida. Sale el jugador que tiene el seis doble. Sale Dolores. Botón Salir",
      "Le toca a Dolores",
      "Tres uno, no cabe",
      "Cuatro blanco, no cabe",
      "Cuatro uno, no cabe",
      "Cuatro doble, no cabe",
      "Cinco cuatro, no cabe",
      "Seis cuatro, no cabe",
      "Seis doble, cabe",
      "Dolores sale con el seis doble",
      "Ana pone el seis dos a la izquierda",
      "Bartolome pone el seis cinco a la derecha",
      "Maximilia pone el cinco doble a la derecha",
      "Le toca a Dolores",
      "Tres uno, no cabe",
      "Cuatro blanco, no cabe",
      "Cuatro uno, no cabe",
      "Cuatro doble, no cabe",
      "Cinco cuatro, cabe",
      "Dolores pone el cinco cuatro a la derecha",
      "Ana pone el dos doble a la izquierda",
      "Bartolome pasa",
      "Maximilia pone el dos blanco a la izquierda",
      "Le toca a Dolores",
      "Seis cuatro, cabe",
      "Totalizador de tantos y fichas no puestas. Suma de tantos puestos en la mesa: 56. Suma de tantos que quedan por poner: 112. Fichas pendientes de colocar: 0/ 0, 1/ 0, 1/ 1, 2/ 1, 3/ 0, 3/ 1, 3/ 2, 3/ 3, 4/ 0, 4/ 1, 4/ 2, 4/ 3, 4/ 4, 5/ 0, 5/ 1, 5/ 2, 5/ 3, 6/ 0, 6/ 1, 6/ 3, 6/ 4. Botón Salir",
      "Tres uno, no cabe",
      "Cuatro blanco, cabe",
      "Cabe por los dos lados: flecha derecha o izquierda",
      "Dolores pone el cuatro blanco a la izquierda",
      "Ana pone el cuatro dos a la izquierda",
      "Bartolome pasa",
      "Maximilia pone el tres dos a la izquierda",
      "Le toca a Dolores",
      "Tres uno, cabe",
      "Dolores pone el tres uno a la izquierda",
      "Ana pone el dos uno a la izquierda",
      "Bartolome pasa",
      "Maximilia pone el cinco dos a la izquierda",
      "Le toca a Dolores",
      "Cuatro uno, cabe",
      "Dolores pone el cuatro uno a la derecha",
      "Ana pone el cinco blanco a la izquierda",
      "Bartolome pone el uno doble a la derecha",
      "Maximilia pone el uno blanco a la derecha",
      "Le toca a Dolores",
      "Sus fichas: cuatro doble y seis cuatro. En la mesa, el blanco por los dos lados. No cabe ninguna",
      "El tutor pasaría",
      "Dolores pasa",
      "Ana pone el blanco doble a la derecha",
      "Bartolome pone el tres blanco a la derecha",
      "Maximilia pone el tres doble a la derecha",
      "Le toca a Dolores",
      "Dolores pasa",
      "Ana pone el cuatro tres a la derecha",
      "Dominó de Ana",
      "Final de la Mano. Puntos: 54, Decenas: 6. Han ganado la mano Ana y Maximilia. (Pulse el botón Cancelar si desea retroceder). Botones Aceptar y Cancelar",
      "Tanteo: Bartolome y Dolores 0, Ana y Maximilia 6",
      "Final de Partida. Han ganado la partida Ana y Maximilia. Botón Salir",
      "Histórico de partidas jugadas. ¿Se actualiza el Histórico de partidas? Botones Aceptar y Cancelar"};
  EXPECT_EQ(Desde(dichos, "Comienza la Partida"), partida);
}

// Una mano que se cierra, con pases de todos: lo que se dice de principio a
// fin.
TEST(Teclado, ManoCerradaDicha) {
  const std::vector<int> reparto = {4, 2, 2, 2, 2, 2, 4, 4, 3, 1, 2, 1, 1, 1,
                                    2, 1, 3, 3, 4, 1, 1, 3, 3, 4, 4, 4, 3, 3};
  const std::string g = "espera 2043\n" + Tecla("32", 1500) + Reparte(reparto) + "espera 1500\n" +
                        Intro + Pone(4) + Pone(3) + Pasa + Pasa + Pone(3) + Pone(1) + Pasa + Intro +
                        Intro + Intro + Intro + Intro + "vuelca final.json\ndichos dichos.txt\n";
  ASSERT_TRUE(SinRaton(g));
  const Ejecucion r = Juega("teclado_cierre", g);
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  EXPECT_EQ(Valor(r.Lee("final.json"), "PartidaPendiente"), "false");
  const std::vector<std::string> partida = {
      "Comienza la Partida. Sale el jugador que tiene el seis doble. Sale Maximilia. Botón Salir",
      "Maximilia sale con el seis doble",
      "Le toca a Dolores",
      "Blanco doble, no cabe",
      "Tres blanco, no cabe",
      "Tres uno, no cabe",
      "Cinco tres, no cabe",
      "Seis dos, cabe",
      "Dolores pone el seis dos a la izquierda",
      "Ana pone el cuatro dos a la izquierda",
      "Bartolome pone el cuatro doble a la izquierda",
      "Maximilia pone el seis cinco a la derecha",
      "Le toca a Dolores",
      "Blanco doble, no cabe",
      "Tres blanco, no cabe",
      "Tres uno, no cabe",
      "Cinco tres, cabe",
      "Dolores pone el cinco tres a la derecha",
      "Ana pone el cinco cuatro a la izquierda",
      "Bartolome pasa",
      "Maximilia pone el tres dos a la derecha",
      "Le toca a Dolores",
      "Dolores pasa",
      "Ana pone el cinco doble a la izquierda",
      "Bartolome pone el dos uno a la derecha",
      "Maximilia pone el cinco uno a la derecha",
      "Le toca a Dolores",
      "Dolores pasa",
      "Ana pone el cinco blanco a la izquierda",
      "Bartolome pone el uno blanco a la izquierda",
      "Maximilia pone el seis uno a la izquierda",
      "Le toca a Dolores",
      "Blanco doble, no cabe",
      "Tres blanco, no cabe",
      "Tres uno, no cabe",
      "Seis tres, cabe",
      "Dolores pone el seis tres a la izquierda",
      "Ana pone el tres doble a la izquierda",
      "Bartolome pasa",
      "Maximilia pone el cinco dos a la derecha",
      "Le toca a Dolores",
      "Blanco doble, no cabe",
      "Tres blanco, cabe",
      "Dolores pone el tres blanco a la izquierda",
      "Ana pasa",
      "Bartolome pone el dos blanco a la izquierda",
      "Maximilia pasa",
      "Le toca a Dolores",
      "Dolores pasa",
      "Ana pasa",
      "Bartolome pone el dos doble a la derecha",
      "Mano cerrada",
      "Cierre. Bartolome y Dolores: 20. Ana y Maximilia: 18. (Pulse el botón Cancelar si desea retroceder). Botones Aceptar y Cancelar",
      "Final de la Mano. Puntos: 38, Decenas: 4. Han ganado la mano Ana y Maximilia. (Pulse el botón Cancelar si desea retroceder). Botones Aceptar y Cancelar",
      "Tanteo: Bartolome y Dolores 0, Ana y Maximilia 4",
      "Final de Partida. Han ganado la partida Ana y Maximilia. Botón Salir",
      "Histórico de partidas jugadas. ¿Se actualiza el Histórico de partidas? Botones Aceptar y Cancelar"};
  EXPECT_EQ(Desde(Frases(r, "dichos.txt"), "Comienza la Partida"), partida);
}

// Sin servicio de voz, la opción lo dice una vez al empezar y la partida es
// la misma, jugada a jugada.
TEST(Teclado, SinVozLoDiceUnaVezYNadaMasCambia) {
  const std::string g = PartidaDomino("vuelca aviso.json\ntecla 13\n");
  const Ejecucion sin = Juega("teclado_sin_voz", g, true);
  ASSERT_EQ(sin.estado, 0) << sin.Lee("salida.txt");
  const std::string aviso = sin.Lee("aviso.json");
  EXPECT_NE(aviso.find("\"Tex_Titulo\":\"Lectura en voz alta\""), std::string::npos) << aviso;
  EXPECT_TRUE(Frases(sin, "dichos.txt").empty());
  const Ejecucion con = Juega("teclado_con_voz", PartidaDomino());
  ASSERT_EQ(con.estado, 0) << con.Lee("salida.txt");
  EXPECT_EQ(Partida(sin.Lee("final.json")), Partida(con.Lee("final.json")));
  EXPECT_EQ(Valor(sin.Lee("pase.json"), "Jugadas"), Valor(con.Lee("pase.json"), "Jugadas"));
}

}  // namespace

namespace {

// En grises, como lo ve quien no distingue colores: la mano sobre una ficha
// que cabe y sobre una que no, y la marca de la ficha elegida que cabe y la
// que no. La hoja queda en capturas/teclado_gris.png para mirarla.
TEST(Teclado, EnGrisSeDistingueLoQueCabe) {
  // Segundo turno: extremos 4 y 5; el hueco 3 (4-2) casa, el 1 (2-1) no.
  const std::string g = Inicio(2148) + Ficha(7) + "mueve 356 561\nespera 200\ncaptura verde.png\n" +
                        "mueve 268 561\nespera 200\ncaptura roja.png\nmueve 400 300\nespera 200\n" +
                        Tecla("Inicio") + "captura no_cabe.png\n" + Tecla("Derecha") +
                        Tecla("Derecha") + "captura cabe.png\n";
  Sesion s("teclado_gris", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  auto gris = [](Color c) {
    const int v = (299 * ((c >> 16) & 255) + 587 * ((c >> 8) & 255) + 114 * (c & 255)) / 1000;
    return ColorRGB(v, v, v);
  };
  // Cada recorte de 100 × 110, de la fila de arriba de la mano hacia abajo.
  struct Recorte {
    const char* captura;
    int x;
  };
  const Recorte recortes[] = {{"verde.png", 306}, {"roja.png", 218}, {"no_cabe.png", 218}, {"cabe.png", 306}};
  Superficie hoja(4 * 104, 110, ColorRGB(255, 255, 255));
  Superficie grises[4];
  for (int i = 0; i < 4; ++i) {
    const Superficie c = Captura(s.r(), recortes[i].captura);
    grises[i] = Superficie(100, 110);
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < 100; ++x) grises[i].PonPixel(x, y, gris(c.Pixel(recortes[i].x + x, 490 + y)));
    hoja.Copia(i * 104, 0, 100, 110, grises[i], 0, 0);
  }
  fs::create_directories(fs::path(ZEL_BINARIOS) / "capturas");
  ASSERT_TRUE(hoja.GuardaPng((fs::path(ZEL_BINARIOS) / "capturas" / "teclado_gris.png").string()));
  // Cada par difiere en grises mucho más que lo que separa a la ficha de
  // debajo (las dos manos sobre la misma zona relativa de su ficha).
  auto distintos = [&](int a, int b, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        n += std::abs(static_cast<int>(grises[a].Pixel(x, y) & 255) -
                      static_cast<int>(grises[b].Pixel(x, y) & 255)) > 60;
    return n;
  };
  // La señal de prohibido, abajo a la derecha del puntero (su punta en 50, 71).
  EXPECT_GT(distintos(0, 1, 50 + 12, 71 + 12, 20, 20), 40) << "las manos";
  // Sobre la ficha elegida: el círculo con la marca o el cuadro con el aspa.
  EXPECT_GT(distintos(2, 3, 32, 10, 36, 18), 60) << "las señales";
}

}  // namespace

namespace {

// La ventana de personalización con el teclado (F4, tabulador y espacio):
// dice el control con el foco y su valor, y cada valor que cambia; la escala
// de la mesa va al segundo fichero de ajustes.
TEST(Teclado, PersonalizarDiceElFocoYGuardaLaEscala) {
  std::string g = "espera 500\n" + Tecla("F4", 500) + Tecla("9") + Tecla("9") + Tecla("9") +
                  Tecla("MayTab") + Tecla("32", 500);
  for (int i = 0; i < 8; ++i) g += Tecla("MayTab");
  g += Tecla("13", 500) + Tecla("9") + Tecla("9") + Tecla("32", 500) + "captura acceso.png\n" +
       Tecla("9") + Tecla("13", 500);
  for (int i = 0; i < 5; ++i) g += Tecla("9");
  g += Tecla("13", 500) + "dichos dichos.txt\n";
  const Ejecucion r = Juega("teclado_personal", g);
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  EXPECT_EQ(Frases(r, "dichos.txt"),
            (std::vector<std::string>{
                "Personalizar la aplicación. Nombre del jugador 1: Ana",
                "Nivel de juego de Ana: 5",
                "Fichas del jugador de Ana: Ocultas",
                "Tipo de juego de Ana: Automático",
                "Fichas del jugador de Ana: Ocultas",
                "Fichas del jugador de Ana: Visibles",
                "Nivel de juego de Ana: 5",
                "Nombre del jugador 1: Ana",
                "Salir, botón",
                "Ayuda de los controles, botón",
                "Normas de juego, botón",
                "Juego limpio, botón",
                "Velocidad de juego: 10",
                "Accesibilidad, botón",
                "Accesibilidad",
                "Lectura en voz alta: Activada",
                "Escala de la mesa: Automática",
                "Escala de la mesa: 1",
                "Salir de la accesibilidad, botón",
                "Accesibilidad, botón",
                "Velocidad de juego: 10",
                "Juego limpio, botón",
                "Normas de juego, botón",
                "Ayuda de los controles, botón",
                "Salir, botón",
            }));
  EXPECT_NE(r.Lee("ZELOR31.OPC").find("EscalaMesa=10\n"), std::string::npos) << r.Lee("ZELOR31.OPC");
  EXPECT_NE(r.Lee("ZELOR31.OPC").find("LecturaVoz=1\n"), std::string::npos);
}

}  // namespace

namespace {

// «Elegir en cada mano»: las flechas señalan la mano que sale (con su marca)
// y la flecha arriba la elige.
TEST(Teclado, ElSalidorSeEligeConLasFlechas) {
  const std::string eligeSalidor =
      "\"Ana\",\"Bartolome\",\"Maximiliano\",\"Dolores\",50,50,50,50,2,1,1,2,1,1,1,2,1,1,1,2,1,1,1,"
      "1,1,1,1,4,1\r\n30,100,#FALSE#,-1,0,0\r\n";
  const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / "teclado_salidor";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "ZELOR31.OPC") << "LecturaVoz=1\n";
  const std::string g = "espera 2000\n" + Tecla("32", 3000) + Tecla("Derecha") + Tecla("Derecha") +
                        "captura salidor.png\nvuelca antes.json\n" + Tecla("Arriba", 1500) +
                        "vuelca despues.json\ndichos dichos.txt\n";
  const Ejecucion r = EjecutaGuionEn(dir, g, "800x600", eligeSalidor);
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  EXPECT_EQ(Valor(r.Lee("antes.json"), "EsperaSalidor"), "true");
  EXPECT_EQ(Num(r.Lee("despues.json"), "Salidor"), 2);
  const std::vector<std::string> dichos = Frases(r, "dichos.txt");
  ASSERT_GE(dichos.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(dichos.begin(), dichos.begin() + 3),
            (std::vector<std::string>{
                "Elija el jugador que va a salir, con las flechas izquierda y derecha y la flecha arriba",
                "Sale Ana", "Sale Bartolome"}));
  // La mano de arriba, marcada.
  EXPECT_GT(Amarillos(Captura(r, "salidor.png"), 260, 0, 280, 50), 300);
}

}  // namespace
