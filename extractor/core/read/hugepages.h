#pragma once

#include <cstddef>

// Asks the system to back the whole 2 MB pages inside [data, data + size) with huge pages as they
// are first touched: one page fault each instead of 512. Large buffers filled once (a draft's
// text, the parser's tape) take most of an export's page faults otherwise.
//
// Advice only: it changes neither the memory nor its contents, may be refused, and does nothing
// where the system has no such pages on request (Linux gives them to memory that asks, as
// Debian's kernel is set; Windows does not).
void advise_huge_pages(void *data, size_t size);
