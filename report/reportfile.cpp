#include "report/reportfile.h"

Text maskNumbers(const Text& mask, std::initializer_list<extended> values) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    for (extended value : values) formatter.maskAddNumber(value);
    return formatter.maskFinish();
}
