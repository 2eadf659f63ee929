#include "round3.h"

#include "maskformatter.h"
#include "numbertext.h"

float round3(float value) { return toSingle(textToNumber(maskNumber("_ ##.###", value))); }
