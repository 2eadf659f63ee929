#pragma once
#include "casedata.h"

class FileTable;

// Reads the next line of the input under fileNumber and leaves its first ten
// blank-separated fields in field[1..10]; fields the line lacks are empty.
void splitLine(FileTable& files, int fileNumber, Fields& field);
