// Ningún ratón, tecla ni momento rompe una regla, duplica una ficha o
// enseña una mano oculta: las sesiones que lo conseguían con un uso corriente
// del ratón, con el programa entero bajo un guion.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "mesa_guion.h"

namespace {

// Lo que no cuadra en la partida volcada en una espera de jugada (aplicadas
// las jugadas 1 .. NumJugada - 1): cada ficha una vez, en una mano o en la
// mesa por una jugada de su dueño, y NumFichas igual a las que quedan.
std::string Incoherencias(const std::string& json) {
  int f[5][8][3] = {};
  const std::string fichas = Valor(json, "Fichas");
  std::size_t i = 0;
  for (int p = 1; p <= 4; ++p)
    for (int s = 1; s <= 7; ++s) {
      i = fichas.find('[', i + 1);
      while (i != std::string::npos && fichas[i + 1] == '[') ++i;
      if (i == std::string::npos ||
          std::sscanf(fichas.c_str() + i, "[%d,%d,%d]", &f[p][s][0], &f[p][s][1], &f[p][s][2]) != 3)
        return "volcado sin manos";
    }
  struct Puesta {
    int jugador, a, b;
  };
  std::vector<Puesta> puestas;
  const std::string jugadas = Valor(json, "Jugadas");
  const int aplicadas = Num(json, "NumJugada") - 1;
  i = 0;
  for (int n = 1; n <= aplicadas; ++n) {
    i = jugadas.find('[', i + 1);
    int j = 0, a = 0, b = 0, lado = 0;
    if (i == std::string::npos || std::sscanf(jugadas.c_str() + i, "[%d,%d,%d,%d", &j, &a, &b, &lado) != 4)
      return "volcado sin la jugada " + std::to_string(n);
    if (lado != 9) puestas.push_back({j, a, b});
  }
  int num[5] = {};
  std::sscanf(Valor(json, "NumFichas").c_str(), "[%d,%d,%d,%d]", &num[1], &num[2], &num[3], &num[4]);
  std::string r;
  std::set<int> vistas;
  for (int p = 1; p <= 4; ++p) {
    int enMano = 0;
    for (int s = 1; s <= 7; ++s) {
      const int a = f[p][s][0], b = f[p][s][1];
      const std::string t = std::to_string(a) + "-" + std::to_string(b);
      if (!vistas.insert(std::max(a, b) * 10 + std::min(a, b)).second) r += " " + t + " repetida;";
      bool enMesa = false;
      for (const Puesta& q : puestas)
        enMesa |= q.jugador == p && ((q.a == a && q.b == b) || (q.a == b && q.b == a));
      if (f[p][s][2] == 0) ++enMano;
      if (f[p][s][2] == 0 && enMesa) r += " " + t + " en la mesa y sin poner en la mano;";
      if (f[p][s][2] == 1 && !enMesa) r += " " + t + " puesta sin jugada;";
    }
    if (num[p] != enMano)
      r += " jugador " + std::to_string(p) + ": " + std::to_string(enMano) +
           " en la mano y NumFichas " + std::to_string(num[p]) + ";";
  }
  if (vistas.size() != 28) r += " no están las 28 fichas;";
  return r;
}

// Nada de la persona queda entre manos: ni arrastre ni modo ni la ficha que
// viaja con el puntero.
void SinNadaEntreManos(const std::string& json) {
  EXPECT_EQ(Valor(json, "ArrastreOrden"), "false");
  EXPECT_EQ(Valor(json, "ModoOrdenar"), "false");
  EXPECT_EQ(Valor(json, "ModoGirar"), "false");
  EXPECT_NE(Control(json, "Pic_Mover").find("\"visible\":false"), std::string::npos)
      << Control(json, "Pic_Mover");
}

// Mano de la persona con Inicio(2148): 2-1, 1-0, 4-2, 6-5, 6-3, 6-0, 6-6; en
// su segundo turno (jugada 5) los extremos son 4 y 5.
const std::string Ordenar = Clic(CentroHueco(1), 561, 2);

}  // namespace

TEST(Integridad, LaFichaEsLaDelClic) {
  // Clic en el 6-6, salida obligada, y el ratón sigue en la misma tanda de
  // eventos: a otra ficha o a un hueco entre fichas.
  struct Caso {
    const char* nombre;
    int x;
  };
  const Caso casos[] = {{"a otra ficha", CentroHueco(1)}, {"a un hueco", CentroHueco(1) + 22}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string x7 = std::to_string(CentroHueco(7));
    const std::string g = Inicio(2148) + "mueve " + x7 + " 561\nespera 200\nclic " + x7 +
                          " 561\nmueve " + std::to_string(c.x) + " 561\nespera 1000\n" +
                          "vuelca tras.json\n";
    Sesion s(std::string("clic_") + c.nombre, g, Persona);
    ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
    const std::string t = s.V("tras");
    ASSERT_EQ(Num(t, "JugadorActual"), 4) << "la persona espera su segundo turno";
    EXPECT_EQ(Valor(t, "Jugadas").rfind("[[4,6,6,1,", 0), 0u) << Valor(t, "Jugadas");
    EXPECT_EQ(Incoherencias(t), "");
  }
}

TEST(Integridad, LoQueAcabaLaEsperaSueltaElArrastre) {
  // Arrastrando la 4-2, que casa, una tecla acaba la espera; la suelta llega
  // después, ya en otra jugada.
  const std::string g = Inicio(2148) + Ficha(7) + Ordenar + "pulsa " +
                        std::to_string(CentroHueco(3)) + " 561 1\nespera 100\nmueve 420 570\n"
                        "espera 100\nvuelca arrastre.json\ntecla 13\nespera 1500\nvuelca tecla.json\n"
                        "suelta 460 570 1\nespera 300\nvuelca suelta.json\n";
  Sesion s("arrastre_tecla", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  ASSERT_EQ(Valor(s.V("arrastre"), "ArrastreOrden"), "true");
  for (const char* v : {"tecla", "suelta"}) {
    SCOPED_TRACE(v);
    const std::string j = s.V(v);
    ASSERT_EQ(Num(j, "JugadorActual"), 4) << "la persona espera su tercer turno";
    ASSERT_EQ(Num(j, "NumJugada"), 9);
    EXPECT_EQ(Incoherencias(j), "");
    SinNadaEntreManos(j);
  }
  // La persona no pasó con una ficha que casaba: jugó la 4-2 o la 6-5.
  const std::string jugadas = Valor(s.V("tecla"), "Jugadas");
  EXPECT_TRUE(jugadas.find("[4,4,2,") != std::string::npos ||
              jugadas.find("[4,5,6,") != std::string::npos)
      << jugadas;
}

TEST(Integridad, LaPulsacionTardiaNoTocaLaManoDeOtro) {
  // En modo ordenar la persona acaba con una tecla; una pulsación sobre la
  // mano del jugador 1 llega mientras se juega su ficha, y el jugador 1 es el
  // siguiente.
  const std::string g = Inicio(2148) + Ficha(7) + "espera 8000\nvuelca antes.json\nespera 1000\n" + Ordenar +
                        "vuelca ordenar.json\ntecla 13\nespera 50\n"
                        "pulsa 20 184 1\nespera 20\nmueve 20 300\nespera 20\nvuelca tarde.json\n"
                        "captura tarde.png\nsuelta 20 300 1\nespera 1500\nvuelca luego.json\n";
  // A velocidad 50 la jugada de la persona dura: la pulsación llega en ella.
  std::string ini = Persona;
  ini.replace(ini.find("30,100,"), 7, "30,50,");
  Sesion s("pulsacion_tardia", g, ini);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  ASSERT_EQ(Num(s.V("antes"), "NumJugada"), 5) << "la persona tiene su segundo turno";
  ASSERT_EQ(Valor(s.V("ordenar"), "ModoOrdenar"), "true");
  SinNadaEntreManos(s.V("tarde"));
  const std::string l = s.V("luego");
  ASSERT_EQ(Num(l, "JugadorActual"), 4);
  EXPECT_EQ(Incoherencias(l), "");
  SinNadaEntreManos(l);
}

TEST(Integridad, LaGrabadoraAcabaLosModos) {
  // Modo ordenar en la espera de la persona; la grabadora se enciende y
  // retrocede al turno del jugador 3, cuya mano está oculta.
  const std::string g = Inicio(2148) + Ficha(7) + Ordenar + "vuelca ordenar.json\n" + Encendido +
                        "vuelca on.json\n" +
                        Atras + "pulsa 785 184 1\nespera 100\nmueve 785 300\nespera 100\n"
                        "vuelca arrastre.json\ncaptura arrastre.png\nsuelta 785 300 1\n"
                        "espera 300\n" + Encendido + "vuelca off.json\n";
  Sesion s("grabadora_modos", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string on = s.V("on"), a = s.V("arrastre");
  ASSERT_EQ(Valor(s.V("ordenar"), "ModoOrdenar"), "true");
  ASSERT_EQ(Valor(on, "ListaGrabadoraVisible"), "true");
  SinNadaEntreManos(on);
  EXPECT_NE(Valor(on, "Puntero"), "\"ORDENAR\"") << "el puntero del modo no se queda";
  ASSERT_EQ(Num(a, "JugadorActual"), 3);
  SinNadaEntreManos(a);
  const std::string off = s.V("off");
  ASSERT_EQ(Num(off, "NumJugada"), 5);
  EXPECT_EQ(Incoherencias(off), "");
  EXPECT_EQ(Partida(off), Partida(s.V("on"))) << "apagar deja la partida como estaba";
}

TEST(Integridad, ElTutorNoCambiaLaFichaElegida) {
  // Con Inicio(2174) la persona juega la cuarta, con extremos 4 y 5, y tiene
  // 4-1, 5-2, 3-1, 3-0, 4-4, 5-4 y 0-0; el tutor aconsejaría el 4-4. Pulsa la
  // 5-4, que casa por los dos; mientras esperan las flechas se abre y se
  // cierra la personalización y se pulsa el tutor; la flecha izquierda es el
  // extremo 2, el del 5.
  const std::string Tutor = Clic(690, 23);
  const std::string g = Inicio(2174) + Ficha(6) + "vuelca flechas.json\n" +
                        "pulsa 110 24 1\nespera 500\nclic 673 495 1\nespera 500\n"
                        "vuelca cerrada.json\n" + Tutor + "espera 3000\n" + FlechaIzq +
                        "vuelca puesta.json\n";
  Sesion s("tutor_flechas", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string f = s.V("flechas");
  ASSERT_EQ(Valor(f, "EsperaLado"), "true");
  ASSERT_EQ(Num(f, "NumJugada"), 4);
  const std::string c = s.V("cerrada");
  EXPECT_EQ(Valor(c, "EsperaLado"), "true");
  EXPECT_NE(Control(c, "Pic_Boton(4)").find("\"cursor\":\"3\""), std::string::npos)
      << "sin tutor con la ficha elegida";
  // La jugada 4 es la 5-4 en el extremo 2, que queda en 4.
  const std::string p = s.V("puesta");
  EXPECT_NE(Valor(p, "Jugadas").find("[4,5,4,2,"), std::string::npos) << Valor(p, "Jugadas");
  EXPECT_EQ(Incoherencias(p), "");
}

TEST(Integridad, SoltarEnOrdenarDejaElPunteroDelModo) {
  const std::string g = Inicio(2148) + Ficha(7) + Ordenar + "pulsa " +
                        std::to_string(CentroHueco(1)) + " 561 1\nespera 100\nmueve 400 570\n"
                        "espera 100\nsuelta 400 570 1\nespera 300\nvuelca suelta.json\n";
  Sesion s("ordenar_puntero", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  EXPECT_EQ(Valor(s.V("suelta"), "Puntero"), "\"ORDENAR\"");
}

TEST(Integridad, SinTutorEnElRepartoDeUnaPartidaNueva) {
  // Con sonido y velocidad 50: la partida nueva se pide en el turno de la
  // persona, con el tutor disponible; el reparto atiende eventos en sus
  // sonidos, y en uno de ellos llega la pulsación del tutor.
  const std::string ini =
      "\"Ana\",\"Bartolome\",\"Maximiliano\",\"Dolores\",50,50,50,50,2,1,1,1,1,1,1,2,1,1,1,2,"
      "1,1,1,1,1,1,1,1,1\r\n30,50,#FALSE#,-1,0,0\r\n";
  const std::string g = "espera 2000\ntecla 32\nespera 6000\ntecla 13\nespera 12000\n"
                        "vuelca turno.json\n" + Clic(30, 29) +
                        "tecla 13\nespera 3400\nvuelca reparto.json\n" + Clic(690, 23) +
                        "espera 5000\nvuelca despues.json\n";
  Sesion s("tutor_reparto", g, ini);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string t = s.V("turno"), r = s.V("reparto");
  ASSERT_EQ(Num(t, "JugadorActual"), 4) << t;
  ASSERT_NE(Control(t, "Pic_Boton(4)").find("MANOINDICE"), std::string::npos);
  ASSERT_EQ(Valor(r, "ManoEnCurso"), "false") << "la foto cae en el reparto";
  EXPECT_NE(Control(r, "Pic_Boton(4)").find("\"cursor\":\"3\""), std::string::npos);
  EXPECT_EQ(Valor(s.V("despues"), "PeticionTutor"), "false");
}

namespace {

// La persona en el asiento 4 con sonido: cada sonido atiende eventos, y lo
// que llega dentro de uno cae a mitad de lo que lo hizo sonar. reparto: 1
// aleatorio, 2 a mano; pausa: 1 con pausa entre jugadas, 2 sin ella.
std::string ConSonido(int reparto, int pausa) {
  return "\"Ana\",\"Bartolome\",\"Maximiliano\",\"Dolores\",50,50,50,50," + std::to_string(pausa) +
         ",1,1,1,1,1,1,2,1,1,1,2," + std::to_string(reparto) +
         ",1,1,1,1,1,1,1,1\r\n30,100,#FALSE#,-1,0,0\r\n";
}

}  // namespace

TEST(Integridad, LosPasosDeLaGrabadoraNoSeAnidan) {
  // Con la pausa entre jugadas, doce teclas llevan a la espera de la jugada
  // 13; la grabadora vuelve tres jugadas y, mientras la ficha de un paso
  // adelante viaja (y suena), llega el clic de un paso atrás.
  const std::string g = Inicio(2148) + Teclas(12) + "vuelca antes.json\n" + Encendido + Atras +
                        Atras + Atras + "clic 778 555 1\nespera 3\nclic 756 555 1\nespera 2000\n" +
                        "vuelca pasos.json\n" + Encendido + "espera 3000\nvuelca apagada.json\n";
  Sesion s("grabadora_anidada", g, ConSonido(1, 1));
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  ASSERT_EQ(Num(s.V("antes"), "NumJugada"), 13);
  const std::string p = s.V("pasos"), a = s.V("apagada");
  EXPECT_EQ(Num(p, "NumJugada"), 11) << "el paso atrás de dentro no cuenta";
  EXPECT_EQ(Incoherencias(p), "");
  EXPECT_EQ(Num(a, "NumJugada"), 13);
  EXPECT_EQ(Incoherencias(a), "");
  EXPECT_EQ(Partida(a), Partida(s.V("antes"))) << "apagar deja la partida como estaba";
}

TEST(Integridad, LaPartidaNuevaNoHeredaLaRevision) {
  // Cancelar en el resultado abre la revisión; apagar la grabadora al final
  // la cierra y, en la misma tanda, se pide una partida nueva.
  const std::string g = ManoEntera() + Cancelar + "vuelca revision.json\n" +
                        "clic 767 536 1\nclic 30 29 1\nespera 500\ntecla 13\nespera 3000\n"
                        "tecla 13\nespera 1000\nvuelca nueva.json\n";
  Sesion s("nueva_tras_revision", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  ASSERT_EQ(Valor(s.V("revision"), "RevisionFinal"), "true");
  const std::string n = s.V("nueva");
  EXPECT_EQ(Num(n, "NumMano"), 1);
  EXPECT_EQ(Valor(n, "RevisionFinal"), "false");
  EXPECT_EQ(Valor(n, "ManoEnCurso"), "true");
}

TEST(Integridad, LaFichaDelTrianguloEsLaPulsada) {
  // Reparto a mano con sonido: se pulsa el 0-0 y el puntero pasa, en la
  // misma tanda, a un hueco del triángulo; luego lleva la ficha a la mano 1.
  const std::string g = "espera 2000\ntecla 32\nespera 3000\npulsa 283 130 1\nmueve 303 130\n"
                        "espera 50\nmueve 20 300\nespera 50\nsuelta 20 300 1\nespera 300\n"
                        "vuelca repartida.json\n";
  Sesion s("triangulo_pulsado", g, ConSonido(2, 2));
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string r = s.V("repartida");
  ASSERT_EQ(Valor(r, "RepartoManual"), "true");
  EXPECT_EQ(Valor(r, "NumFichas"), "[1,0,0,0]");
  EXPECT_EQ(Valor(r, "Fichas").rfind("[[[0,0,0],", 0), 0u) << Valor(r, "Fichas");
  EXPECT_EQ(Valor(r, "Rejilla").rfind("[\"0\",\"11\",", 0), 0u) << Valor(r, "Rejilla");
}
