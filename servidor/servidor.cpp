/*
 * Accepts WebSocket clients, with or without TLS, and relays their messages to child processes,
 * one per table, over socket pairs. A message goes from the session through Recibe to AMesa and
 * the child; answers come back through LeeMesa and DeMesa to the session's queue. Sessions, tables
 * and pids are touched only by the thread that runs io_. Redis commands run on a thread of their
 * own, which hands results back with asio::post and shares just the set of table codes, under a
 * mutex. A child that dies before its game ends is launched again from its diary.
 */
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

#include <chrono>
#include <condition_variable>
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
// 1 MiB; whichever of the two limits is reached first closes the connection.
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
std::string Error(const std::string& a, const std::string& motivo) {
  return Json{{"tipo", "error"}, {"a", a}, {"motivo", motivo}}.dump();
}

class Servidor;

// What the server needs from a connection, whatever its transport. Servidor keeps the owning
// pointer in sesiones_, and pending operations hold their own through shared_from_this, so a
// session can outlive its entry in the map.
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
  // Starts full, so a new connection can send 200 messages at once before the rate applies.
  double fichas = Rafaga;  // del cubo del ritmo
  std::chrono::steady_clock::time_point ultima = std::chrono::steady_clock::now();

 protected:
  Servidor& srv_;
  std::uint64_t id_;
};

// The main process's side of a table. The asynchronous reads and writes work directly on cab,
// cuerpo and the front of salida, so they hold a shared_ptr to this struct and those buffers must
// not be changed while an operation is pending.
struct MesaLocal {
  std::string codigo;
  pid_t pid = -1;
  std::unique_ptr<asio::local::stream_protocol::socket> enlace;
  std::deque<std::string> salida;
  char cab[enlace::Cabecera];
  std::string cuerpo;
  std::set<std::uint64_t> conexiones;
  bool acabada = false;  // mandó Fin: su salida no se reanuda
  int reinicios = 0;
};

// Las órdenes a Redis van en un hilo propio, con su conexión: un Redis lento
// o caído no detiene las conexiones ni las mesas que no lo necesitan.
class HiloRedis {
 public:
  using Tarea = std::function<void(Redis&)>;
  // hilo_ is the last member declared, so the queue, the mutex and the flag exist before Bucle
  // starts to use them.
  HiloRedis(const std::string& host, int puerto, std::function<void(Redis&)> periodica)
      : r_(host, puerto), periodica_(std::move(periodica)), hilo_([this] { Bucle(); }) {}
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
  // Runs one task per turn with the mutex released, so Encarga never waits for Redis. siguiente
  // starts at the current time, which makes the periodic work run as soon as the thread starts.
  // The clock is checked after each task, so a full queue does not keep the periodic work from its
  // turn. Once fin_ is set the loop leaves without running what is still queued.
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
        // Counted from the end of the periodic work, so a slow pass is followed by a full second
        // of room for tasks.
        siguiente = std::chrono::steady_clock::now() + 1s;
      }
    }
  }
  Redis r_;
  std::function<void(Redis&)> periodica_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Tarea> cola_;
  bool fin_ = false;
  std::thread hilo_;
};

// Owns the sessions, the tables and the child processes. Code that runs on the Redis thread may
// use codigos_ under mMesas_ and the fixed data, but must reach mesas_ or sesiones_ through
// asio::post.
class Servidor {
 public:
  // o_ is kept as a reference, so the options must outlive this object. SIGCHLD is registered
  // here, before any child exists, so the death of a table launched before EsperaHijos is still
  // noticed.
  explicit Servidor(const OpcionesServidor& o)
      : o_(o), acepta_(io_), senales_(io_, SIGTERM, SIGINT), hijos_(io_, SIGCHLD) {
    id_ = AzarSeguroHex(8);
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
  void Rechaza(Sesion& s, const std::string& a, const std::string& motivo);
  bool Ritmo(Sesion& s);
  void Adjunta(Sesion& s, MesaLocal& m);
  void AMesa(MesaLocal& m, char tipo, std::uint64_t conexion, const std::string& texto);
  void EscribeMesa(const std::shared_ptr<MesaLocal>& m);
  void LeeMesa(const std::shared_ptr<MesaLocal>& m);
  void DeMesa(MesaLocal& m, const enlace::Cab& c, const std::string& texto);
  std::shared_ptr<MesaLocal> Lanza(const std::string& codigo);
  void Quita(const std::string& codigo, const std::string& motivo);
  std::string NuevoCodigo();
  void ReanudaDeCarpeta();
  void PeriodicaRedis(Redis& r);
  void TomaEnRedis(const std::string& codigo);
  void PideMesaRemota(const std::shared_ptr<Sesion>& s, std::string texto, std::string codigo);
  std::string Direccion() const;

  const OpcionesServidor& o_;
  asio::io_context io_;
  tcp::acceptor acepta_;
  asio::signal_set senales_, hijos_;
  std::unique_ptr<ssl::context> tls_;
  std::uint64_t ultimoId_ = 0;
  std::map<std::uint64_t, std::shared_ptr<Sesion>> sesiones_;
  std::map<std::string, std::shared_ptr<MesaLocal>> mesas_;
  // Finds the table of a dead child. It can hold an older pid of a code that already has a new
  // process, which is why EsperaHijos compares pids.
  std::map<pid_t, std::string> pids_;
  std::string id_;
  std::unique_ptr<HiloRedis> redis_;
  // Las mesas de este servidor, para el hilo de Redis.
  std::mutex mMesas_;
  std::set<std::string> codigos_;
};

// A WebSocket session over plain TCP or TLS. One read is always pending until an error arrives,
// and one write at most is in flight; the rest waits in cola_. The end of the session is reported
// by the read or handshake side through Fin, not by the writes.
template <class Flujo>
class SesionWs : public Sesion {
 public:
  SesionWs(Servidor& s, std::uint64_t id, Flujo&& f) : Sesion(s, id), ws_(std::move(f)) {}

  void Empieza() override { Acepta(); }

  void Envia(std::shared_ptr<const std::string> t) override {
    if (cerrada_) return;
    // With 512 messages waiting, or when this one would take the total over 1 MiB, the socket is
    // cut without a closing handshake, which a client that does not read would never complete. The
    // pending read then fails and leads to Fin.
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
    // Beast allows one write at a time. A size of 1 means the queue was empty and nobody is
    // writing; otherwise the handler in Escribe goes on with the next message.
    if (cola_.size() == 1) Escribe();
  }

  void Cierra(const std::string& motivo) override {
    if (cerrada_) return;
    Envia(std::make_shared<const std::string>(Error("", motivo)));
    // Raised after Envia, because Envia drops whatever comes once it is set. The close frame waits
    // for cierre_: Escribe sends it when the queue is empty, so the reason reaches the client
    // first.
    cerrada_ = true;
    cierre_ = true;
    if (cola_.empty()) EnviaCierre();
  }

 private:
  void Acepta();

  void Saluda() {
    // Ten seconds for the handshake and twenty without traffic; the last value turns on pings, so
    // a quiet client that still answers is not dropped.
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
      // The buffer was copied and emptied before this call, and the next read is asked for after
      // it, so messages of one connection are handled in the order they arrived.
      yo->srv_.Recibe(yo, std::move(t), binario);
      yo->Lee();
    });
  }

  void Escribe() {
    auto yo = std::static_pointer_cast<SesionWs>(shared_from_this());
    ws_.text(true);
    // The buffer points into the string at the front of the queue, so that entry is removed in the
    // handler and not before.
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

  // Both a failed handshake and a failed read end here. fin_ makes Termina run once, and cerrada_
  // turns later calls to Envia into nothing.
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

// Acepta differs by transport: plain TCP goes straight to the WebSocket handshake. Both
// specialisations must stand before Servidor::Acepta, where the two classes are instantiated.
template <>
void SesionWs<beast::tcp_stream>::Acepta() {
  Saluda();
}

template <>
void SesionWs<beast::ssl_stream<beast::tcp_stream>>::Acepta() {
  auto yo = std::static_pointer_cast<SesionWs>(shared_from_this());
  // Limits the TLS handshake to ten seconds. It is lifted before Saluda because the WebSocket
  // layer brings its own timeouts and the two must not act together.
  beast::get_lowest_layer(ws_).expires_after(10s);
  ws_.next_layer().async_handshake(ssl::stream_base::server, [yo](beast::error_code ec) {
    if (ec) return yo->Fin();
    beast::get_lowest_layer(yo->ws_).expires_never();
    yo->Saluda();
  });
}

// Asks the acceptor for the port instead of the options, since port 0 means the system chose one.
// It also runs on the Redis thread, which is why that thread is created after the socket is bound.
std::string Servidor::Direccion() const {
  if (!o_.anuncia.empty()) return o_.anuncia;
  return std::string(tls_ ? "wss://" : "ws://") + o_.host + ":" +
         std::to_string(acepta_.local_endpoint().port());
}

void Servidor::Rechaza(Sesion& s, const std::string& a, const std::string& motivo) {
  // The first ten rejections get an answer and the eleventh closes the connection. The count is
  // never lowered, so it covers the whole life of the session.
  if (++s.rechazos > TopeRechazos) return s.Cierra("demasiados mensajes rechazados");
  s.Envia(std::make_shared<const std::string>(Error(a, motivo)));
}

// Token bucket: time since the last message gives back 100 tokens a second up to 200, and each
// message costs one. From empty, 10 ms allow one more message and two seconds fill it. The
// constant is written ::Ritmo because the plain name means this method here.
bool Servidor::Ritmo(Sesion& s) {
  const auto ahora = std::chrono::steady_clock::now();
  s.fichas = std::min(Rafaga, s.fichas + std::chrono::duration<double>(ahora - s.ultima).count() * ::Ritmo);
  s.ultima = ahora;
  if (s.fichas < 1) return false;
  s.fichas -= 1;
  return true;
}

// Checks go from cheap to costly: rate, frame type, parsing, then the greeting. What is not for
// the server itself is passed to the table as the text that arrived, not as a message built again
// from the parsed one.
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
  switch (m.tipo) {
    case protocolo::Tipo::Hola:
      return Rechaza(s, tipo, "el saludo ya está hecho");
    case protocolo::Tipo::Crear: {
      if (!redis_) {
        const std::string c = NuevoCodigo();
        auto mesa = Lanza(c);
        if (!mesa) return Rechaza(s, tipo, "no se ha podido abrir la mesa");
        Adjunta(s, *mesa);
        AMesa(*mesa, enlace::Mensaje, s.Id(), texto);
        return;
      }
      // Con Redis, el código se reserva allí con el arriendo.
      const std::string servidor = id_;
      const int ms = o_.arriendoMs;
      // The session may end while Redis answers; a weak pointer lets the posted handler notice it
      // instead of keeping a dead connection alive.
      std::weak_ptr<Sesion> w = sp;
      redis_->Encarga([this, servidor, ms, w, texto](Redis& r) {
        std::string c;
        for (int intento = 0; intento < 8 && c.empty(); ++intento) {
          std::string p;
          for (std::size_t i = 0; i < protocolo::LargoCodigo; ++i)
            p += protocolo::LetrasCodigo[AzarSeguro64() % protocolo::LetrasCodigo.size()];
          // NX writes only if nobody holds the code, and a nil reply means it was taken, so
          // another is drawn, up to eight times. If Redis does not answer, c stays empty and the
          // client is told so.
          const RespuestaRedis x =
              r.Orden({"SET", ClaveArriendo(p), servidor, "NX", "PX", std::to_string(ms)});
          if (x.ok && !x.nula && !x.error) {
            // The lease comes first: a code in the set without a lease looks abandoned, and
            // another server would take it.
            r.Orden({"SADD", ClaveMesas, p});
            c = p;
          }
        }
        asio::post(io_, [this, c, w, texto] {
          auto s = w.lock();
          if (!s) return;
          if (c.empty()) return Rechaza(*s, "crear", "no se ha podido abrir la mesa (Redis)");
          auto mesa = Lanza(c);
          if (!mesa) return Rechaza(*s, "crear", "no se ha podido abrir la mesa");
          Adjunta(*s, *mesa);
          AMesa(*mesa, enlace::Mensaje, s->Id(), texto);
        });
      });
      return;
    }
    case protocolo::Tipo::Unirse:
    case protocolo::Tipo::Volver: {
      const auto it = mesas_.find(m.codigo);
      if (it != mesas_.end()) {
        Adjunta(s, *it->second);
        AMesa(*it->second, enlace::Mensaje, s.Id(), texto);
        return;
      }
      if (redis_) return PideMesaRemota(sp, texto, m.codigo);
      return Rechaza(s, tipo, "no hay ninguna mesa con ese código");
    }
    default: {
      // s.mesa is set by Adjunta, so these messages need an earlier create, join or return on the
      // same connection.
      const auto it = mesas_.find(s.mesa);
      if (it == mesas_.end()) return Rechaza(s, tipo, "esta conexión no está en ninguna mesa");
      AMesa(*it->second, enlace::Mensaje, s.Id(), texto);
    }
  }
}

// Una mesa que este servidor no lleva: la lleva otro (se dice cuál) o nadie
// (su servidor cayó y el arriendo venció): entonces se toma aquí.
void Servidor::PideMesaRemota(const std::shared_ptr<Sesion>& sp, std::string texto,
                              std::string codigo) {
  std::weak_ptr<Sesion> w = sp;
  const std::string yo = id_;
  const int ms = o_.arriendoMs;
  redis_->Encarga([this, w, texto, codigo, yo, ms](Redis& r) {
    const RespuestaRedis miembro = r.Orden({"SISMEMBER", ClaveMesas, codigo});
    // Exactly one outcome reaches the handler: tomada when the lease is ours, direccion when
    // another server holds it, or error with the text for the client.
    std::string direccion, error;
    bool tomada = false;
    if (!miembro.ok || miembro.error) {
      error = "el vestíbulo compartido (Redis) no responde";
    } else if (miembro.entero == 0) {
      error = "no hay ninguna mesa con ese código";
    } else {
      const RespuestaRedis t =
          r.Orden({"SET", ClaveArriendo(codigo), yo, "NX", "PX", std::to_string(ms)});
      if (t.ok && !t.error && !t.nula) {
        tomada = true;
      } else {
        const RespuestaRedis d = r.Orden({"GET", ClaveArriendo(codigo)});
        const RespuestaRedis a = d.ok && !d.nula ? r.Orden({"GET", "zel:servidor:" + d.texto})
                                                 : RespuestaRedis{};
        // The lease may already be ours, taken by the periodic work or by an earlier request,
        // while the table was not yet in mesas_. That counts as taken.
        if (d.ok && !d.nula && d.texto == yo)
          tomada = true;
        else if (a.ok && !a.nula)
          direccion = a.texto;
        else
          error = "la mesa está cambiando de servidor: vuelva a intentarlo en unos segundos";
      }
    }
    asio::post(io_, [this, w, texto, codigo, direccion, error, tomada] {
      auto s = w.lock();
      if (!s) return;
      // Looked up again because the table may have been launched between the request and this
      // handler; a second Lanza would put two processes on the same diary.
      auto it = mesas_.find(codigo);
      if (tomada && it == mesas_.end()) {
        Lanza(codigo);
        it = mesas_.find(codigo);
      }
      if (it != mesas_.end()) {
        Adjunta(*s, *it->second);
        AMesa(*it->second, enlace::Mensaje, s->Id(), texto);
      } else if (!direccion.empty()) {
        s->Envia(std::make_shared<const std::string>(
            Json{{"tipo", "redirige"}, {"codigo", codigo}, {"direccion", direccion}}.dump()));
      } else {
        Rechaza(*s, "", error.empty() ? "no se ha podido abrir la mesa" : error);
      }
    });
  });
}

// Keeps s.mesa and the table's conexiones in step. A connection is in one table at most, so the
// one it leaves is told that it closed; repeating the same table does nothing.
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

// Queues a frame and starts writing if nothing was in flight. m must still be in mesas_, because
// the shared pointer that keeps it alive during the write is taken from there.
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

// Reads a fixed header, then a body of the length it gives, then starts again. The length is
// checked before the buffer is resized. The captured m keeps cab and cuerpo alive, and c is copied
// because the next read writes over cab.
void Servidor::LeeMesa(const std::shared_ptr<MesaLocal>& m) {
  asio::async_read(*m->enlace, asio::buffer(m->cab, enlace::Cabecera),
                   [this, m](beast::error_code ec, std::size_t) {
                     if (ec) return;  // el hijo acabó: lo dice SIGCHLD
                     const enlace::Cab c = enlace::LeeCabecera(m->cab);
                     if (c.largo > enlace::TopeTrama) return;
                     m->cuerpo.assign(c.largo, '\0');
                     asio::async_read(*m->enlace, asio::buffer(m->cuerpo),
                                      [this, m, c](beast::error_code ec2, std::size_t) {
                                        if (ec2) return;
                                        DeMesa(*m, c, m->cuerpo);
                                        if (m->enlace) LeeMesa(m);
                                      });
                   });
}

void Servidor::DeMesa(MesaLocal& m, const enlace::Cab& c, const std::string& texto) {
  switch (c.tipo) {
    case enlace::Envia: {
      const auto it = sesiones_.find(c.conexion);
      // The frame may have been sent before the connection left or moved to another table, so it
      // is delivered only if the session still belongs to this one.
      if (it != sesiones_.end() && it->second->mesa == m.codigo)
        it->second->Envia(std::make_shared<const std::string>(texto));
      return;
    }
    case enlace::Cierra: {
      const auto it = sesiones_.find(c.conexion);
      if (it != sesiones_.end() && it->second->mesa == m.codigo) {
        // Cleared before Cierra so that Termina finds no table and does not report back a closing
        // that the table itself asked for.
        it->second->mesa.clear();
        m.conexiones.erase(c.conexion);
        it->second->Cierra(texto);
      }
      return;
    }
    case enlace::Fin:
      m.acabada = true;
      if (redis_) {
        const std::string codigo = m.codigo;
        redis_->Encarga([codigo](Redis& r) {
          // The code leaves the set before its lease goes: the other way round, a server looking
          // for expired leases could take a finished table. The diary is kept for 86400000 ms,
          // that is 24 hours.
          r.Orden({"SREM", ClaveMesas, codigo});
          r.Orden({"PEXPIRE", ClaveDiario(codigo), "86400000"});
          r.Orden({"DEL", ClaveArriendo(codigo)});
        });
      }
      return;
    case enlace::Perdida:
      // Keeps EsperaHijos from launching the table again here.
      m.acabada = true;
      return;
    default:
      return;
  }
}

// Starts a child for the table and puts it in mesas_, pids_ and codigos_. Returns null, with
// nothing registered, if the socket pair or the launch fails. It must run on the io_ thread, or
// before io_ starts.
std::shared_ptr<MesaLocal> Servidor::Lanza(const std::string& codigo) {
  int par[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) return nullptr;
  std::vector<std::string> args = {o_.ejecutable, "--mesa", codigo, "--enlace", "3",
                                   "--gracia-ms", std::to_string(o_.graciaMs),
                                   "--fin-ms", std::to_string(o_.esperaFinMs),
                                   "--padre", std::to_string(::getpid())};
  if (redis_) {
    args.insert(args.end(), {"--redis", o_.redisHost + ":" + std::to_string(o_.redisPuerto),
                             "--servidor-id", id_, "--arriendo-ms", std::to_string(o_.arriendoMs)});
  } else {
    args.insert(args.end(), {"--datos", o_.datos});
    if (!o_.sincroniza) args.push_back("--sin-sincronizar");
  }
  // The pointers aim into args, so nothing may be added to args from here on.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Both ends are close-on-exec; dup2 gives the child a copy as descriptor 3 without that flag,
  // matching the --enlace 3 above. The parent then closes its copy of that end, so the child's
  // exit shows up as end of file in LeeMesa.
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
  {
    std::lock_guard<std::mutex> l(mMesas_);
    codigos_.insert(codigo);
  }
  LeeMesa(m);
  return m;
}

// La mesa deja este servidor: sus conexiones se cierran (vuelven solas y, si
// la mesa sigue en otro sitio, se les dice dónde).
void Servidor::Quita(const std::string& codigo, const std::string& motivo) {
  const auto it = mesas_.find(codigo);
  if (it == mesas_.end()) return;
  // This copy keeps the table alive after it leaves the map. Each session's mesa is emptied before
  // Cierra, so no Termina comes back to change conexiones during the loop.
  auto m = it->second;
  mesas_.erase(it);
  {
    std::lock_guard<std::mutex> l(mMesas_);
    codigos_.erase(codigo);
  }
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
    struct stat st;
    // The file is checked too, because the diary of a finished table stays in the folder and a new
    // table must not continue it.
    if (!mesas_.count(c) && ::stat((o_.datos + "/" + c + ".diario").c_str(), &st) != 0) return c;
  }
}

void Servidor::EsperaHijos() {
  hijos_.async_wait([this](beast::error_code ec, int) {
    if (ec) return;
    // Several deaths can arrive as one SIGCHLD, so it collects children until none is left and
    // then waits for the signal again.
    for (;;) {
      int estado = 0;
      const pid_t p = ::waitpid(-1, &estado, WNOHANG);
      if (p <= 0) break;
      const auto it = pids_.find(p);
      if (it == pids_.end()) continue;
      const std::string codigo = it->second;
      pids_.erase(it);
      const auto m = mesas_.find(codigo);
      // The code may have been removed, or may belong to a newer process, whose table must not be
      // touched.
      if (m == mesas_.end() || m->second->pid != p) continue;
      const bool acabada = m->second->acabada;
      const int reinicios = m->second->reinicios;
      Quita(codigo, acabada ? "la mesa se ha cerrado" : "la mesa se reinicia: vuelva a su asiento");
      // Una mesa que cae sin acabar se reanuda de su diario (unas pocas
      // veces: un diario que la tumba siempre no da vueltas sin fin).
      if (!acabada && reinicios < 3) {
        if (auto n = Lanza(codigo)) n->reinicios = reinicios + 1;
      } else if (!acabada) {
        std::cerr << "zelservidor: la mesa " << codigo << " cae al reanudarse; se deja\n";
      }
    }
    EsperaHijos();
  });
}

void Servidor::ReanudaDeCarpeta() {
  DIR* d = ::opendir(o_.datos.c_str());
  if (!d) return;
  std::vector<std::string> codigos;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    const std::size_t k = n.find(".diario");
    // The name must end in ".diario", which is 7 characters long, so something like "x.diario.tmp"
    // is skipped.
    if (k == std::string::npos || k + 7 != n.size()) continue;
    const std::string c = n.substr(0, k);
    if (!protocolo::CodigoValido(c)) continue;
    std::ifstream f(o_.datos + "/" + n, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto registros = LeeTextoDiario(texto);
    if (registros.empty()) continue;
    const Json ultimo = Json::parse(registros.back(), nullptr, false);
    // A diary whose last record is "fin" belongs to a finished game. One whose last record cannot
    // be parsed counts as unfinished and is resumed.
    if (ultimo.is_discarded() || ultimo.value("r", "") != "fin") codigos.push_back(c);
  }
  ::closedir(d);
  for (const std::string& c : codigos) Lanza(c);
  if (!codigos.empty()) std::cerr << "zelservidor: " << codigos.size() << " mesas reanudadas\n";
}

// Cada segundo: renueva los arriendos de las mesas propias (la que ya es de
// otro se deja), anuncia este servidor y toma las mesas cuyo arriendo venció.
void Servidor::PeriodicaRedis(Redis& r) {
  std::set<std::string> propias;
  {
    std::lock_guard<std::mutex> l(mMesas_);
    // Works on a copy so that the mutex is not held during the Redis calls, which would stall
    // Lanza and Quita on the main thread.
    propias = codigos_;
  }
  const std::string ms = std::to_string(o_.arriendoMs);
  // The address expires like a lease, so a dead server stops being offered to clients. If Redis
  // does not answer, the rest of the pass is skipped.
  if (!r.Orden({"SET", "zel:servidor:" + id_, Direccion(), "PX", ms}).ok) return;
  for (const std::string& c : propias) {
    const RespuestaRedis x = r.Orden({"EVAL", GuionArriendo, "1", ClaveArriendo(c), id_, ms});
    // Only an explicit 0 counts as a lost lease; a failed command leaves the table running until a
    // later pass.
    if (x.ok && !x.error && x.entero == 0)
      asio::post(io_, [this, c] {
        const auto it = mesas_.find(c);
        if (it == mesas_.end()) return;
        ::kill(it->second->pid, SIGKILL);
        // The child is killed so that two servers do not carry the same table.
        it->second->acabada = true;
        Quita(c, "la mesa ha pasado a otro servidor: vuelva a su asiento");
      });
  }
  static const char* const Vencidas =
      "local r = {} for _, c in ipairs(redis.call('SMEMBERS', KEYS[1])) do "
      "if redis.call('EXISTS', 'zel:mesa:' .. c .. ':arriendo') == 0 then "
      "table.insert(r, c) end end return r";
  const RespuestaRedis v = r.Orden({"EVAL", Vencidas, "1", ClaveMesas});
  for (const std::string& c : v.lista) {
    if (propias.count(c)) continue;
    // Several servers may see the same expired lease; NX lets one of them win and the others move
    // on.
    const RespuestaRedis t = r.Orden({"SET", ClaveArriendo(c), id_, "NX", "PX", ms});
    if (t.ok && !t.error && !t.nula) {
      std::lock_guard<std::mutex> l(mMesas_);
      // Added now, not when Lanza runs, so the next pass already renews the lease. asio::post does
      // not run the handler here, so Lanza's use of the same mutex does not clash with this lock.
      codigos_.insert(c);
      asio::post(io_, [this, c] {
        if (!mesas_.count(c)) {
          Lanza(c);
          std::cerr << "zelservidor: mesa " << c << " tomada de un servidor caído\n";
        }
      });
    }
  }
}

void Servidor::Acepta() {
  acepta_.async_accept([this](beast::error_code ec, tcp::socket sock) {
    if (ec) {
      // Closing the acceptor gives operation_aborted and ends the loop; other errors, such as a
      // client that left early, must not stop new connections.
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

// io_.stop makes run return in Ejecuta without waiting for the open sessions, which get no closing
// message.
void Servidor::EsperaSenales() {
  senales_.async_wait([this](beast::error_code, int) {
    beast::error_code ec;
    acepta_.close(ec);
    // Las mesas acaban solas al cerrarse su enlace; lo suyo está en el diario.
    for (auto& [c, m] : mesas_)
      if (m->enlace) m->enlace->close(ec);
    io_.stop();
  });
}

// The order matters: the certificate and the socket come first because their failures return 2
// before any child or thread exists. Redis or the folder follows, then the signal and accept loops
// are armed, and io_.run blocks until a signal stops it.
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
  // make_address takes a numeric address and resolves no names, so "localhost" is refused here.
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
  ::signal(SIGPIPE, SIG_IGN);
  if (o_.redisHost.empty()) {
    ::mkdir(o_.datos.c_str(), 0700);
    ReanudaDeCarpeta();
  } else {
    redis_ = std::make_unique<HiloRedis>(o_.redisHost, o_.redisPuerto,
                                         [this](Redis& r) { PeriodicaRedis(r); });
  }
  EsperaSenales();
  EsperaHijos();
  Acepta();
  const int puerto = acepta_.local_endpoint().port();
  std::cerr << "zelservidor: escuchando en " << Direccion() << (redis_ ? " con Redis" : "") << "\n";
  if (!o_.listo.empty()) {
    // Written under another name and then renamed, so whoever waits for the file never finds it
    // without the port.
    std::ofstream f(o_.listo + ".tmp");
    f << puerto << "\n";
    f.close();
    std::rename((o_.listo + ".tmp").c_str(), o_.listo.c_str());
  }
  io_.run();
  // Joins the Redis thread while the rest is still alive. Left to the destructor it would come too
  // late, since codigos_ and mMesas_ are declared after redis_ and are destroyed before it.
  redis_.reset();
  return 0;
}

}  // namespace

int EjecutaServidor(const OpcionesServidor& o) {
  Servidor s(o);
  return s.Ejecuta();
}
