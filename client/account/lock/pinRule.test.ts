import { isWrongPinMessage, pinFollowsRule, pinInput } from "./pinRule";

describe("lock password rule", () => {
  it.each([
    ["1234", true],
    ["12345678", true],
    [" 1234 ", true],
    ["123", false],
    ["123456789", false],
    ["12a4", false],
    ["１２３４", false],
    ["", false],
  ])("%j follows the rule: %j", (pin, ok) => {
    expect(pinFollowsRule(pin)).toBe(ok);
  });

  it.each([
    ["12ab34", "1234"],
    ["123456789", "12345678"],
    ["1 2-3.4", "1234"],
    ["abc", ""],
  ])("typing %j keeps %j", (typed, kept) => {
    expect(pinInput(typed)).toBe(kept);
  });

  it.each([
    ["锁屏密码不对", true],
    ["锁屏密码不对，还可以试 2 次", true],
    ["HTTP 400", true],
    ["网络连接失败，请稍后再试", false],
    ["尝试次数过多，请 10 分钟后再试", false],
  ])("%j marks a wrong password: %j", (message, wrong) => {
    expect(isWrongPinMessage(message)).toBe(wrong);
  });
});
