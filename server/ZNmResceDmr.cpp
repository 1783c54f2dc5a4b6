/*
 * Answers requests for named providers and methods over one backend, matching both kinds of name
 * without regard to letter case. The constructor readies the backend first and then builds one
 * QueryProvider per definition; later calls only look them up. Read methods go through RunRead,
 * while saving a note runs directly on the caller's arguments.
 */
#include "server/ZNmResceDmr.h"

#include "platform/rtl/Exceptions.h"
#include "server/NmResceApplier.h"
#include "server/ProgramPaths.h"
#include "server/ProviderCatalog.h"
#include "server/RecordNotes.h"
#include "server/RequestSequence.h"

#include <functional>

namespace znmresce {

ZNmResceDmr::ZNmResceDmr(std::unique_ptr<ISqlBackend> backend) : backend_(std::move(backend))
{
    backend_->loginAccepted();
    EnsureRequestSequences(*backend_);
    for (ProviderDefinition& definition : ProviderDefinitions()) {
        RowApplier applier;
        // Only this provider gets an applier; the others receive an empty function. std::function
        // must be copyable, hence the shared pointer that the lambda keeps alive.
        if (definition.name == QLatin1String("DtsPNmResce")) {
            auto nmResce = std::make_shared<NmResceApplier>(*backend_);
            applier = [nmResce](const QList<zdb::RowChange>& changes) { return nmResce->apply(changes); };
        }
        // Taken before the definition is moved from, since its name may be empty afterwards.
        const QString key = definition.name.toUpper();
        providers_[key] = std::make_unique<QueryProvider>(*backend_, std::move(definition), std::move(applier));
    }
}

ZNmResceDmr::~ZNmResceDmr() = default;

zdb::IProvider* ZNmResceDmr::provider(const QString& name)
{
    const auto found = providers_.find(name.toUpper());
    if (found == providers_.end())
        throw EDatabaseError(QStringLiteral("El servidor no tiene el proveedor %1").arg(name));
    return found->second.get();
}

void ZNmResceDmr::invoke(const QString& method, QVariantList& args)
{
    auto is = [&method](const char* name) { return method.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // A read method works on a copy of the arguments, so a second try after
    // a dropped connection starts from what the caller sent.
    auto read = [&](const std::function<void(QVariantList&)>& call) {
        RunRead(*backend_, [&] {
            // args changes only once the call has returned, so a throw leaves the caller's values
            // as they were.
            QVariantList attempt = args;
            call(attempt);
            args = attempt;
        });
    };
    if (is("BuscarPathProgramaArreglo"))
        return read([this](QVariantList& a) { BuscarPathProgramaArreglo(backend_->writer(), a); });
    if (is("LeerNota"))
        return read([this](QVariantList& a) { ReadNote(*backend_, a); });
    if (is("GuardarNota")) {
        // A write is not tried twice, as the first try may already have been stored; a lost
        // connection is reopened beforehand instead.
        backend_->reopenIfLost();
        return SaveNote(*backend_, args);
    }
    throw Exception(QStringLiteral("El servidor no tiene el método %1").arg(method));
}

} // namespace znmresce
