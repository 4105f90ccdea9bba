// El proceso principal del servidor de mesas: escucha WebSocket (con TLS si
// se le da certificado y clave), lee y comprueba cada mensaje, y lo pasa al
// proceso de su mesa; lo que la mesa manda lo reparte a cada conexión, con
// una cola acotada. Con Redis, comparte con otros servidores el vestíbulo
// (qué servidor lleva cada mesa, con arriendo que caduca) y los diarios.
#pragma once

#include <string>

struct OpcionesServidor {
  std::string host = "127.0.0.1";
  int puerto = 8031;
  std::string datos = "mesas";  // carpeta de los diarios (sin Redis)
  std::string certificado, clave;
  std::string redisHost;        // vacío: sin Redis
  int redisPuerto = 6379;
  std::string anuncia;          // dirección que se da a los clientes de otro servidor
  int graciaMs = 60000;
  int esperaFinMs = 30000;
  int arriendoMs = 5000;
  bool sincroniza = true;       // fdatasync de cada registro del diario
  std::string ejecutable;       // el de las mesas (este mismo)
  std::string listo;            // fichero donde se escribe el puerto al escuchar
};

// Corre hasta SIGTERM o SIGINT. Devuelve el código de salida.
int EjecutaServidor(const OpcionesServidor& o);
