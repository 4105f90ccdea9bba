// La voz del escritorio: speech-dispatcher por libspeechd, en castellano.
#include <libspeechd.h>

#include <cstdlib>
#include <string>

#include "plataforma/voz.h"

namespace plataforma_interno {

namespace {

class VozSpeechd : public Voz {
 public:
  ~VozSpeechd() override {
    if (conexion_) spd_close(conexion_);
  }
  bool Disponible() override {
    if (!intentado_) {
      intentado_ = true;
      char* error = nullptr;
      // La dirección, la del entorno (SPEECHD_ADDRESS) o la de siempre; si
      // el servicio no corre, libspeechd lo arranca.
      conexion_ = spd_open2("zelorina", "mesa", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
      std::free(error);
      if (conexion_) {
        spd_set_language(conexion_, "es");
        spd_set_punctuation(conexion_, SPD_PUNCT_NONE);
      }
    }
    return conexion_ != nullptr;
  }
  void Di(std::string_view frase, bool corta) override {
    if (!Disponible()) return;
    if (corta) spd_cancel(conexion_);
    const std::string texto(frase);
    // El servicio se ha ido: desde aquí, sin voz (el juego sigue igual).
    if (spd_say(conexion_, SPD_TEXT, texto.c_str()) < 0) {
      spd_close(conexion_);
      conexion_ = nullptr;
    }
  }
  void Calla() override {
    if (conexion_) spd_cancel(conexion_);
  }

 private:
  SPDConnection* conexion_ = nullptr;
  bool intentado_ = false;
};

}  // namespace

std::unique_ptr<Voz> CreaVozSpeechd() { return std::make_unique<VozSpeechd>(); }

}  // namespace plataforma_interno
