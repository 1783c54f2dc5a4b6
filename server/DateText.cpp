#include "server/DateText.h"

namespace znmresce {

namespace {
const QString kStoredFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
}

QString ToDateText(const QDateTime& value)
{
    return value.toLocalTime().toString(kStoredFormat);
}

QDateTime FromDateText(const QString& text)
{
    static const QString formats[] = {kStoredFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                      QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
                                      QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd")};
    const QString trimmed = text.trimmed();
    for (const QString& format : formats) {
        QDateTime value = QDateTime::fromString(trimmed, format);
        if (value.isValid())
            return value;
    }
    return {};
}

} // namespace znmresce
