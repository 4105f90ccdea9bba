/*
 * Checks the help text and its index, both read from AYUDA resources. LeeAyuda turns the text into
 * titles and bodies keyed by topic number, plus a list of errors, and Enlaces pulls the link
 * targets out of a body. Those numbers tie the tests together: links and index entries must lead
 * to a number that has a title, and each titled topic must appear in the index. The last test
 * feeds the same two readers short handwritten texts, good and bad.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>

#include "pruebas/recursos/lectores.h"

namespace {
std::string Texto(const char* nombre) {
  Bytes d = DeRecurso("AYUDA", nombre);
  return {d.begin(), d.end()};
}

// The lead byte gives n, the count of continuation bytes, or -1 if it cannot start a character.
// For C3 B3, C3 >> 5 is 6, so n is 1; B3 >> 6 is 2, as required, and i moves on by 2.
bool Utf8Valido(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Stops a sequence cut off by the end before s[i + k] is read: with size 5, i 4 and n 1, 5 >=
    // 5 fails it. The (n == 0) term lets a final one-byte character through.
    if (n < 0 || i + n >= s.size() + (n == 0)) return false;
    for (int k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n + 1;
  }
  return true;
}

// El fichero de ayuda se lee sin errores, sus enlaces llevan a temas que
// existen y tiene el tema de cada control de la ventana de opciones.
TEST(Ayuda, TemasEnlacesYNumerosDeLaVentanaDeOpciones) {
  std::string hlp = Texto("ZELOR31.HLP");
  ASSERT_FALSE(hlp.empty());
  EXPECT_TRUE(Utf8Valido(hlp));
  Ayuda a = LeeAyuda(hlp);
  // front() is only evaluated when the check fails, so it never runs on an empty list.
  EXPECT_TRUE(a.Errores.empty()) << a.Errores.front();
  for (int n : {1241, 1510, 1515, 1520, 1525, 1530, 1535, 1540, 1545, 1550, 1555, 1560, 1600, 1602, 1610, 1620,
                1630, 1640, 1650, 1660, 1670, 1680, 1690, 1730, 1735, 1740, 1745})
    EXPECT_TRUE(a.Titulos.count(n)) << "falta el tema " << n;
  // El tema del teclado nombra cada tecla de la mesa.
  for (const char* tecla : {"F1", "+", "Escape", "F11", "izquierda y derecha", "Inicio", "Fin",
                            "arriba", "abajo", "AvPág", "RePág", "Supr", "F2", "F3", "F4", "F5"})
    EXPECT_NE(a.Cuerpos[38].find(tecla), std::string::npos) << "el teclado no dice " << tecla;
  EXPECT_TRUE(a.Titulos.count(62)) << "falta el tema de la página de las estadísticas";
  std::vector<std::string> errores;
  for (auto& [n, cuerpo] : a.Cuerpos) {
    // The size is in bytes, so an accented letter counts as two.
    EXPECT_GT(cuerpo.size(), 60u) << "tema " << n << " casi vacío";
    for (int destino : Enlaces(cuerpo, &errores)) EXPECT_TRUE(a.Titulos.count(destino)) << n << " -> " << destino;
  }
  EXPECT_TRUE(errores.empty()) << errores.front();
  // Temas que el jugador busca por su nombre.
  std::string todo;
  for (auto& [n, t] : a.Titulos) todo += t + "\n";
  // In the default C locale this lowers only ASCII letters; the bytes of accented ones stay as
  // they are.
  for (char& c : todo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* t : {"cierre", "grabadora", "marcador", "histórico", "estadísticas", "tutor", "teclado",
                        "ratón"})
    EXPECT_NE(todo.find(t), std::string::npos) << "ningún tema sobre " << t;
}

TEST(Ayuda, ElIndiceNombraCadaTema) {
  Ayuda a = LeeAyuda(Texto("ZELOR31.HLP"));
  std::string cnt = Texto("ZELOR31.CNT");
  ASSERT_FALSE(cnt.empty());
  EXPECT_TRUE(Utf8Valido(cnt));
  std::istringstream f(cnt);
  std::string linea;
  std::set<int> nombrados;
  bool base = false, titulo = false;
  int nivel_previo = 0;
  while (std::getline(f, linea)) {
    if (linea.empty()) continue;
    if (linea == ":Base ZELOR31.HLP") base = true;
    else if (linea == ":Title Ayuda de Zelorina 3.1") titulo = true;
    else {
      ASSERT_TRUE(linea[0] >= '1' && linea[0] <= '3' && linea.size() > 2 && linea[1] == ' ') << linea;
      int nivel = linea[0] - '0';
      // Starting from 0, the first entry must be level 1. Going from 1 to 3 fails, but falling
      // from 3 to 1 is fine.
      EXPECT_LE(nivel, nivel_previo + 1) << "salto de nivel: " << linea;
      nivel_previo = nivel;
      // The last '=' separates the topic number, so a title may contain another. A line without
      // '=' is a heading that leads to no topic.
      std::size_t igual = linea.rfind('=');
      if (igual != std::string::npos) {
        int n = std::stoi(linea.substr(igual + 1));
        EXPECT_TRUE(a.Titulos.count(n)) << "el índice lleva a un tema que no existe: " << linea;
        nombrados.insert(n);
      }
    }
  }
  EXPECT_TRUE(base);
  EXPECT_TRUE(titulo);
  for (auto& [n, t] : a.Titulos) EXPECT_TRUE(nombrados.count(n)) << "el índice no nombra el tema " << n << " " << t;
}

// El lector de la ayuda señala lo que está mal formado.
TEST(Ayuda, LectorSenalaErrores) {
  struct Caso {
    const char* texto;
    bool con_error;
  };
  const Caso casos[] = {{"# nota\n== 1 Uno\n\nTexto.\n", false},
                        {"texto suelto\n== 1 Uno\n", true},
                        {"== x Uno\n", true},
                        {"== 2 Dos\n== 2 Otra vez\n", true},
                        {"== 3\n", true}};
  for (const Caso& c : casos) EXPECT_EQ(!LeeAyuda(c.texto).Errores.empty(), c.con_error) << c.texto;
  std::vector<std::string> e;
  EXPECT_EQ(Enlaces("ver [[12|otro]] y [[7|más]]", &e), (std::vector<int>{12, 7}));
  EXPECT_TRUE(e.empty());
  // The list was empty until here, so whatever it holds now comes from the unclosed link.
  Enlaces("roto [[12 otro", &e);
  EXPECT_FALSE(e.empty());
}
}  // namespace
