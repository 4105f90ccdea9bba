/*
 * Lays the generated drawings and sounds out in PNG files to be checked by eye. HazMuestras lists
 * the cells of four sheets, frames them on a contact sheet together with the other drawings, the
 * cursors and some window mock-ups, and then assembles a piece of table from the same sheets.
 * HazMuestrasSonido plots waveform and spectrum for each sound; it does not create the folder,
 * which HazMuestras does. The helpers that write through En do no clipping, so their rectangles
 * must fit, whereas those based on Copia and Rellena may run over the edge.
 */
#include "recursos/generador/muestras.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
struct Celda {
  int x, y, w, h;
};

// Integer division repeats each source pixel in a k by k block without smoothing: with k = 2,
// columns 6 and 7 both read column 3.
Imagen Amplia(const Imagen& im, int k) {
  Imagen o(im.Ancho * k, im.Alto * k);
  for (int y = 0; y < o.Alto; ++y)
    for (int x = 0; x < o.Ancho; ++x) std::copy_n(im.En(x / k, y / k), 4, o.En(x, y));
  return o;
}

void Marco(Imagen& im, int x, int y, int w, int h, Rgba c) {
  im.Rellena(x, y, w, 1, c);
  im.Rellena(x, y + h - 1, w, 1, c);
  im.Rellena(x, y, 1, h, c);
  im.Rellena(x + w - 1, y, 1, h, c);
}

// Copia enmascarada como la hace la mesa: AND con la máscara, XOR con la cara.
void Enmascara(Imagen& dst, const Imagen& hoja, Celda cara, int mx, int my, int dx, int dy) {
  // A white mask with a black face keeps the background, (200 & 255) ^ 0 = 200; a black mask lets
  // the face replace it, (200 & 0) ^ 90 = 90. A face that is not black under a white mask would
  // invert background bits.
  for (int j = 0; j < cara.h; ++j)
    for (int i = 0; i < cara.w; ++i) {
      std::uint8_t* d = dst.En(dx + i, dy + j);
      const std::uint8_t* m = hoja.En(mx + i, my + j);
      const std::uint8_t* f = hoja.En(cara.x + i, cara.y + j);
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((d[k] & m[k]) ^ f[k]);
    }
}

void Llave(Imagen& dst, const Imagen& src, int dx, int dy) {
  for (int j = 0; j < src.Alto; ++j)
    for (int i = 0; i < src.Ancho; ++i) {
      const std::uint8_t* p = src.En(i, j);
      // Only exact magenta is transparent; a shade one step away is drawn. The target keeps its
      // own alpha.
      if (p[0] == 255 && p[1] == 0 && p[2] == 255) continue;
      std::copy_n(p, 3, dst.En(dx + i, dy + j));
    }
}

void Guarda(const std::string& ruta, const Imagen& im) {
  std::vector<std::uint8_t> d = CodificaPng(im, false);
  std::ofstream f(ruta, std::ios::binary);
  f.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
}
}  // namespace

void HazMuestras(const std::string& carpeta, const Imagenes& im, const std::map<std::string, Imagen>& cursores) {
  std::filesystem::create_directories(carpeta);
  const Rgba rejilla = Col(0, 220, 255);
  std::map<std::string, std::vector<Celda>> celdas;
  auto& d = celdas["Pic_Dibujos"];
  // Each face is listed with its mask, 80 rows below; the next two loops keep the same pairing.
  for (int s = 0; s < 7; ++s) d.push_back({44 * s, 0, 44, 77}), d.push_back({44 * s, 80, 44, 77});
  for (int x : {310, 352}) d.push_back({x, 0, 40, 77}), d.push_back({x, 80, 40, 77});
  for (int x : {395, 474}) d.push_back({x, 0, 77, 40}), d.push_back({x, 80, 77, 40});
  // The last four cells repeat the first four 81 columns to the right (395 to 476, 414 to 495),
  // where the masks of the small pieces are.
  for (Celda c : {Celda{395, 41, 17, 38}, {414, 41, 36, 17}, {452, 41, 17, 38}, {414, 62, 36, 17}, {476, 41, 17, 38},
                  {495, 41, 36, 17}, {533, 41, 17, 38}, {495, 62, 36, 17}})
    d.push_back(c);
  for (int r = 0; r < 2; ++r)
    for (int p = 0; p < 6; ++p) celdas["Pic_PunNeg"].push_back({30 * p, 30 * r, 30, 30}),
        celdas["Pic_Puntitos"].push_back({16 * p, 17 * r, 16, 16});
  for (Celda c : {Celda{97, 0, 42, 21}, {97, 22, 42, 21}, {140, 0, 20, 42}}) celdas["Pic_Puntitos"].push_back(c);
  auto& v = celdas["Pic_BmpVario"];
  // Widths vary, so the starts are tabulated with one empty column between cells: 40 + 50 + 1 =
  // 91. The masks begin at row 51. The table mosaic at the end uses these arrays again.
  const int ix[6] = {0, 40, 91, 142, 193, 233}, iw[6] = {39, 50, 50, 50, 39, 50}, ih[6] = {50, 50, 50, 39, 50, 39};
  for (int k = 0; k < 6; ++k) v.push_back({ix[k], 0, iw[k], ih[k]}), v.push_back({ix[k], 51, iw[k], ih[k]});
  for (Celda c : {Celda{0, 102, 50, 75}, {57, 108, 42, 13}, {6, 108, 42, 13}, {4, 127, 21, 13}, {25, 127, 21, 13},
                  {4, 143, 21, 13}, {25, 143, 21, 13}, {14, 159, 21, 13}, {55, 127, 21, 13}, {76, 127, 21, 13},
                  {55, 143, 21, 13}, {76, 143, 21, 13}, {65, 159, 21, 13}, {197, 146, 83, 24}, {102, 102, 126, 43},
                  {229, 102, 12, 18}, {242, 102, 29, 20}, {242, 123, 29, 20}, {147, 146, 24, 14}, {172, 146, 24, 14},
                  {147, 161, 24, 14}, {172, 161, 24, 14}, {102, 146, 69, 29}})
    v.push_back(c);

  // Hoja de contacto: hojas a 2× con sus celdas, luego el resto de dibujos y
  // los cursores con su punto activo.
  Imagen hoja(1240, 2600, Col(70, 70, 78));
  int y = 10;
  int x = 10, alto_fila = 0;
  // Places images left to right and wraps when one would pass the right margin. With x = 700 and a
  // width of 600, 1300 exceeds 1230, so it moves to x = 10 below the tallest image of the row. It
  // works on the outer x, y and alto_fila, which are also reset by hand to force a new row.
  auto pon = [&](const Imagen& a) {
    if (x + a.Ancho > hoja.Ancho - 10) x = 10, y += alto_fila + 12, alto_fila = 0;
    hoja.Copia(a, 0, 0, a.Ancho, a.Alto, x, y);
    int px = x;
    x += a.Ancho + 12;
    alto_fila = std::max(alto_fila, a.Alto);
    return px;
  };
  for (const char* n : {"Pic_Dibujos", "Pic_BmpVario", "Pic_PunNeg", "Pic_Puntitos"}) {
    Imagen a = Amplia(im.at(n), 2);
    // Cells are in sheet pixels, so they are doubled to match the enlarged copy.
    for (Celda c : celdas[n]) Marco(a, c.x * 2, c.y * 2, c.w * 2, c.h * 2, rejilla);
    pon(a);
  }
  for (auto& [n, a] : im) {
    // Sheets already shown with their cells are skipped; Icono256 is added after the loop at its
    // own size.
    if (celdas.count(n) || n == "Icono256") continue;
    pon(Amplia(a, n == "Marmol" ? 1 : 2));
  }
  pon(im.at("Icono256"));
  // All three change together: a stale alto_fila would push the next row too far down.
  x = 10, y += alto_fila + 12, alto_fila = 0;
  for (auto& [n, c] : cursores) {
    Imagen fondo(32, 32);
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i) {
        // A checkerboard of 4-pixel squares makes the transparent parts of the cursor visible.
        int g = ((i / 4 + j / 4) % 2) ? 150 : 200;
        fondo.Pon(i, j, g, g, g);
      }
    fondo.Compone(c, 0, 0);
    Imagen a = Amplia(fondo, 4);
    // Both red bars cross inside the block that cursor pixel (12, 1) becomes at 4×, x 48 to 51 and
    // y 4 to 7.
    a.Rellena(12 * 4 - 6, 1 * 4 + 1, 16, 2, Col(255, 0, 0));
    a.Rellena(12 * 4 + 1, 1 * 4 - 4, 2, 16, Col(255, 0, 0));
    pon(a);
  }
  // Montajes tal como los hacen las ventanas con estas piezas.
  x = 10, y += alto_fila + 12, alto_fila = 0;
  {
    const Imagen& p = im.at("Pic_Puntos");
    Imagen m(290, 385, Paleta::Gris);
    m.Copia(p, 0, 0, 290, 100, 0, 0);
    m.Copia(p, 0, 76, 290, 24, 0, 361);
    // Eighteen 15-row strips fill the gap; the last starts at 346 and ends where the bottom piece
    // begins, 361.
    for (int yy = 91; yy <= 346; yy += 15) m.Copia(p, 0, 76, 290, 15, 0, yy);
    pon(m);
  }
  {
    const Imagen& p = im.at("Pic_Carpeta");
    Imagen c(330, 289, Paleta::Blanco);
    c.Copia(p, 0, 0, 51, 42, 0, 0);
    // The bottom edge must be taken from rows 25 to 41 now, because the next loop overwrites them.
    c.Copia(c, 0, 25, 51, 17, 0, 272);
    // Ten 23-row tiles reach row 255, and the 17-row piece after them meets the bottom edge at
    // 272. Their source, rows 2 to 24, is not overwritten meanwhile.
    for (int yy = 25; yy <= 232; yy += 23) c.Copia(c, 0, 2, 51, 23, 0, yy);
    c.Copia(c, 0, 2, 51, 17, 0, 255);
    // Columns 26 to 50 become the right edge before the next line blanks them; the other order
    // would copy white.
    c.Copia(c, 26, 0, 25, 289, 305, 0);
    c.Rellena(26, 0, 25, 289, Paleta::Blanco);
    c.Rellena(26, 0, 280, 1, Paleta::Negro);
    c.Rellena(26, 288, 280, 1, Paleta::Negro);
    Rgba rojo = Col(255, 0, 0), verde = Col(0, 255, 0);
    Marco(c, 15, 5, 311, 268, rojo);
    c.Rellena(15, 20, 311, 1, rojo);
    for (int xx : {84, 122, 282}) c.Rellena(xx, 5, 1, 268, rojo);
    for (int yy = 50; yy <= 242; yy += 32) c.Rellena(15, yy, 311, 1, verde);
    pon(c);
  }
  {
    Imagen c(287, 250, Paleta::Negro);
    int yy = 10;
    c.Copia(im.at("Pic_Logo"), 0, 0, 96, 44, 27, yy);
    c.Copia(im.at("Pic_Icono"), 0, 0, 36, 37, 210, yy + 4);
    c.Copia(im.at("Pic_Bmp"), 0, 0, 235, 43, 27, yy + 80);
    c.Copia(im.at("Pic_Bmp"), 0, 43, 209, 15, 43, yy + 145);
    c.Copia(im.at("Pic_Bmp"), 0, 58, 233, 15, 29, yy + 186);
    pon(c);
  }
  {
    // Fragmento de la ventana de opciones: regla, selector y tanteo.
    const Imagen& v = im.at("Pic_BmpVario");
    Imagen o(330, 180, Paleta::Gris);
    o.Copia(v, 102, 102, 126, 43, 9, 17);
    o.Copia(v, 229, 102, 12, 18, 50 + 16, 39);
    Marco(o, 0, 5, 143, 58, Paleta::Blanco);
    o.Copia(v, 242, 102, 29, 20, 4, 94);
    o.Copia(v, 242, 123, 29, 20, 40, 94);
    o.Copia(v, 102, 146, 69, 29, 37 + 150, 30);
    o.Copia(v, 172, 146, 24, 14, 82 + 150, 30 + 60);
    o.Copia(v, 197, 146, 83, 24, 180, 140);
    o.Copia(im.at("Pic_BmpSalir"), 0, 0, 50, 50, 100, 120);
    pon(o);
  }
  // Keeps only the height in use plus a margin. Anything placed below row 2600 of hoja was already
  // clipped by Copia.
  Imagen recorte(hoja.Ancho, y + alto_fila + 10);
  recorte.Copia(hoja, 0, 0, recorte.Ancho, recorte.Alto, 0, 0);
  Guarda(carpeta + "/contactos.png", recorte);

  // Un trozo de mesa: mármol en mosaico con fichas, dorsos e iconos.
  const Imagen& m = im.at("Marmol");
  Imagen mesa(640, 400);
  // The modulo repeats the tile, so column 320 reads column 0 again; Marmol must measure at least
  // 320×200.
  for (int j = 0; j < 400; ++j)
    for (int i = 0; i < 640; ++i) std::copy_n(m.En(i % 320, j % 200), 4, mesa.En(i, j));
  const Imagen& dib = im.at("Pic_Dibujos");
  const Imagen& pun = im.at("Pic_PunNeg");
  const Imagen& vario = im.at("Pic_BmpVario");
  const Imagen& chicos = im.at("Pic_Puntitos");
  // Zero draws nothing, being a blank half. Other values pick column p - 1: p = 3 with fila 1
  // reads from (60, 30). The offset of 3 centres the 30-pixel dots in their half.
  auto punto = [&](int p, int px, int py, int fila) {
    if (p > 0) mesa.Copia(pun, 30 * (p - 1), 30 * fila, 30, 30, px + 3, py + 3);
  };
  auto puntito = [&](int p, int px, int py, int fila) {
    if (p > 0) mesa.Copia(chicos, 16 * (p - 1), 17 * fila, 16, 16, px + 2, py + 2);
  };
  const int mano[7][2] = {{6, 6}, {6, 3}, {5, 0}, {4, 2}, {3, 3}, {1, 0}, {2, 1}};
  for (int s = 0; s < 7; ++s) {
    int px = 166 + 44 * s, py = 323;
    Enmascara(mesa, dib, {44 * s, 0, 44, 77}, 44 * s, 80, px, py);
    punto(mano[s][0], px + 4, py + 4, 1);
    // The second half sits 37 pixels below the first; lying pieces use the same step sideways.
    punto(mano[s][1], px + 4, py + 41, 1);
  }
  // Línea de juego: un doble de pie, tumbadas a ambos lados.
  Enmascara(mesa, dib, {352, 0, 40, 77}, 352, 80, 300, 150);
  punto(5, 304, 150, 1), punto(5, 304, 187, 1);
  Enmascara(mesa, dib, {474, 0, 77, 40}, 474, 80, 340, 168);
  // Lying pieces take fila 0 and upright ones fila 1. The halves are ordered so that equal numbers
  // touch along the line: 4-5, 5-5, 5-2, 2-6.
  punto(5, 344, 168, 0), punto(2, 381, 168, 0);
  Enmascara(mesa, dib, {395, 0, 77, 40}, 395, 80, 223, 168);
  punto(4, 223, 168, 0), punto(5, 260, 168, 0);
  Enmascara(mesa, dib, {310, 0, 40, 77}, 310, 80, 417, 130);
  punto(2, 417, 130, 1), punto(6, 417, 167, 1);
  // Dorsos de los otros tres jugadores.
  for (int s = 0; s < 7; ++s) {
    Enmascara(mesa, dib, {395, 41, 17, 38}, 476, 41, 23, 60 + 39 * s);
    Enmascara(mesa, dib, {414, 41, 36, 17}, 495, 41, 185 + 39 * s, 23);
  }
  // Mano visible del jugador 3 con caras pequeñas.
  for (int s = 0; s < 7; ++s) {
    int px = 598, py = 60 + 39 * s + 8;
    mesa.Copia(chicos, 97, 0, 42, 21, px, py);
    // The remainders just spread values over 0 to 6: s = 3 gives 3 and 2.
    puntito(s % 7, px + 1, py, 0);
    puntito((s * 3) % 7, px + 22, py, 0);
  }
  for (int k = 0; k < 6; ++k)
    Enmascara(mesa, vario, {ix[k], 0, iw[k], ih[k]}, ix[k], 51, 70 + 55 * k, 240);
  mesa.Copia(vario, 0, 102, 50, 75, 580, 324);
  mesa.Copia(vario, 197, 146, 83, 24, 480, 340);
  Llave(mesa, im.at("Ima_FlechaIzq"), 272, 250);
  Llave(mesa, im.at("Ima_FlechaDer"), 336, 250);
  Llave(mesa, im.at("Ima_ManoPensar4"), 166 + 44 * 2 + 4, 323 + 45);
  Llave(mesa, im.at("Ima_Paso"), 5, 20);
  Llave(mesa, im.at("Ima_Ganoyo"), 45, 20);
  Llave(mesa, im.at("Ima_IndiTuto"), 85, 20);
  Llave(mesa, im.at("Ima_ManoPensar1"), 1, 100);
  Llave(mesa, im.at("Ima_ManoPensar2"), 224, 0);
  Guarda(carpeta + "/mesa.png", mesa);
}

void HazMuestrasSonido(const std::string& carpeta, const std::map<int, std::vector<std::uint8_t>>& wavs) {
  const int W = 900, F = 40, E = 96;
  // Each sound takes a band of 144 rows: 40 of waveform, 96 of spectrum and 8 of gap.
  Imagen im(W, static_cast<int>(wavs.size()) * (F + E + 8) + 8, Col(20, 20, 24));
  int y0 = 4;
  for (auto& [n, w] : wavs) {
    // Reads the little-endian sample rate from the WAV header, using three of its four bytes,
    // enough below 2^24. The loop below expects a 44-byte header followed by 8-bit samples with
    // silence at 128.
    std::uint32_t frec = static_cast<std::uint32_t>(w[24] | w[25] << 8 | w[26] << 16);
    std::vector<double> x;
    for (std::size_t i = 44; i < w.size(); ++i) x.push_back((w[i] - 128) / 128.0);
    // Escala común de 5 s por el ancho, para comparar duraciones.
    double por_px = 5.0 * frec / W;
    for (int px = 0; px < W; ++px) {
      auto a = static_cast<std::size_t>(px * por_px), b = static_cast<std::size_t>((px + 1) * por_px);
      // Past the end of the sound the columns stay blank; beyond 5 seconds it is cut off by the
      // width.
      if (a >= x.size()) break;
      double lo = 0, hi = 0;
      // Starting both extremes at 0 makes every column touch the centre line, so silence shows as
      // a thin line at row 20.
      for (std::size_t i = a; i < b && i < x.size(); ++i) lo = std::min(lo, x[i]), hi = std::max(hi, x[i]);
      for (int yy = static_cast<int>(F / 2 - hi * F / 2); yy <= static_cast<int>(F / 2 - lo * F / 2); ++yy)
        im.Pon(px, y0 + yy, 120, 220, 140);
      // Espectro de 0 a 5,5 kHz con una DFT de 512 muestras.
      const int N = 512;
      std::size_t c = (a + b) / 2;
      for (int k = 0; k < E; ++k) {
        double hz = 5500.0 * k / E, re = 0, im_ = 0;
        // Every other sample is used to halve the work, which also halves the effective rate: frec
        // must be at least 22000 for the 5500 Hz top to stay below the folding limit.
        for (int i = 0; i < N; i += 2) {
          long j = static_cast<long>(c) + i - N / 2;
          if (j < 0 || j >= static_cast<long>(x.size())) continue;
          // The Hann weight fades the block towards its ends, so that cutting it out does not
          // smear the spectrum.
          double v = x[static_cast<std::size_t>(j)] * (0.5 - 0.5 * std::cos(2 * 3.14159265 * i / N));
          re += v * std::cos(2 * 3.14159265 * hz * j / frec);
          im_ += v * std::sin(2 * 3.14159265 * hz * j / frec);
        }
        // The tiny addend keeps the logarithm finite in silence.
        double db = 20 * std::log10(std::hypot(re, im_) + 1e-9) + 10;
        // Maps -50..10 dB to 0..255, clamping the rest: -20 dB gives 127.
        int g = static_cast<int>(Limita(static_cast<float>((db + 50) / 60)) * 255);
        // Low frequencies go at the bottom. Colour runs from blue at g = 0 to (255, 254, 128) at
        // full level.
        im.Pon(px, y0 + F + E - 1 - k, g, g / 2 + g * g / 510, 255 - g / 2);
      }
    }
    y0 += F + E + 8;
    (void)n;
  }
  std::vector<std::uint8_t> d = CodificaPng(im, false);
  std::ofstream f(carpeta + "/sonidos.png", std::ios::binary);
  f.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
}
