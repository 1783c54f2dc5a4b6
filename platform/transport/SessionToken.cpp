/*
 * Makes session tokens: eight 32-bit words from the system's random generator, 32 bytes, written
 * as 64 hex digits.
 */
#include "platform/transport/SessionToken.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <array>

namespace ztransport {

std::string NewSessionToken()
{
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toHex().toStdString();
}

} // namespace ztransport
