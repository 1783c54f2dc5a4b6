/*
 * Converts values and provider records to protobuf messages and back, in pairs of ToWire and
 * FromWire. The records are built on the conversion of a single value, which calls itself for
 * lists, so rows, parameters and changes treat types and NULL alike. Enums cross as bare numbers
 * and are range-checked only when read. The ToWire functions add to their target without clearing
 * it, so they expect a fresh message.
 */
#include "platform/transport/WireValues.h"

#include "platform/rtl/Exceptions.h"

#include <QDateTime>

namespace ztransport {

namespace {

std::string Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// Wire enums are open: a value outside the protocol's own is refused.
template <class Enum>
Enum Checked(int value, Enum last)
{
    // The range check is complete only while last is the highest enumerator and the numbers run
    // from 0 without gaps. With a last of 3, for example, 0 to 3 pass and -1 and 4 throw.
    if (value < 0 || value > int(last))
        throw EDatabaseError(QStringLiteral("Valor fuera del protocolo: %1").arg(value));
    return Enum(value);
}

[[noreturn]] void Unsupported(const QVariant& value)
{
    throw EVariantError(QStringLiteral("Tipo de valor que no viaja al servidor: %1")
                            .arg(QString::fromLatin1(value.typeName())));
}

} // namespace

void ToWire(const QVariant& value, wire::Value* out)
{
    // NULL is sent as a value with no kind set, which FromWire turns into an invalid QVariant. The
    // type of a typed NULL is therefore lost.
    if (!value.isValid() || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::QString: out->set_text(Utf8(value.toString())); break;
    // Narrow types share a wider wire kind and come back as that one: a character as a string, a
    // short as an int, a float as a double.
    case QMetaType::Char:
    case QMetaType::QChar: out->set_text(Utf8(value.toString())); break;
    case QMetaType::Short:
    case QMetaType::Int: out->set_int32(value.toInt()); break;
    case QMetaType::UShort:
    case QMetaType::UInt: out->set_uint32(value.toUInt()); break;
    case QMetaType::Long:
    case QMetaType::LongLong: out->set_int64(value.toLongLong()); break;
    case QMetaType::ULong:
    case QMetaType::ULongLong: out->set_uint64(value.toULongLong()); break;
    case QMetaType::Float:
    case QMetaType::Double: out->set_real(value.toDouble()); break;
    case QMetaType::Bool: out->set_boolean(value.toBool()); break;
    // Times are sent as ISO text with milliseconds, so 10:20:30 and 5 ms goes as 10:20:30.005.
    // Anything finer than a millisecond is dropped.
    case QMetaType::QDateTime: out->set_date_time(Utf8(value.toDateTime().toString(Qt::ISODateWithMs))); break;
    case QMetaType::QDate: out->set_date(Utf8(value.toDate().toString(Qt::ISODate))); break;
    case QMetaType::QTime: out->set_time(Utf8(value.toTime().toString(Qt::ISODateWithMs))); break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        out->set_blob(bytes.constData(), size_t(bytes.size()));
        break;
    }
    // Elements are converted one by one and may be lists themselves. A string list comes back as a
    // QVariantList of strings.
    case QMetaType::QVariantList:
    case QMetaType::QStringList: ToWire(value.toList(), out->mutable_list()->mutable_values()); break;
    // An unlisted type throws instead of being sent as NULL, which would lose the data unnoticed.
    default: Unsupported(value);
    }
}

QVariant FromWire(const wire::Value& value)
{
    switch (value.kind_case()) {
    case wire::Value::kText: return Text(value.text());
    // The casts in the integer cases choose the type the QVariant will hold, so a 64-bit value
    // comes back as LongLong even if it left as Long.
    case wire::Value::kInt32: return int(value.int32());
    case wire::Value::kUint32: return uint(value.uint32());
    case wire::Value::kInt64: return qlonglong(value.int64());
    case wire::Value::kUint64: return qulonglong(value.uint64());
    case wire::Value::kReal: return value.real();
    case wire::Value::kBoolean: return value.boolean();
    case wire::Value::kDateTime: return QDateTime::fromString(Text(value.date_time()), Qt::ISODateWithMs);
    case wire::Value::kDate: return QDate::fromString(Text(value.date()), Qt::ISODate);
    case wire::Value::kTime: return QTime::fromString(Text(value.time()), Qt::ISODateWithMs);
    case wire::Value::kBlob: return QByteArray(value.blob().data(), qsizetype(value.blob().size()));
    case wire::Value::kList: return ListFromWire(value.list().values());
    case wire::Value::KIND_NOT_SET: break;
    }
    return QVariant();
}

void ToWire(const zdb::RowSet& rows, wire::RowSet* out)
{
    for (const zdb::ColumnDef& c : rows.columns) {
        wire::Column* column = out->add_columns();
        column->set_name(Utf8(c.name));
        // The number crosses unchanged, so the wire enum and zdb::FieldType must number their
        // types alike. The same goes for ParamType and ChangeKind below.
        column->set_type(wire::FieldType(int(c.type)));
        column->set_size(c.size);
        column->set_required(c.required);
        column->set_fixed_char(c.fixedChar);
    }
    out->mutable_rows()->Reserve(int(rows.rows.size()));
    // Each cell gets its own entry even when it is NULL, so the row 7, NULL, x goes as three
    // values and positions still match the columns.
    for (const QVariantList& row : rows.rows)
        ToWire(row, out->add_rows()->mutable_values());
    for (const QString& notice : rows.notices)
        out->add_notices(Utf8(notice));
}

zdb::RowSet FromWire(const wire::RowSet& rows)
{
    zdb::RowSet result;
    // Blob serves as the upper bound here, so a field type added after it would be refused until
    // this bound moves.
    for (const wire::Column& c : rows.columns())
        result.columns.append(zdb::ColumnDef{Text(c.name()), Checked(int(c.type()), zdb::FieldType::Blob), c.size(), c.required(),
                                             c.fixed_char()});
    result.rows.reserve(rows.rows_size());
    for (const wire::Row& row : rows.rows())
        result.rows.append(ListFromWire(row.values()));
    for (const std::string& notice : rows.notices())
        result.notices.append(Text(notice));
    return result;
}

void ToWire(const zdb::ProviderRequest& request, wire::FetchRequest* out)
{
    out->set_command_text(Utf8(request.commandText));
    for (const zdb::Param& p : request.params) {
        wire::Param* param = out->add_params();
        param->set_name(Utf8(p.name));
        param->set_type(wire::ParamType(int(p.type)));
        // mutable_value creates the value message even for a NULL, which then has no kind set.
        ToWire(p.value, param->mutable_value());
    }
}

zdb::ProviderRequest FromWire(const wire::FetchRequest& request)
{
    zdb::ProviderRequest result;
    result.commandText = Text(request.command_text());
    for (const wire::Param& p : request.params())
        result.params.append(zdb::Param{Text(p.name()), Checked(int(p.type()), zdb::ParamType::String), FromWire(p.value())});
    return result;
}

void ToWire(const zdb::RowChange& change, wire::RowChange* out)
{
    out->set_kind(wire::ChangeKind(int(change.kind)));
    for (const QString& column : change.columns)
        out->add_columns(Utf8(column));
    // Old and new values are lists of their own, matched by position and not by name, so their
    // order has to survive the trip.
    ToWire(change.oldValues, out->mutable_old_values());
    ToWire(change.newValues, out->mutable_new_values());
}

zdb::RowChange FromWire(const wire::RowChange& change)
{
    zdb::RowChange result;
    // A kind outside the protocol throws here, before any of the change's values are read.
    result.kind = Checked(int(change.kind()), zdb::ChangeKind::Delete);
    for (const std::string& column : change.columns())
        result.columns.append(Text(column));
    result.oldValues = ListFromWire(change.old_values());
    result.newValues = ListFromWire(change.new_values());
    return result;
}

void ToWire(const zdb::ApplyResult& result, wire::ApplyResult* out)
{
    out->set_ok(result.ok);
    out->set_error(Utf8(result.error));
    // Indexing the map creates the entry first, so a column assigned NULL still arrives as a key
    // with a NULL value.
    for (auto it = result.assigned.cbegin(); it != result.assigned.cend(); ++it)
        ToWire(it.value(), &(*out->mutable_assigned())[Utf8(it.key())]);
}

zdb::ApplyResult FromWire(const wire::ApplyResult& result)
{
    zdb::ApplyResult out{result.ok(), Text(result.error()), {}};
    // Protobuf maps have no fixed order, so the columns are put back by name.
    for (const auto& [column, value] : result.assigned())
        out.assigned.insert(Text(column), FromWire(value));
    return out;
}

} // namespace ztransport
