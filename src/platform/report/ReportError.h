#pragma once

#include "platform/app/Exception.h"

// A report that cannot be read or printed: a malformed layout, a missing
// picture, a PDF file that cannot be written.
PENWICK_DECLARE_EXCEPTION(EReportError, Exception)
