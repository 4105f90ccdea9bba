#include "ia/eleccion.h"

#include <bit>
#include <climits>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/presentacion.h"
#include "reglas/jugadas.h"

namespace ia {
bool DoblePuesto = false;
Entero ParejaDoble = 0;
Entero EnMano[5] = {};
Entero PaloVisto[7] = {};
bool FichaYaPuesta = false;
}  // namespace ia

namespace {

// Pintas de cada número de ficha, la mayor primero, y su suma (de la que
// sale la otra pinta de una ficha que lleva una dada).
struct Pintas {
  signed char Mayor[28], Menor[28], Suma[28];
  constexpr Pintas() : Mayor(), Menor(), Suma() {
    for (int a = 0; a <= 6; ++a)
      for (int b = 0; b <= a; ++b) {
        Mayor[a * (a + 1) / 2 + b] = static_cast<signed char>(a);
        Menor[a * (a + 1) / 2 + b] = static_cast<signed char>(b);
        Suma[a * (a + 1) / 2 + b] = static_cast<signed char>(a + b);
      }
  }
};
constexpr Pintas PintasFicha;

// p·(p+3) siempre es par: el desplazamiento da lo mismo que dividir y no
// pide corregir el signo.
constexpr int NumeroDoble(int p) { return (p * (p + 3)) >> 1; }

// Bits de las fichas que llevan cada pinta.
struct Bits {
  std::uint32_t Pinta[7], Ficha[7][8];  // filas de 8: el índice sale con un desplazamiento
  constexpr Bits() : Pinta(), Ficha() {
    for (int a = 0; a <= 6; ++a)
      for (int b = 0; b <= 6; ++b) {
        Ficha[a][b] = 1u << NumeroFicha(a, b);
        Pinta[a] |= Ficha[a][b];
      }
  }
};
constexpr Bits BitsFichas;

bool EnMesa(int t) { return (Juego.Recuento.Mesa >> t) & 1u; }
bool DoblePuestoDe(int p) { return EnMesa(NumeroDoble(p)); }

// Cierre de una pinta: ya no queda ninguna por poner fuera de la que se juega.
bool Cierre(int p) { return Juego.Recuento.Puestas[p] == 5 + DoblePuestoDe(p); }

// Lo que suman las filas fijas de una tapada a la candidata que no es doble y
// a su doble.
struct FilasTapada {
  int Ficha = 0, Doble = 0;
};

// Lo que se calcula una vez por decisión: los papeles de cada jugador y lo que
// miran las filas que dependen de la jugada, de la salida o de las últimas fichas.
struct Decision {
  int j, companero, nivel, banda, siguiente;
  // Los pesos de la memoria por jugador (1 a 4), 16 bits cada uno: el peso
  // de una pinta es un producto escalar con su fila de SaberPalo.
  std::uint64_t pesos;
  int abre[8];  // filas 1, 18, 22 y 23, que solo miran la pinta abierta (7: nada)
  int e1, e2;
  bool distintos;
  bool jugada3;      // filas 9-11
  bool raras;        // filas 10 y 11 (jugada 3 a nivel alto)
  const FilasTapada (*filas)[8];  // las de la tapada de este tramo y jugada
  int dobleFijo;     // filas 4 y 9 de un doble
  bool salidorSeis;  // fila 12, salvo la pinta que se abre
  int salidaA, salidaB;
};

// Filas 5, 6, 8 y 14 a 17, que solo miran cuántas fichas de la pinta tapada
// hay en la mesa (n) y en la mano de J (m), por tramos de nivel (hasta 40,
// 60, 70, 80 y más) y según sea la segunda jugada (fila 8) o no.
struct Tablas {
  FilasTapada Filas[5][2][8][8];
  constexpr Tablas() : Filas() {
    constexpr int Nivel[5] = {40, 60, 70, 80, 100};
    for (int b = 0; b < 5; ++b)
      for (int segunda = 0; segunda <= 1; ++segunda)
        for (int n = 0; n < 8; ++n)
          for (int m = 0; m < 8; ++m) Pon(Filas[b][segunda][n][m], Nivel[b], segunda, n, m);
  }
  static constexpr void Pon(FilasTapada& f, int nivel, int segunda, int n, int m) {
    if (segunda && m == 1) {                                    // 8
      f.Ficha -= 15;
      f.Doble -= 15;
    }
    if (nivel <= 40) return;
    if (n == 3) f.Doble += 20;                                  // 5
    if (n == 5 && m == 1) f.Doble += 90;                        // 6
    if (nivel > 60 && n == 5 && m == 1) f.Doble += 90;          // 14
    if (nivel > 80 && n == 4 && m == 2) f.Doble += 600;         // 15
    if (nivel > 70 && n == 4 && m == 3) f.Doble += 600;         // 16
    if (n == 5 && m == 2) {                                     // 17
      f.Ficha -= 700;
      f.Doble -= 200;
    }
  }
};
constexpr Tablas TablaTapada;

// Pesos de la memoria según los papeles: 6 al corredor (J, o su compañero si
// le quedan menos fichas), 2 a su apoyo, -2 al rival que más corre y -1 al
// otro, en 16 bits por jugador. Las parejas son 1-3 y 2-4.
struct Pesos {
  std::uint64_t P[5][5][2][2] = {};  // (J, el siguiente, corre el compañero, corre el otro rival)
  constexpr Pesos() {
    auto companero = [](int x) { return ((x + 1) & 3) + 1; };
    auto peso = [](int jugador, int w) {
      return static_cast<std::uint64_t>(static_cast<std::uint16_t>(w)) << (16 * (jugador - 1));
    };
    for (int j = 1; j <= 4; ++j)
      for (int s = 1; s <= 4; ++s)
        for (int corre = 0; corre <= 1; ++corre)
          for (int cambia = 0; cambia <= 1; ++cambia) {
            const int corredor = corre ? companero(j) : j;
            const int rival1 = cambia ? companero(s) : s;
            // El siguiente es de la otra pareja: cada jugador lleva un solo
            // peso y las sumas no pasan de un carril a otro.
            P[j][s][corre][cambia] = peso(corredor, 6) + peso(companero(corredor), 2) +
                                     peso(rival1, -2) + peso(companero(rival1), -1);
          }
  }
};
constexpr Pesos TablaPesos;

// Tramo de nivel de las tablas.
constexpr int BandaDe(int nivel) { return (nivel > 40) + (nivel > 60) + (nivel > 70) + (nivel > 80); }
struct Bandas {
  signed char De[101];
  constexpr Bandas() : De() {
    for (int n = 0; n <= 100; ++n) De[n] = static_cast<signed char>(BandaDe(n));
  }
};
constexpr Bandas BandasNivel;
// Con una tabla para los niveles de 0 a 100, los únicos que da el fichero.
int BandaRapida(int nivel) {
  return static_cast<unsigned>(nivel) <= 100u ? BandasNivel.De[nivel] : BandaDe(nivel);
}

// Lo que solo depende de la pinta tapada, que es uno de los extremos.
struct Tapada {
  int x, queda;
  int fijo[2];       // filas de la tapada para una ficha que no es doble y para su doble
  int abreQueda;     // filas 12 y 13 de la candidata que abre la que queda
  bool cierraQueda;  // fila 24 salvo lo que se ha visto junto a la abierta
};

// Pintas de la única ficha sin poner de un jugador (9, 9 si no tiene).
void UltimaFicha(int jugador, int& a, int& b) {
  const std::uint32_t m = Juego.Recuento.Mano[jugador];
  if (m == 0) {
    a = b = SinPinta;
    return;
  }
  const int t = std::countr_zero(m);
  a = PintasFicha.Mayor[t];
  b = PintasFicha.Menor[t];
}

int DuenoDe(int a, int b) {
  return EsPinta(a) && EsPinta(b) ? Juego.Recuento.Dueno[NumeroFicha(a, b)] : 0;
}

// 1 para J y su compañero; 2 para los otros y para "nadie" (0).
int LadoDe(int jugador, int j) {
  return 2 - ((jugador != 0) & ((jugador == j) | (jugador == Juego.Companero[j])));
}

// Puntos sin poner de cada lado.
void SumaLados(int j, float& s1, float& s2) {
  int s[3] = {};
  for (int i = 1; i <= 4; ++i) s[LadoDe(i, j)] += Juego.Recuento.Puntos[i];
  s1 = static_cast<float>(s[1]);
  s2 = static_cast<float>(s[2]);
}

const Jugada& Salida() { return Juego.Jugadas.size() > 1 ? Juego.Jugadas[1] : Juego.Jugadas[0]; }

void PreparaDecision(int j, Decision& d) {
  const RegistroJuego& J = Juego;
  d.j = j;
  const int nivel = d.nivel = J.Nivel[j];
  d.banda = BandaRapida(nivel);
  const int comp = d.companero = J.Companero[j];
  const int corre = J.NumFichas[comp] < J.NumFichas[j];
  const int siguiente = d.siguiente = JugadorTras(j, J.Sentido);
  const int otro = J.Companero[siguiente];
  const int cambia = (J.NumFichas[otro] < J.NumFichas[siguiente]) & (nivel > 20);
  d.pesos = TablaPesos.P[j][siguiente][corre][cambia];
  // 1: 12 menos el rango de la pinta en OrdenPalos (7 si no está).
  static constexpr int SinRango[8] = {5, 5, 5, 5, 5, 5, 5, 5};
  std::memcpy(d.abre, SinRango, sizeof d.abre);
  for (int k = 7; k >= 1; --k) {
    const int q = J.OrdenPalos[k][j];
    d.abre[EsPinta(q) ? q : 7] = 12 - k;
  }
  if (nivel > 95 && J.NumFichas[siguiente] == 1) {  // 18
    int a, b;
    UltimaFicha(siguiente, a, b);
    if (EsPinta(a)) d.abre[a] -= 160;
    if (EsPinta(b)) d.abre[b] -= 160;
  }
  if (nivel > 95 && J.NumFichas[comp] == 1) {  // 22, 23
    int p1, p2;
    UltimaFicha(comp, p1, p2);
    for (int q : {p1, p2}) {
      if (!EsPinta(q)) continue;
      d.abre[q] += 40;
      if (J.Recuento.Puestas[q] > 3 && p1 != p2) d.abre[q] += 160;
      for (int y = 0; y <= 6; ++y) {
        const int f = NumeroFicha(y, q);
        if (J.Recuento.Dueno[f] == siguiente && !EnMesa(f)) d.abre[y] += 20;
      }
    }
  }
  d.e1 = J.Extremos[1];
  d.e2 = J.Extremos[2];
  d.distintos = d.e1 != d.e2;
  d.filas = TablaTapada.Filas[d.banda][J.NumJugada == 2];
  d.jugada3 = d.raras = d.salidorSeis = false;
  d.salidaA = d.salidaB = SinPinta;
  d.dobleFijo = 15;
  // Lo que mira la salida solo cuenta en la tercera jugada o para el
  // salidor con seis fichas.
  if (J.NumJugada == 3 || (J.NumFichas[j] == 6 && j == J.Salidor)) {
    const bool fueraDePrimera = !(J.NumMano == 1 && J.PrimeraMano == 1);
    d.jugada3 = J.NumJugada == 3 && fueraDePrimera;
    d.raras = d.jugada3 & (nivel > 80);
    d.salidorSeis = (J.NumFichas[j] == 6) & (j == J.Salidor) & (nivel > 60) & fueraDePrimera;
    if (d.jugada3 || d.salidorSeis) {
      d.salidaA = Salida().FichaA;
      d.salidaB = Salida().FichaB;
      d.salidorSeis = d.salidorSeis && d.salidaA != d.salidaB;
    }
    d.dobleFijo = 15 - 35 * (d.jugada3 & (d.salidaA == d.salidaB) & (nivel > 60));
  }
}

// Peso de la memoria sobre una pinta: a favor del corredor y del apoyo, en
// contra de los rivales.
int Peso(int q, const Decision& d) {
  const Entero* s = Juego.SaberPalo[q];
#if defined(__SSE2__)
  // Una sola multiplicación de las cuatro columnas: deja libres en el bucle
  // los registros que pedían los cuatro papeles.
  const __m128i fila = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 1));
  const __m128i p = _mm_madd_epi16(fila, _mm_cvtsi64_si128(static_cast<long long>(d.pesos)));
  return _mm_cvtsi128_si32(_mm_add_epi32(p, _mm_shuffle_epi32(p, 1)));
#else
  int p = 0;
  for (int i = 1; i <= 4; ++i) p += static_cast<std::int16_t>(d.pesos >> (16 * (i - 1))) * s[i];
  return p;
#endif
}

// Lado que tiene el doble de una pinta sin poner; 0 si está en la mesa o no
// es de nadie.
int ParejaDoble(int q, int j) {
  const int t = NumeroDoble(q);
  const int dueno = Juego.Recuento.Dueno[t];
  return ((dueno != 0) & !EnMesa(t)) * LadoDe(dueno, j);
}

// Con un estimado, el cambio es favorable cuando los puntos propios quedan
// por debajo de los contrarios más el margen del nivel. Las sumas se quitan
// del lado propio (la candidata) y de los lados dados (0 es ninguno). Dentro
// de las filas raras, que así no pasan siete argumentos por la pila.
[[gnu::always_inline]] inline int Estimado(const Decision& d, int candidata, int ladoA, int puntosA,
                                           int ladoB, int puntosB, int cambio) {
  // Con enteros y sin tabla de lados: las sumas son pequeñas y la cuenta en
  // coma flotante da lo mismo. Un lado cuenta con signo: + el propio, - el otro.
  const Entero* puntos = Juego.Recuento.Puntos;
  const int j = d.j, c = d.companero;
  const int propio = (j >= 1 && j <= 4 ? puntos[j] : 0) +
                     (c >= 1 && c <= 4 && c != j ? puntos[c] : 0);
  const int total = puntos[1] + puntos[2] + puntos[3] + puntos[4];
  const int diferencia = 2 * propio - total - candidata -
                         ((ladoA == 1) - (ladoA == 2)) * puntosA -
                         ((ladoB == 1) - (ladoB == 2)) * puntosB;
  // 3 a nivel 100, 13 a 50, 23 a 0: 3 + (100 - nivel) / 5 al entero más cercano.
  const int resto = 100 - d.nivel;
  const int margen = 3 + (resto >= 0 ? (resto + 2) / 5 : (resto - 2) / 5);
  return diferencia < margen ? cambio : -cambio;
}

// Las filas que solo miran la pinta tapada x, para una ficha que no es
// doble y para el doble de x.
// Recuentos de un extremo: sirven a su tapada y a la del otro extremo.
struct Extremo {
  int pinta, puestas, mano;
};

Extremo ExtremoDe(int p, const Decision& d) {
  if (!EsPinta(p)) return {p, 0, 0};
  return {p, Juego.Recuento.Puestas[p], Juego.Recuento.EnMano[p][d.j]};
}

[[gnu::always_inline]] inline void PreparaTapada(const Extremo& tapado, const Extremo& otro,
                                                 const Decision& d, Tapada& t) {
  const int x = tapado.pinta;
  t.x = x;
  t.queda = otro.pinta;
  const int n = tapado.puestas;
  const int m = tapado.mano;
  const FilasTapada& f = d.filas[n][m];
  t.fijo[0] = f.Ficha - Peso(x, d);                                   // 2, 8, 17
  t.fijo[1] = f.Doble + d.dobleFijo;                                  // 4-6, 8, 9, 14-17
  // 20: tapar una pinta ya cerrada (un doble de x en la mano no la cierra);
  // según el lado que tenga el doble sin poner: nadie, J, los otros. Solo
  // con cinco o más puestas, al final de la mano.
  if (n >= 5 && d.banda > 0) {
    static constexpr int Cerrada[3] = {0, -400, 70};
    const bool dobleX = DoblePuestoDe(x);
    if (n == 6 && dobleX)
      t.fijo[0] -= 400;
    else if (n == 5 && !dobleX)
      t.fijo[0] += Cerrada[ParejaDoble(x, d.j)];
  }
  t.cierraQueda = false;
  t.abreQueda = 0;
  if (d.distintos && EsPinta(t.queda)) {
    const int q = t.queda;
    t.cierraQueda = d.nivel > 80 && Cierre(q);
    // Abrir la que queda es jugar la ficha de los dos extremos: sus
    // recuentos son los de la que queda.
    t.abreQueda = 40 * ((otro.puestas > 2) & (otro.mano > 1));        // 13
    if (d.salidorSeis && (q == d.salidaA || q == d.salidaB)) t.abreQueda += 20;  // 12
  }
}

void PreparaTapada(int x, const Decision& d, Tapada& t) {
  const int queda = (x == d.e1) ? d.e2 : d.e1;  // con extremos iguales, e1
  PreparaTapada(ExtremoDe(x, d), ExtremoDe(queda, d), d, t);
}

// Las filas que siempre cuentan en la candidata que tapa t.x y abre y.
[[gnu::always_inline]] inline int PuntuaComun(const Tapada& t, int y, const Decision& d) {
  // Con un doble, y es x: el peso y los recuentos de y son los de x.
  const int manoY = Juego.Recuento.EnMano[y][d.j];
  return Peso(y, d) + t.fijo[t.x == y] + d.abre[y]                    // 1-6, 8, 9, 14-18, 22, 23
         - 10 * (manoY == 1)                                          // 7
         + (y == t.queda) * t.abreQueda;                              // 12, 13
}

// Las filas que solo cuentan a veces: la tercera jugada a nivel alto, la
// pinta abierta con cinco o más puestas y la que queda cerrada. Aparte, que
// en el bucle de las candidatas deje libres los registros del camino común.
// Con fila24: la que queda se cierra y la abierta no ha salido junto a ella.
[[gnu::noinline]] int CuentaRaras(const Tapada& t, int y, const Decision& d, bool fila24) {
  const RegistroJuego& J = Juego;
  const int x = t.x, j = d.j, queda = t.queda;
  const bool doble = x == y;
  const int puestasY = J.Recuento.Puestas[y];
  int p = 0;
  if (d.raras && !doble) {
    if (DuenoDe(y, d.salidaA) == j && x != d.salidaA) p -= 15;        // 10
    if (d.salidaA != d.salidaB && DuenoDe(y, d.salidaB) == j && x != d.salidaB)
      p -= 15;                                                        // 11
  }
  if (puestasY >= 5) {
    const bool dobleY = DoblePuestoDe(y);
    // 19: cerrar la pinta que se abre
    if ((puestasY == 6 && dobleY) || (puestasY == 5 && !dobleY && !doble))
      p += Estimado(d, x + y, dobleY ? 0 : ParejaDoble(y, j), 2 * y, 0, 0, 600);
    if (puestasY == 5 && !dobleY && J.Recuento.EnMano[y][j] == 2 && J.NumFichas[j] == 2)  // 21
      p += doble ? -500 : 2000;
    // 25: la abierta se cierra y no ha salido junto a la que queda
    if (d.nivel > 80 && d.distintos && EsPinta(queda) && Cierre(y) &&
        (J.Recuento.Mesa & BitsFichas.Ficha[queda][y]) == 0)
      p += Estimado(d, x + y, LadoDe(DuenoDe(queda, y), j), queda + y,
                    dobleY ? 0 : LadoDe(DuenoDe(y, y), j), 2 * y, 50);
  }
  if (fila24)                                                         // 24
    p += Estimado(d, x + y, LadoDe(DuenoDe(y, queda), j), y + queda,
                  DoblePuestoDe(queda) ? 0 : LadoDe(DuenoDe(queda, queda), j), 2 * queda, 50);
  return p;
}

// Casi siempre no cuenta ninguna: se mira antes de entrar en la cuenta, que
// guarda registros.
[[gnu::noinline]] int PuntuaRara(const Tapada& t, int y, const Decision& d) {
  const bool fila24 = t.cierraQueda && (Juego.Recuento.Mesa & BitsFichas.Ficha[t.queda][y]) == 0;
  if (!(d.raras && t.x != y) && Juego.Recuento.Puestas[y] < 5 && !fila24) return 0;
  return CuentaRaras(t, y, d, fila24);
}

// Puntuación de la candidata que tapa t.x y abre y.
int Puntua(const Tapada& t, int y, const Decision& d) {
  return PuntuaComun(t, y, d) + PuntuaRara(t, y, d);
}

struct Candidata {
  int Tapado;
  int Abierto;
};

void AnimaSiHaceFalta() {
  if (!Juego.PeticionTutor && !Juego.JugadaManual) Pres->RecorreMano();
}

void EligeSalida(int j) {
  const std::uint32_t mano = Juego.Recuento.Mano[j];
  auto tiene = [mano](int a, int b) { return ((mano >> NumeroFicha(a, b)) & 1u) != 0; };
  if (SaleConSeisDoble(j)) {
    Juego.JugadaA = Juego.JugadaB = 6;
    Juego.JugadaLado = 1;
    Juego.NumOpciones = 1;
    return;
  }
  auto cuenta = [j](int p) { return static_cast<int>(Juego.CuentaPalo[p][j]); };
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
      const int segunda = Juego.OrdenPalos[2][j];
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
  const int mayor = Juego.OrdenPalos[1][j];
  for (int rango = 2; rango <= 7; ++rango) elige(mayor, Juego.OrdenPalos[rango][j]);
  // Siete dobles: nada de lo anterior sirve; sale el doble más alto.
  for (int v = 6; v >= 0; --v) elige(v, v);
  if (elegida < 0) return;  // mano vacía: nada que jugar

  // Las pintas en el orden de su hueco.
  const int a = PintasFicha.Mayor[elegida], b = PintasFicha.Menor[elegida];
  Juego.JugadaA = static_cast<Entero>(a);
  Juego.JugadaB = static_cast<Entero>(b);
  for (int s = 1; s <= 7; ++s)
    if (Juego.Fichas[1][s][j] == b && Juego.Fichas[2][s][j] == a) {
      Juego.JugadaA = static_cast<Entero>(b);
      Juego.JugadaB = static_cast<Entero>(a);
    }
  Juego.JugadaLado = 1;
  Juego.NumOpciones = 99;
  AnimaSiHaceFalta();
}

// Las candidatas en el orden de la mano: hueco a hueco, primero la pinta de
// arriba. Devuelve cuántas hay.
int CandidatasEnOrden(int j, int e1, int e2, Candidata cand[15]) {
  int n = 0;
  for (int s = 1; s <= 7; ++s) {
    if (Juego.Fichas[3][s][j] != 0) continue;
    const int a = Juego.Fichas[1][s][j], b = Juego.Fichas[2][s][j];
    if (!EsPinta(a) || !EsPinta(b)) continue;
    // Sin saltos: la candidata se escribe siempre y solo cuenta si casa.
    cand[n] = {a, b};
    n += a == e1 || a == e2;
    cand[n] = {b, a};
    n += b != a && (b == e1 || b == e2);
  }
  return n;
}

// La mejor candidata de la mano de j, tomadas por los bits de sus fichas.
// Falso si otra empata con ella: entonces decide el orden de la mano.
bool MejorPorFichas(int j, const Decision& d, Candidata& mejor) {
  const std::uint32_t mano = Juego.Recuento.Mano[j];
  int puntos = INT_MIN;
  bool empate = false;
  auto tapa = [&](const Extremo& tapado, const Extremo& otro) {
    const int x = tapado.pinta;
    std::uint32_t m = mano & BitsFichas.Pinta[x];
    if (m == 0) return;
    Tapada t;
    PreparaTapada(tapado, otro, d, t);
    const bool raraTapada = d.raras | t.cierraQueda;
    for (; m != 0; m &= m - 1) {
      const int f = std::countr_zero(m);
      const int y = PintasFicha.Suma[f] - x;
      // Las filas que solo cuentan al final de la mano o en la tercera
      // jugada se suman aparte, cuando pueden contar. Pocas veces: así el
      // compilador guarda los registros solo alrededor de la llamada.
      int p = PuntuaComun(t, y, d);
      if (raraTapada || Juego.Recuento.Puestas[y] >= 5) [[unlikely]]
        p += PuntuaRara(t, y, d);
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
  const Extremo e1 = ExtremoDe(d.e1, d);
  if (d.distintos) {
    const Extremo e2 = ExtremoDe(d.e2, d);
    tapa(e1, e2);
    tapa(e2, e1);
  } else {
    tapa(e1, e1);
  }
  return !empate;
}

// La mejor en el orden de la mano, la primera en caso de empate.
Candidata MejorEnOrden(int j, const Decision& d) {
  Candidata orden[15];
  const int n = CandidatasEnOrden(j, d.e1, d.e2, orden);
  int elegida = 0, mejor = 0;
  for (int k = 0; k < n; ++k) {
    Tapada t;
    PreparaTapada(orden[k].Tapado, d, t);
    const int p = Puntua(t, orden[k].Abierto, d);
    if (k == 0 || p > mejor) {
      mejor = p;
      elegida = k;
    }
  }
  return orden[elegida];
}

void EligeSeguida(int j) {
  const RegistroJuego& J = Juego;
  const int e1 = J.Extremos[1], e2 = J.Extremos[2];
  if (!EsPinta(e1) || !EsPinta(e2)) {
    Juego.JugadaLado = SinPinta;
    return;
  }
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
      AnimaSiHaceFalta();
      Juego.ConEleccion = true;
      Decision d;
      PreparaDecision(j, d);
      // Lo que sigue cuenta con dos pintas en los extremos; la animación
      // atiende eventos, así que se vuelven a mirar.
      if (!EsPinta(d.e1) || !EsPinta(d.e2)) {
        Juego.JugadaLado = SinPinta;
        return;
      }
      if (!MejorPorFichas(j, d, elegida)) elegida = MejorEnOrden(j, d);
    }
  } else if (n == 2) {
    // La última ficha cabe en los dos extremos: va por su primera pinta.
    Candidata orden[15];
    CandidatasEnOrden(j, e1, e2, orden);
    elegida = orden[0];
    n = 1;
  }
  Juego.NumOpciones = static_cast<Entero>(n);
  if (n == 0) {
    Juego.JugadaLado = SinPinta;
    return;
  }
  Juego.JugadaA = static_cast<Entero>(elegida.Tapado);
  Juego.JugadaB = static_cast<Entero>(elegida.Abierto);
  Juego.JugadaLado = Juego.JugadaA == e2 ? 2 : 1;
}

}  // namespace

void EligeJugada() {
  const int j = Juego.JugadorActual;
  Juego.NumOpciones = 0;
  Juego.ConEleccion = false;
  if (j < 1 || j > 4) return;
  // En memoria y no en un registro, que hacen falta en el bucle de las candidatas.
  const volatile Entero nivelGuardado = Juego.Nivel[j];
  if (Juego.PeticionTutor) Juego.Nivel[j] = 100;
  if (Juego.NumJugada == 1)
    EligeSalida(j);
  else
    EligeSeguida(j);
  Juego.Nivel[j] = nivelGuardado;
}

void AnalizaPalo(int p) {
  if (!EsPinta(p)) return;
  const RegistroJuego& J = Juego;
  const int j = J.JugadorActual;
  Juego.PuestasPalo = J.Recuento.Puestas[p];
  SumaLados(j, Juego.SumaPuntos[1], Juego.SumaPuntos[2]);
  ia::DoblePuesto = DoblePuestoDe(p);
  const int pareja = ParejaDoble(p, j);
  if (pareja != 0) ia::ParejaDoble = static_cast<Entero>(pareja);
  for (int i = 1; i <= 4; ++i) ia::EnMano[i] = J.Recuento.EnMano[p][i];
  for (int q = 0; q <= 6; ++q) ia::PaloVisto[q] = EnMesa(NumeroFicha(p, q));
}

int BuscaDueno(int a, int b) {
  const int dueno = DuenoDe(a, b);
  ia::FichaYaPuesta = dueno != 0 && EnMesa(NumeroFicha(a, b));
  return dueno;
}

int LadoDueno(int a, int b) { return LadoDe(BuscaDueno(a, b), Juego.JugadorActual); }

int PuntuaCandidata(int tapado, int abierto) {
  Decision d;
  PreparaDecision(Juego.JugadorActual, d);
  Tapada t;
  PreparaTapada(tapado, d, t);
  return Puntua(t, abierto, d);
}
