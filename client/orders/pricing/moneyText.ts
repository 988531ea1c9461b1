// Compact yuan amounts for hints: one decimal at most, no digit grouping.

export function shortMoney(amount: number): string {
  const tenths = Math.round(amount * 10) / 10;
  return Number.isInteger(tenths) ? `¥${tenths}` : `¥${tenths.toFixed(1)}`;
}
