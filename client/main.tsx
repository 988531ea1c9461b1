import { restoreReminders } from "./contacts/reminders/reminders";
import { markStartUp } from "./core/firstPaint";
import { startUp } from "./app/startUp";

markStartUp("script_evaluated");
void startUp(document.getElementById("root")!, restoreReminders);
