#!/usr/bin/env bash
# What --pf costs beside the CSV file it fills: bench/options.sh --with
# "--csv --pf", which see (against the plain run; bench/csv.sh gives --csv
# alone).
exec "$(dirname "$0")/options.sh" --with "--csv --pf" "$@"
