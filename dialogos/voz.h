// La lectura en voz alta del juego, sobre la voz de la plataforma: habla
// solo con la opción activada (LecturaVoz) y, si no hay servicio de voz, lo
// dice una vez y el juego sigue igual.
#pragma once

#include <string>

// Dice la frase; con 'corta', calla antes lo que se estuviera diciendo (la
// frase nueva es de un suceso más reciente); sin él, va detrás.
void Di(const std::string& frase, bool corta = true);
// Con la opción activada y sin voz, una caja lo dice (una vez por sesión).
// Al activar la opción y al arrancar con ella.
void CompruebaVoz();
