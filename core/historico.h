// Histórico de partidas jugadas: el fichero ZELOR31.HIS junto al de ajustes.
//
// Texto plano, una línea por partida terminada, campos separados por
// tabuladores, en este orden:
//
//   H1  AAAA-MM-DD  HH:MM  ganador1  ganador2  perdedor1  perdedor2
//       puntos_ganadores  puntos_perdedores  pareja_ganadora(1|2)
//       sistema_anotacion(1 decenas|2 unidades)  puntos_partida  manos
//
// "H1" marca el formato. Los nombres no llevan tabuladores ni saltos (se
// cambian por blancos al escribir) y se leen limpios, de 9 caracteres como
// mucho, como en los ajustes. Cada partida se añade al final con una
// sola escritura; las líneas ya escritas no se tocan nunca. Al leer, una
// línea que no cumple el formato se salta y se cuenta, sin más.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* NombreHistorico = "ZELOR31.HIS";

struct EntradaHistorico {
  int Anno = 0, Mes = 0, Dia = 0, Hora = 0, Minuto = 0;
  std::string Ganadores[2];
  std::string Perdedores[2];
  int PuntosGanadores = 0;
  int PuntosPerdedores = 0;
  int ParejaGanadora = 0;
  int SistemaAnotacion = 1;
  int PuntosPartida = 0;
  int Manos = 0;
  bool operator==(const EntradaHistorico&) const = default;
};

// Ruta del histórico: DirPrograma (o el directorio actual) + NombreHistorico.
std::string RutaHistorico();
// Línea del fichero para una entrada, con su salto final.
std::string LineaHistorico(const EntradaHistorico& e);
// Interpreta una línea (sin el salto); falso si no cumple el formato.
bool LeeLineaHistorico(const std::string& linea, EntradaHistorico& e);
// Añade la entrada al final del fichero, que se crea si falta. Falso si no
// se pudo escribir entera, y entonces el fichero queda como estaba.
bool AnadeHistorico(const EntradaHistorico& e, const std::string& ruta);
// La anotación de una partida al acabar: antes de añadirla al histórico se
// apunta aparte (NombreApunte: el tamaño que tenía el histórico y la línea)
// hasta que el fichero de ajustes ya no la tiene pendiente. Un corte entre
// las dos cosas no la deja ni sin anotar ni anotada dos veces: el arranque
// siguiente termina lo que quedó (TerminaApunte). Devuelve vacío, o el
// nombre del fichero que no se pudo escribir (y la partida no queda
// anotada).
inline constexpr const char* NombreApunte = "ZELOR31.HIS.anota";
std::string AnotaPartida(const EntradaHistorico& e);
std::string RutaApunte();
// Al arrancar: si quedó un apunte válido, añade su línea si no llegó al
// histórico y devuelve verdadero (la partida pendiente ya está anotada); el
// apunte se borra con BorraApunte cuando el fichero de ajustes ya lo dice.
// Un apunte dañado se borra; lo que no es un fichero regular no se toca.
bool TerminaApunte();
void BorraApunte();
// El contenido de un apunte: el tamaño que tenía el histórico, un salto y la
// línea tal como LineaHistorico la escribe. Falso si no es exactamente eso.
bool LeeApunte(const std::string& contenido, long long& tam, EntradaHistorico& e);
// El contenido del apunte de una partida.
std::string TextoApunte(long long tam, const EntradaHistorico& e);
// Todas las entradas válidas en el orden del fichero (la más antigua
// primero); sin fichero, ninguna. Las líneas dañadas se saltan y se cuentan;
// ilegible dice si el fichero existe y no se pudo leer (una FIFO o una
// carpeta con su nombre se rechazan sin bloquearse).
std::vector<EntradaHistorico> LeeHistorico(const std::string& ruta, int* danadas = nullptr,
                                           bool* ilegible = nullptr);
// Las `tope` entradas válidas más recientes, en el orden del fichero, leídas
// desde el final sin tener el fichero entero en memoria; ni más de 16 MB del
// final. recortado dice si quedaron partidas más antiguas sin leer. Las
// dañadas se cuentan sólo en lo leído.
std::vector<EntradaHistorico> LeeHistoricoReciente(const std::string& ruta, std::size_t tope,
                                                   int* danadas = nullptr,
                                                   bool* ilegible = nullptr,
                                                   bool* recortado = nullptr);
// Lo mismo con el contenido ya en memoria.
std::vector<EntradaHistorico> InterpretaHistorico(const std::string& contenido,
                                                  int* danadas = nullptr);
