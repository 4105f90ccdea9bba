/*
 * Breaks text greedily: each paragraph gathers words while they fit the width, and a word too wide
 * by itself is cut by characters. Empty text gives one empty line, and an ancho of zero or less
 * leaves just the text's own line breaks.
 */
#include "plataforma/texto.h"

std::vector<std::string> PartirLineas(std::string_view texto, const Fuente& f, int ancho) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (true) {
    std::size_t fin = texto.find('\n', i);
    std::string_view parrafo = texto.substr(i, fin == std::string_view::npos ? std::string_view::npos : fin - i);
    if (!parrafo.empty() && parrafo.back() == '\r') parrafo.remove_suffix(1);
    // Ajuste por palabras.
    std::string linea;
    std::size_t j = 0;
    bool alguna = false;
    while (j <= parrafo.size()) {
      std::size_t esp = parrafo.find(' ', j);
      std::string_view palabra = parrafo.substr(j, esp == std::string_view::npos ? std::string_view::npos : esp - j);
      // Each space separates, so two in a row give an empty word between them and both survive if
      // the line fits.
      std::string prueba = linea.empty() && !alguna ? std::string(palabra) : linea + " " + std::string(palabra);
      if (ancho > 0 && (alguna || !linea.empty()) && Superficie::AnchoTexto(prueba, f) > ancho) {
        r.push_back(linea);
        linea = std::string(palabra);
      } else {
        linea = prueba;
      }
      alguna = true;
      // Una palabra sola que no cabe se corta por caracteres.
      while (ancho > 0 && CuentaCaracteres(linea) > 1 && Superficie::AnchoTexto(linea, f) > ancho) {
        int n = static_cast<int>(CuentaCaracteres(linea));
        // Trying from n - 1 down to 1 means each turn emits at least one character, so the loop
        // ends even when one character exceeds ancho.
        int k = n - 1;
        while (k > 1 && Superficie::AnchoTexto(linea.substr(0, DesplazamientoUtf8(linea, k)), f) > ancho) --k;
        r.push_back(linea.substr(0, DesplazamientoUtf8(linea, k)));
        linea = linea.substr(DesplazamientoUtf8(linea, k));
      }
      if (esp == std::string_view::npos) break;
      j = esp + 1;
    }
    r.push_back(linea);
    if (fin == std::string_view::npos) break;
    i = fin + 1;
  }
  return r;
}
