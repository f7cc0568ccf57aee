#pragma once
// The logging category of the platform library ("korvinax.platform"): warnings are on by default, debug and
// info lines off (switch them on with QT_LOGGING_RULES="korvinax.platform.debug=true"). Traces of the
// program belong on the debug channel, not here.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(platformLog)
