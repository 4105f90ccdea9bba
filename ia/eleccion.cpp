#include "ia/eleccion.h"

#include "core/presentacion.h"
#include "motor/eleccion.h"

namespace ia {
bool DoblePuesto = false;
Entero ParejaDoble = 0;
Entero EnMano[5] = {};
Entero PaloVisto[7] = {};
bool FichaYaPuesta = false;
}  // namespace ia

// Lo que las reglas del jugador automático leen del registro del juego fuera
// de los campos que comparte con la mano compacta del motor.
void SalidaDe(const RegistroJuego& J, int& a, int& b) {
  const Jugada& s = J.Jugadas.size() > 1 ? J.Jugadas[1] : J.Jugadas[0];
  a = s.FichaA;
  b = s.FichaB;
}
bool HuecoDe(const RegistroJuego& J, int j, int s, int& a, int& b) {
  if (J.Fichas[3][s][j] != 0) return false;
  a = J.Fichas[1][s][j];
  b = J.Fichas[2][s][j];
  return EsPinta(a) && EsPinta(b);
}
bool GiradaEnMano(const RegistroJuego& J, int j, int t) {
  const int mayor = PintasFicha.Mayor[t], menor = PintasFicha.Menor[t];
  bool girada = false;
  for (int s = 1; s <= 7; ++s) girada |= J.Fichas[1][s][j] == menor && J.Fichas[2][s][j] == mayor;
  return girada;
}

void EligeJugada() {
  RegistroJuego& J = Juego;
  const int j = J.JugadorActual;
  J.NumOpciones = 0;
  J.ConEleccion = false;
  if (j < 1 || j > 4) return;
  // En memoria y no en un registro, que hacen falta en el bucle de las candidatas.
  const volatile Entero nivelGuardado = J.Nivel[j];
  if (J.PeticionTutor) J.Nivel[j] = 100;
  const eleccion::Resultado r = eleccion::Elige(J, j);
  J.Nivel[j] = nivelGuardado;
  J.ConEleccion = r.ConEleccion;
  if (r.Piensa && !J.PeticionTutor && !J.JugadaManual) {
    Pres->RecorreMano();
    // La animación solo pausa y no cambia la línea. Si una presentación la
    // vaciara, sin dos pintas en los extremos se pasa en lugar de jugar sobre
    // extremos que no existen.
    if (J.NumJugada != 1 && (!EsPinta(J.Extremos[1]) || !EsPinta(J.Extremos[2]))) {
      J.JugadaLado = SinPinta;
      return;
    }
  }
  if (r.Lado == 0) return;  // una salida sin fichas: nada que jugar
  J.NumOpciones = r.Opciones;
  J.JugadaLado = r.Lado;
  if (r.Lado == SinPinta) return;
  J.JugadaA = r.A;
  J.JugadaB = r.B;
}

void AnalizaPalo(int p) {
  if (!EsPinta(p)) return;
  const RegistroJuego& J = Juego;
  const int j = J.JugadorActual;
  Juego.PuestasPalo = J.Recuento.Puestas[p];
  int s[3] = {};
  for (int i = 1; i <= 4; ++i) s[eleccion::LadoDe(J, i, j)] += J.Recuento.Puntos[i];
  Juego.SumaPuntos[1] = static_cast<float>(s[1]);
  Juego.SumaPuntos[2] = static_cast<float>(s[2]);
  ia::DoblePuesto = eleccion::DoblePuestoDe(J, p);
  const int pareja = eleccion::ParejaDoble(J, p, j);
  if (pareja != 0) ia::ParejaDoble = static_cast<Entero>(pareja);
  for (int i = 1; i <= 4; ++i) ia::EnMano[i] = J.Recuento.EnMano[p][i];
  for (int q = 0; q <= 6; ++q) ia::PaloVisto[q] = eleccion::EnMesa(J, NumeroFicha(p, q));
}

int BuscaDueno(int a, int b) {
  const int dueno = eleccion::DuenoDe(Juego, a, b);
  ia::FichaYaPuesta = dueno != 0 && eleccion::EnMesa(Juego, NumeroFicha(a, b));
  return dueno;
}

int LadoDueno(int a, int b) { return eleccion::LadoDe(Juego, BuscaDueno(a, b), Juego.JugadorActual); }

int PuntuaCandidata(int tapado, int abierto) {
  return eleccion::PuntuaCandidata(Juego, Juego.JugadorActual, tapado, abierto);
}
