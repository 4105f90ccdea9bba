// Piezas del recorrido: la línea de órdenes, el directorio del sistema, el
// espacio libre y la petición del disco con su pitido.
#include "instalar/instalacion.h"

#include <cstdlib>

#include "comun.h"

namespace {

using Instalacion = ConUnidades;

TEST(LineaDeOrdenes, LaCarpetaEntreDosDelimitadoresIguales) {
  struct Caso {
    const char* linea;
    const char* origen;
  };
  const Caso casos[] = {
      {"", ""},
      {"\"A:\\\"", "A:\\"},
      {"\"D:\\ZELORINA\"", "D:\\ZELORINA\\"},  // se le añade la barra
      {"'/media/disco' y más", "/media/disco\\"},
      {"\"A:\\DISCO", "A:\\DISCO\\"},  // sin pareja: el resto de la línea
      {"\"\"", "\\"},
      {"«x«", "x\\"},  // el delimitador puede ocupar más de un byte
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.linea);
    EXPECT_EQ(OrigenDeLineaOrdenes(k.linea), k.origen);
  }
}

TEST_F(Instalacion, DirWindowsYEspacioLibre) {
  const std::string antes = std::getenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", casa.c_str(), 1);
  EXPECT_EQ(DirWindows(), "C:\\.LOCAL\\SHARE\\");
  ::setenv("HOME", antes.c_str(), 1);
  ASSERT_FALSE(IniciaUnidades("A=" + disco.string() + "=5000000000;C=" + casa.string() + "=7"));
  // Más de 4 GiB: no cabe en 32 bits.
  EXPECT_EQ(EspacioLibre('a'), 5000000000u);
  EXPECT_EQ(UnidadActual(), 'A');
  EXPECT_EQ(EspacioLibre('C'), 7u);
  EXPECT_EQ(UnidadActual(), 'C');
}

TEST_F(Instalacion, PideDiscoPitaYPregunta) {
  EscribeTodo(disco / "ZELOR31.EX_", "x");
  Guion("espera 10\nvuelca v\ntecla 13\n");
  EXPECT_TRUE(PideDisco(1, "A:\\ZELOR31.EX_"));
  EXPECT_TRUE(volcados.empty());
  EXPECT_EQ(UltimoSonido(), nullptr);
  // Falta: pita, pide el disco 2 y con Cancelar se rinde.
  Guion("espera 10\nvuelca v\ntecla 27\n");
  EXPECT_FALSE(PideDisco(2, "A:\\OTRO.EX_"));
  EXPECT_NE(UltimoSonido(), nullptr);
  ASSERT_EQ(volcados.size(), 1u);
  EXPECT_NE(volcados[0].find("\"texto\":\"Introduzca el disco nro. 2\""), std::string::npos);
  EXPECT_NE(volcados[0].find("\"texto\":\"Aceptar\""), std::string::npos);
  EXPECT_NE(volcados[0].find("\"texto\":\"Cancelar\""), std::string::npos);
  // Con Aceptar vuelve a mirar: el disco ya está (lo pone el volcado).
  Guion("espera 10\nvuelca v\ntecla 13\n");
  AlVolcarEstado = [this](const std::string&) { EscribeTodo(disco / "OTRO.EX_", "x"); };
  EXPECT_TRUE(PideDisco(2, "A:\\OTRO.EX_"));
}

}  // namespace
