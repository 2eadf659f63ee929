/*
 * Holds the CSS that appendPageHead copies unescaped between its style tags, as one string joined
 * from adjacent literals.
 */
#include "pages/pagestyle.h"

// Const makes the pointer local to its file unless an extern declaration comes first, so linking
// depends on the include above. The class names must match those the chart code writes.
const char* const kPageStyle =
    "body{font-family:sans-serif;margin:1.5em;color:#222}\r\n"
    "h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.8em}\r\n"
    "table{border-collapse:collapse;margin:.6em 0}th,td{border:1px solid #bbb;padding:.15em .5em}\r\n"
    "th{background:#eee}td.num{text-align:right;font-variant-numeric:tabular-nums}\r\n"
    ".title{font-family:monospace;white-space:pre-wrap;font-size:1.05em}.note{color:#555;font-size:.9em}\r\n"
    "svg.chart{display:block;margin:.4em 0}\r\n"
    ".chart text{font-size:12px;fill:#222}.chart .ytick{text-anchor:end;dominant-baseline:middle}\r\n"
    ".chart .xtick,.chart .axis-title{text-anchor:middle}.chart .grid{stroke:#e3e3e3}\r\n"
    ".chart .frame{fill:none;stroke:#888}\r\n"
    ".chart .target,.chart .legend-target{stroke:#009e73;stroke-width:1.5;stroke-dasharray:6 3}\r\n"
    ".chart circle{fill:#0072b2}.chart .message path{fill:#d55e00}\r\n"
    ".chart .exact path{fill:none;stroke:#000;stroke-width:1.2}.chart .beyond path{fill:#555}\r\n";
