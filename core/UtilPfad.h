/*
 * Defines a class without members, so its objects hold no state.
 */
#pragma once

class CUtilPfad
{
};
