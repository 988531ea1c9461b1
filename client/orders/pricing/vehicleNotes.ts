// What the requested vehicle type means, for order takers new to the trade.

export type VehicleNote = { name: string; note: string };

const VEHICLE_NOTES: readonly { words: readonly string[]; name: string; note: string }[] = [
  {
    words: ["尾板"],
    name: "尾板车",
    note: "后面的板能放下来。没有月台就用它，不要用普通厢式去顶。",
  },
  { words: ["冷"], name: "冷藏车", note: "厢上有制冷机。公里价通常比同车长的高栏贵。" },
  { words: ["爬梯"], name: "爬梯车", note: "后面有梯子，用来拉车辆和工程机械。" },
  { words: ["自卸"], name: "自卸车", note: "车厢能翘起来倒货。煤、矿、沙、石、泥走这种。" },
  { words: ["罐"], name: "罐车", note: "拉液体或粉料。问清上次装的是什么。" },
  { words: ["飞翼"], name: "飞翼厢", note: "两侧能掀开。先问装卸地宽不宽、高不高于得下。" },
  {
    words: ["依维柯", "小厢"],
    name: "小厢货",
    note: "城里短途、吨少方少。不要和宽体 4.2 高栏当成同一辆。",
  },
  { words: ["厢", "箱"], name: "厢式车", note: "全封闭。怕雨、比较贵、形状规矩的货用它。" },
  { words: ["高栏", "仓栅"], name: "高栏车", note: "两边有栏，栏可以拆。问清立柱和护栏能不能拆。" },
  { words: ["平板"], name: "平板车", note: "板是平的。护栏大约 60 公分，不是高栏。" },
];

export const NO_VEHICLE_TYPE_TEXT = "单上还没写车型。问清是高栏、平板、厢式还是冷藏，再按图找车。";

export function vehicleNote(vehicleType: string): VehicleNote | undefined {
  if (vehicleType === "") return undefined;
  const row = VEHICLE_NOTES.find((r) => r.words.some((word) => vehicleType.includes(word)));
  return row ? { name: row.name, note: row.note } : undefined;
}
