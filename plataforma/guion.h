// Lector de guiones del motor sin pantalla: una orden por línea.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma_interno {

// Una orden del guion, ya leída. Su espera (ms) cuenta desde la anterior.
struct Orden {
  enum Tipo { Espera, Mueve, Pulsa, Suelta, Clic, DobleClic, Tecla, Especial, Rueda, Captura,
              Cierra, Restaura, Vuelca, Dicho, Dichos, Fin };
  Tipo tipo = Fin;
  int x = 0, y = 0, boton = 1;
  int codigo = 0;  // Especial: la tecla (TeclaAyuda...); Rueda: los pasos
  long long ms = 0;
  std::vector<char32_t> teclas;
  std::string fichero;  // Dicho: la frase que se espera
  int linea = 0;        // en el guion, para los errores de Dicho
};

// Lee el guion entero, que acaba siempre con una orden Fin; el error nombra
// el guion y la línea.
std::optional<std::string> LeeGuion(std::string_view texto, const std::string& nombre,
                                    std::vector<Orden>& ordenes);

}  // namespace plataforma_interno
