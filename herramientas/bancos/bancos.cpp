// Velocidad del jugador automático y del simulador.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/azar.h"
#include "core/estado.h"
#include "core/guardado.h"
#include "core/historico.h"
#include "core/ini.h"
#include "core/presentacion.h"
#include "dialogos/ventana_historico.h"
#include "herramientas/zelsim/simulador.h"
#include "ia/eleccion.h"
#include "mesa/logica/grabadora.h"
#include "reglas/jugadas.h"

namespace {

// Posiciones de media mano con varias candidatas, sacadas de partidas
// simuladas: el estado justo antes de cada elección con dos o más.
std::vector<RegistroJuego> PosicionesDeMedioJuego() {
  static std::vector<RegistroJuego> lista;
  if (!lista.empty()) return lista;
  // Se juegan manos y se guarda el estado antes de cada turno con elección.
  OpcionesPartidas o;
  o.Partidas = 1;
  for (std::uint64_t semilla = 1; lista.size() < 200 && semilla < 400; ++semilla) {
    o.Semilla = semilla;
    JuegaPartidas(o, nullptr);
    // La última mano jugada queda en Jugadas y en las manos.
    RegistroJuego fin = Juego;
    if (fin.Jugadas.size() < 2) continue;
    // Repite la mano hacia atrás y guarda las posiciones con elección.
    Juego = fin;
    int n = 0;
    for (int k = 1; k < static_cast<int>(fin.Jugadas.size()); ++k)
      if (fin.Jugadas[static_cast<std::size_t>(k)].Jugador != 0) n = k;
    Juego.NumJugada = static_cast<Entero>(n + 1);
    Juego.JugadorActual = JugadorTras(fin.Jugadas[static_cast<std::size_t>(n)].Jugador, Juego.Sentido);
    while (Juego.NumJugada > 1) {
      RetrocedeJugada();
      const Jugada& r = Juego.Jugadas[static_cast<std::size_t>(Juego.NumJugada)];
      if (r.ConEleccion && Juego.NumJugada > 4) lista.push_back(Juego);
    }
  }
  return lista;
}

// Lo que EligeJugada lee pasada la salida, para pasar de una posición a otra
// sin copiar el registro entero (el copiado no debe contar en la medida).
struct Instantanea {
  Entero Fichas[4][8][5], NumFichas[5], Extremos[3], SaberPalo[7][5];
  Entero OrdenPalos[8][5];
  Entero NumJugada, JugadorActual, Salidor, NumMano;
  Jugada Salida;
  RecuentoFichas Recuento;  // el que la jugada mantiene
};

// Copia campo a campo entre el registro y la instantánea, en un sentido u otro.
template <typename Origen, typename Destino>
void CopiaPosicion(const Origen& o, Destino& d) {
  // Fichas(0) no se usa; por planos, el copiado sale en registros.
  for (int k = 1; k <= 3; ++k) std::memcpy(d.Fichas[k], o.Fichas[k], sizeof d.Fichas[k]);
  std::memcpy(d.NumFichas, o.NumFichas, sizeof d.NumFichas);
  std::memcpy(d.Extremos, o.Extremos, sizeof d.Extremos);
  std::memcpy(d.SaberPalo, o.SaberPalo, sizeof d.SaberPalo);
  std::memcpy(d.OrdenPalos, o.OrdenPalos, sizeof d.OrdenPalos);
  d.NumJugada = o.NumJugada;
  d.JugadorActual = o.JugadorActual;
  d.Salidor = o.Salidor;
  d.NumMano = o.NumMano;
  d.Recuento = o.Recuento;
}

Instantanea Toma(const RegistroJuego& r) {
  Instantanea i;
  CopiaPosicion(r, i);
  i.Salida = r.Jugadas[1];
  return i;
}

void Pon(const Instantanea& i) {
  CopiaPosicion(i, Juego);
  Juego.Jugadas[1] = i.Salida;
}

// Una decisión en una posición distinta cada vez (media mano, dos o más
// candidatas), con el coste de poner la posición incluido (unos 30 ns).
void EligeANivel(benchmark::State& estado) {
  const std::vector<RegistroJuego> lista = PosicionesDeMedioJuego();
  if (lista.empty()) {
    estado.SkipWithError("sin posiciones");
    return;
  }
  std::vector<Instantanea> fotos;
  for (const RegistroJuego& r : lista) fotos.push_back(Toma(r));
  Juego = lista[0];
  for (int i = 1; i <= 4; ++i) Juego.Nivel[i] = static_cast<Entero>(estado.range(0));
  Juego.JugadaManual = true;  // sin animación
  std::size_t k = 0;
  for (auto _ : estado) {
    Pon(fotos[k]);
    if (++k == fotos.size()) k = 0;
    EligeJugada();
    benchmark::DoNotOptimize(Juego.JugadaA);
  }
  estado.counters["posiciones"] = static_cast<double>(fotos.size());
}
BENCHMARK(EligeANivel)->Arg(0)->Arg(50)->Arg(100)->Repetitions(5)->ReportAggregatesOnly(true);

// Solo poner la posición: lo que EligeANivel mide además de la elección.
void PonPosicion(benchmark::State& estado) {
  const std::vector<RegistroJuego> lista = PosicionesDeMedioJuego();
  std::vector<Instantanea> fotos;
  for (const RegistroJuego& r : lista) fotos.push_back(Toma(r));
  Juego = lista[0];
  std::size_t k = 0;
  for (auto _ : estado) {
    Pon(fotos[k]);
    if (++k == fotos.size()) k = 0;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PonPosicion);

// La elección sola, sin copiar el registro en cada vuelta: una posición fija.
void EligeUnaPosicion(benchmark::State& estado) {
  const std::vector<RegistroJuego> lista = PosicionesDeMedioJuego();
  if (lista.empty()) {
    estado.SkipWithError("sin posiciones");
    return;
  }
  const RegistroJuego& p = lista[static_cast<std::size_t>(estado.range(1)) % lista.size()];
  Juego = p;
  for (int i = 1; i <= 4; ++i) Juego.Nivel[i] = static_cast<Entero>(estado.range(0));
  Juego.JugadaManual = true;
  for (auto _ : estado) {
    EligeJugada();
    benchmark::DoNotOptimize(Juego.JugadaA);
  }
}
BENCHMARK(EligeUnaPosicion)->ArgsProduct({{0, 50, 100}, {0, 17, 42, 99}});

void Partidas(benchmark::State& estado) {
  OpcionesPartidas o;
  o.Partidas = estado.range(0);
  long manos = 0;
  for (auto _ : estado) {
    const ResumenPartidas r = JuegaPartidas(o, nullptr);
    manos += r.Manos;
    ++o.Semilla;
  }
  estado.counters["manos/s"] = benchmark::Counter(static_cast<double>(manos), benchmark::Counter::kIsRate);
}
BENCHMARK(Partidas)->Arg(100)->Unit(benchmark::kMillisecond);

void PartidasVerificadas(benchmark::State& estado) {
  OpcionesPartidas o;
  o.Partidas = estado.range(0);
  o.Verifica = true;
  long manos = 0;
  for (auto _ : estado) {
    manos += JuegaPartidas(o, nullptr).Manos;
    ++o.Semilla;
  }
  estado.counters["manos/s"] = benchmark::Counter(static_cast<double>(manos), benchmark::Counter::kIsRate);
}
BENCHMARK(PartidasVerificadas)->Arg(100)->Unit(benchmark::kMillisecond);

// Lo que espera el juego al grabar tras una mano: con GuardaPartida, sólo
// componer el fichero y encargarlo; con GrabaIni (la puerta), también el
// disco (fsync del fichero y de la carpeta). Una partida de 40 manos.
void Grabacion(benchmark::State& estado) {
  char plantilla[] = "/tmp/zelbanco.XXXXXX";
  Juego = RegistroJuego{};
  Juego.DirPrograma = ::mkdtemp(plantilla);
  ReservaCarpeta();
  AjustesPorDefecto();
  Juego.PartidaPendiente = true;
  Juego.NumMano = 40;
  Juego.ManoAnotada = true;
  Juego.PuntosPartida = 999;
  for (int m = 1; m <= 40; ++m) Juego.HistorialManos[m] = {"Jugador1", 12, 2, 0, 0};
  const bool fondo = estado.range(0) == 1;
  for (auto _ : estado) {
    if (fondo)
      GuardaPartida();
    else
      GrabaIni();
  }
  EsperaEncargos();
  ::unlink((Juego.DirPrograma + "/ZELOR31.INI").c_str());
  ::rmdir(Juego.DirPrograma.c_str());
}
BENCHMARK(Grabacion)->ArgName("fondo")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Un histórico de 256 MB: cuatro millones de partidas, hecho una vez.
const std::string& HistoricoEnorme() {
  static const std::string ruta = [] {
    std::string r = "/tmp/zelbanco_historico." + std::to_string(::getpid());
    FILE* f = std::fopen(r.c_str(), "wb");
    EntradaHistorico e;
    e.Anno = 2025, e.Mes = 3, e.Dia = 14, e.Hora = 20, e.Minuto = 5;
    e.Ganadores[0] = "Bartolome", e.Ganadores[1] = "Dolores";
    e.Perdedores[0] = "Ana", e.Perdedores[1] = "Maximilia";
    e.ParejaGanadora = 1, e.PuntosPartida = 30, e.Manos = 12;
    std::string bloque;
    for (int k = 0; k < 4000000; ++k) {
      e.PuntosGanadores = 30 + k % 900, e.PuntosPerdedores = k % 30;
      bloque += LineaHistorico(e);
      if (bloque.size() > (1 << 20)) {
        std::fwrite(bloque.data(), 1, bloque.size(), f);
        bloque.clear();
      }
    }
    std::fwrite(bloque.data(), 1, bloque.size(), f);
    std::fclose(f);
    std::atexit([] { std::remove(HistoricoEnorme().c_str()); });
    return r;
  }();
  return ruta;
}

}  // namespace

// Lo que lee la ventana del histórico al abrirse con un fichero de 256 MB:
// las partidas más recientes desde el final (entero = 0) o, como antes, el
// fichero entero (entero = 1).
static void LecturaHistorico(benchmark::State& st) {
  const std::string& ruta = HistoricoEnorme();
  std::size_t n = 0;
  for (auto _ : st) {
    const auto v = st.range(0) ? LeeHistorico(ruta) : LeeHistoricoReciente(ruta, PartidasLeidas);
    n = v.size();
    benchmark::DoNotOptimize(v.data());
  }
  st.counters["partidas"] = static_cast<double>(n);
}
BENCHMARK(LecturaHistorico)->ArgName("entero")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
