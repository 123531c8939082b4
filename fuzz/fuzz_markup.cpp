/*
 * libFuzzer entry handing each input to the markup fast-path comparison.
 */
#include "fuzztargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_markup(data, size);
    return 0;
}
