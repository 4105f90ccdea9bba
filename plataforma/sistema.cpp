// Arranque y esperas de la plataforma: elige el motor (el guion sin pantalla
// con ZELORINA_GUION; si no, el lienzo o las ventanas propias del
// escritorio) y le pasa las esperas del juego.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "plataforma/escala.h"
#include "plataforma/escritorio.h"
#include "plataforma/eventos.h"
#include "plataforma/sin_pantalla.h"
#include "plataforma/sonido.h"
#include "plataforma/voz.h"

using namespace plataforma_interno;

std::function<void(const std::string&)> AlVolcarEstado;
std::function<void()> AlCerrarPrograma;
std::function<std::string()> AlAcabarseGuion;

namespace {

// Una señal de terminar (SIGTERM, SIGHUP, SIGINT) sólo se apunta: el
// programa la atiende en su próxima espera como si el sistema cerrara la
// ventana, y así graba como al salir.
volatile std::sig_atomic_t SenalDeCierre = 0;

void ApuntaSenal(int) { SenalDeCierre = 1; }

void InstalaSenales() {
  struct sigaction a {};
  a.sa_handler = ApuntaSenal;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &a, nullptr);
}

void AtiendeSenal() {
  if (!SenalDeCierre) return;
  SenalDeCierre = 0;
  CierraSistema();
}

// Un número decimal sin signo ni nada más, que quepa en v.
bool LeeNatural(const char* t, const char*& fin, unsigned long long& v) {
  if (*t < '0' || *t > '9') return false;
  char* f = nullptr;
  errno = 0;
  v = std::strtoull(t, &f, 10);
  fin = f;
  return errno == 0;
}

[[noreturn]] void VariableNoValida(const char* nombre, const char* valor, const char* esperado) {
  std::fprintf(stderr, "La variable %s no es válida: «%s». %s\n", nombre, valor, esperado);
  std::exit(2);
}

// El lienzo pedido en ZELORINA_PANTALLA: ANCHOxALTO dentro de los límites, o
// el programa se detiene diciéndolo. Sin la variable, 0 x 0.
void TamanoPedido(int& ancho, int& alto) {
  ancho = alto = 0;
  const char* v = std::getenv("ZELORINA_PANTALLA");
  if (!v || !*v) return;
  const char* esperado =
      "Se espera ANCHOxALTO, de 640x480 a 7680x4320 (por ejemplo, 800x600).";
  unsigned long long a = 0, b = 0;
  const char* fin = nullptr;
  if (!LeeNatural(v, fin, a) || *fin != 'x' || !LeeNatural(fin + 1, fin, b) || *fin != '\0' ||
      a < 640 || a > 7680 || b < 480 || b > 4320)
    VariableNoValida("ZELORINA_PANTALLA", v, esperado);
  ancho = static_cast<int>(a);
  alto = static_cast<int>(b);
}

// La semilla de ZELORINA_SEMILLA, si está; si no es un número, se dice.
bool SemillaPedida(std::uint64_t& semilla) {
  const char* v = std::getenv("ZELORINA_SEMILLA");
  if (!v || !*v) return false;
  unsigned long long s = 0;
  const char* fin = nullptr;
  if (!LeeNatural(v, fin, s) || *fin != '\0')
    VariableNoValida("ZELORINA_SEMILLA", v,
                     "Se espera un número entero de 0 a 18446744073709551615.");
  semilla = s;
  return true;
}

// La pantalla que simula el motor sin pantalla, de ZELORINA_MONITOR: el
// lienzo y la escala se eligen como en el escritorio. Sin la variable, 0 x 0.
void MonitorPedido(int& ancho, int& alto) {
  ancho = alto = 0;
  const char* v = std::getenv("ZELORINA_MONITOR");
  if (!v || !*v) return;
  unsigned long long a = 0, b = 0;
  const char* fin = nullptr;
  if (!LeeNatural(v, fin, a) || *fin != 'x' || !LeeNatural(fin + 1, fin, b) || *fin != '\0' ||
      a < 640 || a > 7680 || b < 480 || b > 4320)
    VariableNoValida("ZELORINA_MONITOR", v,
                     "Se espera ANCHOxALTO, de 640x480 a 7680x4320 (por ejemplo, 1920x1080).");
  ancho = static_cast<int>(a);
  alto = static_cast<int>(b);
}

// La escala impuesta con ZELORINA_ESCALA, si está, ha de valer.
void CompruebaEscala() {
  const char* v = std::getenv("ZELORINA_ESCALA");
  if (v && *v && LeeEscala(v) < 0)
    VariableNoValida("ZELORINA_ESCALA", v, "Se espera un número de 1 a 8 (por ejemplo, 2 o 1.5).");
}

}  // namespace

namespace {
double escalaPreferida = 0;
}  // namespace

void PonEscalaPreferida(double escala) { escalaPreferida = escala >= 1 && escala <= 8 ? escala : 0; }
double EscalaPreferida() { return escalaPreferida; }

void IniciaPlataforma(ModoPantalla modo, std::function<double(int, int)> costeLienzo) {
  Estado& e = E();
  if (e.iniciada) return;
  int ancho = 0, alto = 0;
  TamanoPedido(ancho, alto);
  std::uint64_t semilla = 0;
  SemillaPedida(semilla);
  CompruebaEscala();
  int anchoMonitor = 0, altoMonitor = 0;
  MonitorPedido(anchoMonitor, altoMonitor);
  InstalaSenales();
  const char* g = std::getenv("ZELORINA_GUION");
  if (g && *g) {
    std::ifstream f(g, std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "No se puede leer el guion %s\n", g);
      std::exit(2);
    }
    std::stringstream ss;
    ss << f.rdbuf();
    // Sin pantalla, el lienzo pedido (o el de 800×600) a la escala pedida;
    // con una pantalla simulada, el lienzo y la escala que el escritorio
    // elegiría en ella.
    // Con la pantalla simulada, como el escritorio: también la escala que se
    // eligió en el juego; sin ella, solo la de la variable.
    const double forzada = anchoMonitor > 0 ? EscalaForzada()
                                            : std::max(0.0, LeeEscala(std::getenv("ZELORINA_ESCALA")));
    const bool propias = modo == ModoPantalla::VentanasPropias;
    double escala = propias ? EscalaVentanas(altoMonitor, forzada) : std::max(1.0, forzada);
    if (anchoMonitor > 0) {
      const Lienzo l = propias ? Lienzo{anchoMonitor / static_cast<int>(escala),
                                        altoMonitor / static_cast<int>(escala), escala}
                               : EligeLienzo(anchoMonitor, altoMonitor, forzada, ancho, alto,
                                             costeLienzo);
      ancho = l.Ancho;
      alto = l.Alto;
      escala = l.Escala;
    }
    if (auto error = ArrancaGuion(ss.str(), g, ancho ? ancho : 800, ancho ? alto : 600, escala)) {
      std::fprintf(stderr, "%s\n", error->c_str());
      std::exit(2);
    }
    E().modoPruebas = false;
    return;
  }
  e.modoPruebas = false;
  e.iniciada = true;
  e.inicio = std::chrono::steady_clock::now();
  e.costeLienzo = std::move(costeLienzo);
  e.motor = CreaMotorEscritorio(modo, ancho, alto);
  PonVoz(CreaVozSpeechd());
}

void TerminaPlataforma() {
  CierraSonido();
  PonVoz(nullptr);
  Estado& e = E();
  e.motor.reset();
  e.iniciada = false;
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
  e.ventanaRaton = nullptr;
  e.modales.clear();
  e.estadoTemp.clear();
  PonEscalaDibujo({});
}

bool SinPantalla() { return E().motor && E().motor->SinPantalla(); }
int AnchoPantalla() { return E().ancho; }
int AltoPantalla() { return E().alto; }
int PuntosPorPulgada() { return 96; }

double Reloj() { return AhoraMs() / 1000.0; }

void Duerme(int ms) {
  Estado& e = E();
  if (ms < 0) ms = 0;
  if (!e.iniciada || !e.motor) {
    e.virtualMs += ms;
    return;
  }
  e.motor->Duerme(ms);
}

void ProcesaEventos() {
  Estado& e = E();
  if (!e.iniciada || !e.motor) return;
  AtiendeSenal();
  e.motor->Procesa();
}

void EsperaEventos(int ms_max) {
  Estado& e = E();
  if (!e.iniciada || !e.motor) return;
  AtiendeSenal();
  e.motor->Espera(ms_max);
}

void Refresca() {
  if (Motor* m = E().motor.get()) m->Presenta(false);
}

namespace plataforma_interno {
bool MinimizaEscritorio(Ventana* v) { return v && E().motor && E().motor->Minimiza(*v); }
}  // namespace plataforma_interno

std::uint64_t SemillaAzar() {
  std::uint64_t semilla = 0;
  if (SemillaPedida(semilla)) return semilla;
  return static_cast<std::uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count() ^
      std::chrono::steady_clock::now().time_since_epoch().count());
}
