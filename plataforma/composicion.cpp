// La composición de la pantalla: las ventanas visibles, de abajo arriba, en
// el lienzo; entera (las capturas) o solo lo que ha cambiado desde la vez
// anterior (el escritorio).
#include <algorithm>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "plataforma/eventos.h"
#include "plataforma/punteros.h"

using namespace plataforma_interno;

namespace {

// Verdadero si la ventana, al componerse, tapa el lienzo entero con su imagen.
bool TapaLienzo(const Ventana& v, int ancho, int alto) {
  if (!v.EsVisible() || v.EsMinimizada()) return false;
  const int w = std::min(v.Ancho, v.Imagen.Ancho()), h = std::min(v.Alto, v.Imagen.Alto());
  return v.X <= 0 && v.Y <= 0 && v.X + w >= ancho && v.Y + h >= alto;
}

// Las ventanas en el orden en que se componen.
std::vector<Ventana*> OrdenComposicion() {
  const Estado& e = E();
  std::vector<Ventana*> orden;
  for (Ventana* v : e.ventanas)
    if (!v->EsModal()) orden.push_back(v);
  for (Ventana* v : e.modales) orden.push_back(v);
  return orden;
}

// Lo que queda debajo de una ventana que tapa el lienzo entero no se ve: ni
// se borra ni se compone. La primera del orden que se compone; 'tapado', si
// la tapa una.
std::size_t PrimeraQueSeVe(const std::vector<Ventana*>& orden, bool& tapado) {
  const Estado& e = E();
  for (std::size_t i = orden.size(); i-- > 0;)
    if (!orden[i]->EsModal() && TapaLienzo(*orden[i], e.ancho, e.alto)) {
      tapado = true;
      return i;
    }
  tapado = false;
  return 0;
}

}  // namespace

namespace {

// El rectángulo (dx, dy, w, h) de la ventana que está en (x, y) del lienzo, en
// sus píxeles de verdad: desde la esquina de la ventana, con la rejilla de la
// ventana.
Zona SitioFisico(const Superficie& lienzo, int x, int y, int dx, int dy, int w, int h) {
  const int fx = AccesoSuperficie::EnX(lienzo, x), fy = AccesoSuperficie::EnY(lienzo, y);
  if (lienzo.Escala() == 1) return {fx + dx, fy + dy, w, h};
  const Fraccion f = AccesoSuperficie::EscalaDe(lienzo);
  const int x0 = fx + Redondea(dx, f.Num, f.Den), y0 = fy + Redondea(dy, f.Num, f.Den);
  const int x1 = fx + Redondea(static_cast<long long>(dx) + w, f.Num, f.Den);
  const int y1 = fy + Redondea(static_cast<long long>(dy) + h, f.Num, f.Den);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Un lienzo que no sirve (otro tamaño u otra escala) se hace de nuevo.
bool LienzoNuevo(Superficie& lienzo) {
  const Estado& e = E();
  if (lienzo.Ancho() == e.ancho && lienzo.Alto() == e.alto &&
      lienzo.Escala() == EscalaDibujo().Valor())
    return false;
  lienzo = Superficie(e.ancho, e.alto);
  return true;
}

}  // namespace

void ComponePantalla(Superficie& lienzo, bool conPuntero) {
  Estado& e = E();
  // Un lienzo nuevo ya está en negro; el de siempre se reutiliza.
  const bool nuevo = LienzoNuevo(lienzo);
  lienzo.QuitaRecorte();
  const std::vector<Ventana*> orden = OrdenComposicion();
  bool tapado = false;
  const std::size_t desde = PrimeraQueSeVe(orden, tapado);
  if (!nuevo && !tapado) lienzo.Caja(0, 0, e.ancho, e.alto, 0);
  for (std::size_t i = desde; i < orden.size(); ++i) orden[i]->Compone(lienzo);
  if (!conPuntero || e.rx < 0) return;
  if (lienzo.Escala() != 1) {
    // El puntero a la escala del lienzo, con su punto caliente en el píxel
    // del ratón.
    const Puntero32& p = ImagenPuntero(PunteroVisible(), lienzo.Escala());
    AccesoSuperficie::MezclaFisica(lienzo, AccesoSuperficie::EnX(lienzo, e.rx) - p.hx,
                                   AccesoSuperficie::EnY(lienzo, e.ry) - p.hy, p.img);
    return;
  }
  const Puntero32& p = ImagenPuntero(PunteroVisible());
  int x0 = e.rx - p.hx, y0 = e.ry - p.hy;
  for (int y = 0; y < p.img.Alto; ++y)
    for (int x = 0; x < p.img.Ancho; ++x) {
      int lx = x0 + x, ly = y0 + y;
      if (lx < 0 || ly < 0 || lx >= e.ancho || ly >= e.alto) continue;
      lienzo.PonPixel(lx, ly,
                      Mezcla(lienzo.Pixel(lx, ly), p.img.Px[static_cast<std::size_t>(y) * p.img.Ancho + x]));
    }
}

namespace {

std::uint64_t Mezcla64(std::uint64_t h, std::uint64_t v) {
  return (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0x100000001b3ULL;
}

// La letra de un texto, para la firma de su control.
std::uint64_t FirmaLetra(const Fuente& f) {
  return std::hash<std::string>()(f.Cara) ^ std::uint64_t(f.Puntos * 100) ^ (f.Negrita << 20) ^
         (f.Cursiva << 21);
}

// Lo que dibuja un control aparte de su imagen: si cambia, se recompone
// entero. Los tipos que no se conocen aquí (controles propios de otros
// módulos) no se describen: se recomponen cada vez que algo cambia.
std::uint64_t FirmaControl(const Control* c, bool foco, bool& conocido) {
  std::hash<std::string> hs;
  std::uint64_t h = Mezcla64(reinterpret_cast<std::uintptr_t>(c), foco);
  const std::type_info& tipo = typeid(*c);
  conocido = true;
  if (tipo == typeid(Etiqueta)) {
    auto* t = static_cast<const Etiqueta*>(c);
    h = Mezcla64(h, hs(t->Texto) ^ t->ColorTexto ^ (std::uint64_t(t->ColorFondo) << 24));
    h = Mezcla64(h, t->FondoTransparente + 2 * t->Borde + 4 * t->Alineacion);
    h = Mezcla64(h, FirmaLetra(t->Letra));
  } else if (tipo == typeid(CajaTexto)) {
    auto* t = static_cast<const CajaTexto*>(c);
    h = Mezcla64(h, hs(t->Texto) ^ t->ColorTexto ^ (std::uint64_t(t->ColorFondo) << 24));
    h = Mezcla64(h, t->PosicionCursor * 8 + t->SoloLectura + 2 * t->VariasLineas);
    h = Mezcla64(h, FirmaLetra(t->Letra));
  } else if (tipo == typeid(Lista)) {
    auto* l = static_cast<const Lista*>(c);
    h = Mezcla64(h, l->NumLineas() * 131 + l->Seleccionada() * 7 + l->LineaSuperior);
    for (int i = 0; i < l->NumLineas(); ++i) h = Mezcla64(h, hs(l->Linea(i)));
    h = Mezcla64(h, l->ColorTexto ^ (std::uint64_t(l->ColorFondo) << 24) ^
                        (std::uint64_t(l->AltoLinea) << 50));
    h = Mezcla64(h, FirmaLetra(l->Letra));
  } else if (tipo == typeid(CajaImagen)) {
    auto* im = static_cast<const CajaImagen*>(c);
    h = Mezcla64(h, im->ConTransparente ^ (std::uint64_t(im->Transparente) << 1));
    h = Mezcla64(h, std::uint64_t(im->Imagen.Ancho()) << 32 ^ std::uint32_t(im->Imagen.Alto()));
  } else if (tipo == typeid(CajaDibujo)) {
    auto* d = static_cast<const CajaDibujo*>(c);
    h = Mezcla64(h, d->Borde ^ (std::uint64_t(d->Imagen.ColorFondo()) << 1));
    h = Mezcla64(h, std::uint64_t(d->Imagen.Ancho()) << 32 ^ std::uint32_t(d->Imagen.Alto()));
  } else {
    conocido = false;
  }
  return h;
}

// Lo que se presentó de cada ventana y control la última vez.
struct Visto {
  std::uint64_t Firma = 0;
  Zona Sitio;  // en el lienzo, ya recortado; vacío si no se veía
  unsigned long Vuelta = 0;
};

struct Cambios {
  std::unordered_map<const void*, Visto> vistos;
  unsigned long vuelta = 0;
  std::uint64_t generacion = 0;
  int ancho = 0, alto = 0;
};

Cambios& C() {
  static Cambios* c = new Cambios;
  return *c;
}

Zona Interseca(const Zona& a, const Zona& b) {
  const int x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
  const int x1 = std::min(a.X + a.Ancho, b.X + b.Ancho), y1 = std::min(a.Y + a.Alto, b.Y + b.Alto);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Vacia(const Zona& z) { return z.Ancho <= 0 || z.Alto <= 0; }

Zona Une(const Zona& a, const Zona& b) {
  if (Vacia(a)) return b;
  if (Vacia(b)) return a;
  const int x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
  const int x1 = std::max(a.X + a.Ancho, b.X + b.Ancho), y1 = std::max(a.Y + a.Alto, b.Y + b.Alto);
  return {x0, y0, x1 - x0, y1 - y0};
}

long Area(const Zona& z) { return Vacia(z) ? 0 : static_cast<long>(z.Ancho) * z.Alto; }

// Zonas que cambian: se juntan las que se solapan o cuya unión apenas
// añade; si son muchas, una sola que las cubre.
class Zonas {
 public:
  void Anade(Zona z) {
    if (Vacia(z)) return;
    for (std::size_t i = 0; i < z_.size();) {
      const Zona u = Une(z_[i], z);
      if (Area(u) <= Area(z_[i]) + Area(z) + 4096) {
        z = u;
        z_.erase(z_.begin() + static_cast<long>(i));
        i = 0;
        continue;
      }
      ++i;
    }
    z_.push_back(z);
    if (z_.size() > 16) {
      Zona u;
      for (const Zona& a : z_) u = Une(u, a);
      z_.assign(1, u);
    }
  }
  std::vector<Zona>& Lista() { return z_; }

 private:
  std::vector<Zona> z_;
};

// Compone una zona del lienzo como ComponePantalla, desde la ventana
// 'desde' del orden.
void ComponeZonaPantalla(Superficie& lienzo, const std::vector<Ventana*>& orden, std::size_t desde,
                         bool tapado, const Zona& z) {
  lienzo.QuitaRecorte();
  if (!tapado) AccesoSuperficie::CajaFisica(lienzo, z.X, z.Y, z.Ancho, z.Alto, 0);
  for (std::size_t i = desde; i < orden.size(); ++i)
    orden[i]->ComponeZona(lienzo, z.X, z.Y, z.Ancho, z.Alto);
}

}  // namespace

std::vector<Zona> ComponeCambios(Superficie& lienzo, bool todo) {
  Cambios& c = C();
  const bool nuevo = LienzoNuevo(lienzo);
  const Zona pantalla{0, 0, lienzo.AnchoPixeles(), lienzo.AltoPixeles()};
  todo = todo || nuevo || c.ancho != pantalla.Ancho || c.alto != pantalla.Alto;
  c.ancho = pantalla.Ancho;
  c.alto = pantalla.Alto;
  const bool algoDibujado = Superficie::Generacion() != c.generacion;
  const unsigned long vuelta = ++c.vuelta;
  Zonas zonas;
  // Lo que había y lo que hay de un elemento; si cambió, las dos cosas.
  auto compara = [&](const void* clave, std::uint64_t firma, Zona sitio) {
    Visto& v = c.vistos[clave];
    const bool cambia = v.Vuelta != vuelta - 1 || v.Firma != firma || !(v.Sitio == sitio);
    if (cambia) {
      zonas.Anade(v.Sitio);
      zonas.Anade(sitio);
    }
    v.Firma = firma;
    v.Sitio = sitio;
    v.Vuelta = vuelta;
    return cambia;
  };
  // Lo dibujado en una imagen, llevado al lienzo dentro de 'sitio'.
  auto dibujado = [&](Superficie& imagen, int ox, int oy, const Zona& sitio, bool cuenta) {
    int x, y, w, h;
    if (imagen.TomaCambios(x, y, w, h) && cuenta) zonas.Anade(Interseca({ox + x, oy + y, w, h}, sitio));
  };
  const std::vector<Ventana*> orden = OrdenComposicion();
  for (std::size_t i = 0; i < orden.size(); ++i) {
    Ventana* v = orden[i];
    const bool vista = v->EsVisible() && !v->EsMinimizada();
    const Zona sitio =
        vista ? Interseca(SitioFisico(lienzo, v->X, v->Y, 0, 0, v->Ancho, v->Alto), pantalla) : Zona{};
    const Zona esquina = SitioFisico(lienzo, v->X, v->Y, 0, 0, 0, 0);
    std::uint64_t firma = Mezcla64(reinterpret_cast<std::uintptr_t>(v), i);
    firma = Mezcla64(firma, v->EsModal() * 2 + vista);
    const bool cambia = compara(v, firma, sitio);
    dibujado(v->Imagen, esquina.X, esquina.Y, sitio, vista && !cambia);
    const auto& controles = v->Controles();
    for (std::size_t k = 0; k < controles.size(); ++k) {
      Control* ct = controles[k];
      bool conocido = false;
      std::uint64_t fc = Mezcla64(FirmaControl(ct, v->Foco == ct, conocido), k);
      fc = Mezcla64(fc, ct->Visible);
      const Zona suyo = SitioFisico(lienzo, v->X, v->Y, ct->X, ct->Y, ct->Ancho, ct->Alto);
      const Zona sc = vista && ct->Visible ? Interseca(suyo, sitio) : Zona{};
      const bool cambiaControl = compara(ct, fc, sc);
      const bool cuenta = vista && !cambia && !cambiaControl;
      if (auto* d = dynamic_cast<CajaDibujo*>(ct))
        dibujado(d->Imagen, suyo.X, suyo.Y, sc, cuenta && conocido);
      else if (auto* im = dynamic_cast<CajaImagen*>(ct))
        dibujado(im->Imagen, suyo.X, suyo.Y, sc, cuenta && conocido);
      if (cuenta && !conocido && algoDibujado) zonas.Anade(sc);
    }
  }
  // Lo que ya no existe deja ver lo de debajo.
  for (auto it = c.vistos.begin(); it != c.vistos.end();) {
    if (it->second.Vuelta != vuelta) {
      zonas.Anade(it->second.Sitio);
      it = c.vistos.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<Zona> resultado;
  long area = 0;
  for (const Zona& z : zonas.Lista()) area += Area(z);
  if (todo || area * 2 > Area(pantalla)) {
    resultado.push_back(pantalla);
  } else {
    resultado = zonas.Lista();
  }
  bool tapado = false;
  const std::size_t desde = PrimeraQueSeVe(orden, tapado);
  for (const Zona& z : resultado) ComponeZonaPantalla(lienzo, orden, desde, tapado, z);
  // Lo compuesto en el lienzo no cuenta como dibujo nuevo.
  int x, y, w, h;
  lienzo.TomaCambios(x, y, w, h);
  c.generacion = Superficie::Generacion();
  if (resultado.size() == 1 && Vacia(resultado[0])) resultado.clear();
  return resultado;
}
