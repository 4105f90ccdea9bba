// zelcarga: jugadores de prueba contra servidores de mesas, solo en loopback.
//   zelcarga carga --servidor URL[,URL...] --mesas N --segundos S [--corta-cada MS]
//                  [--cruzado] [--maquinas M --nivel L] [--hilos H] [--mide-pid PID[,PID...]]
//     N mesas de cuatro jugadores que juegan sin pausa, una partida tras otra,
//     durante S segundos; al acabar, una línea JSON con jugadas, latencias
//     (de una jugada mandada a tenerla todos los asientos de personas), el
//     mayor hueco entre dos jugadas de una mesa (lo que tarda en seguir una
//     mesa que cambia de servidor) y fallos (jugadas perdidas, repetidas o
//     cambiadas, compromisos que no cuadran). La mesa k se crea en el
//     servidor k; con --cruzado sus otros jugadores se unen por el siguiente
//     (que con Redis les dice dónde está), y con varios servidores cada
//     jugador vuelve por los demás si pierde el suyo. Con --maquinas, el
//     ordenador juega M asientos a ese nivel. Con --mide-pid, la memoria
//     (PSS) de esos servidores y de sus procesos de mesa al acabar. Con
//     --hilos, las mesas se reparten entre H hilos.
//   zelcarga unirse --servidor URL --codigo C --asiento S
//   zelcarga volver --servidor URL --codigo C --asiento S --token T
//     un solo jugador (las pruebas lo matan con kill -9 y lo vuelven a lanzar);
//     escribe su token en la salida en cuanto se sienta.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <iostream>
#include <random>
#include <thread>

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

// PSS y RSS de un proceso, en KiB (de /proc; 0 si ya no está).
std::pair<long, long> Memoria(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/smaps_rollup");
  long pss = 0, rss = 0;
  for (std::string linea; std::getline(f, linea);) {
    if (linea.rfind("Pss:", 0) == 0) pss = std::stol(linea.substr(4));
    if (linea.rfind("Rss:", 0) == 0) rss = std::stol(linea.substr(4));
  }
  return {pss, rss};
}

std::vector<int> Hijos(int pid) {
  std::vector<int> v;
  std::ifstream f("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  for (int p; f >> p;) v.push_back(p);
  return v;
}

double Percentil(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  return v[k];
}

// Las mesas de un hilo: cada una juega partida tras otra con sus cuatro
// jugadores (o los que no son del ordenador).
struct Tanda {
  std::vector<Destino> destinos;
  boost::asio::ssl::context* tls = nullptr;
  int maquinas = 0, nivel = 50, cortaCada = 0;
  bool cruzado = false;
  std::vector<std::size_t> indices;  // números de sus mesas entre todas

  long partidas = 0, jugadas = 0, reconexiones = 0, redirecciones = 0, fallos = 0, rechazos = 0;
  double hueco = 0;
  std::vector<double> latencias;

  struct Una {
    std::size_t k = 0;
    std::shared_ptr<Mesa> mesa;
    std::vector<std::shared_ptr<Bot>> bots;
  };
  boost::asio::io_context io;
  std::vector<Una> todas;
  std::mt19937 azar{12345};
  std::unique_ptr<boost::asio::steady_timer> corte;

  // Cada jugador vuelve por los demás servidores si pierde el suyo.
  std::vector<Destino> Otros(std::size_t primero) const {
    std::vector<Destino> v;
    for (std::size_t i = 1; i < destinos.size(); ++i) v.push_back(destinos[(primero + i) % destinos.size()]);
    return v;
  }

  void Cuenta(Una& u) {
    jugadas += static_cast<long>(u.mesa->jugadas.size());
    latencias.insert(latencias.end(), u.mesa->latencias.begin(), u.mesa->latencias.end());
    hueco = std::max(hueco, u.mesa->huecoMax);
    for (auto& b : u.bots) {
      reconexiones += b->Reconexiones();
      redirecciones += b->Redirecciones();
    }
    if (!u.mesa->fallo.empty() && fallos++ < 5) std::cerr << "fallo: " << u.mesa->fallo << "\n";
  }

  void Nueva(std::size_t i) {
    Una& u = todas[i];
    if (u.mesa) Cuenta(u);
    u.mesa = std::make_shared<Mesa>();
    u.mesa->personas = 4 - maquinas;
    u.bots.clear();
    const std::size_t k = u.k;
    Papel c;
    c.asiento = 1;
    c.creador = true;
    c.mide = true;
    c.otros = Otros(k % destinos.size());
    for (int q = 0; q < maquinas; ++q) c.maquinas.push_back({4 - q, nivel, 0});
    auto creador = std::make_shared<Bot>(io, tls, destinos[k % destinos.size()], c, u.mesa);
    u.bots.push_back(creador);
    creador->alRecibir = [this, i](Bot&, const Json& j) {
      Una& w = todas[i];
      const std::string t = j.value("tipo", "");
      if (t == "sentado" && w.bots.size() == 1) {
        for (int s = 2; s <= 4 - maquinas; ++s) {
          Papel p;
          p.asiento = s;
          p.mide = true;
          // Al servidor de la mesa (sin Redis, los demás no la conocen) o,
          // cruzados, al siguiente.
          const std::size_t e = (w.k + (cruzado ? 1 : 0)) % destinos.size();
          p.otros = Otros(e);
          auto b = std::make_shared<Bot>(io, tls, destinos[e], p, w.mesa);
          w.bots.push_back(b);
          b->Arranca();
        }
      }
      if (t == "fin_partida") {
        ++partidas;
        boost::asio::post(io, [this, i] { Nueva(i); });
      }
    };
    creador->Arranca();
  }

  // Fallos a propósito: una conexión cortada de golpe cada tanto.
  void Corta() {
    if (cortaCada <= 0 || todas.empty()) return;
    corte->expires_after(std::chrono::milliseconds(cortaCada));
    corte->async_wait([this](boost::system::error_code ec) {
      if (ec) return;
      Una& u = todas[azar() % todas.size()];
      if (!u.bots.empty()) u.bots[azar() % u.bots.size()]->Corta();
      Corta();
    });
  }

  void Corre(int segundos) {
    corte = std::make_unique<boost::asio::steady_timer>(io);
    for (const std::size_t k : indices) todas.push_back(Una{k, nullptr, {}});
    for (std::size_t i = 0; i < todas.size(); ++i) Nueva(i);
    Corta();
    io.run_for(std::chrono::seconds(segundos));
  }

  // Lo que queda de las mesas en juego, al acabar.
  void Cierra() {
    for (Una& u : todas) {
      for (auto& b : u.bots)
        for (const Json& e : b->Errores())
          if (rechazos++ < 5) std::cerr << "rechazo: " << e.dump() << "\n";
      if (u.mesa) Cuenta(u);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: zelcarga carga|unirse|volver [opciones]\n";
    return 2;
  }
  const std::string modo = argv[1];
  std::string servidores, codigo, token;
  int mesas = 4, segundos = 10, asiento = 4, cortaCada = 0, maquinas = 0, nivel = 50, hilos = 1;
  bool cruzado = false;
  std::vector<int> pids;
  for (int i = 2; i < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--cruzado") {
      cruzado = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "zelcarga: falta el valor de " << a << "\n";
      return 2;
    }
    const std::string v = argv[i + 1];
    if (a == "--servidor") servidores = v;
    else if (a == "--mesas") mesas = std::stoi(v);
    else if (a == "--segundos") segundos = std::stoi(v);
    else if (a == "--codigo") codigo = v;
    else if (a == "--asiento") asiento = std::stoi(v);
    else if (a == "--token") token = v;
    else if (a == "--corta-cada") cortaCada = std::stoi(v);
    else if (a == "--maquinas") maquinas = std::clamp(std::stoi(v), 0, 3);
    else if (a == "--nivel") nivel = std::clamp(std::stoi(v), 0, 100);
    else if (a == "--hilos") hilos = std::clamp(std::stoi(v), 1, 16);
    else if (a == "--mide-pid") {
      std::size_t k = 0;
      while (k < v.size()) {
        const std::size_t f = std::min(v.find(',', k), v.size());
        pids.push_back(std::stoi(v.substr(k, f - k)));
        k = f + 1;
      }
    }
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

  // Las mesas se reparten entre varios hilos, cada uno con su io_context y
  // sus mesas, para que la herramienta no sea el cuello de botella.
  std::vector<std::unique_ptr<Tanda>> tandas;
  for (int h = 0; h < hilos; ++h) {
    auto t = std::make_unique<Tanda>();
    t->destinos = destinos;
    t->tls = &tls;
    t->maquinas = maquinas;
    t->nivel = nivel;
    t->cruzado = cruzado;
    t->cortaCada = cortaCada;
    for (int k = h; k < mesas; k += hilos) t->indices.push_back(static_cast<std::size_t>(k));
    tandas.push_back(std::move(t));
  }
  const auto t0 = Reloj::now();
  {
    std::vector<std::thread> v;
    for (auto& t : tandas) v.emplace_back([&t, segundos] { t->Corre(segundos); });
    for (auto& h : v) h.join();
  }
  const double s = std::chrono::duration<double>(Reloj::now() - t0).count();
  // La memoria, con las mesas aún en juego.
  long pssPrincipal = 0, pssMesas = 0, rssMesas = 0, procesosMesa = 0;
  for (const int pid : pids) {
    pssPrincipal += Memoria(pid).first;
    for (const int h : Hijos(pid)) {
      const auto [pss, rss] = Memoria(h);
      pssMesas += pss;
      rssMesas += rss;
      ++procesosMesa;
    }
  }
  long partidas = 0, jugadas = 0, reconexiones = 0, redirecciones = 0, fallos = 0, rechazos = 0;
  double hueco = 0;
  std::vector<double> latencias;
  for (auto& t : tandas) {
    t->Cierra();
    partidas += t->partidas;
    jugadas += t->jugadas;
    reconexiones += t->reconexiones;
    redirecciones += t->redirecciones;
    fallos += t->fallos;
    rechazos += t->rechazos;
    hueco = std::max(hueco, t->hueco);
    latencias.insert(latencias.end(), t->latencias.begin(), t->latencias.end());
  }
  std::printf(
      "{\"mesas\":%d,\"hilos\":%d,\"servidores\":%zu,\"maquinas\":%d,\"segundos\":%.1f,\"partidas\":%ld,"
      "\"jugadas\":%ld,\"jugadas_por_segundo\":%.0f,"
      "\"latencia_ms\":{\"p50\":%.2f,\"p99\":%.2f,\"max\":%.2f},\"hueco_max_ms\":%.0f,"
      "\"reconexiones\":%ld,\"redirecciones\":%ld,\"rechazos\":%ld,\"fallos\":%ld",
      mesas, hilos, destinos.size(), maquinas, s, partidas, jugadas, static_cast<double>(jugadas) / s,
      Percentil(latencias, 0.5) / 1000, Percentil(latencias, 0.99) / 1000,
      Percentil(latencias, 1.0) / 1000, hueco, reconexiones, redirecciones, rechazos, fallos);
  if (!pids.empty())
    std::printf(
        ",\"memoria_kib\":{\"principales_pss\":%ld,\"procesos_mesa\":%ld,\"mesas_pss\":%ld,"
        "\"mesa_pss_media\":%.0f,\"mesa_rss_media\":%.0f,\"por_mesa_todo\":%.0f}",
        pssPrincipal, procesosMesa, pssMesas,
        procesosMesa ? static_cast<double>(pssMesas) / static_cast<double>(procesosMesa) : 0.0,
        procesosMesa ? static_cast<double>(rssMesas) / static_cast<double>(procesosMesa) : 0.0,
        procesosMesa ? static_cast<double>(pssMesas + pssPrincipal) / static_cast<double>(procesosMesa)
                     : 0.0);
  std::printf("}\n");
  return fallos ? 1 : 0;
}
