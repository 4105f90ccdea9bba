#include "base/sha256.h"

#include <gtest/gtest.h>

#include <string>

// Vectores publicados de SHA-256, y lo mismo leído a trozos de cualquier
// tamaño, que es como se lee un fichero grande.
TEST(Sha256, VectoresConocidosEnteroYATrozos) {
  struct Caso {
    std::string entrada, hex;
  };
  const Caso casos[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Sha256Hex(c.entrada), c.hex) << c.entrada.size();
    for (std::size_t trozo : {1u, 7u, 64u, 4096u}) {
      Sha256Progresivo s;
      for (std::size_t i = 0; i < c.entrada.size(); i += trozo)
        s.Anade(c.entrada.data() + i, std::min(trozo, c.entrada.size() - i));
      EXPECT_EQ(EnHex(s.Termina()), c.hex) << c.entrada.size() << " a trozos de " << trozo;
    }
  }
}
