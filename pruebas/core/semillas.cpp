// Las semillas de los fuzzers de los ficheros de ajustes y del histórico.
#include "core/presentacion.h"
#include "herramientas/fuzz/comprueba_historico.h"
#include "herramientas/fuzz/comprueba_ini.h"
#include "herramientas/fuzz/comprueba_opciones.h"
#include "pruebas/semillas.h"

TEST(Semillas, FicheroDeAjustes) {
  Pres = &PresentacionNula();
  RepiteSemillas("ini", CompruebaIni);
}

TEST(Semillas, Historico) { RepiteSemillas("historico", CompruebaHistorico); }

TEST(Semillas, SegundoFicheroDeAjustes) { RepiteSemillas("opciones", CompruebaOpciones); }
