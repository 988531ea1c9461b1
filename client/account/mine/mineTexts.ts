// The texts of the Mine page's cards, computed from the Session and the page's switches.
import { sessionName, type DeviceLock, type Session } from "../../core/session";

export function accountHeading(session: Session): string {
  return sessionName(session);
}

export function accountLine(session: Session): string {
  return `账号 ${session.username} · ${session.isManager ? "管理组" : "员工"}`;
}

export function workStatusLine(session: Session): string {
  return `接单状态：${session.workStatus === "accepting" ? "接单中" : "休息中"}`;
}

export function deviceLockText(lock: DeviceLock): string {
  if (!lock.enabled) return "关闭后，这个账号可以在其他设备登录";
  return `已绑定 ${lock.deviceName || "当前电脑"}`;
}

export function careText(on: boolean): string {
  return on ? "字号已加大，适合长时间看单" : "标准字号。打开后整页再大一档";
}

/** The switch buttons read what pressing them does. */
export function switchButton(on: boolean, offLabel: "开启" | "打开"): string {
  return on ? "关闭" : offLabel;
}
