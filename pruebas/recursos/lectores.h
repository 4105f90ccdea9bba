// Lectores mínimos de los formatos de los recursos, escritos aparte del
// generador para que las pruebas no se crean lo que el generador dice.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "recursos/recursos.h"

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps the bytes untouched, which byte-by-byte comparisons rely on. A file that
// cannot be opened gives an empty vector, just like an empty file.
inline Bytes LeeFichero(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Copies the embedded bytes; an unknown type or name gives an empty vector, which ImagenRecurso
// turns into nullopt.
inline Bytes DeRecurso(const char* tipo, const std::string& nombre) {
  const Recurso* r = BuscaRecurso(tipo, nombre);
  if (!r) return {};
  return {r->Datos, r->Datos + r->Tam};
}

// LeePng fills Px with Ancho * Alto * 4 bytes, rows from top to bottom; RGB sources get alpha 255,
// so callers can read four channels either way.
struct Png {
  int Ancho = 0, Alto = 0;
  bool Alfa = false;
  std::vector<std::uint8_t> Px;  // RGBA
  // No bounds check: x must be in [0, Ancho) and y in [0, Alto). With Ancho 10, pixel (3, 2)
  // starts at byte (2 * 10 + 3) * 4 = 92.
  const std::uint8_t* En(int x, int y) const { return &Px[(static_cast<std::size_t>(y) * Ancho + x) * 4]; }
  // Packs the colour as 0xRRGGBB and drops alpha, so 255, 0, 255 reads as 0xFF00FF.
  std::uint32_t Rgb(int x, int y) const {
    const std::uint8_t* p = En(x, y);
    return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  }
};

// The casts come before the shifts so that a first byte of 128 or more does not shift into the
// sign bit of an int.
inline std::uint32_t Be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// PNG de 8 bits RGB o RGBA sin entrelazado; nullopt si es otra cosa o está dañado.
inline std::optional<Png> LeePng(const Bytes& d) {
  static const std::uint8_t firma[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (d.size() < 8 || std::memcmp(d.data(), firma, 8) != 0) return std::nullopt;
  Png png;
  Bytes z;
  std::size_t i = 8;
  int tipo = -1;
  // A chunk takes 12 bytes besides its data: length, type and CRC, four each. The tail is ignored
  // if fewer remain.
  while (i + 12 <= d.size()) {
    std::uint32_t n = Be32(&d[i]);
    if (i + 12 + n > d.size()) return std::nullopt;
    std::string t(reinterpret_cast<const char*>(&d[i + 4]), 4);
    const std::uint8_t* c = &d[i + 8];
    // The CRC covers the type and the data but not the length, hence n + 4 bytes starting at the
    // type.
    if (crc32(0, &d[i + 4], n + 4) != Be32(c + n)) return std::nullopt;
    if (t == "IHDR") {
      png.Ancho = static_cast<int>(Be32(c));
      png.Alto = static_cast<int>(Be32(c + 4));
      if (c[8] != 8 || c[12] != 0) return std::nullopt;
      tipo = c[9];
    } else if (t == "IDAT") {
      // The compressed stream may be split over several IDAT chunks, even mid-symbol, so they are
      // joined before inflating.
      z.insert(z.end(), c, c + n);
    } else if (t == "IEND") {
      break;
    }
    i += 12 + n;
  }
  // Also rejects a file without IHDR, since tipo is then still -1.
  if (tipo != 2 && tipo != 6) return std::nullopt;
  png.Alfa = tipo == 6;
  const int bpp = png.Alfa ? 4 : 3;
  const std::size_t fila = static_cast<std::size_t>(png.Ancho) * bpp;
  // Each row is preceded by its filter byte: a 32×32 RGBA image has rows of 129 bytes and needs
  // 4128.
  Bytes crudo((fila + 1) * static_cast<std::size_t>(png.Alto));
  uLongf tam = static_cast<uLongf>(crudo.size());
  // The size must match exactly: a longer stream does not fit the buffer and a shorter one fails
  // the comparison with tam.
  if (uncompress(crudo.data(), &tam, z.data(), static_cast<uLong>(z.size())) != Z_OK || tam != crudo.size())
    return std::nullopt;
  // The filters take the row above the first one as zeros.
  Bytes previa(fila, 0), actual(fila);
  png.Px.resize(static_cast<std::size_t>(png.Ancho) * png.Alto * 4);
  for (int y = 0; y < png.Alto; ++y) {
    const std::uint8_t* f = &crudo[y * (fila + 1)];
    for (std::size_t k = 0; k < fila; ++k) {
      // a is the same channel of the pixel to the left, b the byte above and c the one above a;
      // outside the left edge they count as 0.
      int a = k >= static_cast<std::size_t>(bpp) ? actual[k - bpp] : 0, b = previa[k],
          c = k >= static_cast<std::size_t>(bpp) ? previa[k - bpp] : 0, pred = 0;
      switch (f[0]) {
        case 0: pred = 0; break;
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) / 2; break;
        case 4: {
          int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          // Paeth picks the neighbour closest to a + b - c, with ties going to a, then b. For a =
          // 10, b = 20, c = 12, p is 18, the distances are 8, 2 and 6, and b wins.
          pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
          break;
        }
        default: return std::nullopt;
      }
      // The cast wraps modulo 256, as the filters require: 250 + 10 is stored as 4.
      actual[k] = static_cast<std::uint8_t>(f[1 + k] + pred);
    }
    for (int x = 0; x < png.Ancho; ++x) {
      std::uint8_t* p = &png.Px[(static_cast<std::size_t>(y) * png.Ancho + x) * 4];
      for (int k = 0; k < bpp; ++k) p[k] = actual[static_cast<std::size_t>(x) * bpp + k];
      if (!png.Alfa) p[3] = 255;
    }
    previa = actual;
  }
  return png;
}

inline std::optional<Png> ImagenRecurso(const std::string& nombre) {
  Bytes d = DeRecurso("IMAGEN", nombre);
  if (d.empty()) return std::nullopt;
  return LeePng(d);
}

inline unsigned Le16(const std::uint8_t* p) { return static_cast<unsigned>(p[0] | p[1] << 8); }
inline std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Wav {
  int Formato = 0, Canales = 0, Bits = 0;
  std::uint32_t Frecuencia = 0;
  Bytes Muestras;
};

inline std::optional<Wav> LeeWav(const Bytes& d) {
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(&d[8], "WAVE", 4) != 0)
    return std::nullopt;
  // The RIFF size leaves out its own first 8 bytes: a 144-byte file must say 136.
  if (Le32(&d[4]) + 8 != d.size()) return std::nullopt;
  Wav w;
  bool fmt = false, data = false;
  for (std::size_t i = 12; i + 8 <= d.size();) {
    std::uint32_t n = Le32(&d[i + 4]);
    if (i + 8 + n > d.size()) return std::nullopt;
    if (std::memcmp(&d[i], "fmt ", 4) == 0 && n >= 16) {
      w.Formato = static_cast<int>(Le16(&d[i + 8]));
      w.Canales = static_cast<int>(Le16(&d[i + 10]));
      w.Frecuencia = Le32(&d[i + 12]);
      w.Bits = static_cast<int>(Le16(&d[i + 22]));
      fmt = true;
    } else if (std::memcmp(&d[i], "data", 4) == 0) {
      w.Muestras.assign(d.begin() + static_cast<long>(i) + 8, d.begin() + static_cast<long>(i + 8 + n));
      data = true;
    }
    // Chunks are padded to an even length and the padding is not counted in n: a 5-byte chunk
    // advances 14.
    i += 8 + n + (n & 1);
  }
  if (!fmt || !data) return std::nullopt;
  return w;
}

// Ayuda: temas "== N Título" con su cuerpo; enlaces [[N|texto]].
struct Ayuda {
  std::map<int, std::string> Titulos;
  std::map<int, std::string> Cuerpos;
  std::vector<std::string> Errores;
};

// Problems are collected in Errores and reading goes on, so one pass reports them together. A
// repeated topic replaces the title but appends to the earlier body.
inline Ayuda LeeAyuda(const std::string& texto) {
  Ayuda a;
  std::istringstream f(texto);
  std::string linea;
  int actual = -1, n = 0;
  while (std::getline(f, linea)) {
    ++n;
    if (!linea.empty() && linea[0] == '#') continue;
    if (linea.rfind("== ", 0) == 0) {
      std::istringstream l(linea.substr(3));
      int num = -1;
      std::string titulo;
      // A header without a valid number leaves actual as it was, so the lines below it join the
      // previous topic, if there is one.
      if (!(l >> num) || num < 0) {
        a.Errores.push_back("línea " + std::to_string(n) + ": tema sin número");
        continue;
      }
      std::getline(l, titulo);
      if (titulo.empty() || titulo[0] != ' ' || titulo.size() < 2) a.Errores.push_back("tema sin título");
      if (a.Titulos.count(num)) a.Errores.push_back("tema repetido " + std::to_string(num));
      a.Titulos[num] = titulo.empty() ? "" : titulo.substr(1);
      actual = num;
      continue;
    }
    if (actual < 0) {
      if (!linea.empty()) a.Errores.push_back("texto fuera de tema en la línea " + std::to_string(n));
      continue;
    }
    a.Cuerpos[actual] += linea + "\n";
  }
  return a;
}

// Números de tema enlazados en un texto con [[N|texto]].
inline std::vector<int> Enlaces(const std::string& t, std::vector<std::string>* errores) {
  std::vector<int> v;
  // In "[[12|ver]]" the bar is at 4 and the close at 8, so the number is the two characters from
  // 2. After a bad link the search resumes just past its opening brackets.
  for (std::size_t i = t.find("[["); i != std::string::npos; i = t.find("[[", i + 2)) {
    std::size_t fin = t.find("]]", i), barra = t.find('|', i);
    if (fin == std::string::npos || barra == std::string::npos || barra > fin) {
      errores->push_back("enlace mal cerrado: " + t.substr(i, 30));
      continue;
    }
    try {
      // stoi throws both for text without a number and for one out of int range; either ends up in
      // errores.
      v.push_back(std::stoi(t.substr(i + 2, barra - i - 2)));
    } catch (...) {
      errores->push_back("enlace sin número: " + t.substr(i, 30));
    }
    if (barra + 1 == fin) errores->push_back("enlace sin texto");
  }
  return v;
}
