// Sonidos sintetizados: golpes de madera y marfil por modos amortiguados,
// cuerdas pulsadas por Karplus-Strong, metales por armónicos sumados.
#include "recursos/generador/sonidos.h"

#include <algorithm>
#include <cmath>

#include "recursos/generador/azar.h"

namespace {
const double Pi = 3.14159265358979323846;
double Suavidad(double t) { return std::min(1.0, t / 0.25); }

struct Pista {
  int Frec;
  std::vector<double> M;
  Pista(int frec, double segundos)
      : Frec(frec), M(static_cast<std::size_t>(std::lround(segundos * frec)), 0.0) {}
  std::size_t N() const { return M.size(); }
  double T(std::size_t i) const { return static_cast<double>(i) / Frec; }
};

// Filtro biquad (RBJ) paso banda o paso bajo.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad Banda(double f, double q, int frec) {
    Biquad b;
    double w = 2 * Pi * f / frec, al = std::sin(w) / (2 * q), a0 = 1 + al;
    b.b0 = al / a0, b.b1 = 0, b.b2 = -al / a0, b.a1 = -2 * std::cos(w) / a0, b.a2 = (1 - al) / a0;
    return b;
  }
  static Biquad Bajo(double f, double q, int frec) {
    Biquad b;
    double w = 2 * Pi * f / frec, al = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + al;
    b.b0 = (1 - c) / 2 / a0, b.b1 = (1 - c) / a0, b.b2 = (1 - c) / 2 / a0;
    b.a1 = -2 * c / a0, b.a2 = (1 - al) / a0;
    return b;
  }
  static Biquad Alto(double f, double q, int frec) {
    Biquad b;
    double w = 2 * Pi * f / frec, al = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + al;
    b.b0 = (1 + c) / 2 / a0, b.b1 = -(1 + c) / a0, b.b2 = (1 + c) / 2 / a0;
    b.a1 = -2 * c / a0, b.a2 = (1 - al) / a0;
    return b;
  }
  double operator()(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// Golpe: suma de modos senoidales amortiguados más un chasquido de ruido.
struct Modo {
  double Hz, Amp, Caida;  // caída: constante de tiempo en segundos
};
void Golpe(Pista& p, double t0, const std::vector<Modo>& modos, double amp, double ruido,
           double ruido_hz, std::uint64_t semilla) {
  Azar az(semilla);
  std::vector<double> fase;
  for (std::size_t k = 0; k < modos.size(); ++k) fase.push_back(az.Real() * 2 * Pi);
  Biquad bp = Biquad::Banda(ruido_hz, 1.2, p.Frec);
  auto i0 = static_cast<std::size_t>(std::lround(t0 * p.Frec));
  for (std::size_t i = i0; i < p.N(); ++i) {
    double t = static_cast<double>(i - i0) / p.Frec;
    double v = 0;
    for (std::size_t k = 0; k < modos.size(); ++k)
      v += modos[k].Amp * std::exp(-t / modos[k].Caida) * std::sin(2 * Pi * modos[k].Hz * t + fase[k]);
    // Ataque de medio milisegundo para que el golpe no sea un escalón.
    v *= std::min(1.0, t / 0.0005);
    double n = bp(az.Signo()) * std::exp(-t / 0.0025) * ruido;
    p.M[i] += amp * (v + n);
    if (t > 0.5) break;
  }
}

// Nota de cuerda pulsada (Karplus-Strong).
void Cuerda(Pista& p, double t0, double hz, double amp, double caida_s, std::uint64_t semilla,
            double brillo = 0.5) {
  Azar az(semilla);
  auto n = static_cast<std::size_t>(std::max(2.0, std::round(p.Frec / hz)));
  std::vector<double> linea(n);
  double previo = 0;
  for (double& v : linea) {
    double r = az.Signo();
    previo = previo + brillo * (r - previo);
    v = previo;
  }
  double media = 0;
  for (double v : linea) media += v;
  media /= static_cast<double>(n);
  for (double& v : linea) v -= media;
  // Pérdida por vuelta tal que la envolvente cae e veces en caida_s.
  double g = std::exp(-static_cast<double>(n) / (caida_s * p.Frec));
  auto i0 = static_cast<std::size_t>(std::lround(t0 * p.Frec));
  std::size_t k = 0;
  for (std::size_t i = i0; i < p.N(); ++i) {
    std::size_t sig = (k + 1) % n;
    double v = linea[k];
    linea[k] = g * 0.5 * (linea[k] + linea[sig]);
    p.M[i] += amp * v;
    k = sig;
  }
}

// Nota de marimba: fundamental con parciales 4 y 10 que se apagan antes.
void Marimba(Pista& p, double t0, double hz, double amp, double caida) {
  Golpe(p, t0,
        {{hz, 1.0, caida}, {hz * 3.93, 0.30, caida * 0.25}, {hz * 9.8, 0.10, caida * 0.08}}, amp,
        0.15, std::min(hz * 4, p.Frec * 0.4), static_cast<std::uint64_t>(hz * 10 + t0 * 1000));
}

// Nota de metal: armónicos con un brillo que sigue a la envolvente.
void Metal(Pista& p, double t0, double dur, double hz, double amp) {
  auto i0 = static_cast<std::size_t>(std::lround(t0 * p.Frec));
  double ataque = 0.035, caida = 0.18, fase = 0;
  int maxk = static_cast<int>(std::min(12.0, (11025 * 0.45) / hz));
  for (std::size_t i = i0; i < p.N(); ++i) {
    double t = static_cast<double>(i - i0) / p.Frec;
    double env;
    if (t < ataque) env = t / ataque;
    else if (t < dur) env = 0.78 + 0.22 * std::exp(-(t - ataque) / 0.08);
    else env = 0.78 * std::exp(-(t - dur) / caida);
    if (env < 1e-4 && t > dur) break;
    // La fase se acumula muestra a muestra: el vibrato no crece con el tiempo.
    double vib = 1 + 0.004 * std::sin(2 * Pi * 5.2 * t) * Suavidad(t);
    fase += 2 * Pi * hz * vib / p.Frec;
    double v = 0;
    for (int k = 1; k <= maxk; ++k) {
      // Más armónicos altos cuanto más fuerte suena.
      double a = std::pow(static_cast<double>(k), -1.1) * std::exp(-(k - 1) * (1.3 - env) * 0.55);
      v += a * std::sin(k * fase + k * 0.7);
    }
    p.M[i] += amp * env * v;
  }
}
}  // namespace

namespace {
// Las piezas afinadas a 11025 muestras por segundo se sintetizan a 44100 (la
// cuerda pulsada necesita retardos finos para quedar afinada) y se reducen
// con un filtro paso bajo de ventana de Blackman.
void Diezma(Pista& p, int factor, std::size_t n_final) {
  const int taps = 95, m = taps / 2;
  const double fc = 0.45 / factor;
  std::vector<double> h(taps);
  double suma = 0;
  for (int k = 0; k < taps; ++k) {
    int i = k - m;
    double sinc = i == 0 ? 2 * fc : std::sin(2 * Pi * fc * i) / (Pi * i);
    double w = 0.42 - 0.5 * std::cos(2 * Pi * k / (taps - 1)) + 0.08 * std::cos(4 * Pi * k / (taps - 1));
    h[static_cast<std::size_t>(k)] = sinc * w;
    suma += sinc * w;
  }
  std::vector<double> o(n_final, 0.0);
  for (std::size_t j = 0; j < n_final; ++j) {
    long c = static_cast<long>(j) * factor;
    double v = 0;
    for (int k = 0; k < taps; ++k) {
      long i = c + k - m;
      if (i >= 0 && i < static_cast<long>(p.N())) v += h[static_cast<std::size_t>(k)] * p.M[static_cast<std::size_t>(i)];
    }
    o[j] = v / suma;
  }
  p.M = std::move(o);
  p.Frec /= factor;
}

// Nivel parejo: se mide la energía de la ventana de 20 ms más fuerte y se
// lleva a un objetivo; luego se limita el pico y se aplican rampas.
void Acaba(Pista& p, double objetivo = 0.28, double rampa_ini = 0.0015, double rampa_fin = 0.006) {
  std::size_t v = std::min<std::size_t>(p.N(), static_cast<std::size_t>(p.Frec * 0.02));
  double mejor = 0, suma = 0;
  for (std::size_t i = 0; i < p.N(); ++i) {
    suma += p.M[i] * p.M[i];
    if (i >= v) suma -= p.M[i - v] * p.M[i - v];
    if (i + 1 >= v) mejor = std::max(mejor, suma / static_cast<double>(v));
  }
  double rms = std::sqrt(std::max(mejor, 1e-12));
  double k = objetivo / rms;
  double pico = 0;
  for (double x : p.M) pico = std::max(pico, std::fabs(x));
  if (pico * k > 0.88) k = 0.88 / pico;
  for (double& x : p.M) x *= k;
  auto ni = static_cast<std::size_t>(rampa_ini * p.Frec);
  auto nf = std::min(p.N() / 3, static_cast<std::size_t>(rampa_fin * p.Frec));
  for (std::size_t i = 0; i < ni && i < p.N(); ++i) {
    double s = std::sin(0.5 * Pi * static_cast<double>(i) / static_cast<double>(ni));
    p.M[i] *= s * s;
  }
  for (std::size_t i = 0; i < nf; ++i) {
    double s = std::sin(0.5 * Pi * static_cast<double>(i) / static_cast<double>(nf));
    p.M[p.N() - 1 - i] *= s * s;
  }
}

std::vector<std::uint8_t> Wav(const Pista& p) {
  std::vector<std::uint8_t> o;
  auto u32 = [&](std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) o.push_back(static_cast<std::uint8_t>(v >> s));
  };
  auto u16 = [&](std::uint16_t v) {
    o.push_back(static_cast<std::uint8_t>(v));
    o.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(t[i]));
  };
  auto n = static_cast<std::uint32_t>(p.N());
  tag("RIFF");
  u32(36 + n + (n & 1));
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(p.Frec));
  u32(static_cast<std::uint32_t>(p.Frec));
  u16(1);
  u16(8);
  tag("data");
  u32(n);
  for (double x : p.M) {
    long v = 128 + std::lround(std::clamp(x, -1.0, 1.0) * 127.0);
    o.push_back(static_cast<std::uint8_t>(std::clamp(v, 1L, 255L)));
  }
  if (n & 1) o.push_back(128);
  return o;
}

double Nota(int semitonos_desde_la4) { return 440.0 * std::pow(2.0, semitonos_desde_la4 / 12.0); }

// Ruido filtrado con una envolvente dada por función.
template <class Env>
void Soplo(Pista& p, double t0, double dur, Biquad f1, Biquad f2, double amp, Env env,
           std::uint64_t semilla) {
  Azar az(semilla);
  auto i0 = static_cast<std::size_t>(std::lround(t0 * p.Frec));
  auto n = static_cast<std::size_t>(dur * p.Frec);
  for (std::size_t i = 0; i < n && i0 + i < p.N(); ++i) {
    double t = static_cast<double>(i) / p.Frec;
    p.M[i0 + i] += amp * env(t, az) * f2(f1(az.Signo()));
  }
}
}  // namespace

const std::vector<FichaSonido>& TablaSonidos() {
  static const std::vector<FichaSonido> t = {
      {1, 0.10, 22050}, {2, 0.15, 22050}, {3, 0.25, 22050}, {4, 0.22, 22050},
      {5, 0.40, 22050}, {6, 0.04, 22050}, {7, 0.05, 22050}, {8, 4.81, 11025},
      {9, 0.02, 22050}, {10, 0.46, 11025}, {11, 0.37, 22050}, {12, 0.46, 22050},
      {14, 4.26, 11025}, {15, 2.92, 22050}, {17, 1.85, 11025}};
  return t;
}

std::map<int, std::vector<std::uint8_t>> SintetizaSonidos() {
  std::map<int, std::vector<std::uint8_t>> out;
  for (const FichaSonido& f : TablaSonidos()) {
    const int sobre = f.Frecuencia == 11025 ? 4 : 1;
    Pista p(f.Frecuencia * sobre, f.Segundos);
    auto Reduce = [&] {
      if (sobre > 1) Diezma(p, sobre, static_cast<std::size_t>(std::lround(f.Segundos * f.Frecuencia)));
    };
    switch (f.Numero) {
      case 1:  // ficha que se asienta en la mesa: golpe seco de marfil sobre madera
        Golpe(p, 0.002,
              {{1180, 1.0, 0.018}, {2530, 0.6, 0.010}, {3870, 0.35, 0.006}, {640, 0.5, 0.030}},
              1.0, 0.8, 3000, 101);
        Acaba(p);
        break;
      case 2:  // ficha que se deja: más grave y con un pequeño rebote
        Golpe(p, 0.002, {{820, 1.0, 0.022}, {1710, 0.55, 0.012}, {2950, 0.3, 0.007}, {430, 0.6, 0.035}},
              1.0, 0.7, 2400, 202);
        Golpe(p, 0.048, {{860, 1.0, 0.015}, {1790, 0.5, 0.008}, {3050, 0.25, 0.005}}, 0.28, 0.5,
              2600, 203);
        Acaba(p);
        break;
      case 3:  // roce de la ficha al deslizarse
        Soplo(p, 0, f.Segundos, Biquad::Banda(1700, 0.7, p.Frec), Biquad::Bajo(4200, 0.7, p.Frec), 1.0,
              [](double t, Azar& az) {
                double e = std::sin(Pi * std::min(1.0, t / 0.25));
                return e * e * (0.8 + 0.2 * az.Real());
              },
              303);
        Golpe(p, 0.004, {{900, 1.0, 0.012}, {2100, 0.5, 0.006}}, 0.35, 0.3, 2500, 304);
        Acaba(p, 0.22, 0.004, 0.02);
        break;
      case 4:  // paso del tanteo: un toque breve y afinado
        Golpe(p, 0.0, {{1318.5, 1.0, 0.055}, {2637, 0.25, 0.03}, {3955, 0.08, 0.015}}, 1.0, 0.3, 3500, 404);
        Acaba(p, 0.26, 0.001, 0.03);
        break;
      case 5:  // salir: dos notas que bajan
        Marimba(p, 0.0, Nota(10), 1.0, 0.16);   // sol 5
        Marimba(p, 0.13, Nota(3), 1.0, 0.22);   // do 5
        Acaba(p, 0.26, 0.001, 0.04);
        break;
      case 6:  // tecla que baja: chasquido mecánico
        Golpe(p, 0.001, {{2850, 1.0, 0.006}, {5100, 0.5, 0.003}, {1400, 0.5, 0.009}}, 1.0, 1.2, 4500, 606);
        Acaba(p, 0.28, 0.0005, 0.005);
        break;
      case 7:  // tecla que sube: más ligero, con un eco del resorte
        Golpe(p, 0.001, {{3400, 1.0, 0.005}, {6100, 0.4, 0.003}, {1700, 0.4, 0.007}}, 1.0, 1.0, 5000, 707);
        Golpe(p, 0.022, {{3600, 1.0, 0.003}, {6300, 0.4, 0.002}}, 0.3, 0.6, 5200, 708);
        Acaba(p, 0.26, 0.0005, 0.006);
        break;
      case 8: {  // entrada: cadencia andaluza a la guitarra con una melodía encima
        const int acordes[4][4] = {{-12, -9, -5, 0}, {-14, -10, -7, -2}, {-16, -12, -9, -4}, {-17, -13, -10, -5}};
        const double inicio[4] = {0.05, 1.15, 2.25, 3.35};
        for (int a = 0; a < 4; ++a)
          for (int k = 0; k < 4; ++k)
            Cuerda(p, inicio[a] + 0.018 * k, Nota(acordes[a][k]), 0.32, a == 3 ? 1.6 : 1.1,
                   800 + a * 10 + k, 0.45);
        // Melodía: la do mi re | do si la | sol la si | sol# ... mi
        const std::pair<double, int> mel[] = {{0.05, 0},  {0.33, 3},  {0.60, 7},  {0.88, 5},
                                              {1.15, 3},  {1.43, 2},  {1.70, 0},  {1.98, -2},
                                              {2.25, 0},  {2.53, -4}, {2.80, -2}, {3.08, 0},
                                              {3.35, -1}, {3.62, -5}};
        for (auto [t, n] : mel) Cuerda(p, t + 0.005, Nota(n + 12), 0.42, 0.7, 900 + static_cast<int>(t * 100), 0.6);
        Reduce();
        Acaba(p, 0.24, 0.002, 0.35);
        break;
      }
      case 9:  // botón: un clic mínimo
        Golpe(p, 0.0005, {{2300, 1.0, 0.005}, {4400, 0.4, 0.0025}, {1200, 0.4, 0.006}}, 1.0, 1.0, 4000, 909);
        Acaba(p, 0.28, 0.0004, 0.004);
        break;
      case 10:  // hoja que pasa: roce de papel con crujidos
        Soplo(p, 0, f.Segundos, Biquad::Banda(2400, 0.5, p.Frec), Biquad::Alto(700, 0.7, p.Frec), 1.0,
              [](double t, Azar& az) {
                double e = std::sin(Pi * std::min(1.0, t / 0.44));
                double crujido = az.Real() < 0.06 ? 1.0 + 2.5 * az.Real() : 1.0;
                return e * e * e * (0.55 + 0.45 * std::sin(2 * Pi * 9 * t) * std::sin(2 * Pi * 9 * t)) * crujido;
              },
              1010);
        Reduce();
        Acaba(p, 0.22, 0.003, 0.03);
        break;
      case 11:  // paso: dos nudillos sobre la mesa
        for (double t : {0.004, 0.175})
          Golpe(p, t, {{190, 1.0, 0.035}, {430, 0.7, 0.020}, {980, 0.35, 0.010}, {2100, 0.12, 0.004}}, 1.0,
                0.6, 900, static_cast<std::uint64_t>(1100 + t * 1000));
        Acaba(p, 0.28, 0.001, 0.03);
        break;
      case 12:  // tutor: campanilla de dos notas
        Golpe(p, 0.0, {{1760, 1.0, 0.12}, {1760 * 2.76, 0.2, 0.04}, {1760 * 5.4, 0.06, 0.015}}, 0.8, 0.05, 4000, 1201);
        Golpe(p, 0.11, {{2637, 1.0, 0.16}, {2637 * 2.76, 0.15, 0.04}}, 0.8, 0.05, 5000, 1202);
        Acaba(p, 0.22, 0.002, 0.06);
        break;
      case 14: {  // dominó: fanfarria de metales
        const double sol4 = Nota(-2), do5 = Nota(3), mi5 = Nota(7), sol5 = Nota(10);
        Metal(p, 0.00, 0.10, sol4, 0.5);
        Metal(p, 0.16, 0.10, sol4, 0.5);
        Metal(p, 0.32, 0.10, sol4, 0.5);
        Metal(p, 0.48, 0.42, do5, 0.55);
        Metal(p, 1.00, 0.16, mi5, 0.5);
        Metal(p, 1.22, 0.16, do5, 0.5);
        Metal(p, 1.44, 0.16, mi5, 0.5);
        for (double hz : {do5 / 2, do5, mi5, sol5}) Metal(p, 1.68, 1.9, hz, 0.36);
        Golpe(p, 1.68, {{70, 1.0, 0.35}, {112, 0.5, 0.25}}, 0.9, 0.2, 300, 1414);
        Reduce();
        Acaba(p, 0.24, 0.003, 0.5);
        break;
      }
      case 15: {  // barajar: muchas fichas chocando sobre la mesa
        Azar az(1515);
        double t = 0.01;
        while (t < 2.75) {
          double dens = 0.35 + 0.65 * std::sin(Pi * std::min(1.0, t / 2.8));
          double hz = 900 + 2600 * az.Real();
          Golpe(p, t, {{hz, 1.0, 0.010 + 0.012 * az.Real()}, {hz * 2.13, 0.5, 0.006}, {hz * 0.47, 0.4, 0.02}},
                (0.25 + 0.75 * az.Real()) * dens, 0.6, hz * 2, az.Siguiente());
          t += (0.012 + 0.05 * az.Real()) / dens;
        }
        Soplo(p, 0, f.Segundos, Biquad::Bajo(500, 0.7, p.Frec), Biquad::Bajo(900, 0.7, p.Frec), 2.5,
              [](double t, Azar&) {
                double e = std::sin(Pi * std::min(1.0, t / 2.92));
                return e * (0.6 + 0.4 * std::sin(2 * Pi * 2.7 * t));
              },
              1516);
        Acaba(p, 0.24, 0.004, 0.12);
        break;
      }
      case 17: {  // cierre ganado por los otros: motivo juguetón que sube
        Marimba(p, 0.00, Nota(7), 1.0, 0.2);
        Marimba(p, 0.14, Nota(10), 1.0, 0.2);
        Marimba(p, 0.28, Nota(14), 1.0, 0.2);
        for (int n : {7, 10, 14, 19}) Marimba(p, 0.50 + (n - 7) * 0.004, Nota(n), 0.7, 0.75);
        Reduce();
        Acaba(p, 0.24, 0.002, 0.4);
        break;
      }
      default:
        break;
    }
    out[f.Numero] = Wav(p);
  }
  return out;
}
