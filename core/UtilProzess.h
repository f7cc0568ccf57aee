/*
 * The class here is empty and can be included without dependencies.
 */
#pragma once

class CUtilProzess
{
};
