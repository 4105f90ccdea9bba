/*
 * Checks how the settings and a pending match travel between the global Juego and ZELOR31.INI, and
 * which warnings come out on the way. The tests built on the fixture get their own temporary
 * folder, a blank Juego whose DirPrograma points there, and a presentation that records messages.
 * Most of them put bytes on disk, call CargaIni and compare Juego and the recorded texts, or call
 * GrabaIni and read the file back. Juego is shared by all of them, so DirPrograma has to be set
 * again after each reset and before loading or saving.
 */
#include "core/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/estado.h"
#include "carpeta_prueba.h"
#include "presentacion_prueba.h"

namespace fs = std::filesystem;

namespace {

// First line of a valid file, 29 fields: four quoted names, four levels (50,50,50,100), then 21
// selectors. It carries no line break, so each use adds "\r\n" and its own second line.
const std::string Linea1 =
    "\"Jugador1\",\"Jugador2\",\"Jugador3\",\"Jugador4\",50,50,50,100,1,1,1,1,"
    "1,1,1,2,1,1,1,2,1,1,1,1,1,1,1,1,1";
// The second line holds, in order, PuntosPartida, Velocidad, PartidaPendiente, NumMano, Salidor
// and UltimaParejaGanadora. One line per finished hand follows when there are any; here there are
// none.
const std::string PorDefecto =
    Linea1 + "\r\n30,50,#FALSE#,-1,0,0\r\n";

std::string Repite(const std::string& trozo, int veces) {
  std::string r;
  for (int k = 0; k < veces; ++k) r += trozo;
  return r;
}

// Carpeta temporal propia donde vive el fichero de cada prueba.
class FicheroIni : public testing::Test {
 protected:
  fs::path dir;
  PresentacionPrueba* pres = nullptr;
  void SetUp() override {
    // mkdtemp writes the final name over the six X, so this must be a writable array, and dir can
    // only be taken from it after the call.
    char plantilla[] = "/tmp/zelini.XXXXXX";
    // A fatal failure inside SetUp keeps the test body from running, so no test works without its
    // folder.
    ASSERT_NE(::mkdtemp(plantilla), nullptr);
    dir = plantilla;
    Juego = RegistroJuego{};
    Juego.DirPrograma = dir.string();
    pres = &NuevaPresentacion();
  }
  // Removes whatever the test left in the folder and leaves the global Pres on the null
  // presentation for the next test.
  void TearDown() override {
    fs::remove_all(dir);
    Pres = &PresentacionNula();
  }
  fs::path Ruta() const { return dir / "ZELOR31.INI"; }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
  // are on disk before the next call reads them; binary mode keeps "\r\n" and odd bytes as given.
  void Escribe(const std::string& s) {
    std::ofstream(Ruta(), std::ios::binary) << s;
  }
  // Returns the raw bytes, or an empty string if the file cannot be opened, so a missing file and
  // an empty one look the same here.
  std::string Lee() const {
    std::ifstream f(Ruta(), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  std::vector<std::string> Textos() const {
    std::vector<std::string> r;
    for (const auto& m : pres->mensajes) r.push_back(m.texto);
    return r;
  }
};

TEST_F(FicheroIni, SinFicheroAvisaYCreaElDeDefecto) {
  CargaIni();
  ASSERT_EQ(pres->mensajes.size(), 1u);
  EXPECT_EQ(pres->mensajes[0].titulo, "Error en la carga de datos iniciales");
  EXPECT_EQ(pres->mensajes[0].texto,
            "No se encuentra el fichero de inicialización ZELOR31.INI. Se ha  "
            "procedido  a  crearlo automáticamente  con  los  valores "
            "establecidos por defecto.");
  EXPECT_EQ(pres->mensajes[0].lineas, 3);
  EXPECT_EQ(pres->mensajes[0].tipo, 1);
  EXPECT_EQ(Juego.ErrorIni, 53);
  EXPECT_EQ(Lee(), PorDefecto);
  // A single entry in the folder means the INI was created and no temporary file stayed beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
  EXPECT_EQ(Juego.Nombres[4], "Jugador4");
  EXPECT_EQ(Juego.Nivel[4], 100);
  EXPECT_EQ(Juego.PuntosPartida, 30);
}

// Sin carpeta, el aviso de la carpeta, uno solo, y nada se da por creado:
// tanto si no existe como si se borró siendo la carpeta actual.
TEST_F(FicheroIni, CarpetaInexistenteOBorrada) {
  // The current folder belongs to the whole process and can no longer be asked for once it is
  // deleted. It is saved here and restored right after CargaIni, before any check.
  const fs::path antes = fs::current_path();
  for (const bool borrada : {false, true}) {
    SCOPED_TRACE(borrada ? "borrada" : "no existe");
    Juego = RegistroJuego{};
    pres->mensajes.clear();
    if (borrada) {
      fs::create_directory(dir / "actual");
      fs::current_path(dir / "actual");
      fs::remove(dir / "actual");
      // A relative path, so it resolves to the current folder, which has just been deleted.
      Juego.DirPrograma = ".";
    } else {
      Juego.DirPrograma = (dir / "no-existe").string();
    }
    CargaIni();
    fs::current_path(antes);
    EXPECT_EQ(Textos(), std::vector<std::string>{
                            "RUD ERROR 76: No existe el fichero de inicialización ZELOR31.INI"});
    EXPECT_EQ(Juego.ErrorIni, 76);
    EXPECT_EQ(Juego.Velocidad, 50);
  }
}

// La primera vez en una carpeta de sólo lectura no se dice que se ha creado
// el fichero: se dice que no se ha podido.
TEST_F(FicheroIni, SinFicheroNiPermisoParaCrearlo) {
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
  // The result travels in the return code: 1 if the warnings differ, 2 if the file exists after
  // all or player 4 did not get the default type 2, and 0 if all is well.
  const int r = SinPrivilegios([&] {
    CargaIni();
    const std::vector<std::string> esperado = {
        "RUD ERROR 75: No se encuentra el fichero de inicialización ZELOR31.INI ni se ha "
        "podido crear. Se juega con los valores establecidos por defecto."};
    if (Textos() != esperado) {
      for (const std::string& t : Textos()) std::fprintf(stderr, "aviso: %s\n", t.c_str());
      return 1;
    }
    return fs::exists(Ruta()) || Juego.TipoJuego[4] != 2 ? 2 : 0;
  });
  EXPECT_EQ(r, 0);
}

// Un fichero que existe pero no se puede leer no se pisa nunca, ni al
// arrancar ni al salir: un solo aviso que lo dice, y los valores por
// defecto para jugar. Tampoco se queda esperando en una FIFO.
TEST_F(FicheroIni, FicheroIlegibleNoSePisa) {
  // With the folder open to everyone, a file left untouched cannot be put down to folder
  // permissions: GrabaIni itself must decline to write.
  fs::permissions(dir, fs::perms::all);
  const std::string aviso =
      "RUD ERROR 75: No se puede leer el fichero de inicialización ZELOR31.INI. Se juega "
      "con los valores establecidos por defecto y el fichero se deja como está.";
  // A well-formed file with one finished hand. If it were read in spite of everything,
  // PartidaPendiente would come out true and the check below would notice.
  const std::string pendiente =
      Linea1 + "\r\n30,50,#TRUE#,1,1,2\r\n\"Ana\",12,1,0,0\r\n";
  struct Caso {
    const char* nombre;
    std::function<void()> prepara;
  };
  const Caso casos[] = {
      {"sin permiso de lectura",
       [&] {
         Escribe(pendiente);
         fs::permissions(Ruta(), fs::perms::owner_write);
       }},
      {"una carpeta", [&] { fs::create_directory(Ruta()); }},
      {"una FIFO", [&] { ASSERT_EQ(::mkfifo(Ruta().c_str(), 0644), 0); }},
      {"demasiado grande", [&] { Escribe(pendiente + std::string(17u << 20, ' ')); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(Ruta());
    c.prepara();
    const auto tipo = fs::symlink_status(Ruta()).type();
    // file_size is meant for regular files and reports an error on a folder, hence the 0, which is
    // not compared later for the other types.
    const auto tam = fs::is_regular_file(Ruta()) ? fs::file_size(Ruta()) : 0;
    pres->mensajes.clear();
    const int r = SinPrivilegios([&] {
      ::alarm(20);  // una apertura que se bloquea no deja la prueba colgada
      Juego = RegistroJuego{};
      Juego.DirPrograma = dir.string();
      CargaIni();
      if (Textos() != std::vector<std::string>{aviso}) return 1;
      if (Juego.Nombres[4] != "Jugador4" || Juego.TipoJuego[4] != 2 || Juego.PartidaPendiente)
        return 2;
      // Al salir: nada que decir y nada escrito.
      Juego.Velocidad = 99;
      return GrabaIni() == 0 ? 0 : 3;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(fs::symlink_status(Ruta()).type(), tipo);
    if (tipo == fs::file_type::regular) {
      EXPECT_EQ(fs::file_size(Ruta()), tam);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
  }
}

// Ficheros dañados: lo que se repara y el aviso que se da, uno solo por
// dañado que esté. Lo que no se pudo leer queda como en el fichero por
// defecto.
TEST_F(FicheroIni, FicherosDanados) {
  // An empty avisos means the damage is repaired in silence. comprueba runs after CargaIni and
  // looks at what was left in Juego.
  struct Caso {
    const char* nombre;
    std::string contenido;
    std::vector<std::string> avisos;
    std::function<void()> comprueba;
  };
  const std::string fin62 = "RUD ERROR 62";
  // Both replacements keep the length of the text. The pattern starts at the first level (field
  // 5), so its sixth number is field 10.
  std::string linea1Rara = Linea1;
  // FichasPuestas (campo 10) a 7 y EmpateGana (campo 26) a 4.
  linea1Rara.replace(linea1Rara.find(",50,50,50,100,1,1,"), 18,
                     ",50,50,50,100,1,7,");
  {
    // rfind lands on the last nine fields, 21 to 29, so the sixth of them is field 26.
    auto p = linea1Rara.rfind(",1,1,1,1,1,1,1,1,1");
    linea1Rara.replace(p, 18, ",1,1,1,1,1,4,1,1,1");
  }
  const Caso casos[] = {
      {"selectores fuera de rango", linea1Rara + "\r\n30,50,#FALSE#,-1,0,0\r\n",
       {},
       [] {
         EXPECT_EQ(Juego.FichasPuestas, 2);
         EXPECT_EQ(Juego.EmpateGana, 1);
       }},
      {"nombres",
       "\"  JUAN CARLOS\",\"  mARIA\",\"PEDRO\",\"\",50,50,50,100,1,1,1,1,1,1,"
       "1,2,1,1,1,2,1,1,1,1,1,1,1,1,1\r\n30,50,#FALSE#,-1,0,0\r\n",
       {},
       [] {
         // Leading spaces go, the initial keeps its case, the rest turns to lower case, and the
         // name is cut at nine characters: "  JUAN CARLOS" gives "Juan carl" and "  mARIA" gives
         // "maria".
         EXPECT_EQ(Juego.Nombres[1], "Juan carl");
         EXPECT_EQ(Juego.Nombres[2], "maria");
         EXPECT_EQ(Juego.Nombres[3], "Pedro");
         EXPECT_EQ(Juego.Nombres[4], "");
       }},
      {"fichero corto: un aviso por lectura fallida",
       "\"Ana\",\"Luis\",\"Eva\",\"Raul\",10,20,30,40,2,2,2,2,2,2,2,1,2,2,2,"
       "1,2,2,2\r\n",
       {fin62},
       [] {
         // The line stops at field 23. What was read stays, while the later fields and the whole
         // second line keep their defaults, with one warning for all of them.
         EXPECT_EQ(Juego.Nivel[3], 30);
         EXPECT_EQ(Juego.PrimeraMano, 2);
         EXPECT_EQ(Juego.TipoJuego[4], 1);
         EXPECT_EQ(Juego.SistemaAnotacion, 1);
         EXPECT_EQ(Juego.TurnoSalida, 1);
         EXPECT_EQ(Juego.PuntosPartida, 30);
         EXPECT_EQ(Juego.Velocidad, 50);
       }},
      {"cortado en medio de un campo",
       Linea1 + "\r\n30,50,#FAL", {"RUD ERROR 13"},
       [] {
         EXPECT_EQ(Juego.PuntosPartida, 30);
         EXPECT_FALSE(Juego.PartidaPendiente);
       }},
      {"cortado en medio de un nombre", "\"Jug", {fin62},
       [] {
         EXPECT_EQ(Juego.Nombres[1], "Jug");
         EXPECT_EQ(Juego.Nombres[2], "Jugador2");
         EXPECT_EQ(Juego.Nivel[4], 100);
       }},
      {"número que no cabe en 16 bits: sin aviso, campo como estaba",
       Linea1 + "\r\n70000,50,#FALSE#,-1,0,0\r\n", {},
       [] {
         // 70000 is above 32767, the top of a signed 16-bit number. The error is noted in ErrorIni
         // but no message is shown.
         EXPECT_EQ(Juego.ErrorIni, 6);
         EXPECT_EQ(Juego.PuntosPartida, 30);
       }},
      {"basura binaria",
       std::string("\x01\xff\xfe\"\x00\x80,\xc3(,-,#T\x7f\r\r\n\n", 19),
       {fin62},
       [] {
         // The content is built with an explicit length of 19 because it holds a zero byte that
         // would otherwise end it. In the first field, \xff and \xfe are taken as Latin-1 and
         // become two bytes each; the quote and the control bytes disappear.
         EXPECT_EQ(Juego.Nombres[1], "\xC3\xBF\xC3\xBE");  // ÿþ, sin controles
         EXPECT_EQ(Juego.Nombres[3], "-");
         EXPECT_EQ(Juego.TurnoSalida, 1);
         EXPECT_EQ(Juego.Nivel[4], 100);
       }},
      {"vacío: el jugador 4 sigue siendo la persona", "", {fin62},
       [] {
         EXPECT_EQ(Juego.FichasPuestas, 1);
         EXPECT_EQ(Juego.Nivel[1], 50);
         EXPECT_EQ(Juego.Nombres[1], "Jugador1");
         EXPECT_EQ(Juego.TipoJuego[4], 2);
         EXPECT_EQ(Juego.FichasJugador[4], 2);
       }},
      {"basura en cada campo: un aviso, no uno por campo",
       Repite("x,", 29) + "\r\n" + Repite("x,", 6) + "\r\n" + Repite("x", 2600),
       {"RUD ERROR 13"},
       [] {
         EXPECT_EQ(Juego.TipoJuego[4], 2);
         EXPECT_EQ(Juego.Nombres[4], "x");
       }},
      {"marca de orden de bytes delante", "\xEF\xBB\xBF" + PorDefecto, {},
       [] { EXPECT_EQ(Juego.Nombres[1], "Jugador1"); }},
      {"#FALSE# con tres líneas de manos",
       Linea1 + "\r\n30,50,#FALSE#,3,1,2\r\n\"Ana\",5,0,0,0\r\n\"Luis\",0,0,"
                "12,1\r\n\"Eva\",25,2,0,0\r\n",
       {},
       [] {
         // Without a pending match the count is kept, but the hand lines are not loaded into the
         // history.
         EXPECT_EQ(Juego.NumMano, 3);
         for (int k = 1; k <= 3; ++k)
           EXPECT_EQ(Juego.HistorialManos[k], RegistroMano{});
       }},
      {"más manos anunciadas que líneas: un solo aviso y las que hay",
       Linea1 + "\r\n30,50,#TRUE#,5,1,2\r\n\"Ana\",5,0,0,0\r\n\"Luis\",0,0,"
                "12,1\r\n",
       {fin62},
       [] {
         EXPECT_TRUE(Juego.PartidaPendiente);
         EXPECT_EQ(Juego.NumMano, 2);
         EXPECT_EQ(Juego.HistorialManos[2].NombreSalidor, "Luis");
         EXPECT_EQ(Juego.HistorialManos[2].PuntosP2, 12);
         // The count is corrected from 5 to 2 in what gets written, so the next load finds as many
         // lines as announced.
         EXPECT_NE(TextoIni().find("\r\n30,50,#TRUE#,2,1,2\r\n"), std::string::npos);
       }},
      {"miles de manos anunciadas y ninguna: el fichero no crece",
       Linea1 + "\r\n30,50,#TRUE#,32767,1,2\r\n", {fin62},
       [] {
         // The announced count must not drive the output: 32767 hand lines would go far beyond 200
         // bytes.
         EXPECT_FALSE(Juego.PartidaPendiente);
         EXPECT_LT(TextoIni().size(), 200u);
       }},
      {"partida pendiente sin manos terminadas no se sigue",
       Linea1 + "\r\n30,50,#TRUE#,0,1,2\r\n", {},
       [] { EXPECT_FALSE(Juego.PartidaPendiente); }},
      {"puntos de partida fuera de rango",
       Linea1 + "\r\n1500,-7,#FALSE#,-1,0,0\r\n", {},
       [] {
         // The two fields are repaired differently: 1500 drops to the top value 999, while -7 goes
         // back to the default 50.
         EXPECT_EQ(Juego.PuntosPartida, 999);
         EXPECT_EQ(Juego.Velocidad, 50);
       }},
      {"texto donde va un número", Linea1 + "\r\n30,rapido,#FALSE#,-1,0,0\r\n",
       {"RUD ERROR 13"}, [] { EXPECT_EQ(Juego.Velocidad, 50); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Starts each case from a blank record, so a value left by the previous one cannot pass for a
    // default.
    Juego = RegistroJuego{};
    Juego.DirPrograma = dir.string();
    pres->mensajes.clear();
    Escribe(c.contenido);
    CargaIni();
    EXPECT_EQ(Textos(), c.avisos);
    c.comprueba();
    // El fichero leído sigue tal cual hasta que se escriba al salir.
    EXPECT_EQ(Lee(), c.contenido);
  }
}

// Más manos de las que caben en el historial: se guardan todas.
TEST_F(FicheroIni, HistorialCreceConElFichero) {
  std::string s = Linea1 + "\r\n30,50,#TRUE#,600,1,2\r\n";
  for (int k = 1; k <= 600; ++k) s += "\"J" + std::to_string(k) + "\",1,0,0,0\r\n";
  Escribe(s);
  CargaIni();
  EXPECT_TRUE(pres->mensajes.empty());
  // Hands are numbered from 1, so hand 600 already needs 601 slots; 602 leaves one more. It is an
  // ASSERT because the next line indexes the vector.
  ASSERT_GE(Juego.HistorialManos.size(), 602u);
  EXPECT_EQ(Juego.HistorialManos[600].NombreSalidor, "J600");
  EXPECT_EQ(GrabaIni(), 0);
  EXPECT_EQ(Lee(), s);
}

TEST_F(FicheroIni, IdaYVueltaDeUnaPartidaPendiente) {
  // anotada: la mano NumMano ya está anotada y la siguiente sin repartir
  // (espera de Continuar); cuenta como terminada salvo si decidió la partida.
  struct Caso {
    int numMano, salidor, sentido;
    bool anotada;
    int meta;
    const char* linea2;
    int lineasManos;
    int salidorLeido;
  };
  // An unfinished hand is not saved, and the salidor is stepped back by one sentido without
  // wrapping: hand 3 with salidor 1 and sentido 1 writes 2 hands and 0, and salidor 4 with sentido
  // -1 writes 5. Once the hand is scored, both numbers are written as they are.
  const Caso casos[] = {
      {3, 1, 1, false, 45, "45,70,#TRUE#,2,0,1", 2, 0},
      {3, 4, -1, false, 45, "45,70,#TRUE#,2,5,1", 2, 5},
      {1, 2, 1, false, 45, "45,70,#FALSE#,0,2,1", 0, 2},  // sin partida: el salidor tal cual
      {2, 3, 1, true, 45, "45,70,#TRUE#,2,3,1", 2, 3},
      {1, 2, -1, true, 45, "45,70,#TRUE#,1,2,1", 1, 2},
      // La mano que decidió la partida se guarda: seguirla la termina, sin
      // volver a jugar esa mano.
      {2, 3, 1, true, 3, "3,70,#TRUE#,2,3,1", 2, 3},
      {2, 3, 1, true, 1, "1,70,#TRUE#,2,3,1", 2, 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linea2);
    Juego = RegistroJuego{};
    Juego.DirPrograma = dir.string();
    AjustesPorDefecto();
    Juego.Nombres[2] = "Zoë";
    Juego.Nombres[3] = "Comi\"lla";  // la comilla no cabe en el formato
    Juego.SistemaReparto = 2;
    Juego.TurnoSalida = 3;
    Juego.PuntosPartida = static_cast<Entero>(c.meta);
    Juego.Velocidad = 70;
    Juego.PartidaPendiente = true;
    Juego.ManoAnotada = c.anotada;
    Juego.NumMano = static_cast<Entero>(c.numMano);
    Juego.Salidor = static_cast<Entero>(c.salidor);
    Juego.Sentido = static_cast<Entero>(c.sentido);
    Juego.UltimaParejaGanadora = 1;
    // Both hands are filled in even when fewer are saved; only the first lineasManos are compared
    // after loading.
    Juego.HistorialManos[1] = {"Ana", 12, 1, 0, 0};
    Juego.HistorialManos[2] = {"Raúl", 0, 0, 35, 3};
    ASSERT_EQ(GrabaIni(), 0);
    const std::string escrito = Lee();
    // The line breaks on both sides make sure the whole line matches, not just a piece of it.
    EXPECT_NE(escrito.find("\r\n" + std::string(c.linea2) + "\r\n"),
              std::string::npos);
    EXPECT_EQ(escrito.find('\n'), escrito.find('\r') + 1);
    EXPECT_NE(escrito.find("\"Comilla\""), std::string::npos);
    int lineas = 0;
    for (char ch : escrito) lineas += ch == '\n';
    EXPECT_EQ(lineas, 2 + c.lineasManos);

    // Copy of what was saved. Juego is then wiped, so the values compared below can only come from
    // the file or the defaults.
    const RegistroJuego antes = Juego;
    Juego = RegistroJuego{};
    Juego.DirPrograma = dir.string();
    CargaIni();
    EXPECT_TRUE(pres->mensajes.empty());
    // PartidaPendiente was true in memory in every case, but with no finished hand there is
    // nothing to resume and it comes back false.
    EXPECT_EQ(Juego.PartidaPendiente, c.lineasManos >= 1);
    EXPECT_EQ(Juego.NumMano, c.lineasManos);
    EXPECT_EQ(Juego.Salidor, c.salidorLeido);
    EXPECT_EQ(Juego.Nombres[2], "Zoë");
    EXPECT_EQ(Juego.Nombres[3], "Comilla");
    EXPECT_EQ(Juego.SistemaReparto, 2);
    EXPECT_EQ(Juego.TurnoSalida, 3);
    EXPECT_EQ(Juego.PuntosPartida, c.meta);
    EXPECT_EQ(Juego.Velocidad, 70);
    EXPECT_EQ(Juego.UltimaParejaGanadora, 1);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(Juego.Nivel[i], antes.Nivel[i]);
      EXPECT_EQ(Juego.TipoJuego[i], antes.TipoJuego[i]);
      EXPECT_EQ(Juego.FichasJugador[i], antes.FichasJugador[i]);
    }
    for (int m = 1; m <= c.lineasManos; ++m)
      EXPECT_EQ(Juego.HistorialManos[m], antes.HistorialManos[m]) << m;
  }
}

// Si no se puede escribir, el fichero anterior queda entero, sin
// temporales a su lado, y se dice por qué.
TEST_F(FicheroIni, EscrituraFallidaConservaElAnterior) {
  struct Caso {
    const char* nombre;
    int error;
    // Runs the function it receives under the failure being tested and hands back its result, here
    // the code from GrabaIni.
    std::function<int(const std::function<int()>&)> en;
  };
  const Caso casos[] = {
      {"disco lleno", 61, [](const std::function<int()>& f) { return ConDiscoLleno(40, f); }},
      {"carpeta de sólo lectura", 75,
       [&](const std::function<int()>& f) {
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
         return SinPrivilegios(f);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Undoes the read-only folder of an earlier pass; otherwise the test could not prepare its own
    // file.
    fs::permissions(dir, fs::perms::all);
    Escribe(PorDefecto);
    // The file itself is writable by everyone, so writing over it in place would succeed even in a
    // read-only folder. Error 75 with the old content intact shows that the save depends on the
    // folder.
    fs::permissions(Ruta(), fs::perms::all);
    EXPECT_EQ(c.en([] {
                AjustesPorDefecto();
                Juego.Velocidad = 99;
                return GrabaIni();
              }),
              c.error);
    EXPECT_EQ(Lee(), PorDefecto);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
  }
  fs::permissions(dir, fs::perms::all);
  // The same save works once the obstacle is gone, so the errors above came from the conditions
  // and not from the data.
  AjustesPorDefecto();
  Juego.Velocidad = 99;
  EXPECT_EQ(GrabaIni(), 0);
  EXPECT_NE(Lee().find("30,99,#FALSE#"), std::string::npos);
}

// The limit of nine counts characters, not bytes: "Álvaro ñú" takes 12 bytes in UTF-8. Quotes and
// tabs are dropped, and a name made only of spaces ends up empty.
TEST(Nombres, Normalizacion) {
  const std::pair<std::string, std::string> casos[] = {
      {"  JUAN CARLOS", "Juan carl"}, {"PEDRO", "Pedro"},
      {"ÁLVARO ÑÚÑEZ", "Álvaro ñú"}, {"a\"b\tc", "abc"},
      {"\xC1NGEL", "\xC3\x81ngel"},  // Latin-1 suelto pasa a UTF-8
      {"   ", ""},
  };
  for (const auto& [entrada, salida] : casos)
    EXPECT_EQ(NormalizaNombre(entrada), salida) << entrada;
}

}  // namespace
