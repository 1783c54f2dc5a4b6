// String-to-integer: the throwing and the answering form agree, and a value
// read back from its decimal text is the same.

#include "fuzz/FuzzInput.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::Text(data, size);
    int32_t value = 0;
    const bool ok = TryStrToInt(text, value);
    try {
        if (StrToInt(text) != value || !ok)
            std::abort();
    } catch (const EConvertError&) {
        if (ok)
            std::abort();
    }
    if (ok && StrToInt(IntToStr(value)) != value)
        std::abort();
    return 0;
}
