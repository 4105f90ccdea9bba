/* Cuenta, para las pruebas, las escrituras duraderas de un programa: se carga
   con LD_PRELOAD y apunta en el fichero de ZEL_CUENTA una línea por cada
   fsync ("fsync RUTA") y cada rename ("rename DESTINO"), también de los
   hilos, en el momento (el programa puede acabar sin destructores). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void Apunta(const char* que, const char* ruta) {
  const char* fichero = getenv("ZEL_CUENTA");
  if (!fichero) return;
  char linea[4200];
  const int n = snprintf(linea, sizeof linea, "%s %s\n", que, ruta);
  if (n <= 0) return;
  const int fd = open(fichero, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  /* Una sola escritura con O_APPEND: las líneas de dos hilos no se mezclan. */
  if (write(fd, linea, (size_t)(n < (int)sizeof linea ? n : (int)sizeof linea - 1)) < 0) {
  }
  close(fd);
}

int fsync(int fd) {
  static int (*real)(int) = 0;
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  char enlace[64], ruta[4096];
  snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(enlace, ruta, sizeof ruta - 1);
  ruta[n > 0 ? n : 0] = '\0';
  Apunta("fsync", ruta);
  return real(fd);
}

int rename(const char* desde, const char* hasta) {
  static int (*real)(const char*, const char*) = 0;
  if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  Apunta("rename", hasta);
  return real(desde, hasta);
}
