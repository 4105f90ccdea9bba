// La partida guardada con el programa entero: salir en el primer reparto de
// una partida seguida, una FIFO por fichero de ajustes y dos sesiones en la
// misma carpeta.
#include <fcntl.h>
#include <sys/stat.h>

#include <csignal>

#include "guion.h"

namespace {

// La persona en el asiento 4; SistemaReparto (campo 21) a elegir.
std::string Ajustes(int reparto, const std::string& estado) {
  return "\"Ana\",\"Bartolome\",\"Maximilia\",\"Dolores\",50,50,50,100,1,1,1,1,1,1,1,2,1,1,1,"
         "2," +
         std::to_string(reparto) + ",1,1,1,1,1,1,1,1\r\n" + estado;
}

// Arranca el programa en dir con el guion, con un tope de tiempo real por si
// se queda colgado; el estado de salida, o -1.
std::string OrdenDe(const fs::path& dir, const std::string& nombre, const std::string& guion) {
  std::ofstream(dir / (nombre + ".txt")) << PasaCareta(guion);
  return "cd '" + dir.string() + "' && ZELORINA_GUION=" + nombre +
         ".txt ZELORINA_SEMILLA=0 ZELORINA_PANTALLA=800x600 timeout 120 '" + ZEL_PROGRAMA +
         "' > " + nombre + ".salida 2>&1";
}
int Ejecuta(const std::string& orden) {
  const int s = std::system(orden.c_str());
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

const std::string Puerta = "clic 771 29\nespera 500\n";

// Cuatro automáticos y una meta lejana; una tecla cada 3 s contesta las
// cajas y el botón Continuar durante los segundos dados.
const std::string Automaticos = AjustesOrdenador(2, "2,2,2,2", "100,50,#FALSE#,-1,0,0");
std::string Juega(int segundos) {
  std::string g = "espera 1000\ntecla 32\n";
  for (int t = 0; t < segundos; t += 3) g += "espera 3000\ntecla 13\n";
  return g;
}

// Las manos terminadas que grabaría la puerta según un volcado, y la línea 2
// del fichero de ajustes.
int Terminadas(const std::string& volcado) {
  auto num = [&](const std::string& campo) {
    const auto i = volcado.find("\"" + campo + "\":");
    return i == std::string::npos ? -99 : std::atoi(volcado.c_str() + i + campo.size() + 3);
  };
  const bool anotada = volcado.find("\"ManoAnotada\":true") != std::string::npos;
  return anotada ? num("NumMano") : num("NumMano") - 1;
}
std::string Linea2(const std::string& ini) {
  const auto a = ini.find("\r\n") + 2;
  return ini.substr(a, ini.find("\r\n", a) - a);
}

}  // namespace

// Pulsar la puerta durante el primer reparto de una partida seguida guarda
// todas sus manos: en el triángulo del reparto a mano y, con el aleatorio,
// cuando el clic llega mientras suena el reparto.
TEST(Guardado, SalirEnElPrimerRepartoDeLaSeguida) {
  struct Caso {
    const char* nombre;
    int reparto;
    std::string estado;
    int espera;  // desde que se cierra el aviso de seguir
  };
  const Caso casos[] = {
      {"triangulo", 2, "30,50,#TRUE#,2,5,1\r\n\"Ana\",12,1,0,0\r\n\"Dolores\",0,0,20,2\r\n", 2000},
      {"aleatorio", 1, "30,50,#TRUE#,1,3,2\r\n\"Maximilia\",0,0,7,1\r\n", 1000},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string ini = Ajustes(c.reparto, c.estado);
    const std::string guion = "espera 1500\nvuelca seguir.json\ntecla 13\nespera " +
                              std::to_string(c.espera) + "\n" + Puerta +
                              "vuelca pregunta.json\ntecla 13\nespera 500\n";
    const Ejecucion r = EjecutaGuion(std::string("salir_reparto_") + c.nombre, guion, "800x600", ini);
    ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
    EXPECT_NE(r.Lee("seguir.json").find("Continuar la partida anterior"), std::string::npos);
    EXPECT_NE(r.Lee("pregunta.json").find("\"Tex_Titulo\":\"Posponer la partida en curso\""),
              std::string::npos)
        << r.Lee("pregunta.json");
    EXPECT_EQ(r.Lee("ZELOR31.INI"), ini);
  }
}

// Una FIFO con el nombre del fichero de ajustes no deja el programa colgado:
// lo dice, juega con los valores por defecto y no la toca.
TEST(Guardado, FifoPorFicheroDeAjustes) {
  const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / "fifo_ini";
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "ZELOR31.INI").c_str(), 0644), 0);
  const int estado = Ejecuta(OrdenDe(dir, "guion", "espera 2000\nvuelca aviso.json\ntecla 13\n"
                                                   "espera 500\nclic 771 29\nespera 500\n"));
  EXPECT_EQ(estado, 0);
  std::ifstream f(dir / "aviso.json");
  const std::string aviso{std::istreambuf_iterator<char>(f), {}};
  EXPECT_NE(aviso.find("RUD ERROR 75: No se puede leer el fichero de inicializaci"),
            std::string::npos)
      << aviso;
  EXPECT_EQ(fs::status(dir / "ZELOR31.INI").type(), fs::file_type::fifo);
}

// Dos sesiones con la misma carpeta de datos: la primera se queda en una
// captura que nadie lee todavía (una FIFO) con la carpeta tomada; la segunda
// lo dice y se va sin tocar nada; luego la primera sigue y termina bien.
TEST(Guardado, DosSesionesEnLaMismaCarpeta) {
  const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / "dos_sesiones";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string ini = Ajustes(1, "30,50,#FALSE#,-1,0,0\r\n");
  std::ofstream(dir / "ZELOR31.INI", std::ios::binary) << ini;
  ASSERT_EQ(::mkfifo((dir / "espera.png").c_str(), 0644), 0);
  const std::string primera = OrdenDe(dir, "primera", "espera 1000\ncaptura espera.png\n");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", primera.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Abrir para leer espera a que la primera abra para escribir; la imagen no
  // cabe en la tubería, así que se queda ahí hasta que se lea.
  const int fifo = ::open((dir / "espera.png").c_str(), O_RDONLY);
  ASSERT_GE(fifo, 0);
  // Su aviso sale antes que la careta: no hay careta que pasar.
  const int segunda = Ejecuta(OrdenDe(dir, "segunda", ConCareta + "espera 1000\nvuelca aviso.json\n"
                                                      "tecla 13\nespera 500\n"));
  char trozo[65536];
  while (::read(fifo, trozo, sizeof trozo) > 0) {
  }
  ::close(fifo);
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  EXPECT_EQ(segunda, 1);
  std::ifstream f(dir / "aviso.json");
  const std::string aviso{std::istreambuf_iterator<char>(f), {}};
  EXPECT_NE(aviso.find("\"Tex_Titulo\":\"Programa en uso\""), std::string::npos) << aviso;
  std::ifstream g(dir / "ZELOR31.INI", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(g), {}), ini);
  EXPECT_FALSE(fs::exists(dir / "ZELOR31.HIS"));
}

// Cuando el sistema cierra la mesa a media partida, se graba como con la
// puerta tras el sí: la partida sigue en la próxima sesión.
TEST(Guardado, ElSistemaCierraLaMesa) {
  const Ejecucion r = EjecutaGuion("cierre_sistema", Juega(90) + "vuelca antes.json\ncierra\n",
                                   "800x600", Automaticos);
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  const int terminadas = Terminadas(r.Lee("antes.json"));
  ASSERT_GE(terminadas, 1) << "ninguna mano terminada en 90 s";
  EXPECT_EQ(Linea2(r.Lee("ZELOR31.INI")).rfind("100,50,#TRUE#," + std::to_string(terminadas) + ",", 0),
            0u)
      << r.Lee("ZELOR31.INI");
}

// Con SIGTERM o SIGHUP (apagar, cerrar la terminal), lo mismo. El programa
// se queda en una captura que nadie lee (una FIFO) mientras llega la señal.
TEST(Guardado, SenalDeTerminar) {
  for (const int senal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(senal);
    const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / ("senal_" + std::to_string(senal));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "ZELOR31.INI", std::ios::binary) << Automaticos;
    std::ofstream(dir / "guion.txt")
        << PasaCareta(Juega(90) + "vuelca antes.json\ncaptura espera.png\nespera 100000\n");
    ASSERT_EQ(::mkfifo((dir / "espera.png").c_str(), 0644), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(127);
      ::setenv("ZELORINA_GUION", "guion.txt", 1);
      ::setenv("ZELORINA_SEMILLA", "0", 1);
      ::setenv("ZELORINA_PANTALLA", "800x600", 1);
      ::execl(ZEL_PROGRAMA, ZEL_PROGRAMA, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const int fifo = ::open((dir / "espera.png").c_str(), O_RDONLY);
    ASSERT_GE(fifo, 0);
    ::kill(pid, senal);
    char trozo[65536];
    while (::read(fifo, trozo, sizeof trozo) > 0) {
    }
    ::close(fifo);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    std::ifstream v(dir / "antes.json"), f(dir / "ZELOR31.INI", std::ios::binary);
    const int terminadas = Terminadas({std::istreambuf_iterator<char>(v), {}});
    const std::string ini{std::istreambuf_iterator<char>(f), {}};
    ASSERT_GE(terminadas, 1);
    EXPECT_EQ(Linea2(ini).rfind("100,50,#TRUE#," + std::to_string(terminadas) + ",", 0), 0u)
        << ini;
  }
}

// Una variable de entorno que no vale detiene el programa antes de tocar
// nada, con un mensaje que la nombra y estado 2.
TEST(Guardado, VariablesDeEntornoNoValidas) {
  const std::pair<const char*, const char*> casos[] = {
      {"ZELORINA_PANTALLA", "0x0"},          {"ZELORINA_PANTALLA", "-1x5"},
      {"ZELORINA_PANTALLA", "800x600basura"}, {"ZELORINA_PANTALLA", "abc"},
      {"ZELORINA_PANTALLA", "16384x16384"},  {"ZELORINA_PANTALLA", "639x480"},
      {"ZELORINA_PANTALLA", "99999999999999999999x600"},
      {"ZELORINA_SEMILLA", "abc"},           {"ZELORINA_SEMILLA", "5 "},
      {"ZELORINA_SEMILLA", "-1"},            {"ZELORINA_SEMILLA", "18446744073709551616"},
      {"ZELORINA_ESCALA", "9"},              {"ZELORINA_ESCALA", "dos"},
      {"ZELORINA_MONITOR", "0x0"},           {"ZELORINA_MONITOR", "1920x1080x"},
      {"ZELORINA_MONITOR", "7681x4320"},
  };
  const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / "variables";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "guion.txt") << "espera 100\n";
  for (const auto& [variable, valor] : casos) {
    SCOPED_TRACE(std::string(variable) + "=" + valor);
    const std::string orden = "cd '" + dir.string() +
                              "' && env ZELORINA_GUION=guion.txt ZELORINA_PANTALLA=800x600 '" +
                              variable + "=" + valor + "' '" + ZEL_PROGRAMA + "' 2> error.txt";
    EXPECT_EQ(Ejecuta(orden), 2);
    std::ifstream f(dir / "error.txt");
    const std::string error{std::istreambuf_iterator<char>(f), {}};
    EXPECT_NE(error.find(std::string("La variable ") + variable + " no es válida: «" + valor + "»"),
              std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(dir / "ZELOR31.INI"));
  }
}

// El sistema cierra la mesa con "Final de Partida" o "¿Se actualiza el
// Histórico?" en pantalla: la partida está decidida y la mano que la decidió
// queda guardada; el arranque siguiente la termina sin repartir (y la anota
// si se quiere), nunca vuelve a jugar esa mano.
TEST(Guardado, CierreEnElFinalDePartida) {
  // Meta 1 por unidades y el empate lo gana la pareja que salió: la primera
  // mano con puntos decide la partida, tras una o dos cajas (cierre).
  const std::string ini =
      "\"Ana\",\"Bartolo\",\"Maxi\",\"Dolores\",50,50,50,50,2,2,1,2,2,2,2,2,1,1,1,1,1,1,1,2,1,"
      "2,1,1,1\r\n1,100,#TRUE#,1,1,1\r\n\"Ana\",0,0,0,0\r\n";
  // Cada tecla llega con la partida esperando en una caja: la de seguir, el
  // cierre si lo hay, el resultado, Continuar y, tras un dominó, el final.
  std::string teclas;
  for (int k = 0; k < 4; ++k) teclas += "espera 30000\ntecla 13\n";
  const Ejecucion r = EjecutaGuion("cierre_final_partida", teclas + "espera 1000\nvuelca caja.json\ncierra\n",
                                   "800x600", ini);
  ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
  const std::string caja = r.Lee("caja.json");
  EXPECT_TRUE(caja.find("\"Tex_Titulo\":\"Final de Partida\"") != std::string::npos ||
              caja.find("\"Tex_Titulo\":\"Histórico de partidas jugadas\"") != std::string::npos)
      << caja;
  EXPECT_EQ(Linea2(r.Lee("ZELOR31.INI")).rfind("1,100,#TRUE#,2,", 0), 0u) << r.Lee("ZELOR31.INI");
  EXPECT_FALSE(r.Existe("ZELOR31.HIS"));

  const std::string siguiente =
      "espera 30000\nvuelca seguir.json\ntecla 13\nespera 30000\nvuelca final.json\ntecla 13\n"
      "espera 30000\ntecla 13\nespera 30000\ncierra\n";
  const Ejecucion s = EjecutaGuionEn(r.dir, siguiente, "800x600");
  ASSERT_EQ(s.estado, 0) << s.Lee("salida.txt");
  EXPECT_NE(s.Lee("seguir.json").find("Continuar la partida anterior"), std::string::npos);
  EXPECT_NE(s.Lee("final.json").find("\"Tex_Titulo\":\"Final de Partida\""), std::string::npos)
      << s.Lee("final.json");
  EXPECT_NE(s.Lee("final.json").find("\"NumMano\":2,"), std::string::npos);
  const std::string his = s.Lee("ZELOR31.HIS");
  EXPECT_EQ(std::count(his.begin(), his.end(), '\n'), 1) << his;
  EXPECT_EQ(Linea2(s.Lee("ZELOR31.INI")).rfind("1,100,#FALSE#,", 0), 0u) << s.Lee("ZELOR31.INI");
}

// Una escritura duradera del fichero de ajustes por mano anotada, y ninguna
// más: salir sin nada nuevo no escribe otra vez. Se cuentan los fsync y
// rename del programa entero; el empate lo gana la pareja que salió, para que
// no haya manos repetidas, que también graban.
TEST(Guardado, UnaEscrituraDuraderaPorMano) {
  const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / "escrituras";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "ZELOR31.INI", std::ios::binary)
      << "\"Ana\",\"Bartolo\",\"Maxi\",\"Dolores\",50,50,50,50,2,2,1,2,2,2,2,2,1,1,1,1,1,1,1,1,1,"
         "2,1,1,1\r\n100,50,#FALSE#,-1,0,0\r\n";
  std::ofstream(dir / "guion.txt") << PasaCareta(Juega(1800) + "cierra\n");
  const std::string orden = "cd '" + dir.string() + "' && ZEL_CUENTA=cuenta.txt LD_PRELOAD='" +
                            ZEL_CUENTA_ESCRITURAS +
                            "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                            "ZELORINA_GUION=guion.txt ZELORINA_SEMILLA=3 ZELORINA_PANTALLA=800x600 '" +
                            ZEL_PROGRAMA + "' > salida.txt 2>&1";
  ASSERT_EQ(Ejecuta(orden), 0);
  std::ifstream f(dir / "ZELOR31.INI", std::ios::binary), c(dir / "cuenta.txt");
  const std::string ini{std::istreambuf_iterator<char>(f), {}};
  const std::string l2 = Linea2(ini);
  const int manos = std::atoi(l2.c_str() + l2.find("#,") + 2);
  ASSERT_GE(manos, 3) << ini;
  int fsyncs = 0, renames = 0, renamesIni = 0;
  for (std::string que, ruta; c >> que >> ruta;) {
    fsyncs += que == "fsync";
    renames += que == "rename";
    renamesIni += que == "rename" && fs::path(ruta).filename() == "ZELOR31.INI";
  }
  EXPECT_EQ(renamesIni, manos);
  EXPECT_EQ(renames, renamesIni);
  EXPECT_EQ(fsyncs, 2 * manos);
}
