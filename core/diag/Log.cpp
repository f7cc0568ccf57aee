/*
 * Holds the one definition of the category declared in Log.h.
 */
#include "core/diag/Log.h"

Q_LOGGING_CATEGORY(coreLog, "korvinax.core", QtWarningMsg)
