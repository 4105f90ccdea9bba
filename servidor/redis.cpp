/*
 * Sends commands to Redis one at a time over a connection that is opened on demand and dropped
 * when it breaks. Orden connects if needed, sends the arguments and copies the reply into a plain
 * struct, so no hiredis memory reaches the caller. A failed connection comes back as ok false,
 * with no second try inside the same call.
 */
#include "servidor/redis.h"

#include <hiredis/hiredis.h>

#include <sys/time.h>

Redis::Redis(std::string host, int puerto) : host_(std::move(host)), puerto_(puerto) {}

Redis::~Redis() {
  if (c_) redisFree(c_);
}

bool Redis::Conecta() {
  if (c_) return true;
  // Plazos cortos: un Redis caído no debe parar una mesa más de lo que tarda
  // en volver.
  timeval t{0, 500000};
  c_ = redisConnectWithTimeout(host_.c_str(), puerto_, t);
  if (!c_ || c_->err) {
    // hiredis can return a context that carries an error, and that one has to be freed too.
    if (c_) redisFree(c_);
    c_ = nullptr;
    return false;
  }
  redisSetTimeout(c_, timeval{2, 0});
  return true;
}

RespuestaRedis Redis::Orden(const std::vector<std::string>& args) {
  RespuestaRedis r;
  if (!Conecta()) return r;
  // Pointers and lengths travel separately, so an argument may hold spaces or zero bytes.
  std::vector<const char*> p;
  std::vector<std::size_t> n;
  for (const std::string& a : args) {
    p.push_back(a.data());
    n.push_back(a.size());
  }
  auto* rep = static_cast<redisReply*>(
      redisCommandArgv(c_, static_cast<int>(args.size()), p.data(), n.data()));
  if (!rep) {
    // La conexión se rompió: la siguiente orden reconecta.
    redisFree(c_);
    c_ = nullptr;
    return r;
  }
  r.ok = true;
  switch (rep->type) {
    case REDIS_REPLY_ERROR:
      r.error = true;
      r.texto.assign(rep->str, rep->len);
      break;
    case REDIS_REPLY_NIL:
      r.nula = true;
      break;
    case REDIS_REPLY_INTEGER:
      r.entero = rep->integer;
      break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
      r.texto.assign(rep->str, rep->len);
      break;
    case REDIS_REPLY_ARRAY:
      for (std::size_t i = 0; i < rep->elements; ++i) {
        const redisReply* e = rep->element[i];
        // An element without text, such as an integer, becomes an empty string, so positions in
        // the list still match the reply.
        r.lista.emplace_back(e->str ? std::string(e->str, e->len) : std::string());
      }
      break;
    default:
      break;
  }
  freeReplyObject(rep);
  return r;
}
