/*
 * Asks the user for the destination folder, checks what was typed and creates the folder.
 * PideSenda fills in and runs the modal dialog, whose drive list feeds the folder list, which in
 * turn feeds the text box. Continuar passes that text through ValidaSenda and closes only if it is
 * accepted, leaving the normalised path in Resultado. CreaCarpeta is a separate later step, which
 * walks such a path level by level from the root.
 */
#include "instalar/senda.h"

#include <algorithm>

#include "plataforma/texto.h"
#include "plataforma/unidades.h"
#include "recursos/recursos.h"

namespace {

const Color kGris = ColorRGB(192, 192, 192), kGrisOscuro = ColorRGB(128, 128, 128);
const Color kBlanco = ColorRGB(255, 255, 255);

// Caracteres de un nombre de carpeta, ya en mayúsculas.
const std::u32string kPermitidos =
    U"!#$%&'()-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`{}~.üäöÄÖÜß";

// Works in code points so that sizes and positions count characters; an accented letter takes
// several bytes in UTF-8.
std::u32string Caracteres(std::string_view s) {
  std::vector<char32_t> v = DecodificaUtf8(s);
  return {v.begin(), v.end()};
}

std::string Utf8(const std::u32string& s) {
  std::string r;
  for (char32_t c : s) r += CodificaUtf8(c);
  return r;
}

std::string Recorta(const std::string& s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

bool ValidaSenda(std::string& senda, const std::string& unidad) {
  senda = Recorta(senda);
  const std::u32string u = Caracteres(unidad);
  // unidad was cut from the text before trimming, so " C:\X" arrives as " C" and stops here.
  if (u.size() != 2 || u[1] != U':') {
    MensajeEstandar("Error en unidad de disco",
                    "La unidad de disco especificada no es válida: \"" + unidad +
                        "\".  Debe indicar una letra de unidad y \":\". Por ejemplo, \"C:\", "
                        "\"D:\"...",
                    BotonesMensaje::Aceptar, IconoMensaje::Informacion);
    return false;
  }
  std::string nombre;
  // nombre is not used afterwards; only the error code matters.
  if (BuscaEntrada(senda, nombre) != SinError) return false;
  std::u32string s = Caracteres(senda);
  if (s.find_first_of(U"*? ") != std::u32string::npos) return false;
  if (s.size() < 2 || s[1] != U':') return false;
  // Adds the root backslash when it is missing: "C:JUEGO" becomes "C:\JUEGO".
  if (s.size() >= 3 && s[2] != U'\\') s.insert(2, U"\\");
  // The range test comes first because the cast would truncate: U+0143 would turn into 0x43, the
  // letter C.
  if (s[0] >= 0x80 || CambiaUnidad(static_cast<char>(s[0])) != SinError) return false;
  if (s.back() != U'\\') s += U'\\';
  // The caller's string is rewritten here, so it may change even if a later check returns false.
  senda = Utf8(s);
  // Just the root, as "C:" gives after normalising, has no folder names to check.
  if (s.size() == 3) return true;
  if (s.find(U"\\\\") != std::u32string::npos) return false;
  // Upper case serves only for the comparison; senda keeps the case that was typed.
  for (char32_t c : Caracteres(Mayusculas(Utf8(s.substr(3)))))
    if (c != U'\\' && kPermitidos.find(c) == std::u32string::npos) return false;
  return true;
}

bool CreaCarpeta(std::string senda) {
  PonPunteroPantalla(TipoPuntero::RelojArena);
  // The closing backslash guarantees that the find in the loop always has a match.
  if (senda.empty() || senda.back() != '\\') senda += '\\';
  bool bien = senda.size() >= 3 && CambiaUnidad(senda[0]) == SinError &&
              CambiaDirectorio(senda.substr(0, 3)) == SinError;
  // For "C:\JUEGOS\ZEL\" i starts at 3, after the root: it takes "JUEGOS" and moves to 10, then
  // takes "ZEL" and moves to 14, the size, and ends. A bare root skips the loop.
  for (std::size_t i = 3; bien && i < senda.size();) {
    const std::size_t f = senda.find('\\', i);
    const std::string nombre = senda.substr(i, f - i);
    i = f + 1;
    const int e = CreaDirectorio(nombre);
    // ErrAccesoSenda is tolerated because the folder may already exist; entering it is the real
    // test, and it also makes the next name relative to this level. After a failure, the levels
    // already created remain.
    bien = (e == SinError || e == ErrAccesoSenda) && CambiaDirectorio(nombre) == SinError;
  }
  if (!bien)
    MensajeEstandar(TituloInstalacion, "Error al intentar crear la carpeta en la unidad de destino.",
                    BotonesMensaje::Aceptar, IconoMensaje::Exclamacion);
  PonPunteroPantalla(TipoPuntero::Defecto);
  return bien;
}

void CentraVentana(Ventana& v) {
  PonPunteroPantalla(TipoPuntero::RelojArena);
  v.X = (AnchoPantalla() - v.Ancho) / 2;
  // Centres within 85 % of the height: for a 480-pixel screen and a window 129 high, 204 - 64.5
  // gives 139, against 175 at the true centre. The window needs its final size before this.
  v.Y = static_cast<int>(AltoPantalla() * 0.85 / 2 - v.Alto / 2.0);
  PonPunteroPantalla(TipoPuntero::Defecto);
}

void DialogoSenda::PintaFondo() {
  PintaMarco();
  // Marco hundido del texto y raya grabada sobre los botones.
  Rectangulo(163, 37, 267, 22, kGrisOscuro, 2);
  Linea(163 + 266, 37, 163 + 266, 37 + 21, kBlanco);
  Linea(163, 37 + 21, 163 + 266, 37 + 21, kBlanco);
  Linea(13, 238, 430, 238, kGrisOscuro);
  Linea(13, 239, 430, 239, kBlanco);
}

DialogoSenda::DialogoSenda() {
  Nombre = "senda";
  PonTamanoCliente(449, 287);
  PintaFondo();
  Picture1.Nombre = "Picture1";
  Coloca(Picture1, 13, 15, 126, 208);
  Picture1.Imagen.PonColorFondo(ColorRGB(0, 128, 128));
  Picture1.Imagen.Limpia();
  Picture2.Nombre = "Picture2";
  if (const Recurso* r = BuscaRecurso("IMAGEN", "Picture2")) Picture2.Imagen.CargaPng(r->Datos, r->Tam);
  // Centred over Picture1: x = 13 + 16 = 29, y = 15 + 51 = 66.
  Coloca(Picture2, 13 + (126 - 94) / 2, 15 + (208 - 106) / 2, 94, 106);
  auto etiqueta = [&](Etiqueta& e, const char* nombre, int x, int y, int w, int h) {
    e.Nombre = nombre;
    e.Letra = LetraEstandar;
    Coloca(e, x, y, w, h);
  };
  etiqueta(Label2, "Label2", 161, 16, 88, 14);
  etiqueta(Label1, "Label1", 161, 70, 269, 29);
  Text1.Nombre = "Text1";
  Text1.Letra = LetraEstandar;
  Text1.ColorFondo = kGris;
  Coloca(Text1, 167, 41, 257, 13);
  Drive1.Nombre = "Drive1";
  Coloca(Drive1, 161, 101, 269, 21);
  Dir1.Nombre = "Dir1";
  Coloca(Dir1, 161, 130, 269, 92);
  Bot_Continuar.Nombre = "Bot_Continuar";
  Bot_Continuar.Texto = "Continuar";
  Coloca(Bot_Continuar, 222, 251, 80, 25);
  Bot_Cancelar.Nombre = "Bot_Cancelar";
  Bot_Cancelar.Texto = "Cancelar instalación";
  Coloca(Bot_Cancelar, 329, 251, 108, 25);
  Predeterminado = &Bot_Continuar;
  Cancelacion = &Bot_Cancelar;
  OrdenTab = {&Text1, &Drive1, &Dir1, &Bot_Continuar, &Bot_Cancelar};
  // La lista abierta cubre la de carpetas: la de unidades va encima.
  Drive1.TraeAlFrente();

  // Empiezan en la unidad actual y su directorio actual.
  Drive1.PonUnidad(UnidadActual());
  Dir1.PonSenda(DirectorioActual(UnidadActual()));
  // The handlers are assigned after the lists get their starting values, so that first placement
  // cannot run them. They capture this, so the dialog must not be copied or moved.
  Drive1.AlCambiar = [this] {
    // Una unidad que no se puede leer no cambia nada.
    if (!Dir1.PonSenda(DirectorioActual(Drive1.Unidad()))) Drive1.PonUnidad(Dir1.Senda()[0]);
  };
  Dir1.AlCambiar = [this] {
    Text1.PonTexto(Mayusculas(Dir1.Senda()));
    Text1.TodoSeleccionado = false;
  };
  Bot_Cancelar.AlClic = [this] {
    Resultado.reset();
    Cierra();
  };
  Bot_Continuar.AlClic = [this] {
    // Validation works on a copy, so a rejected path stays in the box as typed. With a bad drive
    // two messages appear, the one from ValidaSenda and then this one.
    std::string senda = Text1.Texto;
    const std::u32string cs = Caracteres(senda);
    const std::string unidad = Utf8(cs.substr(0, 2));
    if (ValidaSenda(senda, unidad)) {
      Resultado = senda;
      Cierra();
      return;
    }
    MensajeEstandar(TituloInstalacion, "No es una senda válida.", BotonesMensaje::Aceptar,
                    IconoMensaje::Exclamacion);
    Foco = &Text1;
    Text1.SeleccionaTodo();
  };
}

std::optional<std::string> PideSenda(const std::string& titulo, const std::string& indicacion,
                                     const std::string& etiqueta, const std::string& propuesta) {
  PonPunteroPantalla(TipoPuntero::RelojArena);
  DialogoSenda d;
  d.Titulo = titulo;
  // The constructor painted the background while the title was still empty.
  d.PintaFondo();
  d.Label1.Texto = indicacion;
  d.Label2.Texto = etiqueta;
  d.Text1.PonTexto(propuesta);
  d.Text1.SeleccionaTodo();
  CentraVentana(d);
  // Al activarse, el foco va a Continuar: Intro acepta la senda propuesta.
  d.Foco = &d.Bot_Continuar;
  PonPunteroPantalla(TipoPuntero::Defecto);
  d.MuestraModal();
  // Resultado starts empty and only Continuar fills it, so closing in another way returns nothing.
  return d.Resultado;
}
