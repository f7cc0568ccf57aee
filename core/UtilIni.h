/*
 * Holds only an empty class, which carries neither data nor behaviour.
 */
#pragma once

class CUtilIni
{
};
