#!/usr/bin/env bash
# The orders list with 2,000 following orders in the real web view: time from
# the list request to the painted list, the host's share, one countdown tick.
exec bash "$(dirname "$0")/in-web-view.sh" bench/orders-list.ts
