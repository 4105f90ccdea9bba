// Muestra del motor de escritorio: una mesa a pantalla completa con dibujos,
// textos y controles, un temporizador de 1000 ms y, encima, un diálogo
// modal. Escape cierra lo que esté delante.
//
//   ZELORINA_DEMO=espera     solo espera (sin diálogo), para medir la CPU
//   ZELORINA_DEMO=espera-dibujando   igual, con una etiqueta que cambia cada s
//   ZELORINA_DEMO=ayuda      abre el visor de ayuda (fichero ZELORINA_DEMO_AYUDA)
//   ZELORINA_DEMO_SEGUNDOS   cuánto dura (por omisión, hasta Escape)
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "plataforma/plataforma.h"

namespace {

double SegundosCpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
         u.ru_stime.tv_usec / 1e6;
}

long MemoriaMaximaKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void PintaMesa(Superficie& s) {
  for (int y = 0; y < s.Alto(); ++y)
    for (int x = 0; x < s.Ancho(); ++x) {
      int v = ((x / 40 + y / 40) % 2) ? 30 : 0;
      s.PonPixel(x, y, ColorRGB(150 + v + (x * 40) / std::max(1, s.Ancho()), 120 + v,
                                125 + (y * 60) / std::max(1, s.Alto())));
    }
  Fuente negrita{"Arial", 9, true, false};
  Fuente titulo{"MS Sans Serif", 12, true, false};
  Fuente fija{"Courier New", 8.25, false, false};
  Fuente cursiva{"Arial", 14, false, true};
  s.Texto(20, 20, "ZELORINA 3.1 — dominó por parejas", titulo, ColorRGB(0, 0, 128));
  s.Texto(20, 45, "Arial negrita 9: Niña, ñandú, ¿Desea abandonar?", negrita, 0);
  s.Texto(20, 65, "Courier New 8,25: 1. 6-6  2. 6-3  3. paso", fija, 0);
  s.Texto(20, 85, "Arial cursiva 14 con fondo opaco", cursiva, 0xFFFFFF, true, ColorRGB(0, 0, 128));
  for (int g = 1; g <= 5; ++g) s.Linea(20, 120 + g * 12, 220, 120 + g * 12 + 20, 0, g);
  s.Caja(260, 130, 80, 50, ColorRGB(192, 64, 0));
  s.Rectangulo(360, 130, 80, 50, ColorRGB(0, 0, 192), 3);
  s.Invierte(260, 150, 180, 10);
  // Copia enmascarada de un rombo: las esquinas quedan como estaban.
  Superficie mascara(40, 40, 0xFFFFFF), cara(40, 40, 0);
  mascara.Limpia();
  cara.Limpia();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (std::abs(x - 20) + std::abs(y - 20) < 19) {
        mascara.PonPixel(x, y, 0);
        cara.PonPixel(x, y, ColorRGB(255, 255, 255 - x * 4));
      }
  s.Copia(470, 135, 40, 40, mascara, 0, 0, Rop::SRCAND);
  s.Copia(470, 135, 40, 40, cara, 0, 0, Rop::SRCINVERT);
}

}  // namespace

int main() {
  IniciaPlataforma();
  std::string modo = std::getenv("ZELORINA_DEMO") ? std::getenv("ZELORINA_DEMO") : "";
  double segundos = std::getenv("ZELORINA_DEMO_SEGUNDOS")
                        ? std::atof(std::getenv("ZELORINA_DEMO_SEGUNDOS"))
                        : 1e9;
  bool fin = false;
  Ventana mesa;
  mesa.Nombre = "Mesa";
  mesa.Mueve(0, 0, AnchoPantalla(), AltoPantalla());
  PintaMesa(mesa.Imagen);
  mesa.Imagen.PonImagenFondo(mesa.Imagen);
  mesa.AlCerrarSistema = [&] { fin = true; };
  mesa.AlTecla = [&](int c) {
    if (c == 27) fin = true;
    return true;
  };

  CajaDibujo boton(mesa);
  boton.Mueve(20, 220, 50, 50);
  boton.Imagen.PonColorFondo(ColorRGB(192, 192, 192));
  boton.Imagen.Limpia();
  boton.Imagen.Texto(8, 16, "Pulsa", Fuente{}, 0);
  boton.Borde = true;
  boton.Cursor = Puntero::DeRecurso("ManoIndice");
  Etiqueta reloj(mesa);
  reloj.Mueve(90, 220, 200, 20);
  reloj.ColorFondo = ColorRGB(255, 255, 192);
  reloj.Borde = true;
  Lista lista(mesa);
  lista.Mueve(90, 250, 165, 72);
  lista.ColorTexto = ColorRGB(0, 0, 192);
  for (int i = 1; i <= 8; ++i) lista.AgregaLinea(std::to_string(i) + ". Jugador " + std::to_string(i % 4 + 1));
  lista.Selecciona(2);
  CajaTexto nombre(mesa);
  nombre.Mueve(280, 250, 120, 20);
  nombre.Texto = "Jugador 4";
  nombre.PosicionCursor = 9;
  nombre.LongitudMaxima = 9;
  mesa.Foco = &nombre;
  mesa.AlTecla = [&](int c) {
    if (c == 27) {
      fin = true;
      return true;
    }
    return false;
  };

  int pulsaciones = 0;
  boton.AlClic = [&] { reloj.Texto = "Pulsado " + std::to_string(++pulsaciones) + " veces"; };
  Temporizador tim;
  tim.Intervalo = 1000;
  tim.Activo = true;
  int ticks = 0;
  // En "espera" el temporizador vence sin cambiar nada, como el de las
  // pistas de la mesa cuando no hay pista; en "espera-dibujando" cambia la
  // etiqueta cada segundo.
  tim.AlVencer = [&] {
    ++ticks;
    if (modo != "espera") reloj.Texto = "Segundos: " + std::to_string(ticks);
  };
  mesa.Muestra();
  Refresca();

  if (modo == "ayuda") {
    const char* f = std::getenv("ZELORINA_DEMO_AYUDA");
    AbreAyuda(f ? f : "ZELOR31.HLP", 15, 0);
    return 0;
  }

  std::unique_ptr<Ventana> dialogo;
  if (modo.empty()) {
    dialogo = std::make_unique<Ventana>();
    Ventana& d = *dialogo;
    d.Mueve(0, 0, 400, 141);
    d.Centra();
    d.Imagen.Limpia();
    d.Imagen.Linea(1, 1, 398, 1, 0xFFFFFF, 2);
    d.Imagen.Linea(1, 1, 1, 139, 0xFFFFFF, 2);
    d.Imagen.Linea(398, 139, 398, 1, ColorRGB(128, 128, 128), 2);
    d.Imagen.Linea(398, 139, 1, 139, ColorRGB(128, 128, 128), 2);
    d.Imagen.Texto(20, 15, "Salir del programa", Fuente{"MS Sans Serif", 12, true, false},
                   ColorRGB(0, 0, 128));
    d.Imagen.Texto(20, 50, "¿Desea abandonar la partida que está jugando?",
                   Fuente{"MS Sans Serif", 9.75, false, false}, 0);
    d.AlTecla = [&](int) {
      d.Cierra();
      return true;
    };
    d.Cursor = Puntero::Estandar(TipoPuntero::Flecha);
    d.MuestraModal();
  }

  // Se deja asentar el arranque (la primera exposición de la ventana) para
  // medir solo la espera.
  if (modo != "") {
    double t = Reloj();
    while (Reloj() - t < 1.0) EsperaEventos(250);
  }
  double cpu0 = SegundosCpu(), t0 = Reloj();
  while (!fin && Reloj() - t0 < segundos) EsperaEventos(250);
  double cpu = SegundosCpu() - cpu0, t = Reloj() - t0;
  std::printf("espera_s=%.2f cpu_s=%.3f memoria_max_kb=%ld lienzo=%dx%d ticks=%d\n", t, cpu,
              MemoriaMaximaKb(), AnchoPantalla(), AltoPantalla(), ticks);
  TerminaPlataforma();
  return 0;
}
