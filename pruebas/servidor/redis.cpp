// Varios servidores sobre un Redis de las pruebas: el vestíbulo compartido,
// las mesas que cambian de servidor y los diarios que solo escribe quien
// lleva la mesa. Sin redis-server se saltan.
#include "pruebas/servidor/comun.h"

using namespace prueba;

namespace {

#define SIN_REDIS_SE_SALTA(r) \
  if (!(r).Hay()) GTEST_SKIP() << "no hay redis-server"; \
  ASSERT_GT((r).pid, 0) << "redis-server no arranca"

// Un servidor que comparte Redis, con arriendos cortos para que una mesa
// cambie de servidor en poco tiempo.
std::vector<std::string> ConRedis(const ProcesoRedis& r) {
  return {"--redis", r.Direccion(), "--arriendo-ms", "1500"};
}

std::size_t Jugadas(const std::vector<Json>& diario) {
  return static_cast<std::size_t>(
      std::count_if(diario.begin(), diario.end(), [](const Json& d) { return d.at("r") == "jugada"; }));
}

}  // namespace

// Las épocas de una mesa: el proceso que la tomaba antes no escribe en el
// diario ni renueva su arriendo en cuanto otro la toma, aunque nadie haya
// escrito todavía; repetir una línea cuya respuesta se perdió no la
// duplica; una mesa archivada no se toma ni repite su código.
TEST(Redis, SoloEscribeQuienLlevaLaMesa) {
  Carpeta dir;
  ProcesoRedis redis(dir.dir);
  SIN_REDIS_SE_SALTA(redis);
  Redis r("127.0.0.1", redis.puerto);
  const std::string c = "ABCDEF";
  ASSERT_EQ(CreaMesa(r, c, "uno", 300), 1);
  EXPECT_EQ(CreaMesa(r, c, "dos", 300), 0) << "un código en uso no se vuelve a dar";
  auto viejo = DiarioRedis("127.0.0.1", redis.puerto, c, "uno", 1, 300, 1);
  EXPECT_TRUE(viejo->Lee().empty());
  EXPECT_TRUE(viejo->Anade(R"({"r":"uno"})"));
  EXPECT_EQ(TomaMesa(r, c, "dos", 300), 0) << "la lleva otro con su arriendo vivo";

  // Vence el arriendo de «uno» (su servidor cayó) y «dos» la toma.
  std::this_thread::sleep_for(450ms);
  const long long epoca = TomaMesa(r, c, "dos", 1500);
  ASSERT_EQ(epoca, 2);
  EXPECT_FALSE(viejo->Anade(R"({"r":"tarde"})")) << "el proceso viejo sigue escribiendo";
  std::vector<std::string> perdidas;
  ASSERT_TRUE(RenuevaMesas(r, {{c, 1}}, "uno", 300, perdidas));
  EXPECT_EQ(perdidas, std::vector<std::string>{c});
  perdidas.clear();
  ASSERT_TRUE(RenuevaMesas(r, {{c, 2}}, "dos", 1500, perdidas));
  EXPECT_TRUE(perdidas.empty());
  // El mismo nombre con la época vieja tampoco: un proceso de mesa que su
  // propio servidor volvió a lanzar deja fuera al que cayó.
  auto mismoNombre = DiarioRedis("127.0.0.1", redis.puerto, c, "dos", 1, 1500, 1);
  mismoNombre->Lee();
  EXPECT_FALSE(mismoNombre->Anade(R"({"r":"tarde"})"));

  auto nuevo = DiarioRedis("127.0.0.1", redis.puerto, c, "dos", epoca, 1500, 1);
  EXPECT_EQ(nuevo->Lee(), std::vector<std::string>{R"({"r":"uno"})"});
  EXPECT_TRUE(nuevo->Anade(R"({"r":"dos"})"));
  // La respuesta de una línea se pierde y se manda otra vez: cuenta una vez.
  const std::string linea = LineaDiario(R"({"r":"tres"})");
  EXPECT_EQ(AnadeDiario(r, c, "dos", epoca, 1500, 2, linea), 3);
  EXPECT_EQ(AnadeDiario(r, c, "dos", epoca, 1500, 2, linea), 3);
  EXPECT_EQ(AnadeDiario(r, c, "dos", epoca, 1500, 2, LineaDiario(R"({"r":"otra"})")), -2)
      << "una línea que no va en su sitio";
  EXPECT_EQ(r.Orden({"LLEN", ClaveDiario(c)}).entero, 3);

  EXPECT_EQ(ArchivaMesa(r, c, 1, 1), 0) << "archiva quien no la lleva";
  EXPECT_EQ(ArchivaMesa(r, c, epoca, 1), 1);
  EXPECT_EQ(TomaMesa(r, c, "tres", 1500), -1);
  EXPECT_EQ(CreaMesa(r, c, "tres", 1500), 0);
  EXPECT_GT(r.Orden({"PTTL", ClaveDiario(c)}).entero, 0) << "el diario archivado caduca";
}

// Una mesa creada en un servidor: los demás jugadores piden unirse en otro,
// que les dice dónde está; la partida (con el ordenador en un asiento) acaba
// como la local.
TEST(Redis, UnirseAUnaMesaDeOtroServidor) {
  Carpeta dir;
  ProcesoRedis redis(dir.dir);
  SIN_REDIS_SE_SALTA(redis);
  ProcesoServidor a(dir.dir, ConRedis(redis)), b(dir.dir, ConRedis(redis));
  boost::asio::io_context io;
  protocolo::Reglas reglas;
  reglas.PuntosPartida = 5;
  std::vector<MesaEnJuego> mesas{
      NuevaMesa(io, reglas, a.Destino(), b.Destino(), {}, false, {{3, 30, 0}})};
  ASSERT_TRUE(JuegaHastaElFinal(io, mesas, 60s)) << mesas[0].mesa->fallo;
  ComparaConLocal(mesas[0], DiarioEnRedis(redis, mesas[0].mesa->codigo), true);
  for (const auto& bot : *mesas[0].invitados) EXPECT_EQ(bot->Redirecciones(), 1);
}

// kill -9 del servidor que lleva la mesa a media mano: el otro la toma del
// diario en cuanto vence el arriendo, los jugadores vuelven solos (al otro,
// que ya la lleva) y la partida acaba como la local, sin jugadas perdidas ni
// repetidas en el diario ni en lo que ve cada asiento.
TEST(Redis, MuereElServidorDeLaMesaYOtroLaSigue) {
  Carpeta dir;
  ProcesoRedis redis(dir.dir);
  SIN_REDIS_SE_SALTA(redis);
  ProcesoServidor a(dir.dir, ConRedis(redis)), b(dir.dir, ConRedis(redis));
  boost::asio::io_context io;
  protocolo::Reglas reglas;
  reglas.PuntosPartida = 5;
  std::vector<MesaEnJuego> mesas{
      NuevaMesa(io, reglas, a.Destino(), a.Destino(), {b.Destino()}, false, {{2, 30, 0}})};
  MesaEnJuego& m = mesas[0];
  std::size_t alMorir = 0;
  const bool acabada = JuegaHastaElFinal(io, mesas, 60s, [&] {
    if (!alMorir && m.mesa->jugadas.size() >= 8) {
      alMorir = m.mesa->jugadas.size();
      a.Senal(SIGKILL);
    }
  });
  ASSERT_TRUE(acabada) << m.mesa->fallo;
  ASSERT_GT(alMorir, 0u);
  const auto diario = DiarioEnRedis(redis, m.mesa->codigo);
  EXPECT_GT(Jugadas(diario), alMorir) << "la partida no siguió en el otro servidor";
  ComparaConLocal(m, diario, false);
}

// Redis se mata (kill -9) a media partida y vuelve en su puerto con lo que
// tenía: las mesas esperan sin enseñar nada que no esté escrito y siguen
// hasta el final como la local.
TEST(Redis, RedisVuelveAMediaPartida) {
  Carpeta dir;
  ProcesoRedis redis(dir.dir);
  SIN_REDIS_SE_SALTA(redis);
  ProcesoServidor a(dir.dir, ConRedis(redis)), b(dir.dir, ConRedis(redis));
  boost::asio::io_context io;
  protocolo::Reglas reglas;
  reglas.PuntosPartida = 5;
  std::vector<MesaEnJuego> mesas{
      NuevaMesa(io, reglas, a.Destino(), b.Destino(), {b.Destino()}),
      NuevaMesa(io, reglas, b.Destino(), b.Destino(), {a.Destino()}, false, {{4, 20, 0}})};
  bool caido = false, vuelto = false;
  auto cuando = std::chrono::steady_clock::now();
  const bool acabadas = JuegaHastaElFinal(io, mesas, 60s, [&] {
    if (!caido && mesas[0].mesa->jugadas.size() >= 6) {
      caido = true;
      redis.Senal(SIGKILL);
      cuando = std::chrono::steady_clock::now();
    }
    // Fuera medio segundo, menos que el arriendo: nadie pierde sus mesas.
    if (caido && !vuelto && std::chrono::steady_clock::now() - cuando > 500ms) {
      vuelto = true;
      redis.Arranca();
    }
  });
  ASSERT_TRUE(vuelto);
  ASSERT_GT(redis.pid, 0);
  ASSERT_TRUE(acabadas) << mesas[0].mesa->fallo << mesas[1].mesa->fallo;
  for (const MesaEnJuego& m : mesas) ComparaConLocal(m, DiarioEnRedis(redis, m.mesa->codigo), true);
}
