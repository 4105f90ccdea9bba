// Azar del sistema (getrandom) para lo que nadie debe poder adivinar: las
// semillas del reparto, las sales del compromiso, los tokens y los códigos.
#pragma once

#include <cstdint>
#include <string>

std::uint64_t AzarSeguro64();
// n bytes de azar en 2n cifras hexadecimales.
std::string AzarSeguroHex(std::size_t bytes);
