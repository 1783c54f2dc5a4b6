#pragma once

// Field objects of a dataset: one typed column of the current record. A
// field either belongs to the dataset (created from the provider's columns)
// or is a persistent object declared by a form or data module, which owns it
// and binds it with SetDataSet.

#include "platform/protocol/Provider.h"
#include "platform/rtl/Component.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>

class TDataSet;

enum class TFieldKind { Data, Calculated };

class TField : public TComponent {
public:
    TField(TComponent* owner, zdb::FieldType type);
    ~TField() override;

    zdb::FieldType DataType() const { return type_; }
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    // Falls back to FieldName when no label was given.
    QString DisplayLabel() const { return displayLabel_.isEmpty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(const QString& label) { displayLabel_ = label; }
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    // What a post without a value tells the user, for a required field and
    // for one whose column the provider marks as taking no NULL (checked
    // before the row goes to the server); by default it names the field by
    // its label.
    QString MissingValueText() const;
    void SetMissingValueText(const QString& text) { missingValueText_ = text; }
    // A read-only field keeps its value against the user's typing; programs
    // may still write it.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Whether a data-aware control may let the user change the value:
    // neither read-only nor calculated.
    bool CanModify() const { return !readOnly_ && kind_ != TFieldKind::Calculated; }
    bool FixedChar() const { return fixedChar_; }
    void SetFixedChar(bool fixedChar) { fixedChar_ = fixedChar; }
    const QString& Origin() const { return origin_; }
    void SetOrigin(const QString& origin) { origin_ = origin; }
    TFieldKind FieldKind() const { return kind_; }
    void SetFieldKind(TFieldKind kind);
    bool IsCalculated() const { return kind_ == TFieldKind::Calculated; }

    // Position in the dataset's field list, -1 when not bound.
    int Index() const;
    TDataSet* DataSet() const { return dataSet_; }
    // Binds the field to `dataSet` (appended to its field list); nullptr unbinds.
    // The dataset must be closed.
    void SetDataSet(TDataSet* dataSet);

    // Reads give the value of the record the dataset is working on; NULL
    // reads as 0, 0.0, "" or an invalid date-time.
    QString AsString() const;
    int32_t AsInteger() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    QVariant Value() const;
    bool IsNull() const;

    // Writes convert to the field's type (EConvertError when they cannot),
    // cut text to Size, run OnValidate, store, then run OnChange.
    void SetAsString(const QString& value);
    void SetAsInteger(int32_t value);
    void SetAsFloat(double value);
    void SetAsDateTime(const QDateTime& value);
    void SetValue(const QVariant& value);
    void Clear();

    // Converts `value` to this field's stored form (QString, int, double,
    // QDateTime or QByteArray; NULL stays NULL, empty text becomes NULL for
    // non-text fields); throws EConvertError when it does not convert.
    QVariant Coerce(const QVariant& value) const;

    std::function<void(TField*)> OnValidate;
    std::function<void(TField*)> OnChange;

private:
    friend class TDataSet;

    zdb::FieldType type_;
    QString fieldName_;
    QString displayLabel_;
    int size_ = 0;
    bool required_ = false;
    QString missingValueText_;
    bool readOnly_ = false;
    // Set by the dataset: the provider's column takes no NULL.
    bool notNull_ = false;
    bool fixedChar_ = false;
    QString origin_;
    TFieldKind kind_ = TFieldKind::Data;
    TDataSet* dataSet_ = nullptr;
    // Set by the dataset: where the value sits in a record.
    int slot_ = -1;
    // The value being written while OnValidate runs.
    std::optional<QVariant> pending_;
};

class TStringField : public TField {
public:
    explicit TStringField(TComponent* owner = nullptr);
};

class TSmallintField : public TField {
public:
    explicit TSmallintField(TComponent* owner = nullptr) : TField(owner, zdb::FieldType::SmallInt) {}
};

class TIntegerField : public TField {
public:
    explicit TIntegerField(TComponent* owner = nullptr) : TField(owner, zdb::FieldType::Integer) {}
};

class TFloatField : public TField {
public:
    explicit TFloatField(TComponent* owner = nullptr) : TField(owner, zdb::FieldType::Float) {}
};

class TDateTimeField : public TField {
public:
    explicit TDateTimeField(TComponent* owner = nullptr) : TField(owner, zdb::FieldType::DateTime) {}
};

class TBlobField : public TField {
public:
    explicit TBlobField(TComponent* owner = nullptr) : TField(owner, zdb::FieldType::Blob) {}
};

// A field object of the class that stands for `type`.
TField* CreateField(TComponent* owner, zdb::FieldType type);
