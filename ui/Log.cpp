/*
 * Defines the ui library's logging category, enabled from warnings upwards.
 */
#include "ui/Log.h"

Q_LOGGING_CATEGORY(uiLog, "korvinax.ui", QtWarningMsg)
