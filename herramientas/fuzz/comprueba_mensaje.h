// Mensajes de cliente de una mesa en red: lo que el lector acepta cumple
// los rangos del protocolo, y leerlo dos veces da lo mismo. Cualquier
// entrada, también un reparto revelado, se lee sin fallar.
#pragma once

#include <string>

#include "protocolo/compromiso.h"
#include "protocolo/mensajes.h"

inline std::string CompruebaMensaje(const std::string& entrada) {
  const protocolo::Lectura l = protocolo::LeeMensaje(entrada);
  protocolo::Reparto r;
  if (protocolo::LeeReparto(entrada, r) && protocolo::TextoReparto(r).size() != entrada.size())
    return "un reparto leído no se vuelve a escribir igual de largo";
  if (!l.ok) return l.error.empty() ? "rechazo sin motivo" : "";
  if (entrada.size() > protocolo::TopeMensaje) return "aceptado un mensaje demasiado largo";
  const protocolo::Mensaje& m = l.m;
  if (m.asiento < 0 || m.asiento > 4 || m.jugador < 0 || m.jugador > 4) return "asiento fuera de rango";
  if (m.a < 0 || m.a > 6 || m.b < 0 || m.b > 6) return "pinta fuera de rango";
  if (m.lado < 0 || m.lado > 2 || m.nivel < 0 || m.nivel > 100) return "lado o nivel fuera de rango";
  if (m.plazo < 0 || m.plazo > protocolo::TopePlazo) return "plazo fuera de rango";
  if (!m.token.empty() && !protocolo::TokenValido(m.token)) return "token mal formado aceptado";
  if (!m.codigo.empty() && !protocolo::CodigoValido(m.codigo)) return "código mal formado aceptado";
  const protocolo::Lectura otra = protocolo::LeeMensaje(entrada);
  if (!otra.ok || otra.m.token != m.token || otra.m.reglas != m.reglas) return "dos lecturas distintas";
  return "";
}
