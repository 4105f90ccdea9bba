/*
 * Runs the whole installation as a straight sequence: find the source folder, ask for the
 * destination, check free space, copy the files and write the menu entries. Each step that fails
 * shows its own message or none, then leaves through Fallo, which adds the general failure message
 * and returns 1. The current drive and directory are shared process state that the steps change as
 * they go, and Fallo sets them back to the system directory.
 */
#include "instalar/instalacion.h"

#include <sys/stat.h>

#include "instalar/menu.h"
#include "instalar/progreso.h"
#include "instalar/senda.h"
#include "plataforma/estandar.h"
#include "plataforma/texto.h"
#include "plataforma/unidades.h"

namespace {

// The two needs are kept apart because the system folder and the destination may be on different
// drives.
constexpr std::uint64_t kEspacioWindows = 600000, kEspacioDestino = 800000;
constexpr std::uint64_t kEspacioTotal = kEspacioWindows + kEspacioDestino;

struct Entrada {
  const char* origen;
  const char* instalado;
};
constexpr Entrada kFicheros[] = {
    {"ZELOR31.EX_", "ZELOR31.EXE"}, {"ZELOR31.HL_", "ZELOR31.HLP"},
    {"ZELOR31.CN_", "ZELOR31.CNT"}, {"ZELOR31.INI", "ZELOR31.INI"},
    {"LEAMED31.TXT", "LEAMED31.TXT"}, {"VENDORD1.TXT", "VENDORD1.TXT"},
};

char Mayuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void Avisa(const std::string& texto, IconoMensaje icono) {
  MensajeEstandar(TituloInstalacion, texto, BotonesMensaje::Aceptar, icono);
}

// Falta de espacio en la unidad: la cifra lleva delante el blanco del signo.
void FaltaEspacio(char unidad, std::uint64_t faltan, const char* blancos) {
  Avisa(std::string("No hay suficiente espacio en la unidad ") + unidad + ":" + blancos +
            "Se necesitan " + std::to_string(faltan) + " bytes adicionales.",
        IconoMensaje::Critico);
}

// El juego instalado se puede ejecutar.
void PonPermisoEjecucion(const std::string& senda) {
  auto ruta = ResuelveSenda(senda);
  struct stat st {};
  // Adds execution for everyone and keeps the other bits: 0644 becomes 0755.
  if (ruta && ::stat(ruta->c_str(), &st) == 0) ::chmod(ruta->c_str(), st.st_mode | 0111);
}

int Fallo(char unidadWindows, const std::string& dirWindows) {
  Avisa("ZELORINA no se ha podido instalar. Vuelva a ejecutar el programa de instalación.",
        IconoMensaje::Exclamacion);
  CambiaUnidad(unidadWindows);
  CambiaDirectorio(dirWindows.size() > 3 ? dirWindows.substr(0, dirWindows.size() - 1) : dirWindows);
  return 1;
}

}  // namespace

std::string DirWindows() {
  std::string d = DirectorioSistema();
  if (d.empty() || d.back() != '\\') d += '\\';
  return d;
}

std::uint64_t EspacioLibre(char unidad) {
  CambiaUnidad(unidad);
  return EspacioLibreUnidad(UnidadActual());
}

bool PideDisco(int n, const std::string& senda) {
  // The file counts as present only if the search succeeds and also returns a name.
  auto esta = [&] {
    std::string nombre;
    return BuscaEntrada(senda, nombre) == SinError && !nombre.empty();
  };
  if (esta()) return true;
  // No limit on attempts: it ends when the file appears or the user cancels.
  for (;;) {
    Pitido();
    if (MensajeEstandar(TituloInstalacion, "Introduzca el disco nro. " + std::to_string(n),
                        BotonesMensaje::AceptarCancelar,
                        IconoMensaje::Exclamacion) == Respuesta::Cancelar)
      return false;
    if (esta()) return true;
  }
}

std::string OrigenDeLineaOrdenes(const std::string& linea) {
  if (linea.empty()) return {};
  // El delimitador es el primer carácter; sin pareja, la carpeta es el resto.
  const std::size_t tam = DesplazamientoUtf8(linea, 1);
  const std::string delimitador = linea.substr(0, tam);
  const std::size_t fin = linea.find(delimitador, tam);
  std::string origen = linea.substr(tam, fin == std::string::npos ? std::string::npos : fin - tam);
  if (origen.empty() || origen.back() != '\\') origen += '\\';
  return origen;
}

int Instala(const std::string& lineaOrdenes) {
  const std::string dirWindows = DirWindows();
  const char unidadWindows = Mayuscula(dirWindows[0]);
  const auto fallo = [&] { return Fallo(unidadWindows, dirWindows); };

  std::string origen = OrigenDeLineaOrdenes(lineaOrdenes);
  // Only an empty command line gets here without a folder, since any other result ends in a
  // backslash.
  if (origen.empty()) {
    CambiaUnidad('A');
    auto s = PideSenda(TituloInstalacion,
                       "Indique la unidad y la carpeta que contiene los archivos de ZELORINA:",
                       "Instalar desde:", "A:\\");
    if (!s) return fallo();
    origen = *s;
  }

  CambiaUnidad('C');
  CambiaDirectorio("C:\\");
  auto destino = PideSenda(TituloInstalacion,
                           "Si desea instalar la aplicación en otra carpeta o unidad, seleccione "
                           "la unidad y la carpeta:",
                           "Instalar en:", "C:\\ZELOR31");
  if (!destino) return fallo();

  // Both letters are in upper case, so a destination typed as c: still matches drive C below.
  const char w = unidadWindows, d = Mayuscula((*destino)[0]);
  const std::uint64_t libreW = EspacioLibre(w), libreD = EspacioLibre(d);
  // On a shared drive both needs add up to 1400000 bytes: with 1000000 free, the message asks for
  // 400000 more. On separate drives each one is checked against its own need.
  if (d == w) {
    if (libreD < kEspacioTotal) {
      FaltaEspacio(d, kEspacioTotal - libreD, "   ");
      return fallo();
    }
  } else if (libreW < kEspacioWindows) {
    FaltaEspacio(w, kEspacioWindows - libreW, "  ");
    return fallo();
  } else if (libreD < kEspacioDestino) {
    FaltaEspacio(d, kEspacioDestino - libreD, "  ");
    return fallo();
  }

  // The folder is created only after the space checks, so a refusal for lack of space leaves no
  // empty folder behind.
  if (!CreaCarpeta(*destino)) return fallo();
  MuestraProgreso(TituloInstalacion, kEspacioTotal);
  // Looks for the first file of the table before copying, to give the user a chance to insert the
  // disk.
  if (!PideDisco(1, origen + "ZELOR31.EX_")) return fallo();
  for (const Entrada& f : kFicheros)
    if (!CopiaFichero(origen, *destino, f.origen, f.instalado)) return fallo();
  // The name is joined directly to the folder, so *destino must already end in a backslash.
  PonPermisoEjecucion(*destino + "ZELOR31.EXE");

  CierraProgreso();
  // Sin sus entradas en el menú la instalación no ha acabado: se dice y no
  // queda el menú a medias.
  bool menu = CreaGrupoMenu("ZELORINA");
  // The call goes before && so that it runs even when an earlier entry failed; menu stays false
  // once any of them fails.
  menu = CreaAccesoMenu("ZELORINA", "Zelorina 3.1", *destino + "ZELOR31.EXE", "") && menu;
  menu = CreaAccesoMenu("ZELORINA", "Ayuda de Zelorina 3.1", *destino + "ZELOR31.HLP", "") && menu;
  if (!menu) {
    // Removes only the menu files this run created, not ones that were already there. The copied
    // program files stay, and Fallo then shows a second message.
    DeshaceMenu();
    Avisa("No se han podido escribir las entradas de ZELORINA en el menú de aplicaciones.",
          IconoMensaje::Exclamacion);
    return fallo();
  }
  Avisa("ZELORINA se ha instalado correctamente. Para abrir la carpeta de ZELORINA, pulse el botón "
        "Inicio y abra la carpeta Programas.",
        IconoMensaje::Exclamacion);
  return 0;
}
