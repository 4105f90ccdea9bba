/*
 * Builds the table window, keeps its single instance and offers helpers to restore, refresh and
 * capture what it shows. The first call to LaMesa constructs the window, loading its images, and
 * then connects the handlers; later calls return the same object. BorraMesa goes through LaMesa,
 * so it can trigger that creation too, while MesaCreada only tests the pointer.
 */
#include "mesa/mesa.h"

#include <algorithm>
#include <cstdlib>

#include "core/estado.h"
#include "core/presentacion.h"

namespace {

// Nunca se libera: vive hasta el final del programa, después de la
// plataforma incluso.
Mesa* laMesa = nullptr;

}  // namespace

Mesa::Mesa() {
  Nombre = "Mesa";
  for (int i = 1; i <= 6; ++i) {
    Pic_Boton[i].Nombre = "Pic_Boton(" + std::to_string(i) + ")";
  }
  Pic_Grabadora.Nombre = "Pic_Grabadora";
  Pic_Grabadora.Mueve(0, 0, 50, 75);
  Pic_Grabadora.Oculta();
  Lis_Grabadora.Nombre = "Lis_Grabadora";
  Lis_Grabadora.ColorTexto = ColorRGB(0, 0, 192);
  Lis_Grabadora.Oculta();
  Pic_BotContinuar.Nombre = "Pic_BotContinuar";
  Pic_BotContinuar.Mueve(0, 0, 83, 24);
  Pic_BotContinuar.Oculta();
  Ima_FlechaDer.Nombre = "Ima_FlechaDer";
  Ima_FlechaIzq.Nombre = "Ima_FlechaIzq";
  Ima_IndiTuto.Nombre = "Ima_IndiTuto";
  Ima_Pensar.Nombre = "Ima_Pensar";
  Ima_Paso.Nombre = "Ima_Paso";
  Ima_Ganoyo.Nombre = "Ima_Ganoyo";
  CargaImagen(Ima_FlechaDer, "Ima_FlechaDer");
  CargaImagen(Ima_FlechaIzq, "Ima_FlechaIzq");
  CargaImagen(Ima_IndiTuto, "Ima_IndiTuto");
  CargaImagen(Ima_Paso, "Ima_Paso");
  CargaImagen(Ima_Ganoyo, "Ima_Ganoyo");
  CargaImagen(Ima_Pensar, "Ima_ManoPensar1");
  Ima_Foco.Nombre = "Ima_Foco";
  Ima_FocoMano.Nombre = "Ima_FocoMano";
  // The keyboard marks lie over the table, so they must not take the mouse; magenta pixels in
  // their images are the see-through ones.
  for (CajaImagen* c : {&Ima_Foco, &Ima_FocoMano}) {
    c->TomaRaton = false;
    c->ConTransparente = true;
    c->Transparente = ColorRGB(255, 0, 255);
    c->Oculta();
  }
  for (CajaImagen* c : {&Ima_FlechaDer, &Ima_FlechaIzq, &Ima_IndiTuto,
                        &Ima_Pensar, &Ima_Paso, &Ima_Ganoyo})
    c->Oculta();
  for (int s = 1; s <= 7; ++s) {
    Pic_Consejo[s].Nombre = "Pic_Consejo(" + std::to_string(s) + ")";
    Pic_Consejo[s].Borde = true;
    Pic_Consejo[s].Oculta();
  }
  Pic_Mover.Nombre = "Pic_Mover";
  Pic_Mover.Imagen.PonColorFondo(ColorRGB(192, 64, 0));
  Pic_Mover.Oculta();
  Pic_RotuloPistas.Nombre = "Pic_RotuloPistas";
  Pic_RotuloPistas.Borde = true;
  Pic_RotuloPistas.Imagen.PonColorFondo(ColorRGB(255, 255, 192));
  Pic_RotuloPistas.Mueve(0, 0, 10, 17);
  Pic_RotuloPistas.Oculta();
  // Only the interval is set here; ConectaPistas attaches the handler and starts the timer.
  Tim_Pistas.Intervalo = 1000;

  CargaImagen(Marmol, "Marmol");
  CargaImagen(Pic_Dibujos, "Pic_Dibujos");
  CargaImagen(Pic_PunNeg, "Pic_PunNeg");
  CargaImagen(Pic_Puntitos, "Pic_Puntitos");
  CargaImagen(Pic_BmpVario, "Pic_BmpVario");
  CargaImagen(Pic_BmpSalir, "Pic_BmpSalir");
  CargaImagen(Pic_Cabe, "Ima_Cabe");
  CargaImagen(Pic_NoCabe, "Ima_NoCabe");
  // Slot 0 stays unused so that the seat number, 1 to 4, indexes the array directly.
  for (int p = 1; p <= 4; ++p)
    CargaImagen(Ima_ManoPensar[p],
                ("Ima_ManoPensar" + std::to_string(p)).c_str());
}

Mesa& LaMesa() {
  if (!laMesa) {
    laMesa = new Mesa();
    // The pointer is already assigned at this point, so a handler setup that calls LaMesa gets
    // this window instead of building another. The constructor has no such protection: calling
    // LaMesa from it would recurse.
    ConectaInteraccion(*laMesa);
  }
  return *laMesa;
}

// Lets callers such as PunteroBajoDialogo skip their work when there is no table, without creating
// one by asking.
bool MesaCreada() { return laMesa != nullptr; }

void CopiaEnmascarada(Superficie& destino, int x, int y, int w, int h,
                      const Superficie& hoja, int xcara, int ycara, int xmasc,
                      int ymasc) {
  destino.CopiaConMascara(x, y, w, h, hoja, xcara, ycara, xmasc, ymasc);
}

// Como copiar el rectángulo de Pic_Marmol, fondo de la imagen de la mesa,
// pero sin tocar lo que ya es fondo.
void BorraMesa(int x, int y, int w, int h) {
  Mesa& m = LaMesa();
  // Clips the rectangle to the background image: x = -10 with w = 50 gives x0 = 0 and x1 = 40, so
  // 40 columns are restored. A rectangle wholly outside leaves x1 <= x0 or y1 <= y0 and nothing is
  // touched.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = static_cast<int>(std::min<long>(m.Pic_Marmol.Ancho(), static_cast<long>(x) + w));
  const int y1 = static_cast<int>(std::min<long>(m.Pic_Marmol.Alto(), static_cast<long>(y) + h));
  if (x1 > x0 && y1 > y0) m.Imagen.RestauraFondo(x0, y0, x1 - x0, y1 - y0);
}

// Por la presentación, para que las pruebas vean cada fotograma.
void RefrescaMesa() { Pres->Refresca(); }

void CapturaMomento(const char* momento) {
  // The variable is read once, on the first call; later changes to the environment have no effect.
  static const char* carpeta = std::getenv("ZELORINA_CAPTURAS");
  if (!carpeta || !*carpeta || !SinPantalla()) return;
  Superficie pantalla;
  ComponePantalla(pantalla, false);
  // Moment "paso" in hand 2, play 5 gives paso_2_5.png, so repeating a moment within the same play
  // reuses the same name.
  pantalla.GuardaPng(std::string(carpeta) + "/" + momento + "_" +
                     std::to_string(Juego.NumMano) + "_" +
                     std::to_string(Juego.NumJugada) + ".png");
}
