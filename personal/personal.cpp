#include "personal/personal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/bucle.h"
#include "core/estado.h"
#include "core/ini.h"
#include "core/inicio.h"
#include "core/opciones.h"
#include "core/presentacion.h"
#include "dialogos/cursor.h"
#include "dialogos/marco.h"
#include "dialogos/sonido.h"
#include "dialogos/voz.h"
#include "mesa/logica/raton.h"
#include "plataforma/texto.h"

std::function<void(int tema)> AbreTemaPersonal = [](int tema) {
  AbreAyuda("ZELOR31.HLP", 1, tema);
};

namespace {

RegistroJuego& J = Juego;

const Color Blanco = ColorRGB(255, 255, 255);
const Color Gris = ColorRGB(128, 128, 128);
const Color GrisClaro = ColorRGB(192, 192, 192);
const Color Azul = ColorRGB(0, 0, 255);
const Color Negro = ColorRGB(0, 0, 0);
const Color Purpura = ColorRGB(128, 0, 128);
// El gris de fondo de las flechas en la hoja: fuera de los triángulos.
const Color GrisFlechas = ColorRGB(195, 195, 195);

const Fuente Letra{"MS Sans Serif", 8.25, false, false};
const Fuente LetraNegrita{"MS Sans Serif", 8.25, true, false};

const int PanelX[5] = {0, 67, 249, 431, 249};
const int PanelY[5] = {0, 155, 17, 155, 293};
const int SentidoX = 254, SentidoY = 186;
// El panel de normas está en (2, 2): sus controles, en la ventana, se corren.
const int ReglasX = 2, ReglasY = 2;
const int BotonMasX = 82, BotonMasY = 30, BotonMenosX = 82, BotonMenosY = 45;
// Vuelta mínima de la repetición de los puntos: a velocidad 100 las pausas
// no esperan y una pulsación corta no debe saltar decenas de puntos.
const int VueltaMinimaMs = 80;

Personal* abierta = nullptr;

const char* const Titulos[38] = {
    "",
    "Pausa entre jugadas",
    "Fichas visibles ya puestas",
    "Sentido del juego",
    "Sonido",
    "Información botones",
    "Jugador con 5 dobles",
    "Sistema de reparto",
    "Primera mano de la partida",
    "Sistema de anotación",
    "Puntos que se anota el ganador",
    "Pareja ganadora si hay empate",
    "En caso de empate sale",
    "Turno de salida",
    "", "", "", "", "", "", "",
    "Fichas del jugador", "Fichas del jugador", "Fichas del jugador",
    "Fichas del jugador",
    "Tipo de juego", "Tipo de juego", "Tipo de juego", "Tipo de juego",
    "", "", "Jugador 1", "Jugador 2", "Jugador 3", "Jugador 4", "Consejos del tutor",
    "Lectura en voz alta", "Escala de la mesa",
};

// La escala de la mesa se guarda en décimas; su selector, en opciones.
const Entero EscalasSelector[6] = {0, 0, 10, 15, 20, 30};
Entero opcionEscala = 1;
Entero OpcionDeEscala(Entero decimas) {
  Entero mejor = 1;
  for (Entero k = 2; k <= 5; ++k)
    if (decimas > 0 && std::abs(EscalasSelector[k] - decimas) < std::abs(EscalasSelector[mejor] - decimas))
      mejor = k;
  return decimas > 0 && mejor == 1 ? 2 : mejor;
}

// El título de un selector; los de la clase de jugador de cada silla llevan
// el nombre del jugador.
std::string Titulo(int i) {
  if (i >= 31 && i <= 34) {
    const std::size_t a = J.Nombres[i - 30].find_first_not_of(' ');
    if (a != std::string::npos)
      return J.Nombres[i - 30].substr(a, J.Nombres[i - 30].find_last_not_of(' ') - a + 1);
  }
  return Titulos[i];
}

Entero& Variable(int i) {
  switch (i) {
    case 1: return J.PausaJugadas;
    case 2: return J.FichasPuestas;
    case 3: return J.SentidoJuego;
    case 4: return J.Sonido;
    case 5: return J.InfoBotones;
    case 6: return J.CincoDobles;
    case 7: return J.SistemaReparto;
    case 8: return J.PrimeraMano;
    case 9: return J.SistemaAnotacion;
    case 10: return J.PuntosGanador;
    case 11: return J.EmpateGana;
    case 12: return J.EmpateSale;
    case 13: return J.TurnoSalida;
    case 35: return J.ClaseTutor;
    case 36: return J.LecturaVoz;
    case 37: return opcionEscala;
    default: break;
  }
  if (i >= 31) return J.ClaseJugador[i - 30];
  return i <= 24 ? J.FichasJugador[i - 20] : J.TipoJuego[i - 24];
}

// Ancho del marco de un selector: los de la ventana son más estrechos que
// los de los paneles.
int AnchoSelector(int i) { return (i >= 14 && i <= 28) ? 145 : 175; }

// Tema del modo de ayuda de cada selector.
int TemaSelector(int i) {
  if (i >= 21 && i <= 24) return 1520;
  if (i >= 25 && i <= 28) return 1525;
  if (i == 36 || i == 37) return i == 36 ? 1740 : 1745;
  if (i >= 31) return i == 35 ? 1720 : 1710;
  static const int temas[14] = {0,    1535, 1540, 1530, 1550, 1545, 1620,
                                1610, 1630, 1670, 1680, 1650, 1660, 1640};
  return temas[i];
}

std::string Recorta(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Relleno a 22 caracteres (no bytes: los acentos ocupan dos).
std::string Rellena(const std::string& s) {
  std::string r = s;
  for (std::size_t n = CuentaCaracteres(s); n < 22; ++n) r += ' ';
  return r;
}

void Relieve(Superficie& s, int x, int y, const std::string& texto, const Fuente& f,
             bool opaco, const std::string& azul) {
  s.Texto(x, y, texto, f, Blanco, opaco, GrisClaro);
  s.Texto(x + 1, y + 1, azul, f, Azul);
}

// El campo hundido del texto de la opción, vacío, en un selector de ancho w.
void PintaCampoOpcion(Superficie& s, int w) {
  s.Caja(35, 14, w - 36, 21, GrisClaro);
  s.Rectangulo(35, 14, w - 36, 21, Blanco);
  s.Rectangulo(36, 15, w - 38, 19, Blanco);
  s.Linea(35, 14, w - 2, 14, Gris);
  s.Linea(36, 15, w - 3, 15, Gris);
  s.Linea(35, 14, 35, 34, Gris);
  s.Linea(36, 15, 36, 33, Gris);
}

bool ConMano(const Control& c) { return c.Cursor.Tipo == TipoPuntero::Propio; }
void QuitaMano(Control& c) { c.Cursor = Puntero{}; }

const Superficie& Hoja() { return ImagenRecurso("Pic_BmpVario"); }

void PonPunteroMesa(TipoPuntero t) {
  Pres->PonCursorMesa(t == TipoPuntero::RelojArena ? PunteroMesa::RelojArena
                                                   : PunteroMesa::Flecha);
}

}  // namespace

Personal* VentanaPersonal() { return abierta; }

std::string Personal::TituloSelector(int i) { return Titulo(i); }
Entero& Personal::VariableSelector(int i) { return Variable(i); }

Personal::Personal() {
  Nombre = "Personal";
  const int W = 635, H = 470;
  Mueve(0, 0, W, H);
  Centra();
  Imagen.PonColorFondo(GrisClaro);
  Imagen.Limpia();
  CargaImagen(Pic_Direc, "Direccion1");
  CargaImagen(Pic_Inver, "Direccion2");
  CreaSelectores();
  LlenaTextosOpcion();
  PreparaJugadores();
  PreparaBotones();
  PreparaPanelReglas();
  PreparaPanelLimpio();
  PreparaPanelAcceso();
  opcionEscala = OpcionDeEscala(J.EscalaMesa);
  AtiendeTeclado();
  DibujaPersonal();
  MarcaFocos();
  Foco = &Txt_Nombre[1];
  Txt_Nombre[1].PosicionCursor = static_cast<int>(CuentaCaracteres(Txt_Nombre[1].Texto));
  RepiteMas = RepiteMenos = false;
  PonPunteroMesa(TipoPuntero::Flecha);
  Di("Personalizar la aplicación. " + DescribeFoco());
}

// Los selectores del panel van después de él: se pintan encima.
void Personal::CreaSelectores() {
  auto creaSelector = [&](int i) {
    auto c = std::make_unique<CajaDibujo>(*this);
    c->Nombre = "Pic_Selector(" + std::to_string(i) + ")";
    c->Imagen.PonColorFondo(GrisClaro);
    c->Mueve(0, 0, AnchoSelector(i) + 3, 38);
    Engancha(*c, TemaSelector(i), [this, i](int, int x, int y) { PulsaSelector(i, x, y); });
    c->AlMover = [this, i](int, int x, int y) {
      if (!ModoAyuda) MueveSelector(i, x, y);
    };
    Pic_Selector[static_cast<std::size_t>(i)] = std::move(c);
  };
  for (int i : {1, 2, 3, 4, 5, 21, 22, 23, 24, 25, 26, 27, 28}) creaSelector(i);
  // La pausa y las fichas puestas llevan a la ayuda general de la ventana.
  Selector(1).TemaTecla = Selector(2).TemaTecla = 1241;
  Pic_PersoReglas.TraeAlFrente();
  for (int i = 6; i <= 13; ++i) creaSelector(i);
  Pic_Limite.TraeAlFrente();
  Pic_BotSalirPersoReglas.TraeAlFrente();
  Pic_PersoLimpio.TraeAlFrente();
  for (int i = 31; i <= 35; ++i) creaSelector(i);
  Pic_BotSalirPersoLimpio.TraeAlFrente();
  Pic_PersoAcceso.TraeAlFrente();
  for (int i = 36; i <= 37; ++i) creaSelector(i);
  Pic_BotSalirPersoAcceso.TraeAlFrente();
}

// TextosOpcion: todo blancos y luego las opciones de cada selector.
void Personal::LlenaTextosOpcion() {
  for (auto& fila : TextosOpcion)
    for (std::string& t : fila) t = std::string(22, ' ');
  auto opciones = [&](int i, std::initializer_list<const char*> textos) {
    int n = 1;
    for (const char* t : textos) TextosOpcion[n++][i] = Rellena(t);
  };
  opciones(1, {"Activada", "Desactivada"});
  opciones(2, {"Desaparecen", "Cambian de color"});
  opciones(3, {"Directo", "Inverso"});
  opciones(4, {"Activado", "Desactivado"});
  opciones(5, {"Activada", "Desactivada"});
  opciones(6, {"Debe jugar con ellas", "Puede devolverlas"});
  opciones(7, {"Aleatorio", "Manual"});
  opciones(8, {"Sale el Seis Doble", "Por sorteo"});
  opciones(9, {"Por decenas", "Por unidades"});
  opciones(10, {"De los tres perdedores", "De la pareja perdedora"});
  opciones(11, {"Se repite la mano", "La pareja que salió", "La pareja que no salió"});
  opciones(12, {"El mismo jugador", "Se corre el turno"});
  opciones(13, {"Turno rotatorio", "Pareja ganadora", "Pareja perdedora",
                "Elegir en cada mano"});
  for (int i = 1; i <= 4; ++i) {
    opciones(20 + i, {"Ocultas", "Visibles"});
    opciones(24 + i, {"Automático", "Manual"});
  }
  for (int i = 31; i <= 35; ++i) opciones(i, {"Ve todas las fichas", "Juega limpio"});
  opciones(36, {"Activada", "Desactivada"});
  opciones(37, {"Automática", "1", "1,5", "2", "3"});
}

// Nombre y nivel de cada jugador.
void Personal::PreparaJugadores() {
  for (int i = 1; i <= 4; ++i) {
    CajaTexto& t = Txt_Nombre[i];
    t.Nombre = "Txt_Nombre(" + std::to_string(i) + ")";
    t.LongitudMaxima = 9;
    t.Letra = LetraNegrita;
    t.ColorTexto = Negro;
    t.AlCambiar = [this, i] { CambiaNombre(i); };
    Engancha(t, 1510, nullptr);

    CajaDibujo& n = Pic_NivelJue[i];
    n.Nombre = "Pic_NivelJue(" + std::to_string(i) + ")";
    n.Imagen.PonColorFondo(GrisClaro);
    const Deslizador d{&n, &J.Nivel[i], &NivelX[i], &NivelY[i]};
    Engancha(n, 1515, [this, d](int, int x, int) { PulsaDeslizador(d, x); });
    n.AlMover = [this, d](int b, int x, int y) {
      if (!ModoAyuda) MueveDeslizador(d, b, x, y);
    };
  }
}

// La velocidad y los botones de la ventana.
void Personal::PreparaBotones() {
  Pic_Velocidad.Nombre = "Pic_Velocidad";
  Pic_Velocidad.Imagen.PonColorFondo(GrisClaro);
  {
    const Deslizador d{&Pic_Velocidad, &J.Velocidad, &VelocidadX, &VelocidadY};
    Engancha(Pic_Velocidad, 1555, [this, d](int, int x, int) { PulsaDeslizador(d, x); });
    Pic_Velocidad.AlMover = [this, d](int b, int x, int y) {
      if (!ModoAyuda) MueveDeslizador(d, b, x, y);
    };
  }

  Pic_BotReglas.Nombre = "Pic_BotReglas";
  Engancha(Pic_BotReglas, 1560, [this](int, int, int) { AbreReglas(); });
  Pic_BotQueEs.Nombre = "Pic_BotQueEs";
  // En el modo de ayuda, el "?" abre su propio tema como cualquier control;
  // con la tecla de ayuda, el del propio botón.
  Engancha(Pic_BotQueEs, 1241, [this](int, int, int) { EmpiezaAyuda(); });
  Pic_BotQueEs.TemaTecla = 1602;
  Pic_BotSalir.Nombre = "Pic_BotSalir";
  Engancha(Pic_BotSalir, 0, [this](int, int, int) { Sale(); });
}

// El panel de normas: su fondo, los puntos de la partida y su salida.
void Personal::PreparaPanelReglas() {
  Pic_PersoReglas.Nombre = "Pic_PersoReglas";
  Pic_PersoReglas.Imagen.PonColorFondo(GrisClaro);
  Engancha(Pic_PersoReglas, 0, nullptr);
  Pic_PersoReglas.TemaTecla = 1600;
  Pic_Limite.Nombre = "Pic_Limite";
  Pic_Limite.Imagen.PonColorFondo(GrisClaro);
  Engancha(Pic_Limite, 1690, [this](int, int x, int y) { PulsaLimite(x, y); });
  Pic_Limite.AlMover = [this](int, int x, int y) {
    if (!ModoAyuda) MueveLimite(x, y);
  };
  Pic_Limite.AlSoltar = [this](int, int, int) { SueltaLimite(); };
  Pic_BotSalirPersoReglas.Nombre = "Pic_BotSalirPersoReglas";
  Engancha(Pic_BotSalirPersoReglas, 0, nullptr);
  Pic_BotSalirPersoReglas.AlClic = [this] {
    // El clic cuya pulsación terminó el modo de ayuda no cierra el panel.
    if (pulsadoEnAyuda_ == &Pic_BotSalirPersoReglas) {
      pulsadoEnAyuda_ = nullptr;
      return;
    }
    CierraReglas();
  };
}

// El panel del juego limpio: su botón, su fondo y su salida.
void Personal::PreparaPanelLimpio() {
  Pic_BotLimpio.Nombre = "Pic_BotLimpio";
  Engancha(Pic_BotLimpio, 1700, [this](int, int, int) { AbreLimpio(); });
  Pic_PersoLimpio.Nombre = "Pic_PersoLimpio";
  Pic_PersoLimpio.Imagen.PonColorFondo(GrisClaro);
  Engancha(Pic_PersoLimpio, 0, nullptr);
  Pic_PersoLimpio.TemaTecla = 1705;
  Pic_BotSalirPersoLimpio.Nombre = "Pic_BotSalirPersoLimpio";
  Engancha(Pic_BotSalirPersoLimpio, 0, nullptr);
  Pic_BotSalirPersoLimpio.AlClic = [this] {
    if (pulsadoEnAyuda_ == &Pic_BotSalirPersoLimpio) {
      pulsadoEnAyuda_ = nullptr;
      return;
    }
    CierraLimpio();
  };
}

// El panel de la accesibilidad, como el del juego limpio.
void Personal::PreparaPanelAcceso() {
  Pic_BotAcceso.Nombre = "Pic_BotAcceso";
  Engancha(Pic_BotAcceso, 1730, [this](int, int, int) { AbreAcceso(); });
  Pic_PersoAcceso.Nombre = "Pic_PersoAcceso";
  Pic_PersoAcceso.Imagen.PonColorFondo(GrisClaro);
  Engancha(Pic_PersoAcceso, 0, nullptr);
  Pic_PersoAcceso.TemaTecla = 1735;
  Pic_BotSalirPersoAcceso.Nombre = "Pic_BotSalirPersoAcceso";
  Engancha(Pic_BotSalirPersoAcceso, 0, nullptr);
  Pic_BotSalirPersoAcceso.AlClic = [this] {
    if (pulsadoEnAyuda_ == &Pic_BotSalirPersoAcceso) {
      pulsadoEnAyuda_ = nullptr;
      return;
    }
    CierraAcceso();
  };
}

// Fuera de los controles la pulsación solo termina el modo de ayuda; el
// tabulador mueve el foco y espacio o Intro lo pulsan.
void Personal::AtiendeTeclado() {
  AlPulsar = [this](int, int, int) {
    if (ModoAyuda) TerminaAyuda();
  };
  AlTecla = [this](int codigo) {
    if (ModoAyuda && codigo == 27) {
      TerminaAyuda();
      return true;
    }
    if (codigo == 9 || codigo == TeclaTabAtras) {
      MueveFoco(codigo == 9 ? 1 : -1);
      return true;
    }
    if ((codigo == ' ' || codigo == 13) && !dynamic_cast<CajaTexto*>(Foco)) return ActivaFoco();
    return false;
  };
  AlCerrarSistema = [this] { Sale(); };
}

// Donde se ve el foco: el botón y el campo de cada selector, el interior de
// los demás marcos (las cajas de nombre ya tienen su cursor).
void Personal::MarcaFocos() {
  auto marco = [](Control& c, int x, int y, int w, int h) {
    c.MarcoFocoX = x, c.MarcoFocoY = y, c.MarcoFocoAncho = w, c.MarcoFocoAlto = h;
  };
  for (int i = 1; i <= 37; ++i)
    if (ExisteSelector(i)) marco(Selector(i), 2, 12, AnchoSelector(i) - 2, 25);
  marco(Pic_BotAcceso, 3, 3, 136, 18);
  marco(Pic_BotSalirPersoAcceso, 2, 2, 46, 46);
  marco(Pic_PersoAcceso, 4, 4, 622, 457);
  for (int i = 1; i <= 4; ++i) marco(Pic_NivelJue[i], 4, 14, 136, 47);
  marco(Pic_Velocidad, 4, 14, 137, 50);
  marco(Pic_Limite, 4, 10, 124, 64);
  marco(Pic_BotReglas, 3, 3, 136, 18);
  marco(Pic_BotLimpio, 3, 3, 136, 18);
  marco(Pic_BotSalirPersoLimpio, 2, 2, 46, 46);
  marco(Pic_PersoLimpio, 4, 4, 622, 457);
  marco(Pic_BotQueEs, 3, 3, 16, 16);
  marco(Pic_BotSalir, 2, 2, 46, 46);
  marco(Pic_BotSalirPersoReglas, 2, 2, 46, 46);
  marco(Pic_PersoReglas, 4, 4, 622, 457);
}

void Personal::Engancha(Control& c, int tema, AlRaton pulsar) {
  c.TemaAyuda = tema;
  c.AlPulsar = [this, &c, tema, pulsar](int b, int x, int y) {
    pulsadoEnAyuda_ = nullptr;
    if (ModoAyuda) {
      pulsadoEnAyuda_ = &c;
      TerminaAyuda();
      if (tema) AbreTemaPersonal(tema);
      return;
    }
    // El control pulsado toma el foco: la tecla de ayuda abre su tema.
    Foco = &c;
    if (pulsar) pulsar(b, x, y);
  };
}

// Orden del tabulador: los cuatro jugadores en su orden, los selectores
// generales de arriba abajo, la velocidad y los botones; con el panel de
// normas abierto, solo lo suyo.
std::vector<Control*> Personal::OrdenFoco() {
  std::vector<Control*> v;
  if (Pic_PersoReglas.Visible) {
    v.push_back(&Pic_PersoReglas);
    for (int i : {7, 6, 8, 13, 11, 12, 9, 10}) v.push_back(&Selector(i));
    v.push_back(&Pic_Limite);
    v.push_back(&Pic_BotSalirPersoReglas);
    return v;
  }
  if (Pic_PersoAcceso.Visible) {
    v.push_back(&Pic_PersoAcceso);
    for (int i = 36; i <= 37; ++i) v.push_back(&Selector(i));
    v.push_back(&Pic_BotSalirPersoAcceso);
    return v;
  }
  if (Pic_PersoLimpio.Visible) {
    v.push_back(&Pic_PersoLimpio);
    for (int i = 31; i <= 35; ++i) v.push_back(&Selector(i));
    v.push_back(&Pic_BotSalirPersoLimpio);
    return v;
  }
  for (int i = 1; i <= 4; ++i) {
    v.push_back(&Txt_Nombre[i]);
    v.push_back(&Pic_NivelJue[i]);
    v.push_back(&Selector(20 + i));
    v.push_back(&Selector(24 + i));
  }
  for (int i : {3, 1, 2, 5, 4}) v.push_back(&Selector(i));
  for (Control* c : {static_cast<Control*>(&Pic_BotAcceso), static_cast<Control*>(&Pic_Velocidad),
                     static_cast<Control*>(&Pic_BotLimpio),
                     static_cast<Control*>(&Pic_BotReglas), static_cast<Control*>(&Pic_BotQueEs),
                     static_cast<Control*>(&Pic_BotSalir)})
    v.push_back(c);
  return v;
}

void Personal::MueveFoco(int paso) {
  const std::vector<Control*> orden = OrdenFoco();
  const auto it = std::find(orden.begin(), orden.end(), Foco);
  const int n = static_cast<int>(orden.size());
  int i = it == orden.end() ? (paso > 0 ? -1 : 0) : static_cast<int>(it - orden.begin());
  i = ((i + paso) % n + n) % n;
  Foco = orden[static_cast<std::size_t>(i)];
  if (auto* t = dynamic_cast<CajaTexto*>(Foco))
    t->PosicionCursor = static_cast<int>(CuentaCaracteres(t->Texto));
  ::Refresca();
  Di(DescribeFoco());
}

// Espacio o Intro sobre un botón o un selector con el foco: como pulsarlo.
bool Personal::ActivaFoco() {
  for (int i = 1; i <= 37; ++i)
    if (ExisteSelector(i) && Foco == &Selector(i)) {
      PulsaSelector(i, 5, 18);
      return true;
    }
  if (Foco == &Pic_BotReglas) AbreReglas();
  else if (Foco == &Pic_BotLimpio) AbreLimpio();
  else if (Foco == &Pic_BotSalirPersoLimpio) CierraLimpio();
  else if (Foco == &Pic_BotAcceso) AbreAcceso();
  else if (Foco == &Pic_BotSalirPersoAcceso) CierraAcceso();
  else if (Foco == &Pic_BotQueEs) EmpiezaAyuda();
  else if (Foco == &Pic_BotSalirPersoReglas) CierraReglas();
  else if (Foco == &Pic_BotSalir) Sale();
  else return false;
  return true;
}

// --------------------------------------------------------------------------
// Dibujo

void Personal::DibujaPersonal() {
  Superficie& s = Imagen;
  const int W = Ancho, H = Alto;
  DibujaMarcoRealzado(s, W, H);
  s.Caja(52, 145, 528, 178, Purpura);
  s.Caja(234, 7, 164, 454, Purpura);
  PintaSentido();

  for (int i = 1; i <= 4; ++i) {
    const int x = PanelX[i], y = PanelY[i];
    s.Caja(x - 12, y - 7, 158, 172, GrisClaro);
    s.Rectangulo(x - 12, y - 7, 158, 172, Gris);
    s.Rectangulo(x - 11, y - 6, 156, 170, Gris);
    s.Linea(x - 12, y - 7, x - 12 + 157, y - 7, Blanco);
    s.Linea(x - 12, y - 7, x - 12, y - 7 + 171, Blanco);
    s.Linea(x - 11, y - 6, x - 11 + 155, y - 6, Blanco);
    s.Linea(x - 11, y - 6, x - 11, y - 6 + 169, Blanco);
    Relieve(s, x, y - 1, "Nombre..:", Letra, false, "Nombre..:");

    // La caja del nombre, 83 × 19 con su marco hundido de dos píxeles.
    const int tx = x + 52, ty = y - 2;
    s.Linea(tx, ty, tx + 82, ty, Gris);
    s.Linea(tx, ty, tx, ty + 18, Gris);
    s.Linea(tx + 1, ty + 1, tx + 81, ty + 1, Negro);
    s.Linea(tx + 1, ty + 1, tx + 1, ty + 17, Negro);
    s.Linea(tx, ty + 18, tx + 82, ty + 18, Blanco);
    s.Linea(tx + 82, ty, tx + 82, ty + 18, Blanco);
    s.Linea(tx + 1, ty + 17, tx + 81, ty + 17, GrisClaro);
    s.Linea(tx + 81, ty + 1, tx + 81, ty + 17, GrisClaro);
    CajaTexto& t = Txt_Nombre[i];
    t.Mueve(tx + 2, ty + 2, 79, 15);
    t.PonTexto(J.Nombres[i]);

    Pic_NivelJue[i].Mueve(x + 1, y + 18, 143, 65);
    DibujaDeslizador({&Pic_NivelJue[i], &J.Nivel[i], &NivelX[i], &NivelY[i]}, 17, 0,
                     " Nivel de juego  ", " Nivel de juego ", 33);

    Selector(20 + i).Mueve(x - 6, y + 83);
    DibujaSelector(Titulo(20 + i), 20 + i, J.FichasJugador[i]);
    Selector(24 + i).Mueve(x - 6, y + 122);
    DibujaSelector(Titulo(24 + i), 24 + i, J.TipoJuego[i]);
  }

  const int yGeneral[6] = {0, 53, 98, 8, 399, 344};
  for (int i = 1; i <= 5; ++i) {
    Selector(i).Mueve(52, yGeneral[i]);
    DibujaSelector(Titulo(i), i, Variable(i));
  }

  Pic_Velocidad.Mueve(426, 40, 144, 70);
  DibujaDeslizador({&Pic_Velocidad, &J.Velocidad, &VelocidadX, &VelocidadY}, 19, 2,
                   " Velocidad de juego  ", " Velocidad de juego ", 23);

  Pic_BotLimpio.Mueve(427, 118, 143, 25);
  Pic_BotLimpio.Imagen.PonColorFondo(GrisClaro);
  DibujaBotonTexto(Pic_BotLimpio, "Juego limpio >>", Fuente{"MS Sans Serif", 9.75, false, false},
                   25, 3, Azul);
  PonCursor(Pic_BotLimpio, "ManoIndice");

  Pic_BotAcceso.Mueve(427, 8, 143, 25);
  Pic_BotAcceso.Imagen.PonColorFondo(GrisClaro);
  DibujaBotonTexto(Pic_BotAcceso, "Accesibilidad >>", Fuente{"MS Sans Serif", 9.75, false, false},
                   20, 3, Azul);
  PonCursor(Pic_BotAcceso, "ManoIndice");

  Pic_BotReglas.Mueve(427, 350, 143, 25);
  Pic_BotReglas.Imagen.PonColorFondo(GrisClaro);
  DibujaBotonTexto(Pic_BotReglas, "Normas de juego >>", Fuente{"MS Sans Serif", 9.75, false, false},
                   11, 3, Azul);
  PonCursor(Pic_BotReglas, "ManoIndice");

  Pic_BotQueEs.Mueve(606, 6, 23, 23);
  Pic_BotQueEs.Imagen.PonColorFondo(GrisClaro);
  DibujaQueEs(false);
  PonCursor(Pic_BotQueEs, "ManoIndice");

  Pic_BotSalir.Mueve(566, 405, 50, 50);
  PintaPuertaSalir(Pic_BotSalir);
  PonCursor(Pic_BotSalir, "ManoIndice");

  DibujaReglas();
  DibujaLimpio();
  DibujaAcceso();
}

void Personal::PintaSentido() {
  Imagen.Copia(SentidoX, SentidoY, 123, 97, J.SentidoJuego == 1 ? Pic_Direc : Pic_Inver, 0, 0);
}

// Botón de texto con relieve: blanco arriba y a la izquierda, negro abajo y
// a la derecha; el rótulo en blanco y, un píxel más allá, en su sombra.
void Personal::DibujaBotonTexto(CajaDibujo& c, const std::string& texto, const Fuente& f, int x,
                                int y, Color sombra) {
  Superficie& s = c.Imagen;
  const int w = c.Ancho, h = c.Alto;
  s.Limpia();
  s.Rectangulo(0, 0, w + 1, h + 1, Blanco);
  s.Linea(w - 1, 0, w - 1, h - 1, Negro);
  s.Linea(0, h - 1, w - 1, h - 1, Negro);
  s.Texto(x, y, texto, f, Blanco);
  s.Texto(x + 1, y + 1, texto, f, sombra);
}

// El "?" se ve hundido mientras dura el modo de ayuda: marco al revés, fondo
// tramado como un botón que se queda pulsado y el signo un píxel más abajo.
void Personal::DibujaQueEs(bool hundido) {
  const Fuente f{"MS Sans Serif", 13.5, false, false};
  if (!hundido) {
    DibujaBotonTexto(Pic_BotQueEs, "?", f, 5, -1, Negro);
    return;
  }
  Superficie& s = Pic_BotQueEs.Imagen;
  s.Limpia();
  for (int y = 2; y < 21; ++y)
    for (int x = 2; x < 21; ++x)
      if ((x + y) % 2 == 0) s.PonPixel(x, y, Blanco);
  s.Linea(0, 0, 22, 0, Negro);
  s.Linea(0, 0, 0, 22, Negro);
  s.Linea(1, 1, 21, 1, Gris);
  s.Linea(1, 1, 1, 21, Gris);
  s.Linea(22, 0, 22, 22, Blanco);
  s.Linea(0, 22, 22, 22, Blanco);
  s.Texto(6, 0, "?", f, Blanco);
  s.Texto(7, 1, "?", f, Negro);
}

void Personal::DibujaDeslizador(Deslizador d, int ytrack, int yalto, const char* rotulo,
                                const char* rotuloAzul, int xrotulo) {
  Superficie& s = d.Caja->Imagen;
  s.Limpia();
  *d.X = static_cast<Entero>(*d.Valor + 16);
  *d.Y = static_cast<Entero>(39 + yalto);
  s.Copia(9, ytrack, 126, 43, Hoja(), 102, 102);
  s.Copia(*d.X, *d.Y, 12, 18, Hoja(), 229, 102);
  s.Rectangulo(0, 5, 143, 58 + yalto, Blanco);
  s.Rectangulo(1, 6, 143, 58 + yalto, Gris);
  Relieve(s, xrotulo, 0, rotulo, Letra, true, rotuloAzul);
}

void Personal::DibujaReglas() {
  Pic_PersoReglas.Mueve(ReglasX, ReglasY, 630, 465);
  Superficie& s = Pic_PersoReglas.Imagen;
  s.Limpia();
  struct Grupo {
    int y;
    const char* titulo;
    int izquierda, derecha;
  };
  const Grupo grupos[] = {{31, " Reparto de fichas  ", 7, 6},
                          {114, " Salidas  ", 8, 13},
                          {197, " Cierres  ", 11, 12},
                          {280, " Anotación de puntos  ", 9, 10}};
  for (const Grupo& g : grupos) {
    s.Rectangulo(64, g.y, 500, 65, Blanco);
    s.Rectangulo(65, g.y + 1, 500, 65, Gris);
    const int tw = Superficie::AnchoTexto(g.titulo, Letra);
    const int cx = static_cast<int>(std::lround(64 + 250 - tw / 2.0));
    Relieve(s, cx, g.y - 8, g.titulo, Letra, true, g.titulo);
    Selector(g.izquierda).Mueve(ReglasX + 90, ReglasY + g.y + 12);
    Selector(g.derecha).Mueve(ReglasX + 363, ReglasY + g.y + 12);
    DibujaSelector(Titulo(g.izquierda), g.izquierda, Variable(g.izquierda));
    DibujaSelector(Titulo(g.derecha), g.derecha, Variable(g.derecha));
  }
  Pic_Limite.Mueve(ReglasX + 250, ReglasY + 360, 132, 77);
  DibujaLimite();
  Pic_BotSalirPersoReglas.Mueve(ReglasX + 564, ReglasY + 403, 50, 50);
  PintaPuertaSalir(Pic_BotSalirPersoReglas);
  PonCursor(Pic_BotSalirPersoReglas, "ManoIndice");

  Pic_PersoReglas.Oculta();
  for (int i = 6; i <= 13; ++i) Selector(i).Oculta();
  Pic_Limite.Oculta();
  Pic_BotSalirPersoReglas.Oculta();
}

namespace {

// Un párrafo en líneas de ancho como mucho ancho: corta entre palabras.
std::vector<std::string> Parte(const std::string& texto, const Fuente& f, int ancho) {
  std::vector<std::string> lineas;
  std::string linea;
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t fin = std::min(texto.find(' ', i), texto.size());
    const std::string palabra = texto.substr(i, fin - i);
    const std::string con = linea.empty() ? palabra : linea + " " + palabra;
    if (!linea.empty() && Superficie::AnchoTexto(con, f) > ancho) {
      lineas.push_back(linea);
      linea = palabra;
    } else {
      linea = con;
    }
    i = fin + 1;
  }
  if (!linea.empty()) lineas.push_back(linea);
  return lineas;
}

}  // namespace

// Panel del juego limpio: qué jugador automático juega cada silla, cuál da
// los consejos del tutor y, en palabras, en qué se diferencian.
void Personal::DibujaLimpio() {
  Pic_PersoLimpio.Mueve(ReglasX, ReglasY, 630, 465);
  Superficie& s = Pic_PersoLimpio.Imagen;
  s.Limpia();
  auto grupo = [&](int y, int alto, const char* titulo) {
    s.Rectangulo(64, y, 500, alto, Blanco);
    s.Rectangulo(65, y + 1, 500, alto, Gris);
    const int tw = Superficie::AnchoTexto(titulo, Letra);
    Relieve(s, static_cast<int>(std::lround(64 + 250 - tw / 2.0)), y - 8, titulo, Letra, true,
            titulo);
  };
  grupo(31, 110, " Jugadores automáticos  ");
  // Las sillas como en la mesa: izquierda y arriba, derecha y abajo.
  const int xs[5] = {0, 90, 363, 90, 363}, ys[5] = {0, 43, 43, 88, 88};
  for (int i = 1; i <= 4; ++i) {
    Selector(30 + i).Mueve(ReglasX + xs[i], ReglasY + ys[i]);
    DibujaSelector(Titulo(30 + i), 30 + i, Variable(30 + i));
  }
  grupo(166, 65, " Tutor de juego  ");
  Selector(35).Mueve(ReglasX + 90, ReglasY + 178);
  DibujaSelector(Titulo(35), 35, Variable(35));
  int y = 180;
  for (const std::string& l : Parte("Con «Juega limpio» el tutor pone junto a cada ficha que "
                                    "puede jugar su probabilidad de ganar la mano.",
                                    Letra, 260)) {
    s.Texto(292, y, l, Letra, Negro);
    y += 14;
  }

  // La diferencia, en un panel hundido.
  const int px = 64, py = 252, pw = 500, ph = 136;
  s.Caja(px, py, pw, ph, Blanco);
  s.Linea(px, py, px + pw - 1, py, Gris);
  s.Linea(px, py, px, py + ph - 1, Gris);
  s.Linea(px + 1, py + 1, px + pw - 2, py + 1, Negro);
  s.Linea(px + 1, py + 1, px + 1, py + ph - 2, Negro);
  const char* const parrafos[] = {
      "«Ve todas las fichas» es el jugador automático de siempre: para elegir mira las manos de "
      "todos, también las fichas que usted no ve.",
      "«Juega limpio» solo sabe lo que sabría una persona en su silla: sus fichas, lo que se ha "
      "jugado, quién ha pasado y cuántas fichas le quedan a cada uno. Imagina muchos repartos "
      "posibles de las fichas que no ve, juega cada mano hasta el final y se queda con la ficha "
      "que más partidas gana. Aun sin mirar, gana más que el que ve todas las fichas.",
  };
  y = py + 8;
  for (const char* p : parrafos) {
    for (const std::string& l : Parte(p, Letra, pw - 24)) {
      s.Texto(px + 12, y, l, Letra, Negro);
      y += 14;
    }
    y += 6;
  }

  Pic_BotSalirPersoLimpio.Mueve(ReglasX + 564, ReglasY + 403, 50, 50);
  PintaPuertaSalir(Pic_BotSalirPersoLimpio);
  PonCursor(Pic_BotSalirPersoLimpio, "ManoIndice");

  Pic_PersoLimpio.Oculta();
  for (int i = 31; i <= 35; ++i) Selector(i).Oculta();
  Pic_BotSalirPersoLimpio.Oculta();
}

// Panel de la accesibilidad: la lectura en voz alta, la escala de la mesa y,
// en palabras, las teclas con que se juega sin ratón.
void Personal::DibujaAcceso() {
  Pic_PersoAcceso.Mueve(ReglasX, ReglasY, 630, 465);
  Superficie& s = Pic_PersoAcceso.Imagen;
  s.Limpia();
  auto grupo = [&](int y, int alto, const char* titulo) {
    s.Rectangulo(64, y, 500, alto, Blanco);
    s.Rectangulo(65, y + 1, 500, alto, Gris);
    const int tw = Superficie::AnchoTexto(titulo, Letra);
    Relieve(s, static_cast<int>(std::lround(64 + 250 - tw / 2.0)), y - 8, titulo, Letra, true,
            titulo);
  };
  auto texto = [&](int x, int y, const char* t, int ancho) {
    for (const std::string& l : Parte(t, Letra, ancho)) {
      s.Texto(x, y, l, Letra, Negro);
      y += 14;
    }
  };
  grupo(31, 75, " Lectura en voz alta  ");
  Selector(36).Mueve(ReglasX + 90, ReglasY + 48);
  DibujaSelector(Titulo(36), 36, Variable(36));
  texto(292, 44, "Dice a quién le toca, cada jugada y cada pase, el final de la mano, los "
                 "mensajes y, aquí, el control con el foco. Necesita el servicio de voz "
                 "(speech-dispatcher).", 260);
  grupo(126, 75, " Tamaño de la mesa  ");
  Selector(37).Mueve(ReglasX + 90, ReglasY + 143);
  DibujaSelector(Titulo(37), 37, Variable(37));
  texto(292, 139, "Cuántos píxeles de la pantalla ocupa cada uno de la mesa. Se aplica la "
                  "próxima vez que se abre el juego; ZELORINA_ESCALA manda sobre ella.", 260);

  // Las teclas de la mesa, en un panel hundido.
  const int px = 64, py = 222, pw = 500, ph = 170;
  s.Caja(px, py, pw, ph, Blanco);
  s.Linea(px, py, px + pw - 1, py, Gris);
  s.Linea(px, py, px, py + ph - 1, Gris);
  s.Linea(px + 1, py + 1, px + pw - 2, py + 1, Negro);
  s.Linea(px + 1, py + 1, px + 1, py + ph - 2, Negro);
  const char* const teclas[] = {
      "Flechas izquierda y derecha, Inicio y Fin: eligen una de sus fichas (la marca dice si cabe).",
      "Flecha arriba: pone la ficha elegida; flecha abajo: pasa, si no cabe ninguna.",
      "Si la ficha cabe por los dos lados, las flechas izquierda y derecha eligen el extremo.",
      "Reparto a mano: las flechas recorren el triángulo, AvPág da la ficha a la mano marcada, "
      "RePág cambia de mano y Supr devuelve la última.",
      "F2: el tutor. F3: el marcador. F4: esta ventana. F5: dice sus fichas y los extremos.",
  };
  int y = py + 8;
  for (const char* t : teclas) {
    for (const std::string& l : Parte(t, Letra, pw - 24)) {
      s.Texto(px + 12, y, l, Letra, Negro);
      y += 14;
    }
    y += 4;
  }

  Pic_BotSalirPersoAcceso.Mueve(ReglasX + 564, ReglasY + 403, 50, 50);
  PintaPuertaSalir(Pic_BotSalirPersoAcceso);
  PonCursor(Pic_BotSalirPersoAcceso, "ManoIndice");

  Pic_PersoAcceso.Oculta();
  for (int i = 36; i <= 37; ++i) Selector(i).Oculta();
  Pic_BotSalirPersoAcceso.Oculta();
}

void Personal::DibujaLimite() {
  Superficie& s = Pic_Limite.Imagen;
  s.Limpia();
  s.Copia(37, 30, 69, 29, Hoja(), 102, 146);
  s.Rectangulo(0, 5, 131, 72, Blanco);
  s.Rectangulo(1, 6, 131, 72, Gris);
  s.Rectangulo(10, 20, 113, 49, Blanco, 2);
  s.Linea(9, 19, 123, 19, Gris);
  s.Linea(9, 20, 122, 20, Gris);
  s.Linea(9, 19, 9, 68, Gris);
  s.Linea(10, 20, 10, 67, Gris);
  Relieve(s, 14, -3, "  Puntos de la partida  ", Letra, true, "  Puntos de la partida  ");
  DibujaPuntosPartida();
}

void Personal::DibujaPuntosPartida() {
  Superficie& s = Pic_Limite.Imagen;
  s.Caja(45, 38, 24, 13, GrisClaro);
  const std::string t = std::to_string(J.PuntosPartida);
  s.Texto(56 - Superficie::AnchoTexto(t, LetraNegrita) / 2, 38, t, LetraNegrita, Negro);
}

void Personal::DibujaSelector(const std::string& titulo, int orden, int valor) {
  CajaDibujo& c = Selector(orden);
  Superficie& s = c.Imagen;
  const int w = AnchoSelector(orden);
  s.Limpia();
  s.Copia(4, 14, 29, 20, Hoja(), 242, 102);
  s.Rectangulo(0, 6, w + 1, 31, Blanco);
  s.Rectangulo(1, 7, w + 1, 31, Gris);
  const int t = Superficie::AnchoTexto(titulo, Letra);
  const int cx = static_cast<int>(std::lround((w - t) / 2.0));
  // Los rellenos cuentan los dos bordes: borran también la fila 7 del marco.
  s.Caja(cx - 2, 5, t + 5, 3, GrisClaro);
  s.Texto(cx, -2, titulo, Letra, Blanco);
  s.Texto(cx + 1, -1, titulo, Letra, Azul);
  PintaCampoOpcion(s, w);
  if (valor >= 0 && valor <= 5)
    s.Texto(40, 17, Recorta(TextosOpcion[valor][orden]), LetraNegrita, Negro);
}

// --------------------------------------------------------------------------
// Selectores

void Personal::CambiaSelector(Entero& valor, int selector, const std::function<void()>& alCambiar) {
  // El valor nuevo, ya entre las opciones, antes de sonar: el sonido atiende
  // eventos y lo que mire el registro entonces ve una opción de verdad, y lo
  // que la enseña (las manos) ya la enseña.
  const int siguiente = valor + 1;
  valor = static_cast<Entero>(
      siguiente < 1 || siguiente > 5 || Recorta(TextosOpcion[siguiente][selector]).empty()
          ? 1
          : siguiente);
  if (alCambiar) alCambiar();
  TocaSonido(6);
  Superficie& s = Selector(selector).Imagen;
  s.Copia(4, 14, 29, 20, Hoja(), 242, 123);
  // El campo entero y su marco: los acentos de la letra suben hasta él.
  PintaCampoOpcion(s, AnchoSelector(selector));
  ::Refresca();
  Pausa(100);
  s.Copia(4, 14, 29, 20, Hoja(), 242, 102);
  s.Texto(40, 17, Recorta(TextosOpcion[valor][selector]), LetraNegrita, Negro);
  TocaSonido(7);
  // El valor nuevo, también cuando cambia con el ratón.
  Di(Describe(&Selector(selector)));
}

namespace {

// Un reparto deja a lo sumo un blanco doble; el registro recién arrancado
// tiene las 28 casillas a 0-0.
bool HayManos() {
  for (int p = 1; p <= 4; ++p)
    for (int s = 1; s <= 7; ++s)
      if (J.Fichas[1][s][p] != 0 || J.Fichas[2][s][p] != 0) return true;
  return false;
}

bool EnBotonSelector(int x, int y) { return x >= 4 && x <= 33 && y >= 14 && y <= 34; }

const char* const TextoOcultasConManual =
    "Si elige 'Ocultas' en 'Fichas del jugador' no podrá seguir con el  'Tipo de juego'  de "
    "este jugador seleccionado a 'Manual'. Si pulsa el botón Aceptar se actualizará el  'Tipo "
    "de juego' a 'Automático'. Si  pulsa  el  botón  Cancelar  no  se  modificará ningún valor.";
const char* const TextoManualConOcultas =
    "Para que pueda pasar a 'Manual' el 'Tipo de juego' de este jugador, las 'Fichas del "
    "jugador' deben estar 'Visibles'. Si pulsa el botón Aceptar se seleccionará dicho valor de "
    "forma automática. Si pulsa el botón Cancelar no se modificará ningún valor.";
const char* const TextoSentidoEnMano =
    "No  se  puede  cambiar  el  Sentido  del  juego  durante  el desarrollo de  una  mano.  "
    "Cuando finalice la mano actual podrá realizar dicho cambio.";
const char* const TextoEmpateSinRepetir =
    "La  opción  que  se  selecciona  en  este  selector  solo  tiene trascendencia si el "
    "selector 'Pareja ganadora si hay empate' tiene activada la opción 'Se repite la mano'.";
const char* const TextoAnotacionConManos =
    "No  se  puede  modificar  el  valor  del  selector   'Sistema de anotación'  si ya se han "
    "anotado los puntos de alguna mano. Cuando finalice la partida actual podrá realizar dicho "
    "cambio.";
const char* const TextoPuntosGanadorEnPartida =
    "Si modifica el valor de este selector cuando hay una partida en juego,  se recomienda "
    "comenzar una nueva partida para que este cambio se aplique de forma homogénea en todas las "
    "manos de la misma.";

}  // namespace

void Personal::MueveSelector(int i, int x, int y) {
  CajaDibujo& c = Selector(i);
  const bool dentro = EnBotonSelector(x, y);
  if (dentro && c.Cursor.Tipo == TipoPuntero::Defecto)
    PonCursor(c, "ManoIndice");
  else if (!dentro && c.Cursor.Tipo != TipoPuntero::Defecto)
    QuitaMano(c);
}

void Personal::PulsaSelector(int i, int x, int y) {
  if (!ExisteSelector(i) || !EnBotonSelector(x, y)) return;
  // Una pulsación que llega mientras otro selector hace lo suyo (dentro de
  // sus sonidos: Intro muy seguido) espera su turno: cada una actúa una vez
  // y entera, sin anidarse en la anterior.
  if (actuando_) {
    pendientes_.push_back(i);
    return;
  }
  actuando_ = true;
  // Las que quedan tras cerrar la ventana ya no tocan nada.
  const bool vista = EsVisible();
  ActuaSelector(i);
  while (!pendientes_.empty() && EsVisible() == vista) {
    const int siguiente = pendientes_.front();
    pendientes_.pop_front();
    ActuaSelector(siguiente);
  }
  pendientes_.clear();
  actuando_ = false;
}

void Personal::ActuaSelector(int i) {
  if (i >= 21 && i <= 24) {
    const int p = i - 20;
    CambiaSelector(J.FichasJugador[p], i, [p] {
      if (J.PartidaPendiente) Pres->DibujaMano(p);
    });
    if (J.FichasJugador[p] == 1 && J.TipoJuego[p] == 2) {
      Pres->Mensaje("Selecciones incompatibles", TextoOcultasConManual, 5, 2);
      ActuaSelector(J.RespuestaSi ? 24 + p : i);
    }
    return;
  }
  if (i >= 25 && i <= 28) {
    const int p = i - 24;
    CambiaSelector(J.TipoJuego[p], i);
    // El jugador del turno que pasa al ordenador deja lo que la persona
    // tuviera entre manos (los modos del botón derecho).
    if (p == J.JugadorActual && J.TipoJuego[p] != 2) SueltaManoPersona();
    if (J.TipoJuego[p] == 2 && J.FichasJugador[p] == 1) {
      Pres->Mensaje("Selecciones incompatibles", TextoManualConOcultas, 5, 2);
      if (!J.RespuestaSi)
        ActuaSelector(i);
      else if (J.FichasJugador[p] == 1)
        ActuaSelector(20 + p);
    }
    return;
  }
  switch (i) {
    case 3:
      if (J.NumJugada < 2) {
        CambiaSelector(J.SentidoJuego, 3);
        J.Sentido = J.SentidoJuego == 1 ? 1 : -1;
        PintaSentido();
        ::Refresca();
      } else {
        Pres->Mensaje("Selección improcedente", TextoSentidoEnMano, 3, 1);
      }
      break;
    case 2:
      // Con o sin partida, pero solo si hay manos en la mesa: al arrancar el
      // registro está a cero y saldrían cuatro manos de blancas dobles.
      CambiaSelector(J.FichasPuestas, 2, [] {
        if (HayManos())
          for (int p = 1; p <= 4; ++p) Pres->DibujaMano(p);
      });
      break;
    case 12:
      if (J.EmpateGana != 1) Pres->Mensaje("Selección intrascendente", TextoEmpateSinRepetir, 3, 1);
      CambiaSelector(J.EmpateSale, 12);
      break;
    case 9:
      if (!J.PartidaPendiente || J.NumMano == 0 || (J.NumMano == 1 && J.ManoEnCurso)) {
        CambiaSelector(J.SistemaAnotacion, 9);
        Pres->DibujaBotones();
      } else {
        Pres->Mensaje("Selección improcedente", TextoAnotacionConManos, 3, 1);
      }
      break;
    case 10:
      if (J.NumMano > 1)
        Pres->Mensaje("Selector 'Puntos que se anota el ganador'", TextoPuntosGanadorEnPartida, 4, 1);
      CambiaSelector(J.PuntosGanador, 10);
      break;
    case 36:
      CambiaSelector(J.LecturaVoz, 36);
      // Sin servicio de voz, lo dice (una vez) al activarla.
      CompruebaVoz();
      break;
    case 37:
      CambiaSelector(opcionEscala, 37);
      J.EscalaMesa = EscalasSelector[opcionEscala];
      break;
    default:
      // 1, 4, 5, 6, 7, 8, 11 y 13: el juego lee el valor donde lo usa (el
      // reparto manual en curso vuelve a empezar al azar si pasa a Aleatorio).
      CambiaSelector(Variable(i), i);
      break;
  }
}

// --------------------------------------------------------------------------
// Nombres, niveles y velocidad

void Personal::CambiaNombre(int i) {
  CajaTexto& t = Txt_Nombre[i];
  const int caret = t.PosicionCursor;
  const std::string antes = t.Texto.substr(0, DesplazamientoUtf8(t.Texto, caret));
  const std::string nuevo = NormalizaNombre(t.Texto);
  // Lo que se quita delante del cursor lo acerca; lo de detrás no lo mueve.
  const int nuevoCaret = static_cast<int>(CuentaCaracteres(NormalizaNombre(antes)));
  t.PonTexto(nuevo);
  J.Nombres[i] = nuevo;
  t.PosicionCursor = nuevoCaret;
}

void Personal::PulsaDeslizador(Deslizador d, int x) {
  if (ConMano(*d.Caja)) RatonXAnterior = x;
}

void Personal::MueveDeslizador(Deslizador d, int boton, int x, int y) {
  CajaDibujo& c = *d.Caja;
  if (boton != 0 && ConMano(c)) {
    Desplazamiento = x - RatonXAnterior;
    if (*d.Valor + Desplazamiento < 0) Desplazamiento = -*d.Valor;
    if (*d.Valor + Desplazamiento > 100) Desplazamiento = 100 - *d.Valor;
    // La pista detrás del mando sale de la hoja: el mismo trozo en los dos.
    c.Imagen.Copia(*d.X, *d.Y, 12, 18, Hoja(), *d.Valor + 109, 124);
    *d.Valor = static_cast<Entero>(*d.Valor + Desplazamiento);
    *d.X = static_cast<Entero>(*d.X + Desplazamiento);
    c.Imagen.Copia(*d.X, *d.Y, 12, 18, Hoja(), 229, 102);
    ::Refresca();
    RatonXAnterior = x;
  }
  const bool sobre = *d.X <= x && x <= *d.X + 12 && *d.Y <= y && y <= *d.Y + 18;
  if (sobre && c.Cursor.Tipo == TipoPuntero::Defecto)
    PonCursor(c, "ManoIndice");
  else if (!sobre && ConMano(c))
    QuitaMano(c);
}

// --------------------------------------------------------------------------
// Puntos de la partida

void Personal::PintaBotonLimite(bool mas, bool pulsado) {
  Pic_Limite.Imagen.Copia(mas ? BotonMasX : BotonMenosX, mas ? BotonMasY : BotonMenosY, 24, 14,
                          Hoja(), pulsado ? 172 : 147, mas ? 146 : 161);
}

void Personal::MueveLimite(int x, int y) {
  const bool sobre = BotonMasX <= x && x <= BotonMasX + 24 && BotonMasY <= y &&
                     y <= BotonMenosY + 14 && Pic_Limite.Imagen.Pixel(x, y) != GrisFlechas;
  if (sobre && Pic_Limite.Cursor.Tipo == TipoPuntero::Defecto)
    PonCursor(Pic_Limite, "ManoIndice");
  else if (!sobre && ConMano(Pic_Limite))
    QuitaMano(Pic_Limite);
  if (!ConMano(Pic_Limite) || (y > BotonMasY + 14 && RepiteMas) || (y < BotonMenosY && RepiteMenos))
    RepiteMas = RepiteMenos = false;
}

void Personal::PulsaLimite(int, int y) {
  if (!ConMano(Pic_Limite)) return;
  if (y <= BotonMasY + 14) {
    RepiteMas = true;
    RepiteBoton(true);
  }
  if (y >= BotonMenosY && ConMano(Pic_Limite)) {
    RepiteMenos = true;
    RepiteBoton(false);
  }
}

void Personal::RepiteBoton(bool mas) {
  const bool& sigue = mas ? RepiteMas : RepiteMenos;
  while (sigue) {
    const double fin = Reloj() + VueltaMinimaMs / 1000.0;
    if (mas ? J.PuntosPartida < TopePuntosPartida : J.PuntosPartida > 1) {
      PintaBotonLimite(mas, true);
      ::Refresca();
      TocaSonido(4);
      Pausa(90);
      J.PuntosPartida = static_cast<Entero>(J.PuntosPartida + (mas ? 1 : -1));
      DibujaPuntosPartida();
      PintaBotonLimite(mas, false);
      ::Refresca();
      Pausa(90);
    }
    ProcesaEventos();
    // Espera a los eventos, no da vueltas: la suelta o el movimiento que
    // acaba la repetición llegan aquí.
    while (sigue) {
      const int queda = static_cast<int>(std::ceil((fin - Reloj()) * 1000.0));
      if (queda <= 0) break;
      EsperaEventos(queda);
    }
  }
}

void Personal::SueltaLimite() {
  if (RepiteMas) {
    PintaBotonLimite(true, false);
    ::Refresca();
    RepiteMas = false;
  }
  if (RepiteMenos) {
    PintaBotonLimite(false, false);
    ::Refresca();
    RepiteMenos = false;
  }
}

// --------------------------------------------------------------------------
// Panel de normas, ayuda y salida

void Personal::AbreReglas() {
  TocaSonido(9);
  Pic_PersoReglas.Mueve(ReglasX, ReglasY);
  Pic_PersoReglas.Muestra();
  for (int i = 6; i <= 13; ++i) Selector(i).Muestra();
  Pic_Limite.Muestra();
  Pic_BotSalirPersoReglas.Muestra();
  Foco = &Pic_PersoReglas;
  ::Refresca();
}

void Personal::CierraReglas() {
  PonPunteroMesa(TipoPuntero::RelojArena);
  TocaSonido(5);
  Pic_PersoReglas.Oculta();
  for (int i = 6; i <= 13; ++i) Selector(i).Oculta();
  Pic_Limite.Oculta();
  Pic_BotSalirPersoReglas.Oculta();
  Foco = &Pic_BotReglas;
  ::Refresca();
  PonPunteroMesa(TipoPuntero::Flecha);
}

void Personal::AbreLimpio() {
  TocaSonido(9);
  Pic_PersoLimpio.Muestra();
  for (int i = 31; i <= 35; ++i) Selector(i).Muestra();
  Pic_BotSalirPersoLimpio.Muestra();
  Foco = &Pic_PersoLimpio;
  ::Refresca();
}

void Personal::AbreAcceso() {
  TocaSonido(9);
  Pic_PersoAcceso.Muestra();
  for (int i = 36; i <= 37; ++i) Selector(i).Muestra();
  Pic_BotSalirPersoAcceso.Muestra();
  Foco = &Pic_PersoAcceso;
  ::Refresca();
  Di(DescribeFoco());
}

void Personal::CierraAcceso() {
  PonPunteroMesa(TipoPuntero::RelojArena);
  TocaSonido(5);
  Pic_PersoAcceso.Oculta();
  for (int i = 36; i <= 37; ++i) Selector(i).Oculta();
  Pic_BotSalirPersoAcceso.Oculta();
  Foco = &Pic_BotAcceso;
  ::Refresca();
  PonPunteroMesa(TipoPuntero::Flecha);
  Di(DescribeFoco());
}

std::string Personal::DescribeFoco() { return Describe(Foco); }

std::string Personal::Describe(const Control* c) {
  auto nombre = [](int p) { return Recorta(J.Nombres[p]); };
  // Los niveles, como en su escala de 0 a 10.
  auto decimo = [](int v) {
    std::string t = std::to_string(v / 10);
    if (v % 10) t += "," + std::to_string(v % 10);
    return t;
  };
  for (int i = 1; i <= 4; ++i) {
    if (c == &Txt_Nombre[i]) return "Nombre del jugador " + std::to_string(i) + ": " + Txt_Nombre[i].Texto;
    if (c == &Pic_NivelJue[i]) return "Nivel de juego de " + nombre(i) + ": " + decimo(J.Nivel[i]);
  }
  for (int i = 1; i <= 37; ++i) {
    if (!ExisteSelector(i) || c != &Selector(i)) continue;
    std::string t = Titulo(i);
    if (i >= 21 && i <= 28) t += " de " + nombre(i <= 24 ? i - 20 : i - 24);
    const int v = Variable(i);
    return t + ": " + (v >= 1 && v <= 5 ? Recorta(TextosOpcion[v][i]) : std::string());
  }
  if (c == &Pic_Velocidad) return "Velocidad de juego: " + decimo(J.Velocidad);
  if (c == &Pic_Limite) return "Puntos de la partida: " + std::to_string(J.PuntosPartida);
  struct Boton {
    const Control* c;
    const char* texto;
  };
  const Boton botones[] = {
      {&Pic_BotReglas, "Normas de juego, botón"},  {&Pic_BotLimpio, "Juego limpio, botón"},
      {&Pic_BotAcceso, "Accesibilidad, botón"},    {&Pic_BotQueEs, "Ayuda de los controles, botón"},
      {&Pic_BotSalir, "Salir, botón"},             {&Pic_PersoReglas, "Normas de juego"},
      {&Pic_PersoLimpio, "Juego limpio"},          {&Pic_PersoAcceso, "Accesibilidad"},
      {&Pic_BotSalirPersoReglas, "Salir de las normas, botón"},
      {&Pic_BotSalirPersoLimpio, "Salir del juego limpio, botón"},
      {&Pic_BotSalirPersoAcceso, "Salir de la accesibilidad, botón"},
  };
  for (const Boton& b : botones)
    if (c == b.c) return b.texto;
  return {};
}

void Personal::CierraLimpio() {
  PonPunteroMesa(TipoPuntero::RelojArena);
  TocaSonido(5);
  Pic_PersoLimpio.Oculta();
  for (int i = 31; i <= 35; ++i) Selector(i).Oculta();
  Pic_BotSalirPersoLimpio.Oculta();
  Foco = &Pic_BotLimpio;
  ::Refresca();
  PonPunteroMesa(TipoPuntero::Flecha);
}

// Mientras dura el modo de ayuda ningún control ofrece la mano y el puntero
// es la flecha con interrogación: la próxima pulsación no hace lo suyo sino
// abrir su tema.
void Personal::EmpiezaAyuda() {
  ModoAyuda = true;
  DibujaQueEs(true);
  for (Control* c : Controles()) c->Cursor = Puntero{};
  Cursor = Puntero::Estandar(TipoPuntero::Ayuda);
  ::Refresca();
}

void Personal::TerminaAyuda() {
  ModoAyuda = false;
  DibujaQueEs(false);
  Cursor = Puntero::Estandar(TipoPuntero::Flecha);
  for (Control* c : {static_cast<Control*>(&Pic_BotReglas), static_cast<Control*>(&Pic_BotQueEs),
                     static_cast<Control*>(&Pic_BotSalir),
                     static_cast<Control*>(&Pic_BotSalirPersoReglas),
                     static_cast<Control*>(&Pic_BotLimpio),
                     static_cast<Control*>(&Pic_BotSalirPersoLimpio),
                     static_cast<Control*>(&Pic_BotAcceso),
                     static_cast<Control*>(&Pic_BotSalirPersoAcceso)})
    PonCursor(*c, "ManoIndice");
  ::Refresca();
}

void Personal::Sale() {
  RepiteMas = RepiteMenos = false;
  PonPunteroMesa(TipoPuntero::RelojArena);
  TocaSonido(5);
  if (!J.EsperaContinuar && J.PartidaPendiente) Pres->DibujaNombres();
  // El botón de la espera se vuelve a poner con el nombre que quede, pero
  // solo si la espera sigue: la que acabó mientras se abría la ventana (un
  // Continuar, una ficha, la grabadora apagada al final de una revisión) no
  // vuelve a empezar, y sin espera el bucle no lo miraría.
  if (J.PausaJugadas == 1 && J.EsperaContinuar && J.PartidaPendiente && J.ManoEnCurso &&
      !J.RepartoManual && J.JugadorActual >= 1 && J.JugadorActual <= 4)
    MuestraContinuar(J.Nombres[J.JugadorActual]);
  else if (J.EsperaContinuar && J.JugadorActual >= 1 && J.JugadorActual <= 4)
    Pres->RenombraContinuar(J.Nombres[J.JugadorActual]);  // sin pausa: el botón ya estaba
  Cierra();
  // Qué jugador automático juega cada silla va en su propio fichero.
  GuardaOpciones();
  // Descarga. En plena mano el tutor solo aconseja mientras la persona tiene
  // la jugada por hacer: ni con la ficha ya elegida esperando las flechas, ni
  // fuera de la espera de su turno, ni si su jugador ha pasado al ordenador.
  if (J.ManoEnCurso) Pres->DisponibleBoton(4, TurnoDeLaPersona());
  // Si el jugador del turno ha pasado al ordenador, sus modos del botón
  // derecho no se quedan puestos.
  if (!TurnoDeLaPersona()) SueltaManoPersona();
  if (J.ManoEnCurso) Pres->DibujaNombres();
  PonPunteroMesa(TipoPuntero::Flecha);
}

void MuestraPersonal() {
  Personal* anterior = abierta;
  auto v = std::make_unique<Personal>();
  abierta = v.get();
  v->MuestraModal();
  abierta = anterior;
  Pres->PunteroTrasDialogo();
}
