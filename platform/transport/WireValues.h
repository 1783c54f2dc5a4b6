#pragma once

// The protocol's values and records in their wire form and back: NULL,
// text, integers, doubles, date-times, dates, times, blobs, booleans and
// lists keep their type across the wire.

#include "platform/protocol/Provider.h"
#include "platform/transport/appserver.pb.h"

#include <QVariant>

namespace ztransport {

namespace wire = zelvar::appserver;

void ToWire(const QVariant& value, wire::Value* out);
QVariant FromWire(const wire::Value& value);

void ToWire(const zdb::RowSet& rows, wire::RowSet* out);
zdb::RowSet FromWire(const wire::RowSet& rows);

void ToWire(const zdb::ProviderRequest& request, wire::FetchRequest* out);
zdb::ProviderRequest FromWire(const wire::FetchRequest& request);

void ToWire(const zdb::RowChange& change, wire::RowChange* out);
zdb::RowChange FromWire(const wire::RowChange& change);

void ToWire(const zdb::ApplyResult& result, wire::ApplyResult* out);
zdb::ApplyResult FromWire(const wire::ApplyResult& result);

template <class Repeated>
void ToWire(const QVariantList& values, Repeated* out)
{
    for (const QVariant& v : values)
        ToWire(v, out->Add());
}

template <class Repeated>
QVariantList ListFromWire(const Repeated& values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const wire::Value& v : values)
        list.append(FromWire(v));
    return list;
}

} // namespace ztransport
