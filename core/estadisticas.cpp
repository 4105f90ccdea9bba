#include "core/estadisticas.h"

#include <algorithm>
#include <map>

namespace {

// Anchos de barra posibles, en décimas, del más fino al más grueso: las
// decenas de una mano van de 0 a 17 y los puntos, de 0 a 168.
const int AnchosDecenas[] = {5, 10, 20, 50};
const int AnchosUnidades[] = {10, 20, 50, 100, 200};
constexpr int BarrasMaximas = 10, BarrasMinimas = 5;

int ParejaDe(int jugador) { return jugador == 2 || jugador == 4 ? 1 : 2; }

HistogramaPuntos CalculaHistograma(const std::vector<EntradaHistorico>& v, int desde, int hasta) {
  HistogramaPuntos h;
  int porSistema[3] = {0, 0, 0};
  for (int i = desde; i < hasta; ++i) {
    const EntradaHistorico& e = v[static_cast<std::size_t>(i)];
    if (e.Manos <= 0)
      ++h.SinManos;
    else
      ++porSistema[e.SistemaAnotacion == 2 ? 2 : 1];
  }
  if (porSistema[1] + porSistema[2] == 0) return h;
  h.Sistema = porSistema[2] > porSistema[1] ? 2 : 1;
  h.Contadas = porSistema[h.Sistema];
  h.DelOtroSistema = porSistema[3 - h.Sistema];
  // Los puntos por mano de cada partida, en décimas, sin redondear: la
  // barra se elige con el cociente entero exacto.
  std::vector<std::pair<long long, long long>> medias;  // (10 · puntos, manos)
  for (int i = desde; i < hasta; ++i) {
    const EntradaHistorico& e = v[static_cast<std::size_t>(i)];
    if (e.Manos <= 0 || (e.SistemaAnotacion == 2 ? 2 : 1) != h.Sistema) continue;
    const long long puntos = e.PuntosGanadores + e.PuntosPerdedores;
    medias.push_back({10 * puntos, e.Manos});
    h.Puntos += puntos;
    h.Manos += e.Manos;
  }
  auto barra = [](const std::pair<long long, long long>& m, int ancho) {
    return m.first / (m.second * ancho);
  };
  const int* anchos = h.Sistema == 2 ? AnchosUnidades : AnchosDecenas;
  const int nAnchos = h.Sistema == 2 ? std::size(AnchosUnidades) : std::size(AnchosDecenas);
  long long lo = 0, hi = 0;
  for (int k = 0; k < nAnchos; ++k) {
    h.AnchoDecimas = anchos[k];
    lo = hi = barra(medias.front(), h.AnchoDecimas);
    for (const auto& m : medias) {
      lo = std::min(lo, barra(m, h.AnchoDecimas));
      hi = std::max(hi, barra(m, h.AnchoDecimas));
    }
    if (hi - lo + 1 <= BarrasMaximas) break;
  }
  // Con pocas barras, huecos vacíos a los lados para que se vea dónde caen;
  // no por debajo de cero.
  for (bool izquierda = true; hi - lo + 1 < BarrasMinimas; izquierda = !izquierda) {
    if (izquierda && lo > 0)
      --lo;
    else
      ++hi;
  }
  // Ni las más gruesas bastan si las medias van de punta a punta (lo que
  // el formato deja, pero no sale jugando): la última barra recoge el resto.
  if (hi - lo + 1 > BarrasMaximas) {
    hi = lo + BarrasMaximas - 1;
    h.UltimaAbierta = true;
  }
  h.DesdeDecimas = static_cast<int>(lo * h.AnchoDecimas);
  h.Cuentas.assign(static_cast<std::size_t>(hi - lo + 1), 0);
  for (const auto& m : medias) {
    const long long b = std::min(barra(m, h.AnchoDecimas), hi) - lo;
    ++h.Cuentas[static_cast<std::size_t>(b)];
  }
  return h;
}

}  // namespace

std::string NombreEnAsiento(const EntradaHistorico& e, int jugador) {
  const bool ganador = ParejaDe(jugador) == e.ParejaGanadora;
  const int lugar = jugador == 1 || jugador == 2 ? 0 : 1;
  return ganador ? e.Ganadores[lugar] : e.Perdedores[lugar];
}

Estadisticas CalculaEstadisticas(const std::vector<EntradaHistorico>& leidas, Alcance alcance) {
  Estadisticas s;
  s.Leidas = static_cast<int>(leidas.size());
  const int tope = static_cast<int>(alcance);
  s.Primera = tope > 0 && s.Leidas > tope ? s.Leidas - tope : 0;
  s.Partidas = s.Leidas - s.Primera;
  s.AcumuladasPareja1.reserve(static_cast<std::size_t>(s.Partidas) + 1);
  s.AcumuladasPareja1.push_back(0);
  std::map<std::string, FilaNombre> abajo;
  std::map<std::string, int> ultimaVez;
  for (int k = 0; k < s.Partidas; ++k) {
    const EntradaHistorico& e = leidas[static_cast<std::size_t>(s.Primera + k)];
    const int p = e.ParejaGanadora == 2 ? 2 : 1;
    ++s.Ganadas[p];
    s.AcumuladasPareja1.push_back(s.Ganadas[1]);
    if (p == s.RachaActualPareja) {
      ++s.RachaActual;
    } else {
      s.RachaActualPareja = p;
      s.RachaActual = 1;
    }
    if (s.RachaActual >= s.Racha[p].Partidas) s.Racha[p] = {s.RachaActual, k - s.RachaActual + 1, k};
    const std::string nombre = NombreEnAsiento(e, 4);
    FilaNombre& f = abajo[nombre];
    f.Nombre = nombre;
    ++f.Partidas;
    if (p == 1) ++f.Ganadas;
    ultimaVez[nombre] = k;
  }
  for (auto& [nombre, fila] : abajo) s.Abajo.push_back(fila);
  // Las más jugadas primero; a igualdad, quien se sentó más recientemente.
  std::sort(s.Abajo.begin(), s.Abajo.end(), [&](const FilaNombre& a, const FilaNombre& b) {
    if (a.Partidas != b.Partidas) return a.Partidas > b.Partidas;
    return ultimaVez[a.Nombre] > ultimaVez[b.Nombre];
  });
  s.Puntos = CalculaHistograma(leidas, s.Primera, s.Leidas);
  return s;
}

std::string TextoEntero(long long n) {
  const bool negativo = n < 0;
  // Sin negar n: el menor de los long long no tiene opuesto.
  unsigned long long u = negativo ? 0ULL - static_cast<unsigned long long>(n)
                                  : static_cast<unsigned long long>(n);
  std::string cifras = std::to_string(u), r;
  for (std::size_t i = 0; i < cifras.size(); ++i) {
    if (i > 0 && (cifras.size() - i) % 3 == 0) r += '.';
    r += cifras[i];
  }
  return negativo ? "-" + r : r;
}

long long Decimas(long long num, long long den) { return (20 * num + den) / (2 * den); }

std::string TextoDecimas(long long decimas) {
  const bool negativo = decimas < 0;
  const long long a = negativo ? -decimas : decimas;
  std::string t = TextoEntero(a / 10);
  if (a % 10 != 0) t += "," + std::to_string(a % 10);
  return negativo ? "-" + t : t;
}

std::string TextoPorcentaje(long long parte, long long total) {
  if (total <= 0) return "0 %";
  return TextoDecimas(Decimas(100 * parte, total)) + " %";
}
