#pragma once

#include <QString>

// A dialect-1 database of the GUI tests' own, made with isql-fb:
//   ACESSO   CODIGO INTEGER NOT NULL (primary key PK_ACESSO), NOME VARCHAR(40), FOTO BLOB;
//            45 rows, CODIGO 1..45, NOME 'Nome <n>'; index IDX_ACESSO_NOME on (NOME, CODIGO)
//   POUCOS   ID INTEGER, CRIADO DATE; 3 rows, no index
//   V_ACESSO a view over ACESSO
// Returns the file's path; an existing file of that name is replaced.
QString CreateFixtureDatabase(const QString &name);
