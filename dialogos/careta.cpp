#include "dialogos/careta.h"

#include "core/estado.h"
#include "core/inicio.h"
#include "plataforma/plataforma.h"

namespace {

const Color Negro = 0;
const Color Gris = ColorRGB(192, 192, 192);
const Color GrisOscuro = ColorRGB(128, 128, 128);

class Careta : public Ventana {
 public:
  Careta();
  void Anima();

  CajaDibujo Pic_Todos{*this};
  CajaDibujo Pic_Careta{*this};
  // Imágenes de origen, fuera de la pantalla: nunca se ven.
  Superficie Pic_Logo, Pic_Icono, Pic_Bmp;
  bool FinCareta = false;
  int Fotogramas = 0;

 private:
  // Arranca la animación ya mostrada la ventana, dentro de su espera modal.
  Temporizador activacion_;
};

Careta* abierta = nullptr;
int ultimosFotogramas = 0;

void Carga(Superficie& s, const char* nombre) {
  s.PonColorFondo(Negro);
  CargaImagen(s, nombre);
}

Careta::Careta() {
  Nombre = "careta";
  Mueve(0, 0, AnchoPantalla(), AltoPantalla());
  Imagen.PonColorFondo(Negro);
  Imagen.Limpia();

  Pic_Todos.Nombre = "Pic_Todos";
  Pic_Todos.Mueve((Ancho - 323) / 2, (Alto - 209) / 2, 323, 209);
  Pic_Todos.Borde = true;
  Superficie& t = Pic_Todos.Imagen;
  t.PonColorFondo(Negro);
  t.Limpia();
  // Marco hundido: el gris claro entero y, encima, arriba y a la izquierda
  // el gris oscuro.
  t.Linea(13, 27, 305, 27, Gris, 3);
  t.Linea(305, 27, 305, 181, Gris, 3);
  t.Linea(305, 181, 13, 181, Gris, 3);
  t.Linea(13, 181, 13, 27, Gris, 3);
  t.Linea(13, 179, 13, 27, GrisOscuro, 3);
  t.Linea(13, 27, 303, 27, GrisOscuro, 3);

  Pic_Careta.Nombre = "Pic_Careta";
  Pic_Careta.Mueve(Pic_Todos.X + 15, Pic_Todos.Y + 29, 287, 150);
  Pic_Careta.Imagen.PonColorFondo(Negro);
  Pic_Careta.Imagen.Limpia();
  Foco = &Pic_Careta;

  Carga(Pic_Logo, "Pic_Logo");
  Carga(Pic_Icono, "Pic_Icono");
  Carga(Pic_Bmp, "Pic_Bmp");
  // Cada pieza borra su propio rastro al subir con su fila de abajo: ha de
  // ser negra, o el último píxel de un dibujo dejaría una estela.
  for (Superficie* s : {&Pic_Logo, &Pic_Icono, &Pic_Bmp})
    s->Caja(0, s->Alto() - 1, s->Ancho(), 1, Negro);

  AlTecla = [this](int) {
    FinCareta = true;
    return true;
  };
  // El ratón no la termina; si el sistema la cierra, acaba como con una tecla.
  AlCerrarSistema = [this] { FinCareta = true; };

  activacion_.Intervalo = 1;
  activacion_.Activo = true;
  activacion_.AlVencer = [this] {
    activacion_.Activo = false;
    Anima();
  };
}

void Careta::Anima() {
  int pasada = 1;
  int y = 150;
  Superficie& c = Pic_Careta.Imagen;
  // No se borra entre fotogramas: cada pieza tapa con su borde negro el
  // rastro de la anterior, un píxel más abajo.
  while (!FinCareta) {
    c.Copia(27, y, 97, 44, Pic_Logo, 0, 0);
    c.Copia(210, y + 4, 36, 37, Pic_Icono, 0, 0);
    c.Copia(27, y + 80, 235, 43, Pic_Bmp, 0, 0);
    c.Copia(43, y + 145, 209, 15, Pic_Bmp, 0, 43);
    c.Copia(29, y + 186, 233, 15, Pic_Bmp, 0, 58);
    ++Fotogramas;
    Refresca();
    // Aún no se han leído los ajustes: Velocidad es 0 y la pausa, doble.
    Pausa(10);
    ProcesaEventos();
    if (--y < -200) {
      y = 150;
      if (++pasada == 3) FinCareta = true;
    }
  }
  Cierra();
}

}  // namespace

void MuestraCareta() {
  Careta careta;
  abierta = &careta;
  careta.MuestraModal();
  ultimosFotogramas = careta.Fotogramas;
  abierta = nullptr;
}

Ventana* VentanaCareta() { return abierta; }
int FotogramasCareta() { return ultimosFotogramas; }
