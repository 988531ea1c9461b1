#!/usr/bin/env bash
# A busy employee's everyday interactions in the real web view, each timed from
# the input to the painted result with the backend's and the host's shares, and
# the typing echo in the order entry box.
exec bash "$(dirname "$0")/in-web-view.sh" bench/interactions.ts
