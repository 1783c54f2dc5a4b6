/*
 * Turns passwords into self-describing hash texts through libsodium and checks passwords against
 * them. Hashing reads its cost from the environment at each call, while checking takes the cost
 * from the stored text, so hashes made at different costs work side by side. Both paths start
 * libsodium first and keep the UTF-8 password in a buffer that is wiped on leaving, also when an
 * exception is thrown.
 */
#include "server/PasswordHash.h"

#include "platform/rtl/Exceptions.h"

#include <QList>
#include <optional>
#include <sodium.h>

namespace znmresce {

namespace {

struct Limits {
    unsigned long long ops;
    size_t mem;
};

void ensureSodium()
{
    // sodium_init gives 0 the first time, 1 when the library was already started and -1 on
    // failure. The static keeps that one answer, so after a failure each later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Exception(QStringLiteral("No se pudo iniciar la biblioteca de cifrado"));
}

QByteArray costSetting() { return qgetenv("ZELVAR_PWHASH_LIMITS").trimmed().toLower(); }

Limits configuredLimits()
{
    const QByteArray setting = costSetting();
    if (setting.isEmpty() || setting == "interactive")
        return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
    if (setting == "min")
        return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    throw Exception(QStringLiteral("Valor no válido de ZELVAR_PWHASH_LIMITS (min o interactive)"));
}

// The memory (KiB) and passes of a "$argon2id$v=19$m=65536,t=2,p=1$..." hash.
std::optional<Limits> limitsOf(const QByteArray& storedHash)
{
    const QList<QByteArray> parts = storedHash.split('$');
    // The text starts with '$', so the first part is empty and the cost settings are part 3.
    if (parts.size() < 4)
        return std::nullopt;
    std::optional<unsigned long long> memoryKib, passes;
    for (const QByteArray& setting : parts.at(3).split(',')) {
        bool ok = false;
        const unsigned long long value = setting.mid(2).toULongLong(&ok);
        if (ok && setting.startsWith("m="))
            memoryKib = value;
        else if (ok && setting.startsWith("t="))
            passes = value;
    }
    if (!memoryKib || !passes)
        return std::nullopt;
    // libsodium counts memory in bytes: m=65536 becomes 65536 * 1024 = 67108864, which can be
    // compared with its MEMLIMIT constants.
    return Limits{*passes, size_t(*memoryKib * 1024)};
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
    // The verifier reads a C string, so the hash is given an explicit end.
    const QByteArray hash = storedHash + '\0';
    return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

bool UsesTestHashCost() { return costSetting() == "min"; }

bool IsCheaperThanInteractive(const QByteArray& storedHash)
{
    const std::optional<Limits> limits = limitsOf(storedHash);
    return limits && (limits->ops < crypto_pwhash_OPSLIMIT_INTERACTIVE || limits->mem < crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

const QByteArray& DummyPasswordHash()
{
    // Calculated on the first call, which pays for a full hash; later calls return the same text.
    static const QByteArray hash = [] {
        ensureSodium();
        unsigned char random[32];
        randombytes_buf(random, sizeof random);
        return HashPassword(QString::fromLatin1(QByteArray(reinterpret_cast<char*>(random), sizeof random).toHex()));
    }();
    return hash;
}

} // namespace znmresce
