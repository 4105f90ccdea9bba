/*
 * Builds the whole CSV text in memory from history entries and hands it to EscribeFichero in one
 * call, passing its result back. Only player names go through CampoCsv, since the numbers and
 * fixed words hold no separator or quote.
 */
#include "core/historico_csv.h"

#include <cstdio>

#include "base/ficheros.h"

std::string RutaCsv() {
  const std::string h = RutaHistorico();
  const std::size_t barra = h.rfind('/');
  // Taking barra + 1 characters keeps the slash, so ./ZELOR31.HIS gives ./ZELOR31.CSV.
  return (barra == std::string::npos ? std::string() : h.substr(0, barra + 1)) + NombreCsv;
}

std::string CampoCsv(const std::string& campo) {
  std::string c = campo;
  // Must come before the quoting test, so the apostrophe ends up inside the quotes: =a;b becomes
  // "'=a;b".
  if (!c.empty() && (c[0] == '=' || c[0] == '+' || c[0] == '-' || c[0] == '@')) c.insert(0, "'");
  const bool comillas = c.find_first_of(";\"\r\n") != std::string::npos ||
                        (!c.empty() && (c.front() == ' ' || c.back() == ' '));
  if (!comillas) return c;
  std::string r = "\"";
  for (char x : c) {
    if (x == '"') r += '"';
    r += x;
  }
  return r + "\"";
}

std::string TextoCsv(const std::vector<EntradaHistorico>& partidas) {
  std::string t = "\xEF\xBB\xBF"
                  "Fecha;Hora;Ganador 1;Ganador 2;Perdedor 1;Perdedor 2;Puntos ganadores;"
                  "Puntos perdedores;Pareja ganadora;Anotación;Puntos de la partida;Manos\r\n";
  for (const EntradaHistorico& e : partidas) {
    // La fecha como AAAA-MM-DD: las hojas la toman por fecha en cualquier
    // idioma, sin confundir el día con el mes.
    char fecha[40];
    std::snprintf(fecha, sizeof fecha, "%04d-%02d-%02d;%02d:%02d", e.Anno, e.Mes, e.Dia, e.Hora,
                  e.Minuto);
    t += fecha;
    for (const std::string& n : {e.Ganadores[0], e.Ganadores[1], e.Perdedores[0], e.Perdedores[1]})
      t += ";" + CampoCsv(n);
    t += ";" + std::to_string(e.PuntosGanadores) + ";" + std::to_string(e.PuntosPerdedores);
    // Only 1 gives Nosotros, and below only 2 gives Por unidades; other values take the second
    // word without an error.
    t += e.ParejaGanadora == 1 ? ";Nosotros" : ";Ellos";
    t += e.SistemaAnotacion == 2 ? ";Por unidades" : ";Por decenas";
    t += ";" + std::to_string(e.PuntosPartida) + ";" + std::to_string(e.Manos) + "\r\n";
  }
  return t;
}

int ExportaCsv(const std::vector<EntradaHistorico>& partidas, const std::string& ruta) {
  return EscribeFichero(ruta, TextoCsv(partidas));
}
