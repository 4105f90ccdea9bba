// Una partida guardada no se pierde: lo que se graba al salir en cada
// momento, lo que se graba sin salir, y el fichero frente a enlaces,
// permisos, temporales viejos, discos llenos y una segunda sesión.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <cstring>
#include <functional>
#include <string>

#include "carpeta_prueba.h"
#include "core/azar.h"
#include "core/bucle.h"
#include "core/estado.h"
#include "core/guardado.h"
#include "core/historico.h"
#include "core/ini.h"
#include "core/inicio.h"
#include "reglas/posiciones.h"
#include "presentacion_prueba.h"

namespace {

const std::string Linea1 =
    "\"Ana\",\"Luis\",\"Eva\",\"Raul\",50,50,50,100,1,1,1,1,1,1,1,2,1,1,1,2,"
    "1,1,1,1,1,1,1,1,1\r\n";

// Salida del programa desde una espera de la prueba.
struct Sale {};

// Lo que haría la persona al pulsar la puerta en un momento dado: la
// pregunta que vería y el fichero que se grabaría.
struct Salida {
  std::string pregunta, fichero;
};
Salida SaleAhora(PresentacionPrueba& p) {
  p.mensajes.clear();
  p.respuestas = {true};
  Salida s;
  PreguntaSalir();
  if (!p.mensajes.empty()) s.pregunta = p.mensajes.back().titulo;
  s.fichero = TextoIni();
  return s;
}

// Registro listo para jugar como lo deja Main tras leer el fichero.
void PreparaComoMain() {
  const Entero comp[5] = {0, 3, 4, 1, 2};
  std::memcpy(Juego.Companero, comp, sizeof comp);
  Juego.Sentido = Juego.SentidoJuego == 1 ? 1 : -1;
  Juego.SaltoLinea = "\r\n";
  CalculaPosiciones();
  SiembraAzar(777);
  PonSemillaBase(777);
}

// Salir durante el primer reparto de una partida seguida no pierde manos:
// con el reparto a mano (la espera del triángulo) y con el aleatorio (el
// clic llega mientras el sonido de cada mano cede a los eventos).
TEST(PartidaGuardada, SalirEnElRepartoDeLaSeguida) {
  struct Caso {
    const char* nombre;
    int reparto;
    std::string estado;
  };
  const Caso casos[] = {
      {"a mano, dos manos", 2,
       "30,50,#TRUE#,2,5,1\r\n\"Ana\",12,1,0,0\r\n\"Luis\",0,0,20,2\r\n"},
      {"aleatorio, una mano", 1, "30,50,#TRUE#,1,3,2\r\n\"Eva\",0,0,7,1\r\n"},
  };
  struct PresReparto : PresentacionPrueba {
    std::function<void()> alSonar;
    void TocaSonido(int n) override {
      PresentacionPrueba::TocaSonido(n);
      if (n == 2 && alSonar) alSonar();
    }
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::string linea1 = Linea1;
    // El campo 21, SistemaReparto, empieza los nueve últimos.
    linea1.replace(linea1.find(",1,1,1,1,1,1,1,1,1\r"), 3, "," + std::to_string(c.reparto) + ",");
    const std::string fichero = linea1 + c.estado;
    PresReparto pres;
    Pres = &pres;
    Juego = RegistroJuego{};
    InterpretaIni(fichero);
    ASSERT_TRUE(pres.mensajes.empty());
    PreparaComoMain();
    Salida s;
    auto persona = [&] {
      s = SaleAhora(pres);
      throw Sale{};
    };
    pres.alEsperar = persona;
    pres.alSonar = persona;
    EXPECT_THROW(ContinuaPartida(), Sale);
    Pres = &PresentacionNula();
    EXPECT_EQ(s.pregunta, "Posponer la partida en curso");
    // Se graba lo mismo que se leyó: ninguna mano menos.
    EXPECT_EQ(s.fichero, fichero);
  }
}

// Cuatro automáticos juegan una partida en una carpeta de datos propia:
// tras cada mano anotada el disco tiene ya lo que grabaría salir en ese
// momento, y al acabar, con la partida en el histórico, ya no hay partida
// pendiente que un corte pudiera seguir y anotar dos veces.
TEST(PartidaGuardada, SeGrabaTrasCadaManoYTrasElHistorico) {
  CarpetaTemporal datos;
  Juego = RegistroJuego{};
  Juego.DirPrograma = datos.dir.string();
  ASSERT_TRUE(ReservaCarpeta());
  AjustesPorDefecto();
  Juego.TipoJuego[4] = 1;
  Juego.PausaJugadas = 2;
  Juego.Velocidad = 100;
  Juego.PuntosPartida = 8;
  PreparaComoMain();
  PresentacionPrueba pres;
  Pres = &pres;
  int comprobadas = 0;
  pres.alEsperar = [&] {
    if (Juego.EsperaContinuar && Juego.ManoAnotada) {
      EsperaEncargos();
      EXPECT_EQ(datos.Lee("ZELOR31.INI"), TextoIni()) << "mano " << Juego.NumMano;
      ++comprobadas;
    }
    Juego.EsperaContinuar = false;
  };
  ComienzaPartida();
  Pres = &PresentacionNula();
  EXPECT_GE(comprobadas, 1);
  EXPECT_FALSE(Juego.PartidaPendiente);
  EsperaEncargos();
  const std::string fichero = datos.Lee("ZELOR31.INI");
  EXPECT_NE(fichero.find("\r\n8,100,#FALSE#,"), std::string::npos) << fichero;
  EXPECT_EQ(LeeHistorico(RutaHistorico()).size(), 1u);
  EXPECT_EQ(datos.Ficheros(), (std::vector<std::string>{"ZELOR31.HIS", "ZELOR31.INI"}));
}

// Sin la carpeta reservada (el simulador, las pruebas) no se graba nada.
TEST(PartidaGuardada, SinCarpetaPropiaNoSeGraba) {
  CarpetaTemporal datos;
  Juego = RegistroJuego{};
  Juego.DirPrograma = datos.dir.string();
  AjustesPorDefecto();
  GuardaPartida();
  EsperaEncargos();
  EXPECT_TRUE(datos.Ficheros().empty());
}

class Fichero : public testing::Test {
 protected:
  CarpetaTemporal datos;
  PresentacionPrueba* pres = nullptr;
  void SetUp() override {
    Juego = RegistroJuego{};
    Juego.DirPrograma = datos.dir.string();
    AjustesPorDefecto();
    pres = &NuevaPresentacion();
  }
  void TearDown() override { Pres = &PresentacionNula(); }
  fs::path Ini() const { return datos / "ZELOR31.INI"; }
};

// Quien guarda sus ajustes en otra parte con un enlace simbólico sigue
// teniéndolos allí: se escribe el fichero enlazado y el enlace queda.
TEST_F(Fichero, EscribeAtravesDeUnEnlace) {
  fs::create_directory(datos / "control");
  datos.Escribe("control/zelor.ini", "viejo");
  fs::create_symlink("control/zelor.ini", datos / "enlace");
  fs::create_symlink("enlace", Ini());
  Juego.Velocidad = 77;
  ASSERT_EQ(GrabaIni(), 0);
  EXPECT_TRUE(fs::is_symlink(Ini()));
  EXPECT_NE(datos.Lee("control/zelor.ini").find("30,77,#FALSE#"), std::string::npos);
  EXPECT_EQ(datos.Ficheros(), (std::vector<std::string>{"ZELOR31.INI", "control", "enlace"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(datos / "control"), fs::directory_iterator{}),
            1);
}

// Los permisos del fichero anterior se conservan; uno nuevo sale con los
// de siempre menos la máscara del proceso.
TEST_F(Fichero, ConservaLosPermisos) {
  for (const mode_t modo : {0600, 0640, 0664}) {
    datos.Escribe("ZELOR31.INI", "x");
    ASSERT_EQ(::chmod(Ini().c_str(), modo), 0);
    ASSERT_EQ(GrabaIni(), 0);
    struct stat st {};
    ASSERT_EQ(::stat(Ini().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, modo) << std::oct << modo;
  }
  fs::remove(Ini());
  const mode_t antes = ::umask(027);
  ASSERT_EQ(GrabaIni(), 0);
  ::umask(antes);
  struct stat st {};
  ASSERT_EQ(::stat(Ini().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// El temporal tiene un nombre nuevo cada vez: lo que dejó otra sesión con el
// nombre de antes, sea un enlace a otro fichero o una carpeta, no estorba ni
// se sigue.
TEST_F(Fichero, TemporalesViejosNiEstorbanNiSeSiguen) {
  datos.Escribe("victima", "no tocar");
  fs::create_symlink(datos / "victima", datos / "ZELOR31.INI.tmp");
  ASSERT_EQ(GrabaIni(), 0);
  EXPECT_EQ(datos.Lee("victima"), "no tocar");
  EXPECT_FALSE(fs::is_symlink(Ini()));
  fs::remove(datos / "ZELOR31.INI.tmp");
  fs::create_directory(datos / "ZELOR31.INI.tmp");
  EXPECT_EQ(GrabaIni(), 0);

  // Al reservar la carpeta se borran los temporales que dejó un corte, y
  // nada más.
  for (const char* n : {"ZELOR31.INI.a1B2c3", "ZELOR31.INI.Zz9xYw"}) datos.Escribe(n, "corte");
  datos.Escribe("ZELOR31.INI.a1B2c3d", "otro");
  ASSERT_TRUE(ReservaCarpeta());
  EXPECT_EQ(datos.Ficheros(), (std::vector<std::string>{"ZELOR31.INI", "ZELOR31.INI.a1B2c3d",
                                                        "ZELOR31.INI.tmp", "victima"}));
}

// Una grabación en segundo plano que falla se cuenta una vez, en la
// siguiente; la de la salida sigue diciendo su error.
TEST_F(Fichero, FalloEnSegundoPlanoSeAvisaUnaVez) {
  ASSERT_TRUE(ReservaCarpeta());
  const int r = ConDiscoLleno(20, [&] {
    for (int k = 0; k < 3; ++k) {
      GuardaPartida();
      EsperaEncargos();
    }
    if (pres->mensajes.size() != 1) return 1;
    if (pres->mensajes[0].titulo != "Error en la grabación de datos") return 2;
    if (pres->mensajes[0].texto.find("(RUD ERROR 61)") == std::string::npos) return 3;
    return GrabaIni() == 61 ? 0 : 4;
  });
  EXPECT_EQ(r, 0);
  EXPECT_FALSE(fs::exists(Ini()));
}

// Una sola sesión por carpeta de datos: la segunda lo dice y se va sin
// tocar los ficheros.
TEST_F(Fichero, SegundaSesionEnLaMismaCarpeta) {
  const fs::path antes = fs::current_path();
  fs::current_path(datos.dir);
  const int otra = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(otra, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(Main());
  ASSERT_EQ(pres->mensajes.size(), 1u);
  EXPECT_EQ(pres->mensajes[0].titulo, "Programa en uso");
  EXPECT_EQ(pres->mensajes[0].texto,
            "Ya hay otra sesión de ZELORINA abierta con esta misma carpeta de datos. "
            "Este programa se cierra sin tocar sus ficheros; puede seguir jugando en la otra.");
  EXPECT_TRUE(datos.Ficheros().empty());
  ::close(otra);
  pres->mensajes.clear();
  EXPECT_TRUE(Main());
  EXPECT_EQ(datos.Ficheros(), std::vector<std::string>{"ZELOR31.INI"});
  fs::current_path(antes);
}

// Un corte entre anotar la partida acabada en el histórico y grabar que ya
// no está pendiente: el arranque siguiente no la sigue ni la anota otra vez,
// y si la línea no llegó al histórico, la añade.
TEST_F(Fichero, CorteEntreElHistoricoYLosAjustes) {
  enum class Antes { Anotada, SinLinea, ApunteDanado };
  for (const Antes antes : {Antes::Anotada, Antes::SinLinea, Antes::ApunteDanado}) {
    SCOPED_TRACE(static_cast<int>(antes));
    fs::remove(datos / "ZELOR31.HIS");
    Juego = RegistroJuego{};
    Juego.DirPrograma = datos.dir.string();
    ASSERT_TRUE(ReservaCarpeta());
    AjustesPorDefecto();
    Juego.PartidaPendiente = true;
    Juego.NumMano = 3;
    Juego.ManoAnotada = true;
    Juego.HistorialManos[1] = {"Jugador1", 30, 3, 0, 0};
    Juego.HistorialManos[2] = {"Jugador2", 0, 0, 12, 2};
    Juego.HistorialManos[3] = {"Jugador3", 0, 0, 9, 1};
    ASSERT_EQ(GrabaIni(), 0);
    EntradaHistorico e;
    e.Anno = 2025, e.Mes = 1, e.Dia = 2, e.ParejaGanadora = 1, e.PuntosPartida = 30, e.Manos = 4;
    e.Ganadores[0] = "Jugador2", e.Ganadores[1] = "Jugador4";
    e.Perdedores[0] = "Jugador1", e.Perdedores[1] = "Jugador3";
    ASSERT_EQ(AnotaPartida(e), "");  // y aquí el corte, sin grabar los ajustes
    ASSERT_TRUE(fs::exists(datos / NombreApunte));
    if (antes != Antes::Anotada) fs::resize_file(datos / "ZELOR31.HIS", 0);
    if (antes == Antes::ApunteDanado) datos.Escribe(NombreApunte, "12\nH1\t20");
    const std::string historico = datos.Lee("ZELOR31.HIS");

    Juego = RegistroJuego{};
    Juego.DirPrograma = datos.dir.string();
    CargaIni();
    EXPECT_FALSE(fs::exists(datos / NombreApunte));
    if (antes == Antes::ApunteDanado) {
      // Un apunte dañado no dice nada: la partida sigue pendiente, como si
      // no se hubiera llegado a anotar.
      EXPECT_TRUE(Juego.PartidaPendiente);
      EXPECT_EQ(datos.Lee("ZELOR31.HIS"), historico);
      continue;
    }
    EXPECT_FALSE(Juego.PartidaPendiente);
    EXPECT_NE(datos.Lee("ZELOR31.INI").find("#FALSE#"), std::string::npos);
    EXPECT_EQ(LeeHistorico(RutaHistorico()), std::vector<EntradaHistorico>{e});
  }
}

// Cuatro automáticos siguen una partida pendiente en la carpeta de datos
// hasta su final; la persona contesta que sí a todo.
void SigueHastaElFinal(CarpetaTemporal& datos, PresentacionPrueba& pres) {
  Juego = RegistroJuego{};
  Juego.DirPrograma = datos.dir.string();
  Pres = &pres;
  ReservaCarpeta();
  CargaIni();
  PreparaComoMain();
  pres.alEsperar = [] { Juego.EsperaContinuar = false; };
  ContinuaPartida();
  EsperaEncargos();
}

// Nombres largos: el fichero de ajustes pasa de 100 bytes y la línea del
// histórico (y su apunte) no.
const std::string Automaticos =
    "\"Anacletos\",\"Bartolome\",\"Maximilia\",\"Dolorosas\",50,50,50,50,2,2,1,2,1,1,1,1,"
    "1,1,1,1,1,1,1,1,1,1,1,1,1\r\n";

// Los ajustes no se pueden grabar al acabar una partida que ya entró en el
// histórico: el apunte se queda, la partida no vuelve en el arranque
// siguiente ni se anota dos veces, y el fallo se dice al acabar.
TEST(PartidaGuardada, AjustesSinGrabarNoDevuelvenLaPartidaAcabada) {
  CarpetaTemporal datos;
  datos.Escribe("ZELOR31.INI", Automaticos + "2,100,#TRUE#,1,1,1\r\n\"Anacletos\",5,1,0,0\r\n");
  const int r = ConDiscoLleno(100, [&] {
    PresentacionPrueba pres;
    SigueHastaElFinal(datos, pres);
    if (Juego.PartidaPendiente) return 1;
    if (InterpretaHistorico(datos.Lee("ZELOR31.HIS")).size() != 1) return 2;
    if (!fs::exists(datos / NombreApunte)) return 3;
    for (const MensajeVisto& m : pres.mensajes)
      if (m.titulo == "Error en la grabación de datos") return 0;
    return 4;
  });
  ASSERT_EQ(r, 0);
  EXPECT_NE(datos.Lee("ZELOR31.INI").find("#TRUE#"), std::string::npos);

  // El arranque siguiente: el fichero aún dice pendiente, el apunte no.
  PresentacionPrueba pres;
  Juego = RegistroJuego{};
  Juego.DirPrograma = datos.dir.string();
  Pres = &pres;
  CargaIni();
  Pres = &PresentacionNula();
  EXPECT_FALSE(Juego.PartidaPendiente);
  EXPECT_NE(datos.Lee("ZELOR31.INI").find("#FALSE#"), std::string::npos);
  EXPECT_FALSE(fs::exists(datos / NombreApunte));
  EXPECT_EQ(InterpretaHistorico(datos.Lee("ZELOR31.HIS")).size(), 1u);
}

// Una partida pendiente con la meta ya alcanzada (cortada en su final o un
// fichero editado) se termina al seguirla, sin repartir otra mano, y gana la
// pareja que llegó a la meta.
TEST(PartidaGuardada, MetaAlcanzadaSeTerminaAlSeguir) {
  struct Caso {
    const char* nombre;
    std::string estado;
    int ganadora;
  };
  const Caso casos[] = {
      {"la última mano la decidió", "3,100,#TRUE#,2,2,2\r\n\"Anacletos\",5,1,0,0\r\n"
                                    "\"Bartolome\",0,0,25,3\r\n", 2},
      {"editado: ganó la otra", "3,100,#TRUE#,1,2,2\r\n\"Anacletos\",45,5,0,0\r\n", 1},
      {"editado: las dos", "3,100,#TRUE#,2,2,1\r\n\"Anacletos\",45,5,0,0\r\n"
                           "\"Bartolome\",0,0,45,5\r\n", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    CarpetaTemporal datos;
    datos.Escribe("ZELOR31.INI", Automaticos + c.estado);
    PresentacionPrueba pres;
    SigueHastaElFinal(datos, pres);
    Pres = &PresentacionNula();
    std::vector<std::string> titulos;
    for (const MensajeVisto& m : pres.mensajes) titulos.push_back(m.titulo);
    EXPECT_EQ(titulos, (std::vector<std::string>{"Final de Partida", "Histórico de partidas jugadas"}));
    const auto partidas = InterpretaHistorico(datos.Lee("ZELOR31.HIS"));
    ASSERT_EQ(partidas.size(), 1u);
    EXPECT_EQ(partidas[0].ParejaGanadora, c.ganadora);
    EXPECT_EQ(partidas[0].Manos, std::atoi(c.estado.c_str() + c.estado.find("#,") + 2));
    EXPECT_NE(datos.Lee("ZELOR31.INI").find("#FALSE#"), std::string::npos);
  }
}

// Un ZELOR31.INI de sólo lectura es lo que quiere quien lo tiene: se juega
// con él, se dice una vez que no se escribe, y no se cambia ni se sustituye.
TEST(PartidaGuardada, AjustesDeSoloLectura) {
  CarpetaTemporal datos;
  const std::string fichero = Automaticos + "30,77,#FALSE#,-1,0,0\r\n";
  datos.Escribe("ZELOR31.INI", fichero);
  ASSERT_EQ(::chmod((datos / "ZELOR31.INI").c_str(), 0444), 0);
  struct stat antes {};
  ASSERT_EQ(::stat((datos / "ZELOR31.INI").c_str(), &antes), 0);
  PresentacionPrueba pres;
  Pres = &pres;
  Juego = RegistroJuego{};
  Juego.DirPrograma = datos.dir.string();
  ASSERT_TRUE(ReservaCarpeta());
  CargaIni();
  EXPECT_EQ(Juego.Velocidad, 77);
  EXPECT_EQ(Juego.Nombres[1], "Anacletos");
  Juego.Velocidad = 10;
  Juego.PartidaPendiente = true;
  Juego.NumMano = 2;
  Juego.ManoAnotada = true;
  GuardaPartida();
  EsperaEncargos();
  EXPECT_EQ(GrabaIni(), 0);
  Pres = &PresentacionNula();
  ASSERT_EQ(pres.mensajes.size(), 1u);
  EXPECT_EQ(pres.mensajes[0].titulo, "Fichero de sólo lectura");
  EXPECT_EQ(datos.Lee("ZELOR31.INI"), fichero);
  struct stat despues {};
  ASSERT_EQ(::stat((datos / "ZELOR31.INI").c_str(), &despues), 0);
  EXPECT_EQ(despues.st_ino, antes.st_ino);
  EXPECT_EQ(despues.st_mode & 07777, 0444u);
  EXPECT_EQ(datos.Ficheros(), std::vector<std::string>{"ZELOR31.INI"});
}

// Lo que no es un fichero regular con el nombre del apunte no es nuestro: la
// partida no se anota (y se dice nombrando ese fichero), y no se borra.
TEST(PartidaGuardada, ApunteQueNoEsUnFichero) {
  const std::pair<const char*, fs::file_type> casos[] = {{"carpeta", fs::file_type::directory},
                                                         {"fifo", fs::file_type::fifo}};
  for (const auto& [nombre, tipo] : casos) {
    SCOPED_TRACE(nombre);
    CarpetaTemporal datos;
    datos.Escribe("ZELOR31.INI", Automaticos + "1,100,#TRUE#,1,1,1\r\n\"Anacletos\",0,0,0,0\r\n");
    if (tipo == fs::file_type::directory) fs::create_directory(datos / NombreApunte);
    else ASSERT_EQ(::mkfifo((datos / NombreApunte).c_str(), 0644), 0);
    PresentacionPrueba pres;
    SigueHastaElFinal(datos, pres);
    // Y otra vez, como el arranque siguiente.
    CargaIni();
    Pres = &PresentacionNula();
    EXPECT_EQ(fs::symlink_status(datos / NombreApunte).type(), tipo);
    EXPECT_TRUE(InterpretaHistorico(datos.Lee("ZELOR31.HIS")).empty());
    bool dicho = false;
    for (const MensajeVisto& m : pres.mensajes)
      dicho = dicho || m.texto.find("ZELOR31.HIS.anota;") != std::string::npos;
    EXPECT_TRUE(dicho);
  }
}

}  // namespace
