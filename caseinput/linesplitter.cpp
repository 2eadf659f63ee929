#include "linesplitter.h"

#include "filetable.h"

void splitLine(FileTable& files, int fileNumber, Fields& field) {
    Text line = trimBlanks(files.readLine(fileNumber)) + " ";
    for (Text& f : field) f.clear();
    for (int k = 1; k <= 10; ++k) {
        long long p = findText(1, line, " ");
        if (p == 1) break;
        field[static_cast<std::size_t>(k)] = substring(line, 1, p - 1);
        line = trimBlanks(rightPart(line, textLength(line) - p)) + " ";
    }
}
