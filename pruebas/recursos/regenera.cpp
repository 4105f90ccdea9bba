/*
 * Runs the built generator into a temporary directory and compares the result with the committed
 * data, first as sets of paths and then byte by byte. It then looks up those committed files among
 * the embedded resources and compares their contents too. The generator must be built beforehand,
 * and the build must define ZEL_RAIZ and ZEL_BINARIOS.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "pruebas/recursos/lectores.h"

namespace fs = std::filesystem;

namespace {
// Paths are relative to raiz so that two trees in different places can compare equal.
std::set<std::string> Ficheros(const fs::path& raiz) {
  std::set<std::string> s;
  for (auto& e : fs::recursive_directory_iterator(raiz))
    if (e.is_regular_file()) s.insert(fs::relative(e.path(), raiz).string());
  return s;
}

// Volver a generar da los mismos bytes que los datos confirmados, y lo que
// lleva el programa es exactamente eso.
TEST(Regenera, MismosBytesQueLosDatosConfirmados) {
  fs::path datos = fs::path(ZEL_RAIZ) / "recursos" / "datos";
  fs::path gen = fs::path(ZEL_BINARIOS) / "recursos" / "generador" / "zel_generador";
  ASSERT_TRUE(fs::exists(gen)) << gen;
  fs::path tmp = fs::temp_directory_path() / ("zel_regenera_" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  std::string orden = gen.string() + " " + tmp.string();
  ASSERT_EQ(std::system(orden.c_str()), 0);
  std::set<std::string> nuevos = Ficheros(tmp), viejos = Ficheros(datos);
  EXPECT_EQ(nuevos, viejos);
  for (const std::string& f : viejos) {
    // The set comparison above has already reported this file as missing.
    if (!nuevos.count(f)) continue;
    EXPECT_TRUE(LeeFichero((tmp / f).string()) == LeeFichero((datos / f).string())) << f << " cambia al regenerar";
  }
  fs::remove_all(tmp);

  // Cada fichero de datos está incrustado con su tipo y nombre.
  std::size_t incrustados = 0;
  for (const std::string& f : viejos) {
    fs::path p(f);
    std::string clase = p.parent_path().string(), tipo, nombre = p.stem().string();
    if (clase == "imagen") tipo = "IMAGEN";
    else if (clase == "sonido") tipo = "ZEP_SOUND";
    else if (clase == "cursor") tipo = "CURSOR";
    else if (clase == "ayuda") tipo = "AYUDA", nombre = p.filename().string();
    else continue;
    const Recurso* r = BuscaRecurso(tipo, nombre);
    ASSERT_NE(r, nullptr) << f;
    EXPECT_TRUE(Bytes(r->Datos, r->Datos + r->Tam) == LeeFichero((datos / f).string())) << f;
    ++incrustados;
  }
  // Catches the opposite case: an embedded resource with no data file behind it.
  EXPECT_EQ(TodosRecursos().size(), incrustados);
}
}  // namespace
