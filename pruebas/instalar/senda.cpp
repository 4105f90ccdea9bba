// La senda tecleada, la carpeta de destino y el diálogo de carpetas.
#include "instalar/senda.h"

#include <climits>

#include "comun.h"
#include "herramientas/fuzz/comprueba_sendas.h"

namespace {

using Senda = ConUnidades;

const std::string kUnidadNoValida = "La unidad de disco especificada no es válida: \\\"";

TEST_F(Senda, ValidaSendaNormalizaORechaza) {
  struct Caso {
    std::string tecleada;
    bool valida;
    std::string normalizada;  // si es válida
    bool avisoUnidad;         // sale el aviso de unidad no válida
  };
  const Caso casos[] = {
      {"c:\\juegos", true, "c:\\juegos\\", false},
      {"C:JUEGOS", true, "C:\\JUEGOS\\", false},
      {"C:", true, "C:\\", false},
      {"C:\\MIS JUEGOS", false, "", false},
      {"C:\\JUEGOS\\\\X", false, "", false},
      {"C:\\AÑO", false, "", false},
      {"C:\\SPIELE\\ÜBUNG", true, "C:\\SPIELE\\ÜBUNG\\", false},
      {"C:\\x.y\\~{}^_`!#$%&'()-@\\", true, "C:\\x.y\\~{}^_`!#$%&'()-@\\", false},
      {"C:\\JUEGOS  ", true, "C:\\JUEGOS\\", false},  // los blancos de los extremos
      {"C:\\A+B", false, "", false},
      {"C:\\A*", false, "", false},
      {"C:\\É", false, "", false},
      {"Q:\\X", false, "", false},  // una unidad que no existe
      {" C:\\X", false, "", true},  // la unidad son los dos primeros, tal cual
      {"\\JUEGOS", false, "", true},
      {"C", false, "", true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.tecleada);
    Guion("espera 10\nvuelca v\ntecla 13\n");
    std::string s = k.tecleada;
    const std::string unidad = s.substr(0, 2);
    EXPECT_EQ(ValidaSenda(s, unidad), k.valida);
    if (k.valida) {
      EXPECT_EQ(s, k.normalizada);
    }
    ASSERT_EQ(volcados.size(), k.avisoUnidad ? 1u : 0u);
    if (k.avisoUnidad) {
      EXPECT_NE(volcados[0].find("\"titulo\":\"Error en unidad de disco\""), std::string::npos);
      const std::string aviso = kUnidadNoValida + EnJson(unidad) +
                             EnJson("\".  Debe indicar una letra de unidad y \":\". Por "
                                    "ejemplo, \"C:\", \"D:\"...");
      EXPECT_NE(volcados[0].find(aviso), std::string::npos) << volcados[0];
    }
  }
}

// Una senda que no cabe en el sistema no se resuelve (ni se busca nombre a
// nombre); hasta ese tope, se resuelve con la caja de cada carpeta.
TEST_F(Senda, SendasDeLaLongitudQuePuedeTenerUnaSenda) {
  // Nombres de la unidad C: que llevan la senda del sistema a 'largo' bytes.
  auto conLargo = [&](std::size_t largo) {
    std::string senda = "C:", sistema = casa.string();
    while (sistema.size() + 1 + 200 < largo) {
      senda += "\\" + std::string(200, 'x');
      sistema += "/" + std::string(200, 'x');
    }
    return senda + "\\" + std::string(largo - sistema.size() - 1, 'y');
  };
  struct Caso {
    const char* nombre;
    std::string senda;
    bool resuelve;
  };
  const Caso casos[] = {
      {"PATH_MAX menos el nulo", conLargo(PATH_MAX - 1), true},
      {"PATH_MAX", conLargo(PATH_MAX), false},
      {"nombre de NAME_MAX", "C:\\" + std::string(NAME_MAX, 'n'), true},
      {"nombre de más", "C:\\" + std::string(NAME_MAX + 1, 'n'), false},
      {"un nulo", std::string("C:\\A\0B", 6), false},
      {"24.000", "C:" + [] { std::string r; for (int i = 0; i < 8000; ++i) r += "\\ab"; return r; }(), false},
      {"120.000", "C:" + [] { std::string r; for (int i = 0; i < 40000; ++i) r += "\\ab"; return r; }(), false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    EXPECT_EQ(ResuelveSenda(k.senda).has_value(), k.resuelve);
    std::string nombre;
    EXPECT_EQ(BuscaEntrada(k.senda, nombre), k.resuelve ? SinError : ErrNombreFichero);
    EXPECT_EQ(CambiaDirectorio(k.senda), k.resuelve ? ErrSendaNoEncontrada : ErrNombreFichero);
    if (!k.resuelve) {
      EXPECT_EQ(CreaDirectorio(k.senda), ErrNombreFichero);
      Guion("espera 10\nvuelca v\ntecla 13\n");
      std::string s = k.senda;
      EXPECT_FALSE(ValidaSenda(s, "C:"));
    }
  }
  // Una carpeta honda, escrita en mayúsculas, se encuentra entera.
  fs::path honda = casa;
  std::string senda = "C:";
  while (honda.string().size() + 2 < PATH_MAX) {
    honda /= "d";
    senda += "\\D";
    fs::create_directory(honda);
  }
  EXPECT_EQ(ResuelveSenda(senda), honda.string());
  EXPECT_EQ(CambiaDirectorio(senda), SinError);
}

TEST_F(Senda, CreaCarpetaNivelANivelOAvisa) {
  Guion("espera 10\nvuelca v\ntecla 13\n");
  EXPECT_TRUE(CreaCarpeta("C:\\A\\B\\C\\"));
  EXPECT_TRUE(fs::is_directory(casa / "A" / "B" / "C"));
  EXPECT_EQ(DirectorioActual('C'), "C:\\A\\B\\C");
  EXPECT_EQ(UnidadActual(), 'C');
  // Lo que ya existe (con otra caja) sirve y no cambia nada.
  EscribeTodo(casa / "A" / "dentro.txt", "x");
  EXPECT_TRUE(CreaCarpeta("C:\\a\\b"));
  EXPECT_EQ(LeeTodo(casa / "A" / "dentro.txt"), "x");
  EXPECT_FALSE(fs::exists(casa / "a"));
  EXPECT_TRUE(volcados.empty());
  // Un fichero donde hace falta una carpeta, o una unidad que no existe.
  for (const char* mala : {"C:\\A\\dentro.txt\\X\\", "Q:\\X\\"}) {
    SCOPED_TRACE(mala);
    Guion("espera 10\nvuelca v\ntecla 13\n");
    EXPECT_FALSE(CreaCarpeta(mala));
    ASSERT_EQ(volcados.size(), 1u);
    EXPECT_NE(volcados[0].find("Error al intentar crear la carpeta en la unidad de destino."),
              std::string::npos);
    EXPECT_EQ(PunteroPantalla(), TipoPuntero::Defecto);
  }
}

TEST_F(Senda, CentraVentanaAlgoPorEncimaDelMedio) {
  Guion("");
  Ventana v;
  v.Mueve(0, 0, 455, 311);
  CentraVentana(v);
  EXPECT_EQ(v.X, (800 - 455) / 2);
  EXPECT_EQ(v.Y, 99);  // 600 × 0,85 / 2 − 311 / 2
}

// El diálogo entero con el guion: lo que devuelve y lo que se ve.
struct Dialogo : ConUnidades {
  std::optional<std::string> Pide(const std::string& guion) {
    Guion(guion);
    return PideSenda(TituloInstalacion, "Si desea instalar la aplicación en otra carpeta o unidad, "
                     "seleccione la unidad y la carpeta:", "Instalar en:", "C:\\ZELOR31");
  }
};

TEST_F(Dialogo, IntroAceptaLaPropuestaYCancelarSale) {
  auto r = Pide("espera 10\nvuelca v\ntecla 13\n");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "C:\\ZELOR31\\");
  ASSERT_EQ(volcados.size(), 1u);
  const std::string& v = volcados[0];
  EXPECT_NE(v.find("\"titulo\":\"Instalación de ZELORINA 3.1\",\"x\":172,\"y\":99,\"ancho\":455,"
                   "\"alto\":311"), std::string::npos) << v;
  EXPECT_NE(v.find("\"nombre\":\"Bot_Continuar\",\"x\":225,\"y\":272,\"ancho\":80,\"alto\":25,"
                   "\"foco\":true"), std::string::npos) << v;
  EXPECT_NE(v.find("\"texto\":\"C:\\\\ZELOR31\",\"seleccionado\":true"), std::string::npos) << v;
  EXPECT_NE(v.find("\"texto\":\"Instalar en:\""), std::string::npos);
  // Cancelar con el ratón (329, 251 en el área de cliente) o con Escape.
  EXPECT_FALSE(Pide("espera 10\nclic 560 383\n"));
  EXPECT_FALSE(Pide("espera 10\ntecla 27\n"));
}

TEST_F(Dialogo, LoTecleadoSustituyeLaSeleccionYUnaSendaMalaVuelveAlTexto) {
  // Tab lleva al texto con todo seleccionado: lo tecleado lo sustituye.
  auto r = Pide("espera 10\ntecla 9\ntecla 9\ntexto \"d:\\\\mal dir\"\ntecla 13\nespera 10\nvuelca v\n"
                "tecla 13\nespera 10\nvuelca v\ntexto \"C:\\\\JUEGOS\"\ntecla 13\n");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "C:\\JUEGOS\\");
  ASSERT_EQ(volcados.size(), 2u);
  EXPECT_NE(volcados[0].find("\"texto\":\"No es una senda válida.\""), std::string::npos) << volcados[0];
  // Tras el aviso el foco vuelve al texto, seleccionado entero.
  EXPECT_NE(volcados[1].find("\"nombre\":\"Text1\",\"x\":170,\"y\":62,\"ancho\":257,\"alto\":13,"
                             "\"foco\":true,\"tipo\":\"caja\",\"texto\":\"d:\\\\mal dir\","
                             "\"seleccionado\":true"), std::string::npos) << volcados[1];
}

TEST_F(Dialogo, ListasDeUnidadesYCarpetas) {
  fs::create_directories(casa / "Juegos" / "Viejos");
  fs::create_directories(casa / "Musica");
  fs::create_directories(casa / ".oculta");
  fs::create_directories(disco / "Sub");
  // Dir1 está en (336, 251) de la pantalla; sus filas, de 16 en 16 desde 253.
  // Raíz C:\ y sus subcarpetas Juegos y Musica (las de punto no se ven).
  auto r = Pide("espera 10\nvuelca v\n"
                "dobleclic 380 276\nespera 10\nvuelca v\n"   // abre Juegos
                "clic 380 292\nespera 10\nvuelca v\n"        // marca Viejos sin abrirla
                "tecla arriba\ntecla arriba\ntecla 13\nespera 10\nvuelca v\n"
                "tecla 13\n");
  ASSERT_TRUE(r);
  ASSERT_EQ(volcados.size(), 4u);
  EXPECT_NE(volcados[0].find("\"senda\":\"C:\\\\\",\"marcada\":0,\"primera\":0,\"lineas\":"
                             "[\"[-] C:\\\\\",\"  [+] Juegos\",\"  [+] Musica\"]"),
            std::string::npos) << volcados[0];
  EXPECT_NE(volcados[1].find("\"texto\":\"C:\\\\JUEGOS\""), std::string::npos) << volcados[1];
  EXPECT_NE(volcados[1].find("[\"[-] C:\\\\\",\"  [-] Juegos\",\"    [+] Viejos\"]"),
            std::string::npos) << volcados[1];
  EXPECT_NE(volcados[2].find("\"senda\":\"C:\\\\Juegos\",\"marcada\":2"), std::string::npos);
  EXPECT_NE(volcados[2].find("\"texto\":\"C:\\\\JUEGOS\""), std::string::npos);
  // Con el foco en la lista, la flecha sube a la raíz e Intro la abre.
  EXPECT_NE(volcados[3].find("\"senda\":\"C:\\\\\",\"marcada\":0"), std::string::npos) << volcados[3];
  EXPECT_NE(volcados[3].find("\"texto\":\"C:\\\\\""), std::string::npos);
  EXPECT_EQ(*r, "C:\\");
}

TEST_F(Dialogo, CambioDeUnidadConRatonYTeclasYUnidadQueNoSeLee) {
  fs::create_directories(disco / "Sub");
  ASSERT_FALSE(IniciaUnidades("A=" + disco.string() + ";C=" + casa.string() + ";D=" +
                              (raiz / "no_esta").string()));
  ASSERT_EQ(CambiaDirectorio("A:\\Sub"), SinError);
  // La lista abierta: A: en la fila de 122+21; se elige con el ratón.
  auto r = Pide("espera 10\nclic 400 232\nespera 10\nvuelca v\nclic 400 250\nespera 10\nvuelca v\n"
                // Con el foco en Drive1, abajo pasa a C: y otra vez a D:, que no se lee.
                "tecla abajo\nespera 10\nvuelca v\ntecla abajo\nespera 10\nvuelca v\n"
                "tecla 27\n");
  EXPECT_FALSE(r);
  ASSERT_EQ(volcados.size(), 4u);
  EXPECT_NE(volcados[0].find("\"abierta\":true"), std::string::npos) << volcados[0];
  // A: vuelve a su directorio actual.
  EXPECT_NE(volcados[1].find("\"texto\":\"a: [" + EnJson(disco.string()) + "]\""), std::string::npos)
      << volcados[1];
  EXPECT_NE(volcados[1].find("\"texto\":\"A:\\\\SUB\""), std::string::npos) << volcados[1];
  EXPECT_NE(volcados[2].find("\"senda\":\"C:\\\\\""), std::string::npos);
  // D: no se puede leer: no pasa nada y no hay mensaje.
  EXPECT_NE(volcados[3].find("\"senda\":\"C:\\\\\""), std::string::npos) << volcados[3];
  EXPECT_NE(volcados[3].find("\"texto\":\"c: ["), std::string::npos) << volcados[3];
  EXPECT_EQ(volcados[3].find("MensajeEstandar"), std::string::npos);
}

TEST_F(Dialogo, LaRuedaRecorreLasListasSinCambiarLaUnidad) {
  for (int i = 1; i <= 12; ++i) fs::create_directories(casa / ("Varios" + std::to_string(100 + i)));
  // Diez unidades: la lista abierta enseña ocho.
  std::string tabla = "A=" + disco.string() + ";C=" + casa.string();
  for (char l = 'D'; l <= 'K'; ++l) tabla += std::string(";") + l + "=" + casa.string();
  ASSERT_FALSE(IniciaUnidades(tabla));
  // C:\ y sus doce subcarpetas, cinco a la vista: la rueda baja tres filas
  // por paso, hasta la última página, y vuelve.
  auto r = Pide("espera 10\nmueve 400 280\nrueda 1\nespera 10\nvuelca v\nrueda 9\nespera 10\n"
                "vuelca v\nrueda -1\nespera 10\nvuelca v\n"
                // Cerrada, la de unidades no cambia con la rueda; abierta, baja
                // hasta la última página y el clic en su primera fila elige D:.
                "mueve 400 232\nrueda 1\nespera 10\nvuelca v\n"
                "clic 400 232\nrueda 1\nclic 400 250\nespera 10\nvuelca v\ntecla 27\n");
  EXPECT_FALSE(r);
  ASSERT_EQ(volcados.size(), 5u);
  EXPECT_NE(volcados[0].find("\"senda\":\"C:\\\\\",\"marcada\":0,\"primera\":3"), std::string::npos)
      << volcados[0];
  EXPECT_NE(volcados[1].find("\"primera\":8"), std::string::npos) << volcados[1];
  EXPECT_NE(volcados[2].find("\"primera\":5"), std::string::npos) << volcados[2];
  EXPECT_NE(volcados[3].find("\"texto\":\"c: ["), std::string::npos) << volcados[3];
  EXPECT_NE(volcados[3].find("\"abierta\":false"), std::string::npos) << volcados[3];
  EXPECT_NE(volcados[4].find("\"texto\":\"d: ["), std::string::npos) << volcados[4];
}


// Las semillas del objetivo de libFuzzer de las sendas cumplen lo que él
// comprueba.
TEST_F(Senda, SemillasDelFuzzer) {
  const fs::path semillas = fs::path(ZEL_RAIZ) / "herramientas" / "fuzz" / "semillas" / "sendas";
  int vistas = 0;
  for (const auto& f : fs::directory_iterator(semillas)) {
    SCOPED_TRACE(f.path().filename().string());
    EXPECT_EQ(CompruebaSendas(LeeTodo(f.path())), "");
    ++vistas;
  }
  EXPECT_GT(vistas, 0);
}

}  // namespace
