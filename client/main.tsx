import { restoreReminders } from "./contacts/reminders/reminders";
import { startUp } from "./core/startUp";

void startUp(document.getElementById("root")!, restoreReminders);
