// Jugadores de prueba que son clientes WebSocket de verdad: crean o se unen a
// una mesa, juegan una política fija con lo que ve su asiento, vuelven solos
// si se les corta y guardan lo que reciben para comprobarlo. Los usan las
// pruebas del servidor y la herramienta de carga (solo hacia loopback).
#pragma once

// Boost 1.74 usa std::exchange sin incluir <utility> en C++20.
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "protocolo/mensajes.h"

namespace carga {

using Json = nlohmann::json;
using Reloj = std::chrono::steady_clock;

struct Destino {
  std::string host = "127.0.0.1";
  int puerto = 0;
  bool tls = false;
};
// "ws://h:p" o "wss://h:p"; falso si no lo es.
bool LeeDireccion(const std::string& url, Destino& d);

// Lo que comparten los cuatro jugadores de una mesa (en el mismo proceso).
struct Mesa {
  std::string codigo;
  std::string tokens[5];
  int personas = 0;        // asientos que ocuparán personas (bots)
  int registra = 1;        // el asiento que apunta jugadas y resultados
  bool acabada = false;
  Json finPartida;
  // Jugadas recibidas por el asiento 1 (o el primero con conexión), en orden.
  std::vector<Json> jugadas;
  std::vector<Json> finesMano;
  // Cuándo se mandó cada jugada (por número de mano y jugada) y cuándo la
  // recibió el último de los cuatro asientos: latencias en microsegundos.
  std::vector<double> latencias;
  struct EnVuelo {
    Reloj::time_point mandada;
    int recibida = 0;
  };
  std::map<long, EnVuelo> enVuelo;  // clave: mano * 1000 + jugada
  std::string fallo;       // el primer fallo que vio un jugador
};

struct Papel {
  int asiento = 1;
  bool creador = false;
  protocolo::Reglas reglas;
  int plazo = 0;
  std::vector<int> maquinas;  // asientos que el creador da al ordenador
  bool vuelve = true;         // reconecta si se le corta
  bool guardaMarcos = false;  // guarda cada marco recibido (información oculta)
  bool mide = false;          // mide latencias
  // Con un token dado, el jugador vuelve a ese asiento en lugar de unirse.
  std::string codigo, token;
  // Otros servidores a los que volver, por turno, si este no responde.
  std::vector<Destino> otros;
  int version = protocolo::Version;  // la del saludo
};

class Bot : public std::enable_shared_from_this<Bot> {
 public:
  Bot(boost::asio::io_context& io, boost::asio::ssl::context* tls, Destino d, Papel p,
      std::shared_ptr<Mesa> mesa);
  ~Bot();
  void Arranca();
  // Corta la conexión de golpe, como un cliente muerto; vuelve si `vuelve`.
  void Corta();
  // Se va para no volver (otro proceso toma su asiento).
  void Para();
  // Manda un texto cualquiera (las pruebas de clientes hostiles).
  void EnviaCrudo(const std::string& t);
  void EnviaBinario(const std::string& t);
  bool Conectado() const { return c_ != nullptr; }
  int Asiento() const { return papel_.asiento; }
  const std::vector<std::string>& Marcos() const { return marcos_; }
  // Los errores que le devolvió el servidor.
  const std::vector<Json>& Errores() const { return errores_; }
  int Reconexiones() const { return reconexiones_; }
  bool Sentado() const { return sentado_; }
  // Avisos de cada mensaje recibido (después de atenderlo).
  std::function<void(Bot&, const Json&)> alRecibir;
  // Antes de atender cada mensaje (lo que mande va antes que su respuesta).
  std::function<void(Bot&, const Json&)> antesDeRecibir;

 private:
  struct Conexion;
  void Conecta();
  void Recibe(const std::string& t);
  void Lee(Conexion* c);
  void Escribe(Conexion* c);
  void Envia(const Json& j);
  void Juega(const Json& turno);
  void Perdida();
  void Falla(const std::string& f);

  boost::asio::io_context& io_;
  boost::asio::ssl::context* tls_;
  Destino destino_;
  Papel papel_;
  std::shared_ptr<Mesa> mesa_;
  std::unique_ptr<Conexion> c_;
  std::vector<std::string> marcos_;
  std::vector<Json> errores_;
  std::vector<std::array<int, 2>> mano_;       // fichas sin poner
  std::array<std::array<int, 2>, 7> inicial_{};  // la mano recibida al empezar
  std::string compromiso_;
  std::array<int, 2> extremos_{9, 9};
  int reconexiones_ = 0;
  bool sentado_ = false, empezada_ = false, parado_ = false;
  int turnoPendiente_ = 0;
  int mano_n_ = 0;
  std::size_t otro_ = 0;
};

}  // namespace carga
