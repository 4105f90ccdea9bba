/*
 * Plays one seat of a networked game over a plain or TLS WebSocket, exchanging JSON messages with
 * the server. Conecta opens the connection and starts the Lee loop, which passes every message to
 * Recibe; replies go through Envia into a queue that Escribe empties one by one. A failed read or
 * connection step ends in Perdida, which may schedule another Conecta. Bots at one table share a
 * Mesa holding the room code, the first failure, latencies and recorded plays.
 */
#include "herramientas/carga/bot.h"

// Boost 1.74 usa std::exchange sin incluir <utility> en C++20.
#include <utility>

#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <variant>

#include "protocolo/compromiso.h"

namespace carga {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

using Plano = websocket::stream<beast::tcp_stream>;
using Seguro = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// The scheme sets tls, and the port is mandatory. On failure d may already hold a new tls and
// host, so callers should use it only after true.
bool LeeDireccion(const std::string& url, Destino& d) {
  std::string resto;
  if (url.rfind("wss://", 0) == 0) {
    d.tls = true;
    resto = url.substr(6);
  } else if (url.rfind("ws://", 0) == 0) {
    d.tls = false;
    resto = url.substr(5);
  } else {
    return false;
  }
  const auto k = resto.rfind(':');
  if (k == std::string::npos) return false;
  d.host = resto.substr(0, k);
  try {
    d.puerto = std::stoi(resto.substr(k + 1));
  } catch (...) {
    return false;
  }
  return true;
}

// State of one connection, created anew by each Conecta. Handlers compare its address with c_ to
// know whether it is still the current one. Asio does not copy buf or the queued texts, so they
// must outlive the operations using them.
struct Bot::Conexion {
  std::variant<std::unique_ptr<Plano>, std::unique_ptr<Seguro>> ws;
  beast::flat_buffer buf;
  // The front entry is the one being written and stays until its write ends; push_back on a deque
  // leaves references to it valid.
  std::deque<std::pair<bool, std::string>> cola;  // (binario, texto)
  bool abierta = false;

  template <class F>
  void Con(F&& f) {
    std::visit([&](auto& p) { f(*p); }, ws);
  }
};

// tls is dereferenced only for TLS destinations, including those reached later by rotation or
// redirection. The bot must already be owned by a shared_ptr when Arranca is called, because
// Conecta uses shared_from_this.
Bot::Bot(asio::io_context& io, asio::ssl::context* tls, Destino d, Papel p,
         std::shared_ptr<Mesa> mesa)
    : io_(io), tls_(tls), destino_(std::move(d)), papel_(std::move(p)), mesa_(std::move(mesa)) {}

Bot::~Bot() = default;

// Keeps only the first failure of the whole table, prefixed with the seat; the bot itself goes on.
void Bot::Falla(const std::string& f) {
  if (mesa_->fallo.empty()) mesa_->fallo = "asiento " + std::to_string(papel_.asiento) + ": " + f;
}

void Bot::Arranca() { Conecta(); }

// Chains name resolution, TCP connection, the TLS handshake if needed and the WebSocket handshake,
// each started by the handler of the previous one. The handlers capture yo to keep the bot alive,
// and r because destroying the resolver would cancel the lookup.
void Bot::Conecta() {
  if (parado_) return;
  c_ = std::make_unique<Conexion>();
  if (destino_.tls)
    c_->ws = std::make_unique<Seguro>(io_, *tls_);
  else
    c_->ws = std::make_unique<Plano>(io_);
  auto yo = shared_from_this();
  Conexion* c = c_.get();
  auto r = std::make_shared<tcp::resolver>(io_);
  r->async_resolve(destino_.host, std::to_string(destino_.puerto),
                   [yo, c, r](beast::error_code ec, tcp::resolver::results_type res) {
    if (ec || yo->c_.get() != c) return yo->Perdida();
    c->Con([&](auto& ws) {
      // These five seconds cover the TCP connection and any TLS handshake. The limit is lifted
      // before the WebSocket handshake, or the same deadline would later cut a healthy session.
      beast::get_lowest_layer(ws).expires_after(5s);
      beast::get_lowest_layer(ws).async_connect(res, [yo, c](beast::error_code ec2, const tcp::endpoint&) {
        if (ec2 || yo->c_.get() != c) return yo->Perdida();
        c->Con([](auto& w) {
          beast::error_code e;
          // Without this, Nagle's algorithm could hold back small messages and distort the
          // measured latencies. An error here is ignored.
          beast::get_lowest_layer(w).socket().set_option(tcp::no_delay(true), e);
        });
        auto alAbrir = [yo, c](beast::error_code ec3) {
          if (ec3 || yo->c_.get() != c) return yo->Perdida();
          // Must come before Envia, which drops messages while this is false.
          c->abierta = true;
          // El saludo del cliente; el del servidor llega a la vez.
          yo->Envia({{"tipo", "hola"}, {"version", yo->papel_.version}});
          yo->Lee(c);
        };
        if (auto* p = std::get_if<std::unique_ptr<Plano>>(&c->ws)) {
          beast::get_lowest_layer(**p).expires_never();
          (*p)->async_handshake(yo->destino_.host, "/", alAbrir);
        } else {
          auto& s = *std::get<std::unique_ptr<Seguro>>(c->ws);
          s.next_layer().async_handshake(asio::ssl::stream_base::client,
                                         [yo, c, alAbrir, &s](beast::error_code e) {
                                           if (e || yo->c_.get() != c) return yo->Perdida();
                                           beast::get_lowest_layer(s).expires_never();
                                           s.async_handshake(yo->destino_.host, "/", alAbrir);
                                         });
        }
      });
    });
  });
}

// Does nothing if c_ is already empty, so a repeated call does not count another reconnection. The
// token survives in papel_, which lets the next greeting ask for the same seat.
void Bot::Perdida() {
  if (!c_) return;
  c_.reset();
  sentado_ = false;
  if (parado_ || mesa_->acabada || !papel_.vuelve) return;
  ++reconexiones_;
  if (!papel_.otros.empty()) {
    // Rotates through the servers: with A current, B and C in otros and otro_ at 0, successive
    // losses lead to B, C, A and B again.
    std::swap(destino_, papel_.otros[otro_]);
    otro_ = (otro_ + 1) % papel_.otros.size();
  }
  auto yo = shared_from_this();
  // The handler holds the timer, since destroying it would cancel the wait.
  auto t = std::make_shared<asio::steady_timer>(io_, 200ms);
  t->async_wait([yo, t](beast::error_code) { yo->Conecta(); });
}

// parado_ goes first so that the loss caused by closing the socket does not trigger a
// reconnection.
void Bot::Para() {
  parado_ = true;
  Corta();
}

// Closes the TCP socket without a WebSocket farewell. The pending read then fails and reaches
// Perdida, so a bot with vuelve set reconnects.
void Bot::Corta() {
  if (!c_) return;
  c_->Con([](auto& ws) {
    beast::error_code ec;
    beast::get_lowest_layer(ws).socket().close(ec);
  });
}

// A stream admits one write at a time, so only a message that finds the queue empty starts
// Escribe. Of three sent in a row, the first starts writing and the other two wait for its
// handler.
void Bot::EnviaCrudo(const std::string& t) {
  if (!c_ || !c_->abierta) return;
  c_->cola.push_back({false, t});
  if (c_->cola.size() > 1) return;
  Escribe(c_.get());
}

void Bot::Envia(const Json& j) { EnviaCrudo(j.dump()); }

void Bot::EnviaBinario(const std::string& t) {
  if (!c_ || !c_->abierta) return;
  c_->cola.push_back({true, t});
  if (c_->cola.size() == 1) Escribe(c_.get());
}

void Bot::Lee(Conexion* c) {
  auto yo = shared_from_this();
  c->Con([&](auto& ws) {
    ws.async_read(c->buf, [yo, c](beast::error_code ec, std::size_t) {
      if (ec || yo->c_.get() != c) return yo->Perdida();
      std::string t = beast::buffers_to_string(c->buf.data());
      c->buf.consume(c->buf.size());
      yo->Recibe(t);
      // Recibe may have replaced the connection after a redirection, so c is compared before being
      // used again.
      if (yo->c_.get() == c) yo->Lee(c);
    });
  });
}

void Bot::Escribe(Conexion* c) {
  auto yo = shared_from_this();
  c->Con([&](auto& ws) {
    // The frame type belongs to the stream, so it is set again for each message.
    ws.binary(c->cola.front().first);
    ws.async_write(asio::buffer(c->cola.front().second), [yo, c](beast::error_code ec, std::size_t) {
      if (ec || yo->c_.get() != c) return;
      c->cola.pop_front();
      if (!c->cola.empty()) yo->Escribe(c);
    });
  });
}

void Bot::Juega(const Json& turno) {
  const int n = turno.at("jugada");
  turnoPendiente_ = 0;
  // Política fija: la jugable con más pintas; por el extremo 1 si casa.
  const Json& jugables = turno.at("jugables");
  Json m = {{"token", papel_.token}, {"jugada", n}};
  if (jugables.empty()) {
    m["tipo"] = "pasar";
  } else {
    int mejor = -1;
    Json elegida;
    for (const Json& f : jugables) {
      const int v = f[0].get<int>() + f[1].get<int>();
      // Starting at -1 lets the double blank win when alone, and the strict comparison keeps the
      // first of a tie: among 6-1, 5-2 and 4-0 it picks 6-1.
      if (v > mejor) {
        mejor = v;
        elegida = f;
      }
    }
    m["tipo"] = "jugar";
    m["ficha"] = elegida;
    const int a = elegida[0], b = elegida[1];
    // An end of 9 is the value set at the start of a hand, and gives side 1. With ends 3 and 5,
    // the tile 5-2 goes to side 2.
    m["lado"] = (extremos_[0] == 9 || a == extremos_[0] || b == extremos_[0]) ? 1 : 2;
  }
  // The key joins hand and play, so play 12 of hand 3 is 3012. The clock starts before the message
  // is queued.
  if (papel_.mide)
    mesa_->enVuelo[mano_n_ * 1000L + n] = Mesa::EnVuelo{Reloj::now(), 0};
  Envia(m);
}

// Updates the bot's state from one message and sends whatever reply it calls for. Missing or
// mistyped fields throw and end up as a failure in the catch below. alRecibir runs last, and is
// skipped by the early returns for invalid JSON or a bad redirection.
void Bot::Recibe(const std::string& t) {
  if (papel_.guardaMarcos) marcos_.push_back(t);
  const Json j = Json::parse(t, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Falla("marco que no es JSON: " + t);
  const std::string tipo = j.value("tipo", "");
  if (antesDeRecibir) antesDeRecibir(*this, j);
  try {
    if (tipo == "hola") {
      if (j.at("version") != protocolo::Version) Falla("versión distinta");
      if (!papel_.token.empty()) {
        Envia({{"tipo", "volver"},
               {"codigo", papel_.codigo},
               {"asiento", papel_.asiento},
               {"token", papel_.token}});
      } else if (papel_.creador) {
        const protocolo::Reglas& r = papel_.reglas;
        Envia({{"tipo", "crear"},
               {"nombre", "Bot" + std::to_string(papel_.asiento)},
               {"asiento", papel_.asiento},
               {"plazo", papel_.plazo},
               {"reglas",
                {{"SentidoJuego", r.SentidoJuego},
                 {"CincoDobles", r.CincoDobles},
                 {"PrimeraMano", r.PrimeraMano},
                 {"SistemaAnotacion", r.SistemaAnotacion},
                 {"PuntosGanador", r.PuntosGanador},
                 {"EmpateGana", r.EmpateGana},
                 {"EmpateSale", r.EmpateSale},
                 {"TurnoSalida", r.TurnoSalida},
                 {"PuntosPartida", r.PuntosPartida}}}});
      } else {
        // The code comes from the shared table, so the creator must have been seated before the
        // others greet.
        Envia({{"tipo", "unirse"},
               {"codigo", mesa_->codigo},
               {"nombre", "Bot" + std::to_string(papel_.asiento)},
               {"asiento", papel_.asiento}});
      }
    } else if (tipo == "sentado") {
      sentado_ = true;
      papel_.codigo = j.at("codigo");
      papel_.token = j.at("token");
      mesa_->codigo = papel_.codigo;
      mesa_->tokens[papel_.asiento] = papel_.token;
      if (papel_.creador && !empezada_)
        for (int s : papel_.maquinas)
          Envia({{"tipo", "maquina"}, {"token", papel_.token}, {"asiento", s}, {"nivel", 50}});
    } else if (tipo == "asientos" || tipo == "estado") {
      if (papel_.creador && !empezada_ && j.value("fase", "vestibulo") == "vestibulo") {
        int llenos = 0;
        for (const Json& a : j.at("asientos")) llenos += a.at("clase") != "libre";
        if (llenos == 4) {
          // Marked before sending, so further seat updates do not ask to start again.
          empezada_ = true;
          Envia({{"tipo", "empezar"}, {"token", papel_.token}});
        }
      }
      // Restores the hand after a return. The tiles still held and those dealt are kept apart,
      // because the final check needs the original seven.
      if (tipo == "estado" && j.contains("fichas")) {
        mano_.clear();
        for (const Json& f : j.at("fichas")) mano_.push_back({f[0].get<int>(), f[1].get<int>()});
        extremos_ = {j.at("extremos")[0].get<int>(), j.at("extremos")[1].get<int>()};
        mano_n_ = j.at("mano").get<int>();
        compromiso_ = j.at("compromiso");
        std::size_t k = 0;
        for (const Json& f : j.at("inicial"))
          if (k < 7) inicial_[k++] = {f[0].get<int>(), f[1].get<int>()};
      }
      if (tipo == "estado" && j.value("fase", "") != "vestibulo") empezada_ = true;
      // Vuelve en su turno: lo juega.
      if (tipo == "estado" && j.contains("turno") && j["turno"].at("jugador") == papel_.asiento)
        Juega(j["turno"]);
    } else if (tipo == "mano") {
      mano_n_ = j.at("mano");
      compromiso_ = j.at("compromiso");
      mano_.clear();
      std::size_t k = 0;
      for (const Json& f : j.at("fichas")) {
        mano_.push_back({f[0].get<int>(), f[1].get<int>()});
        if (k < 7) inicial_[k++] = {f[0].get<int>(), f[1].get<int>()};
      }
      // k also counts tiles beyond the seventh, so both short and long hands are reported.
      if (k != 7) Falla("una mano sin siete fichas");
      extremos_ = {9, 9};
    } else if (tipo == "turno") {
      if (j.at("jugador") == papel_.asiento) {
        if (!j.contains("jugables")) Falla("un turno propio sin fichas jugables");
        Juega(j);
      }
    } else if (tipo == "jugada") {
      extremos_ = {j.at("extremos")[0].get<int>(), j.at("extremos")[1].get<int>()};
      if (j.at("ficha").is_array() && j.at("jugador") == papel_.asiento) {
        const int a = j["ficha"][0], b = j["ficha"][1];
        // The tile may come with its halves in either order.
        std::erase_if(mano_, [&](const auto& f) { return (f[0] == a && f[1] == b) || (f[0] == b && f[1] == a); });
      }
      // A single seat records, so each play is stored once per table.
      if (papel_.asiento == mesa_->registra) {
        Json r = j;
        r["_mano"] = mano_n_;
        mesa_->jugadas.push_back(r);
      }
      if (papel_.mide) {
        auto it = mesa_->enVuelo.find(mano_n_ * 1000L + j.at("jugada").get<long>());
        // The latency closes when the last of the expected bots receives the play, so it measures
        // the slowest delivery.
        if (it != mesa_->enVuelo.end() && ++it->second.recibida == mesa_->personas) {
          mesa_->latencias.push_back(
              std::chrono::duration<double, std::micro>(Reloj::now() - it->second.mandada).count());
          mesa_->enVuelo.erase(it);
        }
      }
    } else if (tipo == "fin_mano" || tipo == "mano_anulada") {
      // El compromiso de la mano: la sal y el reparto revelados cuadran con él
      // y con la mano que se recibió.
      if (j.at("compromiso") != compromiso_) Falla("el compromiso revelado no es el anunciado");
      const std::string f = protocolo::CompruebaRevelado(
          compromiso_, j.at("sal").get<std::string>(), j.at("reparto").get<std::string>(),
          papel_.asiento, inicial_);
      if (!f.empty()) Falla(f);
      if (tipo == "fin_mano" && papel_.asiento == mesa_->registra) mesa_->finesMano.push_back(j);
    }
    // Separate from the chain above so that a state carrying a question is also answered. The
    // starter chosen rotates with the hand: hand 3 gives player 4, hand 4 gives player 1.
    if (tipo == "pregunta" || (tipo == "estado" && j.contains("pregunta"))) {
      if (j.at("pregunta") == "cinco_dobles")
        Envia({{"tipo", "responder"}, {"token", papel_.token}, {"seguir", true}});
      else if (j.at("pregunta") == "salidor")
        Envia({{"tipo", "salidor"}, {"token", papel_.token}, {"jugador", mano_n_ % 4 + 1}});
    } else if (tipo == "fin_partida") {
      if (papel_.asiento == mesa_->registra) {
        mesa_->finPartida = j;
        mesa_->acabada = true;
      }
      // Every bot stops here, so a later disconnection is not followed by a return.
      parado_ = true;
    } else if (tipo == "redirige") {
      // Parsed into a temporary so that a bad address leaves the current destination intact.
      Destino d;
      if (!LeeDireccion(j.at("direccion"), d)) return Falla("dirección de otro servidor no válida");
      destino_ = d;
      // Se vuelve a conectar allí (la conexión de aquí se deja).
      c_.reset();
      Conecta();
    } else if (tipo == "error") {
      errores_.push_back(j);
    }
  } catch (const Json::exception& e) {
    Falla(std::string("mensaje con forma inesperada: ") + e.what() + ": " + t);
  }
  if (alRecibir) alRecibir(*this, j);
}

}  // namespace carga
