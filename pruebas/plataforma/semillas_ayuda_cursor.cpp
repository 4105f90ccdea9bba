// Las semillas de los fuzzers de la ayuda y de los cursores.
#include "herramientas/fuzz/comprueba_ayuda.h"
#include "herramientas/fuzz/comprueba_cursor.h"
#include "pruebas/semillas.h"

TEST(Semillas, Ayuda) { RepiteSemillas("ayuda", CompruebaAyuda); }
TEST(Semillas, Cursores) { RepiteSemillas("cursor", CompruebaCursor); }
