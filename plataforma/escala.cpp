#include "plataforma/escala.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace plataforma_interno {

namespace {

constexpr double AltoIdeal = 768, AltoMinimo = 700, AltoMaximo = 850;
// Lo que el alto de un lienzo fraccionario puede apartarse de 768 si estorba.
constexpr int Holgura = 48;
// Por debajo, la mesa pasaría a su disposición pequeña.
constexpr double AnchoMinimo = 800, AltoMinimoLienzo = 600;

// La mayor escala que deja ver el lienzo entero en la pantalla: entera si
// cabe una, si no la fracción que lo encoge.
double EscalaQueCabe(int aw, int ah, int cw, int ch) {
  const double f = std::min(double(aw) / cw, double(ah) / ch);
  return f >= 1 ? std::floor(f) : f;
}

// El lienzo que llena la pantalla a la escala s.
Lienzo LienzoAEscala(int aw, int ah, double s) {
  Lienzo l;
  l.Escala = s;
  l.Ancho = static_cast<int>(std::lround(aw / s));
  l.Alto = static_cast<int>(std::lround(ah / s));
  if (l.Exacta()) {
    l.Ancho = aw / static_cast<int>(s);
    l.Alto = ah / static_cast<int>(s);
  }
  return l;
}

}  // namespace

Lienzo EligeLienzo(int aw, int ah, double forzada, int cw, int ch, const CosteLienzo& coste) {
  aw = std::max(1, aw);
  ah = std::max(1, ah);
  Lienzo l;
  if (cw > 0 && ch > 0) {
    l.Ancho = cw;
    l.Alto = ch;
    l.Escala = EscalaQueCabe(aw, ah, cw, ch);
    if (forzada > 0) l.Escala = std::min(forzada, std::min(double(aw) / cw, double(ah) / ch));
    return l;
  }
  double s = 1;
  if (forzada > 0) {
    s = forzada;
  } else {
    const int k = static_cast<int>(std::lround(ah / AltoIdeal));
    if (k >= 1 && ah / k >= AltoMinimo && ah / k <= AltoMaximo)
      s = k;
    else
      s = ah / AltoIdeal;
  }
  const double maxima = std::min(aw / AnchoMinimo, ah / AltoMinimoLienzo);
  s = std::max(1.0, std::min(s, maxima));
  l = LienzoAEscala(aw, ah, s);
  // Una escala entera (también la 1) deja cada píxel del lienzo en un
  // cuadrado exacto de la pantalla: vale más que librarse de una ficha doble
  // que de vez en cuando roza una mano. La fraccionaria suaviza igual con un
  // alto que con otro.
  if (!coste || forzada > 0 || l.Exacta()) return l;
  double mejor = coste(l.Ancho, l.Alto);
  // Del alto ideal hacia fuera, uno arriba y otro abajo: el primero que no
  // estorba, y si ninguno, el que menos.
  for (int d = 1; mejor >= CosteDespreciable && d <= Holgura; ++d)
    for (int signo : {1, -1}) {
      const double alto = AltoIdeal + signo * d, e = ah / alto;
      if (e < 1 || e > maxima) continue;
      const Lienzo otro = LienzoAEscala(aw, ah, e);
      const double c = coste(otro.Ancho, otro.Alto);
      if (c < mejor) {
        mejor = c;
        l = otro;
        if (mejor < CosteDespreciable) break;
      }
    }
  return l;
}

int EscalaVentanas(int altoPantalla, double forzada) {
  if (forzada > 0) return std::max(1, static_cast<int>(forzada));
  return std::max(1, altoPantalla / 900);
}

double LeeEscala(const char* texto) {
  if (!texto || !*texto) return 0;
  // Solo cifras y un punto: strtod también tomaría blancos, hexadecimal e "inf".
  int puntos = 0;
  for (const char* c = texto; *c; ++c) {
    if (*c == '.') ++puntos;
    else if (*c < '0' || *c > '9') return -1;
  }
  if (puntos > 1 || *texto == '.') return -1;
  char* fin = nullptr;
  const double v = std::strtod(texto, &fin);
  if (fin == texto || *fin != 0 || !(v >= 1 && v <= 8)) return -1;
  return v;
}

Fraccion FraccionDe(double v) {
  if (!(v > 0) || v > 1e6) return {};
  // Fracciones continuas: la primera reducida que vale v casi exacta.
  long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double x = v;
  for (int i = 0; i < 40; ++i) {
    const double a = std::floor(x);
    const long long p2 = static_cast<long long>(a) * p1 + p0, q2 = static_cast<long long>(a) * q1 + q0;
    if (q2 > 10000) break;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    if (std::fabs(double(p1) / double(q1) - v) <= 1e-12 * v || x - a < 1e-12) break;
    x = 1 / (x - a);
  }
  if (q1 <= 0 || p1 <= 0 || p1 > 1000000) return {};
  return {static_cast<int>(p1), static_cast<int>(q1)};
}

namespace {
Fraccion escalaDibujo;
}  // namespace

Fraccion EscalaDibujo() { return escalaDibujo; }
void PonEscalaDibujo(Fraccion f) {
  if (f.Num <= 0 || f.Den <= 0) f = {};
  escalaDibujo = f;
}

namespace {

// Lanczos de tres lóbulos.
double Lanczos(double x) {
  x = std::fabs(x);
  if (x < 1e-9) return 1;
  if (x >= 3) return 0;
  const double pi = 3.14159265358979323846, a = pi * x;
  return 3 * std::sin(a) * std::sin(a / 3) / (a * a);
}

// Los pesos de cada muestra del destino en un eje de n a m: desde qué
// muestra del origen y con qué pesos, que suman 1.
struct Pesos {
  std::vector<int> desde, cuantos;
  std::vector<float> w;
  int ancho = 0;  // pesos por muestra
};

Pesos CalculaPesos(int n, int m) {
  Pesos p;
  const double escala = double(m) / n;
  // Al reducir, el filtro se ensancha para no dejar pasar lo que no cabe.
  const double soporte = escala < 1 ? 3 / escala : 3, paso = escala < 1 ? escala : 1;
  p.ancho = static_cast<int>(std::ceil(soporte)) * 2 + 1;
  p.desde.resize(static_cast<std::size_t>(m));
  p.cuantos.resize(static_cast<std::size_t>(m));
  p.w.assign(static_cast<std::size_t>(m) * p.ancho, 0.0f);
  for (int i = 0; i < m; ++i) {
    const double centro = (i + 0.5) / escala - 0.5;
    const int a = std::max(0, static_cast<int>(std::floor(centro - soporte)) + 1);
    const int b = std::min(n - 1, static_cast<int>(std::ceil(centro + soporte)) - 1);
    double total = 0;
    std::vector<double> w;
    for (int j = a; j <= std::max(a, b); ++j) {
      const double v = Lanczos((j - centro) * paso);
      w.push_back(v);
      total += v;
    }
    if (total == 0) w.assign(w.size(), 1.0 / w.size()), total = 1;
    const int k = std::min(static_cast<int>(w.size()), p.ancho);
    p.desde[static_cast<std::size_t>(i)] = a;
    p.cuantos[static_cast<std::size_t>(i)] = k;
    for (int j = 0; j < k; ++j)
      p.w[static_cast<std::size_t>(i) * p.ancho + j] = static_cast<float>(w[static_cast<std::size_t>(j)] / total);
  }
  return p;
}

}  // namespace

ImagenAlfa Remuestrea(const ImagenAlfa& img, int nw, int nh) {
  ImagenAlfa r;
  r.Ancho = std::max(0, nw);
  r.Alto = std::max(0, nh);
  r.Px.assign(static_cast<std::size_t>(r.Ancho) * r.Alto, 0);
  if (img.Ancho <= 0 || img.Alto <= 0 || r.Ancho == 0 || r.Alto == 0) return r;
  if (nw == img.Ancho && nh == img.Alto) return img;
  // Premultiplicado, en coma flotante: a lo ancho y luego a lo alto.
  const std::size_t w0 = static_cast<std::size_t>(img.Ancho), h0 = static_cast<std::size_t>(img.Alto);
  std::vector<float> pre(w0 * h0 * 4);
  // Sin transparencias (las hojas), el color tal cual.
  bool opaca = true;
  for (std::uint32_t p : img.Px) opaca = opaca && (p >> 24) == 255;
  for (std::size_t i = 0; i < w0 * h0; ++i) {
    const std::uint32_t p = img.Px[i];
    const float a = static_cast<float>(p >> 24) / 255.0f;
    pre[i * 4 + 0] = static_cast<float>((p >> 16) & 255) * a;
    pre[i * 4 + 1] = static_cast<float>((p >> 8) & 255) * a;
    pre[i * 4 + 2] = static_cast<float>(p & 255) * a;
    pre[i * 4 + 3] = a;
  }
  const Pesos px = CalculaPesos(img.Ancho, r.Ancho), py = CalculaPesos(img.Alto, r.Alto);
  const std::size_t w1 = static_cast<std::size_t>(r.Ancho);
  std::vector<float> horiz(w1 * h0 * 4, 0.0f);
  for (std::size_t y = 0; y < h0; ++y)
    for (std::size_t x = 0; x < w1; ++x) {
      float acc[4] = {0, 0, 0, 0};
      const int d = px.desde[x], n = px.cuantos[x];
      const float* w = &px.w[x * px.ancho];
      for (int j = 0; j < n; ++j) {
        const float* s = &pre[(y * w0 + static_cast<std::size_t>(d + j)) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += w[j] * s[c];
      }
      std::copy_n(acc, 4, &horiz[(y * w1 + x) * 4]);
    }
  for (std::size_t y = 0; y < static_cast<std::size_t>(r.Alto); ++y) {
    const int d = py.desde[y], n = py.cuantos[y];
    const float* w = &py.w[y * py.ancho];
    for (std::size_t x = 0; x < w1; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < n; ++j) {
        const float* s = &horiz[(static_cast<std::size_t>(d + j) * w1 + x) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += w[j] * s[c];
      }
      // El color sale del alfa sin recortar: el filtro rebasa un poco el
      // alfa junto a los bordes, igual que el color, y así se anulan.
      const float a = std::clamp(acc[3], 0.0f, 1.0f);
      auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
      };
      std::uint32_t v = byte(a * 255) << 24;
      if (opaca) {
        v = 0xFF000000u | byte(acc[0]) << 16 | byte(acc[1]) << 8 | byte(acc[2]);
      } else if (a > 0 && acc[3] > 0) {
        const float inv = 1 / acc[3];
        v |= byte(acc[0] * inv) << 16 | byte(acc[1] * inv) << 8 | byte(acc[2] * inv);
      }
      r.Px[y * w1 + x] = v;
    }
  }
  return r;
}

ImagenAlfa EscalaImagen(const ImagenAlfa& img, double escala) {
  const int k = std::max(1, static_cast<int>(std::ceil(escala - 1e-9)));
  ImagenAlfa g;
  g.Ancho = img.Ancho * k;
  g.Alto = img.Alto * k;
  g.Px.resize(static_cast<std::size_t>(g.Ancho) * g.Alto);
  for (int y = 0; y < g.Alto; ++y)
    for (int x = 0; x < g.Ancho; ++x)
      g.Px[static_cast<std::size_t>(y) * g.Ancho + x] =
          img.Px[static_cast<std::size_t>(y / k) * img.Ancho + x / k];
  if (escala >= k || img.Ancho == 0 || img.Alto == 0) return g;
  ImagenAlfa r;
  r.Ancho = std::max(1, static_cast<int>(std::lround(img.Ancho * escala)));
  r.Alto = std::max(1, static_cast<int>(std::lround(img.Alto * escala)));
  r.Px.resize(static_cast<std::size_t>(r.Ancho) * r.Alto);
  const double fx = double(g.Ancho) / r.Ancho, fy = double(g.Alto) / r.Alto;
  auto muestra = [&](int x, int y, int canal) {
    x = std::clamp(x, 0, g.Ancho - 1);
    y = std::clamp(y, 0, g.Alto - 1);
    const std::uint32_t p = g.Px[static_cast<std::size_t>(y) * g.Ancho + x];
    const double a = (p >> 24) / 255.0;
    return canal == 24 ? a : a * ((p >> canal) & 255);
  };
  for (int y = 0; y < r.Alto; ++y)
    for (int x = 0; x < r.Ancho; ++x) {
      const double sx = (x + 0.5) * fx - 0.5, sy = (y + 0.5) * fy - 0.5;
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      const double tx = sx - x0, ty = sy - y0;
      auto bilineal = [&](int canal) {
        return (muestra(x0, y0, canal) * (1 - tx) + muestra(x0 + 1, y0, canal) * tx) * (1 - ty) +
               (muestra(x0, y0 + 1, canal) * (1 - tx) + muestra(x0 + 1, y0 + 1, canal) * tx) * ty;
      };
      const double a = bilineal(24);
      std::uint32_t v = static_cast<std::uint32_t>(std::lround(a * 255)) << 24;
      if (a > 0)
        for (int canal : {16, 8, 0})
          v |= static_cast<std::uint32_t>(std::clamp(std::lround(bilineal(canal) / a), 0L, 255L))
               << canal;
      r.Px[static_cast<std::size_t>(y) * r.Ancho + x] = v;
    }
  return r;
}

namespace {

// Los bucles de una fila, también en AVX2 donde la hay: el programa elige al
// arrancar.
#if defined(__x86_64__)
#define ZEL_VECTORES __attribute__((target_clones("avx2", "default")))
#else
#define ZEL_VECTORES
#endif

constexpr std::uint32_t Opaco = 0xFF000000u;

// Mezcla de dos colores con el peso de b en 256 avos, canal a canal.
inline std::uint32_t MezclaSuave(std::uint32_t a, std::uint32_t b, std::uint32_t peso) {
  const std::uint32_t rb = ((a & 0xFF00FF) * (256 - peso) + (b & 0xFF00FF) * peso + 0x800080) >> 8;
  const std::uint32_t g = ((a & 0x00FF00) * (256 - peso) + (b & 0x00FF00) * peso + 0x008000) >> 8;
  return (rb & 0xFF00FF) | (g & 0x00FF00);
}

ZEL_VECTORES void MezclaColumnas(const std::uint32_t* __restrict f, const std::uint32_t* __restrict a,
                                 const std::uint32_t* __restrict b,
                                 const std::uint32_t* __restrict peso, int n,
                                 std::uint32_t* __restrict o) {
  for (int i = 0; i < n; ++i) o[i] = Opaco | MezclaSuave(f[a[i]], f[b[i]], peso[i]);
}

ZEL_VECTORES void MezclaFilas(const std::uint32_t* __restrict a, const std::uint32_t* __restrict b,
                              std::uint32_t peso, int n, std::uint32_t* __restrict o) {
  for (int i = 0; i < n; ++i) o[i] = Opaco | MezclaSuave(a[i], b[i], peso);
}

ZEL_VECTORES void CopiaColumnas(const std::uint32_t* __restrict f, const std::uint32_t* __restrict a,
                                int n, std::uint32_t* __restrict o) {
  for (int i = 0; i < n; ++i) o[i] = Opaco | f[a[i]];
}

ZEL_VECTORES void CopiaOpaca(const std::uint32_t* __restrict f, int n, std::uint32_t* __restrict o) {
  for (int i = 0; i < n; ++i) o[i] = Opaco | f[i];
}

}  // namespace

// Con k > 0, suavizado desde el lienzo ampliado k veces; con 0, el más
// próximo.
void Ampliacion::Eje::Prepara(int destino, int lienzo, int k) {
  muestras.assign(static_cast<std::size_t>(std::max(0, destino)), {});
  primera.assign(static_cast<std::size_t>(std::max(0, lienzo)), destino);
  ultima.assign(static_cast<std::size_t>(std::max(0, lienzo)), -1);
  if (lienzo <= 0) return;
  const int intermedio = lienzo * std::max(1, k);
  const double paso = destino > 0 ? double(intermedio) / destino : 1;
  for (int i = 0; i < destino; ++i) {
    Muestra& m = muestras[static_cast<std::size_t>(i)];
    if (k == 0) {
      m.A = m.B = std::clamp(static_cast<int>((2LL * i + 1) * lienzo / (2LL * destino)), 0, lienzo - 1);
    } else {
      const double s = (i + 0.5) * paso - 0.5;
      const int u = static_cast<int>(std::floor(s));
      const int u0 = std::clamp(u, 0, intermedio - 1), u1 = std::clamp(u + 1, 0, intermedio - 1);
      m.A = u0 / k;
      m.B = u1 / k;
      m.Peso = static_cast<int>(std::lround((s - u) * 256));
    }
    for (int c : {m.A, m.B}) {
      primera[static_cast<std::size_t>(c)] = std::min(primera[static_cast<std::size_t>(c)], i);
      ultima[static_cast<std::size_t>(c)] = std::max(ultima[static_cast<std::size_t>(c)], i);
    }
  }
}

void Ampliacion::Prepara(int ancho, int alto, int dw, int dh, double escala) {
  ancho_ = std::max(0, ancho);
  alto_ = std::max(0, alto);
  dw_ = std::max(0, dw);
  dh_ = std::max(0, dh);
  k_ = std::max(1, static_cast<int>(escala));
  // A escala 1, un destino algo menor que el lienzo es también exacto: se
  // queda fuera lo que no cabe (el píxel de más que deja un redondeo).
  exacta_ = escala == std::floor(escala) &&
            ((dw_ == ancho_ * k_ && dh_ == alto_ * k_) || (k_ == 1 && escala == 1 && dw_ <= ancho_ && dh_ <= alto_));
  x_ = {};
  y_ = {};
  a_.clear(), b_.clear(), peso_.clear();
  for (FilaMezclada& m : mezcladas_) m.fuente = -1;
  if (exacta_) {
    for (int x = 0; x < dw_; ++x) a_.push_back(static_cast<std::uint32_t>(x / k_));
    return;
  }
  const int k = escala > 1 ? static_cast<int>(std::ceil(escala - 1e-9)) : 0;
  x_.Prepara(dw_, ancho_, k);
  y_.Prepara(dh_, alto_, k);
  for (const Muestra& m : x_.muestras) {
    a_.push_back(static_cast<std::uint32_t>(m.A));
    b_.push_back(static_cast<std::uint32_t>(m.B));
    peso_.push_back(static_cast<std::uint32_t>(m.Peso));
  }
}

void Ampliacion::Alcance(int zx, int zy, int zw, int zh, int& x0, int& y0, int& x1,
                         int& y1) const {
  x0 = y0 = x1 = y1 = 0;
  zw = std::min(zw, ancho_ - zx);
  zh = std::min(zh, alto_ - zy);
  if (zx < 0 || zy < 0 || zw <= 0 || zh <= 0) return;
  if (exacta_) {
    x0 = zx * k_, x1 = (zx + zw) * k_, y0 = zy * k_, y1 = (zy + zh) * k_;
    return;
  }
  x0 = x_.primera[static_cast<std::size_t>(zx)];
  x1 = x_.ultima[static_cast<std::size_t>(zx + zw - 1)] + 1;
  y0 = y_.primera[static_cast<std::size_t>(zy)];
  y1 = y_.ultima[static_cast<std::size_t>(zy + zh - 1)] + 1;
  if (x1 <= x0 || y1 <= y0) x0 = y0 = x1 = y1 = 0;
}

// La fila 'fuente' del lienzo suavizada a lo ancho, de la que ya está si es
// una de las dos últimas; si hay que hacerla, no pisa la fila 'guarda'.
const std::uint32_t* Ampliacion::Mezclada(const std::uint32_t* lienzo, int fuente, int x0, int n,
                                          int guarda) {
  for (const FilaMezclada& m : mezcladas_)
    if (m.fuente == fuente) return m.px.data();
  FilaMezclada& m = mezcladas_[0].fuente == guarda ? mezcladas_[1] : mezcladas_[0];
  m.fuente = fuente;
  m.px.resize(static_cast<std::size_t>(n));
  MezclaColumnas(lienzo + static_cast<std::size_t>(fuente) * ancho_, a_.data() + x0, b_.data() + x0,
                 peso_.data() + x0, n, m.px.data());
  return m.px.data();
}

void Ampliacion::Zona(const std::uint32_t* lienzo, int x0, int y0, int x1, int y1,
                      std::uint32_t* salida, std::ptrdiff_t paso, bool conAlfa) {
  x0 = std::max(0, x0), y0 = std::max(0, y0);
  x1 = std::min(x1, dw_), y1 = std::min(y1, dh_);
  const int n = x1 - x0;
  if (n <= 0 || y1 <= y0) return;
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(std::uint32_t);
  if (exacta_) {
    for (int y = y0; y < y1; ++y, salida += paso) {
      // Las k filas de una del lienzo son iguales.
      if (y > y0 && y / k_ == (y - 1) / k_) {
        std::memcpy(salida, salida - paso, bytes);
        continue;
      }
      const std::uint32_t* f = lienzo + static_cast<std::size_t>(y / k_) * ancho_;
      if (k_ == 1 && !conAlfa)
        std::memcpy(salida, f + x0, bytes);
      else if (k_ == 1)
        CopiaOpaca(f + x0, n, salida);
      else
        CopiaColumnas(f, a_.data() + x0, n, salida);
    }
    return;
  }
  // El lienzo puede haber cambiado desde la última zona.
  for (FilaMezclada& m : mezcladas_) m.fuente = -1;
  for (int y = y0; y < y1; ++y, salida += paso) {
    const Muestra& my = y_.muestras[static_cast<std::size_t>(y)];
    const std::uint32_t* arriba = Mezclada(lienzo, my.A, x0, n, my.B);
    // Con una sola fila, o todo el peso en una, la mezcla es esa fila.
    if (my.A == my.B || my.Peso == 0) {
      std::memcpy(salida, arriba, bytes);
      continue;
    }
    const std::uint32_t* abajo = Mezclada(lienzo, my.B, x0, n, my.A);
    if (my.Peso == 256)
      std::memcpy(salida, abajo, bytes);
    else
      MezclaFilas(arriba, abajo, static_cast<std::uint32_t>(my.Peso), n, salida);
  }
}

}  // namespace plataforma_interno
