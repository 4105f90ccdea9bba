// Motor sin pantalla: el guion como entrada y un reloj virtual que salta
// al suceso siguiente; la misma entrada da siempre la misma partida.
#include "plataforma/sin_pantalla.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/eventos.h"
#include "plataforma/guion.h"
#include "plataforma/voz.h"

namespace plataforma_interno {

namespace {

struct EstadoGuion {
  std::vector<Orden> guion;
  std::size_t siguiente = 0;
  long long tiempoSiguiente = 0;
  int etapaFin = 0;  // 1: entregado el fin del guion; 2: terminando
  long long tiempoFin = 0;
  std::size_t comparadas = 0;  // frases dichas que ya ha mirado «dicho»
};

EstadoGuion& G() {
  static EstadoGuion* g = new EstadoGuion;
  return *g;
}

void Ejecuta(const Orden& o) {
  Estado& e = E();
  auto llevaRaton = [&] {
    if (e.rx != o.x || e.ry != o.y) RatonMueve(o.x, o.y);
  };
  switch (o.tipo) {
    case Orden::Mueve: RatonMueve(o.x, o.y); break;
    case Orden::Pulsa: llevaRaton(); RatonPulsa(o.x, o.y, o.boton); break;
    case Orden::Suelta: llevaRaton(); RatonSuelta(o.x, o.y, o.boton); break;
    case Orden::Clic:
      llevaRaton();
      RatonPulsa(o.x, o.y, o.boton);
      RatonSuelta(o.x, o.y, o.boton);
      break;
    case Orden::DobleClic:
      llevaRaton();
      for (int i = 0; i < 2; ++i) {
        RatonPulsa(o.x, o.y, 1);
        RatonSuelta(o.x, o.y, 1);
      }
      break;
    case Orden::Tecla:
      for (char32_t c : o.teclas) Tecla(static_cast<int>(c));
      break;
    case Orden::Especial: TeclaEspecial(o.codigo); break;
    case Orden::Rueda: RatonRueda(o.codigo); break;
    case Orden::Captura: {
      Superficie s;
      ComponePantalla(s, true);
      if (!s.GuardaPng(o.fichero))
        std::fprintf(stderr, "No se puede escribir la captura %s\n", o.fichero.c_str());
      break;
    }
    case Orden::Vuelca:
      if (AlVolcarEstado) {
        auto f = AlVolcarEstado;
        f(o.fichero);
      }
      break;
    case Orden::Dicho: {
      // Cada «dicho» mira la frase siguiente a las ya comparadas.
      const std::vector<std::string>& f = FrasesDichas();
      std::size_t& n = G().comparadas;
      if (n < f.size() && f[n] == o.fichero) {
        ++n;
        break;
      }
      std::fprintf(stderr, "Guion, línea %d: se esperaba oír «%s» y %s\n", o.linea,
                   o.fichero.c_str(),
                   n < f.size() ? ("se dijo «" + f[n] + "»").c_str() : "no se dijo nada más");
      TerminaProceso(3);
    }
    case Orden::Dichos: {
      std::FILE* s = std::fopen(o.fichero.c_str(), "wb");
      if (!s) {
        std::fprintf(stderr, "No se puede escribir %s\n", o.fichero.c_str());
        break;
      }
      for (const std::string& frase : FrasesDichas()) std::fprintf(s, "%s\n", frase.c_str());
      std::fclose(s);
      break;
    }
    case Orden::Cierra: CierraSistema(); break;
    case Orden::Restaura: RestauraVentanas(); break;
    case Orden::Fin:
      G().etapaFin = 1;
      G().tiempoFin = e.virtualMs;
      CierraSistema();
      break;
    case Orden::Espera: break;
  }
}

bool OrdenPendiente() {
  const EstadoGuion& g = G();
  return g.siguiente < g.guion.size() && g.tiempoSiguiente <= E().virtualMs;
}

// Llegado el fin del guion, el proveedor puede alargarlo con otro trozo; un
// trozo de solo esperas es una pausa, y al cumplirse se pide el siguiente.
void AlargaGuion() {
  EstadoGuion& g = G();
  while (AlAcabarseGuion && g.siguiente + 1 == g.guion.size() &&
         g.guion[g.siguiente].tipo == Orden::Fin && g.tiempoSiguiente <= E().virtualMs) {
    auto f = AlAcabarseGuion;
    const std::string trozo = f();
    if (trozo.empty()) return;
    std::vector<Orden> ordenes;
    if (auto error = LeeGuion(trozo, "(generado)", ordenes)) {
      std::fprintf(stderr, "%s\n", error->c_str());
      TerminaProceso(2);
    }
    const long long fin = g.tiempoSiguiente;
    g.guion = std::move(ordenes);
    g.siguiente = 0;
    g.tiempoSiguiente = fin + g.guion[0].ms;
  }
}

// El guion acabado y el programa aún esperando: termina.
void TerminaTrasGuion() {
  EstadoGuion& g = G();
  if (g.etapaFin >= 2) TerminaProceso(0);
  g.etapaFin = 2;
  Llama(AlCerrarPrograma);
  TerminaProceso(0);
}

bool Atiende() {
  Estado& e = E();
  EstadoGuion& g = G();
  bool algo = false;
  // Cuando se cierra una modal, su MuestraModal debe volver antes de que se
  // entregue lo siguiente, como en una cola de verdad.
  unsigned long cierres = e.cierresModales;
  while (OrdenPendiente() && cierres == e.cierresModales) {
    AlargaGuion();
    if (!OrdenPendiente()) break;
    // La espera de la orden siguiente cuenta desde que se entrega esta.
    const Orden o = g.guion[g.siguiente++];
    if (g.siguiente < g.guion.size())
      g.tiempoSiguiente = e.virtualMs + g.guion[g.siguiente].ms;
    algo = true;
    Ejecuta(o);
  }
  if (cierres != e.cierresModales) return true;
  if (VenceTemporizadores()) algo = true;
  if (g.etapaFin == 1 && e.virtualMs - g.tiempoFin > 10000) TerminaTrasGuion();
  return algo;
}

class MotorSinPantalla : public Motor {
 public:
  ~MotorSinPantalla() override {
    EstadoGuion& g = G();
    g.guion.clear();
    g.siguiente = 0;
    g.etapaFin = 0;
  }
  long long AhoraMs() override { return E().virtualMs; }
  bool SinPantalla() const override { return true; }
  void Procesa() override {
    // Un bucle que solo procesa también hace avanzar el reloj virtual.
    if (!Atiende()) {
      ++E().virtualMs;
      Atiende();
    }
  }
  // Avanza el reloj virtual hasta lo próximo (orden, temporizador o ms_max).
  void Espera(int ms_max) override {
    Estado& e = E();
    EstadoGuion& g = G();
    if (Atiende()) return;
    if (g.etapaFin >= 1) TerminaTrasGuion();
    long long limite = e.virtualMs + std::max(0, ms_max);
    long long prox = limite;
    if (g.siguiente < g.guion.size()) prox = std::min(prox, g.tiempoSiguiente);
    long long t = ProximoVencimiento();
    if (t >= 0) prox = std::min(prox, t);
    e.virtualMs = std::max(e.virtualMs, prox);
    Atiende();
  }
  void Duerme(int ms) override { E().virtualMs += std::max(0, ms); }
};

}  // namespace

std::optional<std::string> ArrancaGuion(std::string_view texto, const std::string& nombre,
                                        int ancho, int alto, double escala) {
  TerminaPlataforma();
  std::vector<Orden> ordenes;
  if (auto error = LeeGuion(texto, nombre, ordenes)) return error;
  Estado& e = E();
  EstadoGuion& g = G();
  g.guion = std::move(ordenes);
  g.siguiente = 0;
  g.comparadas = 0;
  g.tiempoSiguiente = g.guion.empty() ? 0 : g.guion[0].ms;
  e.motor = std::make_unique<MotorSinPantalla>();
  e.modoPruebas = true;
  e.iniciada = true;
  e.ancho = std::max(1, ancho);
  e.alto = std::max(1, alto);
  PonEscalaDibujo(FraccionDe(escala));
  const char* voz = std::getenv("ZELORINA_VOZ");
  PonVoz(voz && std::string_view(voz) == "ninguna" ? nullptr : CreaVozGrabada());
  return std::nullopt;
}

}  // namespace plataforma_interno

std::optional<std::string> IniciaGuion(std::string_view guion, int ancho, int alto,
                                       double escala) {
  return plataforma_interno::ArrancaGuion(guion, "(en memoria)", ancho, alto, escala);
}
