// Las semillas del fuzzer del lector de guiones.
#include "herramientas/fuzz/comprueba_guion.h"
#include "pruebas/semillas.h"

TEST(Semillas, Guiones) { RepiteSemillas("guion", CompruebaGuion); }
