// La voz en uso y la del motor sin pantalla, que apunta lo que diría.
#include "plataforma/voz.h"

#include <string>
#include <vector>

namespace plataforma_interno {

namespace {

std::unique_ptr<Voz>& Actual() {
  static auto* v = new std::unique_ptr<Voz>();
  return *v;
}

std::vector<std::string>& Frases() {
  static auto* f = new std::vector<std::string>();
  return *f;
}

class VozGrabada : public Voz {
 public:
  bool Disponible() override { return true; }
  void Di(std::string_view frase, bool) override { Frases().emplace_back(frase); }
};

}  // namespace

std::unique_ptr<Voz> CreaVozGrabada() { return std::make_unique<VozGrabada>(); }

void PonVoz(std::unique_ptr<Voz> voz) {
  Actual() = std::move(voz);
  Frases().clear();
}

}  // namespace plataforma_interno

Voz& LaVoz() {
  static Voz nula;
  auto& v = plataforma_interno::Actual();
  return v ? *v : nula;
}

const std::vector<std::string>& FrasesDichas() { return plataforma_interno::Frases(); }
