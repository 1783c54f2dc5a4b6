// Date texts: the server's stored form (read, written, read again) and the
// runtime's typed dates in a short date format taken from the input.

#include "fuzz/FuzzInput.h"
#include "platform/rtl/FormatSettings.h"
#include "server/DateText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList parts = fuzz::Parts(fuzz::Text(data, size), 2);
    const QString& text = parts.last();

    const QDateTime stored = znmresce::FromDateText(text);
    if (stored.isValid() && znmresce::FromDateText(znmresce::ToDateText(stored)) != stored)
        std::abort();

    const QString format = parts.size() > 1 ? parts.first() : QStringLiteral("dd/MM/yyyy");
    QDateTime typed;
    if (TryStrToDateTime(text, format, typed)) {
        if (!typed.isValid())
            std::abort();
        FormatDateTime(format, typed);
    }
    return 0;
}
