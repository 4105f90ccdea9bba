// Lo que cuesta la página de las estadísticas con 10.000 partidas (las que
// lee como mucho la ventana del histórico): contarlas, dibujar la página
// entera y componerla en la pantalla como se ve, y volver a dibujarla al
// cambiar de alcance. Sin pantalla, en un lienzo de 800×600.
#include <benchmark/benchmark.h>

#include <string>

#include "core/estadisticas.h"
#include "core/estado.h"
#include "dialogos/estadisticas.h"
#include "dialogos/ventana_historico.h"
#include "mesa/presentacion_mesa.h"
#include "plataforma/plataforma.h"

namespace {

// Partidas variadas: las dos anotaciones, rachas, diez nombres abajo.
const HistoricoLeido& Diezmil() {
  static const HistoricoLeido h = [] {
    HistoricoLeido r;
    const char* nombres[] = {"Dolores", "Juan", "Pepa", "Ramón", "Lucía",
                             "Tomás",   "Inés", "Paco", "Rosa",  "Luis"};
    unsigned azar = 12345;
    for (int i = 0; i < PartidasLeidas; ++i) {
      azar = azar * 1103515245u + 12345u;
      EntradaHistorico e;
      e.Anno = 2020 + i / 2000, e.Mes = 1 + (i / 160) % 12, e.Dia = 1 + (i / 6) % 28;
      e.Hora = 19 + i % 4, e.Minuto = (7 * i) % 60;
      e.ParejaGanadora = (azar >> 16) % 100 < 55 ? 1 : 2;
      const std::string abajo = nombres[(i / 400) % 10];
      if (e.ParejaGanadora == 1) {
        e.Ganadores[0] = "Bartolomé", e.Ganadores[1] = abajo;
        e.Perdedores[0] = "Ana", e.Perdedores[1] = "Maxi";
      } else {
        e.Ganadores[0] = "Ana", e.Ganadores[1] = "Maxi";
        e.Perdedores[0] = "Bartolomé", e.Perdedores[1] = abajo;
      }
      e.SistemaAnotacion = (azar >> 8) % 10 == 0 ? 2 : 1;
      e.PuntosPartida = e.SistemaAnotacion == 2 ? 200 : 30;
      e.PuntosGanadores = e.PuntosPartida + static_cast<int>((azar >> 4) % 9);
      e.PuntosPerdedores = static_cast<int>((azar >> 12) % static_cast<unsigned>(e.PuntosPartida));
      e.Manos = 5 + static_cast<int>((azar >> 20) % 14);
      r.Partidas.push_back(e);
    }
    return r;
  }();
  return h;
}

void Prepara() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  IniciaGuion("espera 100000000\n", 800, 600);
  Pres = &LaPresentacionMesa();
  Juego.InfoBotones = 1;
}

void Cuenta(benchmark::State& estado) {
  const HistoricoLeido& h = Diezmil();
  for (auto _ : estado) {
    Estadisticas s = CalculaEstadisticas(h.Partidas, Alcance::Todas);
    benchmark::DoNotOptimize(s.Ganadas);
  }
  estado.counters["partidas"] = static_cast<double>(h.Partidas.size());
}
BENCHMARK(Cuenta)->Unit(benchmark::kMillisecond);

// La página creada (todo dibujado) y compuesta con sus controles en el
// lienzo, como la ve quien la abre.
void PaginaEntera(benchmark::State& estado) {
  Prepara();
  const HistoricoLeido& h = Diezmil();
  Superficie lienzo(800, 600);
  for (auto _ : estado) {
    std::unique_ptr<Ventana> p = PaginaSinMostrar(h);
    p->Compone(lienzo);
    benchmark::DoNotOptimize(lienzo.Pixeles().data());
  }
  estado.counters["partidas"] = static_cast<double>(h.Partidas.size());
}
BENCHMARK(PaginaEntera)->Unit(benchmark::kMillisecond);

// Un botón de alcance: contar y dibujar otra vez, y componer. 0 = todas.
void CambioDeAlcance(benchmark::State& estado) {
  Prepara();
  const HistoricoLeido& h = Diezmil();
  std::unique_ptr<Ventana> p = PaginaSinMostrar(h);
  Superficie lienzo(800, 600);
  const Alcance a = static_cast<Alcance>(estado.range(0));
  for (auto _ : estado) {
    EligeAlcance(*p, a);
    p->Compone(lienzo);
    benchmark::DoNotOptimize(lienzo.Pixeles().data());
  }
}
BENCHMARK(CambioDeAlcance)->ArgName("ultimas")->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
