// zelservidor: el servidor de mesas en red. Sin --mesa, el proceso principal
// (escucha y reparte); con --mesa, el proceso de una mesa, que lanza él.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "servidor/mesa.h"
#include "servidor/servidor.h"

namespace {

// The switches missing here are parsed below all the same: --mesa, --enlace, --padre,
// --servidor-id and the three ending in -ms are what the main process puts on the command line of
// a table process.
const char* const Uso =
    "Uso: zelservidor [opciones]\n"
    "  --escucha DIR:PUERTO   dónde escucha (127.0.0.1:8031; 0 elige un puerto libre)\n"
    "  --datos CARPETA        diarios de las mesas, sin Redis (mesas)\n"
    "  --redis HOST:PUERTO    vestíbulo y diarios compartidos en Redis\n"
    "  --anuncia URL          dirección de este servidor para los clientes de otros\n"
    "  --certificado F --clave F   TLS (wss://) con ese certificado y esa clave PEM\n"
    "  --gracia SEGUNDOS      lo que se guarda un asiento sin conexión (60)\n"
    "  --sin-sincronizar      el diario sin fdatasync por registro (más rápido, menos seguro)\n"
    "  --listo FICHERO        escribe ahí el puerto cuando ya escucha\n";

// Cuts at the last colon, so an IPv6 address in brackets survives: "[::1]:8031" gives host "::1"
// and port 8031. Port 0 passes the range check. Without a colon nothing is written; when the
// number fails, host has already been changed.
bool PartePuerto(const std::string& v, std::string& host, int& puerto) {
  const auto k = v.rfind(':');
  if (k == std::string::npos) return false;
  host = v.substr(0, k);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  try {
    puerto = std::stoi(v.substr(k + 1));
  } catch (...) {
    return false;
  }
  return puerto >= 0 && puerto <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
  OpcionesServidor o;
  std::string mesa, servidorId, datos = "mesas";
  int enlaceFd = -1, arriendoMs = 5000;
  long padre = 0;
  bool sincroniza = true;
  o.ejecutable = "/proc/self/exe";
  char ruta[4096];
  const ssize_t n = ::readlink("/proc/self/exe", ruta, sizeof ruta - 1);
  // readlink adds no terminating zero, so the length it returns marks the end of the path. If it
  // fails, the value set above stays as the program to launch.
  if (n > 0) o.ejecutable.assign(ruta, static_cast<std::size_t>(n));
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument by moving the loop's own i, so call it once per option. With nothing
    // left it ends the process with 2 instead of returning.
    auto valor = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "zelservidor: falta el valor de " << a << "\n" << Uso;
        std::exit(2);
      }
      return argv[++i];
    };
    try {
      if (a == "--escucha") {
        // The throw lands in the catch below, so a bad address and a number that stoi refuses end
        // in the same message and exit code 2.
        if (!PartePuerto(valor(), o.host, o.puerto)) throw 0;
      } else if (a == "--datos") {
        o.datos = datos = valor();
      } else if (a == "--redis") {
        if (!PartePuerto(valor(), o.redisHost, o.redisPuerto)) throw 0;
      } else if (a == "--anuncia") {
        o.anuncia = valor();
      } else if (a == "--certificado") {
        o.certificado = valor();
      } else if (a == "--clave") {
        o.clave = valor();
      } else if (a == "--gracia") {
        o.graciaMs = std::stoi(valor()) * 1000;
      } else if (a == "--gracia-ms") {
        o.graciaMs = std::stoi(valor());
      } else if (a == "--fin-ms") {
        o.esperaFinMs = std::stoi(valor());
      } else if (a == "--arriendo-ms") {
        o.arriendoMs = arriendoMs = std::stoi(valor());
      } else if (a == "--sin-sincronizar") {
        o.sincroniza = sincroniza = false;
      } else if (a == "--listo") {
        o.listo = valor();
      } else if (a == "--mesa") {
        mesa = valor();
      } else if (a == "--enlace") {
        enlaceFd = std::stoi(valor());
      } else if (a == "--padre") {
        padre = std::stol(valor());
      } else if (a == "--servidor-id") {
        servidorId = valor();
      } else if (a == "--ayuda" || a == "-h" || a == "--help") {
        std::cout << Uso;
        return 0;
      } else {
        std::cerr << "zelservidor: opción desconocida: " << a << "\n" << Uso;
        return 2;
      }
    } catch (...) {
      std::cerr << "zelservidor: valor no válido para " << a << "\n" << Uso;
      return 2;
    }
  }
  // True when just one of the two is given. Ejecuta looks at the certificate alone to decide on
  // TLS and then loads both.
  if ((o.certificado.empty()) != (o.clave.empty())) {
    std::cerr << "zelservidor: el certificado y la clave van juntos\n";
    return 2;
  }
  if (mesa.empty()) return EjecutaServidor(o);

  // Proceso de una mesa: muere con su servidor (lo suyo está en el diario).
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Covers the gap before prctl took effect: if the server had already died no signal will come,
  // but the parent pid no longer matches. Without --padre the value stays 0 and the check is
  // skipped.
  if (padre && ::getppid() != padre) return 0;
  std::signal(SIGPIPE, SIG_IGN);
  OpcionesMesa m;
  m.codigo = mesa;
  m.fd = enlaceFd;
  m.graciaMs = o.graciaMs;
  m.esperaFinMs = o.esperaFinMs;
  try {
    // Follows what Lanza passed: the Redis address with server id and lease time, or else a
    // folder.
    if (o.redisHost.empty())
      m.diario = DiarioFichero(datos + "/" + mesa + ".diario", sincroniza);
    else
      m.diario = DiarioRedis(o.redisHost, o.redisPuerto, mesa, servidorId, arriendoMs);
    return EjecutaMesa(std::move(m));
  } catch (const std::exception& e) {
    std::cerr << "zelservidor: mesa " << mesa << ": " << e.what() << "\n";
    return 3;
  }
}
