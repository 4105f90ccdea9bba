// La persona en la mesa: fichas con el ratón, flechas, pase, modos del botón
// derecho y la grabadora, con el programa entero bajo un guion. Las jugadas
// dependen del reparto, que sale del reloj virtual: cada guion empieza la
// partida en un instante fijo.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "plataforma/plataforma.h"
// Tras la plataforma: sus órdenes llaman Control a un trozo del volcado.
#include "mesa_guion.h"

TEST(Interaccion, ManoEnteraConElRaton) {
  // Segundo turno de la persona: extremos 4 y 5; el hueco 3 (4-2) casa, el 1
  // (2-1) no, y entre los dos huecos no hay nada.
  const std::string g = Inicio(2148) + Ficha(7) + "mueve 356 561\nespera 200\nvuelca verde\n" +
                        "captura verde.png\nmueve 268 561\nespera 200\nvuelca roja\n" +
                        "captura roja.png\nmueve 290 561\nespera 200\nvuelca nada\n" +
                        "clic 290 561\nespera 500\nvuelca sinjugar\n" + Ficha(3) + Ficha(1) +
                        "vuelca flechas\ncaptura flechas.png\n" + FlechaDer + Ficha(2) + Ficha(4) +
                        Ficha(6) + Ficha(5) + "vuelca final\ncaptura final.png\n";
  std::string guion;
  for (std::size_t i = 0, f; i < g.size(); i = f + 1) {
    f = g.find('\n', i);
    std::string l = g.substr(i, f - i);
    if (l.rfind("vuelca ", 0) == 0) l += ".json";
    guion += l + "\n";
  }
  Sesion s("mano_raton", guion, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  EXPECT_EQ(Num(s.V("verde"), "ModoRaton"), 2);
  EXPECT_EQ(Num(s.V("roja"), "ModoRaton"), 3);
  EXPECT_EQ(Num(s.V("nada"), "ModoRaton"), 0);
  // El puntero que se ve (y sale en la captura) es el del estado, aunque el
  // bucle haya puesto la flecha al empezar el turno con el ratón quieto.
  EXPECT_EQ(Valor(s.V("verde"), "Puntero"), "\"MANOVERDE\"");
  EXPECT_EQ(Valor(s.V("roja"), "Puntero"), "\"MANOROJA\"");
  EXPECT_EQ(Valor(s.V("nada"), "Puntero"), "\"1\"") << "la flecha";
  EXPECT_EQ(Partida(s.V("sinjugar")), Partida(s.V("nada"))) << "un clic entre fichas no juega";
  const std::string f = s.V("flechas");
  EXPECT_EQ(Valor(f, "EsperaLado"), "true");
  EXPECT_NE(Control(f, "Ima_FlechaDer").find("\"visible\":true"), std::string::npos);
  // Mientras, la ficha elegida (hueco 1) asoma por encima de su fila; la de
  // al lado no.
  {
    Superficie antes, durante;
    ASSERT_TRUE(antes.CargaPngFichero((s.r().dir / "verde.png").string()));
    ASSERT_TRUE(durante.CargaPngFichero((s.r().dir / "flechas.png").string()));
    auto cambian = [&](int x0) {
      int n = 0;
      for (int y = 523 - 10; y < 523; ++y)
        for (int x = x0 + 4; x < x0 + 40; ++x) n += antes.Pixel(x, y) != durante.Pixel(x, y);
      return n;
    };
    EXPECT_GT(cambian(246), 200) << "hueco 1";
    EXPECT_EQ(cambian(246 + 44), 0) << "hueco 2";
  }
  const std::string fin = s.V("final");
  EXPECT_NE(fin.find("\"Tex_Titulo\":\"Final de la Mano\""), std::string::npos) << fin;
  EXPECT_EQ(Valor(fin, "NumFichas"), "[3,2,1,0]");
  // La ficha de la flecha derecha (jugada 9, la 2-1) fue al extremo 1.
  EXPECT_NE(Valor(fin, "Jugadas").find("[4,2,1,1,"), std::string::npos) << Valor(fin, "Jugadas");
}

TEST(Interaccion, SinFichaQuePonerPasaConContinuar) {
  // Con este reparto la persona no tiene ficha en su cuarto turno.
  const std::string g = Inicio(2555) + Ficha(6) + Ficha(1) + Ficha(2) + FlechaDer +
                        "vuelca antes.json\n" + Continuar + "vuelca despues.json\n";
  Sesion s("pase", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string a = s.V("antes"), d = s.V("despues");
  ASSERT_EQ(Num(a, "JugadorActual"), 4) << a;
  EXPECT_EQ(Valor(a, "EsperaContinuar"), "true");
  // La jugada de la persona es un pase: lado 9 y la mano intacta.
  const std::string jugadas = Valor(d, "Jugadas");
  EXPECT_NE(jugadas.find("[4,"), std::string::npos);
  EXPECT_EQ(Valor(a, "Fichas").substr(Valor(a, "Fichas").rfind("[[")),
            Valor(d, "Fichas").substr(Valor(d, "Fichas").rfind("[[")));
  const int n = Num(a, "NumJugada");
  std::size_t i = 1;
  for (int k = 1; k < n; ++k) i = jugadas.find("],[", i) + 2;
  EXPECT_EQ(jugadas.substr(i, 10), "[4,9,9,9,0") << jugadas;
}

TEST(Interaccion, OrdenarYVolverFichas) {
  // Mano en el segundo turno: 2-1, 1-0, 4-2, 6-5, 6-3, 6-0 y la 6-6 ya puesta.
  const std::string g =
      Inicio(2148) + Ficha(7) + Clic(268, 561, 2) + "vuelca ordenar.json\n" +
      "pulsa 268 561 1\nespera 100\nmueve 320 565\nespera 100\nmueve 400 570\nespera 100\n"
      "captura arrastre.png\nvuelca arrastre.json\nsuelta 400 570 1\nespera 300\nvuelca cambio.json\n"
      "pulsa 312 561 1\nespera 100\nmueve 315 561\nespera 100\nsuelta 315 561 1\nespera 300\n"
      "vuelca mismo.json\n" +
      Clic(312, 561, 2) + "vuelca girar.json\n" + Clic(356, 561) + "vuelca girada.json\n" +
      Clic(400, 700, 2) + "vuelca tapete.json\n" + Clic(356, 561, 2) + "vuelca normal.json\n";
  Sesion s("ordenar", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  auto mano4 = [&](const std::string& n) {
    const std::string f = Valor(s.V(n), "Fichas");
    return f.substr(f.rfind("[["), f.size() - f.rfind("[[") - 1);
  };
  EXPECT_EQ(Valor(s.V("ordenar"), "ModoOrdenar"), "true");
  EXPECT_EQ(Num(s.V("arrastre"), "ModoRaton"), 6);
  EXPECT_NE(Control(s.V("arrastre"), "Pic_Mover").find("\"visible\":true"), std::string::npos);
  EXPECT_EQ(mano4("cambio"), "[[6,5,0],[1,0,0],[4,2,0],[2,1,0],[6,3,0],[6,0,0],[6,6,1]]");
  EXPECT_EQ(mano4("mismo"), mano4("cambio")) << "soltar en su propio hueco no cambia nada";
  EXPECT_EQ(Valor(s.V("girar"), "ModoGirar"), "true");
  EXPECT_EQ(mano4("girada"), "[[6,5,0],[1,0,0],[2,4,0],[2,1,0],[6,3,0],[6,0,0],[6,6,1]]");
  EXPECT_EQ(Valor(s.V("tapete"), "ModoGirar"), "true") << "sobre el tapete no cambia el modo";
  EXPECT_EQ(Valor(s.V("normal"), "ModoGirar"), "false");
  EXPECT_EQ(Num(s.V("normal"), "ModoRaton"), 2);
}

TEST(Grabadora, DoceJugadasAtrasAdelanteYApagar) {
  const std::string g = Inicio(2148) + Teclas(12) + "vuelca antes.json\n" + Encendido +
                        "vuelca on.json\n" + Atras + Atras + "vuelca atras2.json\ncaptura atras2.png\n" +
                        Adelante + Adelante + Adelante + "vuelca presente.json\n" + Atras + Atras +
                        Atras + Encendido + "vuelca apagada.json\n" + Encendido + AtrasAuto +
                        "espera 3000\nvuelca principio.json\n" + Atras + "vuelca principio2.json\n" +
                        AdelanteAuto + "espera 600\n" + AdelanteAuto + "espera 1000\nvuelca parada.json\n";
  Sesion s("grabadora", g, ConPausa);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string on = s.V("on");
  ASSERT_EQ(Num(s.V("antes"), "NumJugada"), 13);
  EXPECT_EQ(Valor(on, "ListaGrabadoraVisible"), "true");
  EXPECT_EQ(Num(on, "LineaSeleccionada"), 11);
  EXPECT_EQ(Num(on, "FinGrabacion"), 13);
  EXPECT_NE(Valor(on, "LineasGrabadora").find("\"12 Maximilia 1-1 ???\""), std::string::npos)
      << Valor(on, "LineasGrabadora");
  for (const char* b : {"Pic_Boton(2)", "Pic_Boton(3)", "Pic_Boton(4)", "Pic_BotContinuar"})
    EXPECT_NE(Control(on, b).find("\"cursor\":\"3\""), std::string::npos) << b;
  const std::string a2 = s.V("atras2");
  EXPECT_EQ(Num(a2, "NumJugada"), 11);
  EXPECT_EQ(Num(a2, "LineaSeleccionada"), 9);
  EXPECT_EQ(Num(a2, "JugadorActual"), 2) << "el de la jugada 11, en el botón";
  EXPECT_EQ(Num(s.V("presente"), "NumJugada"), 13) << "más allá del presente no se avanza";
  EXPECT_EQ(Partida(s.V("apagada")), Partida(s.V("antes")));
  EXPECT_EQ(Valor(s.V("apagada"), "ListaGrabadoraVisible"), "false");
  EXPECT_EQ(Num(s.V("principio"), "NumJugada"), 1);
  EXPECT_EQ(Num(s.V("principio2"), "NumJugada"), 1) << "antes de la primera no se retrocede";
  const int parada = Num(s.V("parada"), "NumJugada");
  EXPECT_GT(parada, 1) << "el segundo clic para el avance automático";
  EXPECT_LT(parada, 13);
}

TEST(Grabadora, RestaurarConElOrdenadorATurno) {
  const std::string g = Inicio(2148) + Teclas(12) + Encendido + Atras + Atras + Atras +
                        "vuelca atras3.json\n" + Restaura + "espera 300\nvuelca restaurada.json\n";
  Sesion s("restaurar", g, ConPausa);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string a = s.V("atras3"), r = s.V("restaurada");
  ASSERT_EQ(Num(a, "NumJugada"), 10);
  ASSERT_EQ(Num(a, "JugadorActual"), 1);
  // El jugador 1 juega en seguida y el bucle espera al siguiente.
  EXPECT_EQ(Num(r, "NumJugada"), 11);
  EXPECT_EQ(Num(r, "JugadorActual"), 2);
  EXPECT_EQ(Valor(r, "ListaGrabadoraVisible"), "false");
  EXPECT_EQ(Num(r, "FinGrabacion"), 10);
}

TEST(Grabadora, TreintaLineasPasesYDobleClic) {
  const std::string g = Inicio(2333) + Teclas(30) + Encendido + "vuelca on.json\n" +
                        "mueve 100 560\nespera 200\ndobleclic 100 560\nespera 500\n"
                        "vuelca grande.json\ncaptura grande.png\ndobleclic 100 560\nespera 500\n"
                        "vuelca normal.json\n" + Atras + "vuelca atras.json\n";
  Sesion s("treinta", g, ConPausa);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string on = s.V("on");
  ASSERT_EQ(Num(on, "NumJugada"), 31);
  const std::string lineas = Valor(on, "LineasGrabadora");
  EXPECT_NE(lineas.find("\"30 Bartolome 0-5\""), std::string::npos) << lineas;
  EXPECT_NE(lineas.find("\"29 Ana       Pasa\""), std::string::npos) << lineas;
  EXPECT_NE(Control(s.V("grande"), "Lis_Grabadora").find("\"y\":178,\"ancho\":165,\"alto\":422"),
            std::string::npos);
  EXPECT_NE(Control(s.V("normal"), "Lis_Grabadora").find("\"y\":526,\"ancho\":165,\"alto\":72"),
            std::string::npos);
  // Atrás sobre la jugada 30 (una ficha) y luego sobre el pase de la 29.
  const std::string a = s.V("atras");
  EXPECT_EQ(Num(a, "NumJugada"), 30);
  const std::string g2 = g + Atras + "vuelca pase.json\n";
  Sesion s2("treinta_pase", g2, ConPausa);
  ASSERT_EQ(s2.r().estado, 0);
  EXPECT_EQ(Valor(s2.V("pase"), "Fichas"), Valor(a, "Fichas")) << "el pase no mueve ficha";
  EXPECT_EQ(Valor(s2.V("pase"), "Extremos"), Valor(a, "Extremos"));
  EXPECT_EQ(Num(s2.V("pase"), "NumJugada"), 29);
}

TEST(Grabadora, RevisionDeLaManoTerminada) {
  const std::string base = ManoEntera() + "vuelca final1.json\n" + Cancelar +
                           "vuelca revision.json\ncaptura revision.png\n";
  // Cancelar y apagar: el mismo resultado otra vez.
  Sesion s("revision", base + Encendido + "vuelca otra.json\n", Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string rev = s.V("revision");
  EXPECT_EQ(Valor(rev, "RevisionFinal"), "true");
  EXPECT_EQ(Valor(rev, "ListaGrabadoraVisible"), "true");
  EXPECT_EQ(Valor(rev, "Mensaje"), "null");
  // El final de la mano quita el panel; la revisión lo vuelve a poner.
  EXPECT_NE(Control(s.V("final1"), "Pic_Grabadora").find("\"visible\":false"), std::string::npos);
  EXPECT_NE(Control(rev, "Pic_Grabadora").find("\"visible\":true"), std::string::npos);
  EXPECT_EQ(Valor(s.V("otra"), "Mensaje"), Valor(s.V("final1"), "Mensaje"));

  // Cancelar, volver a la jugada 9 y restaurar: la persona elige ahora el
  // otro extremo y la mano acaba con otro resultado, que es el que se anota.
  const std::string g2 = base + Veces(16, Atras) + "vuelca atras.json\n" + Restaura +
                         "vuelca restaurada.json\n" + Ficha(1) + FlechaIzq + Ficha(2) + Ficha(4) +
                         Ficha(5) + Ficha(6) + "vuelca final2.json\ntecla 13\nespera 1000\n"
                         "vuelca aceptada.json\n" + Encendido + "vuelca encender.json\n";
  Sesion s2("revision_restaura", g2, Persona);
  ASSERT_EQ(s2.r().estado, 0) << s2.r().Lee("salida.txt");
  EXPECT_EQ(Num(s2.V("atras"), "NumJugada"), 9);
  EXPECT_EQ(Valor(s2.V("restaurada"), "RevisionFinal"), "false");
  const std::string f2 = s2.V("final2");
  EXPECT_NE(f2.find("Puntos :  25"), std::string::npos) << Valor(f2, "Mensaje");
  EXPECT_EQ(Valor(s2.V("aceptada"), "HistorialManos"), "[[\"Dolores\",25,3,0,0]]");
  // Tras aceptar el resultado, la espera de Continuar no enciende la grabadora.
  EXPECT_EQ(Valor(s2.V("encender"), "ListaGrabadoraVisible"), "false");
  EXPECT_EQ(Valor(s2.V("encender"), "EsperaContinuar"), "true");
}

TEST(Interaccion, PartidaNuevaEnTurnoDeLaPersonaVeinteVeces) {
  // El botón de partida nueva en la espera de la persona: «No» no cambia
  // nada; «Sí» tira la partida y empieza otra al mismo nivel de la pila.
  const std::string PartidaNueva = Clic(30, 29);
  const std::string No = Clic(475, 346);  // «No» de la caja de dos líneas
  std::string g = Inicio(2148) + "vuelca p0.json\n";
  for (int i = 1; i <= 20; ++i) {
    const std::string n = std::to_string(i);
    g += PartidaNueva + "vuelca q" + n + ".json\n" + No + "vuelca n" + n + ".json\n" +
         PartidaNueva + "tecla 13\nespera 3000\ntecla 13\nespera 1000\nvuelca p" + n + ".json\n";
  }
  Sesion s("nueva_veinte", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const int pila = Num(s.V("p0"), "Pila");
  for (int i = 1; i <= 20; ++i) {
    const std::string n = std::to_string(i);
    SCOPED_TRACE(n);
    EXPECT_NE(s.V("q" + n).find("\"Tex_Titulo\":\"Abandonar la partida en curso\""),
              std::string::npos);
    // Todo igual salvo la respuesta de la caja, que fue «No».
    auto sinRespuesta = [](std::string v) {
      for (const char* r : {"\"RespuestaSi\":true", "\"RespuestaSi\":false"})
        if (auto i = v.find(r); i != std::string::npos) v.erase(i, std::string(r).size());
      return v;
    };
    EXPECT_EQ(sinRespuesta(Partida(s.V("n" + n))),
              sinRespuesta(Partida(s.V(i == 1 ? "p0" : "p" + std::to_string(i - 1)))));
    const std::string p = s.V("p" + n);
    EXPECT_EQ(Num(p, "Pila"), pila) << "la pila no crece";
    EXPECT_EQ(Num(p, "NumMano"), 1);
    EXPECT_EQ(Valor(p, "EsperaContinuar"), "true");
    EXPECT_EQ(Num(p, "JugadorActual"), 4);
  }
}

// Escape en las preguntas que tiran o dejan la partida dice que no: la
// partida sigue donde estaba y el programa no sale.
TEST(Interaccion, EscapeEnUnaPreguntaNoTiraLaPartida) {
  struct Caso {
    const char* nombre;
    std::string hasta;  // hasta la espera de la persona
    std::string boton;
    const char* pregunta;
  };
  const Caso casos[] = {
      {"nueva", Inicio(2148), Clic(30, 29), "Abandonar la partida en curso"},
      {"salir", Inicio(2148), Clic(771, 29), "Salir del programa"},
      {"posponer", Inicio(2148) + Veces(17, "tecla 13\nespera 1000\n"), Clic(771, 29),
       "Posponer la partida en curso"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Sesion s(std::string("escape_") + c.nombre,
             c.hasta + "vuelca antes.json\n" + c.boton + "vuelca pregunta.json\ntecla 27\n" +
                 "espera 500\nvuelca despues.json\n",
             Persona);
    ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
    EXPECT_NE(s.V("pregunta").find(std::string("\"Tex_Titulo\":\"") + c.pregunta + "\""),
              std::string::npos);
    ASSERT_TRUE(s.r().Existe("despues.json")) << "el programa salió";
    const std::string d = s.V("despues");
    EXPECT_EQ(Valor(d, "RespuestaSi"), "false");
    EXPECT_EQ(Valor(d, "Mensaje"), Valor(s.V("antes"), "Mensaje")) << "la caja se cerró";
    EXPECT_EQ(Valor(d, "Jugadas"), Valor(s.V("antes"), "Jugadas"));
    EXPECT_EQ(Num(d, "NumMano"), Num(s.V("antes"), "NumMano"));
    EXPECT_EQ(Valor(d, "EsperaContinuar"), "true");
  }
}

TEST(Interaccion, SalirDelPrograma) {
  const std::string Salir = Clic(771, 29);
  struct Caso {
    const char* nombre;
    std::string guion;
    const char* pregunta;  // nullptr: sin pregunta
    bool continua;         // la siguiente vez sigue la partida
  };
  const Caso casos[] = {
      {"sin_partida", "espera 2000\n" + Salir + "vuelca nunca.json\n", nullptr, false},
      {"primera_mano", Inicio(2148) + Salir + "vuelca pregunta.json\ntecla 13\nespera 500\n",
       "Salir del programa", false},
      {"tercera_mano", Inicio(2148) + Veces(17, "tecla 13\nespera 1000\n") + "vuelca antes.json\n" +
                           Salir + "vuelca pregunta.json\ntecla 13\nespera 500\n",
       "Posponer la partida en curso", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Sesion s(std::string("salir_") + c.nombre, c.guion, Persona);
    ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
    EXPECT_FALSE(s.r().Existe("nunca.json")) << "sin partida sale sin preguntar";
    if (c.pregunta) {
      EXPECT_NE(s.V("pregunta").find(std::string("\"Tex_Titulo\":\"") + c.pregunta + "\""),
                std::string::npos)
          << Valor(s.V("pregunta"), "Mensaje");
    }
    if (c.continua) {
      ASSERT_EQ(Num(s.V("antes"), "NumMano"), 3);
    }
    const std::string ini = s.r().Lee("ZELOR31.INI");
    EXPECT_NE(ini.find(c.continua ? "#TRUE#" : "#FALSE#"), std::string::npos) << ini;

    // El arranque siguiente con el fichero que quedó.
    Sesion otra(std::string("salir_") + c.nombre + "_otra",
                "espera 2000\nvuelca inicio.json\ntecla 13\nespera 3000\nvuelca mano.json\n", ini);
    ASSERT_EQ(otra.r().estado, 0) << otra.r().Lee("salida.txt");
    const bool aviso =
        otra.V("inicio").find("Continuar la partida anterior") != std::string::npos;
    EXPECT_EQ(aviso, c.continua) << Valor(otra.V("inicio"), "Mensaje");
    if (c.continua) {
      EXPECT_EQ(Num(otra.V("mano"), "NumMano"), 3);
      EXPECT_EQ(Valor(otra.V("mano"), "PartidaPendiente"), "true");
    }
  }
}

// Si el fichero no se puede escribir, el programa lo dice antes de salir y
// el fichero anterior queda como estaba. El temporal ocupado por una carpeta
// hace fallar la escritura también a root.
TEST(Interaccion, SalirSinPoderGrabarLoAvisa) {
  const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / "salir_sin_grabar";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // El fichero de ajustes es un enlace a otro cuyo nombre llena el máximo:
  // se lee, pero junto a él no cabe el nombre de ningún temporal.
  const std::string largo(250, 'a');
  std::ofstream(dir / largo, std::ios::binary) << Persona;
  fs::create_symlink(largo, dir / "ZELOR31.INI");
  const std::string guion =
      "espera 2000\n" + Clic(771, 29) + "vuelca aviso.json\ntecla 13\nespera 500\n";
  const Ejecucion r = EjecutaGuionEn(dir, guion, "800x600");
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  const std::string aviso = r.Lee("aviso.json");
  EXPECT_NE(aviso.find("\"Tex_Titulo\":\"Error en la grabación de datos\""), std::string::npos)
      << aviso;
  EXPECT_NE(aviso.find("No se ha podido grabar el fichero ZELOR31.INI"), std::string::npos)
      << aviso;
  EXPECT_EQ(r.Lee("ZELOR31.INI"), Persona);
}

TEST(Interaccion, PistaDelBotonDeSalirPegadaAlBorde) {
  const std::string g = "espera 2000\nmueve 790 20\nespera 1500\nvuelca pista.json\n"
                        "captura pista.png\nmueve 400 300\nespera 200\nvuelca fuera.json\n";
  Sesion s("pista_salir", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string r = Control(s.V("pista"), "Pic_RotuloPistas");
  EXPECT_NE(r.find("\"visible\":true"), std::string::npos) << r;
  EXPECT_EQ(Num(r, "x") + Num(r, "ancho"), 800) << r;
  EXPECT_EQ(Num(r, "y"), 58);
  EXPECT_NE(Control(s.V("fuera"), "Pic_RotuloPistas").find("\"visible\":false"),
            std::string::npos)
      << "sobre la mesa se oculta en seguida";
}

TEST(Interaccion, TotalizadorAlEmpezarYTrasElSeisDoble) {
  // Con pausa entre jugadas: la persona sale con el 6-6 y el bucle espera
  // antes de cada jugada.
  const std::string g = Inicio(2148) + "tecla 43\nespera 500\nvuelca antes.json\n"
                        "captura totalizador.png\ntecla 13\nespera 500\ntecla 13\nespera 1500\n"
                        "tecla 43\nespera 500\nvuelca despues.json\n";
  Sesion s("totalizador", g, ConPausa);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  const std::string a = Valor(s.V("antes"), "Tex_Mensaje");
  EXPECT_NE(a.find("Suma de tantos puestos en la mesa :  0\\u000d\\u000a"), std::string::npos) << a;
  EXPECT_NE(a.find("Suma de tantos que quedan por poner :  168\\u000d\\u000a"), std::string::npos);
  EXPECT_NE(a.find("\\u000d\\u000a        0/ 0   \\u000d\\u000a"), std::string::npos);
  EXPECT_NE(a.find(" 6/ 5    6/ 6   \\u000d\\u000a"), std::string::npos);
  EXPECT_NE(s.V("antes").find("\"Tex_Titulo\":\"Totalizador de tantos y fichas no puestas\""),
            std::string::npos);
  const std::string d = Valor(s.V("despues"), "Tex_Mensaje");
  EXPECT_NE(d.find("mesa :  12\\u000d\\u000a"), std::string::npos) << d;
  EXPECT_NE(d.find("poner :  156\\u000d\\u000a"), std::string::npos);
  EXPECT_NE(d.find(" 6/ 5   \\u000d\\u000a"), std::string::npos) << "el 6-6 ya no está";
}

namespace {

// Persona en el asiento 4 con el reparto (1 aleatorio, 2 a mano) y el turno
// de salida (4: elegir en cada mano) que se pidan.
std::string AjustesPersona(int reparto, int turnoSalida) {
  return "\"Ana\",\"Bartolome\",\"Maximiliano\",\"Dolores\",50,50,50,50,2,1,1,2,1,1,1,2,1,1,1,2," +
         std::to_string(reparto) + ",1,1,1,1,1,1," + std::to_string(turnoSalida) +
         ",1\r\n30,100,#FALSE#,-1,0,0\r\n";
}

// Centro de la ficha p-q en el triángulo y de un sitio de cada mano donde
// cae la ficha arrastrada (en 800×600).
std::string Celda(int p, int q) {
  return std::to_string(283 + 39 * q) + " " + std::to_string(130 + 50 * p);
}
const char* const SobreMano[5] = {"", "20 300", "400 20", "785 300", "400 565"};

// Lleva la ficha p-q del triángulo a la mano j.
std::string Reparte(int p, int q, int j) {
  return "pulsa " + Celda(p, q) + " 1\nespera 50\nmueve " + SobreMano[j] +
         "\nespera 50\nsuelta " + SobreMano[j] + " 1\nespera 100\n";
}

// Las fichas de las cuatro manos, ordenadas, como «a-b» con a ≥ b.
std::vector<std::string> FichasDeLasManos(const std::string& json) {
  std::vector<std::string> r;
  const std::string f = Valor(json, "Fichas");
  for (std::size_t i = f.find("[", 1); i != std::string::npos; i = f.find("[", i + 1)) {
    int a = 0, b = 0, marca = 0;
    if (std::sscanf(f.c_str() + i, "[%d,%d,%d]", &a, &b, &marca) != 3) continue;
    if (a == 9) continue;
    r.push_back(std::to_string(std::max(a, b)) + "-" + std::to_string(std::min(a, b)));
  }
  std::sort(r.begin(), r.end());
  return r;
}

// Los momentos que duran una pausa (el parpadeo del tutor, el aviso de paso)
// quedan fotografiados en la carpeta de la sesión.
struct ConCapturas {
  ConCapturas() { setenv("ZELORINA_CAPTURAS", ".", 1); }
  ~ConCapturas() { unsetenv("ZELORINA_CAPTURAS"); }
};

}  // namespace

TEST(Interaccion, RepartoAManoConUnaFichaDevuelta) {
  // Las fichas en su orden (0-0, 1-0, 1-1, 2-0...) van una a cada mano por
  // turno; la 2-2 (la sexta, de la mano 2) vuelve al triángulo a mitad y se
  // reparte la última, pasando antes por una mano llena.
  std::vector<std::pair<int, int>> orden;
  for (int p = 0; p <= 6; ++p)
    for (int q = 0; q <= p; ++q) orden.push_back({p, q});
  std::string g = "espera 2000\ntecla 32\nespera 3000\nvuelca inicio.json\ncaptura inicio.png\n"
                  "mueve " + Celda(0, 0) + "\nespera 100\nvuelca sobre.json\n"
                  "pulsa " + Celda(0, 0) + " 1\nespera 50\nmueve 150 300\nespera 50\n"
                  "vuelca arrastre.json\ncaptura arrastre.png\nsuelta 150 300 1\nespera 100\n"
                  "vuelca suelta.json\n";
  for (int k = 0; k < 14; ++k) g += Reparte(orden[k].first, orden[k].second, k % 4 + 1);
  g += "mueve 323 20\nespera 100\nvuelca verde.json\ncaptura mitad.png\n"
       "clic 323 20 1\nespera 300\nvuelca devuelta.json\n";
  for (int k = 14; k < 28; ++k) g += Reparte(orden[k].first, orden[k].second, k % 4 + 1);
  g += "vuelca casi.json\ncaptura casi.png\npulsa " + Celda(2, 2) + " 1\nespera 50\nmueve " +
       SobreMano[1] + "\nespera 50\nvuelca llena.json\nmueve " + SobreMano[2] +
       "\nespera 50\nsuelta " + SobreMano[2] + " 1\nespera 1500\nvuelca fin.json\n"
       "captura fin.png\n";
  Sesion s("reparto_manual", g, AjustesPersona(2, 1));
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");

  const std::string inicio = s.V("inicio");
  EXPECT_EQ(Valor(inicio, "RepartoManual"), "true");
  EXPECT_EQ(Valor(inicio, "Rejilla"),
            "[\"1\",\"11\",\"111\",\"1111\",\"11111\",\"111111\",\"1111111\"]");
  EXPECT_EQ(Valor(inicio, "NumFichas"), "[0,0,0,0]");
  EXPECT_NE(Control(inicio, "Pic_Boton(4)").find("\"cursor\":\"3\""), std::string::npos)
      << "sin tutor durante el reparto";

  // Los punteros: abierta sobre el triángulo, cerrada al arrastrar, verde
  // sobre una ficha ya repartida.
  EXPECT_EQ(Num(s.V("sobre"), "ModoRaton"), 4);
  EXPECT_EQ(Valor(s.V("sobre"), "Puntero"), "\"ORDENAR\"");
  const std::string arrastre = s.V("arrastre");
  EXPECT_EQ(Num(arrastre, "ModoRaton"), 6);
  EXPECT_EQ(Valor(arrastre, "Puntero"), "\"MANOCERRADA\"");
  EXPECT_EQ(Valor(arrastre, "ArrastreReparto"), "true");
  EXPECT_NE(Control(arrastre, "Pic_Mover").find("\"visible\":true,\"x\":135,\"y\":264,"
                                                 "\"ancho\":20,\"alto\":42"),
            std::string::npos)
      << Control(arrastre, "Pic_Mover");
  // Soltada sobre el tapete, vuelve a su celda.
  const std::string suelta = s.V("suelta");
  EXPECT_EQ(Valor(suelta, "ArrastreReparto"), "false");
  EXPECT_EQ(Valor(suelta, "Rejilla"), Valor(inicio, "Rejilla"));
  EXPECT_EQ(Valor(suelta, "NumFichas"), "[0,0,0,0]");
  EXPECT_NE(Control(suelta, "Pic_Mover").find("\"visible\":false"), std::string::npos);

  const std::string verde = s.V("verde");
  EXPECT_EQ(Valor(verde, "NumFichas"), "[4,4,3,3]");
  EXPECT_EQ(Num(verde, "ModoRaton"), 2);
  EXPECT_EQ(Valor(verde, "Puntero"), "\"MANOVERDE\"");
  const std::string devuelta = s.V("devuelta");
  EXPECT_EQ(Valor(devuelta, "NumFichas"), "[4,3,3,3]");
  EXPECT_EQ(Valor(devuelta, "Rejilla").rfind("[\"0\",\"00\",\"001\",\"0000\",", 0), 0u)
      << Valor(devuelta, "Rejilla");
  EXPECT_NE(Valor(devuelta, "Fichas").find("[[1,0,0],[9,2,0],[3,3,0]"), std::string::npos)
      << Valor(devuelta, "Fichas");

  // Con 27 fichas repartidas el reparto sigue esperando; la mano llena no
  // toma la ficha que pasa por encima.
  for (const char* v : {"casi", "llena"}) {
    SCOPED_TRACE(v);
    const std::string c = s.V(v);
    EXPECT_EQ(Valor(c, "RepartoManual"), "true");
    EXPECT_EQ(Valor(c, "NumFichas"), "[7,6,7,7]");
    EXPECT_EQ(Num(c, "NumMano"), 0);
  }
  EXPECT_EQ(Valor(s.V("casi"), "Rejilla"),
            "[\"0\",\"00\",\"001\",\"0000\",\"00000\",\"000000\",\"0000000\"]");
  EXPECT_EQ(Valor(s.V("llena"), "ArrastreReparto"), "true");
  EXPECT_EQ(Num(s.V("llena"), "ModoRaton"), 6);

  // La 2-2 cae en la mano 2, que tenía su hueco 2 ocupado ya por la 5-2.
  const std::string fin = s.V("fin");
  EXPECT_EQ(Valor(fin, "RepartoManual"), "false");
  EXPECT_EQ(Valor(fin, "NumFichas"), "[7,7,7,7]");
  EXPECT_EQ(Num(fin, "NumMano"), 1);
  EXPECT_NE(Valor(fin, "Fichas").find("[[1,0,0],[5,2,0],[3,3,0],[4,3,0],[6,0,0],[6,4,0],[2,2,0]]"),
            std::string::npos)
      << Valor(fin, "Fichas");
  std::vector<std::string> todas;
  for (const auto& [p, q] : orden) todas.push_back(std::to_string(p) + "-" + std::to_string(q));
  std::sort(todas.begin(), todas.end());
  EXPECT_EQ(FichasDeLasManos(fin), todas) << "cada ficha una vez";
  // La 6-6 fue la última de la mano 4.
  EXPECT_NE(fin.find("\"Tex_Titulo\":\"Comienza la Partida\""), std::string::npos)
      << Valor(fin, "Mensaje");
  EXPECT_NE(Valor(fin, "Mensaje").find("Sale Dolores."), std::string::npos);
}

TEST(Interaccion, ElegirElSalidorEnCadaMano) {
  struct Caso {
    const char* nombre;
    int mano;
    const char* sitio;
  };
  const Caso casos[] = {{"ordenador", 2, "400 20"}, {"persona", 4, "400 565"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Mientras se elige, el botón de personalizar no atiende.
    std::string g = "espera 2000\ntecla 32\nespera 3000\nvuelca eleccion.json\ncaptura caja.png\n"
                    "mueve " + std::string(c.sitio) + "\nespera 100\nvuelca sobre.json\n" +
                    Clic(110, 24) + "vuelca personalizar.json\nclic " + c.sitio +
                    " 1\nespera 1500\nvuelca elegido.json\ncaptura elegido.png\n";
    // Con la persona de salidora, cualquier ficha vale para salir: no hay
    // seis doble obligado al elegir el salidor.
    if (c.mano == 4)
      for (int h = 1; h <= 7; ++h)
        g += "mueve " + std::to_string(CentroHueco(h)) + " 561\nespera 50\nvuelca hueco" +
             std::to_string(h) + ".json\n";
    Sesion s(std::string("salidor_") + c.nombre, g, AjustesPersona(1, 4));
    ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");

    const std::string e = s.V("eleccion");
    EXPECT_EQ(Valor(e, "EsperaSalidor"), "true");
    EXPECT_EQ(Valor(e, "Mensaje"), "null") << "sin «Comienza la Partida»";
    EXPECT_EQ(Num(e, "NumMano"), 1);
    EXPECT_NE(Control(e, "Pic_Boton(3)").find("\"cursor\":\"3\""), std::string::npos);
    EXPECT_EQ(Num(s.V("sobre"), "ModoRaton"), 1);
    EXPECT_EQ(Valor(s.V("sobre"), "Puntero"), "\"MANOINDICE\"");
    EXPECT_EQ(Valor(s.V("personalizar"), "EsperaSalidor"), "true");

    const std::string d = s.V("elegido");
    EXPECT_EQ(Valor(d, "EsperaSalidor"), "false");
    EXPECT_EQ(Num(d, "Salidor"), c.mano);
    EXPECT_EQ(Valor(d, "Mensaje"), "null");
    EXPECT_NE(Control(d, "Pic_Boton(3)").find("\"cursor\":\"MANOINDICE\""), std::string::npos);
    if (c.mano == 4) {
      EXPECT_EQ(Num(d, "JugadorActual"), 4);
      EXPECT_EQ(Num(d, "NumJugada"), 1);
      EXPECT_EQ(Valor(d, "EsperaContinuar"), "true");
      for (int h = 1; h <= 7; ++h)
        EXPECT_EQ(Num(s.V("hueco" + std::to_string(h)), "ModoRaton"), 2) << h;
    } else {
      EXPECT_EQ(Valor(d, "Jugadas").rfind("[[2,", 0), 0u) << Valor(d, "Jugadas");
    }
  }
}

TEST(Interaccion, ConsejoDelTutor) {
  const std::string Tutor = Clic(690, 23);
  struct Caso {
    const char* nombre;
    std::string hastaElTurno;
    const std::string& ajustes;
    bool disponible;
    const char* jugada;  // JugadaA, JugadaB, JugadaLado del consejo
    int hueco;           // hueco aconsejado; 0: ninguno
    const char* momento; // la foto del primer parpadeo
  };
  const Caso casos[] = {
      // La salida es el 6-6, un doble: sin flecha.
      {"seis_doble", Inicio(2148), Persona, true, "6,6,1", 7, "tutor_1_1.png"},
      // La 2-1 casa por los dos extremos (2 y 1): parpadea con la flecha del
      // extremo 2, el de la izquierda.
      {"dos_extremos", Inicio(2148) + Ficha(7) + Ficha(3), Persona, true, "1,2,2", 1,
       "tutor_1_9.png"},
      // Nada que poner: parpadea el aviso de paso.
      {"sin_ficha", Inicio(2555) + Ficha(6) + Ficha(1) + Ficha(2) + FlechaDer, Persona, true,
       nullptr, 0, "paso_1_13.png"},
      // Con la pausa entre jugadas, el turno del ordenador espera: el tutor no
      // atiende.
      {"ordenador", Inicio(2148) + Ficha(7), ConPausa, false, nullptr, 0, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ConCapturas fotos;
    Sesion s(std::string("tutor_") + c.nombre,
             c.hastaElTurno + "vuelca antes.json\n" + Tutor + "espera 3000\nvuelca despues.json\n"
                              "captura despues.png\n",
             c.ajustes);
    ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
    const std::string a = s.V("antes"), d = s.V("despues");
    ASSERT_EQ(Num(a, "JugadorActual") == 4, c.disponible) << a;
    EXPECT_NE(Control(a, "Pic_Boton(4)")
                  .find(c.disponible ? "\"cursor\":\"MANOINDICE\"" : "\"cursor\":\"3\""),
              std::string::npos);
    // El consejo no toca la partida, ni el nivel, ni deja al tutor pedido.
    EXPECT_EQ(Partida(d), Partida(a));
    EXPECT_EQ(Valor(d, "Nivel"), "[50,50,50,50]");
    EXPECT_EQ(Valor(d, "PeticionTutor"), "false");
    EXPECT_EQ(Valor(d, "EsperaContinuar"), "true");
    const std::string indi = Control(d, "Ima_IndiTuto");
    EXPECT_NE(indi.find("\"visible\":false"), std::string::npos) << "acaba oculto";
    if (c.hueco) {
      EXPECT_EQ(Valor(d, "JugadaA") + "," + Valor(d, "JugadaB") + "," + Valor(d, "JugadaLado"),
                c.jugada);
      EXPECT_EQ(Num(indi, "x"), 246 + 44 * c.hueco - 37) << indi;
      EXPECT_EQ(Num(indi, "y"), 523 - 33);
    } else {
      EXPECT_EQ(Num(indi, "x"), 0) << "el indicador no se ha movido";
    }
    if (c.disponible && !c.hueco) {
      EXPECT_EQ(Num(d, "NumOpciones"), 0);
    }
    if (c.momento) {
      EXPECT_TRUE(s.r().Existe(c.momento)) << c.momento;
    } else {
      for (const char* f : {"tutor_1_2.png", "paso_1_2.png"}) EXPECT_FALSE(s.r().Existe(f)) << f;
    }
  }
}

TEST(Interaccion, PistaSeVaAlSalirDelBoton) {
  // Con la grabadora encendida, para que su lista esté sobre la mesa.
  struct Destino {
    const char* nombre;
    const char* sitio;
  };
  const Destino destinos[] = {
      {"mesa", "400 300"}, {"lista", "100 560"}, {"continuar", "632 551"}};
  std::string g = Inicio(2148) + Teclas(2) + Encendido;
  for (const Destino& d : destinos)
    g += std::string("mueve 20 100\nespera 1500\nvuelca sobre_") + d.nombre + ".json\nmueve " +
         d.sitio + "\nespera 200\nvuelca " + d.nombre + ".json\ncaptura " + d.nombre + ".png\n";
  Sesion s("pista_fuera", g, ConPausa);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  ASSERT_EQ(Valor(s.V("lista"), "ListaGrabadoraVisible"), "true");
  for (const Destino& d : destinos) {
    SCOPED_TRACE(d.nombre);
    EXPECT_NE(Control(s.V(std::string("sobre_") + d.nombre), "Pic_RotuloPistas")
                  .find("\"visible\":true"),
              std::string::npos);
    EXPECT_NE(Control(s.V(d.nombre), "Pic_RotuloPistas").find("\"visible\":false"),
              std::string::npos);
    EXPECT_EQ(Num(s.V(d.nombre), "PistaMostrada"), 0);
  }
}

// El rótulo del botón de ayuda no se queda en la mesa tras cerrar el visor
// con su botón «Cerrar», aunque el ratón no se mueva después.
TEST(Interaccion, LaPistaDeLaAyudaSeVaConElVisor) {
  const std::string g = Inicio(2148) + "mueve 20 100\nespera 1500\nvuelca pista.json\n" +
                        "pulsa 20 100\nespera 100\nsuelta 20 100\nespera 300\nvuelca visor.json\n" +
                        "mueve 634 498\nespera 100\nclic 634 498\nespera 1500\n" +
                        "vuelca cerrado.json\ncaptura cerrado.png\n";
  Sesion s("pista_ayuda", g, Persona);
  ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
  EXPECT_NE(Control(s.V("pista"), "Pic_RotuloPistas").find("\"visible\":true"), std::string::npos);
  EXPECT_EQ(Num(s.V("visor"), "Ayuda"), 0);
  EXPECT_EQ(Num(s.V("cerrado"), "Ayuda"), -1);
  EXPECT_NE(Control(s.V("cerrado"), "Pic_RotuloPistas").find("\"visible\":false"),
            std::string::npos);
}

TEST(Interaccion, ElPunteroTrasUnaCajaEsElDeLaFichaDebajo) {
  // La persona, con el ratón quieto sobre el 6-6 que puede poner, abre el
  // totalizador con «+». Mientras la caja está abierta la mesa enseña la
  // flecha y no juega; al cerrarse vuelve la mano verde sin mover el ratón,
  // y el clic en el mismo sitio pone la ficha. Por la puerta de la caja el
  // ratón vuelve de un salto a la ficha, sin pasar por la mesa.
  struct Cierre {
    const char* nombre;
    std::string ordenes;
  };
  const std::string ficha = std::to_string(CentroHueco(7)) + " 561";
  const Cierre cierres[] = {
      {"tecla", "tecla 13\nespera 300\n"},
      {"puerta", "mueve 562 442\nespera 100\nclic 562 442\nespera 300\nmueve " + ficha +
                     "\nespera 200\n"},
  };
  for (const Cierre& c : cierres) {
    SCOPED_TRACE(c.nombre);
    const std::string g = Inicio(2148) + "mueve " + ficha + "\nespera 200\ntecla 43\nespera 300\n" +
                          "vuelca abierta.json\n" + c.ordenes + "vuelca cerrada.json\n" +
                          "captura cerrada.png\nclic " + ficha + "\nespera 500\nvuelca jugada.json\n";
    Sesion s(std::string("puntero_tras_caja_") + c.nombre, g, Persona);
    ASSERT_EQ(s.r().estado, 0) << s.r().Lee("salida.txt");
    const std::string abierta = s.V("abierta"), cerrada = s.V("cerrada");
    ASSERT_NE(abierta.find("\"Tex_Titulo\":\"Totalizador"), std::string::npos) << abierta;
    EXPECT_EQ(Valor(abierta, "CursorMesa"), "\"1\"") << "la flecha bajo la caja";
    EXPECT_EQ(Num(abierta, "ModoRaton"), 0) << "el modo es el del puntero";
    EXPECT_EQ(Valor(cerrada, "Puntero"), "\"MANOVERDE\"");
    EXPECT_EQ(Num(cerrada, "ModoRaton"), 2);
    const std::string fichas = Valor(s.V("jugada"), "NumFichas");
    EXPECT_EQ(fichas.substr(fichas.size() - 3), ",6]") << fichas;
  }
}
