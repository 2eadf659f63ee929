#include "caseinput/round3.h"

#include "textlayer/maskformatter.h"
#include "textlayer/numbertext.h"

float round3(float value) { return toSingle(textToNumber(maskNumber("_ ##.###", value))); }
