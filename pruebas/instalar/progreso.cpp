// La barra de progreso y la copia de un fichero del disco con su ventana.
#include "instalar/progreso.h"

#include "comun.h"
#include "instalar/copia.h"
#include "instalar/senda.h"

namespace {

using Progreso_ = ConUnidades;

const Color kAzul = ColorRGB(0, 0, 128), kGris = ColorRGB(192, 192, 192);

// Píxeles azules de la primera fila de la barra: su ancho lleno.
int Lleno() {
  const Superficie& s = Progreso()->Picture2.Imagen;
  int n = 0;
  while (n < s.Ancho() && s.Pixel(n, 0) == kAzul) ++n;
  return n;
}

TEST_F(Progreso_, LaBarraCuentaContraElTotalYNoPasaDeCien) {
  Guion("");
  struct Paso {
    long long bytes;
    float porcentaje;
    int lleno;  // de 307 píxeles
  };
  MuestraProgreso(TituloInstalacion, 1400000);
  ASSERT_TRUE(Progreso());
  EXPECT_EQ(Progreso()->Ancho, 356 + 6);
  EXPECT_EQ(Progreso()->Alto, 129 + 6 + 18);
  EXPECT_EQ(Progreso()->total.Texto, "1400000");
  EXPECT_FALSE(Progreso()->total.Visible);
  EXPECT_EQ(Lleno(), 0);
  for (const Paso& p : {Paso{700000, 50, 154}, Paso{21271, 51.51935f, 158},
                        Paso{1000000, 100, 307}, Paso{5, 100, 307}}) {
    SCOPED_TRACE(p.bytes);
    AvanzaProgreso(p.bytes);
    EXPECT_NEAR(PorcentajeCopiado(), p.porcentaje, 1e-3);
    EXPECT_EQ(Lleno(), p.lleno);
  }
  // Un total de 0 cuenta contra 10.000.000.
  MuestraProgreso(TituloInstalacion, 0);
  AvanzaProgreso(1000000);
  EXPECT_NEAR(PorcentajeCopiado(), 10, 1e-4);
  EXPECT_EQ(Lleno(), 31);
  EXPECT_EQ(Progreso()->Picture2.Imagen.Pixel(306, 0), kGris);
  CierraProgreso();
  EXPECT_FALSE(Progreso());
}

TEST_F(Progreso_, CopiaFicheroRotulaAvanzaYConservaElIni) {
  Guion("");
  EscribeTodo(disco / "leamed31.txt", std::string(140000, 'x'));
  PonSuma(disco, "LEAMED31.TXT", std::string(140000, 'x'));
  EscribeTodo(disco / "ZELOR31.INI", "por defecto");
  EscribeTodo(casa / "Z" / "zelor31.ini", "los ajustes del jugador");
  MuestraProgreso(TituloInstalacion, 1400000);
  EXPECT_TRUE(CopiaFichero("A:", "C:\\Z", "LEAMED31.TXT", "LEAMED31.TXT"));
  EXPECT_EQ(Progreso()->Label1.Texto, "Archivo origen: \r\nA:\\LEAMED31.TXT");
  EXPECT_EQ(Progreso()->Label2.Texto, "Archivo destino: \r\nC:\\Z\\LEAMED31.TXT");
  EXPECT_NEAR(PorcentajeCopiado(), 10, 1e-4);
  EXPECT_EQ(PunteroPantalla(), TipoPuntero::RelojArena);
  // El ZELOR31.INI que ya estaba se queda y cuenta por su longitud.
  EXPECT_TRUE(CopiaFichero("A:\\", "C:\\Z\\", "ZELOR31.INI", "ZELOR31.INI"));
  EXPECT_EQ(LeeTodo(casa / "Z" / "zelor31.ini"), "los ajustes del jugador");
  EXPECT_FALSE(fs::exists(casa / "Z" / "ZELOR31.INI"));
  EXPECT_NEAR(PorcentajeCopiado(), 10 + 23 / 14000.0f, 1e-4);
}

TEST_F(Progreso_, CopiaFicheroQueFalla) {
  EscribeTodo(disco / "VACIO.TXT", "");
  EscribeTodo(disco / "ROTO.HL_", std::string(FirmaSzdd, 8) + "A");
  PonSuma(disco, "VACIO.TXT", "");
  PonSuma(disco, "ROTO.HLP", "A");
  // Vacío: se copia pero no cuenta como instalado, con su aviso.
  Guion("espera 10\nvuelca v\ntecla 13\n");
  EXPECT_FALSE(CopiaFichero("A:\\", "C:\\", "VACIO.TXT", "VACIO.TXT"));
  ASSERT_EQ(volcados.size(), 1u);
  EXPECT_NE(volcados[0].find("\"titulo\":\"ZELORINA\""), std::string::npos);
  EXPECT_NE(volcados[0].find("\"texto\":\"VACIO.TXT puede que no se haya instalado.\""),
            std::string::npos) << volcados[0];
  EXPECT_EQ(volcados[0].find("\"nombre\":\"Icono\""), std::string::npos);  // sin icono
  // Un comprimido roto: el mismo aviso y nada con su nombre.
  Guion("espera 10\nvuelca v\ntecla 13\n");
  EXPECT_FALSE(CopiaFichero("A:\\", "C:\\", "ROTO.HL_", "ROTO.HLP"));
  EXPECT_EQ(volcados.size(), 1u);
  EXPECT_FALSE(fs::exists(casa / "ROTO.HLP"));
  // Un destino que no se puede crear acaba sin mensaje propio.
  Guion("espera 10\nvuelca v\ntecla 13\n");
  EXPECT_FALSE(CopiaFichero("A:\\", "C:\\NO\\HAY\\", "VACIO.TXT", "VACIO.TXT"));
  EXPECT_TRUE(volcados.empty());
  EXPECT_EQ(PunteroPantalla(), TipoPuntero::Defecto);
}

TEST_F(Progreso_, OrigenQueFaltaPreguntaAnularReintentarOmitir) {
  struct Caso {
    const char* guion;
    int preguntas;
  };
  // Reintentar vuelve a mirar; Anular, Omitir y Escape se rinden.
  const Caso casos[] = {
      {"espera 10\nvuelca v\ntecla 97\n", 1},                                  // a: Anular
      {"espera 10\nvuelca v\ntecla 111\n", 1},                                 // o: Omitir
      {"espera 10\nvuelca v\ntecla 114\nespera 10\nvuelca v\ntecla 27\n", 2},  // r, Escape
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.guion);
    Guion(k.guion);
    EXPECT_FALSE(CopiaFichero("A:\\", "C:\\", "NOHAY.TXT", "NOHAY.TXT"));
    ASSERT_EQ(static_cast<int>(volcados.size()), k.preguntas);
    for (const std::string& v : volcados) {
      EXPECT_NE(v.find("\"texto\":\"" +
                       EnJson("Ha ocurrido un error al intentar copiar el archivo.  No se "
                              "localiza el archivo: \"A:\\NOHAY.TXT\"") + "\""),
                std::string::npos) << v;
      EXPECT_NE(v.find("\"texto\":\"Anular\""), std::string::npos);
      EXPECT_NE(v.find("\"texto\":\"Reintentar\""), std::string::npos);
      EXPECT_NE(v.find("\"texto\":\"Omitir\""), std::string::npos);
      EXPECT_NE(v.find("\"puntero\":\"Flecha\""), std::string::npos);
    }
  }
  // Reintentar cuando el fichero ya ha aparecido (lo pone el volcado) lo copia.
  Guion("espera 10\nvuelca v\ntecla 114\n");
  PonSuma(disco, "TARDE.TXT", "ya");
  AlVolcarEstado = [this](const std::string&) { EscribeTodo(disco / "TARDE.TXT", "ya"); };
  EXPECT_TRUE(CopiaFichero("A:\\", "C:\\", "TARDE.TXT", "TARDE.TXT"));
  EXPECT_EQ(LeeTodo(casa / "TARDE.TXT"), "ya");
}


// Cada copia se compara con la lista del disco: lo que no es lo de la lista,
// o no está en ella, o no hay lista que se entienda, es una copia fallida,
// con su aviso y sin nada con el nombre instalado.
TEST_F(Progreso_, LaListaDelDiscoDecideSiLaCopiaVale) {
  const std::string contenido = "las reglas del juego\r\n";
  const std::string buena =
      Sha256Hex(contenido) + "  " + std::to_string(contenido.size()) + "  LEAMED31.TXT\n";
  std::string otraSuma = buena;
  otraSuma[0] = otraSuma[0] == '0' ? '1' : '0';
  struct Caso {
    const char* nombre;
    std::string lista;  // "-": no hay lista
    bool instala;
  };
  const Caso casos[] = {
      {"la de la lista", buena, true},
      {"con CR LF y en minúsculas", Sha256Hex(contenido) + "  22  leamed31.txt\r\n", true},
      {"otra suma", otraSuma, false},
      {"otra longitud", Sha256Hex(contenido) + "  21  LEAMED31.TXT\n", false},
      {"no está en la lista", Sha256Hex(contenido) + "  22  VENDORD1.TXT\n", false},
      {"sin lista", "-", false},
      {"lista vacía", "", false},
      {"repetido", buena + buena, false},
      {"un blanco de menos", Sha256Hex(contenido) + " 22  LEAMED31.TXT\n", false},
      {"suma corta", Sha256Hex(contenido).substr(1) + "  22  LEAMED31.TXT\n", false},
      {"suma en mayúsculas", "A" + Sha256Hex(contenido).substr(1) + "  22  LEAMED31.TXT\n", false},
      {"bytes que no son cifras", Sha256Hex(contenido) + "  2x  LEAMED31.TXT\n", false},
      {"una línea en blanco", buena + "\n", false},
  };
  EscribeTodo(disco / "LEAMED31.TXT", contenido);
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    fs::remove(disco / ListaSumas);
    if (k.lista != "-") EscribeTodo(disco / ListaSumas, k.lista);
    Guion("espera 10\nvuelca v\ntecla 13\n");
    EXPECT_EQ(CopiaFichero("A:\\", "C:\\", "LEAMED31.TXT", "LEAMED31.TXT"), k.instala);
    if (k.instala) {
      EXPECT_TRUE(volcados.empty());
      EXPECT_EQ(LeeTodo(casa / "LEAMED31.TXT"), contenido);
      fs::remove(casa / "LEAMED31.TXT");
    } else {
      ASSERT_EQ(volcados.size(), 1u);
      EXPECT_NE(volcados[0].find("\"texto\":\"LEAMED31.TXT puede que no se haya instalado.\""),
                std::string::npos) << volcados[0];
    }
    EXPECT_TRUE(fs::is_empty(casa)) << "queda algo de la copia";
  }
}

}  // namespace
