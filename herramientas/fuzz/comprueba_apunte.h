// Lo que debe cumplir el arranque ante cualquier apunte de una anotación
// cortada (y cualquier histórico): el histórico sólo crece, como mucho en una
// partida entera y limpia, sin líneas dañadas nuevas; lo que había sigue
// igual. La entrada es el apunte, un byte 0 y el histórico.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/estado.h"
#include "core/historico.h"

inline std::string CompruebaApunte(const std::string& entrada) {
  // Una carpeta por proceso, en memoria si se puede: el arranque escribe y
  // hace fsync.
  static const std::string carpeta = [] {
    std::string plantilla = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    plantilla += "/zelapunte.XXXXXX";
    return std::string(::mkdtemp(plantilla.data()) ? plantilla : "");
  }();
  if (carpeta.empty()) return "sin carpeta temporal";
  const std::size_t cero = entrada.find('\0');
  const std::string apunte = entrada.substr(0, cero);
  const std::string antes = cero == std::string::npos ? std::string() : entrada.substr(cero + 1);
  Juego.DirPrograma = carpeta;
  std::ofstream(RutaApunte(), std::ios::binary | std::ios::trunc) << apunte;
  ::unlink(RutaHistorico().c_str());
  if (cero != std::string::npos) std::ofstream(RutaHistorico(), std::ios::binary) << antes;

  long long tam = -1;
  EntradaHistorico leida;
  const bool valido = LeeApunte(apunte, tam, leida);
  if (valido && TextoApunte(tam, leida) != apunte) return "el apunte leído no se escribe igual";
  const bool anotada = TerminaApunte();
  std::ifstream f(RutaHistorico(), std::ios::binary);
  const std::string despues{std::istreambuf_iterator<char>(f), {}};
  const bool queda = ::access(RutaApunte().c_str(), F_OK) == 0;
  ::unlink(RutaApunte().c_str());

  if (anotada != valido) return "anotada sin un apunte válido, o al revés";
  if (queda != valido) return "un apunte válido borrado, o uno dañado que queda";
  if (despues.compare(0, antes.size(), antes) != 0) return "el histórico cambia lo que tenía";
  std::string nuevo = despues.substr(antes.size());
  if (!nuevo.empty() && nuevo[0] == '\n' && !antes.empty() && antes.back() != '\n') nuevo.erase(0, 1);
  if (!valido && !nuevo.empty()) return "un apunte dañado añade algo";
  if (!nuevo.empty() && nuevo != LineaHistorico(leida)) return "lo añadido no es la línea del apunte";
  int malasAntes = 0, malasDespues = 0;
  const auto partidasAntes = InterpretaHistorico(antes, &malasAntes);
  const auto partidasDespues = InterpretaHistorico(despues, &malasDespues);
  if (malasDespues != malasAntes) return "líneas dañadas nuevas";
  if (partidasDespues.size() != partidasAntes.size() + (nuevo.empty() ? 0 : 1))
    return "partidas de más o de menos";
  return "";
}
