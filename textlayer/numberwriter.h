#pragma once
// Writes a number into an open output file as the number texts print it.
#include "extended.h"
#include "filetable.h"

// printedNumber(value) appended to the output file fileNumber.
void writeNumber(FileTable& files, int fileNumber, extended value);
