#include "core/carpeta_datos.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "carpeta_prueba.h"

namespace {

// Un juego instalado como lo deja el paquete (PREFIJO/games/zelorina y
// PREFIJO/share/games/zelorina con los ajustes iniciales) y una copia del
// disco, en una carpeta de usar y tirar.
struct Instalacion {
  CarpetaTemporal t;
  std::string programa, disco, compartida;
  Instalacion() {
    fs::create_directories(t / "usr/games");
    fs::create_directories(t / "usr/share/games/zelorina");
    fs::create_directories(t / "casa/ZELOR31");
    programa = (t / "usr/games/zelorina").string();
    disco = (t / "casa/ZELOR31/ZELOR31.EXE").string();
    compartida = (t / "usr/share/games/zelorina").string();
    t.Escribe("usr/games/zelorina", "");
    t.Escribe("casa/ZELOR31/ZELOR31.EXE", "");
    t.Escribe("usr/share/games/zelorina/ZELOR31.INI", "ajustes iniciales\r\n");
  }
};

LeeEntorno Entorno(std::map<std::string, std::string> v) {
  return [v = std::move(v)](const char* n) -> const char* {
    auto i = v.find(n);
    return i == v.end() ? nullptr : i->second.c_str();
  };
}

mode_t Modo(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(CarpetaDatos, SoloElJuegoInstaladoSaleDeSuDirectorioActual) {
  Instalacion in;
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  const std::string personal = std::string(pw->pw_dir) + "/.local/share/zelorina";
  struct Caso {
    const char* nombre;
    bool instalado;
    std::map<std::string, std::string> entorno;
    std::string carpeta;
  };
  const std::map<std::string, std::string> todo = {
      {"HOME", "/h"}, {"XDG_DATA_HOME", "/x"}, {"ZELORINA_DATOS", "/d"}};
  const Caso casos[] = {
      // La copia del disco y la de la compilación, como siempre: ni XDG ni
      // ZELORINA_DATOS (que solo mira scripts/juega.sh).
      {"disco", false, todo, "/trabajo"},
      {"instalado, solo HOME", true, {{"HOME", "/h"}}, "/h/.local/share/zelorina"},
      {"HOME con barra final", true, {{"HOME", "/h/"}}, "/h/.local/share/zelorina"},
      {"XDG_DATA_HOME", true, {{"HOME", "/h"}, {"XDG_DATA_HOME", "/x/"}}, "/x/zelorina"},
      {"XDG_DATA_HOME vacía", true, {{"HOME", "/h"}, {"XDG_DATA_HOME", ""}},
       "/h/.local/share/zelorina"},
      {"XDG_DATA_HOME relativa no vale", true, {{"HOME", "/h"}, {"XDG_DATA_HOME", "datos"}},
       "/h/.local/share/zelorina"},
      {"ZELORINA_DATOS manda", true, todo, "/d"},
      {"ZELORINA_DATOS relativa", true, {{"ZELORINA_DATOS", "mis/datos"}}, "/trabajo/mis/datos"},
      {"sin HOME, la base de usuarios", true, {}, personal},
      {"HOME relativa no vale", true, {{"HOME", "casa"}}, personal},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const EleccionCarpeta e = EligeCarpeta(c.instalado ? in.programa : in.disco, "/trabajo",
                                           Entorno(c.entorno));
    EXPECT_EQ(e.Carpeta, c.carpeta);
    EXPECT_EQ(e.Compartida, c.instalado ? in.compartida : "");
    EXPECT_EQ(e.Error, "");
  }
  // Un programa en una carpeta games sin la compartida al lado no es el
  // instalado: así la compilación, o un disco instalado en ~/games, siguen
  // con su directorio actual.
  fs::create_directories(in.t / "otra/games");
  EXPECT_EQ(EligeCarpeta((in.t / "otra/games/zelorina").string(), "/trabajo", Entorno(todo)).Carpeta,
            "/trabajo");
}

TEST(CarpetaDatos, LaPrimeraVezCreaLaCarpetaConSusAjustesIniciales) {
  Instalacion in;
  fs::create_directories(in.t / "casa");
  fs::permissions(in.t / "casa", fs::perms(0755));
  const EleccionCarpeta e =
      EligeCarpeta(in.programa, "/", Entorno({{"HOME", (in.t / "casa").string()}}));
  ASSERT_EQ(PreparaCarpeta(e), "");
  EXPECT_EQ(e.Carpeta, (in.t / "casa/.local/share/zelorina").string());
  // Lo que se crea, solo para el usuario; lo que ya estaba no se toca.
  for (const char* c : {"casa/.local", "casa/.local/share", "casa/.local/share/zelorina"})
    EXPECT_EQ(Modo(in.t / c), 0700u) << c;
  EXPECT_EQ(Modo(in.t / "casa"), 0755u);
  EXPECT_EQ(in.t.Lee("casa/.local/share/zelorina/ZELOR31.INI"), "ajustes iniciales\r\n");

  // Con la carpeta ya hecha y otros permisos, la segunda vez no cambia nada.
  in.t.Escribe("casa/.local/share/zelorina/ZELOR31.INI", "partida a medias\r\n");
  fs::permissions(in.t / "casa/.local/share/zelorina", fs::perms(0750));
  ASSERT_EQ(PreparaCarpeta(e), "");
  EXPECT_EQ(Modo(in.t / "casa/.local/share/zelorina"), 0750u);
  EXPECT_EQ(in.t.Lee("casa/.local/share/zelorina/ZELOR31.INI"), "partida a medias\r\n");
  // Ni temporales ni nada más.
  std::vector<std::string> hay;
  for (const auto& f : fs::directory_iterator(in.t / "casa/.local/share/zelorina"))
    hay.push_back(f.path().filename().string());
  EXPECT_EQ(hay, std::vector<std::string>{"ZELOR31.INI"});
}

// Los ajustes iniciales nunca pisan lo que haya con ese nombre: ni un
// fichero que no se puede leer ni un enlace, aunque apunte a nada.
TEST(CarpetaDatos, LosAjustesInicialesNoPisanNada) {
  Instalacion in;
  fs::create_directories(in.t / "datos");
  in.t.Escribe("datos/ZELOR31.INI", "");
  const EleccionCarpeta vacio{(in.t / "datos").string(), in.compartida, ""};
  ASSERT_EQ(PreparaCarpeta(vacio), "");
  EXPECT_EQ(in.t.Lee("datos/ZELOR31.INI"), "");

  fs::create_directories(in.t / "enlace");
  fs::create_symlink(in.t / "no/existe.ini", in.t / "enlace/ZELOR31.INI");
  const EleccionCarpeta enlace{(in.t / "enlace").string(), in.compartida, ""};
  ASSERT_EQ(PreparaCarpeta(enlace), "");
  EXPECT_TRUE(fs::is_symlink(in.t / "enlace/ZELOR31.INI"));
  EXPECT_FALSE(fs::exists(in.t / "no"));

  // Sin ajustes iniciales instalados no se crea nada: el juego hará los suyos.
  fs::remove(in.t / "usr/share/games/zelorina/ZELOR31.INI");
  const EleccionCarpeta sin{(in.t / "nueva").string(), in.compartida, ""};
  ASSERT_EQ(PreparaCarpeta(sin), "");
  EXPECT_TRUE(fs::is_empty(in.t / "nueva"));

  // Fuera del juego instalado no se crea ni se copia nada.
  const EleccionCarpeta disco{(in.t / "disco").string(), "", ""};
  ASSERT_EQ(PreparaCarpeta(disco), "");
  EXPECT_FALSE(fs::exists(in.t / "disco"));
}

TEST(CarpetaDatos, SiNoSePuedeCrearLoDiceYNoDejaNada) {
  Instalacion in;
  fs::permissions(in.t.dir, fs::perms(0755));
  in.t.Escribe("fichero", "x");
  fs::create_directories(in.t / "cerrada");
  fs::permissions(in.t / "cerrada", fs::perms(0555));
  struct Caso {
    std::string carpeta, motivo;
  };
  const Caso casos[] = {
      {(in.t / "fichero").string(), "ya existe y no es una carpeta"},
      {(in.t / "fichero/zelorina").string(), "una parte de la ruta no es una carpeta"},
      {(in.t / "cerrada/zelorina").string(), "no tiene permiso"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.carpeta);
    const std::string esperado = "No se puede preparar la carpeta de datos de ZELORINA, " + c.carpeta +
                                 ": " + c.motivo + ". El programa se cierra sin tocar nada.";
    // Como un usuario corriente: el superusuario entraría en la cerrada.
    const int r = SinPrivilegios([&] {
      const std::string texto = PreparaCarpeta({c.carpeta, in.compartida, ""});
      if (texto != esperado) {
        std::fprintf(stderr, "dice «%s»\n", texto.c_str());
        return 1;
      }
      return 0;
    });
    EXPECT_EQ(r, 0);
  }
  EXPECT_TRUE(fs::is_empty(in.t / "cerrada"));
  EXPECT_EQ(in.t.Lee("fichero"), "x");
}

// El programa de las pruebas no está instalado: su carpeta de datos es el
// directorio actual, que no cambia.
TEST(CarpetaDatos, FueraDelPaqueteEsElDirectorioActual) {
  const fs::path antes = fs::current_path();
  std::string carpeta, error;
  ASSERT_TRUE(EntraEnCarpetaDatos(carpeta, error)) << error;
  EXPECT_EQ(carpeta, antes.string());
  EXPECT_EQ(fs::current_path(), antes);
  EXPECT_EQ(FicheroAyudaPorOmision(), "ZELOR31.HLP");
}

}  // namespace
