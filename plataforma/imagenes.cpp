// Imágenes de los recursos para ventanas y controles.
#include <map>
#include <string>

#include "plataforma/plataforma.h"
#include "recursos/recursos.h"

// Una imagen que falta deja la superficie vacía: lo que se copie de ella se
// recorta y la ventana sigue funcionando, aunque le falten dibujos.
void CargaImagen(Superficie& s, const char* nombre) {
  if (const Recurso* r = BuscaRecurso("IMAGEN", nombre))
    s.CargaPng(r->Datos, r->Tam);
}

void CargaImagen(CajaImagen& c, const char* nombre) {
  CargaImagen(c.Imagen, nombre);
  c.ConTransparente = true;
  c.Transparente = ColorRGB(255, 0, 255);
  c.Ancho = c.Imagen.Ancho() ? c.Imagen.Ancho() : 32;
  c.Alto = c.Imagen.Alto() ? c.Imagen.Alto() : 32;
}

const Superficie& ImagenRecurso(const std::string& nombre) {
  // Nunca se libera, como el resto del estado de la plataforma.
  static auto& leidas = *new std::map<std::string, Superficie>;
  auto it = leidas.find(nombre);
  if (it == leidas.end()) {
    it = leidas.emplace(nombre, Superficie()).first;
    CargaImagen(it->second, nombre.c_str());
  }
  return it->second;
}

void PintaPuertaSalir(CajaDibujo& boton) {
  boton.Imagen.Copia(0, 0, 50, 50, ImagenRecurso("Pic_BmpSalir"), 0, 0);
}
