/*
 * An empty class: no state, no functions, nothing to initialise.
 */
#pragma once

class CUtilDatum
{
};
