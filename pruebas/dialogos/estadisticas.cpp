// Página de las estadísticas: se abre desde el histórico y vuelve a él,
// cuenta todas o las últimas partidas, escribe sus cifras como se escriben
// aquí, tiene su frase cuando no hay nada que dibujar, exporta el CSV sin
// tocar el histórico y da pistas y ayuda como los demás botones.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/estado.h"
#include "core/historico.h"
#include "core/historico_csv.h"
#include "dialogos/estadisticas.h"
#include "dialogos/mensaje.h"
#include "dialogos/ventana_historico.h"
#include "mesa/mesa.h"
#include "pruebas/core/carpeta_prueba.h"
#include "pruebas/dialogos/dialogos_prueba.h"

namespace fs = std::filesystem;

namespace {

// Partida ganada por la pareja p el día d de marzo, con quien se sienta abajo.
EntradaHistorico Partida(int p, int d, const std::string& abajo, int ganadores, int perdedores,
                         int manos) {
  EntradaHistorico e;
  e.Anno = 2025, e.Mes = 3, e.Dia = d, e.Hora = 21, e.Minuto = 30;
  if (p == 1) {
    e.Ganadores[0] = "Bartolomé", e.Ganadores[1] = abajo;
    e.Perdedores[0] = "Ana", e.Perdedores[1] = "Maxi";
  } else {
    e.Ganadores[0] = "Ana", e.Ganadores[1] = "Maxi";
    e.Perdedores[0] = "Bartolomé", e.Perdedores[1] = abajo;
  }
  e.ParejaGanadora = p;
  e.PuntosGanadores = ganadores, e.PuntosPerdedores = perdedores;
  e.SistemaAnotacion = 1, e.PuntosPartida = 30, e.Manos = manos;
  return e;
}

// Ocho partidas contadas a mano: Nosotros gana la 1, 2, 4, 5 y 8.
std::vector<EntradaHistorico> Ocho() {
  return {Partida(1, 11, "Dolores", 31, 12, 10), Partida(1, 12, "Dolores", 30, 5, 8),
          Partida(2, 13, "Dolores", 30, 20, 12), Partida(1, 14, "Juan", 33, 0, 6),
          Partida(1, 15, "Juan", 30, 28, 15),    Partida(2, 16, "Juan", 31, 10, 9),
          Partida(2, 17, "Dolores", 30, 29, 14), Partida(1, 18, "Dolores", 32, 3, 7)};
}

std::string Fichero(const std::vector<EntradaHistorico>& v) {
  std::string s;
  for (const EntradaHistorico& e : v) s += LineaHistorico(e);
  return s;
}

std::vector<EntradaHistorico> Muchas(int n) {
  std::vector<EntradaHistorico> v;
  for (int i = 0; i < n; ++i)
    v.push_back(Partida(i % 3 == 2 ? 2 : 1, 1 + i % 28, i < n / 2 ? "Dolores" : "Juan", 30, i % 30,
                        8 + i % 5));
  return v;
}

const CarpetaTemporal& Raiz() {
  static const CarpetaTemporal raiz;
  return raiz;
}

// Carpeta propia con el histórico dado (vacío: sin fichero).
fs::path PreparaFichero(const std::string& nombre, const std::string& contenido) {
  const fs::path dir = Raiz() / ("estadisticas_" + nombre);
  fs::remove_all(dir);
  fs::create_directories(dir);
  Juego = RegistroJuego{};
  Juego.DirPrograma = dir.string();
  Juego.Sonido = 1;
  Juego.InfoBotones = 1;
  Juego.Velocidad = 50;
  if (!contenido.empty()) std::ofstream(RutaHistorico(), std::ios::binary) << contenido;
  return dir;
}

Control& En(Ventana* v, const std::string& nombre) {
  Control* c = v ? pd::Busca(*v, nombre) : nullptr;
  if (!c) throw std::runtime_error("falta " + nombre);
  return *c;
}
Control& DePagina(const std::string& nombre) { return En(VentanaEstadisticas(), nombre); }
void Pulsa(const std::string& nombre) { DePagina(nombre).AlPulsar(1, 25, 25); }

bool Escrito(const std::string& control, const std::string& texto) {
  const auto t = TextosEstadisticas();
  return std::find(t.begin(), t.end(), std::make_pair(control, texto)) != t.end();
}

// Pasos que corren uno tras otro dentro de la página, cada uno a los ms de
// reloj tras el anterior (las esperas modales que abran siguen atendiendo).
struct Paso {
  int ms;
  std::function<void()> accion;
};

void Despues(int ms, std::function<void()> accion) {
  auto t = std::make_unique<Temporizador>();
  Temporizador* p = t.get();
  p->Intervalo = ms;
  p->Activo = true;
  p->AlVencer = [p, accion] {
    p->Activo = false;
    accion();
  };
  pd::Pendientes().push_back(std::move(t));
}

void Encadena(std::shared_ptr<std::vector<Paso>> pasos, std::size_t i) {
  if (i >= pasos->size()) {
    if (VentanaEstadisticas()) Pulsa("Pic_BotSalir");
    return;
  }
  Despues((*pasos)[i].ms, [pasos, i] {
    (*pasos)[i].accion();
    Encadena(pasos, i + 1);
  });
}

// Abre el histórico, su botón de la gráfica abre la página, corren los pasos
// y la puerta de la página vuelve al histórico, que se cierra con la suya.
void EnPagina(std::vector<Paso> pasos, const std::string& captura = {}) {
  bool abierta = false, vuelta = false;
  pd::Luego([&] {
    ASSERT_NE(VentanaHistorico(), nullptr);
    pasos.insert(pasos.begin(), Paso{20, [&] {
                                       abierta = VentanaEstadisticas() != nullptr;
                                       if (abierta && !captura.empty()) pd::Captura(captura);
                                     }});
    Encadena(std::make_shared<std::vector<Paso>>(pasos), 0);
    En(VentanaHistorico(), "Pic_BotEstadisticas").AlPulsar(1, 25, 25);
    vuelta = VentanaEstadisticas() == nullptr && VentanaModal() == VentanaHistorico();
    En(VentanaHistorico(), "Pic_BotSalir").AlPulsar(1, 5, 5);
  });
  MuestraHistorico();
  EXPECT_TRUE(abierta);
  EXPECT_TRUE(vuelta) << "la puerta vuelve al histórico";
  EXPECT_EQ(VentanaHistorico(), nullptr);
}

void Arranca(int ancho = 800, int alto = 600) {
  pd::Pendientes().clear();
  IniciaGuion("espera 100000000\n", ancho, alto);
  Pres = &LaPresentacionMesa();
  LaMesa();
}

}  // namespace

// De la carpeta a la página, centrada y con su sonido, y de vuelta con la
// puerta; en las dos pantallas de las capturas.
TEST(Estadisticas, DeIdaYVueltaDesdeElHistorico) {
  for (auto [ancho, alto] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(ancho);
    Arranca(ancho, alto);
    PreparaFichero("ida", Fichero(Ocho()));
    bool sonoAlAbrir = false;
    EnPagina({{1,
               [&] {
                 sonoAlAbrir = pd::SonoUltimo(9);
                 Ventana* v = VentanaEstadisticas();
                 EXPECT_EQ(VentanaModal(), v);
                 EXPECT_EQ(v->X, (ancho - v->Ancho) / 2);
                 EXPECT_LE(v->Ancho, 800);
                 EXPECT_LE(v->Alto, 600);
                 EXPECT_EQ(DePagina("Pic_BotSalir").Cursor, Puntero::DeRecurso("ManoIndice"));
               }}},
             "estadisticas_ocho_" + std::to_string(ancho) + ".png");
    EXPECT_TRUE(sonoAlAbrir);
    EXPECT_TRUE(pd::SonoUltimo(5));
  }
}

// Lo que se escribe en la página es lo contado a mano en las ocho partidas.
TEST(Estadisticas, CifrasDeOchoPartidasContadasAMano) {
  Arranca();
  PreparaFichero("cifras", Fichero(Ocho()));
  EnPagina({{1, [] {
    const std::pair<const char*, const char*> esperados[] = {
        {"Estadisticas", "Las 8 partidas, del 11/03/2025 al 18/03/2025"},
        {"Pic_Porcentajes", "62,5 %"},
        {"Pic_Porcentajes", "37,5 %"},
        {"Pic_Porcentajes", "5 ganadas de 8"},
        {"Pic_Porcentajes", "3 ganadas de 8"},
        // Dos rachas de dos para Nosotros: cuenta la más reciente.
        {"Pic_Rachas", "2 partidas seguidas"},
        {"Pic_Rachas", "del 14/03/2025 al 15/03/2025"},
        {"Pic_Rachas", "del 16/03/2025 al 17/03/2025"},
        {"Pic_Rachas", "Ahora: Nosotros, 1 partida ganada"},
        {"Pic_Abajo", "Dolores"},
        {"Pic_Abajo", "60 %"},
        {"Pic_Abajo", "Juan"},
        {"Pic_Abajo", "66,7 %"},
        // 354 decenas en 81 manos; medias de 3,87 a 5,5 en barras de 0,5.
        {"Pic_Puntos", "Media: 4,4 decenas por mano, en 8 partidas por decenas"},
        {"Pic_Puntos", "3,5"},
        {"Pic_Puntos", "5,5"},
        {"Pic_Ganadas", "Partidas jugadas, del 11/03/2025 al 18/03/2025"},
    };
    for (auto [control, texto] : esperados) EXPECT_TRUE(Escrito(control, texto)) << control << ": " << texto;
    const Estadisticas* s = EstadisticasAbiertas();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Puntos.Cuentas, (std::vector<int>{1, 4, 1, 1, 1}));
    EXPECT_FALSE(DePagina("Pic_Aviso").Visible);
  }}});
}

// Cada botón de alcance cuenta sus partidas y se ve hundido; los otros, en
// relieve. Con menos partidas que el alcance, todas.
TEST(Estadisticas, ElAlcanceElegido) {
  Arranca();
  PreparaFichero("alcance", Fichero(Muchas(60)));
  struct Caso {
    const char* boton;
    Alcance alcance;
    int partidas;
    const char* resumen;
  };
  const Caso casos[] = {
      {"Pic_BotUltimas10", Alcance::Ultimas10, 10, "Las 10 partidas más recientes de 60"},
      {"Pic_BotUltimas50", Alcance::Ultimas50, 50, "Las 50 partidas más recientes de 60"},
      {"Pic_BotTodas", Alcance::Todas, 60, "Las 60 partidas"},
  };
  const char* botones[] = {"Pic_BotTodas", "Pic_BotUltimas10", "Pic_BotUltimas50"};
  std::vector<Paso> pasos;
  pasos.push_back({1, [] {
                     EXPECT_EQ(AlcanceEstadisticas(), Alcance::Todas);
                     EXPECT_EQ(EstadisticasAbiertas()->Partidas, 60);
                   }});
  for (const Caso& c : casos)
    pasos.push_back({5, [&c, &botones] {
                       SCOPED_TRACE(c.boton);
                       Pulsa(c.boton);
                       EXPECT_EQ(AlcanceEstadisticas(), c.alcance);
                       EXPECT_EQ(EstadisticasAbiertas()->Partidas, c.partidas);
                       bool resumen = false;
                       for (const auto& [control, t] : TextosEstadisticas())
                         resumen = resumen || (control == "Estadisticas" && t.rfind(c.resumen, 0) == 0);
                       EXPECT_TRUE(resumen) << c.resumen;
                       // La esquina de arriba a la izquierda: sombra si está hundido.
                       for (const char* b : botones) {
                         const Color esquina =
                             static_cast<CajaDibujo&>(DePagina(b)).Imagen.Pixel(0, 0);
                         EXPECT_EQ(esquina, std::string(b) == c.boton ? ColorRGB(64, 64, 64)
                                                                      : ColorRGB(255, 255, 255))
                             << b;
                       }
                     }});
  EnPagina(pasos);
  PreparaFichero("alcance_corto", Fichero(Ocho()));
  EnPagina({{1, [] {
    Pulsa("Pic_BotUltimas50");
    EXPECT_EQ(EstadisticasAbiertas()->Partidas, 8);
    EXPECT_TRUE(Escrito("Estadisticas", "Las 8 partidas, del 11/03/2025 al 18/03/2025"));
  }}});
}

// Sin partidas que contar, una frase en lugar de las gráficas, y los botones
// de alcance y de exportar no hacen nada (llevan el puntero prohibido).
TEST(Estadisticas, SinNadaQueDibujarUnaFrase) {
  Arranca();
  struct Caso {
    const char* nombre;
    std::string contenido;
    bool carpeta;  // ZELOR31.HIS es una carpeta: no se puede leer
    const char* frase;
    const char* nota;
  };
  const Caso casos[] = {
      {"sin_fichero", "", false, "Aún no hay partidas en el histórico.", nullptr},
      {"vacio", "\n\r\n", false, "Aún no hay partidas en el histórico.", nullptr},
      {"solo_danadas", "H1\tbasura\nnada\n", false,
       "El histórico no tiene ninguna partida que se pueda leer.",
       "2 líneas dañadas del fichero no se cuentan."},
      {"ilegible", "", true, "No se puede leer el fichero ZELOR31.HIS.", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path dir = PreparaFichero(c.nombre, c.contenido);
    if (c.carpeta) fs::create_directory(dir / "ZELOR31.HIS");
    EnPagina({{1,
               [&] {
                 EXPECT_TRUE(DePagina("Pic_Aviso").Visible);
                 for (const char* g :
                      {"Pic_Ganadas", "Pic_Porcentajes", "Pic_Rachas", "Pic_Puntos", "Pic_Abajo"})
                   EXPECT_FALSE(DePagina(g).Visible) << g;
                 EXPECT_TRUE(Escrito("Pic_Aviso", c.frase));
                 if (c.nota) {
                   EXPECT_TRUE(Escrito("Estadisticas", c.nota));
                 }
                 for (const char* b : {"Pic_BotTodas", "Pic_BotUltimas10", "Pic_BotExportar"}) {
                   EXPECT_EQ(DePagina(b).Cursor.Tipo, TipoPuntero::Prohibido) << b;
                   Pulsa(b);
                 }
                 EXPECT_EQ(CajaMensaje(), nullptr);
                 EXPECT_EQ(AlcanceEstadisticas(), Alcance::Todas);
               }}},
             std::string("estadisticas_") + c.nombre + ".png");
    EXPECT_FALSE(fs::exists(dir / NombreCsv));
  }
}

// Una sola partida: las gráficas se dibujan con ella, sin dividir por cero.
TEST(Estadisticas, UnaSolaPartida) {
  Arranca();
  PreparaFichero("una", Fichero({Partida(2, 9, "Dolores", 30, 0, 10)}));
  EnPagina({{1, [] {
    EXPECT_TRUE(Escrito("Estadisticas", "La única partida del 09/03/2025"));
    EXPECT_TRUE(Escrito("Pic_Porcentajes", "100 %"));
    EXPECT_TRUE(Escrito("Pic_Porcentajes", "1 ganada de 1"));
    EXPECT_TRUE(Escrito("Pic_Rachas", "ninguna partida ganada"));
    EXPECT_TRUE(Escrito("Pic_Rachas", "el 09/03/2025"));
    EXPECT_FALSE(DePagina("Pic_Aviso").Visible);
  }}}, "estadisticas_una.png");
}

// Un histórico mayor que lo que se lee: la página cuenta lo leído y lo dice,
// como las líneas dañadas; los millares llevan su punto.
TEST(Estadisticas, HistoricoEnormeLeidoConTope) {
  Arranca();
  std::string contenido = Fichero(Muchas(PartidasLeidas + 37));
  // Una línea dañada entre las tres últimas partidas, que sí se leen.
  std::size_t corte = contenido.size() - 1;
  for (int k = 0; k < 3; ++k) corte = contenido.rfind('\n', corte - 1);
  contenido.insert(corte + 1, "H1\tdañada\n");
  PreparaFichero("enorme", contenido);
  EnPagina({{1, [] {
    const Estadisticas* s = EstadisticasAbiertas();
    EXPECT_EQ(s->Leidas, PartidasLeidas);
    EXPECT_TRUE(Escrito("Estadisticas",
                        "El histórico es muy grande: solo se han leído sus 10.000 partidas más "
                        "recientes."));
    EXPECT_TRUE(Escrito("Estadisticas", "1 línea dañada del fichero no se cuenta."));
    EXPECT_TRUE(Escrito("Pic_Ganadas", "10.000"));
  }}}, "estadisticas_enorme.png");
}

// Exportar escribe el CSV de lo leído junto al histórico y lo dice; el
// histórico no cambia ni en un byte ni de fecha, y no quedan temporales. Si
// no se puede escribir, lo dice también.
TEST(Estadisticas, ExportaSinTocarElHistorico) {
  Arranca();
  const fs::path dir = PreparaFichero("exporta", Fichero(Ocho()));
  const std::string antes = Fichero(Ocho());
  struct stat st0 {};
  ::stat(RutaHistorico().c_str(), &st0);
  std::string mensaje;
  auto exporta = [&] {
    mensaje.clear();
    Despues(10, [&] {
      ASSERT_NE(CajaMensaje(), nullptr);
      mensaje = static_cast<CajaTexto&>(En(CajaMensaje(), "Tex_Mensaje")).Texto;
      En(CajaMensaje(), "Pic_BotSalir").AlPulsar(1, 5, 5);
    });
    Pulsa("Pic_BotExportar");
    EXPECT_EQ(VentanaModal(), VentanaEstadisticas());
  };
  EnPagina({{1, [&] {
              exporta();
              EXPECT_EQ(mensaje,
                        "Se han escrito las 8 partidas del histórico en ZELOR31.CSV, junto a "
                        "ZELOR31.HIS, para abrirlo con una hoja de cálculo.");
            }},
            {5, [&] {
              // Una carpeta con el nombre del CSV no se puede cambiar por un fichero.
              fs::remove(dir / NombreCsv);
              fs::create_directory(dir / NombreCsv);
              exporta();
              EXPECT_EQ(mensaje,
                        "No se ha podido escribir ZELOR31.CSV: ya hay algo con ese nombre que no "
                        "es un fichero. El histórico sigue como estaba.");
              fs::remove(dir / NombreCsv);
              exporta();
            }}});
  std::ifstream f(dir / NombreCsv, std::ios::binary);
  const std::string csv{std::istreambuf_iterator<char>(f), {}};
  EXPECT_EQ(csv, TextoCsv(Ocho()));
  std::ifstream h(RutaHistorico(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(h), {}), antes);
  struct stat st1 {};
  ::stat(RutaHistorico().c_str(), &st1);
  EXPECT_EQ(st1.st_mtim.tv_sec, st0.st_mtim.tv_sec);
  EXPECT_EQ(st1.st_mtim.tv_nsec, st0.st_mtim.tv_nsec);
  std::vector<std::string> ficheros;
  for (const auto& e : fs::directory_iterator(dir)) ficheros.push_back(e.path().filename());
  std::sort(ficheros.begin(), ficheros.end());
  EXPECT_EQ(ficheros, (std::vector<std::string>{"ZELOR31.CSV", "ZELOR31.HIS"}));
}

// El rótulo de un botón sale al segundo con el puntero quieto encima, dentro
// de la página; se va al salir del botón; con la información de los botones
// desactivada no sale. F1 abre el tema de la página.
TEST(Estadisticas, PistasYAyuda) {
  Arranca();
  PreparaFichero("pistas", Fichero(Ocho()));
  auto visible = [] { return DePagina("Pic_RotuloPistas").Visible; };
  int tema = -1;
  EnPagina({{1, [] { DePagina("Pic_BotExportar").AlMover(0, 20, 20); }},
            {400, [&] { EXPECT_FALSE(visible()) << "antes de tiempo"; }},
            {1200,
             [&] {
               ASSERT_TRUE(visible());
               const Control& r = DePagina("Pic_RotuloPistas");
               const Ventana* v = VentanaEstadisticas();
               EXPECT_GE(r.X, 0);
               EXPECT_LE(r.X + r.Ancho, v->Ancho);
               EXPECT_LE(r.Y + r.Alto, v->Alto);
               // El botón está abajo: el rótulo va encima, sin taparlo.
               EXPECT_LE(r.Y + r.Alto, DePagina("Pic_BotExportar").Y);
               VentanaEstadisticas()->AlMover(0, 300, 300);
               EXPECT_FALSE(visible());
             }},
            {1, [] {
               Juego.InfoBotones = 2;
               DePagina("Pic_BotTodas").AlMover(0, 20, 20);
             }},
            {2500, [&] { EXPECT_FALSE(visible()) << "con la información desactivada"; }},
            {1, [&] {
               Despues(10, [&] {
                 tema = TemaAyudaAbierto();
                 if (VentanaModal() && VentanaModal() != VentanaEstadisticas()) VentanaModal()->Cierra();
               });
               VentanaEstadisticas()->AlAyuda();
             }}});
  EXPECT_EQ(tema, 62);
}

// Las partidas que no entran en los puntos por mano se dicen, en singular o
// en plural.
TEST(Estadisticas, LoQueNoEntraEnLosPuntosPorMano) {
  Arranca();
  EntradaHistorico unidades = Partida(1, 20, "Dolores", 210, 40, 9);
  unidades.SistemaAnotacion = 2;
  const EntradaHistorico sinManos = Partida(2, 21, "Dolores", 30, 0, 0);
  struct Caso {
    const char* nombre;
    std::vector<EntradaHistorico> partidas;
    const char* nota;
  };
  std::vector<EntradaHistorico> una = Ocho(), dos = Ocho();
  una.push_back(unidades);
  dos.push_back(unidades);
  dos.push_back(sinManos);
  const Caso casos[] = {
      {"una", una, "No entra 1 partida por unidades."},
      {"dos", dos, "No entran 1 partida por unidades y 1 partida sin manos."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaFichero(std::string("fuera_") + c.nombre, Fichero(c.partidas));
    EnPagina({{1, [&] { EXPECT_TRUE(Escrito("Pic_Puntos", c.nota)); }}});
  }
}
