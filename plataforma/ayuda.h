// Visor de ayuda del programa (lo que abre AbreAyuda).
//
// ZELOR31.HLP es texto UTF-8: '#' en la columna 0 es comentario; "== N Título"
// empieza el tema N; su cuerpo son párrafos separados por líneas en blanco,
// las líneas que empiezan por "- " son viñetas y [[N|texto]] enlaza el tema N.
// ZELOR31.CNT: ":Base F", ":Title T" y líneas "L Texto" (encabezado de nivel
// L, 1 a 3) o "L Texto=N" (entrada que lleva al tema N).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/plataforma.h"

struct ParrafoAyuda {
  bool Vineta = false;
  std::string Texto;  // con enlaces [[N|texto]]
};

struct TemaAyuda {
  int Numero = 0;
  std::string Titulo;
  std::vector<ParrafoAyuda> Parrafos;
};

struct EntradaIndice {
  int Nivel = 1;
  std::string Texto;
  int Tema = 0;  // 0: encabezado sin tema
};

struct LibroAyuda {
  std::string Titulo = "Ayuda";
  std::vector<TemaAyuda> Temas;
  std::vector<EntradaIndice> Indice;
  const TemaAyuda* Busca(int numero) const;
};

// Lo que no se entiende se salta: la ayuda nunca impide seguir.
LibroAyuda LeeAyuda(std::string_view hlp, std::string_view cnt);

// Un trozo de texto del cuerpo: llano o enlace a un tema.
struct TrozoAyuda {
  std::string Texto;
  int Tema = 0;
};
std::vector<TrozoAyuda> PartirEnlaces(std::string_view texto);

class VisorAyuda : public Ventana {
 public:
  // Sin libro (nullptr), muestra que no se encuentra el fichero.
  VisorAyuda(const LibroAyuda* libro, const std::string& fichero);
  void MuestraIndice();
  void MuestraTema(int numero);
  int TemaActual() const { return tema_; }  // 0: índice
  std::string TituloEscritorio() const override { return titulo_; }

  // Para las pruebas: el texto de la página, línea a línea, y los enlaces
  // con su rectángulo en coordenadas de la ventana (lo que se ve ahora).
  struct Enlace {
    int X, Y, Ancho, Alto, Tema;
  };
  std::vector<std::string> LineasPagina() const;
  std::vector<Enlace> EnlacesVisibles() const;
  void Desplaza(int lineas);
  int Desplazamiento() const { return desplazamiento_; }  // píxeles desde arriba
  int DesplazamientoMaximo() const;

  // La caja del texto tiene el foco: las flechas, las teclas de página,
  // Inicio y Fin la recorren.
  class CajaTextoAyuda : public CajaDibujo {
   public:
    using CajaDibujo::CajaDibujo;
    std::function<void(int)> AlTeclaEdicion;
    void RecibeTecla(int codigo) override {
      if (AlTeclaEdicion) AlTeclaEdicion(codigo);
    }
  };
  CajaTextoAyuda Pic_Texto{*this};
  CajaDibujo Pic_Atras{*this};
  CajaDibujo Pic_Indice{*this};
  CajaDibujo Pic_Cerrar{*this};

  // Vuelve a la página de antes del último enlace o índice, donde estaba el
  // texto; sin ninguna, nada. Lo hacen «Atrás», Alt e Izquierda y la tecla
  // de borrar.
  void Vuelve();
  bool PuedeVolver() const { return !historia_.empty(); }

 private:
  struct Renglon {
    std::vector<std::pair<int, TrozoAyuda>> Trozos;  // x, trozo
    std::vector<Fuente> Letras;
    int Alto = 0;
    int Sangria = 0;
  };
  void Compone();
  void Pinta();
  void VaA(int desplazamiento);
  int AltoVisible() const;
  int Pagina() const;
  void PulsaTexto(int boton, int x, int y);
  // Apunta la página que se deja, para volver a ella.
  void Anota();
  void PintaAtras();
  const Enlace* EnlaceEn(int x, int y);
  void PunteroSobre(int x, int y);
  void ArrastraBarra(int y);
  void Anade(const std::vector<TrozoAyuda>& trozos, const Fuente& f, int sangria,
             const std::string& vineta = "");
  int AltoContenido() const;

  const LibroAyuda* libro_;
  std::string fichero_;
  std::string titulo_;
  std::vector<Renglon> renglones_;
  int desplazamiento_ = 0;  // píxeles
  int tema_ = 0;
  int asaY_ = 0, asaAlto_ = 0;  // el asa de la barra, en la caja del texto
  int agarre_ = -1;             // del asa arrastrada, dónde se cogió; -1 ninguna
  std::vector<Enlace> enlaces_;  // los de la última búsqueda
  struct PaginaDejada {
    int Tema, Desplazamiento;
  };
  std::vector<PaginaDejada> historia_;  // las dejadas, la última al final
};
