/*
 * Makes a new dialect-1 database with isql in the current directory, replacing a file of the same
 * name, with a keyed table of 45 rows, a three-row table without a key whose last date is null,
 * and a view.
 */
#include "FixtureDatabase.h"

#include "FormFixture.h"

#include <QDir>
#include <QFile>

QString CreateFixtureDatabase(const QString &name)
{
    const QString path = QDir::current().absoluteFilePath(name + QStringLiteral(".fdb"));
    QFile::remove(path);
    const QString output = Isql(QString(), QStringLiteral(R"(
SET SQL DIALECT 1;
CREATE DATABASE '%1' USER 'SYSDBA';
CREATE TABLE ACESSO (CODIGO INTEGER NOT NULL, NOME VARCHAR(40), FOTO BLOB SUB_TYPE 0,
  CONSTRAINT PK_ACESSO PRIMARY KEY (CODIGO));
CREATE INDEX IDX_ACESSO_NOME ON ACESSO (NOME, CODIGO);
CREATE TABLE POUCOS (ID INTEGER, CRIADO DATE);
CREATE VIEW V_ACESSO AS SELECT CODIGO, NOME FROM ACESSO;
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN
  WHILE (I <= 45) DO BEGIN
    INSERT INTO ACESSO (CODIGO, NOME) VALUES (:I, 'Nome ' || :I);
    I = I + 1;
  END
END^
SET TERM ; ^
INSERT INTO POUCOS VALUES (1, '2026-01-02');
INSERT INTO POUCOS VALUES (2, '2026-01-03');
INSERT INTO POUCOS VALUES (3, NULL);
COMMIT;
)").arg(path));
    // The path is returned even if the file is missing, so isql's output is kept in the failure.
    EXPECT_TRUE(QFile::exists(path)) << output.toStdString();
    return path;
}
