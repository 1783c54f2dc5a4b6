/*
 * Carries an exception across the wire as a class name and a message. CaptureFailure picks the
 * name through KindOf, and ThrowFailure compares the same names to choose the class to throw. A
 * class added to one side needs its counterpart on the other, or it arrives as a plain Exception.
 */
#include "platform/transport/WireFailure.h"

#include "platform/protocol/AppServer.h"
#include "platform/rtl/Exceptions.h"

namespace ztransport {

namespace {

constexpr const char* kInternalError = "Error interno del servidor de aplicaciones";

// Most derived first.
const char* KindOf(const Exception& error)
{
    if (dynamic_cast<const EAbort*>(&error))
        return "EAbort";
    if (dynamic_cast<const zdb::ELoginRefused*>(&error))
        return "ELoginRefused";
    if (dynamic_cast<const EDatabaseError*>(&error))
        return "EDatabaseError";
    if (dynamic_cast<const EConvertError*>(&error))
        return "EConvertError";
    if (dynamic_cast<const EVariantError*>(&error))
        return "EVariantError";
    if (dynamic_cast<const EInvalidCast*>(&error))
        return "EInvalidCast";
    // A runtime class without its own name goes over as the base class, with its message kept.
    return "Exception";
}

} // namespace

void CaptureFailure(const std::exception& error, wire::Failure* out)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    out->set_kind(known ? KindOf(*known) : "Exception");
    // For a foreign exception the fixed text takes the place of what(), which may hold internal
    // details.
    const QByteArray message = known ? known->Message().toUtf8() : QByteArray(kInternalError);
    out->set_message(message.constData(), size_t(message.size()));
}

void ThrowFailure(const wire::Failure& failure)
{
    const std::string& kind = failure.kind();
    const QString message = QString::fromUtf8(failure.message().data(), qsizetype(failure.message().size()));
    // EAbort and ELoginRefused are made without the received message; the other classes take it.
    if (kind == "EAbort")
        throw EAbort();
    if (kind == "ELoginRefused")
        throw zdb::ELoginRefused();
    if (kind == "EDatabaseError")
        throw EDatabaseError(message);
    if (kind == "EConvertError")
        throw EConvertError(message);
    if (kind == "EVariantError")
        throw EVariantError(message);
    if (kind == "EInvalidCast")
        throw EInvalidCast(message);
    // An unknown kind ends here too, so the function throws whatever name arrives.
    throw Exception(message);
}

} // namespace ztransport
