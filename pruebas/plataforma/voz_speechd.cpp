// La voz del escritorio contra un speech-dispatcher de verdad, propio de la
// prueba (su configuración, su enchufe y su registro en una carpeta
// temporal), con el módulo de salida dummy. Sin el servicio instalado, o si
// no llega a arrancar aquí, se salta.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "plataforma/voz.h"

namespace fs = std::filesystem;

namespace {

std::string Lee(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Espera (como mucho 'segundos') a que se cumpla la condición.
template <class F>
bool Aguarda(F condicion, double segundos) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
  while (!condicion()) {
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST(VozSpeechd, ElServicioRecibeLasFrasesEnOrden) {
  const fs::path servicio = "/usr/bin/speech-dispatcher";
  if (!fs::exists(servicio) || !fs::exists("/usr/lib/speech-dispatcher-modules/sd_dummy"))
    GTEST_SKIP() << "sin speech-dispatcher ni su módulo dummy";
  const fs::path dir = fs::temp_directory_path() / ("zel_voz_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "conf" / "modules");
  fs::create_directories(dir / "registro");
  std::ofstream(dir / "conf" / "speechd.conf")
      << "AddModule \"dummy\" \"sd_dummy\" \"\"\nDefaultModule dummy\nLogLevel 5\n"
         "AudioOutputMethod \"libao\"\n";
  const fs::path enchufe = dir / "enchufe";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Lo que escribe va a su carpeta, no a la salida de la prueba.
    const int salida = ::open((dir / "salida.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (salida >= 0) {
      ::dup2(salida, 1);
      ::dup2(salida, 2);
    }
    // Se cierra solo a los 5 s sin clientes, por si la prueba no llega a
    // matarlo.
    ::execl(servicio.c_str(), "speech-dispatcher", "-s", "-l", "5", "-t", "5", "-L",
            (dir / "registro").c_str(), "-C", (dir / "conf").c_str(), "-c", "unix_socket", "-S",
            enchufe.c_str(), "-P", (dir / "pid").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  struct Fin {
    pid_t pid;
    fs::path dir;
    ~Fin() {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
      fs::remove_all(dir);
    }
  } fin{pid, dir};
  if (!Aguarda([&] { return fs::exists(enchufe); }, 10))
    GTEST_SKIP() << "speech-dispatcher no arranca aquí:\n" << Lee(dir / "registro" / "speech-dispatcher.log");

  ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + enchufe.string()).c_str(), 1);
  auto voz = plataforma_interno::CreaVozSpeechd();
  const bool disponible = voz->Disponible();
  ::unsetenv("SPEECHD_ADDRESS");
  ASSERT_TRUE(disponible);
  const char* const frases[] = {"Le toca a Dolores", "Seis cuatro, cabe",
                                "Dolores pone el seis cuatro a la derecha"};
  voz->Di(frases[0], false);
  voz->Di(frases[1], true);
  voz->Di(frases[2], true);
  const fs::path registro = dir / "registro" / "speech-dispatcher.log";
  auto recibida = [&](const char* f) {
    return Lee(registro).find(std::string("Queueing message |") + f + "|") != std::string::npos;
  };
  ASSERT_TRUE(Aguarda([&] { return recibida(frases[2]); }, 10)) << Lee(registro);
  const std::string r = Lee(registro);
  std::size_t antes = 0;
  for (const char* f : frases) {
    const std::size_t donde = r.find(std::string("Queueing message |") + f + "|");
    ASSERT_NE(donde, std::string::npos) << f;
    EXPECT_GT(donde, antes) << f << " fuera de orden";
    antes = donde;
  }
  voz.reset();
}

}  // namespace
