#pragma once
// The logging category of the ui library ("korvinax.ui"): warnings are on by default, debug and
// info lines off (switch them on with QT_LOGGING_RULES="korvinax.ui.debug=true"). Traces of the
// program belong on the debug channel, not here.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(uiLog)
