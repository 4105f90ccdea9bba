// Cliente de Redis mínimo sobre hiredis, síncrono, con reconexión: lo usan el
// principal (vestíbulo, arriendos) y cada mesa (su diario), cada uno con su
// conexión.
#pragma once

#include <string>
#include <vector>

struct redisContext;

struct RespuestaRedis {
  bool ok = false;        // llegó respuesta (aunque sea nula)
  bool error = false;     // Redis contestó con un error
  bool nula = false;
  long long entero = 0;
  std::string texto;
  std::vector<std::string> lista;
};

class Redis {
 public:
  Redis(std::string host, int puerto);
  ~Redis();
  Redis(const Redis&) = delete;
  Redis& operator=(const Redis&) = delete;
  // Manda una orden; sin conexión, intenta una vez reconectar antes.
  RespuestaRedis Orden(const std::vector<std::string>& args);
  bool Conectado() const { return c_ != nullptr; }

 private:
  bool Conecta();
  std::string host_;
  int puerto_;
  redisContext* c_ = nullptr;
};
