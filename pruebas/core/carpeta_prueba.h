// Carpetas de datos de usar y tirar y procesos hijos para las pruebas que
// necesitan un disco lleno o un usuario sin permisos.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct CarpetaTemporal {
  fs::path dir;
  CarpetaTemporal() {
    char plantilla[] = "/tmp/zeldatos.XXXXXX";
    dir = ::mkdtemp(plantilla) ? plantilla : "";
  }
  ~CarpetaTemporal() {
    std::error_code e;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, e);
    fs::remove_all(dir, e);
  }
  fs::path operator/(const std::string& nombre) const { return dir / nombre; }
  std::string Lee(const std::string& nombre) const {
    std::ifstream f(dir / nombre, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  void Escribe(const std::string& nombre, const std::string& contenido) const {
    std::ofstream(dir / nombre, std::ios::binary) << contenido;
  }
  // Los nombres de lo que hay en la carpeta, ordenados.
  std::vector<std::string> Ficheros() const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
};

// Corre f en un proceso hijo y devuelve lo que f devolvió (-1 si murió).
// Lo que el hijo compruebe lo cuenta por stderr y con su estado.
inline int EnHijo(const std::function<int()>& f) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(f());
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// Como EnHijo, con un disco que se llena cuando un fichero pasa de `tope`
// bytes: la escritura que lo pasa falla con EFBIG en lugar de matar.
inline int ConDiscoLleno(rlim_t tope, const std::function<int()>& f) {
  return EnHijo([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit r{tope, tope};
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 90;
    return f();
  });
}

// Como EnHijo, sin los permisos de root (el superusuario lee y escribe
// aunque los permisos digan que no): como el usuario nobody si se es root.
inline int SinPrivilegios(const std::function<int()>& f) {
  return EnHijo([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 91;
    return f();
  });
}
