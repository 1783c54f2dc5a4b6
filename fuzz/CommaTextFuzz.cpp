// Comma text of the runtime's string list: any text reads, and what the list
// writes reads back as the same items.

#include "fuzz/FuzzInput.h"
#include "platform/rtl/StringList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TStringList list;
    list.SetCommaText(fuzz::Text(data, size));
    TStringList again;
    again.SetCommaText(list.CommaText());
    if (again.ToQStringList() != list.ToQStringList())
        std::abort();
    return 0;
}
