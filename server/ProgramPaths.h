#pragma once

// The server method "BuscarPathProgramaArreglo": the paths of the suite's
// programs (table GN_PROGR) for a user whose credentials check out.

#include <QSqlDatabase>
#include <QVariantList>

namespace znmresce {

// args: [0] a variant array whose element 0 is the comma text of program
// codes, [1] the credentials text, [2] user type, [3] user code, [4] the
// answer. Writes into [4] a variant array whose element 0 is the comma text
// of the paths in the order asked, and into [2] and [3] the stored user type
// and code. Throws Exception on wrong credentials or an unknown code.
void BuscarPathProgramaArreglo(QSqlDatabase& db, QVariantList& args);

} // namespace znmresce
