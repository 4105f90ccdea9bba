#include "pruebas/servidor/comun.h"

using namespace prueba;

// kill -9 del servidor a media mano y del proceso de un jugador: el servidor
// vuelve a arrancar sobre la misma carpeta y reanuda la mesa en su última
// jugada; los jugadores vuelven solos (y el muerto, con su token, desde otro
// proceso). La partida acaba como la local: nada perdido ni repetido, y el
// ordenador del asiento 3 elige tras reanudar lo que habría elegido sin el
// corte.
TEST(Servidor, MatarProcesosYVolver) {
  Carpeta dir;
  ProcesoServidor srv(dir.dir, {"--datos", (dir.dir / "d").string()});
  boost::asio::io_context io;
  protocolo::Reglas r;
  r.PuntosPartida = 12;  // que dure las treinta jugadas de los cortes
  std::vector<MesaEnJuego> mesas{
      NuevaMesa(io, r, srv.Destino(), srv.Destino(), {}, false, {{3, 40, 0}})};
  MesaEnJuego& m = mesas[0];
  bool servidorMuerto = false;
  pid_t cliente = -1;
  const std::string salidaCliente = (dir.dir / "token").string();
  std::string token4;
  bool clienteMuerto = false, clienteVuelto = false;
  const bool acabada = JuegaHastaElFinal(io, mesas, 120s, [&] {
    const std::size_t n = m.mesa->jugadas.size();
    if (!servidorMuerto && n >= 10) {
      servidorMuerto = true;
      srv.Senal(SIGKILL);
      srv.Arranca();
    }
    // El asiento 4 pasa a un proceso aparte, que se mata y vuelve.
    if (servidorMuerto && cliente < 0 && n >= 20 && m.invitados->size() == 2) {
      token4 = m.mesa->tokens[4];
      m.invitados->back()->Para();
      // El bot del 4 de esta prueba deja de volver: lo sustituye el proceso.
      cliente = Lanza({Carga, "volver", "--servidor", "ws://127.0.0.1:" + std::to_string(srv.puerto),
                       "--codigo", m.mesa->codigo, "--asiento", "4", "--token", token4,
                       "--segundos", "100"},
                      salidaCliente);
    }
    if (cliente > 0 && !clienteMuerto && n >= 30) {
      clienteMuerto = true;
      ::kill(cliente, SIGKILL);
      int st;
      ::waitpid(cliente, &st, 0);
      cliente = Lanza({Carga, "volver", "--servidor", "ws://127.0.0.1:" + std::to_string(srv.puerto),
                       "--codigo", m.mesa->codigo, "--asiento", "4", "--token", token4,
                       "--segundos", "100"},
                      salidaCliente);
      clienteVuelto = true;
    }
  });
  int st = 0;
  if (cliente > 0) ::waitpid(cliente, &st, 0);
  ASSERT_TRUE(acabada) << m.mesa->fallo;
  EXPECT_TRUE(servidorMuerto);
  EXPECT_TRUE(clienteVuelto);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "el jugador vuelto no acabó la partida";
  const auto diario = DiarioDe(dir.dir / "d", m.mesa->codigo);
  ComparaConLocal(m, diario, false);
}

// Un diario cortado a media línea (el corte llegó mientras se escribía) se
// lee hasta la última línea entera, y lo que se añade después va detrás de
// ella, no de la basura.
TEST(Servidor, DiarioCortadoAMediaLinea) {
  Carpeta dir;
  const std::string ruta = (dir.dir / "X.diario").string();
  {
    auto d = DiarioFichero(ruta, true, (dir.dir / "archivo").string());
    d->Anade(R"({"r":"uno"})");
    d->Anade(R"({"r":"dos"})");
  }
  std::string texto = Fichero(ruta);
  texto += LineaDiario(R"({"r":"tres"})").substr(0, 10);
  std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
  auto d = DiarioFichero(ruta, true, (dir.dir / "archivo").string());
  EXPECT_EQ(d->Lee(), (std::vector<std::string>{R"({"r":"uno"})", R"({"r":"dos"})"}));
  d->Anade(R"({"r":"cuatro"})");
  EXPECT_EQ(d->Lee().size(), 3u);
  // Una línea cambiada no cuadra con su comprobación.
  std::string cambiada = Fichero(ruta);
  cambiada[cambiada.find("dos")] = 'D';
  EXPECT_EQ(LeeTextoDiario(cambiada).size(), 1u);
}

// Mesas abandonadas: un vestíbulo que no empieza a tiempo, uno del que se va
// quien lo creó y una partida de la que se van todos. Cada una deja su
// diario archivado con el porqué, su proceso acaba y su código ya no vale.
// Sin nadie en la mesa el ordenador no juega por los que se fueron (aunque
// su gracia venza): la partida espera hasta abandonarse.
TEST(Servidor, MesasAbandonadasSeArchivanYSuProcesoAcaba) {
  struct Caso {
    std::string nombre;
    bool empieza;   // cuatro jugadores empiezan la partida
    bool se_van;    // y se van todos (o quien creó el vestíbulo)
    std::string motivo;
  };
  const Caso casos[] = {
      {"vestíbulo que no empieza", false, false, "vestibulo"},
      {"vestíbulo sin nadie", false, true, "vacia"},
      {"partida sin nadie", true, true, "vacia"},
  };
  Carpeta dir;
  const fs::path datos = dir.dir / "d";
  ProcesoServidor srv(dir.dir, {"--datos", datos.string(), "--sin-sincronizar", "--vestibulo-ms",
                                "1500", "--abandono-ms", "800", "--gracia-ms", "100"});
  boost::asio::io_context io;
  auto corre = [&](const std::function<bool()>& hecho, std::chrono::seconds plazo) {
    const auto fin = std::chrono::steady_clock::now() + plazo;
    while (!hecho() && std::chrono::steady_clock::now() < fin) {
      io.run_for(20ms);
      if (io.stopped()) io.restart();
    }
    return hecho();
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    protocolo::Reglas reglas;
    MesaEnJuego m;
    if (c.empieza) {
      m = NuevaMesa(io, reglas, srv.Destino(), srv.Destino());
    } else {
      m.mesa = std::make_shared<carga::Mesa>();
      carga::Papel p;
      p.creador = true;
      m.creador = std::make_shared<carga::Bot>(io, nullptr, srv.Destino(), p, m.mesa);
      m.creador->Arranca();
    }
    ASSERT_TRUE(corre([&] { return c.empieza ? m.mesa->jugadas.size() >= 6 : m.creador->Sentado(); }, 20s));
    if (c.se_van)
      for (const auto& b : m.Todos()) b->Para();
    const fs::path archivado = datos / "archivo" / (m.mesa->codigo + ".diario");
    ASSERT_TRUE(corre([&] { return fs::exists(archivado); }, 20s)) << "la mesa no se abandona";
    EXPECT_FALSE(fs::exists(datos / (m.mesa->codigo + ".diario")));
    const auto diario = LeeDiario(Fichero(archivado));
    ASSERT_FALSE(diario.empty());
    EXPECT_EQ(diario.back().at("r"), "abandona");
    EXPECT_EQ(diario.back().value("motivo", ""), c.motivo);
    for (const Json& d : diario) EXPECT_NE(d.value("o", ""), "m") << "el ordenador jugó por quien se fue";
    EXPECT_TRUE(corre([&] { return srv.Hijos().empty(); }, 5s)) << "el proceso de la mesa sigue";
    // Quien se quedó pierde la conexión con la mesa; su código ya no vale.
    for (const auto& b : m.Todos()) b->Para();
    carga::Papel p;
    p.vuelve = false;
    p.codigo = m.mesa->codigo;
    p.asiento = 1;
    p.token = m.mesa->tokens[1];
    auto vuelve = std::make_shared<carga::Bot>(io, nullptr, srv.Destino(), p, std::make_shared<carga::Mesa>());
    vuelve->Arranca();
    ASSERT_TRUE(corre([&] { return !vuelve->Errores().empty(); }, 5s));
    EXPECT_EQ(vuelve->Errores()[0].at("motivo"), "no hay ninguna mesa con ese código");
    vuelve->Para();
  }
}

// Los diarios archivados se borran pasados sus días (--archivo-dias); los
// más nuevos y lo que no es un diario se quedan.
TEST(Servidor, ArchivoViejoSeBorraAlArrancar) {
  Carpeta dir;
  const fs::path archivo = dir.dir / "d" / "archivo";
  fs::create_directories(archivo);
  for (const char* n : {"VIEJO2.diario", "NUEVO2.diario", "nota.txt"}) std::ofstream(archivo / n) << "x\n";
  const auto hace = fs::file_time_type::clock::now() - std::chrono::hours(24 * 3);
  fs::last_write_time(archivo / "VIEJO2.diario", hace);
  fs::last_write_time(archivo / "nota.txt", hace);
  ProcesoServidor srv(dir.dir, {"--datos", (dir.dir / "d").string(), "--archivo-dias", "2"});
  EXPECT_FALSE(fs::exists(archivo / "VIEJO2.diario"));
  EXPECT_TRUE(fs::exists(archivo / "NUEVO2.diario"));
  EXPECT_TRUE(fs::exists(archivo / "nota.txt"));
}
