// El teclado sobre la mesa: las teclas que no escriben (flechas, Inicio,
// Fin, RePág, AvPág, Supr y F2 a F5), que antes no hacían nada en la mesa.
// Lo que deciden está en mesa/logica/teclado; aquí las marcas, los sonidos y
// lo que se dice.
#include "mesa/logica/teclado.h"

#include <algorithm>

#include "core/estado.h"
#include "dialogos/sonido.h"
#include "dialogos/voz.h"
#include "mesa/interaccion.h"
#include "mesa/logica/locucion.h"
#include "mesa/logica/raton.h"
#include "mesa/mesa.h"
#include "reglas/jugadas.h"
#include "reglas/posiciones.h"

namespace {

RegistroJuego& J = Juego;

const Color Magenta = ColorRGB(255, 0, 255);
const Color Negro = ColorRGB(0, 0, 0);
const Color Amarillo = ColorRGB(255, 214, 0);

// Lo pintado en una marca, para no repintarla si no cambia.
struct Pintada {
  bool visible = false;
  int x = 0, y = 0, w = 0, h = 0, senal = 0;
  int sx = 0, sy = 0;  // la esquina de la señal
  bool operator==(const Pintada&) const = default;
};
Pintada foco, focoMano;

// Separación de la marca alrededor de lo que señala.
constexpr int Margen = 4;
constexpr int LadoSenal = 18;

// Dónde va la señal de la ficha: del lado de la mesa, pegada a la marca, o
// encima del rótulo del tutor que juega limpio si lo tiene.
void SitioSenal(int p, int s, int x, int y, int w, int h, int& sx, int& sy) {
  const CajaDibujo& rotulo = LaMesa().Pic_Consejo[s];
  if (p == 4 && rotulo.Visible) {
    sx = x + (w - LadoSenal) / 2, sy = rotulo.Y - 1 - LadoSenal;
    return;
  }
  switch (p) {
    case 1: sx = x + w + Margen + 1, sy = y + (h - LadoSenal) / 2; break;
    case 2: sx = x + (w - LadoSenal) / 2, sy = y + h + Margen + 1; break;
    case 3: sx = x - Margen - 1 - LadoSenal, sy = y + (h - LadoSenal) / 2; break;
    default: sx = x + (w - LadoSenal) / 2, sy = y - Margen - 1 - LadoSenal; break;
  }
}

// La marca: un marco negro, amarillo y negro alrededor de (x, y, w, h) y,
// con 'senal' (1 cabe, 2 no cabe), su señal junto a él.
void Pinta(CajaImagen& c, Pintada& antes, const Pintada& nueva) {
  if (nueva == antes) return;
  antes = nueva;
  if (!nueva.visible) {
    c.Oculta();
    return;
  }
  int x0 = nueva.x - Margen, y0 = nueva.y - Margen;
  int x1 = nueva.x + nueva.w + Margen, y1 = nueva.y + nueva.h + Margen;
  const int sx = nueva.sx, sy = nueva.sy;
  if (nueva.senal) {
    x0 = std::min(x0, sx), y0 = std::min(y0, sy);
    x1 = std::max(x1, sx + LadoSenal), y1 = std::max(y1, sy + LadoSenal);
  }
  Superficie& s = c.Imagen;
  s = Superficie(x1 - x0, y1 - y0, Magenta);
  const int fx = nueva.x - Margen - x0, fy = nueva.y - Margen - y0;
  const int fw = nueva.w + 2 * Margen, fh = nueva.h + 2 * Margen;
  s.Rectangulo(fx, fy, fw, fh, Negro);
  s.Rectangulo(fx + 1, fy + 1, fw - 2, fh - 2, Amarillo, 2);
  s.Rectangulo(fx + 3, fy + 3, fw - 6, fh - 6, Negro);
  if (nueva.senal) {
    const Mesa& m = LaMesa();
    s.Copia(sx - x0, sy - y0, LadoSenal, LadoSenal, nueva.senal == 1 ? m.Pic_Cabe : m.Pic_NoCabe, 0, 0);
  }
  // En su sitio entre los controles: debajo de los avisos, los rótulos del
  // tutor y la ficha que viaja.
  c.Mueve(x0, y0, s.Ancho(), s.Alto());
  c.Muestra();
}

// La ficha elegida se ve marcada mientras la mano espera a la persona, y
// también la que ha tomado mientras espera a las flechas.
bool MarcaEnLaMano(int& p, int& s) {
  p = J.JugadorActual;
  if (!J.MarcaTeclado || p < 1 || p > 4 || J.TipoJuego[p] != 2 || !J.ManoEnCurso ||
      J.RepartoManual || J.ListaGrabadoraVisible)
    return false;
  // Las flechas se ven antes de que el bucle empiece a esperarlas.
  if (J.JugadaManual && (J.EsperaLado || LaMesa().Ima_FlechaDer.Visible)) {
    s = J.FichaPulsada;
    return s >= 1 && s <= 7;
  }
  s = J.FichaTeclado;
  // La ficha que se arrastra para ordenar no está en su hueco (solo en el
  // dibujo): la marca espera a que caiga.
  if (J.ArrastreOrden && s == J.OrigenArrastre) return false;
  return J.EsperaTurno && J.EsperaContinuar && !J.JugadaManual && s >= 1 && s <= 7 &&
         J.Fichas[1][s][p] != SinPinta && J.Fichas[3][s][p] == 0;
}

void Refresca() {
  ColocaMarcaTeclado();
  RefrescaMesa();
}

void DiFichaElegida() { Di(FraseFichaElegida(J.FichaTeclado)); }

// La mano que lee F5: la del jugador actual si es una persona; si no, la
// primera persona empezando por abajo.
int ManoDeLaPersona() {
  if (J.JugadorActual >= 1 && J.JugadorActual <= 4 && J.TipoJuego[J.JugadorActual] == 2)
    return J.JugadorActual;
  for (int p : {4, 1, 2, 3})
    if (J.TipoJuego[p] == 2) return p;
  return 0;
}

void TeclaFichas(int codigo) {
  J.MarcaTeclado = true;
  switch (codigo) {
    case TeclaIzquierda: MueveFichaTeclado(-1); break;
    case TeclaDerecha: MueveFichaTeclado(1); break;
    case TeclaInicio: MueveFichaTeclado(-1, true); break;
    case TeclaFin: MueveFichaTeclado(1, true); break;
    case TeclaArriba:
      AjustaFichaTeclado();
      if (PonFichaTeclado()) return Refresca();
      // La ficha no cabe: lo dice y no pasa nada más.
      DiFichaElegida();
      return Refresca();
    case TeclaAbajo:
      if (PasaTeclado()) return Refresca();
      Di("Tiene fichas que caben");
      return Refresca();
    default: return;
  }
  Refresca();
  DiFichaElegida();
}

void TeclaReparto(int codigo) {
  J.MarcaTeclado = true;
  AjustaCeldaTeclado();
  // La mano señalada se queda aunque se llene: RePág las recorre todas.
  if (J.ManoTeclado < 1 || J.ManoTeclado > 4) AjustaManoReparto();
  switch (codigo) {
    case TeclaIzquierda: MueveCeldaTeclado(0, -1); break;
    case TeclaDerecha: MueveCeldaTeclado(0, 1); break;
    case TeclaArriba: MueveCeldaTeclado(-1, 0); break;
    case TeclaAbajo: MueveCeldaTeclado(1, 0); break;
    case TeclaRePag:
      CambiaManoReparto();
      Di("Recibe " + NombreJugador(J.ManoTeclado));
      break;
    case TeclaAvPag: {
      const int f = J.FilaTeclado, c = J.ColumnaTeclado;
      int hueco = 0;
      if (!DaFichaTeclado(hueco)) break;
      // La mano que la recibe es la que tenía hueco (quizá no la marcada).
      int p = 0;
      for (int q = 1; q <= 4 && !p; ++q)
        if (J.Fichas[1][hueco][q] == f && J.Fichas[2][hueco][q] == c) p = q;
      BorraMesa(J.RejillaX + 39 * c, J.RejillaY + 50 * f, 21, 42);
      DibujaMano(p);
      TocaSonido(2);
      Di(Mayuscula(NombreFicha(f, c)) + " para " + NombreJugador(p));
      break;
    }
    case TeclaSuprimir: {
      int fila = 0, columna = 0;
      if (!DevuelveFichaTeclado(fila, columna)) break;
      DibujaFichaRejilla(fila, columna);
      DibujaMano(J.ManoTeclado);
      break;
    }
    default: return;
  }
  Refresca();
  if (codigo != TeclaRePag && codigo != TeclaAvPag && J.RepartoManual &&
      J.Rejilla[J.ColumnaTeclado][J.FilaTeclado])
    Di(Mayuscula(NombreFicha(J.FilaTeclado, J.ColumnaTeclado).substr(3)));
}

void TeclaSalidor(int codigo) {
  J.MarcaTeclado = true;
  switch (codigo) {
    case TeclaIzquierda: MueveSalidorTeclado(-1); break;
    case TeclaDerecha: MueveSalidorTeclado(1); break;
    case TeclaArriba:
      if (J.ManoTeclado < 1) MueveSalidorTeclado(1);
      EligeSalidorTeclado();
      TocaSonido(5);
      return Refresca();
    default: return;
  }
  Refresca();
  Di("Sale " + NombreJugador(J.ManoTeclado));
}

void AlTeclaEspecial(int codigo) {
  if (codigo == TeclaFuncion(2)) return PulsaBoton(4);
  if (codigo == TeclaFuncion(3)) return PulsaBoton(6);
  if (codigo == TeclaFuncion(4)) return PulsaBoton(3);
  if (codigo == TeclaFuncion(5)) return Di(FraseMano(ManoDeLaPersona()));
  // Mientras esperan las flechas, las de la izquierda y la derecha del
  // teclado son las de la mesa.
  if (J.EsperaLado && (codigo == TeclaIzquierda || codigo == TeclaDerecha)) {
    J.MarcaTeclado = true;
    ClicFlecha(codigo == TeclaDerecha ? 1 : 2);
    return;
  }
  if (FichasDelTeclado()) return TeclaFichas(codigo);
  if (RepartoDelTeclado()) return TeclaReparto(codigo);
  if (SalidorDelTeclado()) return TeclaSalidor(codigo);
}

}  // namespace

void ColocaMarcaTeclado() {
  if (!MesaCreada()) return;
  Mesa& m = LaMesa();
  Pintada f, fm;
  int p = 0, s = 0;
  if (MarcaEnLaMano(p, s)) {
    f.visible = true;
    RectanguloFicha(p, s, f.x, f.y, f.w, f.h);
    f.senal = FichaJugable(p, s) || J.JugadaManual ? 1 : 2;
    SitioSenal(p, s, f.x, f.y, f.w, f.h, f.sx, f.sy);
  } else if (J.MarcaTeclado && J.RepartoManual) {
    AjustaCeldaTeclado();
    if (J.ManoTeclado < 1 || J.ManoTeclado > 4) AjustaManoReparto();
    if (J.Rejilla[J.ColumnaTeclado][J.FilaTeclado] && !J.ArrastreReparto) {
      f.visible = true;
      f.x = J.RejillaX + 39 * J.ColumnaTeclado, f.y = J.RejillaY + 50 * J.FilaTeclado;
      f.w = 20, f.h = 42;
    }
    p = J.ManoTeclado;
  } else if (J.MarcaTeclado && J.EsperaSalidor) {
    p = J.ManoTeclado;
  }
  if ((J.RepartoManual || J.EsperaSalidor) && J.MarcaTeclado && p >= 1 && p <= 4) {
    SituaMano(p);
    fm.visible = true;
    fm.x = J.PosX, fm.y = J.PosY, fm.w = J.ZonaAncho, fm.h = J.ZonaAlto;
  }
  Pinta(m.Ima_Foco, foco, f);
  Pinta(m.Ima_FocoMano, focoMano, fm);
}

void ConectaTeclado(Mesa& m) { m.AlTeclaEspecial = AlTeclaEspecial; }
