#pragma once
// The style sheet of the self-contained pages (the summary page, the
// calibration page): body, tables and the charts' classes, inline in the
// page's head.
extern const char* const kPageStyle;
