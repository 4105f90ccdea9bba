// Unidad vacía: deja crear bibliotecas que aún no tienen fuentes.
