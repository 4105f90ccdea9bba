#include "ia/eleccion.h"

#include <cmath>

#include "core/presentacion.h"

namespace ia {
bool DoblePuesto = false;
Entero ParejaDoble = 0;
Entero EnMano[5] = {};
Entero PaloVisto[7] = {};
bool FichaYaPuesta = false;
}  // namespace ia

namespace {

// Lo que AnalizaPalo sabría de cada pinta. Se calcula de una pasada para
// las siete, porque la puntuación lo consulta muchas veces por candidata y
// la posición no cambia durante la elección.
struct Recuento {
  int Puestas[7];
  bool Doble[7];
  int Pareja[7];  // 0 cuando el doble está en la mesa
  int EnMano[7][5];
  unsigned Visto[7];  // bit q: q aparece junto a la pinta en la mesa
  float Suma[3];
};

void Cuenta(int jugador, Recuento& r) {
  r = Recuento{};
  const int companero = Juego.Companero[jugador];
  for (int i = 1; i <= 4; ++i) {
    const int lado = (i == jugador || i == companero) ? 1 : 2;
    for (int s = 1; s <= 7; ++s) {
      const int a = Juego.Fichas[1][s][i];
      const int b = Juego.Fichas[2][s][i];
      if (a < 0 || a > 6 || b < 0 || b > 6) continue;  // hueco vacío
      if (Juego.Fichas[3][s][i] != 0) {
        ++r.Puestas[a];
        if (a == b) {
          r.Doble[a] = true;
          r.Visto[a] |= 1u << a;
        } else {
          ++r.Puestas[b];
          r.Visto[a] |= 1u << b;
          r.Visto[b] |= 1u << a;
        }
      } else {
        ++r.EnMano[a][i];
        if (a == b)
          r.Pareja[a] = lado;
        else
          ++r.EnMano[b][i];
        r.Suma[lado] += static_cast<float>(a + b);
      }
    }
  }
}

bool Cierre(const Recuento& r, int p) {
  return (r.Puestas[p] == 6 && r.Doble[p]) || (r.Puestas[p] == 5 && !r.Doble[p]);
}

// Pinta de la única ficha que le queda a un jugador con una sola.
void UltimaFicha(int jugador, int& a, int& b) {
  a = b = SinPinta;
  for (int s = 1; s <= 7; ++s)
    if (Juego.Fichas[3][s][jugador] == 0 && Juego.Fichas[1][s][jugador] != SinPinta) {
      a = Juego.Fichas[1][s][jugador];
      b = Juego.Fichas[2][s][jugador];
      return;
    }
}

// Lado 1 o 2 de un jugador respecto de J: el suyo o el contrario.
int LadoDe(int jugador, int j) {
  return (jugador == j || jugador == Juego.Companero[j]) ? 1 : 2;
}

// Con un estimado, el cambio es favorable cuando los puntos propios quedan
// por debajo de los contrarios más el margen del nivel.
int Estimado(float s1, float s2, int margen, int cambio) {
  return (s1 < s2 + static_cast<float>(margen)) ? cambio : -cambio;
}

struct Candidata {
  int Tapado;
  int Abierto;
};

int Puntua(const Candidata& c, const Recuento& r, int j, int nivel,
           const int rango[7]) {
  const int x = c.Tapado, y = c.Abierto;
  const bool doble = x == y;
  const int e1 = Juego.Extremos[1], e2 = Juego.Extremos[2];
  const bool distintos = e1 != e2;
  const int queda = !distintos ? e1 : (x == e1 ? e2 : e1);
  const int comp = Juego.Companero[j];
  const int corredor = Juego.NumFichas[comp] < Juego.NumFichas[j] ? comp : j;
  const int apoyo = Juego.Companero[corredor];
  const int siguiente = JugadorTras(j, Juego.Sentido);
  int rival1 = siguiente, rival2 = Juego.Companero[siguiente];
  if (Juego.NumFichas[rival2] < Juego.NumFichas[rival1] && nivel > 20) {
    rival1 = rival2;
    rival2 = siguiente;
  }
  const int margen = 3 + static_cast<int>(std::lround((100 - nivel) / 5.0));
  auto S = [](int p, int q) { return static_cast<int>(Juego.SaberPalo[p][q]); };
  const int numJugada = Juego.NumJugada;
  const Jugada& salida = Juego.Jugadas.size() > 1 ? Juego.Jugadas[1] : Juego.Jugadas[0];
  const bool salidaDoble = salida.FichaA == salida.FichaB;

  int p = 12 - rango[y];                                              // 1
  if (!doble)                                                         // 2
    p += -6 * S(x, corredor) - 2 * S(x, apoyo) + 2 * S(x, rival1) + S(x, rival2);
  p += 6 * S(y, corredor) + 2 * S(y, apoyo) - 2 * S(y, rival1) - S(y, rival2);  // 3
  if (doble) {
    p += 15;                                                          // 4
    if (nivel > 40 && r.Puestas[x] == 3) p += 20;                     // 5
    if (nivel > 40 && r.Puestas[x] == 5 && r.EnMano[x][j] == 1) p += 90;  // 6
  }
  if (r.EnMano[y][j] == 1) p -= 10;                                   // 7
  if (numJugada == 2 && r.EnMano[x][j] == 1) p -= 15;                 // 8
  if (!(Juego.NumMano == 1 && Juego.PrimeraMano == 1)) {
    if (doble && numJugada == 3 && salidaDoble && nivel > 60) p -= 35;  // 9
    if (!doble && numJugada == 3 && nivel > 80) {
      if (BuscaDueno(y, salida.FichaA) == j && x != salida.FichaA) p -= 15;  // 10
      if (!salidaDoble && BuscaDueno(y, salida.FichaB) == j && x != salida.FichaB)
        p -= 15;                                                      // 11
    }
    if (!doble && nivel > 60 && j == Juego.Salidor && Juego.NumFichas[j] == 6 &&
        !salidaDoble && (queda == salida.FichaA || queda == salida.FichaB) &&
        y == queda)
      p += 20;                                                        // 12
  }
  if (distintos && r.Puestas[y] > 2 && queda == y && r.EnMano[y][j] > 1)
    p += 40;                                                          // 13
  if (doble) {
    if (nivel > 60 && r.Puestas[x] == 5 && r.EnMano[x][j] == 1) p += 90;   // 14
    if (nivel > 80 && r.Puestas[x] == 4 && r.EnMano[x][j] == 2) p += 600;  // 15
    if (nivel > 70 && r.Puestas[x] == 4 && r.EnMano[x][j] == 3) p += 600;  // 16
  }
  if (nivel > 40 && r.Puestas[x] == 5 && r.EnMano[x][j] == 2)         // 17
    p -= doble ? 200 : 700;
  if (nivel > 95 && Juego.NumFichas[siguiente] == 1) {                // 18
    int a, b;
    UltimaFicha(siguiente, a, b);
    p -= 160 * ((a == y) + (b == y));
  }
  // 19: cerrar la pinta que se abre
  if ((r.Puestas[y] == 6 && r.Doble[y]) ||
      (r.Puestas[y] == 5 && !r.Doble[y] && !doble)) {
    float s[3] = {0, r.Suma[1] - static_cast<float>(x + y), r.Suma[2]};
    if (!r.Doble[y]) s[r.Pareja[y]] -= static_cast<float>(2 * y);
    p += Estimado(s[1], s[2], margen, 600);
  }
  // 20: tapar una pinta ya cerrada
  if (nivel > 40 && ((r.Puestas[x] == 6 && r.Doble[x]) ||
                     (r.Puestas[x] == 5 && !r.Doble[x] && !doble))) {
    if (r.Puestas[x] == 6)
      p -= 400;
    else if (r.Pareja[x] == 1)
      p -= 400;
    else if (r.Pareja[x] == 2)
      p += 70;
  }
  if (r.Puestas[y] == 5 && !r.Doble[y] && r.EnMano[y][j] == 2 &&      // 21
      Juego.NumFichas[j] == 2)
    p += doble ? -500 : 2000;
  if (nivel > 95 && Juego.NumFichas[comp] == 1) {                     // 22, 23
    int p1, p2;
    UltimaFicha(comp, p1, p2);
    for (int q : {p1, p2}) {
      if (y == q) {
        p += 40;
        if (r.Puestas[q] > 3 && p1 != p2) p += 160;
      }
      if (BuscaDueno(y, q) == siguiente && !ia::FichaYaPuesta) p += 20;
    }
  }
  if (nivel > 80 && distintos) {
    // 24: la pinta que queda se cierra y la abierta no ha salido junto a ella
    if ((r.Visto[queda] & (1u << y)) == 0 && Cierre(r, queda)) {
      float s[3] = {0, r.Suma[1] - static_cast<float>(x + y), r.Suma[2]};
      s[LadoDueno(y, queda)] -= static_cast<float>(y + queda);
      if (!r.Doble[queda]) s[LadoDueno(queda, queda)] -= static_cast<float>(2 * queda);
      p += Estimado(s[1], s[2], margen, 50);
    }
    // 25: lo mismo visto desde la pinta abierta
    if ((r.Visto[y] & (1u << queda)) == 0 && Cierre(r, y)) {
      float s[3] = {0, r.Suma[1] - static_cast<float>(x + y), r.Suma[2]};
      s[LadoDueno(queda, y)] -= static_cast<float>(queda + y);
      if (!r.Doble[y]) s[LadoDueno(y, y)] -= static_cast<float>(2 * y);
      p += Estimado(s[1], s[2], margen, 50);
    }
  }
  return p;
}

void AnimaSiHaceFalta() {
  if (!Juego.PeticionTutor && !Juego.JugadaManual) Pres->RecorreMano();
}

bool TieneFicha(int j, int a, int b, int& hueco) {
  for (int s = 1; s <= 7; ++s) {
    if (Juego.Fichas[3][s][j] != 0) continue;
    const int x = Juego.Fichas[1][s][j], y = Juego.Fichas[2][s][j];
    if ((x == a && y == b) || (x == b && y == a)) {
      hueco = s;
      return true;
    }
  }
  return false;
}

void EligeSalida(int j) {
  // Primera mano con el seis doble obligado (solo si de verdad lo tiene: el
  // salidor puede venir de otra regla si los ajustes cambian a media mano).
  int hueco = 0;
  if (Juego.NumMano == 1 && Juego.PrimeraMano == 1 && Juego.TurnoSalida != 4 &&
      TieneFicha(j, 6, 6, hueco)) {
    Juego.JugadaA = Juego.JugadaB = 6;
    Juego.JugadaLado = 1;
    Juego.NumOpciones = 1;
    return;
  }
  auto cuenta = [j](int p) { return static_cast<int>(Juego.CuentaPalo[p][j]); };
  int dobles[7], numDobles = 0;
  for (int v = 0; v <= 6; ++v)
    if (TieneFicha(j, v, v, hueco)) dobles[numDobles++] = v;

  int elegida = 0;
  if (numDobles == 1) {
    const int v = dobles[0];
    if (cuenta(v) >= 2 && cuenta(v) <= 4) {
      TieneFicha(j, v, v, elegida);
    } else if (cuenta(v) >= 5) {
      bool todas = true;
      for (int p = 0; p <= 6; ++p) todas = todas && cuenta(p) > 0;
      const int segunda = Juego.OrdenPalos[2][j];
      if (!(todas && cuenta(segunda) == 3 && TieneFicha(j, v, segunda, elegida)))
        TieneFicha(j, v, v, elegida);
    }
  } else if (numDobles == 2) {
    const int a = dobles[0], b = dobles[1];
    if (cuenta(a) > 1 || cuenta(b) > 1) TieneFicha(j, cuenta(a) > cuenta(b) ? a : b,
                                                   cuenta(a) > cuenta(b) ? a : b, elegida);
  } else if (numDobles >= 3) {
    for (int k = numDobles - 1; k >= 0 && elegida == 0; --k)
      if (cuenta(dobles[k]) > 1) TieneFicha(j, dobles[k], dobles[k], elegida);
  }
  if (elegida == 0) {
    const int mayor = Juego.OrdenPalos[1][j];
    for (int rango = 2; rango <= 7 && elegida == 0; ++rango)
      TieneFicha(j, mayor, Juego.OrdenPalos[rango][j], elegida);
  }
  // Siete dobles: nada de lo anterior sirve; sale el doble más alto.
  for (int v = 6; v >= 0 && elegida == 0; --v) TieneFicha(j, v, v, elegida);
  if (elegida == 0) return;  // mano vacía: nada que jugar

  Juego.JugadaA = Juego.Fichas[1][elegida][j];
  Juego.JugadaB = Juego.Fichas[2][elegida][j];
  Juego.JugadaLado = 1;
  Juego.NumOpciones = 99;
  AnimaSiHaceFalta();
}

void EligeSeguida(int j) {
  Candidata cand[14];
  int n = 0;
  const int e1 = Juego.Extremos[1], e2 = Juego.Extremos[2];
  for (int s = 1; s <= 7; ++s) {
    if (Juego.Fichas[3][s][j] != 0) continue;
    const int a = Juego.Fichas[1][s][j], b = Juego.Fichas[2][s][j];
    if (a < 0 || a > 6 || b < 0 || b > 6) continue;
    if (a == e1 || a == e2) cand[n++] = {a, b};
    if (b != a && (b == e1 || b == e2)) cand[n++] = {b, a};
  }
  if (n == 2 && Juego.NumFichas[j] == 1) n = 1;  // la última ficha, por su primera pinta
  Juego.NumOpciones = static_cast<Entero>(n);
  if (n == 0) {
    Juego.JugadaLado = SinPinta;
    return;
  }
  int elegida = 0;
  if (n > 1) {
    AnimaSiHaceFalta();
    Juego.ConEleccion = true;
    Recuento r;
    Cuenta(j, r);
    int rango[7];
    for (int q = 0; q <= 6; ++q) rango[q] = 7;
    for (int k = 7; k >= 1; --k) {
      const int q = Juego.OrdenPalos[k][j];
      if (q >= 0 && q <= 6) rango[q] = k;
    }
    const int nivel = Juego.Nivel[j];
    int mejor = 0;
    for (int k = 0; k < n; ++k) {
      const int puntos = Puntua(cand[k], r, j, nivel, rango);
      if (k == 0 || puntos > mejor) {
        mejor = puntos;
        elegida = k;
      }
    }
  }
  Juego.JugadaA = static_cast<Entero>(cand[elegida].Tapado);
  Juego.JugadaB = static_cast<Entero>(cand[elegida].Abierto);
  Juego.JugadaLado = Juego.JugadaA == e2 ? 2 : 1;
}

}  // namespace

void EligeJugada() {
  const int j = Juego.JugadorActual;
  Juego.NumOpciones = 0;
  Juego.ConEleccion = false;
  if (j < 1 || j > 4) return;
  const Entero nivelGuardado = Juego.Nivel[j];
  if (Juego.PeticionTutor) Juego.Nivel[j] = 100;
  if (Juego.NumJugada == 1)
    EligeSalida(j);
  else
    EligeSeguida(j);
  Juego.Nivel[j] = nivelGuardado;
}

void AnalizaPalo(int p) {
  if (p < 0 || p > 6) return;
  Recuento r;
  Cuenta(Juego.JugadorActual, r);
  Juego.PuestasPalo = static_cast<Entero>(r.Puestas[p]);
  Juego.SumaPuntos[1] = r.Suma[1];
  Juego.SumaPuntos[2] = r.Suma[2];
  ia::DoblePuesto = r.Doble[p];
  if (r.Pareja[p] != 0) ia::ParejaDoble = static_cast<Entero>(r.Pareja[p]);
  for (int i = 1; i <= 4; ++i) ia::EnMano[i] = static_cast<Entero>(r.EnMano[p][i]);
  for (int q = 0; q <= 6; ++q) ia::PaloVisto[q] = (r.Visto[p] >> q) & 1u;
}

int BuscaDueno(int a, int b) {
  for (int i = 1; i <= 4; ++i)
    for (int s = 1; s <= 7; ++s) {
      const int x = Juego.Fichas[1][s][i], y = Juego.Fichas[2][s][i];
      if ((x == a && y == b) || (x == b && y == a)) {
        ia::FichaYaPuesta = Juego.Fichas[3][s][i] != 0;
        return i;
      }
    }
  ia::FichaYaPuesta = false;
  return 0;
}

int LadoDueno(int a, int b) { return LadoDe(BuscaDueno(a, b), Juego.JugadorActual); }

int PuntuaCandidata(int tapado, int abierto) {
  const int j = Juego.JugadorActual;
  Recuento r;
  Cuenta(j, r);
  int rango[7];
  for (int q = 0; q <= 6; ++q) rango[q] = 7;
  for (int k = 7; k >= 1; --k) {
    const int q = Juego.OrdenPalos[k][j];
    if (q >= 0 && q <= 6) rango[q] = k;
  }
  return Puntua({tapado, abierto}, r, j, Juego.Nivel[j], rango);
}
