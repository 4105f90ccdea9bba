#include "mesa/logica/locucion.h"

#include <vector>

#include "reglas/jugadas.h"

namespace {

const RegistroJuego& J = Juego;

const char* const Pintas[7] = {"blanco", "uno", "dos", "tres", "cuatro", "cinco", "seis"};

std::string Recorta(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}


std::string Pinta(int v) { return EsPinta(v) ? Pintas[v] : "?"; }

// «a, b y c».
std::string Enumera(const std::vector<std::string>& v) {
  std::string t;
  for (std::size_t i = 0; i < v.size(); ++i)
    t += (i == 0 ? "" : i + 1 == v.size() ? " y " : ", ") + v[i];
  return t;
}


// El extremo 1 es el de la flecha derecha; el 2, el de la izquierda.
const char* Lado(int lado) { return lado == 1 ? "a la derecha" : "a la izquierda"; }

std::string Extremos() {
  const int e1 = J.Extremos[1], e2 = J.Extremos[2];
  if (!EsPinta(e1) || !EsPinta(e2)) return "La mesa está vacía";
  if (e1 == e2) return "En la mesa, el " + Pinta(e1) + " por los dos lados";
  return "En la mesa, el " + Pinta(e1) + " a la derecha y el " + Pinta(e2) + " a la izquierda";
}

}  // namespace

std::string NombreJugador(int p) { return p >= 1 && p <= 4 ? Recorta(J.Nombres[p]) : std::string(); }

// Las frases empiezan por una pinta o un nombre: basta el primer byte.
std::string Mayuscula(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

std::string NombreFicha(int a, int b) {
  const int mayor = a > b ? a : b, menor = a > b ? b : a;
  return "el " + Pinta(mayor) + " " + (mayor == menor ? std::string("doble") : Pinta(menor));
}

std::string FraseJugada(int n) {
  if (n < 1 || static_cast<std::size_t>(n) >= J.Jugadas.size()) return {};
  const Jugada& j = J.Jugadas[static_cast<std::size_t>(n)];
  const std::string quien = NombreJugador(j.Jugador);
  if (j.Lado == SinPinta) return quien + " pasa";
  if (n == 1) return quien + " sale con " + NombreFicha(j.FichaA, j.FichaB);
  return quien + " pone " + NombreFicha(j.FichaA, j.FichaB) + " " + Lado(j.Lado);
}

std::string FraseTurno(int jugador) { return "Le toca a " + NombreJugador(jugador); }

std::string FraseMano(int p) {
  std::vector<std::string> fichas, caben;
  if (p >= 1 && p <= 4)
    for (int s = 1; s <= 7; ++s) {
      const int a = J.Fichas[1][s][p], b = J.Fichas[2][s][p];
      if (a == SinPinta || J.Fichas[3][s][p] != 0) continue;
      fichas.push_back(NombreFicha(a, b).substr(3));
      if (p == J.JugadorActual && J.ManoEnCurso && FichaJugable(p, s))
        caben.push_back(NombreFicha(a, b));
    }
  std::string t = fichas.empty() ? "No le quedan fichas" : "Sus fichas: " + Enumera(fichas);
  t += ". " + Extremos();
  if (p == J.JugadorActual && J.ManoEnCurso && !fichas.empty())
    t += caben.empty() ? ". No cabe ninguna" : ". Caben " + Enumera(caben);
  return t;
}

std::string FraseFichaElegida(int s) {
  const int p = J.JugadorActual;
  if (p < 1 || p > 4 || s < 1 || s > 7 || J.Fichas[1][s][p] == SinPinta) return {};
  return Mayuscula(NombreFicha(J.Fichas[1][s][p], J.Fichas[2][s][p]).substr(3)) +
         (FichaJugable(p, s) ? ", cabe" : ", no cabe");
}

std::string FraseConsejo() {
  if (J.NumOpciones == 0) return "El tutor pasaría";
  const int a = J.JugadaA, b = J.JugadaB;
  if (J.NumJugada == 1) return "El tutor saldría con " + NombreFicha(a, b);
  std::string t = "El tutor pondría " + NombreFicha(a, b);
  // El lado, cuando la ficha cabe por los dos extremos (lo que enseña la
  // flecha que parpadea).
  if (a != b && ((a == J.Extremos[1] && b == J.Extremos[2]) ||
                 (a == J.Extremos[2] && b == J.Extremos[1])))
    t += std::string(" ") + Lado(J.JugadaLado);
  return t;
}

std::string FraseFinMano(bool domino) {
  return domino ? "Dominó de " + NombreJugador(J.JugadorActual) : "Mano cerrada";
}

std::string FraseTanteo() {
  return "Tanteo: " + NombreJugador(2) + " y " + NombreJugador(4) + " " + std::to_string(J.TotalPareja1) + ", " +
         NombreJugador(1) + " y " + NombreJugador(3) + " " + std::to_string(J.TotalPareja2);
}

std::string FraseMensaje(const std::string& titulo, const std::string& texto, int tipo) {
  // «C i e r r e»: letras sueltas separadas por un blanco.
  std::string t = titulo;
  bool deletreado = t.size() >= 3;
  for (std::size_t i = 1; i < t.size() && deletreado; i += 2)
    deletreado = t[i] == ' ' && t[i - 1] != ' ' && static_cast<unsigned char>(t[i - 1]) < 128;
  if (deletreado) {
    std::string junto;
    for (std::size_t i = 0; i < t.size(); i += 2) junto += t[i];
    t = junto;
  }
  std::string frase = Recorta(t);
  // Cada renglón del texto, como frase: los huecos anchos separan datos, los
  // blancos seguidos cuentan uno y «->» se lee como dos puntos.
  std::size_t i = 0;
  // Un renglón que acaba en blanco sigue en el siguiente («Han ganado la
  // partida », y los nombres debajo).
  int sigue = 0;
  while (i <= texto.size()) {
    std::size_t fin = texto.find('\n', i);
    if (fin == std::string::npos) fin = texto.size();
    std::string linea = texto.substr(i, fin - i);
    i = fin + 1;
    std::string limpia;
    int blancos = 0;
    for (std::size_t k = 0; k <= linea.size(); ++k) {
      char c = k < linea.size() ? linea[k] : '\0';
      if (c == ' ' || c == '\r' || c == '\t') {
        ++blancos;
        continue;
      }
      if (c == '-' && k + 1 < linea.size() && linea[k + 1] == '>') {
        c = ':';
        ++k;
      }
      if (blancos > 0 && !limpia.empty() && c != '\0' && c != ':') limpia += blancos >= 3 ? ", " : " ";
      blancos = 0;
      if (c == '\0') break;
      limpia += c;
    }
    if (limpia.empty()) continue;
    const char ultimo = frase.empty() ? '.' : frase.back();
    const bool cierra = ultimo == '.' || ultimo == ':' || ultimo == '?' || ultimo == '!';
    frase += sigue == 2 ? ", " : cierra || sigue == 1 ? " " : ". ";
    frase += limpia;
    // Acabado en un blanco, el renglón sigue en el siguiente; en un hueco
    // ancho, el siguiente es otro dato de la misma lista.
    std::size_t u = linea.find_last_not_of('\r');
    std::size_t finales = 0;
    while (u != std::string::npos && finales <= u && linea[u - finales] == ' ') ++finales;
    sigue = finales >= 3 ? 2 : finales > 0 ? 1 : 0;
  }
  const char ultimo = frase.empty() ? '.' : frase.back();
  if (ultimo != '.' && ultimo != '?' && ultimo != '!') frase += ".";
  return frase + (tipo == 1 ? " Botón Salir" : " Botones Aceptar y Cancelar");
}
