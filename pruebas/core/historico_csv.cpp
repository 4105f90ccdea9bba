// El histórico en CSV: campos que una hoja de cálculo lee como se
// escribieron, el fichero de una vez junto al histórico y, si hay python3,
// leído de vuelta con su módulo csv.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "carpeta_prueba.h"
#include "core/estado.h"
#include "core/historico_csv.h"

namespace {

EntradaHistorico Partida(int i, const std::string& a, const std::string& b) {
  EntradaHistorico e;
  e.Anno = 2025, e.Mes = 1 + i % 12, e.Dia = 1 + i % 28, e.Hora = i % 24, e.Minuto = i % 60;
  e.Ganadores[0] = a, e.Ganadores[1] = b;
  e.Perdedores[0] = "Ana", e.Perdedores[1] = "Maxi";
  e.PuntosGanadores = 30 + i % 5, e.PuntosPerdedores = i % 30;
  e.ParejaGanadora = 1 + i % 2, e.SistemaAnotacion = 1 + (i / 2) % 2;
  e.PuntosPartida = 30 + i, e.Manos = 5 + i;
  return e;
}

// Nombres que un jugador puede escribir y que una hoja leería mal si se
// copiaran tal cual.
std::vector<EntradaHistorico> Fixture() {
  return {Partida(0, "Bartolomé", "Dolores"), Partida(1, "Pe;pa", "Di\"go"),
          Partida(2, "=1+1", "@suma"),        Partida(3, "Ñoño ", "-Ana"),
          Partida(4, "Jugador2", "+34")};
}

}  // namespace

TEST(HistoricoCsv, CamposQueLaHojaLeeComoSeEscribieron) {
  const std::pair<const char*, const char*> casos[] = {
      {"Dolores", "Dolores"},   {"Bartolomé", "Bartolomé"}, {"", ""},
      {"Pe;pa", "\"Pe;pa\""},   {"Di\"go", "\"Di\"\"go\""},  {"Ñoño ", "\"Ñoño \""},
      {"=1+1", "'=1+1"},        {"+34", "'+34"},            {"-Ana", "'-Ana"},
      {"@suma", "'@suma"},      {"=a;b", "\"'=a;b\""},      {"a=b", "a=b"},
  };
  for (auto [campo, escrito] : casos) EXPECT_EQ(CampoCsv(campo), escrito) << campo;
}

TEST(HistoricoCsv, CabeceraYUnaPartidaPorLinea) {
  const std::string t = TextoCsv({Partida(0, "Bartolomé", "Dolores"), Partida(1, "Pe;pa", "Juan")});
  EXPECT_EQ(t,
            "\xEF\xBB\xBF"
            "Fecha;Hora;Ganador 1;Ganador 2;Perdedor 1;Perdedor 2;Puntos ganadores;"
            "Puntos perdedores;Pareja ganadora;Anotación;Puntos de la partida;Manos\r\n"
            "2025-01-01;00:00;Bartolomé;Dolores;Ana;Maxi;30;0;Nosotros;Por decenas;30;5\r\n"
            "2025-02-02;01:01;\"Pe;pa\";Juan;Ana;Maxi;31;1;Ellos;Por decenas;31;6\r\n");
  // Sin partidas, la cabecera sola.
  EXPECT_EQ(TextoCsv({}).substr(3, 6), "Fecha;");
  EXPECT_EQ(TextoCsv({}).find("\r\n"), TextoCsv({}).size() - 2);
}

// Junto al histórico, de una vez: lo que hubiera se cambia entero y, si no se
// puede escribir, queda como estaba; el histórico no se toca.
TEST(HistoricoCsv, SeEscribeDeUnaVezJuntoAlHistorico) {
  CarpetaTemporal dir;
  Juego = RegistroJuego{};
  Juego.DirPrograma = dir.dir.string();
  EXPECT_EQ(RutaCsv(), dir.dir.string() + "/ZELOR31.CSV");
  dir.Escribe("ZELOR31.HIS", "no se toca\n");
  dir.Escribe("ZELOR31.CSV", std::string(100000, 'x'));
  ASSERT_EQ(ExportaCsv(Fixture(), RutaCsv()), 0);
  EXPECT_EQ(dir.Lee("ZELOR31.CSV"), TextoCsv(Fixture()));
  EXPECT_EQ(dir.Lee("ZELOR31.HIS"), "no se toca\n");
  EXPECT_EQ(dir.Ficheros(), (std::vector<std::string>{"ZELOR31.CSV", "ZELOR31.HIS"}));
  // Una carpeta sin permiso de escritura: el error y el fichero anterior.
  ::chmod(dir.dir.c_str(), 0555);
  EXPECT_EQ(SinPrivilegios([&] { return ExportaCsv({}, RutaCsv()) == EACCES ? 0 : 1; }), 0);
  ::chmod(dir.dir.c_str(), 0755);
  EXPECT_EQ(dir.Lee("ZELOR31.CSV"), TextoCsv(Fixture()));
  // Un disco que se llena a medias deja también el anterior.
  ASSERT_EQ(ExportaCsv({}, RutaCsv()), 0);
  EXPECT_EQ(ConDiscoLleno(4096,
                          [&] {
                            std::vector<EntradaHistorico> muchas(200, Partida(7, "Juan", "Pepa"));
                            return ExportaCsv(muchas, RutaCsv()) != 0 ? 0 : 1;
                          }),
            0);
  EXPECT_EQ(dir.Lee("ZELOR31.CSV"), TextoCsv({}));
}

// Lo que lee una hoja de verdad: el módulo csv de Python con el separador
// y la codificación del fichero da las mismas partidas, campo a campo.
TEST(HistoricoCsv, PythonLeeLasMismasPartidas) {
  if (std::system("python3 -c 'import csv' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "sin python3";
  CarpetaTemporal dir;
  const std::vector<EntradaHistorico> partidas = Fixture();
  ASSERT_EQ(ExportaCsv(partidas, (dir / "ZELOR31.CSV").string()), 0);
  dir.Escribe("lee.py",
              "import csv, sys\n"
              "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
              "    filas = list(csv.reader(f, delimiter=';'))\n"
              "with open(sys.argv[2], 'w', encoding='utf-8') as s:\n"
              "    for fila in filas:\n"
              "        s.write(str(len(fila)) + '\\t' + '\\t'.join(fila) + '\\n')\n");
  const std::string orden = "python3 '" + (dir / "lee.py").string() + "' '" +
                            (dir / "ZELOR31.CSV").string() + "' '" + (dir / "filas.txt").string() +
                            "'";
  ASSERT_EQ(std::system(orden.c_str()), 0);
  std::string esperado =
      "12\tFecha\tHora\tGanador 1\tGanador 2\tPerdedor 1\tPerdedor 2\tPuntos ganadores\t"
      "Puntos perdedores\tPareja ganadora\tAnotación\tPuntos de la partida\tManos\n";
  // Lo que parece una fórmula vuelve con su apóstrofo; lo demás, tal cual.
  auto leido = [](const std::string& n) {
    return !n.empty() && std::string("=+-@").find(n[0]) != std::string::npos ? "'" + n : n;
  };
  for (const EntradaHistorico& e : partidas) {
    char fecha[40];
    std::snprintf(fecha, sizeof fecha, "%04d-%02d-%02d\t%02d:%02d", e.Anno, e.Mes, e.Dia, e.Hora,
                  e.Minuto);
    esperado += "12\t" + std::string(fecha);
    for (const std::string& n :
         {e.Ganadores[0], e.Ganadores[1], e.Perdedores[0], e.Perdedores[1]})
      esperado += "\t" + leido(n);
    esperado += "\t" + std::to_string(e.PuntosGanadores) + "\t" +
                std::to_string(e.PuntosPerdedores) + "\t" +
                (e.ParejaGanadora == 1 ? "Nosotros" : "Ellos") + "\t" +
                (e.SistemaAnotacion == 2 ? "Por unidades" : "Por decenas") + "\t" +
                std::to_string(e.PuntosPartida) + "\t" + std::to_string(e.Manos) + "\n";
  }
  EXPECT_EQ(dir.Lee("filas.txt"), esperado);
}
