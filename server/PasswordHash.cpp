#include "server/PasswordHash.h"

#include "platform/rtl/Exceptions.h"

#include <sodium.h>

namespace znmresce {

namespace {

struct Limits {
    unsigned long long ops;
    size_t mem;
};

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Exception(QStringLiteral("No se pudo iniciar la biblioteca de cifrado"));
}

Limits configuredLimits()
{
    const QByteArray setting = qgetenv("ZELVAR_PWHASH_LIMITS").trimmed().toLower();
    if (setting.isEmpty() || setting == "interactive")
        return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
    if (setting == "min")
        return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    throw Exception(QStringLiteral("Valor no válido de ZELVAR_PWHASH_LIMITS (min o interactive)"));
}

// Password bytes that are wiped when they go away.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), size_t(bytes_.size())); }
    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

} // namespace

QByteArray HashPassword(const QString& password)
{
    ensureSodium();
    const Limits limits = configuredLimits();
    const SecretBytes secret(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, secret.data(), secret.size(), limits.ops, limits.mem) != 0)
        throw Exception(QStringLiteral("No hay memoria suficiente para calcular la clave"));
    return QByteArray(hash);
}

bool VerifyPassword(const QByteArray& storedHash, const QString& password)
{
    ensureSodium();
    const SecretBytes secret(password);
    const QByteArray hash = storedHash + '\0';
    return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

const QByteArray& DummyPasswordHash()
{
    static const QByteArray hash = [] {
        ensureSodium();
        unsigned char random[32];
        randombytes_buf(random, sizeof random);
        return HashPassword(QString::fromLatin1(QByteArray(reinterpret_cast<char*>(random), sizeof random).toHex()));
    }();
    return hash;
}

} // namespace znmresce
