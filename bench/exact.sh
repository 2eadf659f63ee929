#!/usr/bin/env bash
# What --exact costs: bench/options.sh --with --exact, which see.
exec "$(dirname "$0")/options.sh" --with --exact "$@"
