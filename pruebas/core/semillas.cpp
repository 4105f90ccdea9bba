// Las semillas de los fuzzers de los dos ficheros de ajustes, del histórico
// y del apunte de una anotación.
#include "core/presentacion.h"
#include "herramientas/fuzz/comprueba_apunte.h"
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

TEST(Semillas, ApunteDelHistorico) {
  RepiteSemillas("apunte", CompruebaApunte);
  Juego.DirPrograma.clear();
}
