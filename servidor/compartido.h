// Lo que varios servidores comparten en Redis: el vestíbulo (qué mesas hay,
// quién lleva cada una, con un arriendo que caduca, y la dirección de cada
// servidor) y los diarios. Cada cambio que tiene que ver con quién lleva una
// mesa es un guion de Lua, atómico en Redis.
//
// Claves de la mesa C:
//   zel:mesas               conjunto de las mesas vivas
//   zel:mesa:C:arriendo     el servidor que la lleva (caduca si no se renueva)
//   zel:mesa:C:epoca        la época de quien la lleva: sube cada vez que un
//                           proceso de mesa la toma, y solo escribe en el
//                           diario el de la época en curso
//   zel:mesa:C:diario       el diario, una línea por elemento
//   zel:servidor:ID         la dirección del servidor ID (caduca si no se renueva)
#pragma once

#include <string>
#include <vector>

class Redis;

std::string ClaveArriendo(const std::string& codigo);
std::string ClaveEpoca(const std::string& codigo);
std::string ClaveDiario(const std::string& codigo);
std::string ClaveServidor(const std::string& id);
inline constexpr const char* ClaveMesas = "zel:mesas";

// Lo que devuelve Redis de una orden que no llegó o falló.
inline constexpr long long SinRespuesta = -100;

// Reserva un código nuevo para una mesa de `servidor`: 1 (época 1) si nadie
// lo ha usado, ni siquiera una mesa archivada; 0 si está usado.
long long CreaMesa(Redis& r, const std::string& codigo, const std::string& servidor, int arriendoMs);

// Toma una mesa para lanzar su proceso: si nadie más la lleva, el arriendo
// pasa a `servidor` y la época sube. Devuelve la época nueva, 0 si la lleva
// otro y -1 si la mesa ya no está viva.
long long TomaMesa(Redis& r, const std::string& codigo, const std::string& servidor, int arriendoMs);

// Renueva los arriendos de las mesas propias (código y época de cada una).
// Devuelve los códigos que ya no son de este servidor; sin Redis, ninguno.
struct MesaPropia {
  std::string codigo;
  long long epoca = 0;
};
bool RenuevaMesas(Redis& r, const std::vector<MesaPropia>& mesas, const std::string& servidor,
                  int arriendoMs, std::vector<std::string>& perdidas);

// Suelta el arriendo de una mesa propia (el servidor se para): otro la toma
// en cuanto la pida.
void SueltaMesa(Redis& r, const MesaPropia& m, const std::string& servidor);

// Las mesas vivas que nadie lleva o que lleva `servidor` (con verdadero):
// las suyas de antes de arrancar de nuevo con el mismo nombre.
bool MesasSinDueno(Redis& r, std::vector<std::pair<std::string, bool>>& codigos,
                   const std::string& servidor);

// Quién lleva la mesa y su dirección (vacía si ese servidor no se anuncia).
struct Dueno {
  bool viva = false;       // está en el vestíbulo
  std::string servidor;    // vacío: nadie
  std::string direccion;
};
bool DuenoDe(Redis& r, const std::string& codigo, Dueno& d);

// Del proceso de una mesa (con su época). Añade la línea en el lugar `largo`
// del diario si la época sigue siendo la suya y nadie más lleva la mesa, y
// renueva el arriendo. Devuelve el largo nuevo, -1 si la mesa ya es de otro
// o no está viva, -2 si el diario no tiene el largo esperado, y SinRespuesta
// sin Redis. Reintentar la misma línea tras perderse la respuesta vale lo
// mismo que una vez.
long long AnadeDiario(Redis& r, const std::string& codigo, const std::string& servidor,
                      long long epoca, int arriendoMs, long long largo, const std::string& linea);

// Archiva la mesa acabada o abandonada: sale del vestíbulo, su arriendo se
// borra y su diario (y su época, para que el código no se repita) caducan a
// los `dias`. Solo si la época es la suya: 1 si la archiva, 0 si no es suya,
// SinRespuesta sin Redis.
long long ArchivaMesa(Redis& r, const std::string& codigo, long long epoca, int dias);
