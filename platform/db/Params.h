#pragma once

// Parameters of a dataset's request. A value keeps the form it was given in:
// text written into a 16-bit parameter is sent as text.

#include "platform/protocol/Provider.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class TParam {
public:
    TParam(const QString& name, zdb::ParamType type) : name_(name), type_(type) {}

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    zdb::ParamType DataType() const { return type_; }
    void SetDataType(zdb::ParamType type) { type_ = type; }

    // Reads convert the held value; NULL reads as "" or 0.
    QString AsString() const;
    int16_t AsSmallInt() const;
    int32_t AsInteger() const;
    double AsFloat() const;
    const QVariant& Value() const { return value_; }
    bool IsNull() const { return value_.isNull(); }

    void SetAsString(const QString& value) { value_ = value; }
    void SetAsSmallInt(int16_t value) { value_ = static_cast<int>(value); }
    void SetAsInteger(int32_t value) { value_ = static_cast<int>(value); }
    void SetAsFloat(double value) { value_ = value; }
    void SetValue(const QVariant& value) { value_ = value; }
    void Clear() { value_ = QVariant(); }

    zdb::Param ToProtocol() const { return zdb::Param{name_, type_, value_}; }

private:
    QString name_;
    zdb::ParamType type_;
    QVariant value_;
};

class TParams {
public:
    TParams() = default;
    TParams(const TParams&) = delete;
    TParams& operator=(const TParams&) = delete;

    TParam* CreateParam(zdb::ParamType type, const QString& name);
    // Letter case ignored; ParamByName throws EDatabaseError "Parameter 'X' not found".
    TParam* FindParam(const QString& name) const;
    TParam& ParamByName(const QString& name) const;
    int Count() const { return static_cast<int>(items_.size()); }
    TParam& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
    void Clear() { items_.clear(); }

    QList<zdb::Param> ToProtocol() const;

private:
    std::vector<std::unique_ptr<TParam>> items_;
};
