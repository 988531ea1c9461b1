import { makeSession } from "../../core/testing/fakeHost";
import { INITIAL_UPDATE_STATE, updateStatusLine } from "../../update/updateState";
import { readDeviceLockAnswer } from "./mineApi";
import { accountLine, careText, deviceLockText, switchButton, workStatusLine } from "./mineTexts";
import {
  canSaveLoginPassword,
  canSavePin,
  loginChangeProblem,
  pinChangeProblem,
} from "./passwordForms";

describe("account texts", () => {
  it.each([
    [{ isManager: false, workStatus: "accepting" }, "账号 zhangsan · 员工", "接单状态：接单中"],
    [{ isManager: true, workStatus: "resting" }, "账号 zhangsan · 管理组", "接单状态：休息中"],
    [{ isManager: false, workStatus: "" }, "账号 zhangsan · 员工", "接单状态：休息中"],
  ])("%j reads %j and %j", (fields, account, work) => {
    const session = makeSession(fields);
    expect(accountLine(session)).toBe(account);
    expect(workStatusLine(session)).toBe(work);
  });

  it.each([
    [{ enabled: true, deviceName: "前台电脑" }, "已绑定 前台电脑", "关闭"],
    [{ enabled: true, deviceName: "" }, "已绑定 当前电脑", "关闭"],
    [{ enabled: false, deviceName: "前台电脑" }, "关闭后，这个账号可以在其他设备登录", "开启"],
  ])("device lock %j reads %j with %j", (lock, text, button) => {
    expect(deviceLockText({ thisDevice: false, ...lock })).toBe(text);
    expect(switchButton(lock.enabled, "开启")).toBe(button);
  });

  it.each([
    [true, "字号已加大，适合长时间看单", "关闭"],
    [false, "标准字号。打开后整页再大一档", "打开"],
  ])("larger text %j reads %j with %j", (on, text, button) => {
    expect(careText(on)).toBe(text);
    expect(switchButton(on, "打开")).toBe(button);
  });

  it.each([
    ["0.1.6", "当前 0.1.6"],
    ["", "当前版本"],
  ])("version %j reads %j", (name, line) => {
    expect(updateStatusLine({ ...INITIAL_UPDATE_STATE, localName: name })).toBe(line);
  });
});

describe("device lock answer", () => {
  it.each([
    [
      { deviceLock: { enabled: true, deviceName: "前台电脑", thisDevice: true } },
      true,
      "前台电脑",
      true,
    ],
    [{ deviceLock: { enabled: 1, deviceName: 5, thisDevice: "true" } }, false, "", false],
    [{}, false, "", false],
    [null, false, "", false],
  ])("%j reads enabled %j, name %j, this device %j", (answer, enabled, deviceName, thisDevice) => {
    expect(readDeviceLockAnswer(answer)).toEqual({ enabled, deviceName, thisDevice });
  });
});

describe("password forms", () => {
  it.each([
    [{ current: "1234", next: "5678", confirm: "5678" }, true],
    [{ current: "", next: "5678", confirm: "5678" }, false],
    [{ current: "1234", next: "567", confirm: "567" }, false],
    [{ current: "1234", next: "5678", confirm: "567" }, false],
    [{ current: "1234", next: "56789012", confirm: "56789012" }, true],
  ])("lock password fields %j can be saved: %j", (fields, can) => {
    expect(canSavePin(fields)).toBe(can);
  });

  it.each([
    [{ current: "old", next: "abcdef", confirm: "abcdef" }, true],
    [{ current: "old", next: "abcde", confirm: "abcde" }, false],
    [{ current: "", next: "abcdef", confirm: "abcdef" }, false],
    [{ current: "old", next: "abcdef", confirm: "abcdeg" }, false],
    [{ current: "old", next: "密码密码密码", confirm: "密码密码密码" }, true],
  ])("login password fields %j can be saved: %j", (fields, can) => {
    expect(canSaveLoginPassword(fields)).toBe(can);
  });

  it.each([
    [{ current: "1", next: "5678", confirm: "5678" }, ""],
    [{ current: "1", next: "567", confirm: "567" }, "锁屏密码需要 4–8 位数字"],
    [{ current: "1", next: "5678", confirm: "5679" }, "两次新锁屏密码不一致"],
  ])("lock password change %j stops with %j", (fields, problem) => {
    expect(pinChangeProblem(fields)).toBe(problem);
  });

  it.each([
    [{ current: "o", next: "abcdef", confirm: "abcdef" }, ""],
    [{ current: "o", next: "abcdef", confirm: "abcdef " }, "两次新密码不一致"],
  ])("login password change %j stops with %j", (fields, problem) => {
    expect(loginChangeProblem(fields)).toBe(problem);
  });
});
