// ZELINS31: el instalador de ZELORINA 3.1, un programa aparte. Su ventana
// principal no se ve: todo ocurre en una pasada al arrancar y cada camino
// acaba en el mensaje de éxito o en el de fallo y termina el programa.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "instalar/instalacion.h"
#include "instalar/senda.h"
#include "plataforma/estandar.h"
#include "plataforma/unidades.h"

int main(int argc, char** argv) {
  const auto errorUnidades = IniciaUnidades();
  // Cada diálogo, una ventana del escritorio a su tamaño, sin la mesa negra
  // del juego detrás.
  IniciaPlataforma(ModoPantalla::VentanasPropias);
  AlVolcarEstado = [](const std::string& fichero) {
    std::ofstream(fichero, std::ios::binary) << VuelcaVentanas();
  };
  // Quien arranca el instalador desde el menú no ve la salida de errores.
  if (errorUnidades) {
    std::fprintf(stderr, "%s\n", errorUnidades->c_str());
    MensajeEstandar(TituloInstalacion, *errorUnidades, BotonesMensaje::Aceptar, IconoMensaje::Critico);
    TerminaPlataforma();
    return 2;
  }
  // Cerrado desde fuera (o el guion se acaba) antes de terminar: ni éxito
  // ni fallo.
  AlCerrarPrograma = [] {
    TerminaPlataforma();
    std::exit(3);
  };
  // La línea de órdenes, como la recibiría el programa de una sola vez.
  std::string linea;
  for (int i = 1; i < argc; ++i) linea += (i > 1 ? " " : "") + std::string(argv[i]);
  const int estado = Instala(linea);
  TerminaPlataforma();
  return estado;
}
