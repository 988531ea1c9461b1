#pragma once

namespace varnik {

// Run before the page's own scripts in every document: gives the page the
// same host handler as on Linux (window.webkit.messageHandlers.varnik, whose
// postMessage returns a promise of the result's JSON text) over WebView2's
// message channel, and turns pushed host events into "varnik-host-event"
// CustomEvents with {event, payload}, so the UI has no platform branch.
extern const wchar_t* const kPageScript;

}  // namespace varnik
