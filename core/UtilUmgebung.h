/*
 * Provides an empty class type that needs no other header.
 */
#pragma once

class CUtilUmgebung
{
};
