#pragma once

// Wraps any provider: counts fetches and applies, keeps the last request and
// fails on demand, passing everything else to the wrapped provider.

#include "platform/protocol/Provider.h"
#include "platform/rtl/Exceptions.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace zdbtest {

class CountingProvider : public zdb::IProvider {
public:
    // Does not own `inner`; it must outlive the wrapper.
    explicit CountingProvider(zdb::IProvider& inner) : inner_(&inner) {}
    explicit CountingProvider(std::shared_ptr<zdb::IProvider> inner) : inner_(inner.get()), owned_(std::move(inner)) {}

    int FetchCount() const { return fetchCount_; }
    int ApplyCount() const { return applyCount_; }
    void ResetCounts() { fetchCount_ = applyCount_ = 0; }
    // The last request seen; nothing before the first fetch.
    const std::optional<zdb::ProviderRequest>& LastRequest() const { return lastRequest_; }

    // The next fetch throws EDatabaseError(message) instead of reaching the provider.
    void FailNextFetch(const QString& message) { fetchFailure_ = message; }
    // While set, every fetch fails with the message.
    void FailAllFetches(const std::optional<QString>& message) { failAll_ = message; }
    // The next apply answers every row with this error, without reaching the provider.
    void FailNextApply(const QString& message) { applyFailure_ = message; }

    zdb::RowSet fetch(const zdb::ProviderRequest& request) override
    {
        ++fetchCount_;
        lastRequest_ = request;
        if (fetchFailure_)
            throw EDatabaseError(*std::exchange(fetchFailure_, std::nullopt));
        if (failAll_)
            throw EDatabaseError(*failAll_);
        return inner_->fetch(request);
    }

    QList<zdb::ApplyResult> apply(const QList<zdb::RowChange>& changes) override
    {
        ++applyCount_;
        if (applyFailure_) {
            const QString message = *std::exchange(applyFailure_, std::nullopt);
            QList<zdb::ApplyResult> results;
            for (qsizetype i = 0; i < changes.size(); ++i)
                results.append(zdb::ApplyResult{false, message, {}});
            return results;
        }
        return inner_->apply(changes);
    }

private:
    zdb::IProvider* inner_;
    std::shared_ptr<zdb::IProvider> owned_;
    int fetchCount_ = 0;
    int applyCount_ = 0;
    std::optional<zdb::ProviderRequest> lastRequest_;
    std::optional<QString> fetchFailure_;
    std::optional<QString> applyFailure_;
    std::optional<QString> failAll_;
};

} // namespace zdbtest
