// El fichero cambiado de una vez: qué pasa con un enlace simbólico en su
// ruta, según se siga o se sustituya, y con lo que no es un fichero.
#include "base/ficheros.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Lee(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Ficheros : ::testing::Test {
  fs::path raiz = fs::temp_directory_path() / ("zel_ficheros_" + std::to_string(::getpid()));
  fs::path carpeta = raiz / "dentro", fuera = raiz / "fuera";
  void SetUp() override {
    fs::remove_all(raiz);
    fs::create_directories(carpeta);
    std::ofstream(fuera) << "intacto";
  }
  void TearDown() override { fs::remove_all(raiz); }
  // Lo que hay en la carpeta además del fichero: ningún temporal.
  std::size_t Entradas() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(carpeta), {}));
  }
};

TEST_F(Ficheros, UnEnlaceSeSigueOSeSustituye) {
  struct Caso {
    const char* nombre;
    EnlaceFinal enlace;
    bool colgando;       // el enlace apunta a algo que no existe
    bool escribeFuera;   // el texto acaba en el fichero de fuera
  };
  const Caso casos[] = {
      {"seguir", EnlaceFinal::Seguir, false, true},
      {"seguir, colgando", EnlaceFinal::Seguir, true, true},
      {"sustituir", EnlaceFinal::Sustituir, false, false},
      {"sustituir, colgando", EnlaceFinal::Sustituir, true, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    const fs::path ruta = carpeta / "entrada", destino = k.colgando ? raiz / "nuevo" : fuera;
    fs::remove(ruta);
    fs::remove(raiz / "nuevo");
    std::ofstream(fuera) << "intacto";
    fs::create_symlink(destino, ruta);
    ASSERT_EQ(EscribeFichero(ruta.string(), "texto", k.enlace), 0);
    if (k.escribeFuera) {
      EXPECT_TRUE(fs::is_symlink(ruta));
      EXPECT_EQ(Lee(destino), "texto");
    } else {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ruta)));
      EXPECT_EQ(Lee(ruta), "texto");
      EXPECT_EQ(Lee(fuera), "intacto");
      EXPECT_FALSE(fs::exists(raiz / "nuevo"));
    }
    EXPECT_EQ(Entradas(), 1u);
  }
}

// Una FIFO o una carpeta con el nombre no se sustituyen (ni se bloquea en
// ellas), sigan o no los enlaces.
TEST_F(Ficheros, LoQueNoEsUnFicheroNoSeSustituye) {
  ASSERT_EQ(::mkfifo((carpeta / "fifo").c_str(), 0644), 0);
  fs::create_directory(carpeta / "carpeta");
  fs::create_symlink(carpeta / "fifo", carpeta / "a_fifo");
  for (EnlaceFinal enlace : {EnlaceFinal::Seguir, EnlaceFinal::Sustituir})
    for (const char* nombre : {"fifo", "carpeta"}) {
      SCOPED_TRACE(nombre);
      EXPECT_EQ(EscribeFichero((carpeta / nombre).string(), "x", enlace), EINVAL);
    }
  EXPECT_EQ(EscribeFichero((carpeta / "a_fifo").string(), "x"), EINVAL);
  EXPECT_EQ(Entradas(), 3u);
}

// Sin sitio para el contenido (un tope de tamaño, que da EFBIG donde un
// disco lleno daría ENOSPC): el anterior queda y no queda temporal.
TEST_F(Ficheros, SinSitioDejaElAnteriorYNingunTemporal) {
  const fs::path ruta = carpeta / "entrada";
  for (EnlaceFinal enlace : {EnlaceFinal::Seguir, EnlaceFinal::Sustituir}) {
    std::ofstream(ruta) << "antes";
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit tope{16, 16};
      ::setrlimit(RLIMIT_FSIZE, &tope);
      ::_exit(EscribeFichero(ruta.string(), std::string(1000, 'x'), enlace) == EFBIG ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    EXPECT_EQ(Lee(ruta), "antes");
    EXPECT_EQ(Entradas(), 1u);
  }
}

}  // namespace
