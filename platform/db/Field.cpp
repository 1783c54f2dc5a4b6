/*
 * Gives typed access to one column of the dataset's current record without holding the stored
 * value itself. The typed setters and Clear funnel into SetValue, which hands over to the
 * dataset's WriteField; the typed getters go through Value and convert what it returns. Coerce
 * turns an incoming value into the form a record keeps. Binding and kind are fixed while the
 * dataset is open.
 */
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/FieldValues.h"
#include "platform/rtl/Ansi.h"

namespace {
constexpr int kDefaultStringSize = 20;

// The first `count` characters of `text`, a surrogate pair counting as one.
QString FirstCharacters(const QString& text, int count)
{
    // Counts whole characters but cuts by UTF-16 units: a surrogate pair followed by b with count
    // 1 gives 2 units, so the pair is not split. A lone surrogate counts as one.
    qsizetype units = 0;
    for (int taken = 0; taken < count && units < text.size(); ++taken)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate()
                     ? 2
                     : 1;
    return text.left(units);
}

[[noreturn]] void RefuseCharacter(const QString& label, char32_t codePoint)
{
    throw EConvertError(
        QStringLiteral("%1: el carácter «%2» (U+%3) no se puede guardar; el texto admite solo los caracteres de la "
                       "página de códigos Windows-1252")
            .arg(label, QString::fromUcs4(&codePoint, 1),
                 QString::number(static_cast<uint>(codePoint), 16).toUpper().rightJustified(4, u'0')));
}
} // namespace

TField::TField(TComponent* owner, zdb::FieldType type) : TComponent(owner), type_(type) {}

TField::~TField()
{
    // Takes the pointer out of the dataset's list before the object is gone.
    if (dataSet_)
        dataSet_->DetachField(this);
}

TStringField::TStringField(TComponent* owner) : TField(owner, zdb::FieldType::String)
{
    SetSize(kDefaultStringSize);
}

void TField::SetFieldName(const QString& name) { fieldName_ = name; }

QString TField::MissingValueText() const
{
    if (!missingValueText_.isEmpty())
        return missingValueText_;
    return QStringLiteral("Falta el valor de «%1»").arg(DisplayLabel());
}

void TField::SetFieldKind(TFieldKind kind)
{
    // The kind decides which list of a record slot_ refers to, calc or data, so it must not change
    // under open rows.
    if (dataSet_ && dataSet_->Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    kind_ = kind;
}

int TField::Index() const { return dataSet_ ? static_cast<int>(dataSet_->fields_.indexOf(this)) : -1; }

void TField::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == dataSet_)
        return;
    // Both sides are tested before detaching, so a refusal leaves the binding as it was.
    if ((dataSet_ && dataSet_->Active()) || (dataSet && dataSet->Active()))
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    if (dataSet_)
        dataSet_->DetachField(this);
    if (dataSet)
        dataSet->AttachField(this);
}

QVariant TField::Value() const
{
    // While OnValidate runs, the handler reads the new value here, before it is in the record.
    if (pending_)
        return *pending_;
    return dataSet_ ? dataSet_->ReadField(this) : QVariant();
}

bool TField::IsNull() const { return Value().isNull(); }
QString TField::AsString() const { return zdb::ValueText(Value()); }
int32_t TField::AsInteger() const { return zdb::ValueInteger(Value()); }
double TField::AsFloat() const { return zdb::ValueFloat(Value()); }
QDateTime TField::AsDateTime() const { return zdb::ValueDateTime(Value()); }

QVariant TField::Coerce(const QVariant& value) const
{
    QVariant stored = zdb::ToFieldValue(value, type_);
    if (type_ == zdb::FieldType::String && stored.isValid()) {
        const QString* text = static_cast<const QString*>(stored.constData());
        // Stored text is single-byte; calculated text only shows, so it is not refused.
        if (!IsCalculated())
            if (const std::optional<char32_t> refused = FirstCharacterOutsideAnsi(*text))
                RefuseCharacter(DisplayLabel(), *refused);
        // size() counts UTF-16 units, a quick upper bound on the characters; a size_ of 0 means no
        // limit. With size_ 3, two surrogate pairs are 4 units and enter here, but FirstCharacters
        // keeps both.
        if (size_ > 0 && text->size() > size_)
            stored = FirstCharacters(*text, size_);
    }
    // Empty text is stored as NULL, also for string fields.
    if (type_ == zdb::FieldType::String && stored.isValid() && static_cast<const QString*>(stored.constData())->isEmpty())
        return QVariant();
    return stored;
}

void TField::SetValue(const QVariant& value)
{
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(fieldName_));
    dataSet_->WriteField(this, value);
}

void TField::SetAsString(const QString& value) { SetValue(value); }
void TField::SetAsInteger(int32_t value) { SetValue(static_cast<int>(value)); }
void TField::SetAsFloat(double value) { SetValue(value); }
void TField::SetAsDateTime(const QDateTime& value) { SetValue(value); }
void TField::Clear() { SetValue(QVariant()); }

TField* CreateField(TComponent* owner, zdb::FieldType type)
{
    switch (type) {
    case zdb::FieldType::String: return new TStringField(owner);
    case zdb::FieldType::SmallInt: return new TSmallintField(owner);
    case zdb::FieldType::Integer: return new TIntegerField(owner);
    case zdb::FieldType::Float: return new TFloatField(owner);
    case zdb::FieldType::DateTime: return new TDateTimeField(owner);
    case zdb::FieldType::Blob: return new TBlobField(owner);
    }
    // Reached for a type without a case above.
    return new TField(owner, type);
}
