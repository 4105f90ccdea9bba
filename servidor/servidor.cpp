#include "servidor/servidor.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Boost 1.74 usa std::exchange sin incluir <utility> en C++20.
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <condition_variable>
#include <array>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "protocolo/mensajes.h"
#include "servidor/azar_seguro.h"
#include "servidor/compartido.h"
#include "servidor/diario.h"
#include "servidor/enlace.h"
#include "servidor/redis.h"

extern char** environ;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using namespace std::chrono_literals;

// Lo que una conexión puede acumular por enviar antes de cerrarla: un
// cliente lento no detiene a nadie, vuelve y recibe la foto de la mesa.
constexpr std::size_t TopeCola = 512;
constexpr std::size_t TopeBytesCola = 1u << 20;
// Un marco mayor que esto ni se lee: se cierra la conexión.
constexpr std::size_t TopeMarco = 65536;
// Mensajes por segundo de una conexión, con una ráfaga de más: de sobra para
// un jugador que no piensa (un programa), no para una inundación.
constexpr double Ritmo = 100, Rafaga = 200;
// Mensajes rechazados antes de cerrar la conexión.
constexpr int TopeRechazos = 10;
constexpr std::size_t TopeConexiones = 20000;

std::string Hola() {
  return Json{{"tipo", "hola"}, {"version", protocolo::Version}, {"servidor", "zelservidor"}}.dump();
}
std::string Error(const std::string& a, const std::string& motivo, bool reintenta = false) {
  Json j = {{"tipo", "error"}, {"a", a}, {"motivo", motivo}};
  if (reintenta) j["reintenta"] = true;
  return j.dump();
}

class Servidor;

class Sesion : public std::enable_shared_from_this<Sesion> {
 public:
  explicit Sesion(Servidor& s, std::uint64_t id) : srv_(s), id_(id) {}
  virtual ~Sesion() = default;
  virtual void Empieza() = 0;
  virtual void Envia(std::shared_ptr<const std::string> t) = 0;
  // Cierra con un último error que dice por qué.
  virtual void Cierra(const std::string& motivo) = 0;
  std::uint64_t Id() const { return id_; }

  std::string mesa;        // código de la mesa a la que van sus mensajes
  bool saludada = false;
  int rechazos = 0;
  double fichas = Rafaga;  // del cubo del ritmo
  std::chrono::steady_clock::time_point ultima = std::chrono::steady_clock::now();

 protected:
  Servidor& srv_;
  std::uint64_t id_;
};

struct MesaLocal {
  std::string codigo;
  pid_t pid = -1;
  std::unique_ptr<asio::local::stream_protocol::socket> enlace;
  std::deque<std::string> salida;
  // Lo leído del enlace que aún no forma una trama entera.
  std::string entrada;
  std::array<char, 65536> bloque;
  std::set<std::uint64_t> conexiones;
  bool acabada = false;  // mandó Fin o Perdida: no se reanuda
  int reinicios = 0;
};

// Las órdenes a Redis van en un hilo propio, con su conexión: un Redis lento
// o caído no detiene las conexiones ni las mesas que no lo necesitan.
class HiloRedis {
 public:
  using Tarea = std::function<void(Redis&)>;
  HiloRedis(const std::string& host, int puerto, std::chrono::milliseconds periodo,
            std::function<void(Redis&)> periodica)
      : r_(host, puerto),
        periodo_(periodo),
        periodica_(std::move(periodica)),
        hilo_([this] { Bucle(); }) {}
  ~HiloRedis() {
    {
      std::lock_guard<std::mutex> l(m_);
      fin_ = true;
    }
    cv_.notify_all();
    hilo_.join();
  }
  void Encarga(Tarea t) {
    {
      std::lock_guard<std::mutex> l(m_);
      cola_.push_back(std::move(t));
    }
    cv_.notify_all();
  }

 private:
  void Bucle() {
    auto siguiente = std::chrono::steady_clock::now();
    for (;;) {
      Tarea t;
      {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait_until(l, siguiente, [this] { return fin_ || !cola_.empty(); });
        if (fin_) return;
        if (!cola_.empty()) {
          t = std::move(cola_.front());
          cola_.pop_front();
        }
      }
      if (t) t(r_);
      if (std::chrono::steady_clock::now() >= siguiente) {
        periodica_(r_);
        siguiente = std::chrono::steady_clock::now() + periodo_;
      }
    }
  }
  Redis r_;
  std::chrono::milliseconds periodo_;
  std::function<void(Redis&)> periodica_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Tarea> cola_;
  bool fin_ = false;
  std::thread hilo_;
};


class Servidor {
 public:
  explicit Servidor(const OpcionesServidor& o)
      : o_(o),
        acepta_(io_),
        senales_(io_, SIGTERM, SIGINT),
        hijos_(io_, SIGCHLD),
        poda_(io_) {
    id_ = o.id.empty() ? AzarSeguroHex(8) : o.id;
  }

  int Ejecuta();

  // Desde las sesiones.
  std::uint64_t NuevoId() { return ++ultimoId_; }
  void Registra(const std::shared_ptr<Sesion>& s) { sesiones_[s->Id()] = s; }
  void Recibe(const std::shared_ptr<Sesion>& s, std::string texto, bool binario);
  void Termina(Sesion& s);
  asio::io_context& Io() { return io_; }

 private:
  void Acepta();
  void EsperaSenales();
  void EsperaHijos();
  void Rechaza(Sesion& s, const std::string& a, const std::string& motivo, bool reintenta = false);
  bool Ritmo(Sesion& s);
  void Adjunta(Sesion& s, MesaLocal& m);
  void AMesa(MesaLocal& m, char tipo, std::uint64_t conexion, const std::string& texto);
  void EscribeMesa(const std::shared_ptr<MesaLocal>& m);
  void LeeMesa(const std::shared_ptr<MesaLocal>& m);
  void DeMesa(MesaLocal& m, const enlace::Cab& c, const std::string& texto);
  std::shared_ptr<MesaLocal> Lanza(const std::string& codigo, long long epoca, bool reanuda);
  void Quita(const std::string& codigo, const std::string& motivo);
  void EntraEnMesa(Sesion& s, MesaLocal& m, const std::string& texto);
  std::string NuevoCodigo();
  void ReanudaDeCarpeta();
  void PodaArchivo();
  void CreaEnRedis(const std::shared_ptr<Sesion>& s, std::string texto);
  void PeriodicaRedis(Redis& r);
  void BuscaMesa(std::weak_ptr<Sesion> s, std::string texto, std::string codigo, int intento);
  void ReintentaBusca(std::weak_ptr<Sesion> s, std::string texto, std::string codigo, int intento);
  void RelanzaEnRedis(const std::string& codigo, int reinicios);
  std::string Direccion() const;
  void AnotaPropia(const std::string& codigo, long long epoca) {
    std::lock_guard<std::mutex> l(mMesas_);
    propias_[codigo] = epoca;
  }

  const OpcionesServidor& o_;
  asio::io_context io_;
  tcp::acceptor acepta_;
  asio::signal_set senales_, hijos_;
  asio::steady_timer poda_;
  std::unique_ptr<ssl::context> tls_;
  std::uint64_t ultimoId_ = 0;
  std::map<std::uint64_t, std::shared_ptr<Sesion>> sesiones_;
  std::map<std::string, std::shared_ptr<MesaLocal>> mesas_;
  std::map<pid_t, std::string> pids_;
  std::string id_;
  std::string direccion_;
  std::unique_ptr<HiloRedis> redis_;
  // Las mesas que este servidor lleva en Redis, con su época: las que
  // renueva. Las escribe el hilo de Redis al tomarlas y el principal al
  // soltarlas.
  std::mutex mMesas_;
  std::map<std::string, long long> propias_;
  // Las que cayeron al reanudarse una y otra vez: este servidor no las
  // vuelve a tomar (un diario que tumba su mesa no da vueltas sin fin).
  std::set<std::string> dejadas_;
  // Del hilo de Redis: las que la vuelta anterior vio sin dueño. Una mesa se
  // toma si sigue sin dueño a la vuelta siguiente, para que su dueño, tras un
  // Redis que vuelve con los arriendos vencidos, la renueve antes.
  std::set<std::string> sinDuenoAntes_;
  std::atomic<bool> parando_{false};
};

template <class Flujo>
class SesionWs : public Sesion {
 public:
  SesionWs(Servidor& s, std::uint64_t id, Flujo&& f) : Sesion(s, id), ws_(std::move(f)) {}

  void Empieza() override { Acepta(); }

  void Envia(std::shared_ptr<const std::string> t) override {
    if (cerrada_) return;
    if (cola_.size() >= TopeCola || bytes_ + t->size() > TopeBytesCola) {
      // El cliente no lee: fuera, sin esperar a que lea el cierre.
      cerrada_ = true;
      beast::error_code ec;
      beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
      beast::get_lowest_layer(ws_).close();
      return;
    }
    bytes_ += t->size();
    cola_.push_back(std::move(t));
    if (cola_.size() == 1) Escribe();
  }

  void Cierra(const std::string& motivo) override {
    if (cerrada_) return;
    Envia(std::make_shared<const std::string>(Error("", motivo)));
    cerrada_ = true;
    cierre_ = true;
    if (cola_.empty()) EnviaCierre();
  }

 private:
  void Acepta();

  void Saluda() {
    ws_.set_option(websocket::stream_base::timeout{10s, 20s, true});
    ws_.read_message_max(TopeMarco);
    auto yo = std::static_pointer_cast<SesionWs>(shared_from_this());
    ws_.async_accept([yo](beast::error_code ec) {
      if (ec) return yo->Fin();
      yo->Envia(std::make_shared<const std::string>(Hola()));
      yo->Lee();
    });
  }

  void Lee() {
    auto yo = std::static_pointer_cast<SesionWs>(shared_from_this());
    ws_.async_read(buf_, [yo](beast::error_code ec, std::size_t) {
      if (ec) return yo->Fin();
      std::string t = beast::buffers_to_string(yo->buf_.data());
      yo->buf_.consume(yo->buf_.size());
      const bool binario = !yo->ws_.got_text();
      yo->srv_.Recibe(yo, std::move(t), binario);
      yo->Lee();
    });
  }

  void Escribe() {
    auto yo = std::static_pointer_cast<SesionWs>(shared_from_this());
    ws_.text(true);
    ws_.async_write(asio::buffer(*cola_.front()), [yo](beast::error_code ec, std::size_t) {
      if (ec) {
        yo->cola_.clear();
        return;
      }
      yo->bytes_ -= yo->cola_.front()->size();
      yo->cola_.pop_front();
      if (!yo->cola_.empty())
        yo->Escribe();
      else if (yo->cierre_)
        yo->EnviaCierre();
    });
  }

  void EnviaCierre() {
    cierre_ = false;
    auto yo = std::static_pointer_cast<SesionWs>(shared_from_this());
    ws_.async_close(websocket::close_code::policy_error, [yo](beast::error_code) {});
  }

  void Fin() {
    if (fin_) return;
    fin_ = true;
    cerrada_ = true;
    srv_.Termina(*this);
  }

  websocket::stream<Flujo> ws_;
  beast::flat_buffer buf_;
  std::deque<std::shared_ptr<const std::string>> cola_;
  std::size_t bytes_ = 0;
  bool cerrada_ = false, cierre_ = false, fin_ = false;
};

template <>
void SesionWs<beast::tcp_stream>::Acepta() {
  Saluda();
}

template <>
void SesionWs<beast::ssl_stream<beast::tcp_stream>>::Acepta() {
  auto yo = std::static_pointer_cast<SesionWs>(shared_from_this());
  beast::get_lowest_layer(ws_).expires_after(10s);
  ws_.next_layer().async_handshake(ssl::stream_base::server, [yo](beast::error_code ec) {
    if (ec) return yo->Fin();
    beast::get_lowest_layer(yo->ws_).expires_never();
    yo->Saluda();
  });
}

std::string Servidor::Direccion() const {
  if (!o_.anuncia.empty()) return o_.anuncia;
  return direccion_;
}

void Servidor::Rechaza(Sesion& s, const std::string& a, const std::string& motivo, bool reintenta) {
  // Lo que se rechaza porque la mesa cambia de servidor o Redis no responde
  // no es culpa del cliente: no cuenta, y se le dice que vuelva a probar.
  if (!reintenta && ++s.rechazos > TopeRechazos) return s.Cierra("demasiados mensajes rechazados");
  s.Envia(std::make_shared<const std::string>(Error(a, motivo, reintenta)));
}

bool Servidor::Ritmo(Sesion& s) {
  const auto ahora = std::chrono::steady_clock::now();
  s.fichas = std::min(Rafaga, s.fichas + std::chrono::duration<double>(ahora - s.ultima).count() * ::Ritmo);
  s.ultima = ahora;
  if (s.fichas < 1) return false;
  s.fichas -= 1;
  return true;
}

void Servidor::EntraEnMesa(Sesion& s, MesaLocal& m, const std::string& texto) {
  Adjunta(s, m);
  AMesa(m, enlace::Mensaje, s.Id(), texto);
}

void Servidor::Recibe(const std::shared_ptr<Sesion>& sp, std::string texto, bool binario) {
  Sesion& s = *sp;
  if (!Ritmo(s)) return s.Cierra("demasiados mensajes seguidos");
  if (binario) return Rechaza(s, "", "los mensajes van en marcos de texto");
  const protocolo::Lectura l = protocolo::LeeMensaje(texto);
  if (!l.ok) return Rechaza(s, "", l.error);
  const protocolo::Mensaje& m = l.m;
  const std::string tipo = protocolo::NombreTipo(m.tipo);
  if (!s.saludada) {
    if (m.tipo != protocolo::Tipo::Hola) return Rechaza(s, tipo, "primero, el saludo (hola)");
    if (m.version != protocolo::Version)
      return s.Cierra("versión del protocolo no admitida: este servidor habla la " +
                      std::to_string(protocolo::Version));
    s.saludada = true;
    return;
  }
  if (parando_) return Rechaza(s, tipo, "el servidor se está parando", true);
  switch (m.tipo) {
    case protocolo::Tipo::Hola:
      return Rechaza(s, tipo, "el saludo ya está hecho");
    case protocolo::Tipo::Crear: {
      if (redis_) return CreaEnRedis(sp, std::move(texto));
      auto mesa = Lanza(NuevoCodigo(), 0, false);
      if (!mesa) return Rechaza(s, tipo, "no se ha podido abrir la mesa");
      return EntraEnMesa(s, *mesa, texto);
    }
    case protocolo::Tipo::Unirse:
    case protocolo::Tipo::Volver: {
      const auto it = mesas_.find(m.codigo);
      if (it != mesas_.end()) return EntraEnMesa(s, *it->second, texto);
      if (redis_) return BuscaMesa(sp, std::move(texto), m.codigo, 0);
      return Rechaza(s, tipo, "no hay ninguna mesa con ese código");
    }
    default: {
      const auto it = mesas_.find(s.mesa);
      if (it == mesas_.end()) return Rechaza(s, tipo, "esta conexión no está en ninguna mesa");
      AMesa(*it->second, enlace::Mensaje, s.Id(), texto);
    }
  }
}

// Con Redis, el código se reserva allí, con el arriendo y la primera época.
void Servidor::CreaEnRedis(const std::shared_ptr<Sesion>& sp, std::string texto) {
  std::weak_ptr<Sesion> w = sp;
  redis_->Encarga([this, w, texto](Redis& r) {
    std::string c;
    bool sinRedis = false;
    for (int intento = 0; intento < 8 && c.empty() && !sinRedis; ++intento) {
      std::string p;
      for (std::size_t i = 0; i < protocolo::LargoCodigo; ++i)
        p += protocolo::LetrasCodigo[AzarSeguro64() % protocolo::LetrasCodigo.size()];
      const long long x = CreaMesa(r, p, id_, o_.arriendoMs);
      sinRedis = x == SinRespuesta;
      if (x == 1) {
        AnotaPropia(p, 1);
        c = p;
      }
    }
    asio::post(io_, [this, c, w, texto] {
      auto s = w.lock();
      if (c.empty()) {
        if (s) Rechaza(*s, "crear", "el vestíbulo compartido (Redis) no responde", true);
        return;
      }
      auto mesa = Lanza(c, 1, false);
      if (!mesa) {
        if (s) Rechaza(*s, "crear", "no se ha podido abrir la mesa");
        return;
      }
      // Sin la sesión, la mesa nueva no recibe su «crear» y se abandona sola.
      if (s) EntraEnMesa(*s, *mesa, texto);
    });
  });
}

// Una mesa que este servidor no tiene: la lleva otro (se le dice al cliente
// dónde), nadie (su servidor cayó y el arriendo venció: se toma aquí) o un
// servidor que ya no se anuncia y cuyo arriendo aún no ha vencido (se
// vuelve a mirar en un rato, unos segundos como mucho).
void Servidor::BuscaMesa(std::weak_ptr<Sesion> w, std::string texto, std::string codigo, int intento) {
  redis_->Encarga([this, w, texto, codigo, intento](Redis& r) {
    Dueno d;
    const bool ok = DuenoDe(r, codigo, d);
    long long epoca = 0;
    bool dejada;
    {
      std::lock_guard<std::mutex> l(mMesas_);
      dejada = dejadas_.count(codigo) > 0;
    }
    if (ok && d.viva && d.servidor.empty() && !dejada) {
      epoca = TomaMesa(r, codigo, id_, o_.arriendoMs);
      if (epoca > 0) AnotaPropia(codigo, epoca);
    }
    asio::post(io_, [this, w, texto, codigo, intento, ok, d, epoca, dejada] {
      auto s = w.lock();
      if (!s) return;
      const auto it = mesas_.find(codigo);
      if (it != mesas_.end()) return EntraEnMesa(*s, *it->second, texto);
      if (ok && !d.viva) return Rechaza(*s, "", "no hay ninguna mesa con ese código");
      if (ok && dejada && (d.servidor.empty() || d.servidor == id_))
        return Rechaza(*s, "", "la mesa no se puede reanudar: su diario la hace caer");
      if (epoca > 0) {
        auto mesa = Lanza(codigo, epoca, true);
        if (!mesa) return Rechaza(*s, "", "no se ha podido abrir la mesa");
        std::cerr << "zelservidor: mesa " << codigo << " tomada al volver un jugador\n";
        return EntraEnMesa(*s, *mesa, texto);
      }
      if (ok && !d.servidor.empty() && d.servidor != id_ && !d.direccion.empty()) {
        s->Envia(std::make_shared<const std::string>(
            Json{{"tipo", "redirige"}, {"codigo", codigo}, {"direccion", d.direccion}}.dump()));
        return;
      }
      ReintentaBusca(w, texto, codigo, intento);
    });
  });
}

void Servidor::ReintentaBusca(std::weak_ptr<Sesion> w, std::string texto, std::string codigo,
                              int intento) {
  // Lo que tarda en vencer el arriendo de un servidor caído, y algo más.
  const int tope = (o_.arriendoMs + 3000) / 250;
  if (intento >= tope) {
    if (auto s = w.lock())
      Rechaza(*s, "", "la mesa está cambiando de servidor: vuelva a intentarlo en unos segundos",
              true);
    return;
  }
  auto t = std::make_shared<asio::steady_timer>(io_, 250ms);
  t->async_wait([this, t, w, texto, codigo, intento](beast::error_code ec) {
    if (ec || parando_) return;
    BuscaMesa(w, texto, codigo, intento + 1);
  });
}

void Servidor::Adjunta(Sesion& s, MesaLocal& m) {
  if (s.mesa == m.codigo) return;
  const auto vieja = mesas_.find(s.mesa);
  if (vieja != mesas_.end()) {
    vieja->second->conexiones.erase(s.Id());
    AMesa(*vieja->second, enlace::Cerrada, s.Id(), "");
  }
  s.mesa = m.codigo;
  m.conexiones.insert(s.Id());
}

void Servidor::Termina(Sesion& s) {
  const auto it = mesas_.find(s.mesa);
  if (it != mesas_.end()) {
    it->second->conexiones.erase(s.Id());
    AMesa(*it->second, enlace::Cerrada, s.Id(), "");
  }
  // La sesión puede estar aún en la pila de quien la llama.
  auto sp = s.shared_from_this();
  sesiones_.erase(s.Id());
  asio::post(io_, [sp] {});
}

void Servidor::AMesa(MesaLocal& m, char tipo, std::uint64_t conexion, const std::string& texto) {
  if (!m.enlace) return;
  m.salida.push_back(enlace::Trama(tipo, conexion, texto));
  if (m.salida.size() == 1) EscribeMesa(mesas_[m.codigo]);
}

void Servidor::EscribeMesa(const std::shared_ptr<MesaLocal>& m) {
  if (!m || !m->enlace || m->salida.empty()) return;
  asio::async_write(*m->enlace, asio::buffer(m->salida.front()),
                    [this, m](beast::error_code ec, std::size_t) {
                      if (ec) {
                        m->salida.clear();
                        return;
                      }
                      m->salida.pop_front();
                      EscribeMesa(m);
                    });
}

// Del enlace se lee lo que haya de una vez y se atienden las tramas enteras:
// con muchas jugadas por segundo, pocas lecturas.
void Servidor::LeeMesa(const std::shared_ptr<MesaLocal>& m) {
  m->enlace->async_read_some(asio::buffer(m->bloque), [this, m](beast::error_code ec, std::size_t n) {
    if (ec) return;  // el hijo acabó: lo dice SIGCHLD
    m->entrada.append(m->bloque.data(), n);
    std::size_t pos = 0;
    while (m->entrada.size() - pos >= enlace::Cabecera) {
      const enlace::Cab c = enlace::LeeCabecera(m->entrada.data() + pos);
      if (c.largo > enlace::TopeTrama) return;  // una mesa rota: no se lee más
      if (m->entrada.size() - pos < enlace::Cabecera + c.largo) break;
      DeMesa(*m, c, m->entrada.substr(pos + enlace::Cabecera, c.largo));
      pos += enlace::Cabecera + c.largo;
      if (!m->enlace) return;
    }
    m->entrada.erase(0, pos);
    LeeMesa(m);
  });
}

void Servidor::DeMesa(MesaLocal& m, const enlace::Cab& c, const std::string& texto) {
  switch (c.tipo) {
    case enlace::Envia: {
      const auto it = sesiones_.find(c.conexion);
      if (it != sesiones_.end() && it->second->mesa == m.codigo)
        it->second->Envia(std::make_shared<const std::string>(texto));
      return;
    }
    case enlace::Varios: {
      const std::size_t n = static_cast<std::size_t>(c.conexion);
      if (n > 4 || texto.size() < n * 8) return;
      auto t = std::make_shared<const std::string>(texto.substr(n * 8));
      for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t id;
        std::memcpy(&id, texto.data() + i * 8, 8);
        const auto it = sesiones_.find(id);
        if (it != sesiones_.end() && it->second->mesa == m.codigo) it->second->Envia(t);
      }
      return;
    }
    case enlace::Cierra: {
      const auto it = sesiones_.find(c.conexion);
      if (it != sesiones_.end() && it->second->mesa == m.codigo) {
        it->second->mesa.clear();
        m.conexiones.erase(c.conexion);
        it->second->Cierra(texto);
      }
      return;
    }
    // La mesa acabó (y archivó su diario) o es ya de otro: no se reanuda.
    case enlace::Fin:
    case enlace::Perdida:
      m.acabada = true;
      return;
    default:
      return;
  }
}

std::shared_ptr<MesaLocal> Servidor::Lanza(const std::string& codigo, long long epoca, bool reanuda) {
  int par[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) return nullptr;
  std::vector<std::string> args = {o_.ejecutable, "--mesa", codigo, "--enlace", "3",
                                   "--gracia-ms", std::to_string(o_.graciaMs),
                                   "--fin-ms", std::to_string(o_.esperaFinMs),
                                   "--tope-maquina", std::to_string(o_.topeMaquinaMs),
                                   "--vestibulo-ms", std::to_string(o_.vestibuloMs),
                                   "--abandono-ms", std::to_string(o_.abandonoMs),
                                   "--archivo-dias", std::to_string(o_.archivoDias),
                                   "--padre", std::to_string(::getpid())};
  if (reanuda) args.push_back("--reanuda");
  if (redis_) {
    args.insert(args.end(), {"--redis", o_.redisHost + ":" + std::to_string(o_.redisPuerto),
                             "--servidor-id", id_, "--arriendo-ms", std::to_string(o_.arriendoMs),
                             "--epoca", std::to_string(epoca)});
  } else {
    args.insert(args.end(), {"--datos", o_.datos});
    if (!o_.sincroniza) args.push_back("--sin-sincronizar");
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, par[1], 3);
  pid_t pid = -1;
  const int e = ::posix_spawn(&pid, o_.ejecutable.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(par[1]);
  if (e != 0) {
    ::close(par[0]);
    return nullptr;
  }
  auto m = std::make_shared<MesaLocal>();
  if (const auto vieja = mesas_.find(codigo); vieja != mesas_.end())
    m->reinicios = vieja->second->reinicios;
  m->codigo = codigo;
  m->pid = pid;
  m->enlace = std::make_unique<asio::local::stream_protocol::socket>(io_);
  m->enlace->assign(asio::local::stream_protocol(), par[0]);
  mesas_[codigo] = m;
  pids_[pid] = codigo;
  LeeMesa(m);
  return m;
}

// La mesa deja este servidor: sus conexiones se cierran (vuelven solas y, si
// la mesa sigue en otro sitio, se les dice dónde).
void Servidor::Quita(const std::string& codigo, const std::string& motivo) {
  const auto it = mesas_.find(codigo);
  if (it == mesas_.end()) return;
  auto m = it->second;
  mesas_.erase(it);
  for (const std::uint64_t c : m->conexiones) {
    const auto s = sesiones_.find(c);
    if (s == sesiones_.end()) continue;
    s->second->mesa.clear();
    s->second->Cierra(motivo);
  }
  if (m->enlace) {
    beast::error_code ec;
    m->enlace->close(ec);
  }
}

std::string Servidor::NuevoCodigo() {
  for (;;) {
    std::string c;
    for (std::size_t i = 0; i < protocolo::LargoCodigo; ++i)
      c += protocolo::LetrasCodigo[AzarSeguro64() % protocolo::LetrasCodigo.size()];
    // Ni el de una mesa viva ni el de una archivada.
    struct stat st;
    if (!mesas_.count(c) && ::stat((o_.datos + "/" + c + ".diario").c_str(), &st) != 0 &&
        ::stat((o_.datos + "/archivo/" + c + ".diario").c_str(), &st) != 0)
      return c;
  }
}

// Con Redis, la mesa caída se vuelve a lanzar con una época nueva: lo que
// escribiera aún el proceso viejo no entra en el diario.
void Servidor::RelanzaEnRedis(const std::string& codigo, int reinicios) {
  redis_->Encarga([this, codigo, reinicios](Redis& r) {
    const long long epoca = TomaMesa(r, codigo, id_, o_.arriendoMs);
    if (epoca > 0) AnotaPropia(codigo, epoca);
    asio::post(io_, [this, codigo, reinicios, epoca] {
      if (epoca <= 0 || parando_ || mesas_.count(codigo)) {
        if (epoca <= 0) {
          std::lock_guard<std::mutex> l(mMesas_);
          propias_.erase(codigo);
        }
        return;
      }
      if (auto n = Lanza(codigo, epoca, true)) n->reinicios = reinicios + 1;
    });
  });
}

void Servidor::EsperaHijos() {
  hijos_.async_wait([this](beast::error_code ec, int) {
    if (ec) return;
    for (;;) {
      int estado = 0;
      const pid_t p = ::waitpid(-1, &estado, WNOHANG);
      if (p <= 0) break;
      const auto it = pids_.find(p);
      if (it == pids_.end()) continue;
      const std::string codigo = it->second;
      pids_.erase(it);
      const auto m = mesas_.find(codigo);
      if (m == mesas_.end() || m->second->pid != p) continue;
      const bool acabada = m->second->acabada || parando_;
      const int reinicios = m->second->reinicios;
      Quita(codigo, acabada ? "la mesa se ha cerrado" : "la mesa se reinicia: vuelva a su asiento");
      // Una mesa que cae sin acabar se reanuda de su diario (unas pocas
      // veces: un diario que la tumba siempre no da vueltas sin fin).
      const bool relanza = !acabada && reinicios < 3;
      if (!relanza && redis_) {
        std::lock_guard<std::mutex> l(mMesas_);
        propias_.erase(codigo);
        if (!acabada) dejadas_.insert(codigo);
      }
      if (relanza && redis_) {
        RelanzaEnRedis(codigo, reinicios);
      } else if (relanza) {
        if (auto n = Lanza(codigo, 0, true)) n->reinicios = reinicios + 1;
      } else if (!acabada) {
        std::cerr << "zelservidor: la mesa " << codigo << " cae al reanudarse; se deja\n";
      }
    }
    EsperaHijos();
  });
}

// Sin Redis, al arrancar: cada diario de la carpeta es una mesa que sigue
// (las acabadas o abandonadas que no llegaron a archivarse se archivan solas).
void Servidor::ReanudaDeCarpeta() {
  DIR* d = ::opendir(o_.datos.c_str());
  if (!d) return;
  std::vector<std::string> codigos;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    const std::size_t k = n.find(".diario");
    if (k == std::string::npos || k + 7 != n.size()) continue;
    const std::string c = n.substr(0, k);
    if (protocolo::CodigoValido(c)) codigos.push_back(c);
  }
  ::closedir(d);
  for (const std::string& c : codigos) Lanza(c, 0, true);
  if (!codigos.empty()) std::cerr << "zelservidor: " << codigos.size() << " mesas reanudadas\n";
}

// Sin Redis, los diarios archivados se borran pasados sus días; se mira al
// arrancar y luego cada hora.
void Servidor::PodaArchivo() {
  const std::string dir = o_.datos + "/archivo";
  if (DIR* d = ::opendir(dir.c_str())) {
    const std::time_t limite = std::time(nullptr) - static_cast<std::time_t>(o_.archivoDias) * 86400;
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() < 8 || n.compare(n.size() - 7, 7, ".diario") != 0) continue;
      struct stat st;
      const std::string ruta = dir + "/" + n;
      if (::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < limite)
        ::unlink(ruta.c_str());
    }
    ::closedir(d);
  }
  poda_.expires_after(std::chrono::hours(1));
  poda_.async_wait([this](beast::error_code ec) {
    if (!ec) PodaArchivo();
  });
}

// Cada poco (un tercio del arriendo, un segundo como mucho): anuncia este
// servidor, renueva los arriendos de sus mesas (la que ya es de otro se deja)
// y toma las que no son de nadie: las suyas de antes (el mismo --id que
// vuelve) en el acto, las de otros a la segunda vuelta sin dueño.
void Servidor::PeriodicaRedis(Redis& r) {
  if (parando_) return;
  std::vector<MesaPropia> propias;
  {
    std::lock_guard<std::mutex> l(mMesas_);
    for (const auto& [c, e] : propias_) propias.push_back({c, e});
  }
  const std::string ms = std::to_string(o_.arriendoMs);
  if (!r.Orden({"SET", ClaveServidor(id_), Direccion(), "PX", ms}).ok) return;
  std::vector<std::string> perdidas;
  if (!RenuevaMesas(r, propias, id_, o_.arriendoMs, perdidas)) return;
  for (const std::string& c : perdidas) {
    {
      std::lock_guard<std::mutex> l(mMesas_);
      propias_.erase(c);
    }
    asio::post(io_, [this, c] {
      const auto it = mesas_.find(c);
      if (it == mesas_.end()) return;
      ::kill(it->second->pid, SIGKILL);
      it->second->acabada = true;
      std::cerr << "zelservidor: la mesa " << c << " la lleva ya otro servidor\n";
      Quita(c, "la mesa ha pasado a otro servidor: vuelva a su asiento");
    });
  }
  std::vector<std::pair<std::string, bool>> libres;
  if (!MesasSinDueno(r, libres, id_)) return;
  std::set<std::string> ahora;
  for (const auto& [c, propia] : libres) {
    {
      std::lock_guard<std::mutex> l(mMesas_);
      if (propias_.count(c) || dejadas_.count(c)) continue;
    }
    ahora.insert(c);
    if (!propia && !sinDuenoAntes_.count(c)) continue;
    const long long epoca = TomaMesa(r, c, id_, o_.arriendoMs);
    if (epoca <= 0) continue;
    AnotaPropia(c, epoca);
    asio::post(io_, [this, c, epoca] {
      if (mesas_.count(c) || parando_) return;
      Lanza(c, epoca, true);
      std::cerr << "zelservidor: mesa " << c << " tomada de un servidor caído\n";
    });
  }
  sinDuenoAntes_ = std::move(ahora);
}

void Servidor::Acepta() {
  acepta_.async_accept([this](beast::error_code ec, tcp::socket sock) {
    if (ec) {
      if (ec != asio::error::operation_aborted) Acepta();
      return;
    }
    if (sesiones_.size() >= TopeConexiones) {
      beast::error_code e2;
      sock.close(e2);
      return Acepta();
    }
    sock.set_option(tcp::no_delay(true));
    std::shared_ptr<Sesion> s;
    if (tls_)
      s = std::make_shared<SesionWs<beast::ssl_stream<beast::tcp_stream>>>(
          *this, NuevoId(), beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(sock)), *tls_));
    else
      s = std::make_shared<SesionWs<beast::tcp_stream>>(*this, NuevoId(),
                                                         beast::tcp_stream(std::move(sock)));
    Registra(s);
    s->Empieza();
    Acepta();
  });
}

void Servidor::EsperaSenales() {
  senales_.async_wait([this](beast::error_code, int) {
    parando_ = true;
    beast::error_code ec;
    acepta_.close(ec);
    poda_.cancel();
    // Las mesas acaban solas al cerrarse su enlace; lo suyo está en el diario.
    for (auto& [c, m] : mesas_)
      if (m->enlace) m->enlace->close(ec);
    if (!redis_) return io_.stop();
    // Con Redis, se sueltan sus arriendos: otro servidor las toma en cuanto
    // vuelva un jugador, sin esperar a que venzan.
    redis_->Encarga([this](Redis& r) {
      std::vector<MesaPropia> propias;
      {
        std::lock_guard<std::mutex> l(mMesas_);
        for (const auto& [c, e] : propias_) propias.push_back({c, e});
      }
      for (const MesaPropia& m : propias) SueltaMesa(r, m, id_);
      r.Orden({"DEL", ClaveServidor(id_)});
      asio::post(io_, [this] { io_.stop(); });
    });
  });
}

int Servidor::Ejecuta() {
  if (!o_.certificado.empty()) {
    tls_ = std::make_unique<ssl::context>(ssl::context::tls_server);
    tls_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                      ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    beast::error_code ec;
    tls_->use_certificate_chain_file(o_.certificado, ec);
    if (!ec) tls_->use_private_key_file(o_.clave, ssl::context::pem, ec);
    if (ec) {
      std::cerr << "zelservidor: no se pueden leer el certificado y la clave: " << ec.message() << "\n";
      return 2;
    }
  }
  beast::error_code ec;
  const tcp::endpoint punto(asio::ip::make_address(o_.host, ec), static_cast<unsigned short>(o_.puerto));
  if (ec) {
    std::cerr << "zelservidor: dirección no válida: " << o_.host << "\n";
    return 2;
  }
  acepta_.open(punto.protocol(), ec);
  if (!ec) acepta_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acepta_.bind(punto, ec);
  if (!ec) acepta_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    std::cerr << "zelservidor: no se puede escuchar en " << o_.host << ":" << o_.puerto << ": "
              << ec.message() << "\n";
    return 2;
  }
  const int puerto = acepta_.local_endpoint().port();
  const bool seis = punto.address().is_v6();
  direccion_ = std::string(tls_ ? "wss://" : "ws://") + (seis ? "[" : "") + o_.host + (seis ? "]" : "") +
               ":" + std::to_string(puerto);
  ::signal(SIGPIPE, SIG_IGN);
  if (o_.redisHost.empty()) {
    ::mkdir(o_.datos.c_str(), 0700);
    ReanudaDeCarpeta();
    PodaArchivo();
  } else {
    const auto periodo = std::chrono::milliseconds(std::clamp(o_.arriendoMs / 3, 100, 1000));
    redis_ = std::make_unique<HiloRedis>(o_.redisHost, o_.redisPuerto, periodo,
                                         [this](Redis& r) { PeriodicaRedis(r); });
  }
  EsperaSenales();
  EsperaHijos();
  Acepta();
  std::cerr << "zelservidor: escuchando en " << Direccion() << (redis_ ? " con Redis" : "") << "\n";
  if (!o_.listo.empty()) {
    std::ofstream f(o_.listo + ".tmp");
    f << puerto << "\n";
    f.close();
    std::rename((o_.listo + ".tmp").c_str(), o_.listo.c_str());
  }
  io_.run();
  redis_.reset();
  return 0;
}

}  // namespace

int EjecutaServidor(const OpcionesServidor& o) {
  Servidor s(o);
  return s.Ejecuta();
}
