#pragma once
// Writes a number into an open output file as the number texts print it.
#include "textlayer/extended.h"
#include "textlayer/filetable.h"

// printedNumber(value) appended to the output file fileNumber.
void writeNumber(FileTable& files, int fileNumber, extended value);
