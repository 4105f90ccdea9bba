// Arranque y esperas de la plataforma: elige el motor (escritorio o sin
// pantalla, según ZELORINA_GUION) y le pasa las esperas del juego.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "plataforma/escritorio.h"
#include "plataforma/eventos.h"
#include "plataforma/sin_pantalla.h"
#include "plataforma/sonido.h"

using namespace plataforma_interno;

std::function<void(const std::string&)> AlVolcarEstado;
std::function<void()> AlCerrarPrograma;

void IniciaPlataforma(ModoPantalla modo) {
  Estado& e = E();
  if (e.iniciada) return;
  int ancho = 800, alto = 600;
  if (const char* p = std::getenv("ZELORINA_PANTALLA")) {
    int a = 0, b = 0;
    if (std::sscanf(p, "%dx%d", &a, &b) == 2 && a >= 160 && b >= 120 && a <= 16384 && b <= 16384)
      ancho = a, alto = b;
  }
  const char* g = std::getenv("ZELORINA_GUION");
  if (g && *g) {
    std::ifstream f(g, std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "No se puede leer el guion %s\n", g);
      std::exit(2);
    }
    std::stringstream ss;
    ss << f.rdbuf();
    if (auto error = ArrancaGuion(ss.str(), g, ancho, alto)) {
      std::fprintf(stderr, "%s\n", error->c_str());
      std::exit(2);
    }
    E().modoPruebas = false;
    return;
  }
  e.sinPantalla = false;
  e.modoPruebas = false;
  e.iniciada = true;
  e.inicio = std::chrono::steady_clock::now();
  e.ventanasPropias = modo == ModoPantalla::VentanasPropias;
  IniciaEscritorio();
}

void TerminaPlataforma() {
  CierraSonido();
  TerminaEscritorio();
  TerminaSinPantalla();
  Estado& e = E();
  e.iniciada = false;
  e.sinPantalla = false;
  e.modoPruebas = false;
  e.virtualMs = 0;
  e.rx = e.ry = -1;
  e.capturado = false;
  e.capVentana = nullptr;
  e.capControl = nullptr;
  e.clicVentana = nullptr;
  e.clicControl = nullptr;
  e.clicMs = -1000000;
  e.tragaSoltar = 0;
  e.ventanasPropias = false;
  e.ventanaRaton = nullptr;
  e.modales.clear();
  e.estadoTemp.clear();
}

bool SinPantalla() { return E().sinPantalla; }
int AnchoPantalla() { return E().ancho; }
int AltoPantalla() { return E().alto; }
int PuntosPorPulgada() { return 96; }

double Reloj() { return AhoraMs() / 1000.0; }

void Duerme(int ms) {
  Estado& e = E();
  if (ms < 0) ms = 0;
  if (e.sinPantalla || !e.iniciada) {
    e.virtualMs += ms;
    return;
  }
  DuermeEscritorio(ms);
}

void ProcesaEventos() {
  Estado& e = E();
  if (!e.iniciada) return;
  if (e.sinPantalla) {
    // Un bucle que solo procesa también hace avanzar el reloj virtual.
    if (!AtiendeSinPantalla()) {
      ++e.virtualMs;
      AtiendeSinPantalla();
    }
    return;
  }
  AtiendeEscritorio();
  Presenta(false);
}

void EsperaEventos(int ms_max) {
  Estado& e = E();
  if (!e.iniciada) return;
  if (e.sinPantalla)
    EsperaSinPantalla(ms_max);
  else
    EsperaEscritorio(ms_max);
}

void Refresca() {
  if (!E().sinPantalla) Presenta(false);
}

std::uint64_t SemillaAzar() {
  if (const char* s = std::getenv("ZELORINA_SEMILLA")) {
    char* fin = nullptr;
    unsigned long long v = std::strtoull(s, &fin, 10);
    if (fin && fin != s && *fin == 0) return v;
  }
  return static_cast<std::uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count() ^
      std::chrono::steady_clock::now().time_since_epoch().count());
}
