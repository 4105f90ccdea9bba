// Página de las estadísticas del histórico, que se abre desde su carpeta:
// las ganadas de cada pareja una tras otra, el tanto por ciento, las rachas,
// los puntos por mano y quién se ha sentado abajo, de todas las partidas o
// de las 10 o 50 últimas; y el histórico en CSV. Lo dibuja todo con la
// superficie, en las coordenadas de la página.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/estadisticas.h"
#include "core/historico.h"

class Ventana;
struct Fuente;

// Lo que leyó la ventana del histórico (con su tope de partidas): la página
// no vuelve a leer el fichero, y nunca lo escribe.
struct HistoricoLeido {
  std::vector<EntradaHistorico> Partidas;  // en el orden del fichero
  int Danadas = 0;
  bool Ilegible = false;
  bool Recortado = false;  // hay partidas más antiguas que no se leyeron
};

// Modal: vuelve cuando se cierra con su puerta.
void MuestraEstadisticas(const HistoricoLeido& leido);
// La página abierta, o nullptr (para las pruebas y los guiones).
Ventana* VentanaEstadisticas();
Alcance AlcanceEstadisticas();
// Lo que cuenta la página abierta (nullptr sin página).
const Estadisticas* EstadisticasAbiertas();
// Los textos escritos en la página abierta, con el control donde van, en el
// orden en que se escribieron.
std::vector<std::pair<std::string, std::string>> TextosEstadisticas();

// La página ya dibujada sin mostrarla, y lo que hace un botón de alcance
// (para los bancos de medida).
std::unique_ptr<Ventana> PaginaSinMostrar(const HistoricoLeido& leido);
void EligeAlcance(Ventana& pagina, Alcance alcance);

// Paso entre las marcas de un eje de 0 a maximo: 1, 2 o 5 por una potencia
// de 10, el menor que deja como mucho `marcas` marcas tras el 0.
long long PasoEje(long long maximo, int marcas);
// El texto partido en líneas que caben en ancho, por los blancos; una
// palabra que no cabe sola va en su línea.
std::vector<std::string> PartePorAncho(const std::string& texto, const Fuente& f, int ancho);
