#pragma once
// Rounding of input values to three decimals, the one way the programs round:
// the value, held as a single, is rendered through the mask "_ ##.###" and the
// text is read back. So rounding follows the mask formatter exactly (ties to
// even on the single's exact value: 0.0005 held as 0.000500000024 gives 0.001),
// and a value too wide for the mask keeps all its integer digits.
float round3(float value);
