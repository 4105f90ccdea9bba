// tormenta: el juego entero bajo entrada al azar, con semilla.
//   tormenta [--semilla S] [--tormentas N] [--manos M] [--trabajos J] [--segundos T]
// Juega N tormentas (semillas S, S+1...) de M manos cada una, J a la vez, y
// dice las que fallan, con la orden que repite cada una, y las cifras:
// manos, órdenes de entrada, comprobaciones y violaciones. Sale con 1 si
// alguna falla.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "herramientas/tormenta/tormenta.h"

namespace {

int Uso() {
  std::cerr << "uso: tormenta [--semilla S] [--tormentas N] [--manos M] [--trabajos J] "
               "[--segundos T]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t semilla = 1;
  long tormentas = 20, manos = 40, segundos = 600;
  long trabajos = std::max(1u, std::thread::hardware_concurrency() / 2);
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (k + 1 >= argc) return Uso();
    try {
      const long v = std::stol(argv[++k]);
      if (v < (a == "--semilla" ? 0 : 1)) return Uso();
      if (a == "--semilla") semilla = static_cast<std::uint64_t>(v);
      else if (a == "--tormentas") tormentas = v;
      else if (a == "--manos") manos = v;
      else if (a == "--trabajos") trabajos = v;
      else if (a == "--segundos") segundos = v;
      else return Uso();
    } catch (const std::exception&) {
      return Uso();
    }
  }
  std::vector<std::uint64_t> semillas;
  for (long i = 0; i < tormentas; ++i) semillas.push_back(semilla + static_cast<std::uint64_t>(i));
  long hechas = 0, fallidas = 0, atascos = 0;
  CifrasTormenta total;
  const auto t0 = std::chrono::steady_clock::now();
  Tormentas(semillas, static_cast<int>(manos), static_cast<int>(trabajos), static_cast<int>(segundos),
            [&](const CifrasTormenta& c) {
              ++hechas;
              total.Manos += c.Manos;
              total.Eventos += c.Eventos;
              total.Comprobaciones += c.Comprobaciones;
              total.Lienzos += c.Lienzos;
              total.Violaciones += c.Violaciones;
              if (!c.Atasco.empty()) ++atascos;
              if (c.Limpia()) return;
              ++fallidas;
              std::cout << "semilla " << c.Semilla << " (" << c.Ajustes << "): " << c.Violaciones
                        << " violaciones" << (c.Atasco.empty() ? "" : ", atascada") << "\n";
              for (const std::string& p : c.Primeras) std::cout << "  " << p << "\n";
              if (!c.Atasco.empty()) std::cout << "  " << c.Atasco << "\n";
              if (!c.Carpeta.empty())
                std::cout << "  carpeta: " << c.Carpeta << " (su guion.txt la repite en zelor31)\n";
              std::cout << "  repetir: tormenta --semilla " << c.Semilla << " --tormentas 1 --manos "
                        << manos << "\n";
              std::cout.flush();
            });
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "{\"tormentas\":%ld,\"fallidas\":%ld,\"manos\":%ld,\"ordenes\":%ld,\"comprobaciones\":%ld,"
      "\"lienzos\":%ld,\"violaciones\":%ld,\"atascos\":%ld,\"segundos\":%.1f}\n",
      hechas, fallidas, total.Manos, total.Eventos, total.Comprobaciones, total.Lienzos,
      total.Violaciones, atascos, s);
  return fallidas ? 1 : 0;
}
