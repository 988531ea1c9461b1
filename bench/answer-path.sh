#!/usr/bin/env bash
# The way of one big answer from the backend to the page, step by step, in the
# real web view: the 2,000-order list and answers of 1, 4 and 16 MiB.
exec bash "$(dirname "$0")/in-web-view.sh" bench/answer-path.ts
