// revisor: comprueba con reglas propias las partidas que escribe
//   zelsim partidas N --detalle ... | revisor [FICHERO]
// Dice cada error (partida, mano, jugada) y un resumen; sale con 1 si hay
// alguno y con 2 si no puede leer el fichero.
#include <fstream>
#include <iostream>
#include <string>

#include "herramientas/reglas/revision.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "uso: revisor [FICHERO]   (por omisión, la entrada estándar)\n";
    return 2;
  }
  std::ifstream f;
  std::istream* in = &std::cin;
  if (argc == 2) {
    f.open(argv[1]);
    if (!f) {
      std::cerr << "revisor: no se puede abrir " << argv[1] << "\n";
      return 2;
    }
    in = &f;
  }
  reglas::Revision r;
  std::string linea;
  while (std::getline(*in, linea)) reglas::RevisaLinea(linea, r);
  for (const std::string& e : r.Errores) std::cout << e << "\n";
  std::cout << reglas::JsonRevision(r) << "\n";
  return r.Errores.empty() ? 0 : 1;
}
