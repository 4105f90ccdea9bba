#include "pruebas/servidor/comun.h"

using namespace prueba;

// kill -9 del servidor a media mano y del proceso de un jugador: el servidor
// vuelve a arrancar sobre la misma carpeta y reanuda la mesa en su última
// jugada; los jugadores vuelven solos (y el muerto, con su token, desde otro
// proceso). La partida acaba como la local: nada perdido ni repetido.
TEST(Servidor, MatarProcesosYVolver) {
  Carpeta dir;
  ProcesoServidor srv(dir.dir, {"--datos", (dir.dir / "d").string()});
  boost::asio::io_context io;
  protocolo::Reglas r;
  r.PuntosPartida = 6;
  std::vector<MesaEnJuego> mesas{NuevaMesa(io, r, srv.Destino(), srv.Destino())};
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
    if (servidorMuerto && cliente < 0 && n >= 20 && m.invitados->size() == 3) {
      token4 = m.mesa->tokens[4];
      (*m.invitados)[2]->Para();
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
  const auto diario = LeeDiario(Fichero(dir.dir / "d" / (m.mesa->codigo + ".diario")));
  ComparaConLocal(m, diario, false);
}

// Un diario cortado a media línea (el corte llegó mientras se escribía) se
// lee hasta la última línea entera, y lo que se añade después va detrás de
// ella, no de la basura.
TEST(Servidor, DiarioCortadoAMediaLinea) {
  Carpeta dir;
  const std::string ruta = (dir.dir / "X.diario").string();
  {
    auto d = DiarioFichero(ruta, true);
    d->Anade(R"({"r":"uno"})");
    d->Anade(R"({"r":"dos"})");
  }
  std::string texto = Fichero(ruta);
  texto += LineaDiario(R"({"r":"tres"})").substr(0, 10);
  std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
  auto d = DiarioFichero(ruta, true);
  EXPECT_EQ(d->Lee(), (std::vector<std::string>{R"({"r":"uno"})", R"({"r":"dos"})"}));
  d->Anade(R"({"r":"cuatro"})");
  EXPECT_EQ(d->Lee().size(), 3u);
  // Una línea cambiada no cuadra con su comprobación.
  std::string cambiada = Fichero(ruta);
  cambiada[cambiada.find("dos")] = 'D';
  EXPECT_EQ(LeeTextoDiario(cambiada).size(), 1u);
}
