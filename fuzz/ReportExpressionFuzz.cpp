// Report expressions: texts with bracketed expressions and bare field
// references, against a small scope.

#include "fuzz/FuzzInput.h"
#include "platform/report/ReportExpression.h"
#include "platform/rtl/Exceptions.h"

// Both parsers get the same text, each in its own try block, so a text the first one rejects still
// reaches the second. An Exception counts as a normal rejection; anything else thrown escapes and
// ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TExpressionScope scope{{QStringLiteral("QryNmResce"), QStringLiteral("frxDBDataset1")},
                                 {QStringLiteral("MasterData1"), QStringLiteral("GroupHeader1")},
                                 {QStringLiteral("gStCodUsua"), QStringLiteral("gSmCodEmpr")}};
    const QString text = fuzz::Text(data, size);
    try {
        ParseExpressionText(text, scope);
    } catch (const Exception&) {
    }
    try {
        ParseFieldReference(text, scope);
    } catch (const Exception&) {
    }
    return 0;
}
