// zelcortes: corta el juego con kill -9 en momentos al azar mientras cuatro
// automáticos juegan, graban y anotan en el histórico, y mira tras cada
// corte que no se ha perdido nada.
//   zelcortes PROGRAMA [--cortes N] [--semilla S] [--carpeta DIR]
// Cada corte sigue desde lo que dejó el anterior (también la partida
// pendiente). Tras cada uno se comprueba:
//   - ZELOR31.INI completo: se lee sin ningún aviso y, releído, se escribe
//     igual byte a byte;
//   - ZELOR31.HIS sin líneas a medias ni dañadas;
//   - ninguna partida pendiente que ya esté en el histórico (la seguiría la
//     sesión siguiente y quedaría anotada dos veces): el histórico no puede
//     ser más nuevo que un fichero de ajustes con partida pendiente. Dos
//     líneas iguales no bastan para decirlo: dos partidas cortas de la misma
//     sesión pueden acabar igual en el mismo minuto;
//   - la partida pendiente a lo sumo una mano por detrás de la última que el
//     juego volcó antes del corte, y no perdida si el volcado la tenía.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/estado.h"
#include "core/historico.h"
#include "core/ini.h"
#include "core/presentacion.h"

namespace fs = std::filesystem;

namespace {

// Cuenta los avisos de la lectura del fichero de ajustes.
struct Avisos : Presentacion {
  int n = 0;
  void Mensaje(const std::string&, const std::string&, int, int) override { ++n; }
};

std::string Lee(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

long long Modificado(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

int Numero(const std::string& json, const std::string& campo) {
  const auto i = json.find("\"" + campo + "\":");
  return i == std::string::npos ? -99 : std::atoi(json.c_str() + i + campo.size() + 3);
}

// Ajustes de cada partida nueva: cuatro automáticos, sin pausas ni sonido,
// una meta corta al azar para que haya muchos finales de partida, y nombres
// con el número del corte para que dos partidas no den la misma línea.
std::string AjustesNuevos(std::mt19937_64& azar, int corte) {
  // La mitad, metas cortas (muchos finales de partida); la otra mitad,
  // partidas de varias manos que pasan de una sesión a otra.
  const int meta = azar() % 2 ? 3 + static_cast<int>(azar() % 6) : 15 + static_cast<int>(azar() % 16);
  std::string nombres;
  for (const char* n : {"A", "B", "C", "D"}) nombres += "\"" + (n + std::to_string(corte)) + "\",";
  return nombres + "50,50,50,50,2,2,1,2,1,1,1,1,1,1,1,1,1,1,1,1,1," +
         std::to_string(1 + azar() % 2) + ",1,1,1\r\n" + std::to_string(meta) +
         ",100,#FALSE#,-1,0,0\r\n";
}

// Una tecla cada medio segundo contesta las cajas y el botón Continuar, y
// empieza otra partida al acabar una; cada segundo, un volcado del estado.
std::string Guion(int segundos) {
  std::string g = "espera 30\ntecla 32\n";
  for (int t = 0; t < segundos; ++t)
    g += "espera 500\ntecla 13\nespera 500\ntecla 13\nvuelca ../volcados/v" + std::to_string(t) +
         ".json\n";
  return g;
}

struct Cifras {
  int cortes = 0, completas = 0, conTemporal = 0, conApunte = 0, finalesDePartida = 0;
  int fallos = 0;
};

void Falla(Cifras& c, int corte, const std::string& que) {
  ++c.fallos;
  std::cout << "corte " << corte << ": " << que << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: zelcortes PROGRAMA [--cortes N] [--semilla S] [--carpeta DIR]\n";
    return 2;
  }
  const std::string programa = fs::absolute(argv[1]).string();
  int cortes = 300;
  std::uint64_t semilla = 1;
  fs::path base = fs::temp_directory_path() / "zelcortes";
  for (int k = 2; k + 1 < argc; k += 2) {
    const std::string a = argv[k];
    if (a == "--cortes") cortes = std::atoi(argv[k + 1]);
    else if (a == "--semilla") semilla = std::strtoull(argv[k + 1], nullptr, 10);
    else if (a == "--carpeta") base = argv[k + 1];
    else return std::cerr << "zelcortes: opción desconocida: " << a << "\n", 2;
  }
  std::mt19937_64 azar(semilla);
  const fs::path datos = base / "datos", volcados = base / "volcados";
  fs::remove_all(base);
  fs::create_directories(datos);
  std::ofstream(base / "guion.txt") << Guion(120);

  // La duración real de una sesión entera sin cortes da el intervalo de los
  // cortes.
  auto Lanza = [&] {
    fs::remove_all(volcados);
    fs::create_directories(volcados);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(datos.c_str()) != 0) ::_exit(127);
      ::setenv("ZELORINA_GUION", "../guion.txt", 1);
      ::setenv("ZELORINA_SEMILLA", std::to_string(azar() % 1000000).c_str(), 1);
      ::setenv("ZELORINA_PANTALLA", "800x600", 1);
      const int nulo = ::open("/dev/null", O_WRONLY);
      ::dup2(nulo, 1);
      ::dup2(nulo, 2);
      ::execl(programa.c_str(), programa.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  };
  std::ofstream(datos / "ZELOR31.INI", std::ios::binary) << AjustesNuevos(azar, 0);
  const auto t0 = std::chrono::steady_clock::now();
  {
    int estado = 0;
    ::waitpid(Lanza(), &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
      std::cerr << "zelcortes: la sesión sin cortes no acaba bien\n";
      return 1;
    }
  }
  const double sesion = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::cout << "sesión entera sin cortes: " << sesion << " s\n";

  Cifras c;
  for (int corte = 1; corte <= cortes; ++corte) {
    // Sin partida pendiente, la siguiente empieza con otros ajustes.
    {
      Juego = RegistroJuego{};
      InterpretaIni(Lee(datos / "ZELOR31.INI"));
      if (!Juego.PartidaPendiente)
        std::ofstream(datos / "ZELOR31.INI", std::ios::binary) << AjustesNuevos(azar, corte);
    }
    const std::size_t lineasAntes = InterpretaHistorico(Lee(datos / "ZELOR31.HIS")).size();
    const pid_t pid = Lanza();
    std::uniform_real_distribution<double> cuando(0.0, sesion);
    std::this_thread::sleep_for(std::chrono::duration<double>(cuando(azar)));
    const bool vivo = ::kill(pid, SIGKILL) == 0;
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    ++c.cortes;
    if (!vivo || WIFEXITED(estado)) ++c.completas;

    // El fichero de ajustes, completo y tal como se escribiría.
    const std::string ini = Lee(datos / "ZELOR31.INI");
    Avisos avisos;
    Pres = &avisos;
    Juego = RegistroJuego{};
    InterpretaIni(ini);
    Pres = &PresentacionNula();
    if (avisos.n) Falla(c, corte, "el fichero de ajustes da avisos al leerlo");
    // Releído se escribe igual; sin partida pendiente, la lectura vacía los
    // registros de las manos, y basta con que estén todos.
    const std::string releido = TextoIni();
    auto cabeza = [](const std::string& t) {
      std::size_t fin = t.find("\r\n");
      fin = fin == std::string::npos ? fin : t.find("\r\n", fin + 2);
      return t.substr(0, fin);
    };
    auto lineas = [](const std::string& t) { return std::count(t.begin(), t.end(), '\n'); };
    if (Juego.PartidaPendiente ? releido != ini
                               : cabeza(releido) != cabeza(ini) || lineas(releido) != lineas(ini) ||
                                     ini.size() < 2 || ini.compare(ini.size() - 2, 2, "\r\n") != 0)
      Falla(c, corte, "el fichero de ajustes no es uno entero:\n" + ini);
    const bool pendiente = Juego.PartidaPendiente;
    const int terminadas = pendiente ? Juego.NumMano : 0;
    for (const auto& e : fs::directory_iterator(datos))
      if (e.path().filename().string().rfind("ZELOR31.INI.", 0) == 0) {
        ++c.conTemporal;
        break;
      }

    // El histórico, sin trozos ni repeticiones.
    const std::string his = Lee(datos / "ZELOR31.HIS");
    int danadas = 0;
    const auto partidas = InterpretaHistorico(his, &danadas);
    if (danadas) Falla(c, corte, std::to_string(danadas) + " líneas dañadas en el histórico");
    if (!his.empty() && his.back() != '\n') Falla(c, corte, "el histórico acaba a media línea");
    c.finalesDePartida += static_cast<int>(partidas.size() - lineasAntes);
    // Tras anotar una partida se graba que ya no está pendiente: al revés,
    // la sesión siguiente la seguiría y la anotaría otra vez.
    const long long tIni = Modificado(datos / "ZELOR31.INI");
    const long long tHis = Modificado(datos / "ZELOR31.HIS");
    // Si el corte cayó entre las dos cosas, el apunte de la anotación deja que
    // el arranque siguiente lo termine.
    if (pendiente && tHis > tIni && !fs::exists(datos / NombreApunte))
      Falla(c, corte, "partida pendiente ya anotada en el histórico");
    if (fs::exists(datos / NombreApunte)) ++c.conApunte;

    // El último volcado entero de antes del corte.
    std::string volcado;
    fs::path rutaVolcado;
    for (int t = 200; t >= 0 && volcado.empty(); --t) {
      const fs::path p = volcados / ("v" + std::to_string(t) + ".json");
      const std::string v = Lee(p);
      if (!v.empty() && v.find_last_not_of("\n ") == v.rfind('}')) volcado = v, rutaVolcado = p;
    }
    if (!volcado.empty() && volcado.find("\"PartidaPendiente\":true") != std::string::npos) {
      const int numMano = Numero(volcado, "NumMano");
      const bool anotada = volcado.find("\"ManoAnotada\":true") != std::string::npos;
      const int enVolcado = anotada ? numMano : numMano - 1;
      // Si la partida acabó tras el volcado, su final está en el histórico (la
      // hora de los ficheros va a saltos de unos milisegundos: uno escrito
      // justo después puede llevar la misma).
      const bool acabada = tHis >= Modificado(rutaVolcado);
      if (!acabada && enVolcado >= 1 && terminadas < enVolcado - 1)
        Falla(c, corte,
              "la partida pendiente tiene " + std::to_string(terminadas) + " manos y el juego ya tenía " +
                  std::to_string(enVolcado));
    }
    if (corte % 50 == 0)
      std::cout << corte << " cortes, " << c.fallos << " fallos\n" << std::flush;
  }
  std::cout << "cortes: " << c.cortes << "\n"
            << "sesiones acabadas antes del corte: " << c.completas << "\n"
            << "cortes a media grabación (temporal que quedó): " << c.conTemporal << "\n"
            << "cortes a media anotación (apunte que quedó): " << c.conApunte << "\n"
            << "partidas anotadas en el histórico: " << c.finalesDePartida << "\n"
            << "fallos: " << c.fallos << "\n";
  return c.fallos ? 1 : 0;
}
