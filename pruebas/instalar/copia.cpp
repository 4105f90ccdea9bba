// La copia que expande, sobre el disco de distribución de esta compilación y
// sobre comprimidos dañados.
#include "instalar/copia.h"

#include <sys/stat.h>

#include "comun.h"
#include "herramientas/fuzz/comprueba_copia.h"

namespace {

using Copia = ConUnidades;

// These tests only read from this folder; altered or odd inputs are written to the fixture's own
// temporary disco instead.
const fs::path kDisco = ZEL_DISCO;
const fs::path kAyuda = fs::path(ZEL_RAIZ) / "recursos" / "datos" / "ayuda";

TEST_F(Copia, ElDiscoSeExpandeByteAByteYLoDemasSeCopiaTalCual) {
  struct Caso {
    const char* origen;
    fs::path original;  // lo que debe salir
  };
  // The three names ending in an underscore must expand to the built game or the help sources,
  // while the other three are their own reference, so they must come out unchanged.
  const Caso casos[] = {
      {"ZELOR31.EX_", ZEL_JUEGO},
      {"ZELOR31.HL_", kAyuda / "ZELOR31.HLP"},
      {"ZELOR31.CN_", kAyuda / "ZELOR31.CNT"},
      {"ZELOR31.INI", kDisco / "ZELOR31.INI"},
      {"LEAMED31.TXT", kDisco / "LEAMED31.TXT"},
      {"VENDORD1.TXT", kDisco / "VENDORD1.TXT"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.origen);
    const fs::path destino = casa / "copia";
    const std::string esperado = LeeTodo(k.original);
    // LeeTodo gives an empty string for a file it cannot open, so without this check a wrong path
    // could pass as an empty match.
    ASSERT_FALSE(esperado.empty());
    EXPECT_EQ(CopiaExpandida((kDisco / k.origen).string(), destino.string()),
              static_cast<long long>(esperado.size()));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files.
    EXPECT_TRUE(LeeTodo(destino) == esperado);
    // Ties the naming rule to the content: a source starts with the SZDD signature exactly when
    // its name ends in an underscore.
    const bool comprimido = LeeTodo(kDisco / k.origen).compare(0, 8, FirmaSzdd) == 0;
    EXPECT_EQ(comprimido, std::string(k.origen).back() == '_');
    fs::remove(destino);
  }
  EXPECT_TRUE(fs::is_empty(casa));
}

// Un comprimido dañado o cortado da un error, nunca medio fichero con el
// nombre instalado: el que hubiera antes sigue igual.
TEST_F(Copia, ComprimidoDanadoOTruncadoFallaSinTocarElDestino) {
  const std::string bueno = LeeTodo(kDisco / "ZELOR31.HL_");
  // Ensures that the cuts at 8, 12 and 14 bytes really shorten the file and that half of it still
  // reaches past the header.
  ASSERT_GT(bueno.size(), 100u);
  // Overwrites the expanded length kept in header bytes 10 to 13, lowest byte first: 0x7FFFFFFF is
  // stored as FF FF FF 7F. The data stays intact, so only the announced length disagrees.
  auto conLongitud = [&](std::uint32_t l) {
    std::string s = bueno;
    for (int i = 0; i < 4; ++i) s[10 + i] = static_cast<char>(l >> (8 * i));
    return s;
  };
  const std::uint32_t largo = static_cast<std::uint32_t>(LeeTodo(kAyuda / "ZELOR31.HLP").size());
  struct Caso {
    const char* nombre;
    std::string contenido;
  };
  std::string modo = bueno;
  modo[8] = 'B';
  // The bare eight-byte signature already counts as a compressed file and must fail, unlike the
  // seven-byte prefix in ErroresDeOrigenYDestino, which is copied as plain data.
  const Caso casos[] = {
      {"solo la firma", bueno.substr(0, 8)},
      {"cabecera a medias", bueno.substr(0, 12)},
      {"cabecera sin datos", bueno.substr(0, 14)},
      {"la mitad", bueno.substr(0, bueno.size() / 2)},
      {"sin el último byte", bueno.substr(0, bueno.size() - 1)},
      {"anuncia un byte más", conLongitud(largo + 1)},
      {"anuncia un byte menos", conLongitud(largo - 1)},
      {"anuncia 2 GiB", conLongitud(0x7FFFFFFF)},
      {"otro modo de compresión", modo},
  };
  const fs::path destino = casa / "ZELOR31.HLP";
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    EscribeTodo(disco / "DANADO.HL_", k.contenido);
    EscribeTodo(destino, "el de antes");
    EXPECT_LT(CopiaExpandida((disco / "DANADO.HL_").string(), destino.string()), 0);
    EXPECT_EQ(LeeTodo(destino), "el de antes");
    // The same source is tried again with no earlier destination, since a failure must neither
    // alter an existing file nor create a new one.
    fs::remove(destino);
    EXPECT_LT(CopiaExpandida((disco / "DANADO.HL_").string(), destino.string()), 0);
    EXPECT_FALSE(fs::exists(destino));
    EXPECT_TRUE(fs::is_empty(casa)) << "quedan temporales";
  }
}

// Con lo que debe salir: lo que no es eso falla y deja el destino como estaba.
TEST_F(Copia, LoQueNoEsLoEsperadoFallaSinTocarElDestino) {
  const std::string hlp = LeeTodo(kAyuda / "ZELOR31.HLP");
  Resumen256 otra = Sha256(hlp);
  // Flips a single bit in the last byte of the digest, so a comparison that stopped early would
  // miss it.
  otra[31] ^= 1;
  struct Caso {
    const char* nombre;
    CopiaEsperada esperada;
    long long r;
  };
  // The last case keeps the right digest but asks for one byte more, so the length has to be
  // checked as well.
  const Caso casos[] = {
      {"lo esperado", {hlp.size(), Sha256(hlp)}, static_cast<long long>(hlp.size())},
      {"otra suma", {hlp.size(), otra}, ErrCopiaSuma},
      {"otra longitud", {hlp.size() + 1, Sha256(hlp)}, ErrCopiaSuma},
  };
  const fs::path destino = casa / "ZELOR31.HLP";
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    // Rewritten on each pass because the successful case replaces it with the help file.
    EscribeTodo(destino, "el de antes");
    EXPECT_EQ(CopiaExpandida((kDisco / "ZELOR31.HL_").string(), destino.string(), &k.esperada), k.r);
    EXPECT_TRUE(LeeTodo(destino) == (k.r > 0 ? hlp : "el de antes"));
    // Exactly one entry, the destination itself, may remain in casa whether the copy succeeded or
    // failed.
    EXPECT_EQ(std::distance(fs::directory_iterator(casa), {}), 1) << "quedan temporales";
  }
}

TEST_F(Copia, ErroresDeOrigenYDestino) {
  EscribeTodo(disco / "VACIO.TXT", "");
  EscribeTodo(disco / "CASI.TXT", std::string(FirmaSzdd, 7));  // la firma a medias
  // Zero is a valid result, the length of an empty file, and the destination is still created;
  // failures are told apart by their error codes.
  EXPECT_EQ(CopiaExpandida((disco / "VACIO.TXT").string(), (casa / "V").string()), 0);
  EXPECT_TRUE(fs::exists(casa / "V"));
  EXPECT_EQ(CopiaExpandida((disco / "CASI.TXT").string(), (casa / "C").string()), 7);
  EXPECT_EQ(CopiaExpandida((disco / "NOHAY").string(), (casa / "X").string()), ErrCopiaOrigen);
  EXPECT_EQ(CopiaExpandida(disco.string(), (casa / "X").string()), ErrCopiaOrigen);
  // Una FIFO no se abre en modo bloqueante: no es un archivo que copiar.
  ASSERT_EQ(::mkfifo((disco / "FIFO.TXT").c_str(), 0644), 0);
  EXPECT_EQ(CopiaExpandida((disco / "FIFO.TXT").string(), (casa / "X").string()), ErrCopiaOrigen);
  // The parent folder does not exist, and the copy reports that as a destination error instead of
  // creating it.
  EXPECT_EQ(CopiaExpandida((disco / "VACIO.TXT").string(), (casa / "no" / "X").string()),
            ErrCopiaDestino);
  EXPECT_FALSE(fs::exists(casa / "X"));
}

// Las semillas del objetivo de libFuzzer cumplen lo que él comprueba.
TEST_F(Copia, SemillasDelFuzzer) {
  const fs::path semillas = fs::path(ZEL_RAIZ) / "herramientas" / "fuzz" / "semillas" / "copia";
  int vistas = 0;
  for (const auto& f : fs::directory_iterator(semillas)) {
    SCOPED_TRACE(f.path().filename().string());
    EXPECT_EQ(CompruebaCopia(LeeTodo(f.path()), casa), "");
    ++vistas;
  }
  // An empty seed folder would skip the loop and pass without checking anything.
  EXPECT_GT(vistas, 0);
}

}  // namespace
