// zelcarga: jugadores de prueba contra servidores de mesas, solo en loopback.
//   zelcarga carga --servidor URL[,URL...] --mesas N --segundos S [--corta-cada MS]
//     N mesas de cuatro jugadores que juegan sin pausa, una partida tras otra,
//     durante S segundos; al acabar, una línea JSON con jugadas, latencias
//     (de una jugada mandada a tenerla los cuatro asientos) y fallos.
//   zelcarga unirse --servidor URL --codigo C --asiento S
//   zelcarga volver --servidor URL --codigo C --asiento S --token T
//     un solo jugador (las pruebas lo matan con kill -9 y lo vuelven a lanzar);
//     escribe su token en la salida en cuanto se sienta.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <random>

#include "herramientas/carga/bot.h"

namespace {

using namespace carga;

bool Loopback(const std::string& h) {
  return h == "localhost" || h == "::1" || h.rfind("127.", 0) == 0;
}

std::vector<Destino> LeeServidores(const std::string& lista) {
  std::vector<Destino> v;
  std::size_t i = 0;
  while (i <= lista.size()) {
    const std::size_t k = std::min(lista.find(',', i), lista.size());
    Destino d;
    if (!LeeDireccion(lista.substr(i, k - i), d) || !Loopback(d.host)) {
      std::cerr << "zelcarga: servidor no válido (solo ws:// o wss:// en loopback): "
                << lista.substr(i, k - i) << "\n";
      std::exit(2);
    }
    v.push_back(d);
    i = k + 1;
  }
  return v;
}

double Percentil(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  return v[k];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: zelcarga carga|unirse|volver [opciones]\n";
    return 2;
  }
  const std::string modo = argv[1];
  std::string servidores, codigo, token;
  int mesas = 4, segundos = 10, asiento = 4, cortaCada = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--servidor") servidores = v;
    else if (a == "--mesas") mesas = std::stoi(v);
    else if (a == "--segundos") segundos = std::stoi(v);
    else if (a == "--codigo") codigo = v;
    else if (a == "--asiento") asiento = std::stoi(v);
    else if (a == "--token") token = v;
    else if (a == "--corta-cada") cortaCada = std::stoi(v);
    else {
      std::cerr << "zelcarga: opción desconocida " << a << "\n";
      return 2;
    }
  }
  const std::vector<Destino> destinos = LeeServidores(servidores);
  // Todo acaba solo: como mucho los segundos pedidos (y 10 minutos).
  segundos = std::clamp(segundos, 1, 600);
  boost::asio::io_context io;
  boost::asio::ssl::context tls(boost::asio::ssl::context::tls_client);
  tls.set_verify_mode(boost::asio::ssl::verify_none);

  if (modo == "unirse" || modo == "volver") {
    auto mesa = std::make_shared<Mesa>();
    mesa->codigo = codigo;
    mesa->registra = asiento;
    Papel p;
    p.asiento = asiento;
    p.codigo = codigo;
    p.token = token;
    auto bot = std::make_shared<Bot>(io, &tls, destinos[0], p, mesa);
    bot->alRecibir = [&](Bot&, const Json& j) {
      if (j.value("tipo", "") == "sentado") {
        std::cout << j.at("token").get<std::string>() << std::endl;
      }
      if (mesa->acabada) io.stop();
    };
    bot->Arranca();
    io.run_for(std::chrono::seconds(segundos));
    if (!mesa->fallo.empty()) {
      std::cerr << "zelcarga: " << mesa->fallo << "\n";
      return 1;
    }
    return mesa->acabada ? 0 : 3;
  }
  if (modo != "carga") {
    std::cerr << "zelcarga: modo desconocido " << modo << "\n";
    return 2;
  }

  struct Una {
    std::shared_ptr<Mesa> mesa;
    std::vector<std::shared_ptr<Bot>> bots;
  };
  std::vector<Una> todas(static_cast<std::size_t>(mesas));
  long partidas = 0, jugadas = 0, reconexiones = 0, fallos = 0;
  std::vector<double> latencias;
  std::mt19937 azar(12345);
  std::function<void(std::size_t)> nueva = [&](std::size_t k) {
    Una& u = todas[k];
    if (u.mesa) {
      jugadas += static_cast<long>(u.mesa->jugadas.size());
      latencias.insert(latencias.end(), u.mesa->latencias.begin(), u.mesa->latencias.end());
      for (auto& b : u.bots) reconexiones += b->Reconexiones();
      if (!u.mesa->fallo.empty() && fallos++ < 5) std::cerr << "fallo: " << u.mesa->fallo << "\n";
    }
    u.mesa = std::make_shared<Mesa>();
    u.mesa->personas = 4;
    u.bots.clear();
    const Destino& d = destinos[k % destinos.size()];
    Papel c;
    c.asiento = 1;
    c.creador = true;
    c.mide = true;
    auto creador = std::make_shared<Bot>(io, &tls, d, c, u.mesa);
    u.bots.push_back(creador);
    creador->alRecibir = [&, k](Bot&, const Json& j) {
      Una& w = todas[k];
      const std::string t = j.value("tipo", "");
      if (t == "sentado" && w.bots.size() == 1) {
        for (int s = 2; s <= 4; ++s) {
          Papel p;
          p.asiento = s;
          p.mide = true;
          // Los cuatro, al servidor de la mesa (sin Redis, los demás no la conocen).
          auto b = std::make_shared<Bot>(io, &tls, destinos[k % destinos.size()], p, w.mesa);
          w.bots.push_back(b);
          b->Arranca();
        }
      }
      if (t == "fin_partida") {
        ++partidas;
        boost::asio::post(io, [&, k] { nueva(k); });
      }
    };
    creador->Arranca();
  };
  for (std::size_t k = 0; k < todas.size(); ++k) nueva(k);
  // Fallos a propósito: una conexión cortada de golpe cada tanto.
  boost::asio::steady_timer corte(io);
  std::function<void()> corta = [&] {
    if (cortaCada <= 0) return;
    corte.expires_after(std::chrono::milliseconds(cortaCada));
    corte.async_wait([&](boost::system::error_code ec) {
      if (ec) return;
      Una& u = todas[azar() % todas.size()];
      if (!u.bots.empty()) u.bots[azar() % u.bots.size()]->Corta();
      corta();
    });
  };
  corta();
  const auto t0 = Reloj::now();
  io.run_for(std::chrono::seconds(segundos));
  const double s = std::chrono::duration<double>(Reloj::now() - t0).count();
  long rechazos = 0;
  for (Una& u : todas) {
    for (auto& b : u.bots)
      for (const Json& e : b->Errores())
        if (rechazos++ < 5) std::cerr << "rechazo: " << e.dump() << "\n";
    jugadas += static_cast<long>(u.mesa->jugadas.size());
    latencias.insert(latencias.end(), u.mesa->latencias.begin(), u.mesa->latencias.end());
    for (auto& b : u.bots) reconexiones += b->Reconexiones();
  }
  std::printf(
      "{\"mesas\":%d,\"segundos\":%.1f,\"partidas\":%ld,\"jugadas\":%ld,\"jugadas_por_segundo\":%.0f,"
      "\"latencia_ms\":{\"p50\":%.2f,\"p99\":%.2f,\"max\":%.2f},\"reconexiones\":%ld,\"rechazos\":%ld,"
      "\"fallos\":%ld}\n",
      mesas, s, partidas, jugadas, static_cast<double>(jugadas) / s, Percentil(latencias, 0.5) / 1000,
      Percentil(latencias, 0.99) / 1000, Percentil(latencias, 1.0) / 1000, reconexiones, rechazos,
      fallos);
  return fallos ? 1 : 0;
}
