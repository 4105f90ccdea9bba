// Sesiones con la persona en la mesa: ajustes, órdenes de guion para sus
// fichas, las flechas, los botones y la grabadora (a 800×600), y la lectura
// de los volcados.
#pragma once

#include <string>

#include "guion.h"

// Persona en el asiento 4, sin pausa entre jugadas, sin sonido y a toda
// velocidad; con pausa y velocidad 90 para ver pasar la grabadora.
inline const std::string Persona =
    "\"Ana\",\"Bartolome\",\"Maximiliano\",\"Dolores\",50,50,50,50,2,1,1,2,1,1,1,2,1,1,1,2,"
    "1,1,1,1,1,1,1,1,1\r\n30,100,#FALSE#,-1,0,0\r\n";
inline const std::string ConPausa =
    "\"Ana\",\"Bartolome\",\"Maximiliano\",\"Dolores\",50,50,50,50,1,1,1,2,1,1,1,2,1,1,1,2,"
    "1,1,1,1,1,1,1,1,1\r\n30,90,#FALSE#,-1,0,0\r\n";

inline std::string Inicio(int ms) {
  return "espera " + std::to_string(ms) + "\ntecla 32\nespera 3000\ntecla 13\nespera 1000\n";
}
inline int CentroHueco(int s) { return 246 + 44 * (s - 1) + 22; }
// La persona pone la ficha del hueco s (el puntero llega antes).
inline std::string Ficha(int s) {
  const std::string x = std::to_string(CentroHueco(s));
  return "mueve " + x + " 561\nespera 200\nclic " + x + " 561\nespera 500\n";
}
inline std::string Clic(int x, int y, int boton = 1) {
  return "clic " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(boton) +
         "\nespera 500\n";
}
inline std::string Veces(int n, const std::string& s) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}
inline const std::string FlechaDer = Clic(432, 336), FlechaIzq = Clic(368, 336);
inline const std::string Continuar = Clic(632, 551);
inline const std::string Encendido = Clic(767, 536), Atras = Clic(756, 555), Adelante = Clic(778, 555);
inline const std::string AtrasAuto = "clic 756 571 1\n", AdelanteAuto = "clic 778 571 1\n";
inline const std::string Restaura = Clic(766, 587);
inline const std::string Cancelar = Clic(475, 354);  // «No» de la caja de tres líneas
inline std::string Teclas(int n) { return Veces(n, "tecla 13\nespera 1500\n"); }

// La mano que la persona juega entera con el ratón: sale con el 6-6, una vez
// elige extremo y acaba con dominó.
inline std::string ManoEntera() {
  return Inicio(2148) + Ficha(7) + Ficha(3) + Ficha(1) + FlechaDer + Ficha(2) + Ficha(4) +
         Ficha(6) + Ficha(5);
}

// Valor en bruto de un campo del volcado (la primera vez que aparece).
inline std::string Valor(const std::string& json, const std::string& campo) {
  const std::string clave = "\"" + campo + "\":";
  std::size_t i = json.find(clave);
  if (i == std::string::npos) return "?";
  i += clave.size();
  std::size_t j = i;
  int nivel = 0;
  bool cadena = false;
  for (; j < json.size(); ++j) {
    char c = json[j];
    if (cadena) {
      if (c == '\\') ++j;
      else if (c == '"') cadena = false;
      continue;
    }
    if (c == '"') cadena = true;
    else if (c == '[' || c == '{') ++nivel;
    else if (c == ']' || c == '}') {
      if (nivel == 0) break;
      --nivel;
    } else if (c == ',' && nivel == 0) break;
  }
  return json.substr(i, j - i);
}
inline int Num(const std::string& json, const std::string& campo) {
  return std::atoi(Valor(json, campo).c_str());
}
inline std::string Control(const std::string& json, const std::string& nombre) {
  return Valor(json.substr(json.find("\"Controles\":")), nombre);
}
// La parte del volcado que es la partida (sin ratón, grabadora ni controles).
inline std::string Partida(const std::string& json) { return json.substr(0, json.find("\"ModoRaton\"")); }

class Sesion {
 public:
  Sesion(const std::string& nombre, const std::string& guion, const std::string& ini)
      : r_(EjecutaGuion(nombre, guion, "800x600", ini)) {}
  const Ejecucion& r() const { return r_; }
  std::string V(const std::string& n) const { return r_.Lee(n + ".json"); }

 private:
  Ejecucion r_;
};

