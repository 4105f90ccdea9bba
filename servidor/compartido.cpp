/*
 * Shares game tables among servers through Redis, giving each table a lease that expires, an epoch
 * number and a diary list. A server creates or takes a table, receives its epoch, and presents
 * that epoch when it renews, writes, releases or archives. Taking a table raises the epoch, so a
 * former owner that wakes up late is refused even if it still believes the table is its own. Each
 * change runs as one Lua script, which Redis executes atomically, so its checks and writes cannot
 * interleave with another server's.
 */
#include "servidor/compartido.h"

#include <algorithm>

#include "servidor/redis.h"

// GuionSinDueno builds this same key by itself inside Lua, so both must change together.
std::string ClaveArriendo(const std::string& codigo) { return "zel:mesa:" + codigo + ":arriendo"; }
std::string ClaveEpoca(const std::string& codigo) { return "zel:mesa:" + codigo + ":epoca"; }
std::string ClaveDiario(const std::string& codigo) { return "zel:mesa:" + codigo + ":diario"; }
std::string ClaveServidor(const std::string& id) { return "zel:servidor:" + id; }

namespace {

// KEYS arriendo, epoca, diario, mesas; ARGV servidor, ms, código.
const char* const GuionCrea =
    "if redis.call('EXISTS', KEYS[2]) == 1 or redis.call('EXISTS', KEYS[3]) == 1 then return 0 end "
    "redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) "
    "redis.call('SET', KEYS[2], 1) "
    "redis.call('SADD', KEYS[4], ARGV[3]) "
    "return 1";

// KEYS arriendo, epoca, mesas; ARGV servidor, ms, código.
const char* const GuionToma =
    "if redis.call('SISMEMBER', KEYS[3], ARGV[3]) == 0 then return -1 end "
    "local v = redis.call('GET', KEYS[1]) "
    "if v and v ~= ARGV[1] then return 0 end "
    "redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) "
    "return redis.call('INCR', KEYS[2])";

// KEYS arriendo1, epoca1, arriendo2, epoca2...; ARGV servidor, ms, época1,
// época2... Devuelve los índices (desde 1) de las que ya no son suyas.
const char* const GuionRenueva =
    "local perdidas = {} "
    "for i = 1, #KEYS / 2 do "
    "  local a, e = KEYS[2 * i - 1], KEYS[2 * i] "
    "  local v = redis.call('GET', a) "
    "  if redis.call('GET', e) ~= ARGV[i + 2] or (v and v ~= ARGV[1]) then "
    "    table.insert(perdidas, i) "
    "  else redis.call('SET', a, ARGV[1], 'PX', ARGV[2]) end "
    "end "
    "return perdidas";

// KEYS arriendo, epoca; ARGV servidor, época.
const char* const GuionSuelta =
    "if redis.call('GET', KEYS[2]) == ARGV[2] and redis.call('GET', KEYS[1]) == ARGV[1] then "
    "redis.call('DEL', KEYS[1]) end return 1";

// KEYS mesas; ARGV servidor. Código y 0 (sin dueño) o 1 (de este servidor).
const char* const GuionSinDueno =
    "local r = {} for _, c in ipairs(redis.call('SMEMBERS', KEYS[1])) do "
    "local v = redis.call('GET', 'zel:mesa:' .. c .. ':arriendo') "
    "if not v then table.insert(r, c) table.insert(r, '0') "
    "elseif v == ARGV[1] then table.insert(r, c) table.insert(r, '1') end end return r";

// KEYS arriendo, epoca, diario, mesas; ARGV servidor, ms, época, largo,
// línea, código.
const char* const GuionAnade =
    "if redis.call('SISMEMBER', KEYS[4], ARGV[6]) == 0 then return -1 end "
    "if redis.call('GET', KEYS[2]) ~= ARGV[3] then return -1 end "
    "local v = redis.call('GET', KEYS[1]) "
    "if v and v ~= ARGV[1] then return -1 end "
    "local n = redis.call('LLEN', KEYS[3]) "
    "local largo = tonumber(ARGV[4]) "
    "if n == largo + 1 and redis.call('LINDEX', KEYS[3], -1) == ARGV[5] then return n end "
    "if n ~= largo then return -2 end "
    "redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) "
    "return redis.call('RPUSH', KEYS[3], ARGV[5])";

// KEYS arriendo, epoca, diario, mesas; ARGV época, ms de archivo, código.
const char* const GuionArchiva =
    "if redis.call('GET', KEYS[2]) ~= ARGV[1] then return 0 end "
    "redis.call('SREM', KEYS[4], ARGV[3]) "
    "redis.call('DEL', KEYS[1]) "
    "redis.call('SET', KEYS[2], 'archivada', 'PX', ARGV[2]) "
    "redis.call('PEXPIRE', KEYS[3], ARGV[2]) "
    "return 1";

// A lost connection and a script error both become SinRespuesta, kept apart from the scripts' own
// codes.
long long Entero(const RespuestaRedis& x) { return x.ok && !x.error ? x.entero : SinRespuesta; }

}  // namespace

// Returns 1, the first epoch, or 0 if the code has an epoch or a diary already. An archived table
// keeps both until they expire, so its code stays taken that long.
long long CreaMesa(Redis& r, const std::string& codigo, const std::string& servidor, int arriendoMs) {
  return Entero(r.Orden({"EVAL", GuionCrea, "4", ClaveArriendo(codigo), ClaveEpoca(codigo),
                         ClaveDiario(codigo), ClaveMesas, servidor, std::to_string(arriendoMs),
                         codigo}));
}

// Returns the new epoch, 0 if another server holds the lease, or -1 if the table is not in the
// live set. Retaking one's own table also raises the epoch: after going from 3 to 4, writes
// carrying 3 are refused.
long long TomaMesa(Redis& r, const std::string& codigo, const std::string& servidor, int arriendoMs) {
  return Entero(r.Orden({"EVAL", GuionToma, "3", ClaveArriendo(codigo), ClaveEpoca(codigo),
                         ClaveMesas, servidor, std::to_string(arriendoMs), codigo}));
}

// A lapsed lease is set again as long as the epoch has not moved. Lost codes are appended to
// perdidas without clearing it, and on false the earlier batches have already been renewed and
// reported.
bool RenuevaMesas(Redis& r, const std::vector<MesaPropia>& mesas, const std::string& servidor,
                  int arriendoMs, std::vector<std::string>& perdidas) {
  // De cientos en cientos: un guion largo detiene Redis para todos.
  constexpr std::size_t Tanda = 200;
  for (std::size_t i = 0; i < mesas.size(); i += Tanda) {
    const std::size_t n = std::min(Tanda, mesas.size() - i);
    std::vector<std::string> args = {"EVAL", GuionRenueva, std::to_string(2 * n)};
    for (std::size_t k = i; k < i + n; ++k) {
      args.push_back(ClaveArriendo(mesas[k].codigo));
      args.push_back(ClaveEpoca(mesas[k].codigo));
    }
    args.push_back(servidor);
    args.push_back(std::to_string(arriendoMs));
    for (std::size_t k = i; k < i + n; ++k) args.push_back(std::to_string(mesas[k].epoca));
    const RespuestaRedis x = r.Orden(args);
    if (!x.ok || x.error) return false;
    for (const std::string& e : x.lista) {
      // The script counts from 1 within its batch: in the second one i = 200, so a reply of 3
      // means mesas[202].
      const std::size_t k = i + std::stoul(e) - 1;
      if (k < mesas.size()) perdidas.push_back(mesas[k].codigo);
    }
  }
  return true;
}

// The reply is ignored because an unreleased lease expires anyway. Epoch and diary remain, so the
// next owner can continue with a higher epoch.
void SueltaMesa(Redis& r, const MesaPropia& m, const std::string& servidor) {
  r.Orden({"EVAL", GuionSuelta, "2", ClaveArriendo(m.codigo), ClaveEpoca(m.codigo), servidor,
           std::to_string(m.epoca)});
}

// Tables leased to other servers are left out; true marks those already held by this one. On
// failure codigos keeps its previous contents.
bool MesasSinDueno(Redis& r, std::vector<std::pair<std::string, bool>>& codigos,
                   const std::string& servidor) {
  const RespuestaRedis x = r.Orden({"EVAL", GuionSinDueno, "1", ClaveMesas, servidor});
  if (!x.ok || x.error) return false;
  codigos.clear();
  for (std::size_t i = 0; i + 1 < x.lista.size(); i += 2)
    codigos.emplace_back(x.lista[i], x.lista[i + 1] == "1");
  return true;
}

// False means only that Redis failed. With true, viva tells whether the table is live, and an
// empty servidor means nobody holds the lease. These are separate reads, so ownership may change
// between them: use the answer to find the owner, not to authorise a write.
bool DuenoDe(Redis& r, const std::string& codigo, Dueno& d) {
  d = Dueno{};
  const RespuestaRedis viva = r.Orden({"SISMEMBER", ClaveMesas, codigo});
  if (!viva.ok || viva.error) return false;
  d.viva = viva.entero == 1;
  if (!d.viva) return true;
  const RespuestaRedis a = r.Orden({"GET", ClaveArriendo(codigo)});
  if (!a.ok || a.error) return false;
  if (a.nula) return true;
  d.servidor = a.texto;
  const RespuestaRedis s = r.Orden({"GET", ClaveServidor(d.servidor)});
  if (!s.ok || s.error) return false;
  if (!s.nula) d.direccion = s.texto;
  return true;
}

// largo is the diary length the caller expects before the write, which makes a retry harmless.
// With largo 5, a list of 5 gets the line and returns 6; if it already has 6 and the last one is
// this same line, it returns 6 without adding it again; any other length returns -2. Lost
// ownership or a table no longer live returns -1.
long long AnadeDiario(Redis& r, const std::string& codigo, const std::string& servidor,
                      long long epoca, int arriendoMs, long long largo, const std::string& linea) {
  return Entero(r.Orden({"EVAL", GuionAnade, "4", ClaveArriendo(codigo), ClaveEpoca(codigo),
                         ClaveDiario(codigo), ClaveMesas, servidor, std::to_string(arriendoMs),
                         std::to_string(epoca), std::to_string(largo), linea, codigo}));
}

// Replaces the epoch with a word that no number matches, so later renewals and writes by the old
// owner fail, and a second call returns 0. The diary stays readable until its term ends.
long long ArchivaMesa(Redis& r, const std::string& codigo, long long epoca, int dias) {
  // Needs 64 bits: 30 days are already 2,592,000,000 ms, beyond a 32-bit int.
  const long long ms = static_cast<long long>(dias) * 86400000LL;
  return Entero(r.Orden({"EVAL", GuionArchiva, "4", ClaveArriendo(codigo), ClaveEpoca(codigo),
                         ClaveDiario(codigo), ClaveMesas, std::to_string(epoca),
                         std::to_string(ms), codigo}));
}
