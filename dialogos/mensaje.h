// Caja de mensajes del juego: información (tipo 1) o pregunta (tipo 2).
#pragma once

#include <string>

class Ventana;

// Modal: vuelve cuando la caja se ha cerrado. Una pregunta deja la
// respuesta en Juego.RespuestaSi; una información no la toca.
void Mensaje(const std::string& titulo, const std::string& texto, int lineas,
             int tipo);
// La caja abierta, o nullptr (para las pruebas y los guiones).
Ventana* CajaMensaje();
