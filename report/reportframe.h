#pragma once
// The frame of every report, plain or exact: the two lines that open it
// before its header line, and the line that closes it after the last case.
// The report's writers write them; boldpick knows a report by its first line
// and a complete one by its last.
constexpr const char* kReportFirstLine = "<html><body><pre>";
constexpr const char* kReportFontLine = "<font face='lucida console, monospace'>";
constexpr const char* kReportClosingLine = "</font></pre></body></html>";
