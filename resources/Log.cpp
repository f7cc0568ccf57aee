/*
 * Defines the logging category korvinax.resources, with debug and info messages off by default.
 */
#include "resources/Log.h"

Q_LOGGING_CATEGORY(resourcesLog, "korvinax.resources", QtWarningMsg)
