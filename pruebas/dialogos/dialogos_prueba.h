// Utilidades de las pruebas de los diálogos: la plataforma sin pantalla con
// un guion, acciones que corren dentro de la espera modal siguiente y
// capturas en build/capturas para mirarlas.
#pragma once

#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "core/presentacion.h"
#include "mesa/presentacion_mesa.h"
#include "plataforma/plataforma.h"
#include "recursos/recursos.h"

namespace pd {

inline std::list<std::unique_ptr<Temporizador>>& Pendientes() {
  static std::list<std::unique_ptr<Temporizador>> t;
  return t;
}

// Plataforma recién arrancada con el guion (por omisión, una espera larga)
// y la presentación de la mesa, para que Pausa duerma en el reloj virtual.
inline void Arranca(const std::string& guion = "espera 100000000\n") {
  Pendientes().clear();
  IniciaGuion(guion, 800, 600);
  Pres = &LaPresentacionMesa();
}

// La acción corre una vez, a los 20 ms de reloj, dentro de la espera que
// haya entonces (la de la ventana modal que se abre después).
inline void Luego(std::function<void()> accion) {
  auto t = std::make_unique<Temporizador>();
  Temporizador* p = t.get();
  p->Intervalo = 20;
  p->Activo = true;
  p->AlVencer = [p, accion] {
    p->Activo = false;
    accion();
  };
  Pendientes().push_back(std::move(t));
}

inline Control* Busca(Ventana& v, const std::string& nombre) {
  for (Control* c : v.Controles())
    if (c->Nombre == nombre) return c;
  return nullptr;
}

inline void Captura(const std::string& nombre) {
  Superficie pantalla;
  ComponePantalla(pantalla, false);
  std::filesystem::create_directories(ZEL_BINARIOS "/capturas");
  pantalla.GuardaPng(ZEL_BINARIOS "/capturas/" + nombre);
}

inline bool SonoUltimo(int n) {
  const Recurso* r = BuscaRecurso("ZEP_SOUND", std::to_string(n));
  return r && UltimoSonido() == r->Datos;
}

}  // namespace pd
