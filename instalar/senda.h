// El diálogo de carpetas del instalador, la validación de una senda tecleada
// y la creación de la carpeta de destino.
#pragma once

#include <optional>
#include <string>

#include "plataforma/estandar.h"

// El título de los diálogos y mensajes del instalador.
inline const std::string TituloInstalacion = "Instalación de ZELORINA 3.1";

// Muestra el diálogo 'senda' y devuelve la senda aceptada (acabada en "\"),
// o nada si se cancela la instalación.
std::optional<std::string> PideSenda(const std::string& titulo, const std::string& indicacion,
                                     const std::string& etiqueta, const std::string& propuesta);

// Valida y normaliza en su sitio una senda tecleada; 'unidad' son sus dos
// primeros caracteres tal como se teclearon. Verdadero: acaba en "\".
bool ValidaSenda(std::string& senda, const std::string& unidad);

// Crea cada carpeta de la senda que no exista; avisa si no puede.
bool CreaCarpeta(std::string senda);

// Coloca una ventana en la pantalla, algo por encima del centro.
void CentraVentana(Ventana& v);

// El diálogo, para las pruebas que lo miran sin mostrarlo modal.
class DialogoSenda : public VentanaDialogo {
 public:
  DialogoSenda();
  // El marco con el título, el marco hundido del texto y la raya grabada.
  void PintaFondo();
  CajaDibujo Picture1{*this};
  CajaImagen Picture2{*this};
  Etiqueta Label2{*this};
  CajaTextoEstandar Text1{*this};
  Etiqueta Label1{*this};
  ListaCarpetas Dir1{*this};
  ListaUnidades Drive1{*this};
  Boton Bot_Continuar{*this};
  Boton Bot_Cancelar{*this};
  std::optional<std::string> Resultado;
};
