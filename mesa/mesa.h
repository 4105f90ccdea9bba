// La ventana de la mesa: el mármol, las manos, la línea de juego, la barra de
// botones y los controles que la interacción y la grabadora manejan.
// Vive desde el arranque hasta el final del programa (LaMesa()).
#pragma once

#include <string>

#include "plataforma/plataforma.h"

class Mesa : public Ventana {
 public:
  Mesa();

  // Controles, en el orden en que se pintan: los últimos quedan encima.
  MatrizControles<CajaDibujo, 6> Pic_Boton{*this};
  CajaDibujo Pic_Grabadora{*this};     // 50×75, panel de la grabadora
  Lista Lis_Grabadora{*this};          // lista de jugadas
  CajaDibujo Pic_BotContinuar{*this};  // 83×24, nombre o "Continuar"
  std::string TextoContinuar;          // lo que lleva escrito
  CajaImagen Ima_FlechaDer{*this};     // extremo 1
  CajaImagen Ima_FlechaIzq{*this};     // extremo 2
  // Marcas del teclado, encima de la mesa y sin tomar el ratón: la ficha o
  // la celda del triángulo elegida, y la mano que recibe o se elige.
  CajaImagen Ima_Foco{*this};
  CajaImagen Ima_FocoMano{*this};
  CajaImagen Ima_IndiTuto{*this};      // indicador del tutor, 32×32
  // Lo que estima el tutor que juega limpio junto a cada ficha que se puede
  // jugar (por hueco de la mano).
  MatrizControles<CajaDibujo, 7> Pic_Consejo{*this};
  int ManoConsejos = 0;                // de quién son; 0 ninguno
  CajaImagen Ima_Pensar{*this};        // mano que piensa, 32×32
  CajaImagen Ima_Paso{*this};          // aviso de paso, 32×32
  CajaImagen Ima_Ganoyo{*this};        // aviso de dominó, 32×32
  CajaDibujo Pic_Mover{*this};         // ficha que viaja o se arrastra
  CajaDibujo Pic_RotuloPistas{*this};  // rótulo de las pistas
  Temporizador Tim_Pistas;             // 1000 ms mientras dure el programa

  // Imágenes ocultas. Pic_Marmol guarda el fondo limpio de la mesa, que es
  // también el fondo de su imagen (PreparaMesa pone los dos a la vez): borrar
  // algo de la mesa es devolverle ese fondo.
  Superficie Pic_Marmol;
  Superficie Marmol;  // la baldosa de 320×200 que se repite
  Superficie Pic_Dibujos, Pic_PunNeg, Pic_Puntitos, Pic_BmpVario, Pic_BmpSalir;
  Superficie Ima_ManoPensar[5];  // 1..4, una por asiento
  Superficie Pic_Cabe, Pic_NoCabe;  // señales de la ficha elegida, 18×18

  // Fuentes de la mesa: negrita 9 por defecto; normal 8,25 para los
  // nombres de las manos a la vista.
  Fuente Letra{"Arial", 9.0, true, false};
  Fuente LetraNombres{"Arial", 8.25, false, false};
};

// La mesa del programa; se crea la primera vez que se pide (con la
// plataforma ya iniciada) y carga sus imágenes de los recursos.
Mesa& LaMesa();
bool MesaCreada();

// La interacción (ratón, botones, teclas, pistas, grabadora) engancha sus
// manejadores a los controles de la mesa. Se llama una vez, al crearla.
void ConectaInteraccion(Mesa& mesa);

// Copia enmascarada: la máscara con AND y la cara con XOR en el mismo sitio.
void CopiaEnmascarada(Superficie& destino, int x, int y, int w, int h,
                      const Superficie& hoja, int xcara, int ycara, int xmasc,
                      int ymasc);
// Borra un rectángulo de la mesa con el fondo de Pic_Marmol.
void BorraMesa(int x, int y, int w, int h);
void RefrescaMesa();
// Sin pantalla y con ZELORINA_CAPTURAS=carpeta, guarda lo que se ve en
// carpeta/<momento>_<mano>_<jugada>.png: los avisos y el reparto duran lo
// que una pausa y un guion no puede fotografiarlos.
void CapturaMomento(const char* momento);

// --- Dibujo de fichas
// Cuadro de pinta grande (Pic_PunNeg) en (x + 3, y + 3) de destino.
void DibujaPunto(Superficie& destino, int pinta, int x, int y, int fila);
// Cuadro de pinta pequeño (Pic_Puntitos) en (x + 2, y + 2) de la mesa.
void DibujaPuntito(int pinta, int x, int y, int fila);
void DibujaFicha(int n);      // Jugadas[n] en la mesa
void MueveFicha(int modo);    // 1 a la mesa, 2 de vuelta a la mano
void LlevaFicha();            // la jugada NumJugada va de la mano a la mesa
void DevuelveFicha();         // la jugada NumJugada vuelve a la mano
// Esquina superior izquierda del hueco s del jugador p, para el viaje.
void PosicionHueco(int p, int s, int& x, int& y);

// --- Manos y mobiliario de la mesa
void PreparaMesa();
void DibujaBotones();
void DibujaMano(int p);
void DibujaNombres();
// Rectángulo de la ficha del hueco s del jugador p tal como se ve: la cara
// (también la que sale de su fila) o el dorso.
void RectanguloFicha(int p, int s, int& x, int& y, int& w, int& h);
// Las marcas del teclado según el registro: dónde van, si se ven y lo que
// dicen (la ficha cabe o no). Solo se vuelven a pintar si cambian.
void ColocaMarcaTeclado();
// La ficha s del jugador p, que espera a las flechas, se dibuja fuera de su
// fila, hacia el centro; QuitaMarcaFicha la devuelve y restaura lo que tapó;
// OlvidaMarcaFicha solo se olvida de ella (la mesa ya se ha limpiado).
void MarcaFichaElegida(int p, int s);
void QuitaMarcaFicha();
void OlvidaMarcaFicha();
void SenalaTurno();
void SenalaFicha();
void RecorreMano();
void PosicionPensar(int p, int s, int& x, int& y);
void PosicionAviso(int p, int& x, int& y);
void AvisaPaso();
void AvisaDomino();
void DibujaFichaRejilla(int p, int q);
void MuestraCajaSalidor();
void BorraCajaSalidor();
// Dibujo y colocación del botón Continuar con su rótulo (lo muestra).
void PintaContinuar(const std::string& texto);

// --- Consejos del tutor que juega limpio
// Junto a cada ficha que el jugador p puede jugar, su probabilidad estimada
// de ganar la mano; la aconsejada, resaltada. Se van con la jugada (y con
// cualquier cosa que cambie la mano dibujada).
struct EleccionLimpia;
void MuestraConsejos(int p, const EleccionLimpia& e);
void OcultaConsejos();
// Lo que el indicador del tutor se aparta de su sitio para no tapar los
// consejos del jugador p.
void ApartaDeLosConsejos(int p, int& x, int& y);
