#pragma once

// A fresh server database for the master form's tests: two companies (made
// in reverse code order), one user with a password of its own, and three
// requests of NM_RESCE.

#include "tests/support/TestDatabase.h"

#include <QString>
#include <QVariantList>

class BaseDePrueba {
public:
    BaseDePrueba();

    const QString& Ruta() const { return database_.location(); }
    const QString& Usuario() const { return usuario_; }
    const QString& Clave() const { return clave_; }

    // A request written straight into the database, past the server.
    void InsertarSolicitud(int empresa, int secuencia, const QString& retiro, double empleado,
                           const QString& usuario);

private:
    void Ejecutar(const QString& sql, const QVariantList& valores);

    zelvartest::TestDatabase database_;
    QString usuario_ = QStringLiteral("PRUEBA");
    QString clave_;
};
