// El segundo fichero de ajustes: lo que lee de cada contenido, lo que avisa,
// lo que conserva y cuándo se escribe (nunca si no se pudo leer).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/estado.h"
#include "core/guardado.h"
#include "core/opciones.h"
#include "pruebas/core/carpeta_prueba.h"
#include "pruebas/core/presentacion_prueba.h"

namespace {

TEST(Opciones, LoQueSeLeeDeCadaContenido) {
  struct Caso {
    const char* nombre;
    const char* contenido;
    Entero clases[5];  // ClaseJugador 1..4 y, en el 0, ClaseTutor
    bool aviso;
  };
  const Caso casos[] = {
      {"vacío", "", {1, 1, 1, 1, 1}, false},
      {"todo", "ClaseJugador1=2\nClaseJugador2=1\nClaseJugador3=2\nClaseJugador4=1\nClaseTutor=2\n",
       {2, 2, 1, 2, 1}, false},
      {"con blancos, comentarios, CRLF y BOM",
       "\xEF\xBB\xBF# hola\r\n  ClaseJugador3 = 2 \r\n\r\n#ClaseTutor=2\r\n", {1, 1, 1, 2, 1}, false},
      {"sin salto final", "ClaseTutor=2", {2, 1, 1, 1, 1}, false},
      {"fuera de rango", "ClaseJugador1=3\nClaseJugador2=2\n", {1, 1, 2, 1, 1}, true},
      {"no es un número", "ClaseJugador1=dos\n", {1, 1, 1, 1, 1}, true},
      {"repetida: vale la primera", "ClaseJugador1=2\nClaseJugador1=1\n", {1, 2, 1, 1, 1}, true},
      {"línea sin igual", "ClaseJugador1=2\nbasura\n", {1, 2, 1, 1, 1}, true},
      {"clave rara", "Clase Jugador=2\n", {1, 1, 1, 1, 1}, true},
      {"binario", "\x01\x02\xff=\x03\n", {1, 1, 1, 1, 1}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Juego = RegistroJuego{};
    const std::string mal = InterpretaOpciones(c.contenido);
    EXPECT_EQ(!mal.empty(), c.aviso) << mal;
    EXPECT_EQ(Juego.ClaseTutor, c.clases[0]);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Juego.ClaseJugador[i], c.clases[i]) << i;
    // Lo que se escribe se vuelve a leer igual y sin aviso.
    const std::string texto = TextoOpciones();
    RegistroJuego antes = Juego;
    EXPECT_EQ(InterpretaOpciones(texto), "");
    EXPECT_EQ(Juego.ClaseTutor, antes.ClaseTutor);
    EXPECT_EQ(TextoOpciones(), texto);
  }
}

TEST(Opciones, LasClavesDesconocidasSeConservan) {
  Juego = RegistroJuego{};
  EXPECT_EQ(InterpretaOpciones("Escala=1.5\nClaseJugador2=2\nServidor=127.0.0.1:7000\n"), "");
  const std::string t = TextoOpciones();
  EXPECT_NE(t.find("\nEscala=1.5\n"), std::string::npos) << t;
  EXPECT_NE(t.find("\nServidor=127.0.0.1:7000\n"), std::string::npos) << t;
  EXPECT_NE(t.find("\nClaseJugador2=2\n"), std::string::npos) << t;
}

// Con la carpeta de datos propia: cuándo se lee, se avisa y se escribe.
struct CasoFichero {
  const char* nombre;
  std::function<void(const CarpetaTemporal&)> prepara;
  int avisosAlCargar;
  bool seEscribe;  // al cambiar un ajuste
};

TEST(Opciones, ElFicheroEnLaCarpetaDeDatos) {
  const CasoFichero casos[] = {
      {"no existe: sin aviso, y se crea al cambiar algo", [](const CarpetaTemporal&) {}, 0, true},
      {"sano", [](const CarpetaTemporal& c) { c.Escribe(NombreOpciones, "ClaseJugador1=2\n"); },
       0, true},
      {"dañado: aviso, y se rehace al cambiar algo",
       [](const CarpetaTemporal& c) { c.Escribe(NombreOpciones, "ClaseJugador1=7\n"); }, 1, true},
      {"una carpeta con su nombre: aviso, y no se toca",
       [](const CarpetaTemporal& c) { fs::create_directory(c / NombreOpciones); }, 1, false},
      {"demasiado grande: aviso, y no se toca",
       [](const CarpetaTemporal& c) { c.Escribe(NombreOpciones, std::string(100000, '#')); }, 1,
       false},
  };
  for (const CasoFichero& c : casos) {
    SCOPED_TRACE(c.nombre);
    CarpetaTemporal carpeta;
    c.prepara(carpeta);
    const std::string antes = fs::is_regular_file(carpeta / NombreOpciones)
                                  ? carpeta.Lee(NombreOpciones)
                                  : std::string("(no)");
    Juego = RegistroJuego{};
    Juego.DirPrograma = carpeta.dir.string();
    ASSERT_TRUE(BloqueaCarpeta(Juego.DirPrograma));
    PresentacionPrueba& p = NuevaPresentacion();
    CargaOpciones();
    EXPECT_EQ(static_cast<int>(p.mensajes.size()), c.avisosAlCargar);
    // Sin cambios no se escribe nada.
    GuardaOpciones();
    if (c.avisosAlCargar == 0) {
      EXPECT_EQ(fs::exists(carpeta / NombreOpciones) ? carpeta.Lee(NombreOpciones) : "(no)",
                antes);
    }
    Juego.ClaseJugador[3] = JuegaLimpio;
    GuardaOpciones();
    if (c.seEscribe) {
      const std::string t = carpeta.Lee(NombreOpciones);
      EXPECT_NE(t.find("ClaseJugador3=2"), std::string::npos) << t;
      Juego = RegistroJuego{};
      EXPECT_EQ(InterpretaOpciones(t), "");
      EXPECT_EQ(Juego.ClaseJugador[3], JuegaLimpio);
    } else {
      EXPECT_EQ(fs::is_regular_file(carpeta / NombreOpciones) ? carpeta.Lee(NombreOpciones)
                                                              : std::string("(no)"),
                antes);
      // Se dice que no se graba, una vez.
      EXPECT_EQ(static_cast<int>(p.mensajes.size()), c.avisosAlCargar + 1);
      Juego.ClaseJugador[2] = JuegaLimpio;
      GuardaOpciones();
      EXPECT_EQ(static_cast<int>(p.mensajes.size()), c.avisosAlCargar + 1);
    }
  }
}

// Un fichero de solo lectura es decisión de quien lo dejó así: se lee y no
// se pisa.
TEST(Opciones, DeSoloLecturaNoSePisa) {
  CarpetaTemporal carpeta;
  carpeta.Escribe(NombreOpciones, "ClaseTutor=2\n");
  ::chmod((carpeta / NombreOpciones).c_str(), 0444);
  ::chmod(carpeta.dir.c_str(), 0777);
  const int r = SinPrivilegios([&] {
    Juego = RegistroJuego{};
    Juego.DirPrograma = carpeta.dir.string();
    if (!BloqueaCarpeta(Juego.DirPrograma)) return 2;
    PresentacionPrueba& p = NuevaPresentacion();
    CargaOpciones();
    if (Juego.ClaseTutor != JuegaLimpio || !p.mensajes.empty()) return 3;
    Juego.ClaseJugador[1] = JuegaLimpio;
    GuardaOpciones();
    return p.mensajes.size() == 1 ? 0 : 4;
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(carpeta.Lee(NombreOpciones), "ClaseTutor=2\n");
}

// La escala guardada se lee antes de abrir la pantalla, sin avisos ni tocar
// el registro; lo que no es una escala (o falta) es la que se elige sola.
TEST(Opciones, EscalaGuardadaAntesDeArrancar) {
  struct Caso {
    const char* contenido;
    int escala;
  };
  const Caso casos[] = {
      {"EscalaMesa=15\n", 15}, {"# otra\nClaseTutor=2\nEscalaMesa=20\n", 20},
      {"EscalaMesa=0\n", 0},   {"EscalaMesa=5\n", 0},  // menos de 1: la que se elige sola
      {"EscalaMesa=81\n", 0},  {"EscalaMesa=dos\n", 0}, {"", 0},
  };
  for (const Caso& c : casos) {
    CarpetaTemporal carpeta;
    carpeta.Escribe(NombreOpciones, c.contenido);
    Juego = RegistroJuego{};
    Juego.Nombres[1] = "Ana";
    PresentacionPrueba& p = NuevaPresentacion();
    EXPECT_EQ(EscalaGuardada(carpeta.dir.string()), c.escala) << c.contenido;
    EXPECT_TRUE(p.mensajes.empty()) << c.contenido;
    EXPECT_EQ(Juego.Nombres[1], "Ana");
    EXPECT_EQ(Juego.EscalaMesa, 0) << "el registro queda como estaba";
    EXPECT_TRUE(Juego.DirPrograma.empty());
  }
  EXPECT_EQ(EscalaGuardada((fs::temp_directory_path() / "zel_no_existe_nunca").string()), 0);
}

}  // namespace
