// Tormenta: el juego entero con el motor sin pantalla y entrada al azar con
// semilla (movimientos, clics y dobles clics en cualquier sitio, el botón
// derecho, arrastres, teclas, la grabadora, el tutor, la personalización, el
// marcador, partidas nuevas, las cajas de mensajes), a cualquier hora, con
// ajustes y tamaños de mesa que salen de la semilla. En cada espera y tras
// cada jugada se comprueba el registro y la pantalla (comprobacion.h). La
// misma semilla repite la misma tormenta.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CifrasTormenta {
  std::uint64_t Semilla = 0;
  std::string Ajustes;  // la mesa y los ajustes que salieron de la semilla
  long Manos = 0;       // manos distintas que llegaron a su final
  long Eventos = 0;     // órdenes de entrada entregadas
  long Comprobaciones = 0, Lienzos = 0;
  long Violaciones = 0;                  // todas, repetidas incluidas
  std::vector<std::string> Primeras;     // las primeras distintas, con su momento
  std::string Atasco;                    // vacío si la partida siguió avanzando
  std::string Carpeta;                   // la de la tormenta, si se conserva
  bool Limpia() const { return Violaciones == 0 && Atasco.empty(); }
};

// Juega la tormenta en este proceso, que no debe haber arrancado el juego ni
// la plataforma: hasta que acaben `manos` manos o se atasque.
CifrasTormenta JuegaTormenta(std::uint64_t semilla, int manos);

// Cada semilla en un proceso hijo, `trabajos` a la vez: un fallo grave
// (aserción, saneador, cuelgue de más de `segundos`) también es una
// violación. `alAcabar` recibe cada tormenta según acaba.
void Tormentas(const std::vector<std::uint64_t>& semillas, int manos, int trabajos,
               int segundos, const std::function<void(const CifrasTormenta&)>& alAcabar);
