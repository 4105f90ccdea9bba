// La ventana de progreso y la copia de un fichero del disco a su destino.
#pragma once

#include <string>

#include "plataforma/estandar.h"

class VentanaProgreso : public VentanaDialogo {
 public:
  VentanaProgreso();
  Etiqueta Label1{*this};
  Etiqueta Label2{*this};
  CajaDibujo Picture2{*this};
  Etiqueta total{*this};  // oculta: el total de bytes, en texto
  void PintaFondo();
};

// Abre la ventana sin esperar, con el total de bytes contra el que se cuenta.
void MuestraProgreso(const std::string& titulo, long long total);
// Suma los bytes copiados a la barra.
void AvanzaProgreso(long long bytes);
void CierraProgreso();
VentanaProgreso* Progreso();  // nullptr si no está abierta
// El porcentaje que muestra la barra: empieza en 0 y solo crece.
float PorcentajeCopiado();

// Verdadero si el fichero se puede abrir para leer.
bool ExisteFichero(const std::string& senda);
// Bytes de un fichero que existe; -1 si no se puede medir.
long long LongitudFichero(const std::string& senda);

// Expande o copia origen a destino (carpetas en forma de unidad) y avanza la
// barra. Un ZELOR31.INI que ya está en el destino se conserva (los ajustes
// y la partida sin acabar del jugador) y cuenta como copiado.
bool CopiaFichero(std::string carpetaOrigen, std::string carpetaDestino,
                  const std::string& nombreOrigen, const std::string& nombreDestino);
