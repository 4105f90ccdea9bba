// Lo que debe cumplir el registro tras leer cualquier fichero de ajustes:
// todo en rango y una escritura acotada que, releída, se escribe igual.
#pragma once

#include <string>

#include "core/estado.h"
#include "core/ini.h"

// Devuelve una descripción del primer fallo, o vacío si todo está bien.
inline std::string CompruebaIni(const std::string& contenido) {
  Juego = RegistroJuego{};
  InterpretaIni(contenido);
  auto fuera = [](int v, int a, int b) { return v < a || v > b; };
  const RegistroJuego& J = Juego;
  for (int i = 1; i <= 4; ++i) {
    if (fuera(J.FichasJugador[i], 1, 2)) return "FichasJugador";
    if (fuera(J.TipoJuego[i], 1, 2)) return "TipoJuego";
    if (fuera(J.Nivel[i], 0, 100)) return "Nivel";
    const std::string& n = J.Nombres[i];
    if (n.find('"') != std::string::npos) return "comilla en un nombre";
    if (n.size() > 36) return "nombre largo";
    for (unsigned char c : n)
      if (c < 0x20) return "control en un nombre";
    if (!n.empty() && n[0] == ' ') return "blanco delante";
  }
  for (int v : {J.PausaJugadas, J.FichasPuestas, J.SentidoJuego, J.Sonido,
                J.InfoBotones, J.SistemaReparto, J.CincoDobles, J.PrimeraMano,
                J.SistemaAnotacion, J.EmpateSale, J.PuntosGanador})
    if (fuera(v, 1, 2)) return "selector de dos opciones";
  if (fuera(J.EmpateGana, 1, 3)) return "EmpateGana";
  if (fuera(J.TurnoSalida, 1, 4)) return "TurnoSalida";
  if (fuera(J.PuntosPartida, 1, 999)) return "PuntosPartida";
  if (fuera(J.Velocidad, 0, 100)) return "Velocidad";
  if (fuera(J.UltimaParejaGanadora, 0, 2)) return "UltimaParejaGanadora";
  if (J.PartidaPendiente && J.NumMano < 1) return "pendiente sin manos";
  if (J.NumMano > 32766) return "NumMano";
  if (J.NumMano >= 0 &&
      J.HistorialManos.size() < static_cast<std::size_t>(J.NumMano) + 2)
    return "historial corto";
  // Lo escrito guarda lo que se leyó: no crece más allá de lo que traía el
  // fichero y, releído, se vuelve a escribir igual.
  const std::string escrito = TextoIni();
  if (escrito.size() > 16 * contenido.size() + 400) return "la escritura crece";
  Juego = RegistroJuego{};
  InterpretaIni(escrito);
  if (TextoIni() != escrito) return "la relectura cambia el fichero";
  return "";
}
