// Sesiones enteras de zelins31 sin pantalla, sobre el disco de esta
// compilación, en una carpeta personal nueva: lo que vuelca cada paso, lo
// que queda instalado y el menú del escritorio. Las capturas quedan en
// build/capturas/instalar_<sesión>_<fichero>.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "comun.h"

namespace {

const fs::path kDisco = ZEL_DISCO;
const char* const kInstalados[] = {"ZELOR31.EXE", "ZELOR31.HLP", "ZELOR31.CNT",
                                   "ZELOR31.INI", "LEAMED31.TXT", "VENDORD1.TXT"};
const std::string kInstalado =
    "ZELORINA se ha instalado correctamente. Para abrir la carpeta de ZELORINA, pulse el botón "
    "Inicio y abra la carpeta Programas.";
const std::string kNoInstalado =
    "ZELORINA no se ha podido instalar. Vuelva a ejecutar el programa de instalación.";

struct Sesion {
  fs::path dir, disco, casa;
  int estado = -1;
  std::vector<std::string> volcados;  // v1.json, v2.json...
  bool Muestra(std::size_t i, const std::string& texto) const {
    return i < volcados.size() && volcados[i].find(texto) != std::string::npos;
  }
  bool Instalado(const char* f) const { return fs::exists(casa / "ZELOR31" / f); }
};

int Ejecuta(const std::string& orden) {
  const int s = std::system(orden.c_str());
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

// Lo que cambia el arranque de una sesión, además de la tabla y la línea.
struct Arranque {
  // Sin ZELINS_UNIDADES: la tabla por omisión, con el zelins31 del disco.
  bool tablaPorOmision = false;
  std::string disco = "disco", casa = "casa";  // nombres de sus carpetas
  std::string envoltura;  // una orden delante de la de zelins31
};

// Copia el disco (enlazado: las pruebas que lo cambian reemplazan ficheros),
// deja que 'prepara' lo toque y ejecuta zelins31 con el guion.
Sesion Instala(const std::string& nombre, const std::string& guion, const std::string& unidades = "",
               const std::string& linea = "",
               const std::function<void(Sesion&)>& prepara = nullptr, const Arranque& a = {}) {
  Sesion s;
  s.dir = fs::path(ZEL_BINARIOS) / "guiones" / ("instalar_" + nombre);
  fs::remove_all(s.dir);
  s.disco = s.dir / a.disco;
  s.casa = s.dir / a.casa;
  fs::create_directories(s.casa);
  fs::copy(kDisco, s.disco, fs::copy_options::create_hard_links | fs::copy_options::recursive);
  if (prepara) prepara(s);
  EscribeTodo(s.dir / "guion.txt", guion);
  const std::string tabla =
      unidades.empty() ? "A=" + s.disco.string() + ";C=" + s.casa.string() : unidades;
  const std::string programa = a.tablaPorOmision ? (s.disco / "zelins31").string() : ZEL_ZELINS31;
  s.estado = Ejecuta("cd '" + s.dir.string() + "' && " + a.envoltura +
                     " env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u ZELINS_UNIDADES HOME='" +
                     s.casa.string() + "' " +
                     (a.tablaPorOmision ? "" : "ZELINS_UNIDADES='" + tabla + "' ") +
                     // Por sh: env tomaría una ruta con "=" por otra variable.
                     "ZELORINA_GUION=guion.txt ZELORINA_PANTALLA=800x600 sh -c 'exec \"$0\" \"$@\"' '" +
                     programa + "' " + linea + " > salida.txt 2>&1");
  for (int i = 1; fs::exists(s.dir / ("v" + std::to_string(i) + ".json")); ++i)
    s.volcados.push_back(LeeTodo(s.dir / ("v" + std::to_string(i) + ".json")));
  const fs::path capturas = fs::path(ZEL_BINARIOS) / "capturas";
  fs::create_directories(capturas);
  for (const auto& f : fs::directory_iterator(s.dir))
    if (f.path().extension() == ".png")
      fs::copy_file(f.path(), capturas / ("instalar_" + nombre + "_" + f.path().filename().string()),
                    fs::copy_options::overwrite_existing);
  return s;
}

// Enter en los dos diálogos con la propuesta; v1 en el de origen, v2 en el
// de destino y v3 en el mensaje final.
const std::string kAcepta =
    "espera 20\nvuelca v1.json\ncaptura origen.png\ntecla 13\n"
    "espera 20\nvuelca v2.json\ncaptura destino.png\ntecla 13\n"
    "espera 20\nvuelca v3.json\ncaptura final.png\ntecla 13\n"
    "espera 20\nvuelca v4.json\ntecla 13\n";

std::string Campo(const std::string& desktop, const std::string& clave) {
  const std::size_t i = desktop.find("\n" + clave + "=");
  if (i == std::string::npos) return {};
  const std::size_t a = i + clave.size() + 2;
  return desktop.substr(a, desktop.find('\n', a) - a);
}

TEST(Sesiones, InstalacionCompletaEnUnaCasaNueva) {
  const Sesion s = Instala("completa", kAcepta);
  ASSERT_EQ(s.estado, 0) << LeeTodo(s.dir / "salida.txt");
  ASSERT_EQ(s.volcados.size(), 3u);
  EXPECT_TRUE(s.Muestra(0, "\"texto\":\"Instalar desde:\""));
  EXPECT_TRUE(s.Muestra(0, "\"texto\":\"Indique la unidad y la carpeta que contiene los archivos de "
                           "ZELORINA:\""));
  EXPECT_TRUE(s.Muestra(0, "\"texto\":\"A:\\\\\",\"seleccionado\":true"));
  EXPECT_TRUE(s.Muestra(1, "\"texto\":\"Instalar en:\""));
  EXPECT_TRUE(s.Muestra(1, "\"texto\":\"C:\\\\ZELOR31\""));
  EXPECT_TRUE(s.Muestra(2, "\"texto\":\"" + kInstalado + "\"")) << s.volcados[2];
  EXPECT_TRUE(s.Muestra(2, "\"titulo\":\"Instalación de ZELORINA 3.1\""));
  EXPECT_FALSE(s.Muestra(2, "\"nombre\":\"progreso\""));  // cerrada antes del mensaje

  // Los seis, iguales a lo que hay en el disco una vez expandido.
  const fs::path dest = s.casa / "ZELOR31";
  for (const char* f : kInstalados) EXPECT_TRUE(s.Instalado(f)) << f;
  EXPECT_TRUE(LeeTodo(dest / "ZELOR31.EXE") == LeeTodo(ZEL_JUEGO));
  EXPECT_EQ(LeeTodo(dest / "ZELOR31.INI"), LeeTodo(kDisco / "ZELOR31.INI"));
  struct stat st {};
  ASSERT_EQ(::stat((dest / "ZELOR31.EXE").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);

  // El menú: submenú ZELORINA con sus dos accesos, válidos.
  const fs::path datos = s.casa / ".local" / "share";
  const fs::path menu =
      s.casa / ".config" / "menus" / "applications-merged" / "user-zelorina-zelorina.menu";
  const std::string m = LeeTodo(menu);
  // Como lo escribe xdg-desktop-menu, con el DOCTYPE que pide el formato.
  EXPECT_EQ(m.rfind("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                    "    \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                    "<!-- Do not edit manually - generated and managed by xdg-desktop-menu -->\n"
                    "<Menu>\n",
                    0),
            0u) << m;
  EXPECT_NE(m.find("<Name>zelorina-zelorina</Name>"), std::string::npos) << m;
  EXPECT_NE(m.find("<Directory>zelorina-zelorina.directory</Directory>"), std::string::npos);
  EXPECT_NE(m.find("<Filename>zelorina-zelorina-3-1.desktop</Filename>\n        "
                   "<Filename>zelorina-ayuda-de-zelorina-3-1.desktop</Filename>"),
            std::string::npos) << m;
  const fs::path directorio = datos / "desktop-directories" / "zelorina-zelorina.directory";
  const fs::path juego = datos / "applications" / "zelorina-zelorina-3-1.desktop";
  const fs::path ayuda = datos / "applications" / "zelorina-ayuda-de-zelorina-3-1.desktop";
  EXPECT_NE(LeeTodo(directorio).find("\nName=ZELORINA\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(datos / "icons" / "hicolor" / "48x48" / "apps" / "zelorina.png"));
  EXPECT_TRUE(fs::exists(datos / "icons" / "hicolor" / "256x256" / "apps" / "zelorina.png"));
  if (Ejecuta("command -v desktop-file-validate > /dev/null") == 0) {
    EXPECT_EQ(Ejecuta("desktop-file-validate '" + directorio.string() + "' '" + juego.string() +
                      "' '" + ayuda.string() + "'"), 0);
  } else {
    ADD_FAILURE() << "falta desktop-file-validate: bash scripts/dependencias.sh";
  }
  const std::string dj = LeeTodo(juego), da = LeeTodo(ayuda);
  EXPECT_EQ(Campo(dj, "Name"), "Zelorina 3.1");
  EXPECT_EQ(Campo(dj, "Exec"), "\"" + (dest / "ZELOR31.EXE").string() + "\"");
  EXPECT_EQ(Campo(dj, "Path"), dest.string());
  EXPECT_EQ(Campo(da, "Name"), "Ayuda de Zelorina 3.1");
  // Los escritorios que ordenan por categorías los ponen entre los juegos.
  for (const std::string* d : {&dj, &da}) {
    EXPECT_EQ(Campo(*d, "Categories"), "Game;BoardGame;");
    EXPECT_FALSE(Campo(*d, "Comment").empty());
  }
  EXPECT_EQ(Campo(da, "Exec"), "\"" + (dest / "ZELOR31.EXE").string() + "\" --ayuda \"" +
                                   (dest / "ZELOR31.HLP").string() + "\"");

  // El juego instalado, con la orden y la carpeta de su acceso, escribe ahí
  // sus ajustes por defecto: los mismos que trae el disco.
  fs::remove(dest / "ZELOR31.INI");
  EscribeTodo(dest / "guion.txt", "espera 30\ntecla 32\nespera 2000\ntecla 13\nespera 500\n"
                                  "captura juego.png\n");
  EXPECT_EQ(Ejecuta("cd '" + Campo(dj, "Path") + "' && ZELORINA_GUION=guion.txt " +
                    Campo(dj, "Exec") + " > salida.txt 2>&1"), 0);
  EXPECT_EQ(LeeTodo(dest / "ZELOR31.INI"), LeeTodo(kDisco / "ZELOR31.INI"));
  // Y la ayuda sola: el visor, que al cerrarse termina el programa.
  EscribeTodo(dest / "guion.txt", "espera 500\ncaptura ayuda.png\ntecla 27\n");
  EXPECT_EQ(Ejecuta("cd '" + Campo(da, "Path") + "' && ZELORINA_GUION=guion.txt " +
                    Campo(da, "Exec") + " > salida.txt 2>&1"), 0);
  for (const char* f : {"juego.png", "ayuda.png"})
    fs::copy_file(dest / f, fs::path(ZEL_BINARIOS) / "capturas" / (std::string("instalar_completa_") + f),
                  fs::copy_options::overwrite_existing);
}

TEST(Sesiones, LaLineaDeOrdenesSaltaElDialogoDeOrigen) {
  // Entre comillas y sin barra final: se le añade.
  const Sesion s = Instala("linea", "espera 20\nvuelca v1.json\ntecla 13\nespera 20\nvuelca v2.json\n"
                           "tecla 13\n", "", "'\"'$PWD/disco'\"'");
  EXPECT_EQ(s.estado, 0) << LeeTodo(s.dir / "salida.txt");
  ASSERT_EQ(s.volcados.size(), 2u);
  EXPECT_TRUE(s.Muestra(0, "\"texto\":\"Instalar en:\""));
  EXPECT_TRUE(s.Muestra(1, kInstalado));
  for (const char* f : kInstalados) EXPECT_TRUE(s.Instalado(f)) << f;
}

TEST(Sesiones, CancelarCadaDialogoAcabaEnElFallo) {
  // Cancelar con el ratón en el de origen y con Escape en el de destino.
  for (const char* guion : {"espera 20\nclic 560 383\nespera 20\nvuelca v1.json\ncaptura s5.png\n"
                            "tecla 13\n",
                            "espera 20\ntecla 13\nespera 20\ntecla 27\nespera 20\nvuelca v1.json\n"
                            "tecla 13\n"}) {
    SCOPED_TRACE(guion);
    const Sesion s = Instala("cancela", guion);
    EXPECT_EQ(s.estado, 1) << LeeTodo(s.dir / "salida.txt");
    ASSERT_EQ(s.volcados.size(), 1u);
    EXPECT_TRUE(s.Muestra(0, "\"texto\":\"" + kNoInstalado + "\"")) << s.volcados[0];
    EXPECT_FALSE(fs::exists(s.casa / "ZELOR31"));
  }
}

TEST(Sesiones, EspacioEnLaMismaUnidad) {
  struct Caso {
    const char* libres;
    bool instala;
  };
  for (const Caso& k : {Caso{"1399999", false}, Caso{"1400000", true}}) {
    SCOPED_TRACE(k.libres);
    const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / "instalar_espacio";
    const Sesion s = Instala("espacio", kAcepta,
                             "A=" + (dir / "disco").string() + ";C=" + (dir / "casa").string() +
                                 "=" + k.libres);
    EXPECT_EQ(s.estado, k.instala ? 0 : 1);
    ASSERT_GE(s.volcados.size(), 3u);
    EXPECT_EQ(s.Muestra(2, "No hay suficiente espacio en la unidad C:   Se necesitan 1 bytes "
                           "adicionales."), !k.instala) << s.volcados[2];
    EXPECT_EQ(s.Instalado("ZELOR31.EXE"), k.instala);
    if (!k.instala) {
      EXPECT_TRUE(s.Muestra(2, "\"nombre\":\"Icono\""));
      EXPECT_FALSE(fs::exists(s.casa / "ZELOR31"));
    }
  }
}

TEST(Sesiones, EspacioEnOtraUnidadPrimeroLaDelSistema) {
  struct Caso {
    const char* c;  // bytes libres de C: (la del sistema) y de D: (destino)
    const char* d;
    const char* aviso;  // "" ninguno
  };
  const Caso casos[] = {
      {"599999", "1", "unidad C:  Se necesitan 1 bytes adicionales."},
      {"600000", "799999", "unidad D:  Se necesitan 1 bytes adicionales."},
      {"600000", "800000", ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.aviso);
    const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / "instalar_otra_unidad";
    const Sesion s = Instala(
        "otra_unidad",
        "espera 20\ntecla 13\nespera 20\ntecla 9\ntecla 9\ntexto \"d:\\\\juegos\"\ntecla 13\n"
        "espera 20\nvuelca v1.json\ncaptura aviso.png\ntecla 13\nespera 20\nvuelca v2.json\ntecla 13\n",
        "A=" + (dir / "disco").string() + ";C=" + (dir / "casa").string() + "=" + k.c + ";D=" +
            (dir / "otra").string() + "=" + k.d,
        "", [](Sesion& s) { fs::create_directories(s.dir / "otra"); });
    ASSERT_GE(s.volcados.size(), 1u);
    if (*k.aviso) {
      EXPECT_EQ(s.estado, 1);
      EXPECT_TRUE(s.Muestra(0, std::string("No hay suficiente espacio en la ") + k.aviso))
          << s.volcados[0];
      EXPECT_TRUE(s.Muestra(1, kNoInstalado));
    } else {
      EXPECT_EQ(s.estado, 0);
      EXPECT_TRUE(s.Muestra(0, kInstalado));
      EXPECT_TRUE(fs::exists(s.dir / "otra" / "juegos" / "ZELOR31.EXE"));
    }
  }
}

TEST(Sesiones, FicheroQueFaltaReintentarYAnular) {
  // Falta el cuarto: quedan los tres primeros y el fallo.
  const Sesion s = Instala("falta_cuarto",
                           "espera 20\ntecla 13\nespera 20\ntecla 13\n"
                           "espera 20\nvuelca v1.json\ncaptura pregunta.png\ntecla 114\n"
                           "espera 20\nvuelca v2.json\ntecla 97\nespera 20\nvuelca v3.json\n"
                           "captura fallo.png\ntecla 13\n",
                           "", "", [](Sesion& s) { fs::remove(s.disco / "ZELOR31.INI"); });
  EXPECT_EQ(s.estado, 1) << LeeTodo(s.dir / "salida.txt");
  ASSERT_EQ(s.volcados.size(), 3u);
  for (std::size_t i : {0u, 1u}) {
    EXPECT_TRUE(s.Muestra(i, "No se localiza el archivo: \\\"A:\\\\ZELOR31.INI\\\"")) << s.volcados[i];
    EXPECT_TRUE(s.Muestra(i, "\"nombre\":\"progreso\""));  // detrás, con la barra
    EXPECT_TRUE(s.Muestra(i, "\"texto\":\"Archivo origen: \\u000d\\u000aA:\\\\ZELOR31.INI\""));
  }
  EXPECT_TRUE(s.Muestra(2, kNoInstalado));
  for (const char* f : {"ZELOR31.EXE", "ZELOR31.HLP", "ZELOR31.CNT"}) EXPECT_TRUE(s.Instalado(f)) << f;
  for (const char* f : {"ZELOR31.INI", "LEAMED31.TXT", "VENDORD1.TXT"}) EXPECT_FALSE(s.Instalado(f)) << f;
}

TEST(Sesiones, SinElDiscoSePideYCancelarFalla) {
  const Sesion s = Instala("sin_disco",
                           "espera 20\ntecla 13\nespera 20\ntecla 13\nespera 20\nvuelca v1.json\n"
                           "captura disco.png\ntecla 13\nespera 20\nvuelca v2.json\ntecla 27\n"
                           "espera 20\nvuelca v3.json\ntecla 13\n",
                           "", "", [](Sesion& s) { fs::remove(s.disco / "ZELOR31.EX_"); });
  EXPECT_EQ(s.estado, 1);
  ASSERT_EQ(s.volcados.size(), 3u);
  // Aceptar vuelve a mirar y vuelve a pedirlo; Cancelar se rinde.
  for (std::size_t i : {0u, 1u}) {
    EXPECT_TRUE(s.Muestra(i, "\"texto\":\"Introduzca el disco nro. 1\"")) << s.volcados[i];
    EXPECT_TRUE(s.Muestra(i, "\"texto\":\"Cancelar\""));
  }
  EXPECT_TRUE(s.Muestra(2, kNoInstalado));
  EXPECT_TRUE(fs::is_directory(s.casa / "ZELOR31"));  // la carpeta ya creada se queda
  EXPECT_FALSE(s.Instalado("ZELOR31.EXE"));
}

TEST(Sesiones, ComprimidoDanadoAvisaYFalla) {
  const Sesion s = Instala("danado",
                           "espera 20\ntecla 13\nespera 20\ntecla 13\nespera 20\nvuelca v1.json\n"
                           "tecla 13\nespera 20\nvuelca v2.json\ntecla 13\n",
                           "", "", [](Sesion& s) {
                             const std::string c = LeeTodo(s.disco / "ZELOR31.CN_");
                             fs::remove(s.disco / "ZELOR31.CN_");
                             EscribeTodo(s.disco / "ZELOR31.CN_", c.substr(0, c.size() / 2));
                           });
  EXPECT_EQ(s.estado, 1);
  ASSERT_EQ(s.volcados.size(), 2u);
  EXPECT_TRUE(s.Muestra(0, "\"texto\":\"ZELOR31.CNT puede que no se haya instalado.\""))
      << s.volcados[0];
  EXPECT_TRUE(s.Muestra(1, kNoInstalado));
  EXPECT_TRUE(s.Instalado("ZELOR31.HLP"));
  EXPECT_FALSE(s.Instalado("ZELOR31.CNT"));
}

TEST(Sesiones, ReinstalarConservaLosAjustesDelJugador) {
  const std::string ajustes = "\"Ana\",\"Luis\",\"Pepa\",\"Juan\",50,50,50,100\r\n";
  const Sesion s = Instala("reinstala", kAcepta, "", "", [&](Sesion& s) {
    EscribeTodo(s.casa / "ZELOR31" / "ZELOR31.INI", ajustes);
    EscribeTodo(s.casa / "ZELOR31" / "ZELOR31.EXE", "viejo");
  });
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(LeeTodo(s.casa / "ZELOR31" / "ZELOR31.INI"), ajustes);
  EXPECT_TRUE(LeeTodo(s.casa / "ZELOR31" / "ZELOR31.EXE") == LeeTodo(ZEL_JUEGO));
}

// Con un disco pequeño hecho aquí la barra no se llena con el primero: sus
// cifras se ven en la pregunta por el cuarto, que falta.
TEST(Sesiones, CifrasDeLaBarra) {
  if (Ejecuta("command -v mscompress > /dev/null") != 0) GTEST_SKIP() << "falta mscompress";
  const Sesion s = Instala("cifras",
                           // La pregunta tapa la barra: se aparta por su título.
                           "espera 20\ntecla 13\nespera 20\ntecla 13\nespera 20\nvuelca v1.json\n"
                           "pulsa 400 250\nmueve 400 500\nsuelta 400 500\nespera 20\n"
                           "captura barra.png\ntecla 97\nespera 20\ntecla 13\n",
                           "", "", [](Sesion& s) {
                             fs::remove(s.disco / "ZELOR31.EX_");
                             fs::remove(s.disco / "ZELOR31.INI");
                             EscribeTodo(s.dir / "ZELOR31.EXE", std::string(700000, 'z'));
                             Ejecuta("cd '" + s.dir.string() + "' && mscompress ZELOR31.EXE && mv "
                                     "ZELOR31.EXE_ disco/ZELOR31.EX_");
                             PonSuma(s.disco, "ZELOR31.EXE", std::string(700000, 'z'));
                           });
  EXPECT_EQ(s.estado, 1);
  ASSERT_EQ(s.volcados.size(), 1u);
  EXPECT_TRUE(s.Muestra(0, "No se localiza el archivo")) << s.volcados[0];
  // 700.000 + 21.271 + 1.318 de 1.400.000: 51,6 %, la barra muestra 52%.
  Superficie barra;
  ASSERT_TRUE(barra.CargaPngFichero((s.dir / "barra.png").string()));
  // La barra en pantalla: progreso en (219, 178), Picture2 en (23, 96) del cliente.
  const int x0 = 219 + 3 + 23, y0 = 178 + 21 + 96;
  int azules = 0;
  while (barra.Pixel(x0 + azules, y0) == ColorRGB(0, 0, 128)) ++azules;
  const double pct = (700000.0 + LeeTodo(fs::path(ZEL_RAIZ) / "recursos/datos/ayuda/ZELOR31.HLP").size() +
                      LeeTodo(fs::path(ZEL_RAIZ) / "recursos/datos/ayuda/ZELOR31.CNT").size()) /
                     1400000 * 100;
  EXPECT_EQ(azules, static_cast<int>(std::lround(pct / 100 * 307)));
}


// La tabla por omisión es A: la carpeta del programa y C: la personal, sean
// cuales sean sus nombres: un ";" o un "=cifras" no se leen como otra
// unidad ni como bytes libres fingidos.
TEST(Sesiones, LaTablaPorOmisionAceptaCualquierNombreDeCarpeta) {
  struct Caso {
    const char* disco;
    const char* casa;
  };
  const Caso casos[] = {
      {"dis;co", "casa"},
      {"disco", "ca;sa"},
      {"disco", "casa=2024"},
      {"di;s=co=7", "c;a=sa=1399999"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.disco) + " " + k.casa);
    const Sesion s = Instala("tabla_por_omision", kAcepta, "", "", nullptr,
                             {.tablaPorOmision = true, .disco = k.disco, .casa = k.casa, .envoltura = ""});
    EXPECT_EQ(s.estado, 0) << LeeTodo(s.dir / "salida.txt");
    ASSERT_EQ(s.volcados.size(), 3u) << LeeTodo(s.dir / "salida.txt");
    EXPECT_TRUE(s.Muestra(2, kInstalado)) << s.volcados[2];
    for (const char* f : kInstalados) EXPECT_TRUE(s.Instalado(f)) << f;
    EXPECT_FALSE(fs::exists(s.dir / "ZELOR31"));  // ni en la carpeta de encima
  }
}

// Una ZELINS_UNIDADES mal escrita se dice en la caja de mensajes del
// instalador, no solo en la salida de errores.
TEST(Sesiones, TablaMalEscritaConSuMensaje) {
  const Sesion s = Instala("tabla_mal", "espera 20\nvuelca v1.json\ncaptura tabla.png\ntecla 13\n",
                           "C/home");
  EXPECT_EQ(s.estado, 2);
  ASSERT_EQ(s.volcados.size(), 1u) << LeeTodo(s.dir / "salida.txt");
  EXPECT_TRUE(s.Muestra(0, "ZELINS_UNIDADES no es válida en «C/home»")) << s.volcados[0];
  EXPECT_TRUE(s.Muestra(0, "\"titulo\":\"Instalación de ZELORINA 3.1\""));
  EXPECT_FALSE(fs::exists(s.casa / "ZELOR31"));
}

// Una FIFO entre los archivos del disco no bloquea el instalador: no es un
// archivo que se pueda copiar, y se pregunta como por uno que falta.
TEST(Sesiones, UnaFifoEnElDiscoNoLoBloquea) {
  const Sesion s = Instala("fifo",
                           "espera 20\ntecla 13\nespera 20\ntecla 13\n"
                           "espera 20\nvuelca v1.json\ntecla 97\nespera 20\nvuelca v2.json\ntecla 13\n",
                           "", "", [](Sesion& s) {
                             fs::remove(s.disco / "LEAMED31.TXT");
                             ASSERT_EQ(::mkfifo((s.disco / "LEAMED31.TXT").c_str(), 0644), 0);
                           });
  EXPECT_EQ(s.estado, 1) << LeeTodo(s.dir / "salida.txt");
  ASSERT_EQ(s.volcados.size(), 2u);
  EXPECT_TRUE(s.Muestra(0, "No se localiza el archivo: \\\"A:\\\\LEAMED31.TXT\\\"")) << s.volcados[0];
  EXPECT_TRUE(s.Muestra(1, kNoInstalado));
  for (const char* f : {"ZELOR31.EXE", "ZELOR31.HLP", "ZELOR31.CNT", "ZELOR31.INI"})
    EXPECT_TRUE(s.Instalado(f)) << f;
  EXPECT_FALSE(s.Instalado("LEAMED31.TXT"));
}

// Enlaces simbólicos puestos donde van las entradas del menú (o donde iba su
// temporal) no llevan el texto fuera de las carpetas del menú.
TEST(Sesiones, EnlacesEnLasEntradasDelMenuNoSeSiguen) {
  const Sesion s = Instala("enlaces", kAcepta, "", "", [](Sesion& s) {
    const fs::path apps = s.casa / ".local" / "share" / "applications";
    const fs::path menus = s.casa / ".config" / "menus" / "applications-merged";
    fs::create_directories(apps);
    fs::create_directories(menus);
    EscribeTodo(s.dir / "fuera1", "intacto");
    EscribeTodo(s.dir / "fuera2", "intacto");
    fs::create_symlink(s.dir / "fuera1", apps / "zelorina-zelorina-3-1.desktop");
    fs::create_symlink(s.dir / "fuera2", apps / "zelorina-ayuda-de-zelorina-3-1.desktop.nuevo");
    fs::create_symlink(s.dir / "fuera3", menus / "user-zelorina-zelorina.menu.nuevo");
    fs::create_symlink(s.dir / "fuera4", menus / "user-zelorina-zelorina.menu");
  });
  EXPECT_EQ(s.estado, 0) << LeeTodo(s.dir / "salida.txt");
  EXPECT_EQ(LeeTodo(s.dir / "fuera1"), "intacto");
  EXPECT_EQ(LeeTodo(s.dir / "fuera2"), "intacto");
  EXPECT_FALSE(fs::exists(s.dir / "fuera3"));
  EXPECT_FALSE(fs::exists(s.dir / "fuera4"));
  const fs::path apps = s.casa / ".local" / "share" / "applications";
  const fs::path menu =
      s.casa / ".config" / "menus" / "applications-merged" / "user-zelorina-zelorina.menu";
  for (const fs::path& p : {apps / "zelorina-zelorina-3-1.desktop",
                            apps / "zelorina-ayuda-de-zelorina-3-1.desktop", menu}) {
    SCOPED_TRACE(p.string());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p)));
  }
  EXPECT_EQ(Campo(LeeTodo(apps / "zelorina-zelorina-3-1.desktop"), "Name"), "Zelorina 3.1");
  EXPECT_NE(LeeTodo(menu).find("<Filename>zelorina-ayuda-de-zelorina-3-1.desktop</Filename>"),
            std::string::npos);
}

// Ficheros regulares que quedan bajo una carpeta, sin contar los de 'salvo'.
std::vector<std::string> Ficheros(const fs::path& carpeta, const std::string& salvo = "") {
  std::vector<std::string> r;
  std::error_code e;
  for (fs::recursive_directory_iterator it(carpeta, e), fin; !e && it != fin; it.increment(e))
    if (it->is_regular_file() && it->path().filename() != salvo) r.push_back(it->path().string());
  return r;
}

// Si las entradas del menú no se pueden escribir, se dice, no se da el
// mensaje de éxito y no queda nada del menú a medias: ni temporales ni las
// entradas que sí se escribieron.
TEST(Sesiones, MenuQueNoSePuedeEscribir) {
  const std::string aviso =
      "No se han podido escribir las entradas de ZELORINA en el menú de aplicaciones.";
  auto comprueba = [&](const Sesion& s) {
    EXPECT_EQ(s.estado, 1) << LeeTodo(s.dir / "salida.txt");
    ASSERT_EQ(s.volcados.size(), 4u) << LeeTodo(s.dir / "salida.txt");
    EXPECT_TRUE(s.Muestra(2, aviso)) << s.volcados[2];
    EXPECT_TRUE(s.Muestra(3, kNoInstalado)) << s.volcados[3];
    for (std::size_t i : {2u, 3u}) EXPECT_FALSE(s.Muestra(i, kInstalado));
    for (const char* f : kInstalados) EXPECT_TRUE(s.Instalado(f)) << f;
    EXPECT_EQ(Ficheros(s.casa / ".local"), std::vector<std::string>{});
    EXPECT_EQ(Ficheros(s.casa / ".config", "menus"), std::vector<std::string>{});
  };
  {
    SCOPED_TRACE("un fichero donde va la carpeta de los menús");
    const Sesion s = Instala("menu_tapado", kAcepta, "", "", [](Sesion& s) {
      EscribeTodo(s.casa / ".config" / "menus", "no es una carpeta");
    });
    comprueba(s);
  }
  // El disco lleno, de verdad: un tmpfs lleno en un espacio de nombres de
  // montaje propio, en la carpeta de los menús o en la de los datos.
  const fs::path prueba = fs::path(ZEL_BINARIOS) / "guiones" / "instalar_lleno_prueba";
  fs::create_directories(prueba);
  if (Ejecuta("unshare -rm sh -c 'mount -t tmpfs zel \"" + prueba.string() + "\"' 2>/dev/null") != 0)
    GTEST_SKIP() << "sin unshare ni tmpfs no hay disco lleno que probar";
  for (const char* lleno : {".config", ".local/share"}) {
    SCOPED_TRACE(lleno);
    const Sesion s = Instala(
        "menu_lleno", kAcepta, "", "",
        [&](Sesion& s) {
          fs::create_directories(s.casa / lleno);
          EscribeTodo(s.dir / "lleno.sh",
                      "m=\"$1\"; shift\n"
                      "mount -t tmpfs -o size=64k zel \"$m\" || exit 99\n"
                      "head -c 1048576 /dev/zero > \"$m/relleno\" 2>/dev/null\n"
                      "\"$@\"; e=$?\n"
                      "find \"$m\" -type f ! -name relleno > quedan.txt\n"
                      "exit $e\n");
        },
        {.tablaPorOmision = false, .disco = "disco", .casa = "casa", .envoltura = "unshare -rm sh lleno.sh 'casa/" + std::string(lleno) + "'"});
    comprueba(s);
    EXPECT_EQ(LeeTodo(s.dir / "quedan.txt"), "");
  }
}

// Un disco dañado de forma que el comprimido se sigue expandiendo a su
// longitud: la lista de sumas del disco lo delata y la copia falla.
TEST(Sesiones, ComprimidoCambiadoSinCambiarSuLongitud) {
  const Sesion s = Instala(
      "cambiado",
      "espera 20\ntecla 13\nespera 20\ntecla 13\nespera 20\nvuelca v1.json\n"
      "tecla 13\nespera 20\nvuelca v2.json\ntecla 13\n",
      "", "", [](Sesion& s) {
        std::string c = LeeTodo(s.disco / "ZELOR31.EX_");
        const std::vector<std::size_t> literales = LiteralesSzdd(c);
        ASSERT_GT(literales.size(), 1000u);
        for (int i = 0; i < 20; ++i) c[literales[literales.size() / 21 * (i + 1)]] ^= 0x5A;
        fs::remove(s.disco / "ZELOR31.EX_");
        EscribeTodo(s.disco / "ZELOR31.EX_", c);
        // Lo que antes pasaba por bueno: la misma longitud, otro contenido.
        const fs::path prueba = s.dir / "expandido";
        const std::string juego = LeeTodo(ZEL_JUEGO);
        ASSERT_EQ(CopiaExpandida((s.disco / "ZELOR31.EX_").string(), prueba.string()),
                  static_cast<long long>(juego.size()));
        ASSERT_NE(LeeTodo(prueba), juego);
        fs::remove(prueba);
      });
  EXPECT_EQ(s.estado, 1) << LeeTodo(s.dir / "salida.txt");
  ASSERT_EQ(s.volcados.size(), 2u);
  EXPECT_TRUE(s.Muestra(0, "\"texto\":\"ZELOR31.EXE puede que no se haya instalado.\""))
      << s.volcados[0];
  EXPECT_TRUE(s.Muestra(1, kNoInstalado));
  EXPECT_FALSE(s.Instalado("ZELOR31.EXE"));
  EXPECT_EQ(Ficheros(s.casa / "ZELOR31"), std::vector<std::string>{});  // ni temporales
}

// Una carpeta de origen muy larga en la línea de órdenes: una senda no
// puede serlo tanto, no se encuentra el disco y se pide como siempre.
TEST(Sesiones, LineaDeOrdenesConUnaSendaLarguisima) {
  std::string barras, unidad = "A:";
  for (int i = 0; i < 8000; ++i) barras += "/ab";
  for (int i = 0; i < 40000; ++i) unidad += "\\ab";
  for (const std::string& senda : {barras, unidad}) {
    SCOPED_TRACE(senda.size());
    const Sesion s = Instala("larga",
                             "espera 20\ntecla 13\nespera 20\nvuelca v1.json\ntecla 27\n"
                             "espera 20\nvuelca v2.json\ntecla 13\n",
                             "", "'\"" + senda + "\"'");
    EXPECT_EQ(s.estado, 1) << LeeTodo(s.dir / "salida.txt");
    ASSERT_EQ(s.volcados.size(), 2u);
    EXPECT_TRUE(s.Muestra(0, "\"texto\":\"Introduzca el disco nro. 1\"")) << s.volcados[0];
    EXPECT_TRUE(s.Muestra(1, kNoInstalado));
  }
}

}  // namespace
