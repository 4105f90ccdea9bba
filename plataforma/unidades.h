// Unidades de disco: letras que nombran carpetas del sistema, con la unidad
// y el directorio actuales de cada una, como en el sistema de las sendas
// "C:\JUEGOS". Por omisión A: es la carpeta del programa que corre (el disco
// de distribución) y C: la carpeta personal; ZELINS_UNIDADES la sustituye:
// "A=/ruta;C=/otra;D=/media/disco", con un tercer campo opcional que finge
// los bytes libres ("C=/ruta=1399999").
//
// Una senda se resuelve carpeta a carpeta: cada nombre se busca entre lo que
// hay sin distinguir mayúsculas; si no está, se toma tal como se escribió.
// Una senda que en el sistema pasaría de PATH_MAX bytes (o con un nombre de
// más de NAME_MAX) no puede existir: no se resuelve.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Unidad {
  char Letra = 'C';     // en mayúscula
  std::string Carpeta;  // absoluta, sin barra final (salvo "/")
  std::optional<std::uint64_t> LibreFingido;
};

// Lee la tabla de ZELINS_UNIDADES (o la de por omisión) y vuelve a C: y a la
// raíz de cada unidad. Devuelve el error, en castellano, si la variable está
// mal escrita; entonces la tabla queda vacía.
std::optional<std::string> IniciaUnidades();
// Una tabla escrita como ZELINS_UNIDADES, sin mirar el entorno (pruebas).
std::optional<std::string> IniciaUnidades(std::string_view tabla);
const std::vector<Unidad>& TablaUnidades();
const Unidad* BuscaUnidad(char letra);

// Códigos de error de las operaciones de disco, los del sistema original.
enum ErrorDisco : int {
  SinError = 0,
  ErrNombreFichero = 52,
  ErrFicheroNoEncontrado = 53,
  ErrPermiso = 70,
  ErrUnidadNoDisponible = 68,
  ErrAccesoSenda = 75,  // también: la carpeta ya existe
  ErrSendaNoEncontrada = 76,
};

// La unidad actual y el directorio actual de cada unidad.
int CambiaUnidad(char letra);  // ChDrive
char UnidadActual();
int CambiaDirectorio(std::string_view senda);  // ChDir; no cambia de unidad
// "C:\" o "C:\JUEGOS", sin barra final salvo en la raíz.
std::string DirectorioActual(char letra);
int CreaDirectorio(std::string_view senda);  // MkDir

// Senda completa en forma de unidad: "C:JUEGOS" o "JUEGOS" se completan con
// la unidad y el directorio actuales; "." y ".." se resuelven. nullopt si la
// unidad no existe en la tabla.
std::optional<std::string> SendaCompleta(std::string_view senda);
// La carpeta o fichero del sistema que nombra una senda de unidad, o una
// senda del sistema que empieza por "/" (en ella vale también "\" como
// separador). nullopt si la unidad no existe o la senda no puede serlo.
std::optional<std::string> ResuelveSenda(std::string_view senda);
// Al revés: la senda de unidad de una carpeta del sistema, en mayúsculas, de
// la unidad cuya carpeta la contiene más de cerca. nullopt si ninguna.
std::optional<std::string> SendaDeCarpeta(const std::string& carpeta);

// Dir: el nombre de la primera entrada que casa con la senda (el último
// nombre puede llevar * y ?; una senda que acaba en "\" da la primera
// entrada de la carpeta), o "" si no hay. Error si la unidad no existe o
// no se puede leer.
int BuscaEntrada(std::string_view senda, std::string& nombre);

// Bytes libres para el usuario en la unidad (statvfs), o los fingidos.
std::uint64_t EspacioLibreUnidad(char letra);

// El directorio del sistema: la carpeta de datos del usuario
// (XDG_DATA_HOME, si no ~/.local/share) como senda de unidad en mayúsculas
// y sin barra final (salvo en la raíz). Si ninguna unidad la contiene, la
// raíz de C: (o de la primera unidad).
std::string DirectorioSistema();

// Subcarpetas visibles (sin las que empiezan por ".") de una senda de
// unidad, con su nombre en disco y en orden sin distinguir mayúsculas.
std::vector<std::string> Subcarpetas(std::string_view senda);

// Mayúsculas como las del sistema original: letras ASCII y las minúsculas
// de Latin-1 (á → Á, ü → Ü, ñ → Ñ); ß se queda. Texto UTF-8.
std::string Mayusculas(std::string_view texto);
