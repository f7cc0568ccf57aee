#pragma once
// The logging category of the core library ("korvinax.core"): warnings are on by default, debug and
// info lines off (switch them on with QT_LOGGING_RULES="korvinax.core.debug=true"). Traces of the
// program belong on the debug channel, not here.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(coreLog)
