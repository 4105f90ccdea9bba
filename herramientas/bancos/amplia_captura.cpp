// Amplía una captura del lienzo a una pantalla como lo hace el escritorio
// cuando lo que se dibujó no es de su tamaño (la ventana agrandada) y como lo
// hacía siempre antes de dibujar a la escala de la pantalla: por el vecino
// más próximo al entero siguiente y de ahí reducido con suavizado. Para
// comparar con lo que se dibuja ahora (nitidez.sh).
// Uso: amplia_captura LIENZO.png ANCHO ALTO SALIDA.png
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plataforma/escala.h"
#include "plataforma/plataforma.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "uso: %s LIENZO.png ANCHO ALTO SALIDA.png\n", argv[0]);
    return 2;
  }
  IniciaGuion("espera 1\n");
  Superficie lienzo;
  if (!lienzo.CargaPngFichero(argv[1])) {
    std::fprintf(stderr, "no se puede leer %s\n", argv[1]);
    return 1;
  }
  const int dw = std::atoi(argv[2]), dh = std::atoi(argv[3]);
  const int w = lienzo.AnchoPixeles(), h = lienzo.AltoPixeles();
  if (dw <= 0 || dh <= 0 || w <= 0 || h <= 0) return 2;
  const double escala = std::min(double(dw) / w, double(dh) / h);
  plataforma_interno::Ampliacion a;
  a.Prepara(w, h, dw, dh, escala);
  std::vector<std::uint32_t> px(lienzo.Pixeles().begin(), lienzo.Pixeles().end());
  std::vector<std::uint32_t> salida(static_cast<std::size_t>(dw) * dh);
  a.Zona(px.data(), 0, 0, dw, dh, salida.data(), dw);
  Superficie pantalla(dw, dh);
  std::vector<Color>& destino = pantalla.Pixeles();
  for (std::size_t i = 0; i < salida.size(); ++i) destino[i] = salida[i] & 0xFFFFFF;
  if (!pantalla.GuardaPng(argv[4])) {
    std::fprintf(stderr, "no se puede escribir %s\n", argv[4]);
    return 1;
  }
  return 0;
}
