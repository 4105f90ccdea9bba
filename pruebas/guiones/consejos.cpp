// El tutor que juega limpio explica su consejo: junto a cada ficha que la
// persona puede jugar, un rótulo con su probabilidad de ganar la mano, en
// cualquier tamaño de la mesa, sin tapar la mano ni el indicador; se van en
// cuanto juega. Las capturas quedan en build/capturas.
#include "mesa_guion.h"

namespace {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool visible = false;
};
bool Cortan(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
Rect DeControl(const std::string& json, const std::string& nombre) {
  const std::string c = Control(json, nombre);
  Rect r;
  r.visible = Valor(c, "visible") == "true";
  r.x = Num(c, "x");
  r.y = Num(c, "y");
  r.w = Num(c, "ancho");
  r.h = Num(c, "alto");
  return r;
}

}  // namespace

TEST(Consejos, ElTutorLimpioExplicaCadaFicha) {
  struct Caso {
    const char* pantalla;
    int ancho, alto;
    std::string inicio;  // hasta el turno de la persona, con varias fichas que casan
    int semilla;
  };
  const Caso casos[] = {
      {"800x600", 800, 600, Inicio(2174), 0},
      // En la mesa pequeña, antes, el aviso de la resolución.
      {"640x480", 640, 480,
       "espera 2143\ntecla 32\nespera 3000\ntecla 13\nespera 500\ntecla 13\nespera 1000\n", 3},
      {"1920x1080", 1920, 1080, "espera 2143\ntecla 32\nespera 3000\ntecla 13\nespera 1000\n", 5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pantalla);
    const int tutorX = c.ancho - (c.ancho < 800 ? 119 : 135) + 25;
    const int mano4X = (c.ancho - 308) / 2, mano4Y = c.alto - 77;
    const std::string nombre = std::string("consejos_") + c.pantalla;
    const fs::path dir = fs::path(ZEL_BINARIOS) / "guiones" / nombre;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "ZELOR31.OPC") << "ClaseTutor=2\n";
    std::string g = c.inicio + "clic " + std::to_string(tutorX) + " 29 1\nespera 3000\n" +
                    "captura consejos.png\nvuelca consejos.json\n";
    // La persona deja que juegue por ella el ordenador: la jugada está hecha
    // y los rótulos se van.
    g += "tecla 13\nespera 1000\nvuelca jugada.json\n";
    const Ejecucion r = EjecutaGuionEn(dir, g, c.pantalla, Persona, c.semilla);
    ASSERT_EQ(r.estado, 0) << r.Lee("salida.txt");
    const std::string v = r.Lee("consejos.json");
    EXPECT_EQ(Num(v, "JugadorActual"), 4);
    std::vector<Rect> rotulos;
    for (int s = 1; s <= 7; ++s) {
      const Rect k = DeControl(v, "Pic_Consejo(" + std::to_string(s) + ")");
      if (!k.visible) continue;
      rotulos.push_back(k);
      // Encima de su ficha, dentro de la mesa.
      const int centro = mano4X + 44 * (s - 1) + 22;
      EXPECT_NEAR(k.x + k.w / 2, centro, 2) << s;
      EXPECT_LE(k.y + k.h, mano4Y) << s;
      EXPECT_GE(k.y, mano4Y - 40) << s;
      EXPECT_GE(k.x, 0);
      EXPECT_LE(k.x + k.w, c.ancho);
    }
    EXPECT_GE(rotulos.size(), 2u);
    for (std::size_t i = 0; i < rotulos.size(); ++i)
      for (std::size_t j = i + 1; j < rotulos.size(); ++j) EXPECT_FALSE(Cortan(rotulos[i], rotulos[j]));
    // El indicador no tapa ningún rótulo.
    const Rect indi = DeControl(v, "Ima_IndiTuto");
    for (const Rect& k : rotulos) EXPECT_FALSE(Cortan(indi, k));
    const std::string j = r.Lee("jugada.json");
    EXPECT_GT(Num(j, "NumJugada"), Num(v, "NumJugada"));
    for (int s = 1; s <= 7; ++s)
      EXPECT_FALSE(DeControl(j, "Pic_Consejo(" + std::to_string(s) + ")").visible) << s;
  }
}
