#!/usr/bin/env bash
# What --csv costs: bench/options.sh --with --csv, which see.
exec "$(dirname "$0")/options.sh" --with --csv "$@"
