/*
 * Shows an installation progress bar and copies one file at a time, checking each against the
 * disc's list of sums. The window pointer and the running percentage are shared by the whole
 * module: MuestraProgreso creates the first and zeroes the second, AvanzaProgreso adds to the
 * percentage and repaints, and CierraProgreso destroys the window. With no window open, painting
 * and advancing do nothing, so CopiaFichero also works without one. Paths arrive in drive form and
 * go through ResuelveSenda before any system call touches them.
 */
#include "instalar/progreso.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>

#include "base/ficheros.h"
#include "instalar/copia.h"
#include "instalar/senda.h"
#include "plataforma/unidades.h"

namespace {

const Color kGris = ColorRGB(192, 192, 192), kGrisOscuro = ColorRGB(128, 128, 128);
const Color kBlanco = ColorRGB(255, 255, 255), kAzulOscuro = ColorRGB(0, 0, 128);
const Fuente kNegrita{"MS Sans Serif", 8, true, false};
const std::string kSaltoLinea = "\r\n";

std::unique_ptr<VentanaProgreso> ventana;
float porcentaje = 0;

// An empty folder becomes a lone backslash; one that already ends in a backslash is left as it is,
// so a file name can be appended directly.
std::string ConBarra(std::string s) {
  if (s.empty() || s.back() != '\\') s += '\\';
  return s;
}

void PintaBarra() {
  if (!ventana) return;
  CajaDibujo& b = ventana->Picture2;
  b.Imagen.Limpia();
  // The fill is proportional to the box width: at 25 % a box 200 pixels wide gets 50 blue pixels.
  const int lleno = static_cast<int>(std::lround(porcentaje / 100.0 * b.Ancho));
  b.Imagen.Caja(0, 0, lleno, b.Alto, kAzulOscuro);
  const std::string texto = std::to_string(std::lround(porcentaje)) + "%";
  const int w = Superficie::AnchoTexto(texto, kNegrita), h = Superficie::AltoTexto(kNegrita);
  b.Imagen.Texto((b.Ancho - w) / 2, (b.Alto - h) / 2, texto, kNegrita, kBlanco);
}

// Lo que la lista del disco dice del archivo instalado con ese nombre.
std::optional<CopiaEsperada> SumaDelDisco(const std::string& carpetaOrigen,
                                          const std::string& nombre) {
  // The list name is appended directly, so the folder must already end in a backslash;
  // CopiaFichero ensures that before calling.
  auto ruta = ResuelveSenda(carpetaOrigen + ListaSumas);
  const int fd = ruta ? AbreRegular(*ruta, O_RDONLY) : -1;
  if (fd < 0) return std::nullopt;
  // Seis líneas: una lista mucho mayor no es la del disco.
  std::string texto(1 << 16, '\0');
  std::size_t leidos = 0;
  for (ssize_t n; leidos < texto.size() &&
                  (n = ::read(fd, texto.data() + leidos, texto.size() - leidos)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // A read error is made to look like a full buffer, so the single check after the loop
      // rejects both once the descriptor is closed. A list of exactly 65536 bytes is rejected too.
      leidos = texto.size();
      break;
    }
    leidos += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (leidos == texto.size()) return std::nullopt;
  texto.resize(leidos);
  const auto lista = LeeSumas(texto);
  if (!lista) return std::nullopt;
  std::string clave = nombre;
  // Only ASCII letters are raised, for a lookup with an upper-case key; other bytes stay
  // unchanged.
  for (char& c : clave)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const auto i = lista->find(clave);
  if (i == lista->end()) return std::nullopt;
  return i->second;
}

}  // namespace

VentanaProgreso::VentanaProgreso() {
  Nombre = "progreso";
  PonTamanoCliente(356, 129);
  Label1.Nombre = "Label1";
  Label2.Nombre = "Label2";
  for (Etiqueta* e : {&Label1, &Label2}) e->Letra = LetraEstandar;
  Coloca(Label1, 24, 16, 310, 33);
  Coloca(Label2, 24, 48, 311, 33);
  Picture2.Nombre = "Picture2";
  Coloca(Picture2, 23, 96, 307, 19);
  Picture2.Imagen.PonColorFondo(kGris);
  Picture2.Imagen.Limpia();
  total.Nombre = "total";
  total.Oculta();
  PintaFondo();
}

// The white lines go over the right and bottom edges of the grey rectangle, which gives the sunken
// look, so they must be drawn after it.
void VentanaProgreso::PintaFondo() {
  PintaMarco();
  Rectangulo(22, 95, 311, 22, kGrisOscuro, 2);
  Linea(22 + 310, 95, 22 + 310, 95 + 21, kBlanco);
  Linea(22, 95 + 21, 22 + 310, 95 + 21, kBlanco);
}

void MuestraProgreso(const std::string& titulo, long long total) {
  ventana = std::make_unique<VentanaProgreso>();
  ventana->Titulo = titulo;
  // The constructor painted the background before the title was set, so it is painted again here.
  ventana->PintaFondo();
  ventana->total.Texto = std::to_string(total);
  porcentaje = 0;
  PintaBarra();
  CentraVentana(*ventana);
  ventana->Muestra();
  Refresca();
}

void AvanzaProgreso(long long bytes) {
  if (!ventana) return;
  // The total lives as text in the hidden label and must stay numeric, because stod throws on
  // anything else.
  double t = std::stod(ventana->total.Texto);
  // A zero total would divide by zero, so ten million bytes stands in for it.
  if (t == 0) t = 10000000;
  // Each call adds its share: 250000 bytes of a 1000000 total add 25 points. The sum is then
  // capped at 100.
  porcentaje = static_cast<float>(porcentaje + bytes / t * 100);
  if (porcentaje > 100) porcentaje = 100;
  PintaBarra();
  Refresca();
}

void CierraProgreso() { ventana.reset(); }
VentanaProgreso* Progreso() { return ventana.get(); }
// The value outlives the window and is reset by the next MuestraProgreso.
float PorcentajeCopiado() { return porcentaje; }

bool ExisteFichero(const std::string& senda) {
  auto ruta = ResuelveSenda(senda);
  if (!ruta) return false;
  // Una FIFO con el nombre no se abre en modo bloqueante: no es un archivo.
  const int fd = AbreRegular(*ruta, O_RDONLY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// An empty file gives 0, so a result of 0 or more means a regular file is there. It is measured
// without being opened, so read permission on it is not needed.
long long LongitudFichero(const std::string& senda) {
  auto ruta = ResuelveSenda(senda);
  struct stat st {};
  if (!ruta || ::stat(ruta->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

// Loops only while the source is missing and the user asks to retry; once the source is found,
// that pass returns. Failures restore the default pointer through termina, while successes return
// with the hourglass still set.
bool CopiaFichero(std::string carpetaOrigen, std::string carpetaDestino,
                  const std::string& nombreOrigen, const std::string& nombreDestino) {
  PonPunteroPantalla(TipoPuntero::RelojArena);
  carpetaOrigen = ConBarra(carpetaOrigen);
  carpetaDestino = ConBarra(carpetaDestino);
  const std::string origen = carpetaOrigen + nombreOrigen, destino = carpetaDestino + nombreDestino;
  if (ventana) {
    ventana->Label1.Texto = "Archivo origen: " + kSaltoLinea + Mayusculas(origen);
    ventana->Label2.Texto = "Archivo destino: " + kSaltoLinea + Mayusculas(destino);
    Refresca();
  }
  auto termina = [](bool r) {
    PonPunteroPantalla(TipoPuntero::Defecto);
    return r;
  };
  for (;;) {
    if (ExisteFichero(origen)) {
      // Los ajustes y la partida sin acabar del jugador no se pisan.
      if (Mayusculas(nombreDestino) == "ZELOR31.INI" && LongitudFichero(destino) >= 0) {
        AvanzaProgreso(LongitudFichero(destino));
        return true;
      }
      // Lo que no está en la lista del disco no se puede comprobar: falla
      // como una copia mal hecha.
      const auto esperada = SumaDelDisco(carpetaOrigen, nombreDestino);
      auto rutaOrigen = ResuelveSenda(origen), rutaDestino = ResuelveSenda(destino);
      // Without an expected sum nothing is copied. An unresolved path counts as a destination
      // error, which returns false without a message.
      const long long n = !esperada ? ErrCopiaSuma
                          : rutaOrigen && rutaDestino
                              ? CopiaExpandida(*rutaOrigen, *rutaDestino, &*esperada)
                              : ErrCopiaDestino;
      // Un destino que no se puede crear ni medir acaba sin mensaje propio.
      if (n == ErrCopiaDestino) return termina(false);
      if (n > 0) {
        // The bar advances by the size of the installed file, so the total given to
        // MuestraProgreso must be counted in installed bytes.
        AvanzaProgreso(LongitudFichero(destino));
        return true;
      }
      MensajeEstandar("ZELORINA", nombreDestino + " puede que no se haya instalado.",
                      BotonesMensaje::Aceptar, IconoMensaje::Ninguno);
      return termina(false);
    }
    PonPunteroPantalla(TipoPuntero::Defecto);
    const Respuesta r = MensajeEstandar(
        TituloInstalacion,
        "Ha ocurrido un error al intentar copiar el archivo.  No se localiza el archivo: \"" +
            origen + "\"",
        BotonesMensaje::AnularReintentarOmitir, IconoMensaje::Pregunta);
    PonPunteroPantalla(TipoPuntero::RelojArena);
    // Abort and ignore both return false, so the caller cannot tell them apart.
    if (r != Respuesta::Reintentar) return termina(false);
  }
}
