#include "caseinput/linesplitter.h"

#include <algorithm>

#include "textlayer/filetable.h"

// The fields are the first ten runs of bytes other than the blank (byte 32):
// blanks around the line and between fields are dropped, every other byte
// (a tab, a byte 0) belongs to its field. Each field is assigned in place, so
// its storage is reused from line to line.
void splitLine(FileTable& files, int fileNumber, Fields& field, FieldStarts* starts) {
    const Text line = files.readLine(fileNumber);
    for (Text& f : field) f.clear();
    std::size_t at = 0;
    for (std::size_t k = 1; k <= 10; ++k) {
        const std::size_t first = line.find_first_not_of(' ', at);
        if (first == Text::npos) break;
        at = std::min(line.find(' ', first), line.size());
        field[k].assign(line, first, at - first);
        if (starts) (*starts)[k] = first;
    }
}
