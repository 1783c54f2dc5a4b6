/*
 * Reads a parameter's held value through the shared conversion helpers and keeps a set's
 * parameters in creation order, which is also the order they are sent in.
 */
#include "platform/db/Params.h"

#include "platform/db/FieldValues.h"
#include "platform/rtl/Exceptions.h"

QString TParam::AsString() const { return zdb::ValueText(value_); }
int16_t TParam::AsSmallInt() const { return static_cast<int16_t>(zdb::ValueInteger(value_)); }
int32_t TParam::AsInteger() const { return zdb::ValueInteger(value_); }
double TParam::AsFloat() const { return zdb::ValueFloat(value_); }

TParam* TParams::CreateParam(zdb::ParamType type, const QString& name)
{
    // Each parameter has its own allocation, so the returned pointer survives later additions and
    // ends only with Clear() or the set itself.
    items_.push_back(std::make_unique<TParam>(name, type));
    return items_.back().get();
}

TParam* TParams::FindParam(const QString& name) const
{
    // Creation does not check for duplicate names; the earliest one is found.
    for (const auto& p : items_)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name) const
{
    TParam* p = FindParam(name);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return *p;
}

QList<zdb::Param> TParams::ToProtocol() const
{
    QList<zdb::Param> out;
    out.reserve(Count());
    for (const auto& p : items_)
        out.append(p->ToProtocol());
    return out;
}
