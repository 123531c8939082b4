/*
 * libFuzzer entry: feeds each input to the draft-file checks.
 */
#include "fuzztargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_draft_file(data, size);
    return 0;
}
