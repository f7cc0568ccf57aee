#pragma once
// The view hints live in the core, where the database layer and the feature libraries send them too.
#include "core/services/ViewHints.h"
