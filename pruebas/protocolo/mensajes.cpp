#include "protocolo/mensajes.h"

#include <gtest/gtest.h>

#include "protocolo/compromiso.h"

using protocolo::LeeMensaje;

namespace {

const std::string T = "0123456789abcdef0123456789abcdef";

}  // namespace

// Lo que llega de un cliente: lo bien formado pasa con sus valores; lo demás
// se rechaza con un motivo, sin lanzar.
TEST(Protocolo, MensajesBuenosYMalos) {
  struct Caso {
    std::string texto;
    bool ok;
    std::string motivo;  // un trozo del motivo, si se rechaza
  };
  const Caso casos[] = {
      {R"({"tipo":"hola","version":1})", true, ""},
      {R"({"tipo":"crear","nombre":"Ana","asiento":4,"reglas":{"TurnoSalida":4}})", true, ""},
      {R"({"tipo":"jugar","token":")" + T + R"(","jugada":3,"ficha":[6,5],"lado":2})", true, ""},
      {R"({"tipo":"pasar","token":")" + T + R"(","jugada":3})", true, ""},
      {"no es json", false, "JSON"},
      {"[1,2]", false, "objeto"},
      {R"({"tipo":"bailar"})", false, "desconocido"},
      {R"({"tipo":"hola"})", false, "falta"},
      {R"({"tipo":"hola","version":"1"})", false, "entero"},
      {R"({"tipo":"hola","version":1.5})", false, "entero"},
      {R"({"tipo":"hola","version":1,"extra":0})", false, "campos"},
      {R"({"tipo":"crear","nombre":"Ana","asiento":5})", false, "de 1 a 4"},
      {R"({"tipo":"crear","nombre":"  ","asiento":1})", false, "vacío"},
      {R"({"tipo":"crear","nombre":"A\u0001","asiento":1})", false, "control"},
      {R"({"tipo":"crear","nombre":"Ana","asiento":1,"reglas":{"EmpateGana":4}})", false, "de 1 a 3"},
      {R"({"tipo":"crear","nombre":"Ana","asiento":1,"plazo":-1})", false, "plazo"},
      {R"({"tipo":"unirse","codigo":"ABCD0O","nombre":"Luis","asiento":2})", false, "código"},
      {R"({"tipo":"volver","codigo":"ABCD23","asiento":2,"token":"XYZ"})", false, "token"},
      {R"({"tipo":"jugar","token":")" + T + R"(","jugada":3,"ficha":[7,5]})", false, "de 0 a 6"},
      {R"({"tipo":"jugar","token":")" + T + R"(","jugada":3,"ficha":[6]})", false, "par"},
      {R"({"tipo":"jugar","token":")" + T + R"(","jugada":3,"ficha":[[6],5]})", false, "par"},
      {R"({"tipo":"jugar","token":")" + T + R"(","jugada":0,"ficha":[6,5]})", false, "jugada"},
      {R"({"tipo":"responder","token":")" + T + R"(","seguir":1})", false, "true o false"},
      {"{\"tipo\":\"hola\",\"version\":1,\"x\":\"\xff\"}", false, "JSON"},
      {std::string(2000, '[') + std::string(2000, ']'), false, "anidado"},
      {R"({"tipo":"hola","version":1,"relleno":")" + std::string(5000, 'x') + "\"}", false,
       "largo"},
  };
  for (const Caso& c : casos) {
    const protocolo::Lectura l = LeeMensaje(c.texto);
    EXPECT_EQ(l.ok, c.ok) << c.texto.substr(0, 80) << " -> " << l.error;
    if (!c.ok) {
      EXPECT_NE(l.error.find(c.motivo), std::string::npos) << l.error;
    }
  }
  const protocolo::Lectura j =
      LeeMensaje(R"({"tipo":"jugar","token":")" + T + R"(","jugada":3,"ficha":[6,5],"lado":2})");
  EXPECT_EQ(j.m.a, 6);
  EXPECT_EQ(j.m.b, 5);
  EXPECT_EQ(j.m.lado, 2);
  EXPECT_EQ(j.m.jugada, 3);
}

// El compromiso del reparto: el revelado tal cual cuadra; cambiar una ficha,
// la sal o la mano de quien comprueba se descubre.
TEST(Protocolo, CompromisoDelReparto) {
  protocolo::Reparto r;
  int k = 0;
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= a; ++b, ++k) r.fichas[static_cast<std::size_t>(k / 7 + 1)][k % 7] = {b, a};
  const std::string texto = protocolo::TextoReparto(r);
  const std::string sal = "00ff";
  const std::string c = protocolo::Compromiso(sal, texto);
  const auto mano2 = r.fichas[2];
  EXPECT_EQ(protocolo::CompruebaRevelado(c, sal, texto, 2, mano2), "");

  // Dos fichas cambiadas de mano: otro reparto completo, y otro resumen.
  protocolo::Reparto otro = r;
  std::swap(otro.fichas[1][0], otro.fichas[3][0]);
  const std::string alterado = protocolo::TextoReparto(otro);
  EXPECT_NE(protocolo::CompruebaRevelado(c, sal, alterado, 2, mano2), "");
  EXPECT_NE(protocolo::CompruebaRevelado(c, "00fe", texto, 2, mano2), "");
  // Un servidor que revela lo comprometido pero dio otra mano a este asiento.
  auto falsa = mano2;
  falsa[0] = r.fichas[1][0];
  EXPECT_NE(protocolo::CompruebaRevelado(c, sal, texto, 2, falsa), "");
  // El texto no depende del orden de los huecos ni del de las pintas.
  protocolo::Reparto girado = r;
  std::swap(girado.fichas[4][0], girado.fichas[4][6]);
  std::swap(girado.fichas[4][1][0], girado.fichas[4][1][1]);
  EXPECT_EQ(protocolo::TextoReparto(girado), texto);
  protocolo::Reparto leido;
  ASSERT_TRUE(protocolo::LeeReparto(texto, leido));
  EXPECT_EQ(protocolo::TextoReparto(leido), texto);
  std::string repetida = texto;
  repetida.replace(2, 3, repetida.substr(6, 3));  // una ficha dos veces
  EXPECT_FALSE(protocolo::LeeReparto(repetida, leido));
}
