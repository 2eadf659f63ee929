#pragma once
// fosmcalc's own decoding of the case file: numbers are kept as read (no
// rounding to three decimals, signs of nominal values kept).
#include "fosmcalc/fosmrecord.h"

class CaseFileWarnings;
class FileTable;

namespace fosm {

// The first item of the case file, as a 16-bit count. The warnings are told
// of counts that do not read as their numbers, here and in the header.
void readCaseCount(FileTable& files, FosmRecord& record, CaseFileWarnings& warnings);

// A case's title line (read and not used), its header line and its variable
// lines; the rows grow to the announced variable count.
void readCaseHead(FileTable& files, FosmRecord& record, CaseFileWarnings& warnings);

// The nominal values Xn(1) .. Xn(varCount) of one set.
void readSet(FileTable& files, FosmRecord& record);

}  // namespace fosm
