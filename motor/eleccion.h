// Las reglas del jugador automático que ve todas las fichas, escritas sobre
// cualquier posición que tenga los campos del registro del juego que lee: el
// registro mismo (ia/eleccion.cpp) o la mano compacta del motor
// (motor/mano.h), en la que las partidas simuladas eligen lo mismo que el
// juego. No guarda nada ni tira del azar.
//
// Una posición P da, con los nombres del registro: Recuento, SaberPalo,
// NumFichas, Companero, Sentido, Nivel, OrdenPalos, CuentaPalo, Extremos,
// NumJugada, NumMano, PrimeraMano, TurnoSalida y Salidor; y, por funciones
// que se buscan junto a su tipo: SalidaDe (las pintas de la jugada 1),
// HuecoDe (la ficha sin poner de un hueco, como la guarda la mano) y
// GiradaEnMano (la ficha está guardada con la pinta menor primero).
//
// Cada truco de velocidad va en una función pequeña con su versión llana al
// lado; las pruebas comprueban que dan lo mismo (pruebas/motor/).
#pragma once

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "motor/fichas.h"

namespace eleccion {

// Lo que decide el jugador. Lado 9 es pasar; 0, no tocar nada (una mano sin
// fichas en la salida, que el juego no da).
struct Resultado {
  Entero A = SinPinta, B = SinPinta, Lado = SinPinta;
  Entero Opciones = 0;        // NumOpciones
  bool ConEleccion = false;   // dos o más candidatas puntuadas
  bool Piensa = false;        // el juego enseña la animación de pensar
};

// --- Trucos de velocidad, cada uno con su versión llana

// Número del doble p-p. p·(p+3) siempre es par: el desplazamiento da lo
// mismo que dividir y no pide corregir el signo.
constexpr int NumeroDoble(int p) { return (p * (p + 3)) >> 1; }
constexpr int NumeroDobleLlano(int p) { return NumeroFicha(p, p); }

// Tramo de nivel de las reglas que miran el nivel: hasta 40, 60, 70, 80 y
// más. La versión rápida lee una tabla para los niveles 0..100, los únicos
// que da el fichero.
constexpr int BandaLlana(int nivel) {
  return (nivel > 40) + (nivel > 60) + (nivel > 70) + (nivel > 80);
}
struct TablaBandas {
  signed char De[101];
  constexpr TablaBandas() : De() {
    for (int n = 0; n <= 100; ++n) De[n] = static_cast<signed char>(BandaLlana(n));
  }
};
inline constexpr TablaBandas BandasNivel;
inline int Banda(int nivel) {
  return static_cast<unsigned>(nivel) <= 100u ? BandasNivel.De[nivel] : BandaLlana(nivel);
}

// Pesos de la memoria según los papeles: 6 al corredor (J, o su compañero si
// le quedan menos fichas), 2 a su apoyo, -2 al rival que más corre y -1 al
// otro. La versión llana da el peso de un jugador; la rápida, los cuatro de
// una vez, 16 bits por jugador, de una tabla hecha al compilar con la llana.
// Las parejas son 1-3 y 2-4.
constexpr int PesoPapelLlano(int jugador, int j, int siguiente, bool corre, bool cambia) {
  const int corredor = corre ? CompaneroDe(j) : j;
  const int rival1 = cambia ? CompaneroDe(siguiente) : siguiente;
  if (jugador == corredor) return 6;
  if (jugador == CompaneroDe(corredor)) return 2;
  if (jugador == rival1) return -2;
  if (jugador == CompaneroDe(rival1)) return -1;
  return 0;
}
struct TablaPesos {
  std::uint64_t P[5][5][2][2] = {};  // (J, el siguiente, corre el compañero, corre el otro rival)
  constexpr TablaPesos() {
    for (int j = 1; j <= 4; ++j)
      for (int s = 1; s <= 4; ++s)
        for (int corre = 0; corre <= 1; ++corre)
          for (int cambia = 0; cambia <= 1; ++cambia)
            for (int i = 1; i <= 4; ++i) {
              // El siguiente es de la otra pareja: cada jugador lleva un solo
              // peso y las sumas no pasan de un carril a otro.
              const int w = PesoPapelLlano(i, j, s, corre, cambia);
              P[j][s][corre][cambia] +=
                  static_cast<std::uint64_t>(static_cast<std::uint16_t>(w)) << (16 * (i - 1));
            }
  }
};
inline constexpr TablaPesos PesosPapeles;

// Peso de la memoria sobre una pinta: el producto de su fila de SaberPalo
// (jugadores 1..4) por los cuatro pesos. La rápida hace una sola
// multiplicación de las cuatro columnas, que deja libres en el bucle los
// registros que pedían los cuatro papeles.
inline int PesoMemoriaLlano(const Entero* fila, std::uint64_t pesos) {
  int p = 0;
  for (int i = 1; i <= 4; ++i) p += static_cast<std::int16_t>(pesos >> (16 * (i - 1))) * fila[i];
  return p;
}
inline int PesoMemoria(const Entero* fila, std::uint64_t pesos) {
#if defined(__SSE2__)
  const __m128i f = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fila + 1));
  const __m128i p = _mm_madd_epi16(f, _mm_cvtsi64_si128(static_cast<long long>(pesos)));
  return _mm_cvtsi128_si32(_mm_add_epi32(p, _mm_shuffle_epi32(p, 1)));
#else
  return PesoMemoriaLlano(fila, pesos);
#endif
}

// El margen de los estimados: 3 a nivel 100, 13 a 50, 23 a 0, es decir
// 3 + (100 - nivel) / 5 al entero más cercano.
constexpr int MargenNivel(int nivel) {
  const int resto = 100 - nivel;
  return 3 + (resto >= 0 ? (resto + 2) / 5 : (resto - 2) / 5);
}

// Un estimado compara las sumas de los dos lados tras quitar unas fichas:
// favorable cuando lo propio queda por debajo de lo contrario más el margen.
// La llana suma en coma flotante, como las sumas de la mano; la rápida con
// enteros: las sumas son pequeñas y la cuenta da lo mismo. Un lado cuenta con
// signo: + el propio, - el otro (0, ninguno).
inline bool EstimadoFavorableLlano(float propio, float contrario, float quitaPropio,
                                   float quitaContrario, int margen) {
  return propio - quitaPropio < contrario - quitaContrario + static_cast<float>(margen);
}
inline bool EstimadoFavorable(int diferencia, int margen) { return diferencia < margen; }

// Las reglas que solo miran la pinta tapada: cuántas fichas de ella hay en la
// mesa (n) y en la mano de J (m), el tramo de nivel y si es la segunda
// jugada. Lo que suman a una ficha que no es doble y a un doble. La rápida lee
// una tabla hecha al compilar con la llana.
struct FilasTapada {
  int Ficha = 0, Doble = 0;
};
constexpr FilasTapada FilasTapadaLlanas(int nivel, bool segunda, int n, int m) {
  FilasTapada f;
  if (segunda && m == 1) {  // en la segunda jugada, tapar la última de su pinta
    f.Ficha -= 15;
    f.Doble -= 15;
  }
  if (nivel <= 40) return f;
  if (n == 3) f.Doble += 20;                          // doble con tres de su pinta puestas
  if (n == 5 && m == 1) f.Doble += 90;                // doble que es la última de su pinta
  if (nivel > 60 && n == 5 && m == 1) f.Doble += 90;  // lo mismo, más arriba
  if (nivel > 80 && n == 4 && m == 2) f.Doble += 600; // doble que deja su pinta en la mano
  if (nivel > 70 && n == 4 && m == 3) f.Doble += 600; // lo mismo con tres
  if (n == 5 && m == 2) {                             // tapar con la penúltima de su pinta
    f.Ficha -= 700;
    f.Doble -= 200;
  }
  return f;
}
struct TablaTapada {
  FilasTapada Filas[5][2][8][8];  // (tramo, segunda jugada, n, m)
  constexpr TablaTapada() : Filas() {
    constexpr int Nivel[5] = {40, 60, 70, 80, 100};  // uno de cada tramo
    for (int b = 0; b < 5; ++b)
      for (int segunda = 0; segunda <= 1; ++segunda)
        for (int n = 0; n < 8; ++n)
          for (int m = 0; m < 8; ++m) Filas[b][segunda][n][m] = FilasTapadaLlanas(Nivel[b], segunda, n, m);
  }
};
inline constexpr TablaTapada ReglasTapada;

// --- Lo que se lee de la posición

template <class P>
bool EnMesa(const P& J, int t) {
  return (J.Recuento.Mesa >> t) & 1u;
}
template <class P>
bool DoblePuestoDe(const P& J, int p) {
  return EnMesa(J, NumeroDoble(p));
}
// Cierre de una pinta: ya no queda ninguna por poner fuera de la que se juega.
template <class P>
bool Cierre(const P& J, int p) {
  return J.Recuento.Puestas[p] == 5 + DoblePuestoDe(J, p);
}

// Pintas de la única ficha sin poner de un jugador (9, 9 si no tiene).
template <class P>
void UltimaFicha(const P& J, int jugador, int& a, int& b) {
  const std::uint32_t m = J.Recuento.Mano[jugador];
  if (m == 0) {
    a = b = SinPinta;
    return;
  }
  const int t = std::countr_zero(m);
  a = PintasFicha.Mayor[t];
  b = PintasFicha.Menor[t];
}

template <class P>
int DuenoDe(const P& J, int a, int b) {
  return EsPinta(a) && EsPinta(b) ? J.Recuento.Dueno[NumeroFicha(a, b)] : 0;
}

// 1 para J y su compañero; 2 para los otros y para "nadie" (0).
template <class P>
int LadoDe(const P& J, int jugador, int j) {
  return 2 - ((jugador != 0) & ((jugador == j) | (jugador == J.Companero[j])));
}

// Lado que tiene el doble de una pinta sin poner; 0 si está en la mesa o no
// es de nadie.
template <class P>
int ParejaDoble(const P& J, int q, int j) {
  const int t = NumeroDoble(q);
  const int dueno = J.Recuento.Dueno[t];
  return ((dueno != 0) & !EnMesa(J, t)) * LadoDe(J, dueno, j);
}

// --- Una decisión

// Lo que se calcula una vez por decisión: los papeles de cada jugador y lo que
// miran las reglas que dependen de la jugada, de la salida o de las últimas
// fichas.
struct Decision {
  int j, companero, nivel, banda, siguiente;
  std::uint64_t pesos;  // los de PesoMemoria, por papeles
  // Lo que solo mira la pinta abierta (7: ninguna): el rango en la mano de
  // salida, la última del siguiente y la del compañero.
  int abre[8];
  int e1, e2;
  bool distintos;
  bool jugada3;      // la tercera jugada, fuera de la primera mano con el seis doble
  bool salidaPropia; // además, a nivel alto: mirar las fichas de la salida
  const FilasTapada (*filas)[8];  // las de la tapada de este tramo y jugada
  int dobleFijo;     // el premio del doble, menos el doble tras salida de doble
  bool salidorSeis;  // el salidor con seis fichas, salvo la pinta que se abre
  int salidaA, salidaB;
};

template <class P>
void PreparaDecision(const P& J, int j, Decision& d) {
  d.j = j;
  const int nivel = d.nivel = J.Nivel[j];
  d.banda = Banda(nivel);
  const int comp = d.companero = J.Companero[j];
  const int corre = J.NumFichas[comp] < J.NumFichas[j];
  const int siguiente = d.siguiente = JugadorTras(j, J.Sentido);
  const int otro = J.Companero[siguiente];
  const int cambia = (J.NumFichas[otro] < J.NumFichas[siguiente]) & (nivel > 20);
  d.pesos = PesosPapeles.P[j][siguiente][corre][cambia];
  // El rango de la abierta: 12 menos su rango en OrdenPalos (7 si no está).
  static constexpr int SinRango[8] = {5, 5, 5, 5, 5, 5, 5, 5};
  std::memcpy(d.abre, SinRango, sizeof d.abre);
  for (int k = 7; k >= 1; --k) {
    const int q = J.OrdenPalos[k][j];
    d.abre[EsPinta(q) ? q : 7] = 12 - k;
  }
  // No abrir lo que el siguiente necesita para su última ficha.
  if (nivel > 95 && J.NumFichas[siguiente] == 1) {
    int a, b;
    UltimaFicha(J, siguiente, a, b);
    if (EsPinta(a)) d.abre[a] -= 160;
    if (EsPinta(b)) d.abre[b] -= 160;
  }
  // Abrir lo que el compañero necesita para su última ficha, y más si el
  // siguiente tiene la ficha que la casa.
  if (nivel > 95 && J.NumFichas[comp] == 1) {
    int p1, p2;
    UltimaFicha(J, comp, p1, p2);
    for (int q : {p1, p2}) {
      if (!EsPinta(q)) continue;
      d.abre[q] += 40;
      if (J.Recuento.Puestas[q] > 3 && p1 != p2) d.abre[q] += 160;
      for (int y = 0; y <= 6; ++y) {
        const int f = NumeroFicha(y, q);
        if (J.Recuento.Dueno[f] == siguiente && !EnMesa(J, f)) d.abre[y] += 20;
      }
    }
  }
  d.e1 = J.Extremos[1];
  d.e2 = J.Extremos[2];
  d.distintos = d.e1 != d.e2;
  d.filas = ReglasTapada.Filas[d.banda][J.NumJugada == 2];
  d.jugada3 = d.salidaPropia = d.salidorSeis = false;
  d.salidaA = d.salidaB = SinPinta;
  d.dobleFijo = 15;
  // Lo que mira la salida solo cuenta en la tercera jugada o para el
  // salidor con seis fichas.
  if (J.NumJugada == 3 || (J.NumFichas[j] == 6 && j == J.Salidor)) {
    const bool fueraDePrimera = !(J.NumMano == 1 && J.PrimeraMano == 1);
    d.jugada3 = J.NumJugada == 3 && fueraDePrimera;
    d.salidaPropia = d.jugada3 & (nivel > 80);
    d.salidorSeis = (J.NumFichas[j] == 6) & (j == J.Salidor) & (nivel > 60) & fueraDePrimera;
    if (d.jugada3 || d.salidorSeis) {
      SalidaDe(J, d.salidaA, d.salidaB);
      d.salidorSeis = d.salidorSeis && d.salidaA != d.salidaB;
    }
    // El doble tras una salida de doble, en la tercera jugada, se castiga.
    d.dobleFijo = 15 - 35 * (d.jugada3 & (d.salidaA == d.salidaB) & (nivel > 60));
  }
}

template <class P>
int Peso(const P& J, int q, const Decision& d) {
  return PesoMemoria(J.SaberPalo[q], d.pesos);
}

// Con un estimado, el cambio cuenta a favor cuando los puntos propios quedan
// por debajo de los contrarios más el margen del nivel. Las sumas se quitan
// del lado propio (la candidata) y de los lados dados (0 es ninguno). Dentro
// de las reglas raras, que así no pasan siete argumentos por la pila.
template <class P>
[[gnu::always_inline]] inline int Estimado(const P& J, const Decision& d, int candidata, int ladoA,
                                           int puntosA, int ladoB, int puntosB, int cambio) {
  const Entero* puntos = J.Recuento.Puntos;
  const int j = d.j, c = d.companero;
  const int propio = (j >= 1 && j <= 4 ? puntos[j] : 0) +
                     (c >= 1 && c <= 4 && c != j ? puntos[c] : 0);
  const int total = puntos[1] + puntos[2] + puntos[3] + puntos[4];
  const int diferencia = 2 * propio - total - candidata -
                         ((ladoA == 1) - (ladoA == 2)) * puntosA -
                         ((ladoB == 1) - (ladoB == 2)) * puntosB;
  return EstimadoFavorable(diferencia, MargenNivel(d.nivel)) ? cambio : -cambio;
}

// Recuentos de un extremo: sirven a su tapada y a la del otro extremo.
struct Extremo {
  int pinta, puestas, mano;
};

template <class P>
Extremo ExtremoDe(const P& J, int p, const Decision& d) {
  if (!EsPinta(p)) return {p, 0, 0};
  return {p, J.Recuento.Puestas[p], J.Recuento.EnMano[p][d.j]};
}

// Lo que solo depende de la pinta tapada, que es uno de los extremos.
struct Tapada {
  int x, queda;
  int fijo[2];       // lo de la tapada para una ficha que no es doble y para su doble
  int abreQueda;     // abrir la pinta que queda: jugar la ficha de los dos extremos
  bool cierraQueda;  // la que queda se cierra (salvo lo visto junto a la abierta)
};

template <class P>
[[gnu::always_inline]] inline void PreparaTapada(const P& J, const Extremo& tapado,
                                                 const Extremo& otro, const Decision& d,
                                                 Tapada& t) {
  const int x = tapado.pinta;
  t.x = x;
  t.queda = otro.pinta;
  const int n = tapado.puestas;
  const int m = tapado.mano;
  const FilasTapada& f = d.filas[n][m];
  // Una ficha que no es doble: la memoria de la tapada y lo de la tabla; un
  // doble: lo de la tabla y su premio.
  t.fijo[0] = f.Ficha - Peso(J, x, d);
  t.fijo[1] = f.Doble + d.dobleFijo;
  // Tapar una pinta ya cerrada (un doble de x en la mano no la cierra),
  // según el lado que tenga el doble sin poner: nadie, J, los otros. Solo
  // con cinco o más puestas, al final de la mano.
  if (n >= 5 && d.banda > 0) {
    static constexpr int Cerrada[3] = {0, -400, 70};
    const bool dobleX = DoblePuestoDe(J, x);
    if (n == 6 && dobleX)
      t.fijo[0] -= 400;
    else if (n == 5 && !dobleX)
      t.fijo[0] += Cerrada[ParejaDoble(J, x, d.j)];
  }
  t.cierraQueda = false;
  t.abreQueda = 0;
  if (d.distintos && EsPinta(t.queda)) {
    const int q = t.queda;
    t.cierraQueda = d.nivel > 80 && Cierre(J, q);
    // Abrir la que queda es jugar la ficha de los dos extremos: sus
    // recuentos son los de la que queda.
    t.abreQueda = 40 * ((otro.puestas > 2) & (otro.mano > 1));
    // El salidor con seis fichas vuelve a la pinta que queda de su salida.
    if (d.salidorSeis && (q == d.salidaA || q == d.salidaB)) t.abreQueda += 20;
  }
}

template <class P>
void PreparaTapada(const P& J, int x, const Decision& d, Tapada& t) {
  const int queda = (x == d.e1) ? d.e2 : d.e1;  // con extremos iguales, e1
  PreparaTapada(J, ExtremoDe(J, x, d), ExtremoDe(J, queda, d), d, t);
}

// Las reglas que siempre cuentan en la candidata que tapa t.x y abre y.
template <class P>
[[gnu::always_inline]] inline int PuntuaComun(const P& J, const Tapada& t, int y,
                                              const Decision& d) {
  // Con un doble, y es x: el peso y los recuentos de y son los de x.
  const int manoY = J.Recuento.EnMano[y][d.j];
  return Peso(J, y, d) + t.fijo[t.x == y] + d.abre[y]
         - 10 * (manoY == 1)             // abrir con la última de la pinta
         + (y == t.queda) * t.abreQueda;
}

// Las reglas que solo cuentan a veces: mirar las fichas de la salida en la
// tercera jugada, la pinta abierta con cinco o más puestas y la que queda
// cerrada. Aparte, que en el bucle de las candidatas deje libres los
// registros del camino común.
template <class P>
[[gnu::noinline]] int CuentaRaras(const P& J, const Tapada& t, int y, const Decision& d,
                                  bool cierraLaQueda) {
  const int x = t.x, j = d.j, queda = t.queda;
  const bool doble = x == y;
  const int puestasY = J.Recuento.Puestas[y];
  int p = 0;
  // En la tercera jugada, no dejar la pinta de la salida del compañero
  // cuando tiene la ficha que la junta con la abierta.
  if (d.salidaPropia && !doble) {
    if (DuenoDe(J, y, d.salidaA) == j && x != d.salidaA) p -= 15;
    if (d.salidaA != d.salidaB && DuenoDe(J, y, d.salidaB) == j && x != d.salidaB) p -= 15;
  }
  if (puestasY >= 5) {
    const bool dobleY = DoblePuestoDe(J, y);
    // Cerrar la pinta que se abre, según el estimado.
    if ((puestasY == 6 && dobleY) || (puestasY == 5 && !dobleY && !doble))
      p += Estimado(J, d, x + y, dobleY ? 0 : ParejaDoble(J, y, j), 2 * y, 0, 0, 600);
    // Cerrar con sus dos últimas fichas.
    if (puestasY == 5 && !dobleY && J.Recuento.EnMano[y][j] == 2 && J.NumFichas[j] == 2)
      p += doble ? -500 : 2000;
    // La abierta se cierra y no ha salido junto a la que queda.
    if (d.nivel > 80 && d.distintos && EsPinta(queda) && Cierre(J, y) &&
        (J.Recuento.Mesa & BitsFichas.Ficha[queda][y]) == 0)
      p += Estimado(J, d, x + y, LadoDe(J, DuenoDe(J, queda, y), j), queda + y,
                    dobleY ? 0 : LadoDe(J, DuenoDe(J, y, y), j), 2 * y, 50);
  }
  // La que queda se cierra y no ha salido junto a la abierta.
  if (cierraLaQueda)
    p += Estimado(J, d, x + y, LadoDe(J, DuenoDe(J, y, queda), j), y + queda,
                  DoblePuestoDe(J, queda) ? 0 : LadoDe(J, DuenoDe(J, queda, queda), j),
                  2 * queda, 50);
  return p;
}

// Casi siempre no cuenta ninguna: se mira antes de entrar en la cuenta, que
// guarda registros.
template <class P>
[[gnu::noinline]] int PuntuaRara(const P& J, const Tapada& t, int y, const Decision& d) {
  const bool cierraLaQueda =
      t.cierraQueda && (J.Recuento.Mesa & BitsFichas.Ficha[t.queda][y]) == 0;
  if (!(d.salidaPropia && t.x != y) && J.Recuento.Puestas[y] < 5 && !cierraLaQueda) return 0;
  return CuentaRaras(J, t, y, d, cierraLaQueda);
}

// Puntuación de la candidata que tapa t.x y abre y.
template <class P>
int Puntua(const P& J, const Tapada& t, int y, const Decision& d) {
  return PuntuaComun(J, t, y, d) + PuntuaRara(J, t, y, d);
}

struct Candidata {
  int Tapado;
  int Abierto;
};

// La salida: la primera jugada de la mano.
template <class P>
[[gnu::noinline]] Resultado EligeSalida(const P& J, int j) {
  Resultado r;
  const std::uint32_t mano = J.Recuento.Mano[j];
  auto tiene = [mano](int a, int b) { return ((mano >> NumeroFicha(a, b)) & 1u) != 0; };
  if (SaleObligadoConSeisDoble(J.NumMano, J.PrimeraMano, J.TurnoSalida, tiene(6, 6))) {
    r.A = r.B = 6;
    r.Lado = 1;
    r.Opciones = 1;
    return r;
  }
  auto cuenta = [&J, j](int p) { return static_cast<int>(J.CuentaPalo[p][j]); };
  int dobles[7], numDobles = 0;
  for (int v = 0; v <= 6; ++v)
    if (tiene(v, v)) dobles[numDobles++] = v;

  // Ficha elegida como número de ficha; -1 ninguna.
  int elegida = -1;
  auto elige = [&](int a, int b) {
    if (elegida < 0 && EsPinta(a) && EsPinta(b) && tiene(a, b)) elegida = NumeroFicha(a, b);
  };
  if (numDobles == 1) {
    const int v = dobles[0];
    if (cuenta(v) >= 2 && cuenta(v) <= 4) {
      elige(v, v);
    } else if (cuenta(v) >= 5) {
      bool todas = true;
      for (int p = 0; p <= 6; ++p) todas = todas && cuenta(p) > 0;
      const int segunda = J.OrdenPalos[2][j];
      if (todas && cuenta(segunda) == 3) elige(v, segunda);
      elige(v, v);
    }
  } else if (numDobles == 2) {
    const int a = dobles[0], b = dobles[1];
    if (cuenta(a) > 1 || cuenta(b) > 1) elige(cuenta(a) > cuenta(b) ? a : b, cuenta(a) > cuenta(b) ? a : b);
  } else if (numDobles >= 3) {
    for (int k = numDobles - 1; k >= 0; --k)
      if (cuenta(dobles[k]) > 1) elige(dobles[k], dobles[k]);
  }
  const int mayor = J.OrdenPalos[1][j];
  for (int rango = 2; rango <= 7; ++rango) elige(mayor, J.OrdenPalos[rango][j]);
  // Siete dobles: nada de lo anterior sirve; sale el doble más alto.
  for (int v = 6; v >= 0; --v) elige(v, v);
  if (elegida < 0) {  // mano vacía: nada que jugar
    r.Lado = 0;
    return r;
  }
  // Las pintas en el orden de su hueco.
  const bool girada = GiradaEnMano(J, j, elegida);
  r.A = static_cast<Entero>(girada ? PintasFicha.Menor[elegida] : PintasFicha.Mayor[elegida]);
  r.B = static_cast<Entero>(girada ? PintasFicha.Mayor[elegida] : PintasFicha.Menor[elegida]);
  r.Lado = 1;
  r.Opciones = 99;
  r.Piensa = true;
  return r;
}

// Las candidatas en el orden de la mano: hueco a hueco, primero la pinta de
// arriba. Devuelve cuántas hay.
template <class P>
int CandidatasEnOrden(const P& J, int j, int e1, int e2, Candidata cand[15]) {
  int n = 0;
  for (int s = 1; s <= 7; ++s) {
    int a, b;
    if (!HuecoDe(J, j, s, a, b)) continue;
    // Sin saltos: la candidata se escribe siempre y solo cuenta si casa.
    cand[n] = {a, b};
    n += a == e1 || a == e2;
    cand[n] = {b, a};
    n += b != a && (b == e1 || b == e2);
  }
  return n;
}

// La mejor candidata de la mano de j, tomadas por los bits de sus fichas.
// Falso si otra empata con ella: entonces decide el orden de la mano
// (MejorEnOrden, que es la versión llana de esta).
template <class P>
bool MejorPorFichas(const P& J, int j, const Decision& d, Candidata& mejor) {
  const std::uint32_t mano = J.Recuento.Mano[j];
  int puntos = INT_MIN;
  bool empate = false;
  auto tapa = [&](const Extremo& tapado, const Extremo& otro) {
    const int x = tapado.pinta;
    std::uint32_t m = mano & BitsFichas.Pinta[x];
    if (m == 0) return;
    Tapada t;
    PreparaTapada(J, tapado, otro, d, t);
    const bool raraTapada = d.salidaPropia | t.cierraQueda;
    for (; m != 0; m &= m - 1) {
      const int f = std::countr_zero(m);
      const int y = PintasFicha.Suma[f] - x;
      // Las reglas que solo cuentan al final de la mano o en la tercera
      // jugada se suman aparte, cuando pueden contar. Pocas veces: así el
      // compilador guarda los registros solo alrededor de la llamada.
      int p = PuntuaComun(J, t, y, d);
      if (raraTapada || J.Recuento.Puestas[y] >= 5) [[unlikely]]
        p += PuntuaRara(J, t, y, d);
      // El empate solo importa si queda en el máximo: el orden no cuenta.
      const bool alcanza = p >= puntos;
      const bool gana = p > puntos;
      empate = alcanza ? p == puntos : empate;
      puntos = alcanza ? p : puntos;
      mejor.Tapado = gana ? x : mejor.Tapado;
      mejor.Abierto = gana ? y : mejor.Abierto;
    }
  };
  // Los recuentos de cada extremo se leen una vez para las dos tapadas.
  const Extremo e1 = ExtremoDe(J, d.e1, d);
  if (d.distintos) {
    const Extremo e2 = ExtremoDe(J, d.e2, d);
    tapa(e1, e2);
    tapa(e2, e1);
  } else {
    tapa(e1, e1);
  }
  return !empate;
}

// La mejor en el orden de la mano, la primera en caso de empate.
template <class P>
Candidata MejorEnOrden(const P& J, int j, const Decision& d) {
  Candidata orden[15];
  const int n = CandidatasEnOrden(J, j, d.e1, d.e2, orden);
  int elegida = 0, mejor = 0;
  for (int k = 0; k < n; ++k) {
    Tapada t;
    PreparaTapada(J, orden[k].Tapado, d, t);
    const int p = Puntua(J, t, orden[k].Abierto, d);
    if (k == 0 || p > mejor) {
      mejor = p;
      elegida = k;
    }
  }
  return orden[elegida];
}

// Una jugada después de la salida. Dentro de quien la llama, que así escribe
// lo elegido sin pasar por la pila.
template <class P>
[[gnu::always_inline]] inline Resultado EligeSeguida(const P& J, int j) {
  Resultado r;
  const int e1 = J.Extremos[1], e2 = J.Extremos[2];
  if (!EsPinta(e1) || !EsPinta(e2)) return r;  // pasa
  // Una candidata por ficha y extremo que casa: un doble del extremo, una;
  // la ficha e1-e2, dos.
  int n = J.Recuento.EnMano[e1][j] + (e1 != e2 ? J.Recuento.EnMano[e2][j] : 0);
  Candidata elegida{};
  if (n == 1) {
    const int f = std::countr_zero(J.Recuento.Mano[j] & (BitsFichas.Pinta[e1] | BitsFichas.Pinta[e2]));
    const int a = PintasFicha.Mayor[f], b = PintasFicha.Menor[f];
    elegida = (a == e1 || a == e2) ? Candidata{a, b} : Candidata{b, a};
  } else if ((n > 2) | (J.NumFichas[j] != 1)) {
    if (n > 1) {
      r.Piensa = true;
      r.ConEleccion = true;
      Decision d;
      PreparaDecision(J, j, d);
      if (!MejorPorFichas(J, j, d, elegida)) elegida = MejorEnOrden(J, j, d);
    }
  } else if (n == 2) {
    // La última ficha cabe en los dos extremos: va por su primera pinta.
    Candidata orden[15];
    CandidatasEnOrden(J, j, e1, e2, orden);
    elegida = orden[0];
    n = 1;
  }
  r.Opciones = static_cast<Entero>(n);
  if (n == 0) return r;  // pasa
  r.A = static_cast<Entero>(elegida.Tapado);
  r.B = static_cast<Entero>(elegida.Abierto);
  r.Lado = r.A == e2 ? 2 : 1;
  return r;
}

// La jugada de j (el que mueve) a su Nivel.
template <class P>
[[gnu::always_inline]] inline Resultado Elige(const P& J, int j) {
  return J.NumJugada == 1 ? EligeSalida(J, j) : EligeSeguida(J, j);
}

// Puntuación que Elige daría a la candidata (tapado, abierto) de j.
template <class P>
int PuntuaCandidata(const P& J, int j, int tapado, int abierto) {
  Decision d;
  PreparaDecision(J, j, d);
  Tapada t;
  PreparaTapada(J, tapado, d, t);
  return Puntua(J, t, abierto, d);
}

}  // namespace eleccion
