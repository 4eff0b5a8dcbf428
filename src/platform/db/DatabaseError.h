#pragma once

#include "platform/app/Exception.h"

// Every failure of the database engine layer: an engine that cannot start, a
// session that cannot connect, a query or a BLOB transfer that fails.
PENWICK_DECLARE_EXCEPTION(EDatabaseError, Exception)
