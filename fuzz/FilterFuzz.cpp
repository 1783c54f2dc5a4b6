// Client filter expressions: compiled against one field of each type, then
// run on a row with values and on a row of NULLs.

#include "fuzz/FuzzInput.h"
#include "platform/db/FilterExpr.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>

namespace {

using zdb::FieldType;
using zdb::FilterProgram;

// Maps a name, in any letter case, to a column index and type. The index is a position in the
// record's value list, so this table must keep the order of the values built in the fuzz target.
std::optional<FilterProgram::FieldRef> Resolve(const QString& name)
{
    static const std::pair<const char*, FieldType> fields[] = {
        {"TXT", FieldType::String},   {"SMA", FieldType::SmallInt}, {"INT", FieldType::Integer},
        {"FLO", FieldType::Float},    {"FEC", FieldType::DateTime}, {"BLO", FieldType::Blob},
    };
    for (int i = 0; i < 6; ++i)
        if (name.compare(QLatin1String(fields[i].first), Qt::CaseInsensitive) == 0)
            return FilterProgram::FieldRef{i, false, fields[i].second};
    if (name.compare(QLatin1String("CALC"), Qt::CaseInsensitive) == 0)
        return FilterProgram::FieldRef{0, true, FieldType::String};
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<FilterProgram> program;
    // A rejected expression is a normal outcome and ends the run; an exception of another type
    // escapes and counts as a finding.
    try {
        program = FilterProgram::compile(fuzz::Text(data, size), Resolve);
    } catch (const EDatabaseError&) {
        return 0;
    }
    const zdb::Record values{{QStringLiteral("abc"), 7, 123456, 2.5, QDateTime(QDate(2024, 3, 1), QTime(10, 0)),
                              QByteArray("xy")},
                             {QStringLiteral("calc")}};
    // The second list is empty, so this row has no calculated value for CALC either.
    const zdb::Record nulls{{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}, {}};
    // The answers are ignored; the runs only have to finish without crashing.
    program->matches(values);
    program->matches(nulls);
    return 0;
}
