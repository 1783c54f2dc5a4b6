// The host's extra-parameters text: splitting, then the tokens stored as the
// package's list.

#include "fuzz/FuzzInput.h"
#include "module/ParsearParametros.h"
#include "platform/suite/frm/Ugnnorma.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString text = fuzz::Text(data, size);
    const QStringList tokens = SplitExtraParameters(text);
    for (const QString& token : tokens)
        if (token.contains(u'"'))
            std::abort();
    ParsearParametros(text);
    if (gSlParams->ToQStringList() != tokens)
        std::abort();
    return 0;
}
