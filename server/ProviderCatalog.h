#pragma once

// The providers of "ZNmResce.ZNmResceDmr" and the SQL each runs.

#include "server/QueryProvider.h"

#include <QList>

namespace znmresce {

QList<ProviderDefinition> ProviderDefinitions();

} // namespace znmresce
