/*
 * Holds the single definition behind the category that the header declares.
 */
#include "platform/Log.h"

Q_LOGGING_CATEGORY(platformLog, "korvinax.platform", QtWarningMsg)
