// Sonido: imágenes WAV de memoria al dispositivo del escritorio. Sin
// pantalla no suena nada, pero se lee igual y se anota lo último que sonó.
#include "plataforma/sonido.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plataforma/eventos.h"

namespace plataforma_interno {

namespace {

// Plays WAV images from memory on one SDL device, whose id, format and last sound sit in a single
// shared state. Each playback empties the queue, decodes the image, converts it to the device's
// format and queues it. Id 0 means no device: decoding and the record of the last sound still
// happen, silently.
struct Sonido {
  SDL_AudioDeviceID audio = 0;
  SDL_AudioSpec formatoAudio{};
  const void* ultimoSonido = nullptr;
};

Sonido& S() {
  static Sonido* s = new Sonido;
  return *s;
}

}  // namespace

void AbreSonido() {
  Sonido& s = S();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    s.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &s.formatoAudio, 0);
  }
}

void CierraSonido() {
  Sonido& s = S();
  if (s.audio) SDL_CloseAudioDevice(s.audio);
  s.audio = 0;
  s.ultimoSonido = nullptr;
}

}  // namespace plataforma_interno

using namespace plataforma_interno;

void ReproduceWav(const void* datos, std::size_t tam) {
  Sonido& s = S();
  s.ultimoSonido = nullptr;
  if (s.audio) SDL_ClearQueuedAudio(s.audio);
  // Null data therefore just stops the current sound; the upper limit keeps the cast to int exact.
  if (!datos || tam < 12 || tam > 0x7fffffff) return;
  SDL_RWops* rw = SDL_RWFromConstMem(datos, static_cast<int>(tam));
  if (!rw) return;
  SDL_AudioSpec formato;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &formato, &buf, &len)) return;
  s.ultimoSonido = datos;
  if (s.audio && !SinPantalla()) {
    SDL_AudioCVT cvt;
    int r = SDL_BuildAudioCVT(&cvt, formato.format, formato.channels, formato.freq, s.formatoAudio.format,
                              s.formatoAudio.channels, s.formatoAudio.freq);
    if (r >= 0) {
      // SDL converts in place, so the buffer needs room to grow: 1000 bytes of 8-bit mono at 11025
      // Hz become about 4000 at 16-bit, 22050 Hz.
      std::vector<Uint8> m(static_cast<std::size_t>(len) * std::max(1, cvt.len_mult));
      std::memcpy(m.data(), buf, len);
      cvt.buf = m.data();
      cvt.len = static_cast<int>(len);
      if (r == 0 || SDL_ConvertAudio(&cvt) == 0) {
        // When r is 0 no conversion ran, so the length is still len.
        SDL_QueueAudio(s.audio, m.data(), static_cast<Uint32>(r == 0 ? len : cvt.len_cvt));
        // SDL opens devices paused; without this the queue would never play.
        SDL_PauseAudioDevice(s.audio, 0);
      }
    }
  }
  SDL_FreeWAV(buf);
}

const void* UltimoSonido() { return S().ultimoSonido; }

bool HayAudio() {
  // Without a screen, only the exact value "1" reports no audio.
  if (!SinPantalla()) return S().audio != 0;
  const char* v = std::getenv("ZELORINA_SIN_AUDIO");
  return !(v && std::strcmp(v, "1") == 0);
}

