/*
 * Reads a whole file into a string unchanged, and throws with the path and Qt's error text when it
 * cannot be opened.
 */
#include "platform/transport/TlsFiles.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>

namespace ztransport {

std::string ReadTlsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("No se pudo leer el archivo TLS %1: %2").arg(path, file.errorString()));
    return file.readAll().toStdString();
}

} // namespace ztransport
