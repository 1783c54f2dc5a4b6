#pragma once

// An application server held in memory for tests: providers that answer a
// configured row set, record what they were asked and fail on demand, and
// methods registered as lambdas.

#include "platform/protocol/AppServer.h"
#include "platform/protocol/Provider.h"
#include "platform/rtl/Exceptions.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zdbtest {

// Answers every fetch with `rows` (or with `responder` when set) and takes
// applied rows into `rows`: inserts are appended, updates and deletes find
// their row by the original values of every column sent.
class MemoryProvider : public zdb::IProvider {
public:
    MemoryProvider() = default;
    explicit MemoryProvider(zdb::RowSet initial) : rows(std::move(initial)) {}

    zdb::RowSet rows;
    std::function<zdb::RowSet(const zdb::ProviderRequest&)> responder;
    // Decides an applied row instead of the default table behaviour.
    std::function<zdb::ApplyResult(const zdb::RowChange&)> applier;

    QList<zdb::ProviderRequest> requests;   // every fetch, in order
    QList<zdb::RowChange> applied;           // every row sent to apply, in order

    void FailNextFetch(const QString& message) { fetchFailure_ = message; }
    void FailNextApply(const QString& message) { applyFailure_ = message; }

    const zdb::ProviderRequest& LastRequest() const { return requests.last(); }

    zdb::RowSet fetch(const zdb::ProviderRequest& request) override
    {
        requests.append(request);
        if (fetchFailure_) {
            const QString message = *std::exchange(fetchFailure_, std::nullopt);
            throw EDatabaseError(message);
        }
        return responder ? responder(request) : rows;
    }

    QList<zdb::ApplyResult> apply(const QList<zdb::RowChange>& changes) override
    {
        QList<zdb::ApplyResult> results;
        for (const zdb::RowChange& change : changes) {
            applied.append(change);
            if (applyFailure_) {
                results.append(zdb::ApplyResult{false, *std::exchange(applyFailure_, std::nullopt), {}});
                continue;
            }
            results.append(applier ? applier(change) : applyToTable(change));
        }
        return results;
    }

    int ColumnIndex(const QString& name) const
    {
        for (int i = 0; i < rows.columns.size(); ++i)
            if (rows.columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

private:
    zdb::ApplyResult applyToTable(const zdb::RowChange& change)
    {
        if (change.kind == zdb::ChangeKind::Insert) {
            QVariantList row(rows.columns.size());
            put(row, change.columns, change.newValues);
            rows.rows.append(row);
            return zdb::ApplyResult{true, {}, {}};
        }
        const int at = find(change.columns, change.oldValues);
        if (at < 0)
            return zdb::ApplyResult{false, QStringLiteral("Row not found"), {}};
        if (change.kind == zdb::ChangeKind::Delete)
            rows.rows.removeAt(at);
        else
            put(rows.rows[at], change.columns, change.newValues);
        return zdb::ApplyResult{true, {}, {}};
    }

    void put(QVariantList& row, const QStringList& columns, const QVariantList& values) const
    {
        for (int i = 0; i < columns.size() && i < values.size(); ++i) {
            const int c = ColumnIndex(columns.at(i));
            if (c >= 0)
                row[c] = values.at(i);
        }
    }

    int find(const QStringList& columns, const QVariantList& values) const
    {
        for (int r = 0; r < rows.rows.size(); ++r) {
            bool same = true;
            for (int i = 0; i < columns.size() && same; ++i) {
                const int c = ColumnIndex(columns.at(i));
                same = c >= 0 && rows.rows.at(r).value(c) == values.value(i);
            }
            if (same)
                return r;
        }
        return -1;
    }

    std::optional<QString> fetchFailure_;
    std::optional<QString> applyFailure_;
};

// Named providers (letter case ignored) and methods registered as lambdas.
class MemoryAppServer : public zdb::IAppServer {
public:
    using Method = std::function<void(QVariantList& args)>;

    void AddProvider(const QString& name, std::shared_ptr<zdb::IProvider> provider)
    {
        providers_.insert(name.toUpper(), std::move(provider));
    }
    std::shared_ptr<MemoryProvider> AddMemoryProvider(const QString& name, zdb::RowSet rows = {})
    {
        auto p = std::make_shared<MemoryProvider>(std::move(rows));
        AddProvider(name, p);
        return p;
    }
    void AddMethod(const QString& name, Method method) { methods_.insert(name.toUpper(), std::move(method)); }

    QStringList calls;   // method names invoked, as given

    zdb::IProvider* provider(const QString& name) override
    {
        const auto it = providers_.constFind(name.toUpper());
        if (it == providers_.cend())
            throw EDatabaseError(QStringLiteral("Provider '%1' not found").arg(name));
        return it->get();
    }

    void invoke(const QString& method, QVariantList& args) override
    {
        calls.append(method);
        const auto it = methods_.constFind(method.toUpper());
        if (it == methods_.cend())
            throw Exception(QStringLiteral("Method '%1' not supported").arg(method));
        (*it)(args);
    }

private:
    QMap<QString, std::shared_ptr<zdb::IProvider>> providers_;
    QMap<QString, Method> methods_;
};

// Registers a server class whose instances all share `server`'s providers and
// methods: each creation hands out a thin forwarder, so the test keeps its
// handle while the connection owns what it created. Records the logins seen.
class SharedServerClass {
public:
    SharedServerClass(const QString& progId, const QString& classGuid)
        : server_(std::make_shared<MemoryAppServer>()), logins_(std::make_shared<QList<zdb::ServerLogin>>())
    {
        auto server = server_;
        auto logins = logins_;
        zdb::ServerRegistry::instance().registerClass(progId, classGuid, [server, logins](const zdb::ServerLogin& login) {
            logins->append(login);
            return std::unique_ptr<zdb::IAppServer>(new Forwarder(server));
        });
    }

    MemoryAppServer& Server() { return *server_; }
    const QList<zdb::ServerLogin>& Logins() const { return *logins_; }

private:
    class Forwarder : public zdb::IAppServer {
    public:
        explicit Forwarder(std::shared_ptr<MemoryAppServer> target) : target_(std::move(target)) {}
        zdb::IProvider* provider(const QString& name) override { return target_->provider(name); }
        void invoke(const QString& method, QVariantList& args) override { target_->invoke(method, args); }

    private:
        std::shared_ptr<MemoryAppServer> target_;
    };

    std::shared_ptr<MemoryAppServer> server_;
    std::shared_ptr<QList<zdb::ServerLogin>> logins_;
};

} // namespace zdbtest
