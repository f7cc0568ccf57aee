#pragma once
// The integer scaling the Windows program leans on everywhere a size or position is mapped from one
// scale to another (display to picture pixels, zoomed sizes): number x numerator / denominator with
// a 64-bit product, rounded half away from zero.

/// `number` x `numerator` / `denominator` over a 64-bit product, rounded half away from zero
/// (MulDiv(1, 3, 2) = 2, MulDiv(-1, 3, 2) = -2). Returns -1 when `denominator` is 0 or the result
/// does not fit an int, as the Windows function does: callers that can meet either guard first.
int MulDiv(int number, int numerator, int denominator);
