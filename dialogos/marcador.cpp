#include "dialogos/marcador.h"

#include <cstdio>
#include <memory>

#include "base/utf8.h"
#include "core/estado.h"
#include "core/final.h"
#include "core/presentacion.h"
#include "dialogos/cursor.h"
#include "dialogos/marco.h"
#include "dialogos/sonido.h"
#include "dialogos/ventana_historico.h"
#include "plataforma/plataforma.h"

namespace {

const Color Gris = ColorRGB(192, 192, 192);
const Color Blanco = ColorRGB(255, 255, 255);
const Color Azul = ColorRGB(0, 0, 255);
const Fuente LetraHoja{"Arial", 9.75, false, true};

// Pads on the left to at least three places: 7 gets two blanks in front, while 1234 keeps its four
// digits.
std::string Tres(long n) {
  char b[24];
  std::snprintf(b, sizeof b, "%3ld", n);
  return b;
}

// Número de mano con el hueco del signo y un blanco más por debajo de 10.
std::string NumeroMano(int n) {
  std::string s = TextoNumero(n);
  if (n < 10) s = " " + s;
  return s;
}

// Relleno hasta 11 letras, no bytes: "Bartolomé" lleva una de dos.
std::string Rellena11(const std::string& nombre) {
  const std::size_t letras = CuentaCaracteres(nombre);
  std::string s = nombre;
  if (letras < 11) s.append(11 - letras, ' ');
  return s;
}

class Marcador : public Ventana {
 public:
  Marcador();

  CajaDibujo Pic_Puntos{*this};
  CajaDibujo Pic_BotHistorico{*this};
  CajaDibujo Pic_BotSalir{*this};

 private:
  void AlargaHoja();
  void Escribe(const HojaMarcador& h);
  bool enHistorico_ = false;
};

Marcador* abierto = nullptr;

Marcador::Marcador() {
  Nombre = "MARCADOR";
  const int W = 332, H = 461;
  Mueve(0, 0, W, H);
  Centra();
  Imagen.PonColorFondo(Gris);
  Imagen.Limpia();
  DibujaMarcoRealzado(Imagen, W, H);

  Pic_Puntos.Nombre = "Pic_Puntos";
  Pic_Puntos.Mueve(20, 10, 290, 385);
  AlargaHoja();
  Escribe(CalculaMarcador());

  Pic_BotHistorico.Nombre = "Pic_BotHistorico";
  Pic_BotHistorico.Mueve(19, 401, 50, 50);
  Pic_BotHistorico.Imagen.PonColorFondo(Gris);
  CargaImagen(Pic_BotHistorico.Imagen, "Pic_BotHistorico");
  Pic_BotSalir.Nombre = "Pic_BotSalir";
  Pic_BotSalir.Mueve(260, 405, 50, 50);
  PintaPuertaSalir(Pic_BotSalir);
  PonCursor(Pic_BotHistorico, "ManoIndice");
  PonCursor(Pic_BotSalir, "ManoIndice");
  Pres->PunteroBajoDialogo(PunteroMesa::Flecha);

  Pic_BotHistorico.AlPulsar = [this](int, int, int) {
    // El sonido atiende eventos: una segunda pulsación no abre otro.
    if (enHistorico_) return;
    enHistorico_ = true;
    Pres->PunteroBajoDialogo(PunteroMesa::RelojArena);
    TocaSonido(9);
    MuestraHistorico();
    enHistorico_ = false;
  };
  Pic_BotSalir.AlPulsar = [this](int, int, int) {
    TocaSonido(5);
    Cierra();
  };
  AlTecla = [](int) { return true; };
  // Las teclas que escriben no hacen nada; sin ratón, F3 (la que lo abre en
  // la mesa) lo cierra y AvPág abre el histórico, como el archivador.
  AlTeclaEspecial = [this](int codigo) {
    if (codigo == TeclaFuncion(3)) Pic_BotSalir.AlPulsar(1, 0, 0);
    if (codigo == TeclaAvPag) Pic_BotHistorico.AlPulsar(1, 0, 0);
  };
}

// La hoja de 290×100 se estira hasta el pie de la caja: el borde de abajo al
// final y las filas cuadriculadas repetidas en medio.
void Marcador::AlargaHoja() {
  Superficie& s = Pic_Puntos.Imagen;
  Superficie hoja;
  hoja.PonColorFondo(Blanco);
  CargaImagen(hoja, "Pic_Puntos");
  s.PonColorFondo(Blanco);
  s.PonImagenFondo(hoja);
  s.Limpia();
  // The foot, rows 76 to 99, is copied down first because the first strip of the loop lands on row
  // 91 and would overwrite part of it. The strips reuse rows 76 to 90, which no copy touches, and
  // 18 of them fill rows 91 to 360, right up to the foot.
  s.Copia(0, 361, 290, 24, s, 0, 76);
  for (int y = 91; y <= 346; y += 15) s.Copia(0, y, 290, 15, s, 0, 76);
}

void Marcador::Escribe(const HojaMarcador& h) {
  Superficie& s = Pic_Puntos.Imagen;
  s.Texto(165 - Superficie::AnchoTexto(h.Objetivo, LetraHoja), 32, h.Objetivo, LetraHoja, Azul);
  if (h.ConRaya) s.Linea(140, h.YRaya, 275, h.YRaya, Azul);
  for (const TextoMarcador& t : h.Textos) s.Texto(t.X, t.Y, t.Texto, LetraHoja, Azul);
}

}  // namespace

HojaMarcador CalculaMarcador() {
  RegistroJuego& J = Juego;
  HojaMarcador h;
  h.Objetivo = std::to_string(J.PuntosPartida);
  J.TotalPareja1 = J.TotalPareja2 = 0;
  SumaTotales();

  const bool decenas = J.SistemaAnotacion != 2;
  // With NumMano at 25 the rows start at hand 6. The lowest start is 1, so entry 0 of
  // HistorialManos is not read here.
  const int primera = J.NumMano > 20 ? J.NumMano - 19 : 1;
  // Without PartidaPendiente the range reaches one hand past NumMano. An empty HistorialManos
  // brings the limit down to -1 and the loop does not run.
  int ultima = J.PartidaPendiente ? J.NumMano : J.NumMano + 1;
  // Un fichero de ajustes puede traer un NumMano mayor que las manos guardadas.
  ultima = std::min<int>(ultima, static_cast<int>(J.HistorialManos.size()) - 1);
  int y = 61;
  for (int m = primera; m <= ultima; ++m) {
    const RegistroMano& r = J.HistorialManos[static_cast<std::size_t>(m)];
    // La mano en juego y la repetida tras un empate no dejan fila.
    if (r.PuntosP1 == 0 && r.DecenasP1 == 0 && r.PuntosP2 == 0 && r.DecenasP2 == 0) continue;
    // y moves on after the skip, so a skipped hand leaves no gap: the first row written is at 76
    // and the second at 91.
    y += 15;
    h.Textos.push_back({21, y, NumeroMano(m)});
    h.Textos.push_back({56, y, Rellena11(r.NombreSalidor)});
    if (r.PuntosP1 > 0) {
      // With tens shown, the points start 12 pixels further left to make room for them. A pair
      // without points keeps its columns blank.
      h.Textos.push_back({decenas ? 146 : 158, y, Tres(r.PuntosP1)});
      if (decenas) h.Textos.push_back({173, y, " -" + Tres(r.DecenasP1)});
    }
    if (r.PuntosP2 > 0) {
      h.Textos.push_back({decenas ? 223 : 235, y, Tres(r.PuntosP2)});
      if (decenas) h.Textos.push_back({250, y, " -" + Tres(r.DecenasP2)});
    }
  }
  // After a single row at 76 the line falls at 90 and the totals at 92. If both totals are zero,
  // neither is written.
  if (J.TotalPareja1 != 0 || J.TotalPareja2 != 0) {
    y += 14;
    h.ConRaya = true;
    h.YRaya = y;
    y += 2;
    h.Textos.push_back({decenas ? 169 : 158, y, Tres(J.TotalPareja1)});
    h.Textos.push_back({decenas ? 250 : 235, y, Tres(J.TotalPareja2)});
  }
  return h;
}

void MuestraMarcador() {
  auto m = std::make_unique<Marcador>();
  abierto = m.get();
  // También si la espera sale por una excepción: la ventana muere con ella.
  struct Olvida {
    Marcador* m;
    ~Olvida() {
      if (abierto == m) abierto = nullptr;
    }
  } olvida{m.get()};
  m->MuestraModal();
  Pres->PunteroTrasDialogo();
}

Ventana* VentanaMarcador() { return abierto; }
