// Backend calls of the messages centre.
import { apiRequest } from "../core/api";
import { getDeviceProfile } from "../core/device";
import { asObject, asText } from "../core/values";
import { readAnnouncements, unseenAnnouncements, type Announcement } from "./announcement";
import {
  digitsOf,
  readCallLogs,
  redialNumber,
  savedWorkPhone,
  type CallLogEntry,
  type CallScope,
} from "./callLog";
import { readNotifications, type Notification } from "./notification";

export async function listNotifications(): Promise<Notification[]> {
  return readNotifications(await apiRequest("GET", "/notifications", { query: { limit: "80" } }));
}

export async function readNotificationOnServer(id: number): Promise<void> {
  await apiRequest("POST", `/notifications/${id}/read`);
}

export async function deleteNotification(id: number): Promise<void> {
  await apiRequest("POST", `/notifications/${id}/delete`);
}

export async function readAllNotifications(): Promise<void> {
  await apiRequest("POST", "/notifications/read-all");
}

export async function clearNotifications(): Promise<void> {
  await apiRequest("POST", "/notifications/clear");
}

export async function listAnnouncements(): Promise<Announcement[]> {
  return readAnnouncements(await apiRequest("GET", "/notices"));
}

export async function listUnseenAnnouncements(): Promise<Announcement[]> {
  return unseenAnnouncements(await apiRequest("GET", "/notices"));
}

async function markAnnouncement(path: string, id: number): Promise<void> {
  const profile = await getDeviceProfile();
  await apiRequest("POST", path, { body: { id, deviceId: profile.id } });
}

export function markAnnouncementSeen(id: number): Promise<void> {
  return markAnnouncement("/notices/read", id);
}

export function hideAnnouncement(id: number): Promise<void> {
  return markAnnouncement("/notices/hide", id);
}

export async function listCalls(scope: CallScope): Promise<CallLogEntry[]> {
  return readCallLogs(await apiRequest("GET", "/calls/logs", { query: { scope, limit: "200" } }));
}

export async function fetchWorkPhone(): Promise<string> {
  return digitsOf(asText(asObject(await apiRequest("GET", "/calls/work-phone"))?.phone));
}

/** Saves the digits of the typed text; answers the number as now registered. */
export async function saveWorkPhone(typed: string): Promise<string> {
  const phone = digitsOf(typed);
  return savedWorkPhone(await apiRequest("POST", "/calls/work-phone", { body: { phone } }), phone);
}

export async function redialCall(id: number): Promise<string> {
  return redialNumber(await apiRequest("POST", `/calls/logs/${id}/redial`));
}
