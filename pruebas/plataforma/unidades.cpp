// La tabla de unidades: cómo se lee, cómo se resuelven las sendas sin
// distinguir mayúsculas y qué errores dan las operaciones de disco.
#include "plataforma/unidades.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Dos carpetas de unidad temporales, A: y C:, propias de este proceso.
struct Unidades : ::testing::Test {
  fs::path raiz = fs::temp_directory_path() / ("zel_unidades_" + std::to_string(::getpid()));
  fs::path a = raiz / "disco", c = raiz / "casa";
  void SetUp() override {
    fs::remove_all(raiz);
    fs::create_directories(a);
    fs::create_directories(c / "Juegos" / "Viejos");
    std::ofstream(a / "zelor31.ex_") << "x";
    ASSERT_FALSE(IniciaUnidades("A=" + a.string() + ";C=" + c.string() + "=1399999"));
  }
  void TearDown() override { fs::remove_all(raiz); }
};

TEST(TablaUnidades, LeeLaVariableYNombraElFallo) {
  struct Caso {
    const char* tabla;
    const char* error;  // nullptr: vale
  };
  const Caso casos[] = {
      {"A=/tmp;C=/home/ana", nullptr},
      {"c=/x;d=/media/disco=12345;", nullptr},  // minúsculas, tercer campo, ; final
      {" A = /tmp ", "falta la letra"},          // "A " no es una letra y «=»
      {"C/home", "falta la letra"},
      {"1=/tmp", "falta la letra"},
      {"C=", "falta la carpeta"},
      {"C==100", "falta la carpeta"},
      {"C=/a;c=/b", "sale dos veces"},
      {";;", "no nombra ninguna unidad"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.tabla);
    auto e = IniciaUnidades(k.tabla);
    if (!k.error) {
      EXPECT_FALSE(e) << *e;
    } else {
      ASSERT_TRUE(e);
      EXPECT_NE(e->find(k.error), std::string::npos) << *e;
    }
  }
  ASSERT_FALSE(IniciaUnidades("D=/media/disco=12345;C=/x"));
  ASSERT_EQ(TablaUnidades().size(), 2u);
  EXPECT_EQ(TablaUnidades()[0].Letra, 'C');  // en orden de letras
  EXPECT_EQ(TablaUnidades()[1].Carpeta, "/media/disco");
  EXPECT_EQ(EspacioLibreUnidad('d'), 12345u);
  EXPECT_EQ(UnidadActual(), 'C');
}

TEST_F(Unidades, ResuelveSinDistinguirMayusculasYCreaComoSeEscribe) {
  EXPECT_EQ(*ResuelveSenda("C:\\JUEGOS\\viejos"), (c / "Juegos" / "Viejos").string());
  EXPECT_EQ(*ResuelveSenda("a:\\ZELOR31.EX_"), (a / "zelor31.ex_").string());
  // Lo que no existe se toma tal cual, bajo lo que sí existe.
  EXPECT_EQ(*ResuelveSenda("C:\\JUEGOS\\Nuevo\\X"), (c / "Juegos" / "Nuevo" / "X").string());
  EXPECT_EQ(*ResuelveSenda("C:\\JUEGOS\\..\\..\\.."), c.string());  // no sale de la unidad
  EXPECT_FALSE(ResuelveSenda("Q:\\X"));
  // Una senda del sistema vale con cualquiera de las dos barras.
  EXPECT_EQ(*ResuelveSenda(c.string() + "/JUEGOS\\viejos"), (c / "Juegos" / "Viejos").string());

  EXPECT_EQ(*SendaDeCarpeta((c / "Juegos" / "Viejos").string()), "C:\\JUEGOS\\VIEJOS");
  EXPECT_EQ(*SendaDeCarpeta(c.string()), "C:\\");
  EXPECT_FALSE(SendaDeCarpeta("/proc"));
}

TEST_F(Unidades, DirectorioActualPorUnidadYSendasRelativas) {
  EXPECT_EQ(CambiaDirectorio("C:\\juegos"), SinError);
  EXPECT_EQ(DirectorioActual('C'), "C:\\juegos");
  EXPECT_EQ(CambiaDirectorio("Viejos"), SinError);  // relativa a la actual de C:
  EXPECT_EQ(DirectorioActual('c'), "C:\\juegos\\Viejos");
  EXPECT_EQ(*SendaCompleta("C:OTRA"), "C:\\juegos\\Viejos\\OTRA");
  EXPECT_EQ(*SendaCompleta("\\X\\.\\Y"), "C:\\X\\Y");
  EXPECT_EQ(CambiaDirectorio("C:\\NO\\HAY"), ErrSendaNoEncontrada);
  EXPECT_EQ(DirectorioActual('C'), "C:\\juegos\\Viejos");  // no cambia
  EXPECT_EQ(CambiaUnidad('A'), SinError);
  EXPECT_EQ(UnidadActual(), 'A');
  EXPECT_EQ(CambiaUnidad('Q'), ErrUnidadNoDisponible);
  EXPECT_EQ(UnidadActual(), 'A');
  // Una unidad cuya carpeta falta no se puede leer.
  fs::remove_all(a);
  EXPECT_EQ(CambiaUnidad('A'), ErrUnidadNoDisponible);
  std::string nombre;
  EXPECT_EQ(BuscaEntrada("A:\\", nombre), ErrUnidadNoDisponible);
}

TEST_F(Unidades, BuscaEntradaComoDir) {
  struct Caso {
    const char* senda;
    int error;
    const char* nombre;
  };
  const Caso casos[] = {
      {"A:\\ZELOR31.EX_", SinError, "zelor31.ex_"},
      {"A:\\ZELOR31.E?_", SinError, "zelor31.ex_"},
      {"A:\\*.EX_", SinError, "zelor31.ex_"},
      {"A:\\", SinError, "zelor31.ex_"},  // la primera entrada de la carpeta
      {"A:\\NOHAY.TXT", SinError, ""},
      {"C:\\JUEGOS", SinError, ""},  // una carpeta no es un fichero
      {"C:\\NO\\HAY\\", SinError, ""},
      {"Q:\\X", ErrUnidadNoDisponible, ""},
      {"1:\\X", ErrNombreFichero, ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.senda);
    std::string nombre = "?";
    EXPECT_EQ(BuscaEntrada(k.senda, nombre), k.error);
    EXPECT_EQ(nombre, k.nombre);
  }
}

TEST_F(Unidades, CreaDirectorioDaLosErroresDelSistema) {
  EXPECT_EQ(CreaDirectorio("C:\\NUEVA"), SinError);
  EXPECT_TRUE(fs::is_directory(c / "NUEVA"));
  EXPECT_EQ(CreaDirectorio("C:\\juegos"), ErrAccesoSenda);  // ya existe, con otra caja
  EXPECT_EQ(CreaDirectorio("C:\\"), ErrAccesoSenda);
  EXPECT_EQ(CreaDirectorio("C:\\A\\B"), ErrSendaNoEncontrada);  // falta A
  EXPECT_EQ(CreaDirectorio("Q:\\X"), ErrUnidadNoDisponible);
  if (::geteuid() != 0) {  // root escribe en todas partes
    fs::permissions(c / "NUEVA", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(CreaDirectorio("C:\\NUEVA\\X"), ErrPermiso);
  }
}

TEST_F(Unidades, EspacioLibreFingidoOReal) {
  EXPECT_EQ(EspacioLibreUnidad('C'), 1399999u);
  // Sin fingir, el del sistema de ficheros: en 64 bits, sin cortar a 2 GiB.
  ASSERT_FALSE(IniciaUnidades("A=" + a.string()));
  struct statvfs s {};
  ASSERT_EQ(::statvfs(a.c_str(), &s), 0);
  EXPECT_EQ(EspacioLibreUnidad('A'), std::uint64_t(s.f_bavail) * s.f_frsize);
  EXPECT_EQ(EspacioLibreUnidad('Q'), 0u);
}

TEST_F(Unidades, DirectorioSistemaEsLaCarpetaDeDatosDelUsuario) {
  const char* antes = std::getenv("XDG_DATA_HOME");
  const std::string guardado = antes ? antes : "", casa = std::getenv("HOME");
  ::setenv("XDG_DATA_HOME", (c / "datos").c_str(), 1);
  EXPECT_EQ(DirectorioSistema(), "C:\\DATOS");
  ::setenv("XDG_DATA_HOME", "relativa", 1);  // no vale: se usa ~/.local/share
  ::setenv("HOME", c.c_str(), 1);
  EXPECT_EQ(DirectorioSistema(), "C:\\.LOCAL\\SHARE");
  ::setenv("XDG_DATA_HOME", "/fuera/de/todo", 1);
  EXPECT_EQ(DirectorioSistema(), "C:\\");
  if (antes) ::setenv("XDG_DATA_HOME", guardado.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", casa.c_str(), 1);
}

TEST(Mayusculas, ComoElSistemaOriginal) {
  EXPECT_EQ(Mayusculas("c:\\año\\übung ß é"), "C:\\AÑO\\ÜBUNG ß É");
  EXPECT_EQ(Mayusculas("ÿ"), "Ÿ");
}

}  // namespace
