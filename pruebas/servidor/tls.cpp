// El servidor con TLS: un certificado de usar y tirar, hecho en la prueba.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "pruebas/servidor/comun.h"

using namespace prueba;

namespace {

// Una clave EC y su certificado para 127.0.0.1, firmado por sí mismo, en PEM.
bool CertificadoDeUsarYTirar(const fs::path& certificado, const fs::path& clave) {
  EVP_PKEY* k = EVP_EC_gen("P-256");
  X509* x = X509_new();
  bool ok = k && x;
  if (ok) {
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, k);
    X509_NAME* n = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, n);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    for (const auto& [nombre, valor] : {std::pair{"basicConstraints", "critical,CA:TRUE"},
                                        std::pair{"subjectAltName", "IP:127.0.0.1"}}) {
      X509_EXTENSION* e = X509V3_EXT_conf(nullptr, &ctx, nombre, valor);
      ok = ok && e && X509_add_ext(x, e, -1);
      X509_EXTENSION_free(e);
    }
    ok = ok && X509_sign(x, k, EVP_sha256()) > 0;
  }
  if (ok) {
    BIO* b = BIO_new_file(clave.c_str(), "w");
    ok = b && PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
    BIO_free(b);
    b = BIO_new_file(certificado.c_str(), "w");
    ok = ok && b && PEM_write_bio_X509(b, x);
    BIO_free(b);
  }
  X509_free(x);
  EVP_PKEY_free(k);
  return ok;
}

}  // namespace

// Con certificado y clave el servidor solo habla TLS: cuatro jugadores que
// comprueban el certificado (y el ordenador en un asiento) juegan una
// partida entera como la local; un cliente sin TLS no llega ni al saludo, y
// la mesa sigue.
TEST(Servidor, TlsConCertificadoDeUsarYTirar) {
  Carpeta dir;
  const fs::path cert = dir.dir / "cert.pem", clave = dir.dir / "clave.pem";
  ASSERT_TRUE(CertificadoDeUsarYTirar(cert, clave));
  ProcesoServidor srv(dir.dir, {"--datos", (dir.dir / "d").string(), "--sin-sincronizar",
                                "--certificado", cert.string(), "--clave", clave.string()});
  srv.tls = true;
  boost::asio::io_context io;
  boost::asio::ssl::context tls(boost::asio::ssl::context::tls_client);
  tls.load_verify_file(cert.string());
  tls.set_verify_mode(boost::asio::ssl::verify_peer);
  protocolo::Reglas reglas;
  reglas.PuntosPartida = 4;
  std::vector<MesaEnJuego> mesas{
      NuevaMesa(io, reglas, srv.Destino(), srv.Destino(), {}, false, {{3, 20, 0}}, &tls)};
  carga::Papel p;
  p.vuelve = false;
  p.guardaMarcos = true;
  carga::Destino plano = srv.Destino();
  plano.tls = false;
  auto sinTls = std::make_shared<carga::Bot>(io, nullptr, plano, p, std::make_shared<carga::Mesa>());
  sinTls->Arranca();
  ASSERT_TRUE(JuegaHastaElFinal(io, mesas, 60s)) << mesas[0].mesa->fallo;
  ComparaConLocal(mesas[0], DiarioDe(dir.dir / "d", mesas[0].mesa->codigo), true);
  EXPECT_FALSE(sinTls->Conectado());
  EXPECT_TRUE(sinTls->Marcos().empty()) << sinTls->Marcos().front();
}
