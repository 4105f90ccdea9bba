// Fichas, pintas, jugadores y el recuento de dónde está cada ficha: lo que
// comparten el registro del juego y la mano compacta del motor de reglas.
// Los índices de jugador van de 1 a 4 (el 0 existe y no se usa).
#pragma once

#include <cstdint>

using Entero = std::int16_t;

constexpr Entero Verdadero = -1;  // así se guardan los lógicos en los ficheros
constexpr Entero Falso = 0;
constexpr Entero SinPinta = 9;    // hueco vacío, extremo sin ficha, pase

// Número 0..27 de la ficha a-b (pintas 0..6, en cualquier orden).
constexpr int NumeroFicha(int a, int b) {
  const int mayor = a > b ? a : b;
  return mayor * (mayor + 1) / 2 + (a + b - mayor);
}
constexpr bool EsPinta(int p) { return p >= 0 && p <= 6; }

// Pintas de cada número de ficha, la mayor primero, y su suma (de la que
// sale la otra pinta de una ficha que lleva una dada).
struct TablaPintas {
  signed char Mayor[28], Menor[28], Suma[28];
  constexpr TablaPintas() : Mayor(), Menor(), Suma() {
    for (int a = 0; a <= 6; ++a)
      for (int b = 0; b <= a; ++b) {
        Mayor[NumeroFicha(a, b)] = static_cast<signed char>(a);
        Menor[NumeroFicha(a, b)] = static_cast<signed char>(b);
        Suma[NumeroFicha(a, b)] = static_cast<signed char>(a + b);
      }
  }
};
inline constexpr TablaPintas PintasFicha;

// Bits de las fichas que llevan cada pinta, y el de cada ficha por sus dos
// pintas (filas de 8: el índice sale con un desplazamiento).
struct TablaBits {
  std::uint32_t Pinta[7], Ficha[7][8];
  constexpr TablaBits() : Pinta(), Ficha() {
    for (int a = 0; a <= 6; ++a)
      for (int b = 0; b <= 6; ++b) {
        Ficha[a][b] = 1u << NumeroFicha(a, b);
        Pinta[a] |= Ficha[a][b];
      }
  }
};
inline constexpr TablaBits BitsFichas;

// Los siete dobles.
inline constexpr std::uint32_t BitsDobles = [] {
  std::uint32_t m = 0;
  for (int v = 0; v <= 6; ++v) m |= 1u << NumeroFicha(v, v);
  return m;
}();

// Dónde está cada ficha, por número de ficha (NumeroFicha).
struct RecuentoFichas {
  std::uint32_t Mano[5] = {};  // bit: ficha sin poner en la mano del jugador
  std::uint32_t Mesa = 0;      // bit: ficha puesta
  Entero Dueno[28] = {};       // jugador que tiene la ficha, puesta o no; 0 nadie
  Entero Puestas[7] = {};      // fichas en la mesa con esa pinta
  Entero EnMano[7][5] = {};    // (pinta, jugador): sin poner con esa pinta
  Entero Puntos[5] = {};       // suma de las pintas sin poner, por jugador
  bool operator==(const RecuentoFichas&) const = default;
};

// Mueve la ficha t (pintas a-b) de jugador entre la mano y la mesa en el
// recuento; d = +1 a la mesa, -1 de vuelta.
inline void MueveEnRecuento(RecuentoFichas& r, int jugador, int t, int a, int b, int d) {
  const std::uint32_t bit = 1u << t;
  r.Mano[jugador] ^= bit;
  r.Mesa ^= bit;
  r.Puestas[a] = static_cast<Entero>(r.Puestas[a] + d);
  r.EnMano[a][jugador] = static_cast<Entero>(r.EnMano[a][jugador] - d);
  if (b != a) {
    r.Puestas[b] = static_cast<Entero>(r.Puestas[b] + d);
    r.EnMano[b][jugador] = static_cast<Entero>(r.EnMano[b][jugador] - d);
  }
  r.Puntos[jugador] = static_cast<Entero>(r.Puntos[jugador] - d * (a + b));
}

// Da la ficha t (pintas a-b), sin poner, a la mano de jugador.
inline void DaEnRecuento(RecuentoFichas& r, int jugador, int t, int a, int b) {
  r.Dueno[t] = static_cast<Entero>(jugador);
  r.Mano[jugador] |= 1u << t;
  ++r.EnMano[a][jugador];
  r.EnMano[b][jugador] = static_cast<Entero>(r.EnMano[b][jugador] + (b != a));
  r.Puntos[jugador] = static_cast<Entero>(r.Puntos[jugador] + a + b);
}

// Jugador siguiente a p en el sentido s, con la vuelta 5 -> 1 y 0 -> 4.
// Sin saltos, que el turno no se predice: de -3 a 8 da lo mismo que restar
// o sumar 4 una vez (JugadorTrasLlano).
inline Entero JugadorTras(int p, int s) {
  const int q = p + s;
  if (q < -3 || q > 8) return static_cast<Entero>(q > 4 ? q - 4 : q + 4);
  return static_cast<Entero>(((q - 1) & 3) + 1);
}
constexpr Entero JugadorTrasLlano(int p, int s) {
  int q = p + s;
  if (q > 4) q -= 4;
  if (q < 1) q += 4;
  return static_cast<Entero>(q);
}

// La salida obligada del seis doble: en la primera mano de la partida, con
// "Sale el Seis Doble" y un turno de salida que no se elige en cada mano, el
// salidor sale con él si de verdad lo tiene (puede venir de otra regla si
// los ajustes cambian a media mano).
constexpr bool SaleObligadoConSeisDoble(int numMano, int primeraMano, int turnoSalida,
                                        bool tieneSeisDoble) {
  return numMano == 1 && primeraMano == 1 && turnoSalida != 4 && tieneSeisDoble;
}

// Pareja de un jugador: 1 para 2 y 4, 2 para 1 y 3.
inline Entero ParejaDe(int jugador) {
  return (jugador == 2 || jugador == 4) ? 1 : 2;
}
// Compañero con las parejas fijas 1-3 y 2-4.
constexpr int CompaneroDe(int jugador) { return ((jugador + 1) & 3) + 1; }
